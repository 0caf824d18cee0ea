// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/record_search.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/pascal_text.h"
#include "platform/record_file.h"
#include "platform/replacement_file.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/disk_space.h"
#include "screen/field_form.h"
#include "screen/file_notices.h"
#include "screen/input.h"
#include "screen/panel.h"
#include "screen/prompts.h"
#include "screen/record_rewrite.h"
#include "screen/result_file.h"
#include "screen/state.h"

namespace {

constexpr int kFieldColumn = 25;
constexpr int kErrorPause = 1000;
constexpr std::int32_t kSearchBlockRecords = 1024;

// The name on row 4, the number below it.
constexpr int kFirstRow = 4;
constexpr std::array<std::size_t, 2> kWidths = {32, 12};

// Nothing when the user started with both texts empty.
std::optional<SearchTexts> AskSearchTexts() {
  std::array<std::string, 2> texts = {std::string(kWidths[0], ' '), std::string(kWidths[1], ' ')};
  for (std::size_t i = 0; i < texts.size(); ++i) WriteAt(kFieldColumn, kFirstRow + static_cast<int>(i), texts[i]);
  RunFieldForm(kFieldColumn, kFirstRow, texts, {Colours.ChoiceSelectedText, Colours.ChoiceSelectedBackground},
               {Colours.ChoiceText, Colours.ChoiceBackground}, [&texts](int field) {
                 const std::size_t width = kWidths[static_cast<std::size_t>(field)];
                 const int row = kFirstRow + field;
                 texts[static_cast<std::size_t>(field)] =
                     PadRight(EditField(kFieldColumn, row, static_cast<int>(width)), width);
                 TextBackground(Colours.ChoiceBackground);
                 WriteAt(kFieldColumn, row, std::string(width, ' '));
               });
  SearchTexts search{WithoutBlanks(texts[0]), WithoutBlanks(texts[1])};
  if (search.name.empty() && search.number.empty()) return std::nullopt;
  return search;
}

std::string TempPath() { return DataDirectory + "Temp.Dat"; }

// The hits of the active file collected in Temp.Dat; false when the search
// could not be made.
bool CollectHits(const RecordSearch& search, const std::string& active_path, const SearchTexts& texts) {
  RecordFile active(search.record_size);
  if (!active.Open(active_path)) {
    SetColours(Colours.ValueText, Colours.ScreenBackground);
    WriteAt(7, 11, "No active file available ! ");
    WaitForReturn(7, 13);
    return false;
  }
  if (!ReserveDiskSpace(search.estimate)) return false;
  // Temp.Dat is the program's own file: whatever stands at its name, a link
  // too, gives way to the new one, which takes its place only when the
  // search is done, so the active file can be Temp.Dat itself. A folder
  // that cannot take it is said before the search, and a disk that fills
  // during it leaves the old Temp.Dat and a word.
  if (!CanReplaceFile(TempPath(), Replace::kWhateverIsThere)) {
    ReportReadOnly(TempPath());
    return false;
  }
  std::int32_t found = 0;
  const auto collect = [&](ReplacementFile& hits) {
    // Read in blocks, as a large database is.
    const std::int32_t count = active.Size();
    std::vector<std::uint8_t> block(static_cast<std::size_t>(kSearchBlockRecords) * search.record_size);
    for (std::int32_t first = 0; first < count; first += kSearchBlockRecords) {
      const std::int32_t records = std::min(kSearchBlockRecords, count - first);
      active.Seek(first);
      active.ReadBlock(block.data(), records);
      for (std::int32_t n = 0; n < records; ++n) {
        const std::span<std::uint8_t> record(block.data() + static_cast<std::size_t>(n) * search.record_size,
                                             search.record_size);
        if (!search.take(record, texts)) continue;
        hits.file().Write(record.data());
        ++found;
      }
    }
  };
  if (!WriteBeside(TempPath(), search.record_size, collect, Replace::kWhateverIsThere)) return false;
  SetColours(Colours.ValueText, Colours.ScreenBackground);
  WriteAt(7, 8, "Comets found : " + FormatInt(found, 3));
  return true;
}

// The hits of the last search, read before the result file is made: a result
// file that is Temp.Dat itself would otherwise be emptied, or grow, under the
// copy.
std::optional<std::vector<std::uint8_t>> ReadHits(std::size_t record_size) {
  RecordFile file(record_size);
  if (!file.Open(TempPath())) return std::nullopt;
  std::vector<std::uint8_t> hits(static_cast<std::size_t>(file.Size()) * record_size);
  for (std::size_t at = 0; at < hits.size(); at += record_size) file.Read(hits.data() + at);
  return hits;
}

// The name of the result file when it is to be activated.
std::optional<std::string> SaveHits(const RecordSearch& search) {
  WriteAt(7, 10, "Create new file (y/n): ");
  if (ReadAnswer("YN") == 'N') return std::nullopt;
  SetColours(Colours.ValueText, Colours.ScreenBackground);
  WriteAt(7, 10, "Name of file         : ");
  const std::optional<ResultFile> target = AskResultFile({30, 10, ".Dat", 15, 12, kErrorPause, false});
  if (!target) return std::nullopt;

  std::optional<std::vector<std::uint8_t>> hits = ReadHits(search.record_size);
  if (!hits) return std::nullopt;
  // The hits that the free-space estimate lets through are written; the
  // notice of a full disk comes before the file is locked for them.
  bool space_left = true;
  std::size_t taken = 0;
  while (space_left && taken < hits->size()) {
    taken += search.record_size;
    space_left = ReserveDiskSpace(search.estimate);
  }
  hits->resize(taken);
  if (!WriteResultRecords(*target, search.record_size, *hits) || !space_left) return std::nullopt;
  if (!AskActivateFile()) return std::nullopt;
  return target->name;
}

}  // namespace

SearchMatch MatchSearch(std::string_view name, std::string_view number, const SearchTexts& search) {
  const bool name_inside = !search.name.empty() && name.find(search.name) != std::string_view::npos;
  const bool number_inside = !search.number.empty() && number.find(search.number) != std::string_view::npos;
  SearchMatch match{false, WithoutBlanks(name), WithoutBlanks(number)};
  match.hit = name_inside || number_inside || (!match.name.empty() && match.name == search.name) ||
              (!match.number.empty() && match.number == search.number);
  return match;
}

std::optional<std::string> RunRecordSearch(const RecordSearch& search, const std::string& active_path) {
  OpenResultFileDialog();
  WriteAt(15, 2, search.title);
  WriteAt(7, 4, "Name of comet   : ");
  WriteAt(7, 5, "Number of comet : ");
  WriteAt(1, 15, std::string(" Select ") + " =  " + kArrowUp + "  " + kArrowDown);
  WriteAt(20, 15, " [ESC] =  Start      k = enter name ");
  const std::optional<SearchTexts> texts = AskSearchTexts();
  if (!texts) return std::nullopt;
  if (!CollectHits(search, active_path, *texts)) return std::nullopt;
  return SaveHits(search);
}
