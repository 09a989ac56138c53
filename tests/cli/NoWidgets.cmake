# Fails when the binary needs Qt Widgets or Qt Gui.
#   cmake -DBINARY=<file> -P NoWidgets.cmake
execute_process(COMMAND readelf -d "${BINARY}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${BINARY}")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${dynamic}")
foreach(library IN LISTS needed)
  if(library MATCHES "Qt6(Widgets|Gui)")
    message(FATAL_ERROR "${BINARY} links ${library}")
  endif()
endforeach()
message(STATUS "${BINARY} needs: ${needed}")
