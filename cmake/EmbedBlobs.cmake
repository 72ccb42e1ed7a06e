# mekanor_embed_blobs(<target> NAMESPACE <ns> BLOBS <NAME> <file> [<NAME> <file> ...])
#
# Compiles binary files into <target> as a table of named blobs. Files that do not exist yet
# are skipped, so a blob joins the program as soon as its generator has written it.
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
    if(EXISTS ${file})
      list(APPEND inputs ${file})
      list(APPEND pairs "${name}=${file}")
    endif()
  endforeach()
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} "-DPAIRS=${pairs}" -P ${CMAKE_SOURCE_DIR}/cmake/WriteBlobs.cmake
    DEPENDS ${inputs} ${CMAKE_SOURCE_DIR}/cmake/WriteBlobs.cmake
    COMMENT "Embedding ${target} blobs"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
