# Fails when a file includes from a folder that is not below its own: the
# arrows between folders point down only.
#   cmake -DPROJECT_DIR=<project> -P IncludeLayers.cmake
# Every folder has a floor: those under src/ (named as the includes name
# them, e.g. "shell/ui"), the stand-in register, and on top the tests,
# benchmarks and fuzz targets. A folder's part has its own floor; a file's
# part is the longest one that matches its path.
set(floors
  "common=0"
  "logging=1"
  "protocol=2"
  "session=3" "settings=3"
  "shell=4"
  "settings/dialogs=5" "shell/ui=5"
  "fiscal=6" "receipts=6" "config=6" "service=6" "health=6"
  "fiscal/ui=7" "receipts/ui=7" "config/ui=7" "service/ui=7" "health/ui=7"
  "fleet=7"
  "overview=8" "overview/ui=9"
  "app=10" "cli=8"
  "emulator=7"
  "tests=11" "bench=11" "fuzz=11")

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

# Paths as the includes name them: relative to src/ for the program's
# folders, to the project for the rest.
set(sources "")
file(GLOB_RECURSE program_sources RELATIVE "${PROJECT_DIR}/src" "${PROJECT_DIR}/src/*.h" "${PROJECT_DIR}/src/*.cpp")
list(TRANSFORM program_sources PREPEND "src/")
foreach(folder emulator tests bench fuzz)
  file(GLOB_RECURSE folder_sources RELATIVE "${PROJECT_DIR}" "${PROJECT_DIR}/${folder}/*.h" "${PROJECT_DIR}/${folder}/*.cpp")
  list(APPEND sources ${folder_sources})
endforeach()
list(APPEND sources ${program_sources})
set(violations "")
foreach(file IN LISTS sources)
  string(REGEX REPLACE "^src/" "" source "${file}")
  floor_of("${source}" part floor)
  if(floor LESS 0)
    string(APPEND violations "\n  ${file}: a folder without a floor")
    continue()
  endif()
  file(STRINGS "${PROJECT_DIR}/${file}" includes REGEX "^#include \"[a-z]+/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
    floor_of("${included}" included_part included_floor)
    if(included_part STREQUAL part OR included_floor LESS 0)
      continue()
    endif()
    if(NOT included_floor LESS floor)
      string(APPEND violations "\n  ${file} (${part}) includes ${included} (${included_part})")
    endif()
  endforeach()
endforeach()
if(violations)
  message(FATAL_ERROR "Includes that do not point down:${violations}")
endif()
message(STATUS "Every include between folders points down.")
