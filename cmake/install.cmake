# SPDX-License-Identifier: GPL-3.0-or-later
# What `make install` and the package put in place: the commands of
# ORBIVEX_COMMANDS with their manual pages, the README, and under
# share/orbivex the deep-sky objects of the appulse search, the planets'
# table of the comets' motion and a ready demo data folder (data/CMakeLists.txt
# makes both).

set(ORBIVEX_MANUALS ${CMAKE_BINARY_DIR}/man)
foreach(command IN LISTS ORBIVEX_COMMANDS)
  install(TARGETS ${command})
  # The page carries the project's version. It is installed compressed, as
  # Debian keeps its manuals; man reads it so everywhere.
  set(page ${PROJECT_SOURCE_DIR}/docs/man/${command}.1)
  if(NOT EXISTS ${page})
    message(FATAL_ERROR "${command} is installed without its manual page: write docs/man/${command}.1")
  endif()
  configure_file(${page} ${ORBIVEX_MANUALS}/${command}.1 @ONLY)
  file(ARCHIVE_CREATE OUTPUT ${ORBIVEX_MANUALS}/${command}.1.gz PATHS ${ORBIVEX_MANUALS}/${command}.1
       FORMAT raw COMPRESSION GZip COMPRESSION_LEVEL 9)
  install(FILES ${ORBIVEX_MANUALS}/${command}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
# The checks of the manuals, the installation and the package read the list here.
list(JOIN ORBIVEX_COMMANDS "\n" command_lines)
file(WRITE ${CMAKE_BINARY_DIR}/commands.txt "${command_lines}\n")

install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The README shows these pictures by their relative paths.
install(FILES docs/lightcurve-demo.svg docs/chart-demo.svg DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
set(ORBIVEX_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/orbivex)
install(FILES data/Objects.txt DESTINATION ${ORBIVEX_DATA_DESTINATION})

# Everything that is installed, built without the tests: `make install` and
# `make run` build only this.
add_custom_target(programs)
add_dependencies(programs ${ORBIVEX_COMMANDS})

# Removes the files of the last installation from this build folder, and the
# folders of ORBIVEX's own that are empty then.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -DPROGRAM=${CMAKE_INSTALL_BINDIR}/orbivex "-DFOLDERS=${ORBIVEX_DATA_DESTINATION};${CMAKE_INSTALL_DOCDIR}"
          -P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
  VERBATIM)
