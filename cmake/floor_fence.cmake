# Run by the build (cmake -P): fails, naming the file and the include, when a
# floor's file includes a header of another floor that its USES do not list.
# The compiler stops only includes of floors that are not reachable at all;
# this keeps each floor's list the floors it really includes.
#   -DFLOORS=floors.txt -DFOLDERS=floor-folders.txt -DSTAMP=<file touched when clean>
cmake_minimum_required(VERSION 3.20)

include(${CMAKE_CURRENT_LIST_DIR}/floor_lines.cmake)

vormix_read_floor_lines(${FLOORS} uses)
vormix_read_floor_lines(${FOLDERS} folders)

set(faults "")
foreach(floor ${uses})
  set(allowed ${floor} ${uses_${floor}})
  foreach(dir ${folders_${floor}})
    file(GLOB files ${dir}/*.cpp ${dir}/*.h)
    foreach(file ${files})
      file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
      foreach(include ${includes})
        string(REGEX MATCH "\"([a-z]+)/[^\"]*\"" header "${include}")
        set(included ${CMAKE_MATCH_1})
        if(included IN_LIST uses AND NOT included IN_LIST allowed)
          string(APPEND faults "${file}: includes ${header}, but the floor ${floor} does not list ${included}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "${faults}List the floor in vormix_floor's USES (src/CMakeLists.txt) if the floor "
    "is meant to use it.")
endif()
file(TOUCH ${STAMP})
