# What `cmake --install` puts under the prefix, and the Debian package that
# `make package` makes of the same files (CPack):
#   bin/revline                                   stripped
#   share/revline/assets/                         found relative to the binary
#   share/applications/revline.desktop
#   share/icons/hicolor/scalable/apps/revline.svg
include(GNUInstallDirs)

# An install is what the package ships: the binary stripped unless the caller
# decided (`cmake --install build --prefix DIR` strips as `--strip` would).
install(CODE [[
  if(NOT DEFINED CMAKE_INSTALL_DO_STRIP)
    set(CMAKE_INSTALL_DO_STRIP 1)
  endif()
]])
install(TARGETS revline RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/revline/assets)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/revline.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/revline.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME revline)
set(CPACK_PACKAGE_VENDOR "Revline developers")
set(CPACK_PACKAGE_CONTACT "Revline developers <revline@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "gear-shifting drag racing game")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Race rival cars down a straight road: shift gears at the right engine speed,
fire nitro, keep the engine out of the red zone. Runs in a window, or headless
(--headless) for bots and automation.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # revline_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the binary links, as dpkg-shlibdeps names their
# packages; the fonts are read at run time, and libcurl is opened on the
# first request, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-noto-core, libcurl4")
include(CPack)
