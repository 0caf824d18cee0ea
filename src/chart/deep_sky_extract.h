// SPDX-License-Identifier: GPL-3.0-or-later
// The deep-sky objects of a chart without inflating and parsing the whole
// catalogue on every run: the first run keeps what the charts use of it
// (the Messier, NGC and IC objects with their places, magnitudes, sizes and
// names) in a compact extract in the user's cache folder, which later runs
// read instead, until the catalogue file changes.
#pragma once

#include <string>

#include "chart/deep_sky_catalogue.h"

// The objects of the catalogue at `catalogue_path` within `cap`, in the
// catalogue's order, and the number of its records left out for values
// outside its ranges. They come from the extract in `cache_folder` when it
// was made from the catalogue file as it is now (the same name, size,
// modification time and file); otherwise from the catalogue itself, and the
// extract is made anew: written beside its name and put in its place in one
// step, so that runs at the same time each find a whole one. An extract that
// cannot be read as one, or a folder that cannot be written, leaves only the
// longer way; an empty `cache_folder` means no extract. Throws
// CatalogueError as ReadDeepSkyFile does.
DeepSkyCatalogue ReadDeepSkyObjects(const std::string& catalogue_path, const SkyCap& cap,
                                    const std::string& cache_folder);

// The program's cache folder by the XDG rule: $XDG_CACHE_HOME/orbivex, or
// $HOME/.cache/orbivex without it (a relative name counts as none); empty
// when neither is set.
std::string ChartCacheFolder();

// The extract's name in `cache_folder`.
std::string DeepSkyExtractPath(const std::string& cache_folder);
