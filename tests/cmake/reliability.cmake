# Reliability: the monkey (random play over the whole game, tests/reliability/monkey.h) as a
# program and a test, and the tests of damaged files across the game's parts.
set(RELIABILITY_SOAK_FRAMES 2000 CACHE STRING "Frames the monkey test plays (60 a second)")

add_library(reliability_monkey STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/reliability/monkey.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/reliability/monkey_level.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/reliability/monkey_touch.cpp)
# The levels' recorded runs are read with the scenario runner's parser.
target_link_libraries(reliability_monkey PUBLIC game scenario_runner)

add_executable(monkey ${CMAKE_CURRENT_SOURCE_DIR}/reliability/monkey_main.cpp)
target_link_libraries(monkey PRIVATE reliability_monkey)
target_compile_definitions(monkey PRIVATE MONKEY_RECORDED_RUNS="${CMAKE_CURRENT_SOURCE_DIR}/scenarios")
add_test(NAME reliability.Monkey COMMAND monkey --frames ${RELIABILITY_SOAK_FRAMES} --seed 1 --quiet)
# The longest test by far: started first, it plays while the others run beside it.
set_tests_properties(reliability.Monkey PROPERTIES TIMEOUT 1500 COST 10000)

file(GLOB RELIABILITY_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/reliability/*_test.cpp)
if(RELIABILITY_TEST_SOURCES)
  add_executable(reliability_tests ${RELIABILITY_TEST_SOURCES})
  target_link_libraries(reliability_tests PRIVATE test_support reliability_monkey)
  gtest_discover_tests(reliability_tests DISCOVERY_TIMEOUT 60)
endif()
