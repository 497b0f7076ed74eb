# Reading the floor files a build writes (floors.txt, floor-folders.txt):
# a line "<floor>: <words>" each, bottom to top.

# Sets `prefix` to the floors in order and `prefix`_<floor> to each one's words.
function(vormix_read_floor_lines file prefix)
  file(STRINGS ${file} lines)
  set(names)
  foreach(line ${lines})
    string(REGEX MATCH "^([a-z]+):(.*)$" _ "${line}")
    set(name ${CMAKE_MATCH_1})
    string(STRIP "${CMAKE_MATCH_2}" words)
    separate_arguments(words)
    set(${prefix}_${name} ${words} PARENT_SCOPE)
    list(APPEND names ${name})
  endforeach()
  set(${prefix} ${names} PARENT_SCOPE)
endfunction()
