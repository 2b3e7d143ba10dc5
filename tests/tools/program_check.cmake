# Runs PROGRAM with ARGS (a ;-list) and checks its exit code and that its output, stdout then
# stderr, matches every regular expression in EXPECT (a ;-list). FILES lists files the run
# must have written.
get_filename_component(name ${PROGRAM} NAME)
execute_process(COMMAND ${PROGRAM} ${ARGS} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT code EQUAL EXPECT_CODE)
  message(FATAL_ERROR "${name} ${ARGS}: exit ${code}, expected ${EXPECT_CODE}\n${out}${err}")
endif()
foreach(re IN LISTS EXPECT)
  if(NOT "${out}${err}" MATCHES "${re}")
    message(FATAL_ERROR "${name} ${ARGS}: output does not match ${re}\n${out}${err}")
  endif()
endforeach()
foreach(f IN LISTS FILES)
  if(NOT EXISTS "${f}")
    message(FATAL_ERROR "${name} ${ARGS}: wrote no ${f}\n${out}${err}")
  endif()
endforeach()
