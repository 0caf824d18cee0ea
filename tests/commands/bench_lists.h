// SPDX-License-Identifier: GPL-3.0-or-later
// The inputs of the command benchmarks, the same on every run: lists in the
// layout of the Minor Planet Center's list of comet orbits, and archives of
// ICQ observation lines shaped as the ICQ and the COBS archive hand them out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Draws that every library gives alike, unlike the standard distributions.
class Draws {
 public:
  explicit Draws(std::uint64_t seed = 2024) : state_(seed) {}
  double Uniform(double low, double high) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return low + (high - low) * static_cast<double>(state_ >> 11) / 9007199254740992.0;
  }
  // 0 to count - 1.
  int Below(int count) { return static_cast<int>(Uniform(0, count)); }
  bool Chance(double share) { return Uniform(0, 1) < share; }

 private:
  std::uint64_t state_;
};

// `count` comets of the list: the demo's own first, then made-up ones whose
// designation depends on their place alone, so that a list drawn with
// another seed is a later list of the same comets. As in the real list,
// most are far fainter than any limit: short-period comets of 10th to 17th
// absolute magnitude out to the giant planets, and long-period ones, some
// near perihelion, most on their way in or out.
std::vector<std::string> MpcListLines(int count, std::uint64_t seed = 2024);

// `count` lines of an archive of many observers of a few hundred comets,
// each comet's in the order of their dates, the most observed comets with
// most of the lines: visual and CCD
// magnitudes, the notes and marks of the columns, three decimals of the day
// and the publication code in part of them, the CCD extension in a few,
// lines given twice, and the few lines that are no observation (blank lines,
// template lines, a damaged year). About a quarter of the lines would not
// come back from a record in the same columns, as in a real archive.
std::vector<std::string> IcqArchiveLines(int count);
