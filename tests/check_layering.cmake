# Fails when a source outside platform/ includes an SDL header.
file(GLOB_RECURSE sources ${ROOT}/world/* ${ROOT}/sim/* ${ROOT}/play/* ${ROOT}/ui/*
     ${ROOT}/assets/*.cpp ${ROOT}/assets/*.h ${ROOT}/tools/*.cpp ${ROOT}/tools/*.h
     ${ROOT}/platform/scripted/* ${ROOT}/platform/tape/* ${ROOT}/platform/platform.h
     ${ROOT}/editor/*)
set(bad "")
foreach(f IN LISTS sources)
  file(STRINGS ${f} lines REGEX "#[ \t]*include[ \t]*[<\"](SDL|SDL2/)")
  if(lines)
    list(APPEND bad ${f})
  endif()
endforeach()
if(bad)
  message(FATAL_ERROR "SDL included outside the SDL platform: ${bad}")
endif()
