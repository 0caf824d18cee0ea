// SPDX-License-Identifier: GPL-3.0-or-later
// The data that is installed with the programs, under share/orbivex: found
// beside the running program, in the build as in any installation, and else
// in the folder the build was configured to install into.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The paths at which the installed file `name` may stand, in the order to
// try them: share/orbivex of the folder above the program's own, then that
// of the configured installation.
std::vector<std::string> InstalledDataPaths(std::string_view name);
