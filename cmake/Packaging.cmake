# `cpack -G DEB` in a build directory makes a Debian package of what `cmake --install` puts in place.
set(CPACK_PACKAGE_NAME knotshot)
set(CPACK_PACKAGE_VENDOR "Knotshot developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D action game: rope the ragdoll enemies and reach the end")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Knotshot developers <knotshot@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# dpkg-shlibdeps finds the libraries the binary links; the font is read at run time and the GL
# libraries are loaded at run time (by libepoxy and SDL), so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
