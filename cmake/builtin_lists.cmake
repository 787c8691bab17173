# The built-in sounds and levels, read from the code that names them, so that the build
# embeds what the game asks for: DELVARO_CUE_SOUNDS, the cues' sound names in the order
# of SoundCue (world/sound_cue.h), and DELVARO_BUILT_IN_LEVELS, their number
# (assets/embedded.h).
file(READ ${CMAKE_CURRENT_LIST_DIR}/../world/sound_cue.h cue_header)
string(REGEX MATCH "SoundCueNames\\[SoundCueCount\\] = {([^}]*)}" cue_list "${cue_header}")
string(REGEX MATCHALL "\"[a-z_]+\"" DELVARO_CUE_SOUNDS "${CMAKE_MATCH_1}")
string(REPLACE "\"" "" DELVARO_CUE_SOUNDS "${DELVARO_CUE_SOUNDS}")
file(READ ${CMAKE_CURRENT_LIST_DIR}/../assets/embedded.h assets_header)
string(REGEX MATCH "BuiltInLevels = ([0-9]+);" levels_line "${assets_header}")
set(DELVARO_BUILT_IN_LEVELS ${CMAKE_MATCH_1})
string(REGEX MATCH "SoundCueCount = ([0-9]+);" count_line "${cue_header}")
list(LENGTH DELVARO_CUE_SOUNDS cue_count)
if(NOT cue_count EQUAL CMAKE_MATCH_1 OR NOT DELVARO_BUILT_IN_LEVELS GREATER 0)
  message(FATAL_ERROR "cmake/builtin_lists.cmake could not read the cues or the levels")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/../world/sound_cue.h ${CMAKE_CURRENT_LIST_DIR}/../assets/embedded.h)

# The rule that embeds each built-in level's winning run found in assets/levels/runs (the H
# key plays them), into OUT, for the desktop and the browser build alike.
set(DELVARO_LISTS_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)
function(delvaro_embed_winning_runs out)
  set(run_files "")
  set(run_depends "")
  foreach(n RANGE 1 ${DELVARO_BUILT_IN_LEVELS})
    set(run ${DELVARO_LISTS_ROOT}/assets/levels/runs/level${n}.sim)
    if(EXISTS ${run})
      list(APPEND run_files "winning_run_${n}=${run}")
      list(APPEND run_depends ${run})
    endif()
  endforeach()
  list(JOIN run_files "|" run_arg)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} "-DOUT=${out}" "-DFILES=${run_arg}" -DTABLE=winning_run
            -P ${DELVARO_LISTS_ROOT}/cmake/embed.cmake
    DEPENDS ${run_depends} ${DELVARO_LISTS_ROOT}/cmake/embed.cmake
    COMMENT "Embedding the levels' winning runs" VERBATIM)
endfunction()
