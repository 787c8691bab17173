# Where `cmake --install` puts the game, its tools and their data, and the Debian package
# `cpack -G DEB` makes of them.
include(GNUInstallDirs)

# Debian's place for games: /usr/games under the prefix /usr.
set(DELVARO_INSTALL_GAMESDIR "games" CACHE PATH "Where the game is installed (under the prefix)")
set(delvaro_docdir ${CMAKE_INSTALL_DATADIR}/doc/delvaro)

# Manual pages and the changelog go in compressed, without a time stamp in the gzip header.
find_program(GZIP gzip)
function(delvaro_install_compressed source destination)
  get_filename_component(name ${source} NAME)
  if(GZIP)
    set(packed ${CMAKE_BINARY_DIR}/packed/${name}.gz)
    add_custom_command(OUTPUT ${packed}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packed
      COMMAND ${GZIP} -9nc ${source} > ${packed}
      DEPENDS ${source} COMMENT "Compressing ${name}")
    string(MAKE_C_IDENTIFIER "packed_${name}" target)
    add_custom_target(${target} ALL DEPENDS ${packed})
    install(FILES ${packed} DESTINATION ${destination})
  else()
    install(FILES ${source} DESTINATION ${destination})
  endif()
endfunction()

set(man ${CMAKE_SOURCE_DIR}/assets/man)
install(TARGETS delvaro-map delvaro-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
delvaro_install_compressed(${man}/delvaro-map.1 ${CMAKE_INSTALL_MANDIR}/man1)
delvaro_install_compressed(${man}/delvaro-sim.1 ${CMAKE_INSTALL_MANDIR}/man1)
if(TARGET delvaro-solve)
  install(TARGETS delvaro-solve RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  delvaro_install_compressed(${man}/delvaro-solve.1 ${CMAKE_INSTALL_MANDIR}/man1)
endif()

if(TARGET delvaro)
  set(desktop ${CMAKE_SOURCE_DIR}/assets/desktop)
  install(TARGETS delvaro RUNTIME DESTINATION ${DELVARO_INSTALL_GAMESDIR})
  delvaro_install_compressed(${man}/delvaro.6 ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES ${desktop}/delvaro.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${desktop}/org.delvaro.Delvaro.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(size 16 32 48 64 128 256)
    install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/delvaro-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME delvaro.png)
  endforeach()
endif()
install(FILES ${CMAKE_SOURCE_DIR}/assets/debian/copyright DESTINATION ${delvaro_docdir})
delvaro_install_compressed(${CMAKE_SOURCE_DIR}/assets/debian/changelog ${delvaro_docdir})

# ---- the Debian package ------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME delvaro)
set(CPACK_PACKAGE_VENDOR "The Delvaro developers")
set(CPACK_PACKAGE_CONTACT "The Delvaro developers <delvaro@delvaro.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen digging game")
# Lines as the package shows them: under 80 columns, a lone "." between paragraphs.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Delvaro is a keyboard-driven digging game on a 60 by 40 grid. Dig through"
  "earth, collect every diamond, push stones and bombs, throw bombs, and outwit"
  "two kinds of patrolling enemies. Fifteen levels are built in and players can"
  "draw their own maps; all texts in the game are Russian."
  "."
  "The package also holds delvaro-map, which converts and checks level maps,"
  "delvaro-sim, which plays scripts of keys against the game without a window,"
  "and delvaro-solve, which finds a winning run of a level.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY delvaro)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The labels' typeface, found through fontconfig at start.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
