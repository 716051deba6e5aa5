# A Debian package of the installed tool:  cd build && cpack -G DEB
# The library dependencies are read from the programs by dpkg-shlibdeps
# (package dpkg-dev), so they name exactly the Qt and pugixml packages the
# build linked against.
set(CPACK_PACKAGE_NAME cs48213)
set(CPACK_PACKAGE_VENDOR "Orvane")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configuration tool of the CD48213 Modbus protocol converter")
# Debian shows each line of the description indented by one blank: under 80
# characters with it.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Keeps named configurations of the CD48213 protocol converter (Modbus slave /\n"
    "Modbus slave, two serial ports, optionally Ethernet), checks its communication\n"
    "parameters, builds the device images and hands them to the update program over\n"
    "a COM port or UDP. With windows (cs48213) and without (cs48213-cli); English,\n"
    "Italian, German, French and Spanish texts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "CS48213 developers <cs48213@orvane.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows are drawn by Qt's platform plugins, and the version query loads
# libcurl when it runs (7.85 brought the protocol list it sets); dpkg-shlibdeps
# sees neither in the programs. The fonts are those the window layout was
# measured with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libcurl4 (>= 7.85.0), fonts-dejavu-core")
# setcap (libcap2-bin) gives the programs the raw-socket capability for the
# echo check where the system allows no ping socket; see data/postinst.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "bash-completion, libcap2-bin")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "wine")

# The maintainer script, with the permissions Debian requires of it.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/data/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
