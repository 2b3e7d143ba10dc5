# docinfo, run as a program on fixture documents.
if(TARGET docinfo)
  set(_docs ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/documents)
  function(docinfo_test name code args expect)
    add_test(NAME docinfo.${name}
             COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:docinfo> "-DARGS=${args}" -DEXPECT_CODE=${code}
                     "-DEXPECT=${expect}" -P ${CMAKE_CURRENT_SOURCE_DIR}/tools/program_check.cmake)
  endfunction()
  docinfo_test(summary 0 "--assets;${_docs};${_docs}/motion.tmj"
               "\"loaded\": true;\"ENEMY\": {[^}]*\"count\": 2;\"name\": \"Parallax_1\";\"name\": \"patrol\";\"hjump\"")
  docinfo_test(messages 0 "--assets;${_docs};${_docs}/order.tmj" "object 8 .*ENEMIES...is not one of the game's tags")
  docinfo_test(refused 2 "--assets;${_docs}/bad;${_docs}/bad/garbage.tmj" "\"loaded\": false;not valid JSON")
  docinfo_test(missing 2 "${_docs}/no-such-map.tmj" "\"loaded\": false;not found")
  docinfo_test(help 0 "--help" "usage: docinfo")
  docinfo_test(usage 1 "" "usage: docinfo")
endif()
