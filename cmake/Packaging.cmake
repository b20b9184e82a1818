# Install rules and the Debian package. Destinations are relative, so that
# `cmake --install --prefix DIR` and CPack place everything under their prefix.

set(DROVAK_INSTALL_GAMESDIR "games" CACHE STRING "Where the game goes, relative to the prefix")
set(DROVAK_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/games/drovak")

if(TARGET drovak)
  install(TARGETS drovak RUNTIME DESTINATION ${DROVAK_INSTALL_GAMESDIR})
endif()
if(TARGET drovak-replay)
  install(TARGETS drovak-replay RUNTIME DESTINATION ${DROVAK_INSTALL_GAMESDIR})
endif()
if(TARGET drovak_pictures)
  install(FILES "${PROJECT_BINARY_DIR}/data/DROVAK!.SCR" "${PROJECT_BINARY_DIR}/data/endvak.scr"
          DESTINATION ${DROVAK_INSTALL_DATADIR})
endif()

# Debian wants man pages compressed; gzip -n keeps the package reproducible.
# A manual page for each program built.
set(drovak_pages)
foreach(program drovak drovak-replay)
  if(TARGET ${program})
    list(APPEND drovak_pages ${program}.6)
  endif()
endforeach()
foreach(page IN LISTS drovak_pages)
  set(gz "${PROJECT_BINARY_DIR}/man/${page}.gz")
  add_custom_command(OUTPUT "${gz}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${PROJECT_BINARY_DIR}/man"
    COMMAND gzip -n -9 -c "${PROJECT_SOURCE_DIR}/man/${page}" > "${gz}"
    DEPENDS "${PROJECT_SOURCE_DIR}/man/${page}" VERBATIM)
  list(APPEND drovak_man_pages "${gz}")
endforeach()
set(drovak_changelog "${PROJECT_BINARY_DIR}/packaging/changelog.gz")
add_custom_command(OUTPUT "${drovak_changelog}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${PROJECT_BINARY_DIR}/packaging"
  COMMAND gzip -n -9 -c "${PROJECT_SOURCE_DIR}/packaging/changelog.Debian" > "${drovak_changelog}"
  DEPENDS "${PROJECT_SOURCE_DIR}/packaging/changelog.Debian" VERBATIM)
add_custom_target(drovak_man ALL DEPENDS ${drovak_man_pages} "${drovak_changelog}")
install(FILES "${drovak_changelog}" DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(drovak_man_pages)
  install(FILES ${drovak_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()

install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "drovak")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Drovak developers <drovak@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn-based text fighting game in the jungle")
# CPack puts the summary on the Description line itself; this is the long text.
set(CPACK_PACKAGE_DESCRIPTION "A lone soldier crosses 25 quadrants of jungle, typing commands against\nfive kinds of enemy, on an 80x25 colour text screen with title pictures\nand speaker tunes. It plays in any UTF-8 terminal, over ssh too, and the\nsame seed and the same typed lines always give the same game.")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The exact PC colours need the *-direct terminal descriptions; the tunes on a
# sound card need SDL2, which the game loads when it looks for the device
# (without it the tunes play silently, in their time).
if(TARGET drovak_audio_sdl)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ncurses-term, libsdl2-2.0-0")
else()
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ncurses-term")
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)
include(CPack)
