# cmake --install and CPack: a Debian package with the program in /usr/lib/lanxi (its
# settings file, a link to /etc/lanxi/lanxi.INI, and its manual beside it), /usr/bin/lanxi,
# a desktop entry with its icon, and a shared data folder /var/lib/lanxi made by postinst.
include(GNUInstallDirs)
set(LANXI_PROGRAM_DIR lib/lanxi)
install(TARGETS lanxi RUNTIME DESTINATION ${LANXI_PROGRAM_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/readme.htm DESTINATION ${LANXI_PROGRAM_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lanxi.INI DESTINATION /etc/lanxi)
# Relative links, so the tree also works unpacked into a scratch root.
install(CODE "
  set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  file(MAKE_DIRECTORY \"\${root}/bin\")
  file(CREATE_LINK ../../../etc/lanxi/lanxi.INI \"\${root}/${LANXI_PROGRAM_DIR}/lanxi.INI\" SYMBOLIC)
  file(CREATE_LINK ../${LANXI_PROGRAM_DIR}/lanxi \"\${root}/bin/lanxi\" SYMBOLIC)
")
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lanxi.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lanxi.svg
  DESTINATION share/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lanxi)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "lanxi front desk <frontdesk@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "岚汐足浴管理系统: front desk of a foot-massage and bath venue")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6widgets6, libqt6printsupport6, libqt6network6, libqt6sql6, libqt6sql6-sqlite, libqt6sql6-psql, libsodium23, qt6-translations-l10n, fonts-noto-cjk, adduser")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/postinst
  ${PROJECT_SOURCE_DIR}/packaging/conffiles)
set(CPACK_SET_DESTDIR ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
