# Runs docinfo with ARGS (a ;-list) and checks its exit code and that its output matches
# every regular expression in EXPECT (a ;-list).
execute_process(COMMAND ${DOCINFO} ${ARGS} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL EXPECT_CODE)
  message(FATAL_ERROR "docinfo ${ARGS}: exit ${code}, expected ${EXPECT_CODE}\n${out}${err}")
endif()
foreach(re IN LISTS EXPECT)
  if(NOT "${out}${err}" MATCHES "${re}")
    message(FATAL_ERROR "docinfo ${ARGS}: output does not match ${re}\n${out}${err}")
  endif()
endforeach()
