// SPDX-License-Identifier: GPL-3.0-or-later
// The command `orbivex-chart`: a finder chart of one comet of the elements
// file, its track over the stars and the deep-sky objects of the field, as
// an SVG picture that prints.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "chart/catalogue.h"

// `orbivex-chart [OPTION]... --svg FILE COMET` in the current directory:
// the comet's positions computed as the program's run computes them, drawn
// over the stars and objects of stellarium-data's catalogues in
// `catalogue_folder`, into FILE; the extract of the deep-sky catalogue is
// kept in `cache_folder` (none when it is empty); a line saying what the
// chart shows to `out`, messages to `err`. Returns the exit status: 0
// done, 1 when the elements file or the catalogues cannot be read, the comet
// is not there, the chart cannot show its track or FILE cannot be written,
// 2 for a wrong command line.
int DrawChartCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                     std::string_view catalogue_folder, const std::string& cache_folder);
// The command with the catalogues where stellarium-data puts them and the
// user's cache folder (ChartCacheFolder).
int RunChartCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
