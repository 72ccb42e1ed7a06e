# Makes the README's layer table a rule of the build: a layer's target builds only when every
# project header its files include comes from a folder the layer may use, or is one of the
# headers it may use (MAY_USE names either; its own folders are always allowed). Its files are the sources the target lists (those the build generates are not
# checked) and every header of its folders, so a header no target lists is checked too. Headers
# outside the project (<QWidget>, <SDL.h>) are not checked here; the libraries a target links
# decide those, except for a layer of the standard library only (STANDARD_LIBRARY_ONLY): there
# every angle-bracket include must be a header of the C++ standard library, apart from the files
# that hold one system's calls (*_linux.cpp, *_posix.cpp, *_windows.cpp), which may include that
# system's headers. Call it once the target has all its sources.
#
#   mekanor_layer_includes(TARGET ui_forms FOLDERS ui/forms MAY_USE ...)
#   mekanor_layer_includes(TARGET calc FOLDERS calc MAY_USE files STANDARD_LIBRARY_ONLY)
#   mekanor_layer_includes(TARGET ui_windows_core FOLDERS ui/windows_core ui/kit
#                          MAY_USE calc ui/platform/services.h STANDARD_LIBRARY_ONLY)
function(mekanor_layer_includes)
  cmake_parse_arguments(PARSE_ARGV 0 LAYER "STANDARD_LIBRARY_ONLY" "TARGET" "FOLDERS;MAY_USE")
  get_target_property(listed ${LAYER_TARGET} SOURCES)
  get_target_property(target_dir ${LAYER_TARGET} SOURCE_DIR)
  set(sources)
  foreach(source IN LISTS listed)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${target_dir}" NORMALIZE OUTPUT_VARIABLE file)
    cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${file}" NORMALIZE generated)
    if(NOT generated AND NOT source MATCHES "\\$<")
      list(APPEND sources "${file}")
    endif()
  endforeach()
  foreach(folder IN LISTS LAYER_FOLDERS)
    file(GLOB headers CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.h")
    list(APPEND sources ${headers})
  endforeach()
  list(REMOVE_DUPLICATES sources)
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${LAYER_TARGET}_includes.stamp")
  add_custom_command(
    OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} "-DROOT=${PROJECT_SOURCE_DIR}" "-DSOURCES=${sources}"
            "-DALLOWED=${LAYER_FOLDERS};${LAYER_MAY_USE}" "-DSTAMP=${stamp}"
            "-DSTANDARD_ONLY=${LAYER_STANDARD_LIBRARY_ONLY}"
            -P "${PROJECT_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake"
    DEPENDS ${sources} "${PROJECT_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake"
    COMMENT "Checking the includes of ${LAYER_TARGET} against its layer"
    VERBATIM)
  add_custom_target(${LAYER_TARGET}_includes DEPENDS "${stamp}")
  add_dependencies(${LAYER_TARGET} ${LAYER_TARGET}_includes)
endfunction()
