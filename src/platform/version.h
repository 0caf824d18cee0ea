// SPDX-License-Identifier: GPL-3.0-or-later
// The version of ORBIVEX and of its commands. It is set in one place, the
// VERSION of the project in the top-level CMakeLists.txt, and handed in by
// the build.
#pragma once

#include <string_view>

inline constexpr std::string_view kProgramVersion = ORBIVEX_VERSION;
