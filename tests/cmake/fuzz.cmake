# libFuzzer targets, only with -DBUILD_FUZZ=ON under clang (see tests/fuzz/CMakeLists.txt).
if(BUILD_FUZZ)
  add_subdirectory(${CMAKE_CURRENT_SOURCE_DIR}/fuzz ${CMAKE_CURRENT_BINARY_DIR}/fuzz)
endif()
