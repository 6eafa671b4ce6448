# Installing showpic: `cmake --install build --prefix DIR`, and the Debian
# package `cpack -G DEB` makes from the same rules. The binary carries
# everything it needs at run time (the viewer image, the page's files and
# DOSBox-X for the pages are built into it); beside it go a man page per
# subcommand and the bash completion, both made from its --help texts
# (cmake/HelpPages.cmake).
include(GNUInstallDirs)

find_program(SHOWPIC_HELP2MAN help2man)
if(NOT SHOWPIC_HELP2MAN)
  message(WARNING "help2man not found (scripts/install-deps): showpic installs without man pages")
endif()
set(SHOWPIC_HELP_PAGES "${CMAKE_BINARY_DIR}/help-pages")
add_custom_command(
  OUTPUT "${SHOWPIC_HELP_PAGES}.stamp"
  COMMAND "${CMAKE_COMMAND}" "-DSHOWPIC=$<TARGET_FILE:showpic>" "-DVERSION=${PROJECT_VERSION}"
          "-DOUT=${SHOWPIC_HELP_PAGES}" "-DHELP2MAN=${SHOWPIC_HELP2MAN}"
          -P "${PROJECT_SOURCE_DIR}/cmake/HelpPages.cmake"
  COMMAND "${CMAKE_COMMAND}" -E touch "${SHOWPIC_HELP_PAGES}.stamp"
  DEPENDS showpic "${PROJECT_SOURCE_DIR}/cmake/HelpPages.cmake"
  COMMENT "Man pages and bash completion from showpic's --help texts"
  VERBATIM)
add_custom_target(showpic_help_pages ALL DEPENDS "${SHOWPIC_HELP_PAGES}.stamp")

install(TARGETS showpic RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
if(SHOWPIC_HELP2MAN)
  install(DIRECTORY "${SHOWPIC_HELP_PAGES}/man1" DESTINATION "${CMAKE_INSTALL_MANDIR}")
endif()
# Where bash-completion looks for a command's completion on demand.
install(FILES "${SHOWPIC_HELP_PAGES}/completions/showpic"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/bash-completion/completions")

# The Debian package: its dependencies are the runtime libraries the
# binary links (libvips, libimagequant, giflib, libx86emu, libpng and what
# they need), as dpkg-shlibdeps finds them; mtools for `showpic disk`.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME showpic)
set(CPACK_PACKAGE_CONTACT "showpic developers <showpic@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "self-displaying pictures for MS-DOS PCs")
set(CPACK_PACKAGE_DESCRIPTION
    "showpic makes self-displaying pictures for MS-DOS PCs from ordinary images (one .EXE holds a small 8086 viewer "
    "and the picture), inspects and extracts them, runs them in a simulated PC, writes web pages that run them in "
    "the browser and floppy disk images that carry them to a real PC.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "mtools, bash-completion")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "dosbox")
include(CPack)
