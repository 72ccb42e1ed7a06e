# mekanor_embed_blobs(<target> NAMESPACE <ns> BLOBS <NAME> <file> [<NAME> <file> ...])
#
# Compiles binary files into <target> as a table of named blobs. A missing file stops the
# configuration with its name, so a program never builds without one of its assets.
function(mekanor_embed_blobs target)
  cmake_parse_arguments(ARG "" "" "BLOBS" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_blobs.cpp)
  set(inputs "")
  set(pairs "")
  list(LENGTH ARG_BLOBS n)
  math(EXPR last "${n} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET ARG_BLOBS ${i} name)
    list(GET ARG_BLOBS ${j} file)
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "Blob ${name} of ${target}: ${file} does not exist")
    endif()
    list(APPEND inputs ${file})
    list(APPEND pairs "${name}=${file}")
  endforeach()
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} "-DPAIRS=${pairs}" -P ${CMAKE_SOURCE_DIR}/cmake/WriteBlobs.cmake
    DEPENDS ${inputs} ${CMAKE_SOURCE_DIR}/cmake/WriteBlobs.cmake
    COMMENT "Embedding ${target} blobs"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
