# SPDX-License-Identifier: GPL-3.0-or-later
# What `make install` and the package put in place: the commands of
# ORBIVEX_COMMANDS with their manual pages; the README with its pictures, the
# copyright file and the changelog; and under share/orbivex the deep-sky
# objects of the appulse search, the planets' table of the comets' motion and
# a ready demo data folder (data/CMakeLists.txt makes both).

# Pages and the changelog are compressed as Debian keeps them, with neither
# name nor time in the header, so that two builds give the same bytes.
find_program(ORBIVEX_GZIP gzip REQUIRED)
function(orbivex_gzip file compressed)
  execute_process(COMMAND ${ORBIVEX_GZIP} -9nc ${file} OUTPUT_FILE ${compressed} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

set(ORBIVEX_MANUALS ${CMAKE_BINARY_DIR}/man)
foreach(command IN LISTS ORBIVEX_COMMANDS)
  install(TARGETS ${command})
  # The page carries the project's version and copyright.
  set(page ${PROJECT_SOURCE_DIR}/docs/man/${command}.1)
  if(NOT EXISTS ${page})
    message(FATAL_ERROR "${command} is installed without its manual page: write docs/man/${command}.1")
  endif()
  configure_file(${page} ${ORBIVEX_MANUALS}/${command}.1 @ONLY)
  orbivex_gzip(${ORBIVEX_MANUALS}/${command}.1 ${ORBIVEX_MANUALS}/${command}.1.gz)
  install(FILES ${ORBIVEX_MANUALS}/${command}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
# Stripping leaves the compiler's notes, which no program needs; they go as
# Debian's dh_strip takes them.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(command ${ORBIVEX_COMMANDS})
      execute_process(COMMAND ${CMAKE_STRIP} --remove-section=.comment --remove-section=.note
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${command}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")
# The checks of the manuals, the installation and the package read the list here.
list(JOIN ORBIVEX_COMMANDS "\n" command_lines)
file(WRITE ${CMAKE_BINARY_DIR}/commands.txt "${command_lines}\n")

# The README with every picture it shows by its relative path.
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS README.md packaging/changelog)
file(READ ${PROJECT_SOURCE_DIR}/README.md readme)
string(REGEX MATCHALL "docs/[A-Za-z0-9_-]+\\.svg" pictures "${readme}")
list(REMOVE_DUPLICATES pictures)
install(FILES ${pictures} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)

# The copyright file in Debian's machine-readable format, and the changelog,
# whose newest entry must be this version's.
configure_file(packaging/copyright ${CMAKE_BINARY_DIR}/copyright @ONLY)
file(STRINGS packaging/changelog newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^orbivex \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog begins with \"${newest}\": write the entry of version ${PROJECT_VERSION}")
endif()
orbivex_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/copyright ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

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
