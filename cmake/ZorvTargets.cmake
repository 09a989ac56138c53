# Logic libraries (everything that must build and run without a display) are
# declared with zorv_logic_library. They link Qt Core/Network only, and a
# guard directory placed first on their include path turns any widget header
# into a compile error, so page logic cannot drift into the widget layer.
set(ZORV_NO_WIDGETS_DIR "${CMAKE_CURRENT_LIST_DIR}/no-widgets")

function(zorv_forbid_widgets target)
  target_include_directories(${target} BEFORE PRIVATE "${ZORV_NO_WIDGETS_DIR}")
endfunction()

function(zorv_logic_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC Qt6::Core)
  zorv_forbid_widgets(${name})
endfunction()
