# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DMANIFEST=FILE -DPROGRAM=bin/orbivex -DFOLDERS=share/orbivex;... -P uninstall.cmake
#
# Removes every file that FILE, the install_manifest.txt of an installation,
# names; then each of FOLDERS (relative to the installation's prefix, found
# from where PROGRAM went) that holds nothing but empty folders now. The
# folders ORBIVEX shares with other programs (bin, the manual sections) stay.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: ${MANIFEST} is missing (make install writes it)")
endif()
file(STRINGS "${MANIFEST}" installed)
set(prefix "")
foreach(file IN LISTS installed)
  if(file MATCHES "^(.*)/${PROGRAM}$")
    set(prefix "${CMAKE_MATCH_1}")
  endif()
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing ${file}")
    file(REMOVE "${file}")
  endif()
endforeach()
if(prefix STREQUAL "")
  return()
endif()
foreach(folder IN LISTS FOLDERS)
  set(folder "${prefix}/${folder}")
  if(IS_DIRECTORY "${folder}")
    file(GLOB_RECURSE left LIST_DIRECTORIES false "${folder}/*")
    if(left)
      message(STATUS "Keeping ${folder}: it holds files that were not installed")
    else()
      message(STATUS "Removing ${folder}")
      file(REMOVE_RECURSE "${folder}")
    endif()
  endif()
endforeach()
