# Installing: the two programs in bin/, the password modules in lib/slidesaver/ (where the saver
# looks beside its own bin/), the manual pages, the desktop entry, the screen-saver host's
# descriptor template, the licence and the README. CPack makes a Debian package of the same.
include(GNUInstallDirs)

# Every show is a copy of the installed saver: unstripped, each would carry megabytes of debug
# information.
option(SLIDESAVER_INSTALL_STRIPPED "Strip the installed programs and modules" ON)
if(SLIDESAVER_INSTALL_STRIPPED)
  install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
endif()

install(TARGETS slidesaver slidesaver-pack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The password modules install themselves into lib/slidesaver (src/modules).

set(packaging ${PROJECT_SOURCE_DIR}/packaging)
install(FILES ${packaging}/slidesaver.1 ${packaging}/slidesaver-pack.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging}/slidesaver.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging}/slidesaver-show.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/slidesaver)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/slidesaver)

# The Debian package: `cmake --build build --target package`.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME slidesaver)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "slidesaver developers <slidesaver@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "slideshow screen saver whose show travels inside the program")
set(CPACK_PACKAGE_DESCRIPTION
    "One program file carries its whole show: pictures, videos, a background, melodies and the\n"
    "default settings travel appended behind the program. slidesaver-pack makes shows.")
# The package installs where the programs were built to look for their modules (scripts/package
# builds with the prefix /usr).
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The libraries the programs link are found by dpkg-shlibdeps (Qt, libjpeg-turbo, giflib, X11,
# GStreamer, libsodium); what they load at run time is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-image-formats-plugins, libturbojpeg0, libsodium23, \
gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, \
gstreamer1.0-libav, gstreamer1.0-x, timgm6mb-soundfont | fluid-soundfont-gm, fonts-dejavu-core")
include(CPack)
