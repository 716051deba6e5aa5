# cmake -DPROGRAMS="a;b" -P no_curl_link.cmake
#
# The programs load libcurl only when a version query runs: neither may need it
# to start, directly or through another library.
file(GET_RUNTIME_DEPENDENCIES
     EXECUTABLES ${PROGRAMS}
     RESOLVED_DEPENDENCIES_VAR resolved
     UNRESOLVED_DEPENDENCIES_VAR unresolved)
foreach(library IN LISTS resolved unresolved)
  get_filename_component(name ${library} NAME)
  if(name MATCHES "^libcurl")
    message(FATAL_ERROR "the programs need ${library} to start")
  endif()
endforeach()
list(LENGTH resolved count)
if(count EQUAL 0)
  message(FATAL_ERROR "no dependencies found at all in ${PROGRAMS}: the check cannot see libraries")
endif()
message(STATUS "${count} libraries, none of them libcurl")
