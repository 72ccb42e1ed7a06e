# Compile policy as interface targets: link mekanor_warnings and mekanor_options everywhere.

option(MEKANOR_GUI "Build the Qt Widgets windows and the mekanor executable" ON)
option(MEKANOR_ASAN "Build with AddressSanitizer" OFF)
option(MEKANOR_UBSAN "Build with UndefinedBehaviorSanitizer (halts on the first report)" OFF)
option(MEKANOR_TSAN "Build with ThreadSanitizer" OFF)
option(MEKANOR_FUZZ "Build only the player and its libFuzzer targets (needs clang)" OFF)
option(MEKANOR_TESTS "Build the tests" ON)
option(MEKANOR_BENCH "Build the benchmarks" ON)
option(MEKANOR_WERROR "Treat warnings as errors" OFF)

add_library(mekanor_warnings INTERFACE)
target_compile_options(mekanor_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow
                       -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Wunused
                       -Woverloaded-virtual -Wnull-dereference -Wformat=2)
if(MEKANOR_WERROR)
  target_compile_options(mekanor_warnings INTERFACE -Werror)
endif()

add_library(mekanor_options INTERFACE)
set(_sanitizers "")
if(MEKANOR_ASAN)
  list(APPEND _sanitizers address)
endif()
if(MEKANOR_UBSAN)
  list(APPEND _sanitizers undefined)
endif()
if(MEKANOR_TSAN)
  list(APPEND _sanitizers thread)
endif()
if(_sanitizers)
  list(JOIN _sanitizers "," _sanitizer_list)
  target_compile_options(mekanor_options INTERFACE -fsanitize=${_sanitizer_list}
                         -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(mekanor_options INTERFACE -fsanitize=${_sanitizer_list})
endif()

# The hardening Debian expects of a packaged program: checked string and memory functions in
# optimised builds, a stack protector, and relocations bound at start and then read-only.
# Sanitizer and fuzz builds do their own checking. MinGW's linker has no read-only relocations
# (its executables are relocatable and non-executable-data by default), and there the checked
# functions and the stack protector live in a library that the driver links only when told.
if(NOT _sanitizers AND NOT MEKANOR_FUZZ)
  target_compile_options(mekanor_options INTERFACE $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>
                         -fstack-protector-strong)
  if(MINGW)
    target_link_options(mekanor_options INTERFACE -fstack-protector-strong)
  else()
    target_link_options(mekanor_options INTERFACE -Wl,-z,relro,-z,now)
  endif()
endif()

# Tests that need no display and no sound server carry this label; the sanitizer build runs them.
set(MEKANOR_TEST_ENV "LANG=C.UTF-8" "LC_ALL=" "QT_QPA_PLATFORM=offscreen" "SDL_AUDIODRIVER=dummy")
