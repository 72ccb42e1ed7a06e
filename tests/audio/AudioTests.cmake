# How the tests that open the audio device are built and registered, on either system.

# The folder of the test scope that picks the device (audio_driver_scope.h): SDL's drivers on
# Linux, the default wave-output device on Windows.
if(WIN32)
  set(MEKANOR_AUDIO_SCOPE_DIR ${CMAKE_CURRENT_LIST_DIR}/winmm)
else()
  set(MEKANOR_AUDIO_SCOPE_DIR ${CMAKE_CURRENT_LIST_DIR})
endif()

# Registers the tests of `target`. On Linux each test picks its SDL driver itself. A Windows
# process has the device the system offers: under Wine, the tests that want a device run with
# ALSA's null device as the default (a HOME of their own holds its .asoundrc; Wine's PulseAudio
# and OSS drivers are off, so a sound server or card of the machine never plays), and the tests
# that want none (named *NoDevice* or *WithoutDevice*) run with every Wine sound driver off.
function(mekanor_audio_tests target)
  if(NOT WIN32)
    gtest_discover_tests(${target} PROPERTIES ENVIRONMENT "${MEKANOR_TEST_ENV}")
    return()
  endif()
  set(home ${PROJECT_BINARY_DIR}/tests/null-sound-home)
  file(WRITE ${home}/.asoundrc "pcm.!default { type null }\n")
  set(no_device "*NoDevice*:*WithoutDevice*")
  gtest_discover_tests(${target} TEST_FILTER "-${no_device}"
    PROPERTIES ENVIRONMENT "${MEKANOR_TEST_ENV};HOME=${home};WINEDLLOVERRIDES=winepulse.drv,wineoss.drv=d")
  gtest_discover_tests(${target} TEST_FILTER "${no_device}"
    PROPERTIES ENVIRONMENT "${MEKANOR_TEST_ENV};WINEDLLOVERRIDES=winealsa.drv,winepulse.drv,wineoss.drv=d")
endfunction()
