# The programs that take --assets DIR refuse a folder that cannot hold the game before
# anything starts: exit 1, and one line on stderr naming the folder and what is wrong with
# it. ARGN: the arguments that follow --assets DIR.
function(wrong_assets_tests program work)
  file(MAKE_DIRECTORY ${work}/no-game)
  file(WRITE ${work}/a-file "")
  set(said_missing "the assets folder ${work}/no-such-folder does not exist")
  set(said_file "the assets folder ${work}/a-file is not a folder")
  set(said_empty "the assets folder ${work}/no-game holds no game: there is no ${work}/no-game/documents/title.tmj")
  foreach(case IN ITEMS missing:no-such-folder file:a-file empty:no-game)
    string(REPLACE ":" ";" pair ${case})
    list(GET pair 0 what)
    list(GET pair 1 folder)
    add_test(NAME ${program}.assets_${what}
             COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> "-DARGS=--assets;${work}/${folder};${ARGN}"
                     -DEXPECT_CODE=1 "-DSTDERR=${program}: ${said_${what}}"
                     -P ${CMAKE_CURRENT_SOURCE_DIR}/tools/program_check.cmake)
    # Should it open a window after all, it opens one on SDL's headless drivers.
    set_tests_properties(${program}.assets_${what} PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
  endforeach()
endfunction()
