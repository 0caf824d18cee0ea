// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/bench_lists.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "astro/calendar.h"

namespace {

// One line of the list, in its columns.
std::string ElementsLine(int n, Draws& draws) {
  // Places 0, 1 and 2 of every five take the first ranges, 3 and 4 the second. The choice hangs on
  // n, not on a draw, so another seed keeps each place's kind of orbit.
  const bool periodic = n % 5 < 3;
  const double q = periodic ? draws.Uniform(0.5, 6.5) : draws.Uniform(0.2, 10.5);
  const double e = periodic ? draws.Uniform(0.05, 0.85) : draws.Uniform(0.97, 1.02);
  const double h = periodic ? draws.Uniform(10, 17.5) : draws.Uniform(5, 14);
  const double slope = periodic ? 4.0 : draws.Uniform(2, 4);
  const double perihelion = MjdFromDate(20, 10, 2024, 0) + draws.Uniform(-3000, 3000);
  const CalendarDate date = DateFromMjd(perihelion);
  const double peri = draws.Uniform(0, 360), node = draws.Uniform(0, 360), incl = draws.Uniform(0, 60);
  char designation[32], name[96], line[256];
  // Built from n alone, so no two places share a designation: n = 250 gives "C/2002 A51".
  std::snprintf(designation, sizeof designation, "C/2%03d A%d", n / 100, n % 100 + 1);
  std::snprintf(name, sizeof name, "%s (Bench)", designation);
  std::snprintf(line, sizeof line,
                "%-12s  %04d %02d %7.4f %9.6f  %8.6f  %8.4f  %8.4f  %8.4f  20241017  %4.1f %4.1f  %-56s MPC 00000", "",
                date.year, date.month, date.day + date.hour / 24, q, e, peri, node, incl, h, slope, name);
  return line;
}

// --- ICQ lines -------------------------------------------------------------------

// A comet of the archive: columns 1-11, and the years it was observed in.
struct ArchiveComet {
  std::string columns;
  int first_year;
};

std::vector<ArchiveComet> ArchiveComets(Draws& draws) {
  std::vector<ArchiveComet> comets;
  char columns[64];
  for (int k = 0; k < 300; ++k) {
    const int year = 1985 + draws.Below(40);
    // Of ten comets five are numbered, four carry a year designation and one has a P before it.
    // Each format fills exactly 11 characters, as ObservationLine puts the date at column 12.
    const int kind = k % 10;
    if (kind < 5) {
      // Numbered, a fragment now and then: " 12", " 73       c".
      std::snprintf(columns, sizeof columns, "%3d        ", 1 + draws.Below(450));
      // Index 10 is column 11, so the letter replaces the last blank and the width stays. Only k =
      // 0, 74, 111 and 222 get here.
      if (k % 37 == 0) columns[10] = static_cast<char>('a' + draws.Below(3));
    } else if (kind < 9) {
      std::snprintf(columns, sizeof columns, "   %04d%c%-2d ", year, 'A' + draws.Below(25), 1 + draws.Below(12));
    } else {
      std::snprintf(columns, sizeof columns, "  P%04d%c%-2d ", year, 'A' + draws.Below(25), 1 + draws.Below(12));
    }
    comets.push_back({columns, year});
  }
  return comets;
}

// Chosen with a weight of 1 / (k + 3) for the k-th: a few have most lines.
int Pick(Draws& draws, int count) {
  // The pick falls on the weights laid end to end, and the loop takes weights off until the rest
  // lies within one. With count 2 they are 1/3 and 1/4: a pick of 0.4 leaves 0.067, so k is 1. The
  // stop at count - 1 keeps rounding from giving an index past the end.
  double total = 0;
  for (int k = 0; k < count; ++k) total += 1.0 / (k + 3);
  double pick = draws.Uniform(0, total);
  int k = 0;
  for (; k < count - 1 && pick > 1.0 / (k + 3); ++k) pick -= 1.0 / (k + 3);
  return k;
}

// Text into the line at `column` counted from 1.
void Put(std::string& line, std::size_t column, const std::string& text) {
  // Overwrites instead of inserting, so later columns stay in place while the text ends within the
  // line. A column of 0 would wrap round and make replace throw.
  line.replace(column - 1, text.size(), text);
}

std::string Format(const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

template <typename T, std::size_t N>
T OneOf(Draws& draws, const T (&choices)[N]) {
  return choices[draws.Below(static_cast<int>(N))];
}

std::string ObservationLine(const ArchiveComet& comet, const std::string& observer, Draws& draws) {
  std::string line(80, ' ');
  Put(line, 1, comet.columns);
  const int year = comet.first_year + draws.Below(3);
  const int month = 1 + draws.Below(12);
  const int day = 1 + draws.Below(28);
  char date[48];
  std::snprintf(date, sizeof date, "%04d %02d %02d", year, month, day);
  Put(line, 12, date);
  const bool thousandths = draws.Chance(0.2);
  // A draw of 7 gives ".007" in columns 22 to 25, or ".07" with column 25 left blank. The sort in
  // IcqArchiveLines relies on the date ending there.
  Put(line, 22, Format(thousandths ? ".%03.0f" : ".%02.0f", draws.Below(thousandths ? 1000 : 100)));
  if (draws.Chance(0.08)) Put(line, 26, OneOf(draws, {"&", "!", "a", "*", "w", "x"}));

  const bool ccd = draws.Chance(0.12);
  Put(line, 27, ccd ? "C" : OneOf(draws, {"S", "S", "S", "B", "B", "M", "I", "V", "Z"}));
  const double magnitude = draws.Uniform(-1, 16.5);
  // Two decimals reach column 33, one decimal ends at 32. The ":" of column 33 is therefore kept
  // from CCD lines, where it would overwrite a digit.
  Put(line, 29, Format(ccd ? "%5.2f" : "%4.1f", magnitude));
  if (!ccd && draws.Chance(0.04)) Put(line, 28, "[");
  if (!ccd && draws.Chance(0.06)) Put(line, 33, ":");
  Put(line, 34, OneOf(draws, {"TK", "AA", "HS", "TT", "Y ", "VB", "AC", "GA", "NP", "TI"}));

  const bool naked_eye = !ccd && magnitude < 5 && draws.Chance(0.3);
  if (naked_eye) {
    Put(line, 36, "  0.0E     1");
  } else {
    Put(line, 36, Format("%5.1f", OneOf(draws, {5.0, 10.0, 20.0, 25.4, 40.6, 8.0})));
    Put(line, 41, ccd ? OneOf(draws, {"L", "R", "A"}) : OneOf(draws, {"L", "R", "B", "T"}));
    Put(line, 42, Format("%2.0f", 4 + draws.Below(9)));
    Put(line, 44, ccd ? (draws.Chance(0.5) ? "a120" : "  60") : Format("%4.0f", 10 + draws.Below(150)));
  }
  // Columns a record gives back otherwise, as archives have them: a whole
  // aperture or magnification left in its field, a whole coma diameter
  // under the point.
  if (draws.Chance(0.06)) Put(line, 36, Format("%-5.0f", 10 + draws.Below(30)));
  if (draws.Chance(0.06) && !naked_eye) Put(line, 44, Format("%-4.0f", 10 + draws.Below(90)));
  if (draws.Chance(0.85)) {
    const double coma = draws.Uniform(0.5, 25);
    Put(line, 50, draws.Chance(0.06) ? Format("%-5.0f", coma) : Format("%4.1f", coma));
    if (draws.Chance(0.07)) Put(line, 49, OneOf(draws, {"&", ">"}));
  }
  if (draws.Chance(0.01)) Put(line, 55, "s");
  if (draws.Chance(0.9)) Put(line, 56, Format("%1.0f", draws.Below(10)));
  if (draws.Chance(0.05)) Put(line, 57, "/");
  if (draws.Chance(0.2)) {
    const bool minutes = draws.Chance(0.2);
    Put(line, minutes ? 60 : 59, Format("%4.1f", draws.Uniform(0.1, minutes ? 60 : 12)));
    if (minutes) Put(line, 64, "m");
    // line[58] is column 59. Without the "m", a length of 11.2 fills it and gets no mark, while
    // 3.4 is padded to " 3.4" and leaves it free.
    if (draws.Chance(0.1) && line[58] == ' ') Put(line, 59, OneOf(draws, {"&", ">"}));
    Put(line, 65, Format("%3.0f", draws.Below(360)));
  }
  if (draws.Chance(0.6)) Put(line, 69, OneOf(draws, {"ICQ 22 ", "ICQ XX ", "ICQ102 ", "ICQ 96*", "ICQ XX*"}));
  // The five characters of the code end at column 80, so the extension appended below starts at
  // 81.
  Put(line, 76, observer);
  // The CCD extension of the ICQ, from column 81 on.
  if (ccd && draws.Chance(0.1))
    line += "   9.2  0.90 20.5 K Ap V G c  0.8 2.1 GAIA  30. 12.  0.1  0.05   1.2            ";
  return line;
}

}  // namespace

std::vector<std::string> MpcListLines(int count, std::uint64_t seed) {
  std::vector<std::string> lines;
  std::ifstream demo(DEMO_DATA "/CometEls.txt");
  // The count is tested before getline, so no more than count lines are taken. If the file cannot
  // be opened, getline fails at once and every line is made up.
  for (std::string line; static_cast<int>(lines.size()) < count && std::getline(demo, line);) lines.push_back(line);
  Draws draws(seed);
  while (static_cast<int>(lines.size()) < count) lines.push_back(ElementsLine(static_cast<int>(lines.size()), draws));
  return lines;
}

std::vector<std::string> IcqArchiveLines(int count) {
  Draws draws(1997);
  const std::vector<ArchiveComet> comets = ArchiveComets(draws);
  std::vector<std::string> observers;
  char code[48];
  for (int k = 0; k < 400; ++k) {
    std::snprintf(code, sizeof code, "%c%c%c%02d", 'A' + draws.Below(26), 'A' + draws.Below(26), 'A' + draws.Below(26),
                  draws.Below(100));
    observers.push_back(code);
  }
  // The observations of each comet in the order of their dates, as the
  // archives list them.
  std::vector<std::string> observations;
  for (int n = 0; n < count; ++n)
    observations.push_back(
        ObservationLine(comets[static_cast<std::size_t>(Pick(draws, static_cast<int>(comets.size())))],
                        observers[static_cast<std::size_t>(Pick(draws, static_cast<int>(observers.size())))], draws));
  // The first 25 columns hold the comet and the date, zero-padded, so comparing them as text gives
  // the order of time: "1997 03 05.20" comes before "1997 11 02.10". The stable sort leaves lines
  // with equal keys in the order they were drawn.
  std::stable_sort(observations.begin(), observations.end(),
                   [](const std::string& a, const std::string& b) { return a.compare(0, 25, b, 0, 25) < 0; });
  std::vector<std::string> lines;
  auto next = observations.begin();
  while (static_cast<int>(lines.size()) < count) {
    // The first line cannot be a repeat, as there is nothing yet to index. A repeat may copy any
    // earlier line, also one that is no observation.
    if (!lines.empty() && draws.Chance(0.03)) {
      lines.push_back(lines[static_cast<std::size_t>(draws.Below(static_cast<int>(lines.size())))]);
    } else if (draws.Chance(0.003)) {
      lines.push_back(
          OneOf(draws, {"", "IIIYYYYMnL YYYY MM DD.DD eM/mm.m:r AAA.ATF/xxxx /dd.ddnDC /t.ttmANG ICQ XX*OBSxx",
                        "   1995O1  0997 02 26.19  S  1.0 AA                                        LOV01"}));
    } else {
      // This cannot run past the end: each pass adds one line and there are count observations.
      // Every repeat or odd line leaves one of the last unused, about 33 in a list of 1000.
      lines.push_back(*next++);
    }
  }
  return lines;
}
