# Runs the music generator into a scratch file and checks that it writes exactly the committed
# module. Arguments: -DPYTHON=<interpreter> -DGENERATOR=<make_module.py> -DMODULE=<committed .xm>
# -DSCRATCH=<file to write>.
execute_process(COMMAND ${PYTHON} -B ${GENERATOR} ${SCRATCH} RESULT_VARIABLE result
                OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the generator failed:\n${output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH} ${MODULE} RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "the committed module differs from what the generator writes; run "
                      "tools/music/make_module.py and commit assets/music/mekanor.xm")
endif()
