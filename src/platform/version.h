// SPDX-License-Identifier: GPL-3.0-or-later
// The version of ORBIVEX and of its commands, and the copyright and licence
// that --version names. Both are set in one place, the VERSION of the
// project and ORBIVEX_COPYRIGHT in the top-level CMakeLists.txt, and handed
// in by the build.
#pragma once

#include <string>
#include <string_view>

inline constexpr std::string_view kProgramVersion = ORBIVEX_VERSION;

// The answer to --version: "orbivex-tonight 3.10", then the copyright and
// the licence in the words GNU programs use.
inline std::string VersionText(std::string_view program) {
  return std::string(program) + " " + std::string(kProgramVersion) +
         "\n"
         "Copyright (C) " ORBIVEX_COPYRIGHT
         "\n"
         "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
         "This is free software; see the source for copying conditions.  There is NO\n"
         "warranty; not even for MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.\n";
}
