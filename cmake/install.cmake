# Installs Vexmoor like a desktop game, as Debian's policy places games, and
# packs it as a .deb:
#   <prefix>/games/vexmoor                    launcher: runs the program from the data folder,
#                                             because the game reads file/ from its working directory
#   <prefix>/lib/games/vexmoor/vexmoor        the program
#   <prefix>/share/games/vexmoor/file/        the pictures and sounds
#   <prefix>/share/applications/vexmoor.desktop
#   <prefix>/share/icons/hicolor/<n>x<n>/apps/vexmoor.png
#   <prefix>/share/man/man6/vexmoor.6.gz      the manual page
#   <prefix>/share/doc/vexmoor/copyright      what is inside, under which licence (machine-readable)
#   <prefix>/share/doc/vexmoor/changelog.gz   CHANGELOG.md in Debian's format
#   <prefix>/share/lintian/overrides/vexmoor  while the maintainer address is a placeholder
include(GNUInstallDirs)

set(VEXMOOR_GAMES_DIR "games")
set(VEXMOOR_PROGRAM_DIR "lib/games/vexmoor")
set(VEXMOOR_DATA_DIR "share/games/vexmoor")
# The package's maintainer, also named in its changelog. A release with a
# public address sets it here (or with -DVEXMOOR_MAINTAINER=...); while it is
# on localhost, the package carries a lintian override for it.
set(VEXMOOR_MAINTAINER "Vexmoor developers <vexmoor@localhost>" CACHE STRING
    "Maintainer of the Debian package: Name <address>")

install(TARGETS vexmoor RUNTIME DESTINATION "${VEXMOOR_PROGRAM_DIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/file" DESTINATION "${VEXMOOR_DATA_DIR}"
        USE_SOURCE_PERMISSIONS OPTIONAL)

# The launcher finds the program and the data relative to itself, so the
# installed tree can be moved (DESTDIR, a package unpacked elsewhere).
file(RELATIVE_PATH VEXMOOR_BIN_TO_PROGRAM "/p/${VEXMOOR_GAMES_DIR}" "/p/${VEXMOOR_PROGRAM_DIR}/vexmoor")
file(RELATIVE_PATH VEXMOOR_BIN_TO_DATA "/p/${VEXMOOR_GAMES_DIR}" "/p/${VEXMOOR_DATA_DIR}")
configure_file("${PROJECT_SOURCE_DIR}/packaging/vexmoor.in" "${PROJECT_BINARY_DIR}/launcher/vexmoor" @ONLY)
install(PROGRAMS "${PROJECT_BINARY_DIR}/launcher/vexmoor" DESTINATION "${VEXMOOR_GAMES_DIR}")

install(FILES "${PROJECT_SOURCE_DIR}/packaging/vexmoor.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")

# The icon goes into the hicolor folder of its own pixel size, read from the
# PNG header (width at byte 16, height at byte 20, big-endian).
set(VEXMOOR_ICON "${PROJECT_SOURCE_DIR}/packaging/vexmoor.png")
if(EXISTS "${VEXMOOR_ICON}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${VEXMOOR_ICON}")
  file(READ "${VEXMOOR_ICON}" _icon_head LIMIT 24 HEX)
  string(SUBSTRING "${_icon_head}" 32 8 _icon_w_hex)
  string(SUBSTRING "${_icon_head}" 40 8 _icon_h_hex)
  math(EXPR _icon_w "0x${_icon_w_hex}")
  math(EXPR _icon_h "0x${_icon_h_hex}")
  install(FILES "${VEXMOOR_ICON}"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_icon_w}x${_icon_h}/apps")
else()
  message(STATUS "packaging/vexmoor.png not found: the icon is not installed")
endif()

# The manual page, copyright file, changelog and lintian override are made
# when installing: the manual page names the installed paths, which depend
# on the prefix the install (or the package) has.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${PROJECT_SOURCE_DIR}/VERSION" "${PROJECT_SOURCE_DIR}/CHANGELOG.md")
install(CODE "
  set(VEXMOOR_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")
  set(VEXMOOR_WORK_DIR \"${PROJECT_BINARY_DIR}/install-docs\")
  set(VEXMOOR_VERSION \"${PROJECT_VERSION}\")
  set(VEXMOOR_MAINTAINER \"${VEXMOOR_MAINTAINER}\")
  set(VEXMOOR_GAMES_DIR \"${VEXMOOR_GAMES_DIR}\")
  set(VEXMOOR_PROGRAM_DIR \"${VEXMOOR_PROGRAM_DIR}\")
  set(VEXMOOR_DATA_DIR \"${VEXMOOR_DATA_DIR}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/install_docs.cmake\")
")

# --- the Debian package (cpack -G DEB) ---------------------------------------
# Packing installs what is built; it must not first build every test target.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "vexmoor")
set(CPACK_PACKAGE_VENDOR "Vexmoor")
set(CPACK_PACKAGE_CONTACT "${VEXMOOR_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pixel-art rocket arcade game with a time shop")
set(CPACK_PACKAGE_DESCRIPTION
    "Steer a rocket through a night sky over a moor that scrolls ever faster,\n dodge meteors and collect coins. Money is both score and currency: before\n every stage you buy the seconds it will last. Five stages make a run.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
# vexmoor_<VERSION>_<architecture>.deb, Version: <VERSION> (project() reads VERSION).
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The font the texts are drawn with; dpkg-shlibdeps adds every library the
# program links against (SDL2, SDL2_image, SDL2_ttf, mpg123, the C/C++
# runtime) with the versions it was built against.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-unifont")
# On Wayland the window's title bar (moving, closing with the mouse) is drawn
# by the program itself through libdecor, whose look comes from a plugin;
# without one the window has no title bar there.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libdecor-0-plugin-1-cairo")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

# The installed tree and the package, checked by the test command on an X
# server of its own.
if(VEXMOOR_TESTS)
  add_test(NAME e2e_installed_like_a_desktop_game
           COMMAND bash "${PROJECT_SOURCE_DIR}/tests/own_display.sh"
                   bash "${PROJECT_SOURCE_DIR}/tests/e2e/installed.sh"
                   "${PROJECT_BINARY_DIR}" "${PROJECT_SOURCE_DIR}")
  set_tests_properties(e2e_installed_like_a_desktop_game PROPERTIES TIMEOUT 300 RESOURCE_GROUPS realtime:1)
  # The .deb against Debian's policy (lintian) and its copyright file
  # against what is inside it.
  add_test(NAME package_lintian_clean
           COMMAND bash "${PROJECT_SOURCE_DIR}/tests/package/lintian.sh"
                   "${PROJECT_BINARY_DIR}" "${CMAKE_CURRENT_BINARY_DIR}/tests/package/lintian")
  add_test(NAME package_copyright_covers_contents
           COMMAND /usr/bin/python3 "${PROJECT_SOURCE_DIR}/tests/package/check_copyright.py"
                   "${PROJECT_BINARY_DIR}" "${PROJECT_SOURCE_DIR}"
                   "${CMAKE_CURRENT_BINARY_DIR}/tests/package/copyright")
  set_tests_properties(package_lintian_clean package_copyright_covers_contents PROPERTIES TIMEOUT 600)
endif()
