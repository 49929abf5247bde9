# cmake --install and CPack. Below the prefix: the program in lib/lanxi with its manual and a
# link to its settings file, bin/lanxi, the desktop entry with its icon, the manual page, and
# share/doc/lanxi. The settings file goes to GNUInstallDirs' settings folder and names a data
# folder below its state folder: /etc/lanxi/lanxi.INI and /var/lib/lanxi for the /usr package
# (postinst makes the data folder), <prefix>/etc/lanxi and <prefix>/var/lib/lanxi for any
# other prefix (/usr/local, a user's own folder). The Debian package's program is stripped;
# its debug symbols go to lanxi-dbgsym.
include(GNUInstallDirs)
set(LANXI_PROGRAM_DIR lib/lanxi)
install(TARGETS lanxi RUNTIME DESTINATION ${LANXI_PROGRAM_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/readme.htm DESTINATION ${LANXI_PROGRAM_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lanxi.desktop
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lanxi.svg
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Debian keeps a native package's changelog compressed, without a time stamp.
set(LANXI_CHANGELOG_GZ ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${LANXI_CHANGELOG_GZ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${LANXI_CHANGELOG_GZ}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(lanxi_changelog ALL DEPENDS ${LANXI_CHANGELOG_GZ})
install(FILES ${LANXI_CHANGELOG_GZ} DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The settings file, the links and the manual page depend on the prefix of the installation.
install(CODE "
  set(LANXI_SRC \"${PROJECT_SOURCE_DIR}\")
  set(LANXI_WORK \"${PROJECT_BINARY_DIR}/packaging/install\")
  set(LANXI_VERSION \"${PROJECT_VERSION}\")
  set(LANXI_PROGRAM_DIR \"${LANXI_PROGRAM_DIR}\")
  set(LANXI_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(LANXI_MANDIR \"${CMAKE_INSTALL_MANDIR}\")
  set(LANXI_SYSCONFDIR \"${CMAKE_INSTALL_SYSCONFDIR}\")
  set(LANXI_LOCALSTATEDIR \"${CMAKE_INSTALL_LOCALSTATEDIR}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/InstallTree.cmake\")
")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lanxi)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "岚汐 <lanxi@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "front desk of a foot-massage and bath venue")
# The synopsis comes from the summary; this is the extended description (lines of at most
# 72 columns, a Chinese character taking two).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "岚汐足浴管理系统 is the program of the cashiers and
front-desk operators of a foot-massage and bath venue: hand tags and
private rooms on a live board, bills and their items, time-billed
charges, technicians and commissions, checkout with every payment kind,
members and stored-value cards, reservations, goods and stock,
operators and rights, shift handover, printed tickets and reports,
and backup.
.
It keeps its data in one SQLite file shared by the front-desk users of
the computer (the group lanxi), or on a PostgreSQL server shared by
several stations.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6widgets6, libqt6printsupport6, libqt6network6, libqt6sql6, libqt6sql6-sqlite, libqt6sql6-psql, libsodium23, qt6-translations-l10n, fonts-noto-cjk, adduser")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/FixDbgsym.cmake)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/postinst
  ${PROJECT_SOURCE_DIR}/packaging/conffiles)
set(CPACK_SET_DESTDIR ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
