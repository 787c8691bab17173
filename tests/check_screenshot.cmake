# Draws a level with delvaro-map png and fails unless it equals the committed screenshot.
execute_process(COMMAND ${MAP} png ${TEXT} ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${MAP} png ${TEXT} failed: ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${COMMITTED}
                RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${COMMITTED} is not what delvaro-map draws now; remake it with "
                      "build/delvaro-map png ${TEXT} ${COMMITTED}")
endif()
