// SPDX-License-Identifier: GPL-3.0-or-later
// The observer's own estimates of one comet, from the observations file in
// force, as the points of its light curve: what the commands that draw the
// estimates read.
#pragma once

#include <iosfwd>
#include <optional>
#include <vector>

#include "analysis/light_curve.h"
#include "commands/command_line.h"
#include "ephemeris/state.h"

// The points of the observations of `choice` in the observations file
// in force, oldest first, their positions those of the comet of `orbit`;
// those that cannot be points go to `left_out`. Nothing when the file
// cannot be read, after saying so on `err`. Throws RunTimeError when it
// fails after it was opened.
std::optional<std::vector<LightCurvePoint>> ReadCometPoints(const CommandSyntax& syntax, const OrbitSetup& orbit,
                                                            const ObservationChoice& choice,
                                                            const LeftOutNote& left_out, std::ostream& err);
