# Installation and the Debian package.
#
#   cmake --install build/release --prefix /usr/local   # programs, manual pages, menu entry, icons
#   cmake --build build/release --target uninstall      # removes what that install wrote
#   cd build/release && cpack -G DEB                    # mekanor_<version>_<arch>.deb
#
# Both programs go to bin/ side by side, so the program's folder is bin/ (where the optional
# "mywav.wav" cue is looked for when the user may write there); mekanor-xm's play helper goes to
# libexec/mekanor. The menu entry, the software-centre entry and the icons follow the freedesktop
# layout; the copyright file, the changelog and the manual pages follow Debian's.

include(GNUInstallDirs)

install(TARGETS mekanor mekanor-xm RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# mekanor-xm runs its play command from here (the path is compiled into it, relative to bin/).
install(TARGETS mekanor-xm-play RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/mekanor)

# The menu entry and the software-centre entry, both named after the program's desktop ID.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${MEKANOR_DESKTOP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
set(MEKANOR_SCREENSHOT_URL "https://mekanor.example/docs/screenshot.png"
    CACHE STRING "Web address where docs/screenshot.png is published, for the software-centre entry")
configure_file(${PROJECT_SOURCE_DIR}/packaging/${MEKANOR_DESKTOP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${MEKANOR_DESKTOP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${MEKANOR_DESKTOP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The program icon at every size it is drawn at, and scalable, in the hicolor theme.
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/pictures/icons/mekanor_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME mekanor.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/assets/pictures/icons/mekanor.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(MEKANOR_PACKAGE_MAINTAINER "Mekanor maintainers <maintainers@users.noreply.c-seed-bab938c9.example>"
    CACHE STRING "Maintainer of the Debian package: name <address>")

# Debian keeps manual pages and changelogs compressed with gzip -9n (no name, no time stamp, so
# the package is the same byte for byte from one build to the next). They are compressed when
# the build is configured, so "cmake --install" needs no build step for them.
set(_packaging_dir ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${_packaging_dir})
function(mekanor_gzip source output)
  execute_process(COMMAND gzip -9nc ${source} OUTPUT_FILE ${output} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip ${source}: ${result}")
  endif()
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()

# One manual page per program, and the calculator's also in Russian ("man -L ru mekanor").
set(_manual_pages ${PROJECT_SOURCE_DIR}/packaging/mekanor.1 ${PROJECT_SOURCE_DIR}/cli/mekanor-xm.1)
foreach(page IN LISTS _manual_pages)
  get_filename_component(name ${page} NAME)
  mekanor_gzip(${page} ${_packaging_dir}/${name}.gz)
  install(FILES ${_packaging_dir}/${name}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
file(MAKE_DIRECTORY ${_packaging_dir}/ru)
mekanor_gzip(${PROJECT_SOURCE_DIR}/packaging/mekanor.ru.1 ${_packaging_dir}/ru/mekanor.1.gz)
install(FILES ${_packaging_dir}/ru/mekanor.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1)

set(_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/mekanor)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${_packaging_dir}/changelog @ONLY)
mekanor_gzip(${_packaging_dir}/changelog ${_packaging_dir}/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${_packaging_dir}/changelog.gz
        DESTINATION ${_doc_dir})

# The way back from "cmake --install": removes every file the last install listed in
# install_manifest.txt (folders stay, as other programs may share them).
configure_file(${PROJECT_SOURCE_DIR}/cmake/Uninstall.cmake.in ${_packaging_dir}/Uninstall.cmake @ONLY)
add_custom_target(uninstall COMMAND ${CMAKE_COMMAND} -P ${_packaging_dir}/Uninstall.cmake
                  COMMENT "Removing the files of the last install" VERBATIM)

set(CPACK_PACKAGE_NAME mekanor)
set(CPACK_PACKAGE_VENDOR "Mekanor developers")
set(CPACK_PACKAGE_CONTACT "${MEKANOR_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MEKANOR_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Bonus calculator for Vornhold commanders, with its own XM music player")
# The extended description: lines under 80 columns, as Debian's tools show it on a terminal.
set(CPACK_PACKAGE_DESCRIPTION
    "Mekanor works out the upgraded bonus percentages of a Vornhold commander's\n"
    "equipment, collects them into a bonus base, sums it per bonus kind and saves\n"
    "it as a text file. The interface is in Russian. It plays tracker music\n"
    "through its own XM module player, whose command-line tool, mekanor-xm,\n"
    "comes with it.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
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
