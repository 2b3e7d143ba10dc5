# Runs the ./benchmark script from SOURCE_DIR in a copy of its surroundings under WORK, where
# cmake, scripts/setup and skyrun_bench only note how they were called, and checks for each
# command line which presets it builds and whether skyrun_bench is handed the leak program:
# the sanitizer preset (minutes on a checkout without it) only when the leak run is asked for.
cmake_minimum_required(VERSION 3.20)
set(repo ${WORK}/repo)
set(calls ${WORK}/calls.txt)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/bin ${repo}/scripts ${repo}/build/release/bench)
file(COPY ${SOURCE_DIR}/benchmark DESTINATION ${repo})
set(note "#!/bin/sh\necho \"$(basename \"$0\") $*\" >> \"${calls}\"\n")
file(WRITE ${WORK}/bin/cmake "${note}")
file(WRITE ${repo}/build/release/bench/skyrun_bench "${note}")
file(WRITE ${repo}/scripts/setup "#!/bin/sh\nexit 0\n")
foreach(f ${WORK}/bin/cmake ${repo}/build/release/bench/skyrun_bench ${repo}/scripts/setup)
  file(CHMOD ${f} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()

# "leak run or not|the script's arguments"
set(cases
    "leaks|"
    "leaks|--only memory"
    "leaks|--frames 100 --only memory"
    "none|--only entry"
    "none|--only frame --no-draw"
    "none|--only startup"
    "none|--only load --min-time 0.3"
    "none|--no-leaks"
    "none|--smoke"
    "none|--only memory --no-leaks")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 want)
  list(LENGTH parts n)
  set(args "")
  if(n GREATER 1)
    list(GET parts 1 line)
    separate_arguments(args UNIX_COMMAND "${line}")
  endif()
  file(REMOVE ${calls})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "PATH=${WORK}/bin:$ENV{PATH}" ${repo}/benchmark ${args}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(READ ${calls} said)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "benchmark ${line}: exit ${code}\n${out}${err}")
  endif()
  string(FIND "${said}" "--preset asan" asan)
  string(FIND "${said}" "--leak-program build/asan/tests/memory_cycle" handed)
  if(NOT said MATCHES "cmake --build --preset release")
    message(FATAL_ERROR "benchmark ${line}: the release preset was not built\n${said}")
  endif()
  if(want STREQUAL "leaks" AND (asan EQUAL -1 OR handed EQUAL -1))
    message(FATAL_ERROR "benchmark ${line}: the leak run was asked for, but not built or not handed on\n${said}")
  endif()
  if(want STREQUAL "none" AND NOT (asan EQUAL -1 AND handed EQUAL -1))
    message(FATAL_ERROR "benchmark ${line}: no leak run was asked for, yet the sanitizer preset was used\n${said}")
  endif()
  set(handedOn ${args})
  list(REMOVE_ITEM handedOn --no-leaks)  # the script's own
  string(REPLACE ";" " " shown "${handedOn}")
  if(NOT said MATCHES "skyrun_bench ${shown}")
    message(FATAL_ERROR "benchmark ${line}: skyrun_bench was not handed the arguments\n${said}")
  endif()
endforeach()
