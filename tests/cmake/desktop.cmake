# The game's own window on a desktop: an X server (Xvfb) with a window manager (openbox), the
# program driven from outside with xdotool. Each case skips where those cannot be started.
if(TARGET skyrun)
  add_executable(desktop_tests ${CMAKE_CURRENT_SOURCE_DIR}/desktop/desktop_window_test.cpp)
  target_link_libraries(desktop_tests PRIVATE GTest::gtest_main)
  target_compile_definitions(desktop_tests PRIVATE SKYRUN_PROGRAM="$<TARGET_FILE:skyrun>")
  add_dependencies(desktop_tests skyrun)
  gtest_discover_tests(desktop_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endif()
