# Install layout (GNU directories under CMAKE_INSTALL_PREFIX, DESTDIR honoured)
# and the Debian package built from it with cpack.
include(GNUInstallDirs)

install(TARGETS vormix vormix-check vormix-capture vormix-export RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES README.md docs/authoring.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vormix/examples)
if(VORMIX_WEB_ENGINE)
  install(DIRECTORY ${VORMIX_WEB_ENGINE}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vormix/web)
endif()

# The manual pages carry the version of the build.
set(VERSION ${PROJECT_VERSION})
foreach(page vormix vormix-check vormix-capture vormix-export)
  configure_file(docs/man/${page}.1 ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1 @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vormix)
set(CPACK_PACKAGE_VENDOR "Vormix")
set(CPACK_PACKAGE_CONTACT "Vormix developers <vormix@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "script-driven OpenGL demo player")
set(CPACK_PACKAGE_DESCRIPTION
  "Plays a demo show described by data/script.txt: picture layers, 3DS models,\n a Bezier ribbon and music, in an OpenGL window through SDL 1.2.\n Comes with vormix-check, vormix-capture and vormix-export for authors, and\n an example show.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The GL driver is loaded at run time, so dpkg-shlibdeps cannot see it;
# vormix-capture and vormix-export run ffmpeg to encode.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, ffmpeg")
set(CPACK_STRIP_FILES ON)
include(CPack)
