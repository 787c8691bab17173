# Where `cmake --install` puts the game, its tools and their data, and the two Debian
# packages `cpack -G DEB` makes of them: delvaro (the game, section games) and
# delvaro-tools (the level author's programs in /usr/bin, section utils).
include(GNUInstallDirs)

# Debian's place for games: /usr/games under the prefix /usr.
set(DELVARO_INSTALL_GAMESDIR "games" CACHE PATH "Where the game is installed (under the prefix)")

# Manual pages and the changelog go in compressed, without a time stamp in the gzip header.
find_program(GZIP gzip)
function(delvaro_install_compressed source destination component)
  get_filename_component(name ${source} NAME)
  if(GZIP)
    set(packed ${CMAKE_BINARY_DIR}/packed/${name}.gz)
    string(MAKE_C_IDENTIFIER "packed_${name}" target)
    if(NOT TARGET ${target})
      add_custom_command(OUTPUT ${packed}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packed
        COMMAND ${GZIP} -9nc ${source} > ${packed}
        DEPENDS ${source} COMMENT "Compressing ${name}")
      add_custom_target(${target} ALL DEPENDS ${packed})
    endif()
    install(FILES ${packed} DESTINATION ${destination} COMPONENT ${component})
  else()
    install(FILES ${source} DESTINATION ${destination} COMPONENT ${component})
  endif()
endfunction()

set(man ${CMAKE_SOURCE_DIR}/assets/man)
install(TARGETS delvaro-map delvaro-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
delvaro_install_compressed(${man}/delvaro-map.1 ${CMAKE_INSTALL_MANDIR}/man1 tools)
delvaro_install_compressed(${man}/delvaro-sim.1 ${CMAKE_INSTALL_MANDIR}/man1 tools)
if(TARGET delvaro-solve)
  install(TARGETS delvaro-solve RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
  delvaro_install_compressed(${man}/delvaro-solve.1 ${CMAKE_INSTALL_MANDIR}/man1 tools)
endif()

if(TARGET delvaro)
  set(desktop ${CMAKE_SOURCE_DIR}/assets/desktop)
  install(TARGETS delvaro RUNTIME DESTINATION ${DELVARO_INSTALL_GAMESDIR} COMPONENT game)
  delvaro_install_compressed(${man}/delvaro.6 ${CMAKE_INSTALL_MANDIR}/man6 game)
  install(FILES ${desktop}/delvaro.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
          COMPONENT game)
  install(FILES ${desktop}/org.delvaro.Delvaro.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
  foreach(size 16 32 48 64 128 256)
    install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/delvaro-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME delvaro.png COMPONENT game)
  endforeach()
endif()
# Each package carries the licence and the changelog in its own documentation folder.
foreach(component game tools)
  set(docdir ${CMAKE_INSTALL_DATADIR}/doc/delvaro)
  if(component STREQUAL "tools")
    set(docdir ${CMAKE_INSTALL_DATADIR}/doc/delvaro-tools)
  endif()
  install(FILES ${CMAKE_SOURCE_DIR}/assets/debian/copyright DESTINATION ${docdir}
          COMPONENT ${component})
  delvaro_install_compressed(${CMAKE_SOURCE_DIR}/assets/debian/changelog ${docdir} ${component})
endforeach()

# ---- the Debian packages -----------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME delvaro)
set(CPACK_PACKAGE_VENDOR "The Delvaro developers")
set(CPACK_PACKAGE_CONTACT "The Delvaro developers <delvaro@delvaro.org>")
set(CPACK_PACKAGE_INSTALL_DIRECTORY delvaro)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
if(TARGET delvaro)
  set(CPACK_COMPONENTS_ALL game tools)
else()
  set(CPACK_COMPONENTS_ALL tools)
endif()

# The game: delvaro, in the Games menu.
set(CPACK_DEBIAN_GAME_PACKAGE_NAME delvaro)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# The labels' typeface, found through fontconfig at start.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_GAME_PACKAGE_SUGGESTS "delvaro-tools")
# Lines as the package shows them: the summary, then under 80 columns, a lone "." between
# paragraphs. (No CPACK_PACKAGE_DESCRIPTION_SUMMARY: cpack would put it before each.)
string(JOIN "\n" CPACK_COMPONENT_GAME_DESCRIPTION
  "full-screen digging game"
  "Delvaro is a keyboard-driven digging game on a 60 by 40 grid. Dig through"
  "earth, collect every diamond, push stones and bombs, throw bombs, and outwit"
  "two kinds of patrolling enemies. Fifteen levels are built in and players can"
  "draw their own maps; all texts in the game are Russian."
  "."
  "The level author's programs are in the package delvaro-tools.")

# The tools: delvaro-map, delvaro-sim and delvaro-solve.
set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME delvaro-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION utils)
string(JOIN "\n" CPACK_COMPONENT_TOOLS_DESCRIPTION
  "level tools for the digging game Delvaro"
  "The programs a level author of Delvaro uses: delvaro-map converts level maps"
  "between a text form and the bitmaps the game reads, checks them and draws"
  "them; delvaro-sim plays scripts of keys against the game's rules without a"
  "window; delvaro-solve finds a winning run of a level.")

# Packages made twice from the same sources are the same bytes: every time in them is
# SOURCE_DATE_EPOCH, the time of the last commit (asked as cpack runs) unless the
# environment gives one.
find_package(Git QUIET)
configure_file(${CMAKE_SOURCE_DIR}/cmake/package_config.cmake.in
               ${CMAKE_BINARY_DIR}/package_config.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/package_config.cmake)
include(CPack)
