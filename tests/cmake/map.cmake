# The map's recorders: a program run by hand, not a test (docs/testing.md).
add_executable(map_recorders ${CMAKE_CURRENT_SOURCE_DIR}/map/map_recorders.cpp)
target_link_libraries(map_recorders PRIVATE game)
target_compile_definitions(map_recorders PRIVATE TEST_SCENARIOS_DIR="${CMAKE_CURRENT_SOURCE_DIR}/scenarios")
