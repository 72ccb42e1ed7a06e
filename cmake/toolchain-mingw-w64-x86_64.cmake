# Windows x86-64 from Linux with Debian's mingw-w64 (posix threads, for std::thread):
#   cmake --preset windows   (or -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-w64-x86_64.cmake)
# The executables carry the C++ runtime, libgcc and winpthread statically, so they import only
# the system's own DLLs. Programs built here run under Wine, in a prefix of the build folder.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MEKANOR_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MEKANOR_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MEKANOR_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MEKANOR_MINGW_TRIPLE}-windres)

# Libraries and headers come from the MinGW tree only; programs that run during the build are
# the machine's own.
set(CMAKE_FIND_ROOT_PATH /usr/${MEKANOR_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# ctest and GoogleTest's test discovery start the programs through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run ${CMAKE_BINARY_DIR}/wine-prefix)
