# The graph of floors in docs/architecture.md, drawn from the floors a
# build declares (floors.txt, written by vormix_floor_fence). Run with
#   cmake -DFLOORS=build/floors.txt -DDOC=docs/architecture.md [-DUPDATE=ON] -P cmake/floor_graph.cmake
# it fails when the document's graph differs from the build's, or with
# UPDATE=ON writes the build's graph into the document.
cmake_minimum_required(VERSION 3.20)

set(begin_mark "<!-- The graph of floors, drawn from the build by cmake/floor_graph.cmake: do not edit. -->")
set(end_mark "<!-- End of the graph of floors. -->")

include(${CMAKE_CURRENT_LIST_DIR}/floor_lines.cmake)
vormix_read_floor_lines(${FLOORS} floors)
foreach(floor ${floors})
  set(uses_${floor} ${floors_${floor}})
endforeach()

# Floors are declared bottom to top, so each floor's own reach is known
# before any floor that uses it.
foreach(floor ${floors})
  set(reach_${floor})
  foreach(used ${uses_${floor}})
    list(APPEND reach_${floor} ${used} ${reach_${used}})
  endforeach()
  list(REMOVE_DUPLICATES reach_${floor})
endforeach()

# The picture shows what each floor sees: an arrow to a floor it reaches
# through another is left out. The table lists every floor it links.
set(arrows "")
set(rows "")
list(REVERSE floors)
foreach(floor ${floors})
  foreach(used ${uses_${floor}})
    set(through FALSE)
    foreach(other ${uses_${floor}})
      if(NOT other STREQUAL used AND used IN_LIST reach_${other})
        set(through TRUE)
      endif()
    endforeach()
    if(NOT through)
      string(APPEND arrows "  ${floor} --> ${used}\n")
    endif()
  endforeach()
  list(JOIN uses_${floor} ", " listed)
  string(APPEND rows "| ${floor} | ${listed} |\n")
endforeach()
set(graph "${begin_mark}\n```mermaid\nflowchart TD\n${arrows}```\n\n| floor | uses |\n|---|---|\n${rows}${end_mark}")

file(READ ${DOC} doc)
string(FIND "${doc}" "${begin_mark}" start)
string(FIND "${doc}" "${end_mark}" stop)
if(start LESS 0 OR stop LESS start)
  message(FATAL_ERROR "${DOC} has no graph of floors between \"${begin_mark}\" and \"${end_mark}\"")
endif()
string(LENGTH "${end_mark}" end_length)
math(EXPR stop "${stop} + ${end_length}")
math(EXPR length "${stop} - ${start}")
string(SUBSTRING "${doc}" ${start} ${length} drawn)
if(drawn STREQUAL graph)
  return()
endif()
if(UPDATE)
  string(SUBSTRING "${doc}" 0 ${start} before)
  string(SUBSTRING "${doc}" ${stop} -1 after)
  file(WRITE ${DOC} "${before}${graph}${after}")
  return()
endif()
message(FATAL_ERROR "The graph of floors in ${DOC} is not the build's (${FLOORS}). Draw it again:\n"
  "  cmake -DFLOORS=${FLOORS} -DDOC=${DOC} -DUPDATE=ON -P ${CMAKE_CURRENT_LIST_FILE}\n"
  "The build's:\n${graph}")
