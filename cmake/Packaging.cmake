# Installing and packaging the game: `cmake --install` puts the executable in bin/, the content in
# share/tidewater/content (found by the executable relative to itself), a desktop entry and an icon;
# CPack makes a Debian package and a tarball of the same tree.
include(GNUInstallDirs)

install(TARGETS tidewater RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tidewater/content)
install(FILES ${PROJECT_SOURCE_DIR}/install/tidewater.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/install/tidewater.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME tidewater)
set(CPACK_PACKAGE_VENDOR "Tidewater")
set(CPACK_PACKAGE_CONTACT "Tidewater developers <dev@tidewater.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Boat-fishing and farm-mission game")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The UI font is the system's DejaVu; the GL drivers come with Mesa.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1-mesa-dri")
set(CPACK_STRIP_FILES ON)
include(CPack)
