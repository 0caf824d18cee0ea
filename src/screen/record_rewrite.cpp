// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/record_rewrite.h"

#include <functional>
#include <numeric>
#include <string>

#include "platform/keyboard.h"
#include "platform/record_file.h"
#include "platform/replacement_file.h"
#include "platform/run_time_error.h"
#include "platform/sound.h"
#include "platform/text_screen.h"
#include "screen/colours.h"
#include "screen/file_notices.h"
#include "screen/input.h"
#include "screen/panel.h"
#include "screen/progress.h"
#include "screen/prompts.h"
#include "screen/state.h"

namespace {

constexpr int kEmptyBarCells = 38;
constexpr int kPauseAfterPlacing = 200;

}  // namespace

std::vector<std::int32_t> StoredOrder(std::int32_t count) {
  std::vector<std::int32_t> order(static_cast<std::size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  return order;
}

namespace {

// Records are copied in blocks of this many, so that a large file is
// rewritten in a few transfers.
constexpr std::size_t kBlockRecords = 1024;

// The new version of a file, made of stored records in a new order and the
// caller's new record, written a block at a time.
class OrderWriter {
 public:
  OrderWriter(RecordFile& file, ReplacementFile& scratch, const std::vector<std::int32_t>& order,
              std::span<const std::uint8_t> new_record)
      : file_(file),
        scratch_(scratch),
        order_(order),
        new_record_(new_record),
        buffer_(kBlockRecords * file.record_size()) {}

  std::size_t written() const { return written_; }

  // The entries of the order up to `count` are in the new version.
  void WriteUntil(std::size_t count) {
    while (written_ < count) {
      if (order_[written_] == kNewRecord) {
        scratch_.file().Write(new_record_.data());
        ++written_;
        continue;
      }
      std::size_t run = 1;
      while (written_ + run < count && run < kBlockRecords &&
             order_[written_ + run] == order_[written_] + static_cast<std::int32_t>(run))
        ++run;
      file_.Seek(order_[written_]);
      file_.ReadBlock(buffer_.data(), static_cast<std::int32_t>(run));
      scratch_.file().WriteBlock(buffer_.data(), static_cast<std::int32_t>(run));
      written_ += run;
    }
  }

 private:
  RecordFile& file_;
  ReplacementFile& scratch_;
  const std::vector<std::int32_t>& order_;
  std::span<const std::uint8_t> new_record_;
  std::vector<std::uint8_t> buffer_;
  std::size_t written_ = 0;
};

// A failure to write the new version leaves the original as it was, so the
// user can be told and go on; a failure to read the original cannot be got
// round and ends the program as every read error does.
bool IsWriteFailure(const RunTimeError& error) { return error.code != 100 && error.code != 103; }

}  // namespace

bool WriteBeside(const std::string& path, std::size_t record_size,
                 const std::function<void(ReplacementFile& scratch)>& write, Replace what) {
  ReplacementFile scratch(record_size);
  try {
    if (!scratch.Start(path, what)) throw RunTimeError(5, path);
    write(scratch);
    scratch.Commit();
    return true;
  } catch (const RunTimeError& error) {
    if (!IsWriteFailure(error)) throw;
    ReportWriteFailure();
    return false;
  }
}

namespace {

// Writes the new version and puts it in place, the progress box following
// it when `stages` has any; false, after saying so, when it cannot be written.
bool Rewrite(RecordFile& file, const std::vector<std::int32_t>& order, std::span<const ProgressStage> stages,
             std::span<const std::uint8_t> new_record) {
  const bool written = WriteBeside(file.path(), file.record_size(), [&](ReplacementFile& scratch) {
    OrderWriter writer(file, scratch, order, new_record);
    // The copying is spread over the progress updates, so the bar shows how
    // far the new file has come; the box is redrawn only when its figure
    // changes.
    const long long all_steps = std::accumulate(stages.begin(), stages.end(), 0LL,
                                                [](long long sum, const ProgressStage& s) { return sum + s.steps; });
    long long steps_shown = 0;
    if (!stages.empty()) OpenPanel(24, 10, 63, 16, Colours.BoxBackground);
    for (const ProgressStage& stage : stages) {
      TextColor(Colours.ValueText);
      WriteAt(stage.title_column, 1, stage.title);
      WriteAt(2, 5, std::string(kEmptyBarCells, kMediumShade));
      int shown_percent = -1;
      for (std::int32_t done = 1; done <= stage.steps; ++done) {
        ++steps_shown;
        const auto due = static_cast<std::size_t>(static_cast<long long>(order.size()) * steps_shown / all_steps);
        if (due >= writer.written() + kBlockRecords || done == stage.steps) writer.WriteUntil(due);
        const int percent = ProgressPercent(stage.total, done);
        if (percent == shown_percent) continue;
        ShowProgress(1, 4, 40, 6, stage.total, done, Colours.ValueText);
        shown_percent = percent;
      }
      if (stage.pause_ms > 0) Delay(stage.pause_ms);
    }
    writer.WriteUntil(order.size());
    // A damaged file's partial record stays behind the records, as it was.
    scratch.CopyTrailingBytes(file);
    file.Close();
  });
  file.Close();
  return written;
}

}  // namespace

bool RewriteRecordFile(RecordFile& file, const std::vector<std::int32_t>& order, std::span<const ProgressStage> stages,
                       std::span<const std::uint8_t> new_record) {
  return Rewrite(file, order, stages, new_record);
}

bool ReplaceRecord(RecordFile& file, std::int32_t position, std::span<const std::uint8_t> record) {
  std::vector<std::int32_t> order = StoredOrder(file.Size());
  order[static_cast<std::size_t>(position)] = kNewRecord;
  return Rewrite(file, order, {}, record);
}

bool InsertRecord(RecordFile& file, std::int32_t position, std::span<const std::uint8_t> record) {
  const std::int32_t count = file.Size();
  std::vector<std::int32_t> order = StoredOrder(count);
  order.insert(order.begin() + position, kNewRecord);
  const ProgressStage stage{12, "    Move records   ", count > 0 ? count - position + 1 : 0, count + 1 - position, 0};
  return RewriteRecordFile(file, order, {&stage, 1}, record);
}

bool MoveRecord(RecordFile& file, std::int32_t source, std::int32_t target, std::int32_t room_steps) {
  if (target == source) {
    file.Close();
    return true;
  }
  const std::int32_t count = file.Size();
  std::vector<std::int32_t> order = StoredOrder(count);
  order.erase(order.begin() + source);
  order.insert(order.begin() + (source < target ? target - 1 : target), source);
  // Behind the record's new place, its old copy is closed up.
  const std::int32_t closing = source < target ? count - source : count - source - 1;
  const ProgressStage stages[] = {
      {10, "    Move records   ", room_steps, count + 1 - target, kPauseAfterPlacing},
      {10, "Delete old records ", closing, closing, 0},
  };
  return RewriteRecordFile(file, order, stages);
}

bool CopyRecord(RecordFile& file, std::int32_t source, std::int32_t target, std::int32_t room_steps) {
  if (target == source) {
    file.Close();
    return true;
  }
  const std::int32_t count = file.Size();
  std::vector<std::int32_t> order = StoredOrder(count);
  order.insert(order.begin() + target, source);
  const ProgressStage stage{10, "    Copy record    ", room_steps, count + 1 - target, kPauseAfterPlacing};
  return RewriteRecordFile(file, order, {&stage, 1});
}

bool DeleteRecord(RecordFile& file, std::int32_t victim) {
  const std::int32_t count = file.Size();
  std::vector<std::int32_t> order = StoredOrder(count);
  order.erase(order.begin() + victim);
  const std::int32_t closing = count - 1 - victim;
  const ProgressStage stage{12, "  Delete records ! ", closing, closing, 0};
  return RewriteRecordFile(file, order, {&stage, 1});
}

bool CreateRecordFile(const std::string& path, std::span<const std::uint8_t> record) {
  return WriteBeside(path, record.size(), [&](ReplacementFile& scratch) { scratch.file().Write(record.data()); });
}

bool ConfirmDeletion(std::int32_t record) {
  GotoXY(1, 23);
  ClrEol();
  TextColor(Colours.ValueText);
  Write("Comet " + std::to_string(record) + " will be deleted   (   Exit = [ESC]     Delete  = [RETURN]   ) ");
  do {
    ReadCommandKey();
  } while (LastKey != kKeyEscape && LastKey != kKeyReturn);
  return LastKey == kKeyReturn;
}

std::int32_t AskTargetPosition(const RecordFile& file, std::string_view question) {
  SetColours(Colours.ValueText, Colours.ScreenBackground);
  GotoXY(1, 23);
  ClrEol();
  Write(question);
  Write("0 - ");
  WriteLn(std::to_string(file.Size()));
  const std::int32_t position = PickRecordPosition(file);
  return LastKey == kKeyEscape ? -1 : position;
}
