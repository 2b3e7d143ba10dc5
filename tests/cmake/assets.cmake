# The asset checks run in game_tests; one of them runs assetgen to see that it still
# reproduces the committed files, so game_tests needs the tool built and its path.
if(TARGET game_tests AND TARGET assetgen)
  add_dependencies(game_tests assetgen)
  target_compile_definitions(game_tests PRIVATE ASSETGEN_EXE="$<TARGET_FILE:assetgen>")
endif()
