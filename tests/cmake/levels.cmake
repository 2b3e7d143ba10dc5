# The autopilot's level routes, shared by the level tests and the recorder program
# (level_record, run by hand with LEVEL_RECORD=<folder>; docs/adding-a-level.md).
set(_levels ${CMAKE_CURRENT_SOURCE_DIR}/levels)
file(GLOB LEVEL_ROUTE_SOURCES CONFIGURE_DEPENDS ${_levels}/*_route.cpp)
add_library(level_routes STATIC ${LEVEL_ROUTE_SOURCES} ${_levels}/routes.cpp)
target_link_libraries(level_routes PUBLIC test_support)
if(TARGET game_tests)
  target_link_libraries(game_tests PRIVATE level_routes)
endif()
add_executable(level_record ${_levels}/record_main.cpp)
target_link_libraries(level_record PRIVATE level_routes)
