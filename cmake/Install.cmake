# Installation the freedesktop way (cmake --install, and the .deb made by
# CPack through scripts/package.sh): the program and the stand-in register
# in bin/, the desktop entry, the icon in the hicolor theme and the AppStream
# metadata under share/. An installed program cannot write beside itself,
# so its settings, trace and reports go to the user's data directory.
include(GNUInstallDirs)

install(TARGETS zorv740svc zorv740-emulator RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES resources/zorv740svc.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/zorv740svc.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES resources/icons/zorv740svc.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256)
  install(FILES resources/icons/zorv740svc-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME zorv740svc.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorv740svc)
set(CPACK_PACKAGE_VENDOR "zorv740svc")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Service utility for the Zorvik-740F cash register")
set(CPACK_PACKAGE_INSTALL_DIRECTORY zorv740svc)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "zorv740svc developers <zorv740svc@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The libraries' packages come from dpkg-shlibdeps; the X11 platform plugin
# and Qt's Russian texts are loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n")
include(CPack)
