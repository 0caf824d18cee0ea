// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/icq_conversion.h"

#include <optional>
#include <string>
#include <vector>

#include "observations/observation_picker.h"
#include "observations/observation_record.h"
#include "observations/state.h"
#include "platform/keyboard.h"
#include "platform/record_file.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/configuration.h"
#include "screen/disk_space.h"
#include "screen/panel.h"
#include "screen/result_file.h"
#include "screen/state.h"
#include "tools/icq.h"

namespace {

constexpr int kErrorPause = 500;

// The picker asks for one end of the range; nothing when the user left.
std::optional<std::int32_t> PickEnd(IcqPickStep step) {
  if (!PickObservation(step)) return std::nullopt;
  return SelectedObservation;
}

// The range, first to last; nothing when the user left.
struct Range {
  std::int32_t first, last;
};
std::optional<Range> PickRange() {
  const std::optional<std::int32_t> first = PickEnd(IcqPickStep::kFirst);
  if (!first) return std::nullopt;
  for (;;) {
    const std::optional<std::int32_t> last = PickEnd(IcqPickStep::kLast);
    if (!last) return std::nullopt;
    if (*last >= *first) return Range{*first, *last};
  }
}

// The template line and the lines of the range; none when the file is gone.
std::vector<std::string> ConvertRange(const Range& range) {
  std::vector<std::string> lines;
  RecordFile file(kObservationRecordSize);
  if (!file.Open(ObservationsFilePath(DataDirectory, ActiveFileName))) return lines;
  lines.emplace_back(kIcqTemplateLine);
  for (std::int32_t n = range.first; n <= range.last; ++n) lines.push_back(IcqLine(ReadObservationRecord(file, n)));
  return lines;
}

void ConvertChosenRange(const ResultFile& target) {
  ActiveFileName = ObservationsFileName;
  OpenPanel(1, 1, 80, 25, Colours.BlackBackground);
  ResetScreenColours();
  if (!ReserveDiskSpace(kConversionEstimate)) return;
  const std::optional<Range> range = PickRange();
  if (!range) return;
  // The file is written only now, so that leaving the pickers leaves an
  // existing file as it was.
  const std::vector<std::string> lines = ConvertRange(*range);
  if (lines.empty()) return;
  if (!WriteResultText(target, lines)) {
    ShowFileNameError(15, 6, kErrorPause);
    return;
  }
  GotoXY(1, 24);
  ClrEol();
  TextColor(Colours.WarningText);
  WriteAt(20, 24, "Convertation finished  [RETURN] = Exit ");
  std::uint8_t key = 0;
  do key = ReadKey();
  while (key != kKeyReturn);
  ClrScr();
}

}  // namespace

void ConvertObservationsToIcq() {
  ScreenDirty = true;
  if (!ReserveDiskSpace(kConversionEstimate)) return;
  OpenResultFileDialog();
  WriteAt(1, 2, " Please enter name of converted file (without .?\?\?) ");
  WriteAt(15, 10, "[RETURN] = Exit   ");
  SetColours(Colours.ProgressText, Colours.ProgressBarColour);
  WriteAt(15, 4, std::string(8, ' '));
  const std::optional<ResultFile> target = AskResultFile({15, 4, ".Icq", 15, 6, kErrorPause, true});
  if (target) ConvertChosenRange(*target);
}
