# tools/newlevel on a copy of the source tree, its builds and generators stood in for
# (tests/tools/newlevel_test.sh); the spot's row comes from the build's next_spot_row.
if(TARGET next_spot_row)
  add_test(NAME newlevel.RefusesBeforeItWritesAndTakesBackAllOnAFailure
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/tools/newlevel_test.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
endif()
