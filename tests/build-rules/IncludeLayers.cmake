# Fails when a file under src/ includes from a folder that is not below its
# own: the arrows between folders point down only.
#   cmake -DSOURCE_DIR=<project>/src -P IncludeLayers.cmake
# A folder's part (e.g. "shell/ui") has its own floor; a file's part is the
# longest one that matches its path.
set(floors
  "common=0"
  "logging=1"
  "protocol=2"
  "settings=3" "shell=3"
  "settings/dialogs=4" "shell/ui=4"
  "fiscal=5" "receipts=5" "config=5" "service=5" "health=5"
  "fiscal/ui=6" "receipts/ui=6" "config/ui=6" "service/ui=6" "health/ui=6"
  "fleet=6"
  "overview=7" "overview/ui=8"
  "app=9" "cli=7")

function(floor_of path out_part out_floor)
  set(best_part "")
  set(best_floor -1)
  foreach(entry IN LISTS floors)
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 part)
    list(GET pair 1 floor)
    string(LENGTH "${part}" length)
    string(LENGTH "${best_part}" best_length)
    if((path STREQUAL part OR path MATCHES "^${part}/") AND length GREATER best_length)
      set(best_part "${part}")
      set(best_floor ${floor})
    endif()
  endforeach()
  set(${out_part} "${best_part}" PARENT_SCOPE)
  set(${out_floor} ${best_floor} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(violations "")
foreach(source IN LISTS sources)
  floor_of("${source}" part floor)
  if(floor LESS 0)
    string(APPEND violations "\n  ${source}: a folder without a floor")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^#include \"[a-z]+/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
    floor_of("${included}" included_part included_floor)
    if(included_part STREQUAL part OR included_floor LESS 0)
      continue()
    endif()
    if(NOT included_floor LESS floor)
      string(APPEND violations "\n  ${source} (${part}) includes ${included} (${included_part})")
    endif()
  endforeach()
endforeach()
if(violations)
  message(FATAL_ERROR "Includes that do not point down:${violations}")
endif()
message(STATUS "Every include between folders points down.")
