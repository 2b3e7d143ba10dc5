# cmake -DTOOL=leveldoc -DDOCUMENTS=assets/documents -P compare_documents.cmake
# Fails unless every registered document's committed DOCUMENTS/NAME.tmj is, byte for byte,
# what its source writes; leveldoc names each that is not, with the sprites and fields.
execute_process(COMMAND ${TOOL} --compare ${DOCUMENTS} RESULT_VARIABLE rc ERROR_VARIABLE words)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "documents that differ from their sources:\n${words}")
endif()
