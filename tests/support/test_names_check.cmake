# Lists the tests of each of PROGRAMS (a ;-list) and fails on a parameter shown by its bytes
# or its address: give its type a PrintTo beside it, or the suite a name generator.
foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ${program} --gtest_list_tests RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${program} --gtest_list_tests: exit ${code}\n${err}")
  endif()
  string(REGEX MATCHALL "[^\n]*(byte object|0x[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f])[^\n]*" bytes "${out}")
  if(bytes)
    string(REPLACE ";" "\n" bytes "${bytes}")
    message(FATAL_ERROR "${program}: parameters listed as bytes:\n${bytes}")
  endif()
endforeach()
