# The level document kit: its unit tests run in game_tests, and a script test regenerates
# every registered document and compares it byte for byte with the committed one, naming the
# document, the sprite and the field of each difference.
if(TARGET game_tests AND TARGET leveldoc)
  target_link_libraries(game_tests PRIVATE leveldoc)
endif()
if(TARGET leveldoc_tool)
  add_test(NAME leveldoc.DocumentsMatchTheirSources
           COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:leveldoc_tool> -DDOCUMENTS=${CMAKE_SOURCE_DIR}/assets/documents
                   -P ${CMAKE_SOURCE_DIR}/tools/leveldoc/compare_documents.cmake)
endif()
