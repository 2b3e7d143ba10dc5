# The scenario runner: its parser and runner are tested in game_tests; the program itself
# runs here on the scripts in tests/scenarios.
if(TARGET game_tests AND TARGET scenario_runner)
  target_link_libraries(game_tests PRIVATE scenario_runner)
endif()
if(TARGET scenario)
  set(_scripts ${CMAKE_CURRENT_SOURCE_DIR}/scenarios)
  set(_work ${CMAKE_CURRENT_BINARY_DIR}/scenario_runs)
  function(scenario_test name code args expect)
    add_test(NAME scenario.${name}
             COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:scenario> "-DARGS=${args}" -DEXPECT_CODE=${code}
                     "-DEXPECT=${expect}" "-DFILES=${ARGN}" -P ${CMAKE_CURRENT_SOURCE_DIR}/tools/program_check.cmake)
  endfunction()
  # Until the title scene exists, start-up stays in no scene and the console says why.
  scenario_test(title 0 "${_scripts}/title.json"
                "\"label\":\"title\",\"timeMs\":1000,\"scene\":(\"titlescreen\"|\"\".*no scene named \"titlescreen\")")
  scenario_test(saves 0 "--save-dir;${_work}/saves;${_scripts}/saves.json"
                "\"save\":{\"lv7s1\":true,\"owm1\":false}" ${_work}/saves/saves.db)
  scenario_test(level 0 "--screen;1024x768;--screenshot;${_work}/shots/{label}.png;${_scripts}/level.json"
                "\"scene\":\"dt2\",.*\"content\":{\"width\":478,\"height\":362},\"contentShape\":\"ratioUnder160\",\"layoutShape\":\"pixels1024x768\",\"level\":{\"phase\":\"phasePlaying\""
                ${_work}/shots/in_level.png)
  scenario_test(malformed 2 "${_scripts}/malformed.json" "malformed.json: step 3 \\(tap\\): unknown tag \"BUTTONS\"")
  scenario_test(timeout 3 "${_scripts}/timeout.json" "\"label\":\"before\";step 2 \\(waitFor\\): \"spc1\" was not current within 300 ms")
  scenario_test(help 0 "--help" "usage: scenario")
  scenario_test(no_script 1 "" "no script given")
  scenario_test(bad_screen 1 "--screen;wide;${_scripts}/title.json" "--screen wants WxH")
  # Sizes no screen has, each refused with why.
  foreach(_case "1x1|smaller than any screen: the least is 320x240" "2x1|smaller than any screen"
                "99999x1|smaller than any screen" "0x0|smaller than any screen" "319x240|smaller than any screen"
                "99999x99999|larger than any window the game opens: the largest is 16384x16384"
                "16385x4000|larger than any window" "240x16385|larger than any window"
                "16384x16384|larger than any picture the runner can hold in memory: at most 67108864 pixels")
    string(REPLACE "|" ";" _parts "${_case}")
    list(GET _parts 0 _size)
    list(GET _parts 1 _why)
    scenario_test(no_such_screen_${_size} 1 "--screen;${_size};${_scripts}/title.json" "--screen ${_size} is ${_why}")
  endforeach()
  # The platform's insets, shown in the snapshot; ones that are no insets, or that leave
  # nothing of the screen, refused with why.
  scenario_test(safe_area 0 "--safe-area;90,0,90,60;--screen;2400x1080;${_scripts}/title.json"
                "\"safeArea\":{\"left\":90,\"top\":0,\"right\":90,\"bottom\":60}")
  foreach(_case "90,0,90|wants L,T,R,B in pixels" "a,b,c,d|wants L,T,R,B" "1,2,3,4,5|wants L,T,R,B"
                "-1,0,0,0|wants L,T,R,B" "90,,90,60|wants L,T,R,B"
                "600,0,536,0|600,0,536,0 leaves nothing of a 1136x640 screen"
                "0,320,0,320|0,320,0,320 leaves nothing of a 1136x640 screen")
    string(REPLACE "|" ";" _parts "${_case}")
    list(GET _parts 0 _insets)
    list(GET _parts 1 _why)
    string(REPLACE "," "_" _name "${_insets}")
    scenario_test(bad_safe_area_${_name} 1 "--safe-area;${_insets};${_scripts}/title.json" "--safe-area ${_why}")
  endforeach()
  scenario_test(least_screen 0 "--screen;320x240;${_scripts}/title.json" "\"label\":\"title\"")
  # Any shape a desktop window can be resized to: its largest side over its least height, and
  # a monitor's 4.29:1 on its side.
  scenario_test(longest_screen 0 "--screen;16384x320;${_scripts}/title.json" "\"label\":\"title\"")
  scenario_test(long_portrait_screen 0 "--screen;1080x4630;${_scripts}/title.json" "\"label\":\"title\"")
  scenario_test(largest_screen 0 "--screen;8192x4096;${_scripts}/title.json" "\"label\":\"title\"")
  file(WRITE ${_work}/not-a-folder "")
  scenario_test(unusable_save_dir 1 "--save-dir;${_work}/not-a-folder;${_scripts}/title.json" "cannot be kept in")
  scenario_test(missing_file 1 "${_scripts}/no-such-script.json" "cannot read")
  scenario_test(folder_as_script 1 "${_scripts}" "cannot read")
  # Read, and refused as a script.
  file(WRITE ${_work}/empty.json "")
  scenario_test(empty_script 2 "${_work}/empty.json" "empty.json: the script is empty")
  file(WRITE ${_work}/one-picture.json "[{\"snapshot\": \"x/y\"}, {\"snapshot\": \"x_y\"}]")
  scenario_test(one_picture_for_two_labels 2 "--screenshot;${_work}/one-picture/{label}.png;${_work}/one-picture.json"
                "step 2 \\(snapshot\\): the label \"x_y\" would write .*one-picture/x_y.png, as step 1's \"x/y\" does")
  # A tester's copy of the assets: none there, or one whose title does not load, so the game
  # ends at start-up.
  include(${CMAKE_CURRENT_SOURCE_DIR}/tools/wrong_assets.cmake)
  wrong_assets_tests(scenario ${_work} ${_scripts}/title.json)
  file(WRITE ${_work}/broken-title/documents/title.tmj "not a map")
  scenario_test(assets_broken_title 1 "--assets;${_work}/broken-title;${_scripts}/title.json"
                "cannot go on without ${_work}/broken-title/documents/title.tmj;the game ended with exit 1 at start-up")
endif()
