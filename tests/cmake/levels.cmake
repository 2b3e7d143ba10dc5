# The autopilot's level routes, shared by the level tests and the recorder program
# (level_record, run by hand with LEVEL_RECORD=<folder>; docs/adding-a-level.md).
set(_levels ${CMAKE_CURRENT_SOURCE_DIR}/levels)
file(GLOB LEVEL_ROUTE_SOURCES CONFIGURE_DEPENDS ${_levels}/*_route.cpp)
# With them the guide's levels (kept in the tests, made with the document kit: the first course
# and the moving platform docs/first-level.md adds to it) and what level_record does, which a
# test runs on those levels.
add_library(level_routes STATIC ${LEVEL_ROUTE_SOURCES} ${_levels}/routes.cpp ${_levels}/guide_level.cpp
            ${_levels}/guideride_course.cpp ${_levels}/guideride_level.cpp ${_levels}/record_levels.cpp
            ${_levels}/fall_check.cpp)
target_link_libraries(level_routes PUBLIC test_support leveldoc)
if(TARGET game_tests)
  target_link_libraries(game_tests PRIVATE level_routes)
endif()
add_executable(level_record ${_levels}/record_main.cpp)
target_link_libraries(level_record PRIVATE level_routes)

# The screenshot tool over level 2, whose screen-wide fire glows (one mirrored) once brought
# the software renderer down: it must draw both shapes and exit 0.
if(TARGET level_screenshots)
  add_test(NAME levelshots.urb2 COMMAND level_screenshots --out ${CMAKE_CURRENT_BINARY_DIR}/levelshots urb2)
endif()
