#include "elements/record_order.h"

#include <numeric>
#include <string>

#include "elements/comet_record.h"
#include "elements/state.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/record_file.h"
#include "platform/sound.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/input.h"
#include "screen/kit.h"
#include "screen/state.h"

namespace {

constexpr int kEmptyBarCells = 38;
constexpr int kAccessDenied = 5;

// Renaming the scratch file over a write-protected database would go round
// the protection; writing to it is refused as writing in place would be.
void RequireWritable(const RecordFile& file) {
  TextFile probe;
  if (!probe.Append(file.path())) throw RunTimeError(kAccessDenied, file.path());
}

// The new content of a file, erased again unless it took the file's place.
class ScratchFile {
 public:
  explicit ScratchFile(const RecordFile& original) : path_(original.path() + ".tmp"), file_(kCometRecordSize) {
    if (!file_.Create(path_)) throw RunTimeError(kAccessDenied, path_);
  }
  ~ScratchFile() {
    if (replaced_) return;
    file_.Close();
    EraseFile(path_);
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  void Append(const CometRecordBytes& record) { file_.Write(record.data()); }

  void Replace(RecordFile& original) {
    file_.Flush();
    file_.Close();
    original.Close();
    if (!ReplaceFile(path_, original.path())) throw RunTimeError(kAccessDenied, original.path());
    replaced_ = true;
  }

 private:
  std::string path_;
  RecordFile file_;
  bool replaced_ = false;
};

}  // namespace

std::vector<std::int32_t> StoredOrder(std::int32_t count) {
  std::vector<std::int32_t> order(static_cast<std::size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  return order;
}

void RewriteElementsFile(RecordFile& file, const std::vector<std::int32_t>& order,
                         std::span<const ProgressStage> stages) {
  RequireWritable(file);
  ScratchFile scratch(file);
  const CometRecordBytes current = EncodeCometRecord(CurrentComet);
  std::size_t written = 0;
  const auto write_until = [&](std::size_t count) {
    for (; written < count; ++written) {
      if (order[written] == kCurrentComet) {
        scratch.Append(current);
      } else {
        CometRecordBytes record;
        file.Seek(order[written]);
        file.Read(record.data());
        scratch.Append(record);
      }
    }
  };

  // The copying is spread over the progress updates, so the bar shows how far
  // the new file has come.
  const long long all_steps = std::accumulate(stages.begin(), stages.end(), 0LL,
                                              [](long long sum, const ProgressStage& s) { return sum + s.steps; });
  long long steps_shown = 0;
  OpenPanel(24, 10, 63, 16, Colours.BoxBackground);
  for (const ProgressStage& stage : stages) {
    TextColor(Colours.ValueText);
    WriteAt(stage.title_column, 1, stage.title);
    WriteAt(2, 5, std::string(kEmptyBarCells, kMediumShade));
    for (std::int32_t done = 1; done <= stage.steps; ++done) {
      ++steps_shown;
      write_until(static_cast<std::size_t>(static_cast<long long>(order.size()) * steps_shown / all_steps));
      ShowProgress(1, 4, 40, 6, stage.total, done, Colours.ValueText);
    }
    if (stage.pause_ms > 0) Delay(stage.pause_ms);
  }
  write_until(order.size());
  scratch.Replace(file);
}

std::int32_t AskTargetPosition(const RecordFile& file, std::string_view question) {
  SetColours(Colours.ValueText, Colours.ScreenBackground);
  GotoXY(1, 23);
  ClrEol();
  Write(question);
  Write("0 - ");
  WriteLn(std::to_string(file.Size()));
  const std::int32_t position = PickCometPosition(file);
  return LastKey == kKeyEscape ? -1 : position;
}
