# Run by mekanor_layer_includes (cmake -P): fails, naming the file and the header, when one of
# SOURCES includes a project header from a folder outside ALLOWED (an entry of ALLOWED may also
# name one header, which is then the only one of its folder allowed). A quoted include is a project
# header when its first folder is a top-level folder of ROOT. With STANDARD_ONLY set, an
# angle-bracket include must also name a header of the C++ standard library, except in a file
# of one system's calls (*_linux.cpp, *_posix.cpp, *_windows.cpp).
cmake_policy(SET CMP0057 NEW)  # if(IN_LIST), which a script run with -P does not get by default
set(standard_headers
  algorithm any array atomic barrier bit bitset charconv chrono codecvt compare complex concepts
  condition_variable coroutine deque exception execution expected filesystem format forward_list
  fstream functional future initializer_list iomanip ios iosfwd iostream istream iterator latch
  limits list locale map memory memory_resource mutex new numbers numeric optional ostream queue
  random ranges ratio regex scoped_allocator semaphore set shared_mutex source_location span
  sstream stack stdexcept stop_token streambuf string string_view syncstream system_error thread
  tuple type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant
  vector version
  cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal cstdarg
  cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype)
set(refused)
foreach(source IN LISTS SOURCES)
  if(STANDARD_ONLY AND NOT source MATCHES "_(linux|posix|windows)\\.cpp$")
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*<")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>.*$" "\\1" header "${line}")
      if(NOT header IN_LIST standard_headers)
        file(RELATIVE_PATH name "${ROOT}" "${source}")
        list(APPEND refused "${name} includes <${header}>, not a header of the standard library")
      endif()
    endforeach()
  endif()
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
    string(REGEX MATCH "^[^/]+" top "${header}")
    if(header STREQUAL top OR NOT IS_DIRECTORY "${ROOT}/${top}")
      continue()
    endif()
    set(allowed FALSE)
    foreach(folder IN LISTS ALLOWED)
      string(FIND "${header}" "${folder}/" at)
      if(at EQUAL 0 OR header STREQUAL folder)
        set(allowed TRUE)
        break()
      endif()
    endforeach()
    if(NOT allowed)
      file(RELATIVE_PATH name "${ROOT}" "${source}")
      list(APPEND refused "${name} includes ${header}")
    endif()
  endforeach()
endforeach()
if(refused)
  list(JOIN refused "\n  " text)
  message(FATAL_ERROR "Includes that this layer may not use (see the README's layer table):\n  ${text}")
endif()
file(TOUCH "${STAMP}")
