# The benchmarks' memory cycle as a test, in every build: map -> level -> map through the
# transit scenes a few times. Under the sanitizer build LeakSanitizer fails it on a leak.
include(${CMAKE_SOURCE_DIR}/bench/targets.cmake)
add_test(NAME bench.MemoryCycle COMMAND memory_cycle cycles 3 dt2)
set_tests_properties(bench.MemoryCycle PROPERTIES TIMEOUT 300)
