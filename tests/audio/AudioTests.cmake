# How the tests that open the audio device are built and registered, on either system.

# The folder of the test scope that picks the device (audio_driver_scope.h): SDL's drivers on
# Linux, the default wave-output device on Windows.
if(WIN32)
  set(MEKANOR_AUDIO_SCOPE_DIR ${CMAKE_CURRENT_LIST_DIR}/winmm)
else()
  set(MEKANOR_AUDIO_SCOPE_DIR ${CMAKE_CURRENT_LIST_DIR}/sdl)
endif()

# Registers the tests of `target`. On Linux each test picks its SDL driver itself. A Windows
# program runs through wine-sound, which gives each test the device it wants (none for the
# tests named *NoDevice* or *WithoutDevice*, ALSA's null device for the others).
function(mekanor_audio_tests target)
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR
                 ${PROJECT_SOURCE_DIR}/tests/audio/wine-sound ${PROJECT_BINARY_DIR}/tests/null-sound-home
                 ${CMAKE_CROSSCOMPILING_EMULATOR})
  endif()
  mekanor_discover_tests(${target})
endfunction()
