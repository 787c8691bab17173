# Runs a generator that writes a folder of files into a scratch folder, and fails unless it
# makes exactly the committed files, byte for byte.
#
#   cmake -DGENERATOR=TOOL [-DINPUT=FILE] -DOUTPUT=SCRATCH -DCOMMITTED=DIR -DPATTERN=*.png
#         -DTARGET=regenerate-art -P same_folder.cmake
#
# The generator is run as `TOOL [INPUT] SCRATCH`; TARGET is the build target that
# rewrites the committed files, named in the failure.
file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT})
execute_process(COMMAND ${GENERATOR} ${INPUT} ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed: ${status}")
endif()
file(GLOB fresh RELATIVE ${OUTPUT} ${OUTPUT}/${PATTERN})
file(GLOB committed RELATIVE ${COMMITTED} ${COMMITTED}/${PATTERN})
list(SORT fresh)
list(SORT committed)
if(NOT fresh STREQUAL committed)
  message(FATAL_ERROR "the generator makes [${fresh}] but ${COMMITTED} holds [${committed}]")
endif()
foreach(name IN LISTS fresh)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT}/${name} ${COMMITTED}/${name}
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${COMMITTED}/${name} is not what ${GENERATOR} makes now; "
                        "run the ${TARGET} target and commit the result")
  endif()
endforeach()
