# Floors: each folder of src/ is a library that links only the floors it
# uses. vormix_floor declares one; vormix_floor_fence, called once all are
# declared, writes the graph into the build (floors.txt) and makes the
# build fail when a floor includes a header of a floor it does not list.

# A floor's library from its folder's sources. Its headers are included as
# "<folder>/<file>.h" through a folder of its own in the build tree that
# holds a link to the source folder and nothing else, so a floor sees the
# headers of the floors it USES (and of theirs, in turn) and no others.
# A VARIANT names a subfolder whose sources are added: the desktop's or the
# web's half. HEADERS_ONLY makes a floor of its headers alone, for a build
# that needs its types but not its code.
function(vormix_floor folder)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "HEADERS_ONLY" "VARIANT" "USES;LIBRARIES")
  set(target vormix_${folder})
  set(headers ${CMAKE_CURRENT_BINARY_DIR}/floors/${folder})
  file(MAKE_DIRECTORY ${headers})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${folder} ${headers}/${folder} SYMBOLIC)
  set_property(GLOBAL APPEND PROPERTY VORMIX_FLOORS ${folder})
  set_property(GLOBAL PROPERTY VORMIX_FLOOR_USES_${folder} ${ARG_USES})
  set(folders ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  if(ARG_VARIANT)
    list(APPEND folders ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/${ARG_VARIANT})
  endif()
  set_property(GLOBAL PROPERTY VORMIX_FLOOR_FOLDERS_${folder} ${folders})
  if(ARG_HEADERS_ONLY)
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${headers})
    return()
  endif()
  set(sources)
  foreach(dir ${folders})
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${headers})
  foreach(used ${ARG_USES})
    target_link_libraries(${target} PUBLIC vormix_${used})
  endforeach()
  target_link_libraries(${target} PUBLIC ${ARG_LIBRARIES})
endfunction()

# floors.txt in the build holds a line "<floor>: <floors it uses>" for each
# floor, bottom to top, and floor-folders.txt the folders of its sources.
# The fence reads both, and each floor's files, on every build in which one
# of them changed.
function(vormix_floor_fence)
  get_property(floors GLOBAL PROPERTY VORMIX_FLOORS)
  set(graph "")
  set(places "")
  set(files)
  foreach(floor ${floors})
    get_property(uses GLOBAL PROPERTY VORMIX_FLOOR_USES_${floor})
    get_property(folders GLOBAL PROPERTY VORMIX_FLOOR_FOLDERS_${floor})
    list(JOIN uses " " used)
    list(JOIN folders " " where)
    string(APPEND graph "${floor}: ${used}\n")
    string(APPEND places "${floor}: ${where}\n")
    foreach(dir ${folders})
      file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
      list(APPEND files ${found})
    endforeach()
  endforeach()
  set(floors_file ${CMAKE_BINARY_DIR}/floors.txt)
  set(folders_file ${CMAKE_BINARY_DIR}/floor-folders.txt)
  file(CONFIGURE OUTPUT ${floors_file} CONTENT "${graph}" @ONLY)
  file(CONFIGURE OUTPUT ${folders_file} CONTENT "${places}" @ONLY)
  set(stamp ${CMAKE_BINARY_DIR}/floor-fence.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DFLOORS=${floors_file} -DFOLDERS=${folders_file} -DSTAMP=${stamp}
      -P ${PROJECT_SOURCE_DIR}/cmake/floor_fence.cmake
    DEPENDS ${files} ${floors_file} ${folders_file} ${PROJECT_SOURCE_DIR}/cmake/floor_fence.cmake
      ${PROJECT_SOURCE_DIR}/cmake/floor_lines.cmake
    COMMENT "Checking that each floor includes only the floors it uses")
  add_custom_target(vormix_floor_fence ALL DEPENDS ${stamp})
endfunction()
