# What `cmake --install` and the Debian package put where, under the prefix:
#   bin/pbond                           the program
#   libexec/pbond/pbond-window          the window, which pbond --window runs
#   libexec/pbond/pbond-terminal.so     the terminal front end, which pbond loads
#   share/applications/, share/icons/hicolor/, share/metainfo/
#                                       its desktop entry, icon and AppStream data
#   share/pbond/                        manual.txt and table.dat, which it reads
#   share/doc/pbond/examples/           the example report files
#   share/doc/pbond/                    copyright and changelog
#   share/man/man1/pbond.1.gz           the man page (built with scdoc)
install(TARGETS pbond RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS pbond_terminal_module LIBRARY DESTINATION ${PBOND_LIBEXEC_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pbond)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(TARGET pbond-window)
  install(TARGETS pbond-window RUNTIME DESTINATION ${PBOND_LIBEXEC_DIR})
  # A desktop launcher for the window, which works in ~/.local/share/pbond
  # (launchers start programs in the home folder).
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/pbond.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/io.github.pbond.pbond.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  # The icon: drawn as an SVG on a 16x16 grid; the PNGs are made from it
  # with rsvg-convert -w N -h N pbond.svg -o pbond-N.png.
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/pbond.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size 16 32 48 64 128 256)
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/pbond-${size}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME pbond.png)
  endforeach()
  if(PBOND_BUILD_TESTS)
    add_test(NAME packaging.metadata COMMAND bash ${CMAKE_SOURCE_DIR}/tests/packaging/metadata_test.sh)
    set_tests_properties(packaging.metadata PROPERTIES LABELS packaging SKIP_RETURN_CODE 77)
  endif()
endif()

# Compressed as Debian wants them: gzip -9n, no name or time stamp inside.
find_program(PBOND_GZIP gzip)
set(PBOND_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${PBOND_CHANGELOG_GZ}
  COMMAND ${PBOND_GZIP} -9n -c ${CMAKE_CURRENT_LIST_DIR}/changelog > ${PBOND_CHANGELOG_GZ}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog VERBATIM)
add_custom_target(pbond_changelog ALL DEPENDS ${PBOND_CHANGELOG_GZ})
install(FILES ${PBOND_CHANGELOG_GZ} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The man page: written for scdoc, which turns it into roff. Without scdoc
# there is no man page, and the build says so.
find_program(PBOND_SCDOC scdoc)
if(PBOND_SCDOC)
  set(PBOND_MAN_PAGE ${CMAKE_BINARY_DIR}/pbond.1)
  add_custom_command(OUTPUT ${PBOND_MAN_PAGE} ${PBOND_MAN_PAGE}.gz
    COMMAND sh -c "\"$0\" < \"$1\" > \"$2\" && \"$3\" -9n -c \"$2\" > \"$2.gz\"" ${PBOND_SCDOC}
      ${CMAKE_SOURCE_DIR}/docs/pbond.1.scd ${PBOND_MAN_PAGE} ${PBOND_GZIP}
    DEPENDS ${CMAKE_SOURCE_DIR}/docs/pbond.1.scd VERBATIM)
  add_custom_target(pbond_man_page ALL DEPENDS ${PBOND_MAN_PAGE})
  install(FILES ${PBOND_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  if(PBOND_BUILD_TESTS)
    add_test(NAME man_page.lint COMMAND bash ${CMAKE_SOURCE_DIR}/tests/man/man_page_test.sh ${PBOND_MAN_PAGE})
    set_tests_properties(man_page.lint PROPERTIES LABELS man SKIP_RETURN_CODE 77)
  endif()
else()
  message(STATUS "pbond: scdoc not found (package scdoc): no man page")
endif()

# The Debian package (scripts/package.sh): its dependencies are worked out
# from the binary's shared libraries by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pbond)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The pbond developers <pbond@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "forecast of the 30-year Treasury bond yield one month ahead")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "pbond is a full-screen keyboard program for an 80x25 terminal. From a
table of eight market series over three months it forecasts the 30-year
U.S. Treasury bond yield for the next month with two fixed models,
compares holding bonds with holding bills, shows how the models did, and
prices a bond from its yield. The table can be typed in or filled from
market report files.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window draws with the VGA console fonts of this package; the key
# clicks play through ALSA's library, which pbond loads when the first one
# plays (so dpkg-shlibdeps does not see it), silent without it; pbond fetch
# loads libcurl when it runs, and without it says what to install.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "console-setup-linux, libasound2, libcurl4 (>= 7.85.0)")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)
include(CPack)
