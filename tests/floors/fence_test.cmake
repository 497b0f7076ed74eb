# The fence on small trees of floors: each case is a set of floors with the
# includes of their files, and whether the fence lets them build.
#   cmake -DFENCE=cmake/floor_fence.cmake -DWORK=<scratch folder> -P fence_test.cmake
cmake_minimum_required(VERSION 3.20)

# Lays out WORK/<name>: "floor: uses" lines, and files given as
# "path=include,include" (a folder of a floor is every folder a path names).
function(run_case name expect_ok expect_said)
  cmake_parse_arguments(PARSE_ARGV 3 CASE "" "" "FLOORS;FILES")
  set(root ${WORK}/${name})
  file(REMOVE_RECURSE ${root})
  set(floors "")
  set(folders "")
  foreach(line ${CASE_FLOORS})
    string(REGEX MATCH "^([a-z]+):" _ "${line}")
    set(floor ${CMAKE_MATCH_1})
    string(APPEND floors "${line}\n")
    set(dirs ${root}/${floor})
    foreach(file ${CASE_FILES})
      if(file MATCHES "^${floor}/([a-z]+)/")
        list(APPEND dirs ${root}/${floor}/${CMAKE_MATCH_1})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES dirs)
    list(JOIN dirs " " dirs)
    string(APPEND folders "${floor}: ${dirs}\n")
  endforeach()
  foreach(file ${CASE_FILES})
    string(REPLACE "=" ";" parts "${file}")
    list(GET parts 0 path)
    list(LENGTH parts count)
    set(text "")
    if(count GREATER 1)
      list(GET parts 1 includes)
      string(REPLACE "," ";" includes "${includes}")
      foreach(include ${includes})
        string(APPEND text "#include \"${include}\"\n")
      endforeach()
    endif()
    file(WRITE ${root}/${path} "${text}")
  endforeach()
  file(WRITE ${root}/floors.txt "${floors}")
  file(WRITE ${root}/folders.txt "${folders}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DFLOORS=${root}/floors.txt -DFOLDERS=${root}/folders.txt
                    -DSTAMP=${root}/stamp -P ${FENCE}
                  RESULT_VARIABLE result ERROR_VARIABLE said)
  string(REGEX REPLACE "[ \n]+" " " said "${said}")
  if(expect_ok AND NOT result EQUAL 0)
    message(SEND_ERROR "${name}: refused, but should build: ${said}")
  elseif(NOT expect_ok AND result EQUAL 0)
    message(SEND_ERROR "${name}: let through, but should not build")
  elseif(expect_ok AND NOT EXISTS ${root}/stamp)
    message(SEND_ERROR "${name}: let through without its stamp")
  elseif(NOT expect_ok AND NOT said MATCHES "${expect_said}")
    message(SEND_ERROR "${name}: refused without saying \"${expect_said}\": ${said}")
  endif()
endfunction()

set(floors "base:" "script: base" "app: script base")

run_case(listed TRUE ""
  FLOORS ${floors}
  FILES "script/a.cpp=base/x.h,script/a.h" "app/b.cpp=script/a.h,base/x.h,version.h,gtest/gtest.h")
# Seen through script, so the compiler would take it: the fence does not.
run_case(reached_but_unlisted FALSE "app/b.cpp: includes \"base/x.h\", but the floor app does not list base"
  FLOORS "base:" "script: base" "app: script"
  FILES "app/b.cpp=script/a.h,base/x.h")
run_case(upward FALSE "script/a.h: includes \"app/b.h\", but the floor script does not list app"
  FLOORS ${floors}
  FILES "script/a.h=app/b.h")
run_case(in_a_half FALSE "script/desktop/c.cpp: includes \"app/d.h\""
  FLOORS ${floors}
  FILES "script/desktop/c.cpp=app/d.h")
