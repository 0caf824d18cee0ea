// SPDX-License-Identifier: GPL-3.0-or-later
// The names of the stars as stellarium-data gives them: the proper names
// of the western sky culture (skycultures/western/star_names.fab) and the
// Bayer and Flamsteed designations (stars/default/name.fab), both by
// Hipparcos number; and the constellation figures of the western sky
// culture (skycultures/western/constellationship.fab), lines between
// Hipparcos stars. The files are plain UTF-8 text without a version: a
// line that does not read as the files write them is left out (name.fab of
// stellarium-data 0.22 has one, "45836|37_Ly", whose abbreviation is cut).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct StarName {
  std::string proper;                     // "Alpheratz", the first the sky culture gives; empty for none
  std::vector<std::string> designations;  // "α And", "21 And", in the file's order
};

struct StarNames {
  std::unordered_map<std::uint32_t, StarName> of_hip;
};

// The names the two name files of stellarium-data's `folder` give the
// stars `hips` (in ascending order; a chart asks for those it draws).
// Throws CatalogueError when a file is missing or cannot be read.
StarNames ReadStarNames(std::string_view folder, const std::vector<std::uint32_t>& hips);

// A figure: its constellation's abbreviation ("And") and its lines, each
// between two Hipparcos stars.
struct ConstellationFigure {
  std::string abbreviation;
  std::vector<std::array<std::uint32_t, 2>> lines;
};

// The figures of stellarium-data's `folder`. Throws CatalogueError when the
// file is missing or cannot be read.
std::vector<ConstellationFigure> ReadConstellationFigures(std::string_view folder);

// The files' names in `folder`.
std::string ProperNamesPath(std::string_view folder);
std::string DesignationsPath(std::string_view folder);
std::string FiguresPath(std::string_view folder);
