# What the benchmarks share with the tests: the frame-by-frame scenario player and the
# memory program, which the tests run under every build (so LeakSanitizer sees its cycles
# in the sanitizer build). Included from bench/ and tests/cmake/bench.cmake, once.
if(NOT TARGET bench_play)
  set(BENCH_DIR ${CMAKE_SOURCE_DIR}/bench)
  add_library(bench_play STATIC ${BENCH_DIR}/play.cpp)
  target_link_libraries(bench_play PUBLIC scenario_runner)

  add_executable(memory_cycle ${BENCH_DIR}/memory_main.cpp)
  target_link_libraries(memory_cycle PRIVATE bench_play)
endif()
