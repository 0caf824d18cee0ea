// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/record_rewrite.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/file_lock.h"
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

// An entry of an order that stands for the new record handed to the rewrite
// rather than a stored one.
constexpr std::int32_t kNewRecord = -1;

// Records 0 to count - 1 as they stand, for the caller to rearrange.
std::vector<std::int32_t> StoredOrder(std::int32_t count) {
  std::vector<std::int32_t> order(static_cast<std::size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  return order;
}

// One stage of the work as the progress box shows it: a title over a fresh
// bar, then `steps` progress updates counting towards `total`.
struct ProgressStage {
  int title_column;
  const char* title;
  std::int32_t steps;
  std::int32_t total;
  int pause_ms;  // after the last update, so the user sees the bar complete
};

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

// The new version made by `write` and put in place, while the caller holds
// the lock; false when it could not be written, for the caller to say once
// it has let the lock go.
bool WriteLockedBeside(const std::string& path, std::size_t record_size,
                       const std::function<void(ReplacementFile& scratch)>& write,
                       Replace what = Replace::kFileBehindName) {
  ReplacementFile scratch(record_size);
  try {
    if (!scratch.Start(path, what)) throw RunTimeError(5, path);
    write(scratch);
    scratch.Commit();
    return true;
  } catch (const RunTimeError& error) {
    if (!IsWriteFailure(error)) throw;
    return false;
  }
}

// The records of `order` (old record numbers of the open `file`, or
// kNewRecord for `new_record`) into the new version while the progress box
// goes through `stages`, and `file` closed.
void WriteOrder(RecordFile& file, ReplacementFile& scratch, const std::vector<std::int32_t>& order,
                std::span<const ProgressStage> stages, std::span<const std::uint8_t> new_record) {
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
  if (file.IsOpen()) scratch.CopyTrailingBytes(file);
  file.Close();
}

// What a change makes of the file as it stands: the new order of its
// records and the stages of the progress box.
struct Change {
  std::vector<std::int32_t> order;
  std::vector<ProgressStage> stages;
};
// The change for the file as it stands under the lock (not open when there
// is none); nothing when the file no longer holds what the user chose.
using ChangeOf = std::function<std::optional<Change>(RecordFile& now)>;

bool ChangeFile(const std::string& path, std::size_t record_size, const ChangeOf& change_of,
                std::span<const std::uint8_t> new_record = {}) {
  std::optional<FileLock> lock = LockForChange(path);
  if (!lock) return false;
  RecordFile now(record_size);
  // A file that stands there and cannot be read is not begun anew.
  const bool readable = now.Open(path) || !FileNameExists(path);
  const std::optional<Change> change = readable ? change_of(now) : std::nullopt;
  bool written = false;
  if (change) {
    const std::string target = now.IsOpen() ? now.path() : path;
    written = WriteLockedBeside(target, record_size, [&](ReplacementFile& scratch) {
      WriteOrder(now, scratch, change->order, change->stages, new_record);
    });
  }
  now.Close();
  lock.reset();
  if (!readable || (change && !written)) {
    ReportWriteFailure();
  } else if (!change) {
    ReportFileChanged(path);
  }
  return written;
}

// Record `n` of `file` as it stands; nothing when the file has no such record.
std::optional<std::vector<std::uint8_t>> StoredRecord(RecordFile& file, std::int32_t n) {
  if (!file.IsOpen() || n < 0 || n >= file.Size()) return std::nullopt;
  std::vector<std::uint8_t> bytes(file.record_size());
  file.Seek(n);
  file.Read(bytes.data());
  return bytes;
}

// A change of the record `chosen` of the file the user was shown, made when
// that record is still the same under the lock.
bool ChangeChosenRecord(RecordFile& shown, std::int32_t chosen,
                        const std::function<std::optional<Change>(std::int32_t count)>& change_of,
                        std::span<const std::uint8_t> new_record = {}) {
  const std::optional<std::vector<std::uint8_t>> seen = StoredRecord(shown, chosen);
  const std::string path = shown.path();
  const std::size_t record_size = shown.record_size();
  shown.Close();
  return ChangeFile(
      path, record_size,
      [&](RecordFile& now) -> std::optional<Change> {
        if (!seen || StoredRecord(now, chosen) != seen) return std::nullopt;
        return change_of(now.Size());
      },
      new_record);
}

}  // namespace

bool WriteBeside(const std::string& path, std::size_t record_size,
                 const std::function<void(ReplacementFile& scratch)>& write, Replace what) {
  return WriteUnderLock(
      path, [&] { return WriteLockedBeside(path, record_size, write, what); }, what);
}

bool ReplaceRecord(RecordFile& shown, std::int32_t position, std::span<const std::uint8_t> record) {
  return ChangeChosenRecord(
      shown, position,
      [&](std::int32_t count) {
        Change change{StoredOrder(count), {}};
        change.order[static_cast<std::size_t>(position)] = kNewRecord;
        return change;
      },
      record);
}

bool InsertRecord(const std::string& path, std::int32_t position, std::span<const std::uint8_t> record) {
  return ChangeFile(
      path, record.size(),
      [&](RecordFile& now) -> std::optional<Change> {
        // A file that is not there is begun with the record, without a box.
        if (!now.IsOpen()) return Change{{kNewRecord}, {}};
        // What was typed is kept: in a file that has lost records since the
        // position was chosen, the record goes behind the last.
        const std::int32_t count = now.Size();
        const std::int32_t at = std::min(position, count);
        Change change{StoredOrder(count), {}};
        change.order.insert(change.order.begin() + at, kNewRecord);
        change.stages.push_back({12, "    Move records   ", count > 0 ? count - at + 1 : 0, count + 1 - at, 0});
        return change;
      },
      record);
}

bool MoveRecord(RecordFile& shown, std::int32_t source, std::int32_t target, RoomSteps room_steps) {
  if (target == source) {
    shown.Close();
    return true;
  }
  return ChangeChosenRecord(shown, source, [&](std::int32_t count) -> std::optional<Change> {
    if (target > count) return std::nullopt;
    Change change{StoredOrder(count), {}};
    change.order.erase(change.order.begin() + source);
    change.order.insert(change.order.begin() + (source < target ? target - 1 : target), source);
    // Behind the record's new place, its old copy is closed up.
    const std::int32_t closing = source < target ? count - source : count - source - 1;
    change.stages = {
        {10, "    Move records   ", room_steps(count, source, target), count + 1 - target, kPauseAfterPlacing},
        {10, "Delete old records ", closing, closing, 0},
    };
    return change;
  });
}

bool CopyRecord(RecordFile& shown, std::int32_t source, std::int32_t target, RoomSteps room_steps) {
  if (target == source) {
    shown.Close();
    return true;
  }
  return ChangeChosenRecord(shown, source, [&](std::int32_t count) -> std::optional<Change> {
    if (target > count) return std::nullopt;
    Change change{StoredOrder(count), {}};
    change.order.insert(change.order.begin() + target, source);
    change.stages = {
        {10, "    Copy record    ", room_steps(count, source, target), count + 1 - target, kPauseAfterPlacing}};
    return change;
  });
}

bool DeleteRecord(RecordFile& shown, std::int32_t victim) {
  return ChangeChosenRecord(shown, victim, [&](std::int32_t count) -> std::optional<Change> {
    if (count < 2) return std::nullopt;
    Change change{StoredOrder(count), {}};
    change.order.erase(change.order.begin() + victim);
    const std::int32_t closing = count - 1 - victim;
    change.stages = {{12, "  Delete records ! ", closing, closing, 0}};
    return change;
  });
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
