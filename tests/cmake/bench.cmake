# The benchmarks' memory cycle as a test, in every build: map -> level -> map through the
# transit scenes a few times. Under the sanitizer build LeakSanitizer fails it on a leak.
include(${CMAKE_SOURCE_DIR}/bench/targets.cmake)
add_test(NAME bench.MemoryCycle COMMAND memory_cycle cycles 3 dt2)
set_tests_properties(bench.MemoryCycle PROPERTIES TIMEOUT 300)

# The benchmarks' disk writer (./benchmark --disk-load), which must leave no file or process.
add_executable(bench_tests ${CMAKE_SOURCE_DIR}/tests/bench/disk_load_test.cpp ${CMAKE_SOURCE_DIR}/bench/disk_load.cpp)
target_include_directories(bench_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(bench_tests PRIVATE test_support)
gtest_discover_tests(bench_tests DISCOVERY_TIMEOUT 60)

# The ./benchmark script: the presets it builds for the parts asked for.
add_test(NAME bench.ScriptBuildsOnlyWhatThePartsNeed
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/benchmark_script
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/bench/benchmark_script_check.cmake)
