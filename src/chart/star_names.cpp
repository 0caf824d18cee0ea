// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/star_names.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "chart/catalogue.h"
#include "platform/dos.h"

namespace {

// Hipparcos numbers run to 120416; the star files keep them in 24 bits.
constexpr std::uint32_t kLargestHip = (1u << 24) - 1;

// The lines of a text file, comments (from "#") and blank lines left out,
// without their leading blanks.
template <typename Take>
void ForEveryLine(const std::string& path, Take take) {
  // The whole file stays in memory while its lines are handed out, so the views that take receives
  // are valid during its call and no longer; a caller that keeps a piece must copy it into a
  // string.
  const std::optional<std::string> text = ReadWholeFile(path);
  if (!text) {
    // Existence is looked up after the read has failed, to choose the message and to set the
    // error's missing flag, on which the chart command adds its advice to install the package.
    const bool there = FileNameExists(path);
    throw CatalogueError((there ? "cannot read " : "there is no ") + path, !there);
  }
  const std::string_view all = *text;
  for (std::size_t start = 0; start < all.size();) {
    // A last line without a newline ends at the end of the text: find gives npos, min cuts it to
    // the size, and start then lands one past the end and stops the loop.
    const std::size_t end = std::min(all.find('\n', start), all.size());
    std::string_view line = all.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::size_t first = line.find_first_not_of(" \t");
    if (first != std::string_view::npos && line[first] != '#') take(line.substr(first));
    start = end + 1;
  }
}

// A whole word as a number; nothing for anything else.
template <typename Number>
std::optional<Number> WholeNumber(std::string_view word) {
  Number n{};
  // from_chars skips no blanks and takes no plus sign, and the end must be the word's end, so
  // "12a", an empty word and a number too large for the type all give nothing.
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), n);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return n;
}

std::optional<std::uint32_t> Hip(std::string_view word) {
  // Zero is refused because the star catalogue uses it for a star without a Hipparcos number.
  const std::optional<std::uint32_t> hip = WholeNumber<std::uint32_t>(word);
  if (!hip || *hip == 0 || *hip > kLargestHip) return std::nullopt;
  return hip;
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  // Runs of blanks count as one gap, so no word is empty. The words are views into text and live
  // no longer than it does.
  for (std::size_t at = text.find_first_not_of(" \t"); at != std::string_view::npos;
       at = text.find_first_not_of(" \t", at)) {
    const std::size_t end = std::min(text.find_first_of(" \t", at), text.size());
    words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// A line of a name file, `677|...`, of one of the stars `hips`: the
// number, and what follows the bar.
template <typename Name>
void TakeNameLine(std::string_view text, const std::vector<std::uint32_t>& hips, Name name) {
  // The number must touch the bar, since Hip takes whole words. The binary search relies on hips
  // being in ascending order; in an unsorted list it would miss stars without a sign.
  const std::size_t bar = text.find('|');
  const std::optional<std::uint32_t> hip = bar == std::string_view::npos ? std::nullopt : Hip(text.substr(0, bar));
  if (hip && std::binary_search(hips.begin(), hips.end(), *hip)) name(*hip, text.substr(bar + 1));
}

// UTF-8 as XML may hold it: whole sequences, no control character.
bool PlainUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the sequence's length; a continuation byte or one from 0xF8
    // up cannot lead and gives 0.
    const std::size_t length = c < 0x80             ? 1
                               : (c & 0xE0) == 0xC0 ? 2
                               : (c & 0xF0) == 0xE0 ? 3
                               : (c & 0xF8) == 0xF0 ? 4
                                                    : 0;
    // Lead bytes 0xC0 and 0xC1 could only spell ASCII in two bytes, so they are refused. The
    // length test must come before the loop below, which reads the continuation bytes without a
    // check of its own.
    if (length == 0 || (c < 0x80 && (c < 0x20 || c == 0x7F)) || (length == 2 && c < 0xC2) || i + length > text.size())
      return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return !text.empty();
}

// The size test also refuses an abbreviation cut short at the line's end, such as the "Ly" of
// "37_Ly".
bool Abbreviation(std::string_view text) {
  return text.size() == 3 &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// `_("Alpheratz") 1,2,5`: the name inside _("...").
std::optional<std::string> ProperName(std::string_view text) {
  constexpr std::string_view kOpen = "_(\"";
  if (!text.starts_with(kOpen)) return std::nullopt;
  text.remove_prefix(kOpen.size());
  // The first closing quote with its bracket ends the name, and what follows is ignored. PlainUtf8
  // refuses an empty text, so _("") gives no name.
  const std::size_t close = text.find("\")");
  if (close == std::string_view::npos || !PlainUtf8(text.substr(0, close))) return std::nullopt;
  return std::string(text.substr(0, close));
}

// `α_And`, `γ1_And`, `59_And_A`: "α And", "γ1 And", "59 And A".
std::optional<std::string> Designation(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  const std::size_t underscore = text.find('_');
  // The first underscore parts the star's letter or number from the constellation, and neither
  // side may be empty. In "59_And_A" the three bytes after it are "And"; the "_A" behind them
  // stays in the designation.
  if (underscore == 0 || underscore == std::string_view::npos || !PlainUtf8(text) ||
      !Abbreviation(text.substr(underscore + 1, 3)))
    return std::nullopt;
  std::string designation(text);
  std::replace(designation.begin(), designation.end(), '_', ' ');
  return designation;
}

}  // namespace

std::string ProperNamesPath(std::string_view folder) {
  return std::string(folder) + "/skycultures/western/star_names.fab";
}
std::string DesignationsPath(std::string_view folder) { return std::string(folder) + "/stars/default/name.fab"; }
std::string FiguresPath(std::string_view folder) {
  return std::string(folder) + "/skycultures/western/constellationship.fab";
}

// The two files fill one map, so a star may have a proper name, designations or both; a star for
// which neither file has a readable line gets no entry.
StarNames ReadStarNames(std::string_view folder, const std::vector<std::uint32_t>& hips) {
  StarNames names;
  ForEveryLine(ProperNamesPath(folder), [&](std::string_view text) {
    TakeNameLine(text, hips, [&](std::uint32_t hip, std::string_view rest) {
      const std::optional<std::string> name = ProperName(rest);
      if (!name) return;
      // The entry is made after the name has been read, so that an unreadable line leaves no empty
      // StarName behind.
      StarName& star = names.of_hip[hip];
      if (star.proper.empty()) star.proper = *name;
    });
  });
  ForEveryLine(DesignationsPath(folder), [&](std::string_view text) {
    TakeNameLine(text, hips, [&](std::uint32_t hip, std::string_view rest) {
      std::optional<std::string> designation = Designation(rest);
      if (designation) names.of_hip[hip].designations.push_back(std::move(*designation));
    });
  });
  return names;
}

std::vector<ConstellationFigure> ReadConstellationFigures(std::string_view folder) {
  std::vector<ConstellationFigure> figures;
  ForEveryLine(FiguresPath(folder), [&](std::string_view text) {
    // `And 5  677 3092 3092 5447 ...`: the abbreviation, the number of
    // lines, then two stars a line.
    const std::vector<std::string_view> words = Words(text);
    // ForEveryLine hands over no blank line, so words[0] exists. A missing or unreadable count
    // becomes 0, which the test below refuses.
    const std::size_t count = words.size() > 1 ? WholeNumber<std::size_t>(words[1]).value_or(0) : 0;
    ConstellationFigure figure{std::string(words[0]), {}};
    // "And 5" needs 2 + 2 * 5 = 12 words. This equality also lets the loop read words[k + 1]
    // without a check, as the stars come in pairs.
    bool good = Abbreviation(words[0]) && count > 0 && words.size() == 2 + 2 * count;
    for (std::size_t k = 2; good && k < words.size(); k += 2) {
      const std::optional<std::uint32_t> from = Hip(words[k]), to = Hip(words[k + 1]);
      // One unreadable star drops the whole figure, rather than leaving it with a line missing.
      good = from && to;
      if (good) figure.lines.push_back({*from, *to});
    }
    if (good) figures.push_back(std::move(figure));
  });
  return figures;
}
