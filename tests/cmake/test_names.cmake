# The listing of every test program names each parameterised case by what its parameter
# prints, so a parameter type without a printer shows up as bytes; this keeps that out.
set(_listed)
foreach(_program engine_tests game_tests reliability_tests bench_tests)
  if(TARGET ${_program})
    list(APPEND _listed $<TARGET_FILE:${_program}>)
  endif()
endforeach()
add_test(NAME tests.ParametersPrintAsWhatTheyAreNotAsBytes
         COMMAND ${CMAKE_COMMAND} "-DPROGRAMS=${_listed}" -P ${CMAKE_CURRENT_SOURCE_DIR}/support/test_names_check.cmake)
