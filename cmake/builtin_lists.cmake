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
