# `cmake --install` lays the game out as a Linux desktop expects (the program in bin/, its content in
# share/dashfield/, a menu entry and its icon), and CPack makes a .deb of the same files.
include(GNUInstallDirs)

set(DASH_INSTALL_CONTENT_DIR ${CMAKE_INSTALL_DATADIR}/dashfield/content)
# The game finds its content relative to where the program is, so the tree can be moved (a .deb
# under /usr, a scratch root, a home directory's prefix).
file(RELATIVE_PATH content_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/dashfield/content)
target_compile_definitions(dash_common PRIVATE DASH_CONTENT_FROM_BIN="${content_from_bin}")

install(TARGETS dashfield RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${DASH_INSTALL_CONTENT_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/dashfield.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/dashfield.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dashfield)
set(CPACK_PACKAGE_VENDOR "Dashfield")
set(CPACK_PACKAGE_CONTACT "Dashfield developers <dashfield@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual 3D endless runner and arena shooter")
set(CPACK_PACKAGE_DESCRIPTION "Steer a runner down a track collecting coins, gifts and mystery boxes while \
dodging obstacles, hold an arena against waves of enemies, and spend the coins on skins.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries come from what the program links; SDL opens libGL (and through it Mesa's drivers) at
# run time; the type is the game's own, in its content.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)
