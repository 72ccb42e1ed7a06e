# Makes the README's layer table a rule of the build: a layer's target builds only when every
# project header its folders include comes from a folder the layer may use (its own folders are
# always allowed). Headers outside the project (<QWidget>, <gtest/...>) are not checked here;
# the libraries a target links decide those.
#
#   mekanor_layer_includes(TARGET ui_forms FOLDERS ui/forms MAY_USE ...)
function(mekanor_layer_includes)
  cmake_parse_arguments(PARSE_ARGV 0 LAYER "" "TARGET" "FOLDERS;MAY_USE")
  set(sources)
  foreach(folder IN LISTS LAYER_FOLDERS)
    file(GLOB found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.cpp"
                                      "${PROJECT_SOURCE_DIR}/${folder}/*.h")
    list(APPEND sources ${found})
  endforeach()
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${LAYER_TARGET}_includes.stamp")
  add_custom_command(
    OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} "-DROOT=${PROJECT_SOURCE_DIR}" "-DSOURCES=${sources}"
            "-DALLOWED=${LAYER_FOLDERS};${LAYER_MAY_USE}" "-DSTAMP=${stamp}"
            -P "${PROJECT_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake"
    DEPENDS ${sources} "${PROJECT_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake"
    COMMENT "Checking the includes of ${LAYER_TARGET} against its layer"
    VERBATIM)
  add_custom_target(${LAYER_TARGET}_includes DEPENDS "${stamp}")
  add_dependencies(${LAYER_TARGET} ${LAYER_TARGET}_includes)
endfunction()
