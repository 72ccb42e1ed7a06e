# Installation and the Debian package.
#
#   cmake --install build/release --prefix /usr/local   # the programs, menu entry and icon
#   cd build/release && cpack -G DEB                    # mekanor_<version>_<arch>.deb
#
# Both programs go to bin/ side by side, so the program's folder is bin/ (where the optional
# "mywav.wav" cue is looked for). The menu entry and the icon follow the freedesktop layout.

include(GNUInstallDirs)

foreach(program mekanor mekanor-xm)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
# mekanor-xm runs mekanor-xm-play (the tool with the audio device) from here for its play command.
install(TARGETS mekanor-xm-play RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/mekanor)
install(FILES ${PROJECT_SOURCE_DIR}/cli/mekanor-xm.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/mekanor.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/assets/pictures/mekanor.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_PACKAGE_NAME mekanor)
set(CPACK_PACKAGE_VENDOR "Mekanor developers")
set(CPACK_PACKAGE_CONTACT "Mekanor developers <mekanor@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Bonus calculator for Vornhold commanders, with its own XM music player")
set(CPACK_PACKAGE_DESCRIPTION
    "Mekanor works out the upgraded bonus percentages of a Vornhold commander's equipment,\n"
    "collects them into a bonus base, sums it per bonus kind and saves it as a text file.\n"
    "The interface is in Russian. It plays tracker music through its own XM module player.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://forum.vornhold.net/vornhold/ru/")
# The shared libraries (Qt 6, SDL2, the C++ runtime) are found by dpkg-shlibdeps; the Qt
# platform plugins, Qt's own translations and the fonts with Cyrillic glyphs are loaded at run
# time, so they are named.
find_program(MEKANOR_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(MEKANOR_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins (>= 6.4), qt6-translations-l10n, fonts-dejavu-core")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libc6 (>= 2.34), libstdc++6 (>= 12), libgcc-s1, libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), "
      "libqt6widgets6 (>= 6.4), qt6-qpa-plugins (>= 6.4), libsdl2-2.0-0 (>= 2.26), qt6-translations-l10n, "
      "fonts-dejavu-core")
  string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}")
endif()

include(CPack)
