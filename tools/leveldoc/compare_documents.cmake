# cmake -DTOOL=leveldoc -DDOCUMENTS=assets/documents -DWORK=tmpdir -P compare_documents.cmake
# Writes every registered document into WORK and fails unless each equals, byte for byte,
# the committed DOCUMENTS/NAME.tmj.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${TOOL} --names OUTPUT_VARIABLE names RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "leveldoc --names failed")
endif()
execute_process(COMMAND ${TOOL} --out ${WORK} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "leveldoc --out failed")
endif()
string(REPLACE "\n" ";" names "${names}")
set(drift "")
foreach(name ${names})
  if(name STREQUAL "")
    continue()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${name}.tmj ${DOCUMENTS}/${name}.tmj
                  RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    list(APPEND drift ${name})
  endif()
endforeach()
if(drift)
  message(FATAL_ERROR "documents that differ from their sources: ${drift}\n"
                      "regenerate them with: leveldoc --out ${DOCUMENTS} (or fix the source)")
endif()
