# Installation the freedesktop way (cmake --install, and the .deb made by
# CPack through scripts/package.sh, which also runs lintian on it): the
# program, its command-line tool and the stand-in register in bin/, the desktop entry, the icon in
# the hicolor theme, the AppStream metadata, the manual pages and Debian's
# copyright and changelog under share/. An installed program cannot write
# beside itself, so its settings, trace and reports go to the user's data
# directory.
include(GNUInstallDirs)

install(TARGETS zorv740svc zorv740-cli zorv740-emulator RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(ZORV_APP_ID ru.zorvik.zorv740svc)
install(FILES resources/${ZORV_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/${ZORV_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages and the changelog compressed as Debian wants them: gzip -9,
# no name or time in the header, so the package is reproducible.
function(zorv_install_gzipped source destination)
  get_filename_component(name "${source}" NAME)
  set(output "${CMAKE_BINARY_DIR}/gz/${name}.gz")
  file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/gz")
  execute_process(COMMAND gzip -9nc "${PROJECT_SOURCE_DIR}/${source}" OUTPUT_FILE "${output}" COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${source}")
  install(FILES "${output}" DESTINATION "${destination}" ${ARGN})
endfunction()
zorv_install_gzipped(resources/man/zorv740svc.1 ${CMAKE_INSTALL_MANDIR}/man1)
zorv_install_gzipped(resources/man/zorv740-emulator.1 ${CMAKE_INSTALL_MANDIR}/man1)
zorv_install_gzipped(resources/man/zorv740-cli.1 ${CMAKE_INSTALL_MANDIR}/man1)
zorv_install_gzipped(resources/debian/changelog ${CMAKE_INSTALL_DOCDIR} RENAME changelog.gz)
install(FILES resources/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES resources/icons/zorv740svc.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256)
  install(FILES resources/icons/zorv740svc-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME zorv740svc.png)
endforeach()

# The monitoring a chain already runs: the nightly check as a systemd
# service and timer (shipped disabled) with its environment file, the Zabbix
# agent's user parameters (named so the agent does not include them until
# they are copied to *.conf) and template, and bash completion.
set(ZORV_MONITORING resources/monitoring)
install(FILES ${ZORV_MONITORING}/zorv740-fleet-health.service ${ZORV_MONITORING}/zorv740-fleet-health.timer
  DESTINATION /lib/systemd/system)
install(FILES ${ZORV_MONITORING}/zorv740-fleet-health.default DESTINATION /etc/default RENAME zorv740-fleet-health)
install(FILES ${ZORV_MONITORING}/zorv740-cli.zabbix.conf.example DESTINATION /etc/zabbix/zabbix_agent2.d)
install(FILES ${ZORV_MONITORING}/zorv740-cli.zabbix-template.yaml DESTINATION ${CMAKE_INSTALL_DATADIR}/zorv740svc/zabbix)
install(FILES ${ZORV_MONITORING}/zorv740-cli.bash-completion
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME zorv740-cli)
# Files under /etc are the administrator's: dpkg keeps their changes.
file(WRITE "${CMAKE_BINARY_DIR}/debian/conffiles"
  "/etc/default/zorv740-fleet-health\n/etc/zabbix/zabbix_agent2.d/zorv740-cli.zabbix.conf.example\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${CMAKE_BINARY_DIR}/debian/conffiles")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorv740svc)
set(CPACK_PACKAGE_VENDOR "zorv740svc")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "service utility for the Zorvik-740F cash register")
# The extended description; CPack puts the summary above it and indents
# every line by one space.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Works with one Zorvik-740F fiscal cash register at a time over the local
network: reads its identity and state, registers it with the tax service,
runs shifts and receipts (marking codes included), reads the documents of
the fiscal drive, edits the register's configuration and services it.
.
zorv740-cli does the same read-outs and maintenance over a whole list of
registers at once from the command line, with output for people or
scripts, and keeps a history of their states in SQLite or PostgreSQL.
.
The package also holds zorv740-emulator, a stand-in register for trying
the program out without a device.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY zorv740svc)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(ZORV_MAINTAINER "Zorv740 Service developers <zorv740svc@zorvik.ru>" CACHE STRING "The package's maintainer")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZORV_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The libraries' packages come from dpkg-shlibdeps; the X11 platform plugin
# and Qt's Russian texts are loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The history's SQL drivers are plugins too.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, libqt6sql6-sqlite, libqt6sql6-psql")
include(CPack)
