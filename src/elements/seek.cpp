#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "elements/comet_record.h"
#include "elements/database.h"
#include "screen/field_form.h"
#include "elements/state.h"
#include "platform/keyboard.h"
#include "platform/pascal_text.h"
#include "platform/record_file.h"
#include "platform/sound.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/configuration.h"
#include "screen/disk_space.h"
#include "screen/input.h"
#include "screen/kit.h"
#include "screen/record_rewrite.h"
#include "screen/result_file.h"
#include "screen/state.h"

namespace {

constexpr int kFieldColumn = 25;
constexpr std::int32_t kSearchBlockRecords = 1024;
constexpr int kErrorPause = 1000;

// The name on row 4, the number below it.
constexpr int kFirstRow = 4;
constexpr std::array<std::size_t, 2> kWidths = {32, 12};

std::string WithoutBlanks(std::string_view text) {
  std::string bare(text);
  std::erase(bare, ' ');
  return bare;
}

// The name and number typed on the search form, without their blanks; false
// when the user started with both empty.
bool AskSearchTexts(std::string& name, std::string& number) {
  std::array<std::string, 2> texts = {std::string(kWidths[0], ' '), std::string(kWidths[1], ' ')};
  for (std::size_t i = 0; i < texts.size(); ++i) WriteAt(kFieldColumn, kFirstRow + static_cast<int>(i), texts[i]);
  RunFieldForm(kFieldColumn, kFirstRow, texts, {Colours.ChoiceSelectedText, Colours.ChoiceSelectedBackground},
               {Colours.ChoiceText, Colours.ChoiceBackground}, [&texts](int field) {
    const std::size_t width = kWidths[static_cast<std::size_t>(field)];
    const int row = kFirstRow + field;
    texts[static_cast<std::size_t>(field)] = PadRight(EditField(kFieldColumn, row, static_cast<int>(width)), width);
    TextBackground(Colours.ChoiceBackground);
    WriteAt(kFieldColumn, row, std::string(width, ' '));
  });
  name = WithoutBlanks(texts[0]);
  number = WithoutBlanks(texts[1]);
  return !name.empty() || !number.empty();
}

// A comet is found by a name or number contained in its stored texts, blanks
// and letter case as they stand, or by texts equal to its own once the
// blanks are gone from both. The blanks leave its texts either way.
bool IsHit(CometRecord& comet, const std::string& name, const std::string& number) {
  const bool name_inside = !name.empty() && comet.comet_name.view().find(name) != std::string_view::npos;
  const bool number_inside =
      !number.empty() && comet.provisional_designation.view().find(number) != std::string_view::npos;
  comet.comet_name = WithoutBlanks(comet.comet_name);
  comet.provisional_designation = WithoutBlanks(comet.provisional_designation);
  return name_inside || number_inside || (!comet.comet_name.empty() && comet.comet_name == name) ||
         (!comet.provisional_designation.empty() && comet.provisional_designation == number);
}

// The hits of the active file collected in Temp.Dat; false when the search
// could not be made.
bool CollectHits(const std::string& name, const std::string& number) {
  RecordFile elements(kCometRecordSize);
  if (!elements.Open(ElementsFilePath(DataDirectory, ActiveFileName))) {
    SetColours(Colours.ValueText, Colours.ScreenBackground);
    WriteAt(7, 11, "No active file available ! ");
    WaitForReturn(7, 13);
    return false;
  }
  if (!ReserveDiskSpace(kCometSearchEstimate)) return false;
  ReplacementFile hits(kCometRecordSize);
  if (!hits.Start(DataDirectory + "Temp.Dat", Replace::kWhateverIsThere)) return false;
  std::int32_t found = 0;
  // Temp.Dat is replaced only when the search is done, so the active file
  // can be Temp.Dat itself; it is read in blocks, as a large database is.
  const std::int32_t count = elements.Size();
  std::vector<std::uint8_t> block(static_cast<std::size_t>(kSearchBlockRecords) * kCometRecordSize);
  for (std::int32_t first = 0; first < count; first += kSearchBlockRecords) {
    const std::int32_t records = std::min(kSearchBlockRecords, count - first);
    elements.Seek(first);
    elements.ReadBlock(block.data(), records);
    for (std::int32_t record = 0; record < records; ++record) {
      CometRecordBytes bytes;
      std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(record) * kCometRecordSize, kCometRecordSize,
                  bytes.begin());
      CurrentComet = DecodeCometRecord(bytes);
      if (IsHit(CurrentComet, name, number)) WriteCometRecord(hits.file(), found++, CurrentComet);
    }
  }
  hits.Commit();
  SetColours(Colours.ValueText, Colours.ScreenBackground);
  WriteAt(7, 8, "Comets found : " + FormatInt(found, 3));
  return true;
}

// The hits of the last search, read before the result file is made: a result
// file that is Temp.Dat itself would otherwise be emptied, or grow, under the
// copy.
bool ReadHits(std::vector<CometRecord>& hits) {
  RecordFile file(kCometRecordSize);
  if (!file.Open(DataDirectory + "Temp.Dat")) return false;
  for (std::int32_t record = 0; record < file.Size(); ++record) hits.push_back(ReadCometRecord(file, record));
  return true;
}

// Writes `hits` behind the records of `result`; false when the free-space
// estimate ran out on the way.
bool CopyHits(RecordFile& result, const std::vector<CometRecord>& hits) {
  std::int32_t end = result.Size();
  for (const CometRecord& hit : hits) {
    WriteCometRecord(result, end++, hit);
    if (!ReserveDiskSpace(kCometSearchEstimate)) return false;
  }
  return true;
}

void WriteResultFile() {
  WriteAt(7, 10, "Create new file (y/n): ");
  if (ReadAnswer("YN") == 'N') return;
  SetColours(Colours.ValueText, Colours.ScreenBackground);
  WriteAt(7, 10, "Name of file         : ");
  const std::optional<ResultFile> target = AskResultFile({30, 10, ".Dat", 15, 12, kErrorPause, false});
  if (!target) return;

  std::vector<CometRecord> hits;
  if (!ReadHits(hits)) return;
  // The result is written beside the file and put in its place in one step;
  // what the free-space estimate allowed is kept.
  bool complete = false;
  const bool written = WriteBeside(target->path, kCometRecordSize, [&](ReplacementFile& result) {
    RecordFile old(kCometRecordSize);
    if (target->append && old.Open(target->path)) result.CopyOldRecords(old);
    complete = CopyHits(result.file(), hits);
  });
  if (written && complete && AskActivateFile()) ElementsFileName = target->name;
}

}  // namespace

void SeekComets() {
  ScreenDirty = true;
  ResetScreenColours();
  ShowCursor();
  OpenPanel(1, 7, 80, 24, Colours.WorkAreaBackground);
  OpenPanel(10, 8, 70, 24, Colours.ScreenBackground);
  TextColor(Colours.ValueText);
  WriteAt(15, 2, "S E E K    C O M E T S ");
  WriteAt(7, 4, "Name of comet   : ");
  WriteAt(7, 5, "Number of comet : ");
  WriteAt(1, 15, std::string(" Select ") + " =  " + kArrowUp + "  " + kArrowDown);
  WriteAt(20, 15, " [ESC] =  Start      k = enter name ");
  std::string name, number;
  if (!AskSearchTexts(name, number)) return;
  if (!CollectHits(name, number)) return;
  WriteResultFile();
}
