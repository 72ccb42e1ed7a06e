# The Windows download: a zip with the programs, the licence and a Russian read-me, nothing to
# install (cpack --preset windows in the source folder, or cpack -G ZIP in the build folder).
# The texts get CR LF line ends and the read-me keeps its byte-order mark, so Notepad on any
# Windows shows them as they are.

set(_windows_texts ${CMAKE_BINARY_DIR}/packaging/windows)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${_windows_texts}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/readme.ru.txt ${_windows_texts}/README.ru.txt
               @ONLY NEWLINE_STYLE CRLF)

# Every program the build makes for the user; the test programs stay out.
set(_windows_programs mekanor-xm)
if(TARGET mekanor)
  list(APPEND _windows_programs mekanor)
endif()
install(TARGETS ${_windows_programs} RUNTIME DESTINATION .)
install(FILES ${_windows_texts}/LICENSE.txt ${_windows_texts}/README.ru.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME mekanor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME mekanor-${PROJECT_VERSION}-windows-x86_64)
# The archive unpacks into one folder of that name, not over whatever sits beside it.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
