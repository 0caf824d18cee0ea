# SPDX-License-Identifier: GPL-3.0-or-later
# `make package`: a Debian package of what is installed, for /usr, with its
# lintian overrides. The Makefile gives the build Debian's hardening flags
# and CPack the time of the last commit, so that two builds of one commit
# give the same bytes.
set(ORBIVEX_PACKAGE_MAINTAINER "ORBIVEX developers <developers@orbivex.invalid>"
    CACHE STRING "The Maintainer field of the Debian package: name <address>")

# The overrides are the package's alone: `make install` leaves them out.
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME orbivex
        COMPONENT lintian EXCLUDE_FROM_ALL)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};orbivex;ALL;/;${CMAKE_BINARY_DIR};orbivex;lintian;/")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orbivex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A full-screen, keyboard-only text-mode program for amateur comet observers.
It keeps a database of comet orbital elements (imported from the Minor Planet
Center's list) and files of your own observations in the field set of the
International Comet Quarterly, computes ephemerides with twilight, Moon and
altitude, searches for appulses to deep-sky objects and converts its data to
ICQ text and to the element formats of planetarium programs. Command-line
companions give an ephemeris, tonight's comets, a comet's season night by
night, the light curve of your observations and finder charts, and bring ICQ
and COBS archives in.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORBIVEX_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Depends is found by dpkg-shlibdeps from the libraries the programs link
# (ncurses, the C++ run-time).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The star catalogue that the finder chart draws from.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS stellarium-data)
include(CPack)
