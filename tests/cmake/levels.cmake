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
# A scene it has no level of is named, and nothing is recorded.
add_test(NAME level_record.NamesASceneItHasNoLevelOf
         COMMAND ${CMAKE_COMMAND} -E env LEVEL_RECORD=${CMAKE_CURRENT_BINARY_DIR}/level_record_unknown
                 ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:level_record> "-DARGS=dt2;nosuchlevel" -DEXPECT_CODE=2
                 "-DSTDERR=level_record: no level is called \"nosuchlevel\": a registered level's scene (levels/register_levels.cpp), guide or guideride"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/tools/program_check.cmake)

# The screenshot tool over level 2, whose screen-wide fire glows (one mirrored) once brought
# the software renderer down: it must draw both shapes and exit 0.
if(TARGET level_screenshots)
  add_test(NAME levelshots.urb2 COMMAND level_screenshots --out ${CMAKE_CURRENT_BINARY_DIR}/levelshots urb2)
  add_test(NAME levelshots.NamesASceneItHasNoLevelOf
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:level_screenshots>
                   "-DARGS=--out;${CMAKE_CURRENT_BINARY_DIR}/levelshots_unknown;urb2;nosuchlevel" -DEXPECT_CODE=1
                   "-DSTDERR=level_screenshots: no registered level is called \"nosuchlevel\" (levels/register_levels.cpp)"
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/tools/program_check.cmake)
endif()
