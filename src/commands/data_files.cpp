// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/data_files.h"

#include <ostream>

#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/file_access.h"
#include "platform/file_lock.h"
#include "platform/scratch_files.h"

namespace {

// Opens, locks and writes the companions' files and puts failures into words. Reason turns an
// error code into a cause, and WriteFailureText joins that to the file's name and to what became
// of the file, so that WriteFailure, LockDataFile and WritePicture word a failed write alike.
// WritePicture runs through a whole write: stale scratch files, a look whether the file exists,
// the lock, then the picture.
constexpr int kAccessDenied = 5;
constexpr int kDiskReadError = 100;
constexpr int kDiskWriteError = 101;

constexpr std::string_view kDiskFull = "the disk is full or failed";

// Why a read or write failed, in words; `path` is the user's file.
std::string Reason(int code, std::string_view path) {
  switch (code) {
    case kAccessDenied:
      // The code alone does not say what stands in the way, so the path is examined for the cause.
      return WhyNotReplaceable(path);
    case kDiskReadError:
      return "the disk could not be read";
    case kDiskWriteError:
      return std::string(kDiskFull);
    default:
      return "run-time error " + std::to_string(code);
  }
}

std::string WriteFailureText(std::string_view shown, std::string_view reason, bool existed) {
  return "cannot write " + std::string(shown) + ": " + std::string(reason) + "; " + Untouched(shown, existed);
}

}  // namespace

bool OpenCommandFile(const CommandSyntax& syntax, RecordFile& file, const std::string& path, std::string_view what,
                     std::ostream& err) {
  if (file.Open(path)) return true;
  // Asked only after the opening failed, to choose between a file that is there but unreadable and
  // one that is missing.
  CommandMessage(syntax, err) << (FileNameExists(path) ? "cannot read the " : "no ") << what << " "
                              << Cp437ToUtf8(ResolveFileName(path)) << " here\n";
  return false;
}

std::string Untouched(std::string_view shown, bool existed) {
  return std::string(shown) + (existed ? " is left as it was" : " is not created");
}

std::string WriteFailure(const RunTimeError& error, std::string_view shown, bool existed) {
  return WriteFailureText(shown, Reason(error.code, shown), existed);
}

std::string FileFailure(const RunTimeError& error) {
  // The error does not say which way the data went, so the code decides: 5 and 101 read as "cannot
  // write", others, such as 100, as "cannot read".
  const bool writing = error.code == kAccessDenied || error.code == kDiskWriteError;
  return (writing ? "cannot write " : "cannot read ") + error.path + ": " + Reason(error.code, error.path);
}

std::optional<FileLock> LockDataFile(const CommandSyntax& syntax, std::string_view path, std::string_view shown,
                                     bool existed, std::ostream& err) {
  FileLock lock;
  switch (lock.Take(path, kCommandLockWaitMs)) {
    case LockOutcome::kTaken:
      // The lock passes to the caller, who has to keep it until the file is replaced.
      return lock;
    case LockOutcome::kBusy:
      CommandMessage(syntax, err) << TerminalSafe(shown) << " is in use by another ORBIVEX program; nothing changed\n";
      break;
    case LockOutcome::kUnavailable:
      CommandMessage(syntax, err) << TerminalSafe(WriteFailureText(shown, WhyNotReplaceable(path), existed)) << "\n";
      break;
  }
  return std::nullopt;
}

bool WritePicture(const CommandSyntax& syntax, SvgWriter&& svg, const std::string& path, std::ostream& err) {
  RemoveStaleScratchFiles(DirectoryPart(path));
  // Noted before the write, which may create the file: asked afterwards, it could not tell "is
  // left as it was" from "is not created".
  const bool existed = FileNameExists(path);
  // Held in a local to the end of the function, so that it spans WriteTo; when it is missing,
  // LockDataFile has already given the message.
  const std::optional<FileLock> lock = LockDataFile(syntax, path, path, existed, err);
  if (!lock) return false;
  const SvgFileOutcome outcome = svg.WriteTo(path);
  if (outcome == SvgFileOutcome::kWritten) return true;
  // An outcome other than kWritten and kCannotReplace is put down to the disk.
  const std::string reason =
      outcome == SvgFileOutcome::kCannotReplace ? WhyNotReplaceable(path) : std::string(kDiskFull);
  CommandMessage(syntax, err) << TerminalSafe(WriteFailureText(path, reason, existed)) << "\n";
  return false;
}
