# The game as a program: its command line, and the install (`cmake --install`), which puts it
# in PREFIX/bin and its assets in PREFIX/share/skyrun/assets.
if(TARGET skyrun)
  set(_work ${CMAKE_CURRENT_BINARY_DIR}/skyrun_runs)
  function(skyrun_test name code args expect)
    add_test(NAME skyrun.${name}
             COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:skyrun> "-DARGS=${args}" -DEXPECT_CODE=${code}
                     "-DEXPECT=${expect}" -P ${CMAKE_CURRENT_SOURCE_DIR}/tools/program_check.cmake)
    # A window on SDL's headless driver, which the game opens only when asked for by name.
    set_tests_properties(skyrun.${name} PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
  endfunction()
  skyrun_test(help 0 "--help" "usage: skyrun;--fullscreen;--assets DIR")
  skyrun_test(unknown_option 2 "--full-screen" "skyrun: unknown option --full-screen;usage: skyrun")
  skyrun_test(stray_argument 2 "level7" "skyrun: unexpected argument level7")
  skyrun_test(assets_without_folder 2 "--assets" "--assets wants a folder")
  include(${CMAKE_CURRENT_SOURCE_DIR}/tools/wrong_assets.cmake)
  wrong_assets_tests(skyrun ${_work})
  # A folder that holds a title which does not load: the game itself ends, naming it.
  file(WRITE ${_work}/broken-title/documents/title.tmj "not a map")
  skyrun_test(assets_broken_title 1 "--assets;${_work}/broken-title"
              "title: cannot go on without ${_work}/broken-title/documents/title.tmj, which did not load; the game ends")
  add_test(NAME skyrun.Install
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DPREFIX=${_work}/prefix
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/app/install_check.cmake)
endif()
