# Makes the Windows zip from a built tree and checks it as a user meets it: unpacked, it holds
# one folder with the programs and the two texts and nothing else, the programs import only the
# system's DLLs and start (under EMULATOR, Wine), and the texts have Windows line ends.
#   cmake -DBUILD=build/windows -DWORK=folder -DOBJDUMP=... -DEMULATOR="wine-run;prefix"
#         -DVERSION=1.0.0 -DPROGRAMS="mekanor-xm" -P check_package.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/unpacked")
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G ZIP --config "${BUILD}/CPackConfig.cmake" -B "${WORK}"
                RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(failed)
  message(FATAL_ERROR "cpack failed:\n${said}")
endif()
set(folder_name mekanor-${VERSION}-windows-x86_64)
set(zip "${WORK}/${folder_name}.zip")
if(NOT EXISTS "${zip}")
  message(FATAL_ERROR "cpack made no ${zip}:\n${said}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${zip}" WORKING_DIRECTORY "${WORK}/unpacked"
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${zip} does not unpack")
endif()

# Exactly the programs and the texts, in one folder.
set(expected LICENSE.txt README.ru.txt)
foreach(program IN LISTS PROGRAMS)
  list(APPEND expected ${program}.exe)
endforeach()
list(SORT expected)
file(GLOB_RECURSE held RELATIVE "${WORK}/unpacked" "${WORK}/unpacked/*")
set(expected_paths "")
foreach(name IN LISTS expected)
  list(APPEND expected_paths ${folder_name}/${name})
endforeach()
list(SORT held)
if(NOT held STREQUAL expected_paths)
  message(FATAL_ERROR "The zip holds\n  ${held}\ninstead of\n  ${expected_paths}")
endif()
set(unpacked "${WORK}/unpacked/${folder_name}")

execute_process(COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${OBJDUMP} -DFOLDER=${unpacked}
                        -P ${CMAKE_CURRENT_LIST_DIR}/check_imports.cmake RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "The unpacked programs import DLLs that are not the system's")
endif()

foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ${EMULATOR} "${unpacked}/${program}.exe" --version
                  RESULT_VARIABLE failed OUTPUT_VARIABLE version ERROR_VARIABLE errors)
  string(STRIP "${version}" version)
  if(failed OR NOT version STREQUAL "${program} ${VERSION}")
    message(FATAL_ERROR "The unpacked ${program}.exe --version gave \"${version}\" (exit ${failed}):\n${errors}")
  endif()
endforeach()

# Notepad shows the texts as written: CR LF everywhere, and the Russian one marked as UTF-8.
# (file(READ) as text drops CR, so the bytes are read in hexadecimal, one pair per byte.)
foreach(text LICENSE.txt README.ru.txt)
  file(READ "${unpacked}/${text}" bytes HEX)
  string(REGEX REPLACE "(..)" " \\1" bytes "${bytes}")
  string(REGEX MATCHALL " 0a" line_ends "${bytes}")
  string(REGEX MATCHALL " 0d 0a" windows_line_ends "${bytes}")
  list(LENGTH line_ends lines)
  list(LENGTH windows_line_ends windows_lines)
  if(lines EQUAL 0 OR NOT lines EQUAL windows_lines)
    message(FATAL_ERROR "${text} has ${lines} line ends, ${windows_lines} of them CR LF")
  endif()
endforeach()
file(READ "${unpacked}/README.ru.txt" head LIMIT 3 HEX)
if(NOT head STREQUAL "efbbbf")
  message(FATAL_ERROR "README.ru.txt does not start with a UTF-8 byte-order mark")
endif()
message(STATUS "${zip}: ${expected}")
