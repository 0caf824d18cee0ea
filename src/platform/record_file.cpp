#include "platform/record_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "platform/dos.h"
#include "platform/terminal.h"

namespace {

WriteGate* installed_gate = nullptr;

bool WriteAllowed(const std::string& path) { return installed_gate == nullptr || installed_gate->Allow(path); }

// Whole transfers: a short one is continued, an interrupted one retried.
// False with errno set when the bytes are not all there.
bool ReadAll(int fd, std::uint8_t* data, std::size_t size, off_t offset) {
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = ::pread(fd, data + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, off_t offset) {
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = ::pwrite(fd, data + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// --- Scratch files ----------------------------------------------------------

// "orbivex-" six letters or digits ".tmp": a pattern that no name the
// program gives a user's file can take, so the start-up cleanup can tell its
// own leftovers from anything else.
constexpr std::string_view kScratchPrefix = "orbivex-";
constexpr std::string_view kScratchSuffix = ".tmp";
constexpr std::size_t kScratchLetters = 6;
constexpr std::string_view kScratchAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool IsScratchFileName(std::string_view name) {
  if (name.size() != kScratchPrefix.size() + kScratchLetters + kScratchSuffix.size() ||
      !name.starts_with(kScratchPrefix) || !name.ends_with(kScratchSuffix))
    return false;
  const std::string_view letters = name.substr(kScratchPrefix.size(), kScratchLetters);
  return letters.find_first_not_of(kScratchAlphabet) == std::string_view::npos;
}

std::string FreshScratchName() {
  static std::mt19937_64 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kScratchAlphabet.size() - 1);
  std::string name(kScratchPrefix);
  for (std::size_t i = 0; i < kScratchLetters; ++i) name += kScratchAlphabet[pick(generator)];
  name += kScratchSuffix;
  return name;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The scratch files open now, for a signal handler to remove: a slot is
// filled before it is marked used, and marked unused before it is reused.
struct ScratchSlot {
  volatile std::sig_atomic_t used;
  char path[PATH_MAX];
};
ScratchSlot open_scratch_files[8];

int RegisterScratchFile(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int slot = 0; slot < static_cast<int>(std::size(open_scratch_files)); ++slot) {
    ScratchSlot& entry = open_scratch_files[slot];
    if (entry.used) continue;
    std::memcpy(entry.path, path.c_str(), path.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    entry.used = 1;
    return slot;
  }
  return -1;  // the start-up cleanup still finds it after a kill
}

void ForgetScratchFile(int slot) {
  if (slot < 0) return;
  open_scratch_files[slot].used = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

// The file that a new version of `path` replaces; empty when none may be
// put there.
std::string ReplaceableTarget(std::string_view path, Replace what) {
  std::string target = ResolveFileName(path);
  struct stat info;
  bool exists = ::lstat(target.c_str(), &info) == 0;
  if (!exists && errno != ENOENT) return {};
  if (exists && what == Replace::kFileBehindName && S_ISLNK(info.st_mode)) {
    char* real = ::realpath(target.c_str(), nullptr);
    if (real == nullptr) return {};
    target = real;
    std::free(real);
    exists = ::lstat(target.c_str(), &info) == 0;
  }
  if (exists && S_ISDIR(info.st_mode)) return {};
  if (exists && what == Replace::kFileBehindName &&
      (!S_ISREG(info.st_mode) || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0))
    return {};
  const std::string folder = DirectoryPart(target);
  if (::faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return {};
  return target;
}

// The folder of `path` as an absolute name, so that a change of directory
// cannot misdirect a handler that removes the scratch file.
std::string AbsoluteFolderOf(const std::string& path) {
  const std::string folder = DirectoryPart(path);
  if (folder.starts_with('/')) return folder;
  const std::string current = CurrentDirectory();
  return current + (current.ends_with('/') ? "" : "/") + folder;
}

// Locks the fresh file, which stays locked while it is in use, and makes
// sure that it still stands under its name: another program's start-up
// cleanup may have taken it in the moment before the lock.
bool LockedUnderItsName(int fd, const std::string& path) {
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  struct stat opened, named;
  return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && SameFile(opened, named);
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

void RemoveOpenScratchFiles() {
  for (const ScratchSlot& entry : open_scratch_files)
    if (entry.used) ::unlink(entry.path);
}

void RemoveStaleScratchFiles(std::string_view directory) {
  const std::string folder = directory.empty() ? std::string(".") : std::string(directory);
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const int dir_fd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsScratchFileName(entry->d_name)) continue;
    struct stat named;
    if (::fstatat(dir_fd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISLNK(named.st_mode)) {
      ::unlinkat(dir_fd, entry->d_name, 0);
      continue;
    }
    if (!S_ISREG(named.st_mode)) continue;
    const int fd = ::openat(dir_fd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    // A lock that cannot be had belongs to a program still at work.
    struct stat opened;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
        ::fstatat(dir_fd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(opened, named))
      ::unlinkat(dir_fd, entry->d_name, 0);
    ::close(fd);
  }
  ::closedir(dir);
}

void InstallWriteGate(WriteGate* gate) { installed_gate = gate; }

RunTimeError::RunTimeError(int error_code, std::string file_path)
    : std::runtime_error("Runtime error " + std::to_string(error_code) + ": " + file_path),
      code(error_code),
      path(std::move(file_path)) {}

RecordFile::RecordFile(std::size_t record_size) : record_size_(record_size) {}

RecordFile::~RecordFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool RecordFile::Open(std::string_view path) {
  Close();
  path_ = ResolveFileName(path);
  fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
  if (fd_ < 0 && (errno == EACCES || errno == EROFS)) fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ >= 0) {
    struct stat info;
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) Close();
  }
  // A file reached through a symbolic link is known by its real place, so
  // that a new version made beside it replaces the file, not the link.
  struct stat link;
  if (fd_ >= 0 && ::lstat(path_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    if (char* real = ::realpath(path_.c_str(), nullptr)) {
      path_ = real;
      std::free(real);
    }
  }
  position_ = 0;
  return fd_ >= 0;
}

bool RecordFile::Create(std::string_view path) {
  Close();
  path_ = ResolveFileName(path);
  fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  position_ = 0;
  return fd_ >= 0;
}

void RecordFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void RecordFile::Require() const {
  if (fd_ < 0) throw RunTimeError(103, path_);
}

void RecordFile::Seek(std::int32_t record) {
  Require();
  if (record < 0) throw RunTimeError(100, path_);
  position_ = record;
}

std::int32_t RecordFile::Size() const {
  Require();
  struct stat info;
  if (::fstat(fd_, &info) != 0) throw RunTimeError(100, path_);
  return static_cast<std::int32_t>(static_cast<std::size_t>(info.st_size) / record_size_);
}

void RecordFile::Read(std::uint8_t* record) { ReadBlock(record, 1); }

void RecordFile::Write(const std::uint8_t* record) { WriteBlock(record, 1); }

void RecordFile::ReadBlock(std::uint8_t* records, std::int32_t count) {
  Require();
  if (count < 0) throw RunTimeError(100, path_);
  const off_t offset = static_cast<off_t>(position_) * static_cast<off_t>(record_size_);
  if (!ReadAll(fd_, records, record_size_ * static_cast<std::size_t>(count), offset)) throw RunTimeError(100, path_);
  position_ += count;
}

void RecordFile::WriteBlock(const std::uint8_t* records, std::int32_t count) {
  Require();
  if (!WriteAllowed(path_) || count < 0) throw RunTimeError(101, path_);
  const off_t offset = static_cast<off_t>(position_) * static_cast<off_t>(record_size_);
  if (!WriteAll(fd_, records, record_size_ * static_cast<std::size_t>(count), offset))
    throw RunTimeError(errno == EBADF ? 5 : 101, path_);
  position_ += count;
}

void RecordFile::Truncate() {
  Require();
  if (::ftruncate(fd_, static_cast<off_t>(position_) * static_cast<off_t>(record_size_)) != 0)
    throw RunTimeError(101, path_);
}

void RecordFile::Flush() {
  Require();
  if (::fsync(fd_) != 0) throw RunTimeError(101, path_);
}

ReplacementFile::ReplacementFile(std::string_view original_path, std::size_t record_size, Replace what)
    : file_(record_size) {
  if (!Start(original_path, what)) throw RunTimeError(5, ResolveFileName(original_path));
}

ReplacementFile::ReplacementFile(std::size_t record_size) : file_(record_size) {}

ReplacementFile::~ReplacementFile() { Discard(); }

bool ReplacementFile::Start(std::string_view original_path, Replace what) {
  Discard();
  original_path_ = ReplaceableTarget(original_path, what);
  if (original_path_.empty()) return false;
  const std::string folder = AbsoluteFolderOf(original_path_);
  // A name that is taken, by a file or a link, is never opened: another one
  // is drawn instead.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string path = folder + FreshScratchName();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return false;
    if (!LockedUnderItsName(fd, path)) {
      ::close(fd);
      continue;
    }
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) {
      ::unlink(path.c_str());
      ::close(fd);
      return false;
    }
    CatchEndingSignals();
    registration_ = RegisterScratchFile(path);
    lock_fd_ = fd;
    file_.fd_ = copy;
    file_.path_ = path;
    file_.position_ = 0;
    return true;
  }
  return false;
}

void ReplacementFile::Discard() {
  if (lock_fd_ < 0) return;
  file_.Close();
  ::unlink(file_.path_.c_str());
  ForgetScratchFile(registration_);
  registration_ = -1;
  ::close(lock_fd_);
  lock_fd_ = -1;
}

void ReplacementFile::AppendBytesOf(const RecordFile& source, std::int64_t first_byte) {
  file_.Require();
  source.Require();
  struct stat info;
  if (::fstat(source.fd_, &info) != 0) throw RunTimeError(100, source.path_);
  off_t from = static_cast<off_t>(first_byte);
  if (info.st_size <= from) return;  // nothing to copy is no write
  if (!WriteAllowed(file_.path_)) throw RunTimeError(101, file_.path_);
  if (::fstat(file_.fd_, &info) != 0) throw RunTimeError(101, file_.path_);
  off_t to = info.st_size;
  std::uint8_t buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::pread(source.fd_, buffer, sizeof buffer, from);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw RunTimeError(100, source.path_);
    if (n == 0) return;
    if (!WriteAll(file_.fd_, buffer, static_cast<std::size_t>(n), to)) throw RunTimeError(101, file_.path_);
    from += n;
    to += n;
  }
}

void ReplacementFile::CopyTrailingBytes(const RecordFile& original) {
  const std::int64_t whole_records = original.Size();
  AppendBytesOf(original, whole_records * static_cast<std::int64_t>(original.record_size()));
}

std::int32_t ReplacementFile::CopyOldRecords(const RecordFile& original) {
  AppendBytesOf(original, 0);
  struct stat info;
  if (::fstat(file_.fd_, &info) != 0) throw RunTimeError(101, file_.path_);
  const auto record_size = static_cast<off_t>(file_.record_size());
  const off_t partial = info.st_size % record_size;
  if (partial != 0) {
    if (!WriteAllowed(file_.path_)) throw RunTimeError(101, file_.path_);
    const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(record_size - partial), 0);
    if (!WriteAll(file_.fd_, zeros.data(), zeros.size(), info.st_size)) throw RunTimeError(101, file_.path_);
  }
  const auto records = static_cast<std::int32_t>((info.st_size + record_size - 1) / record_size);
  file_.Seek(records);
  return records;
}

void ReplacementFile::Commit() {
  try {
    file_.Flush();
  } catch (const RunTimeError&) {
    Discard();
    throw;
  }
  // A new file gets the rights any new file would; an old one lends its own.
  struct stat info;
  if (::lstat(original_path_.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) ::fchmod(lock_fd_, NewFileMode());
  file_.Close();
  if (!ReplaceFile(file_.path_, original_path_)) {
    Discard();
    throw RunTimeError(5, original_path_);
  }
  ForgetScratchFile(registration_);
  registration_ = -1;
  ::close(lock_fd_);
  lock_fd_ = -1;
}

std::string DataFilePath(std::string_view directory, std::string_view name) {
  return std::string(directory) + std::string(name) + ".dat";
}

bool CanReplaceFile(std::string_view path, Replace what) { return !ReplaceableTarget(path, what).empty(); }

bool TextReplacement::Start(std::string_view path, TextStart start, Replace what) {
  failed_ = false;
  if (!replacement_.Start(path, what)) return false;
  if (start == TextStart::kEmpty || !FileNameExists(replacement_.original_path_)) return true;
  RecordFile old(1);
  if (!old.Open(replacement_.original_path_)) {
    replacement_.Discard();
    return false;
  }
  try {
    replacement_.AppendBytesOf(old, 0);
    replacement_.file().Seek(replacement_.file().Size());
  } catch (const RunTimeError&) {
    failed_ = true;
  }
  return true;
}

void TextReplacement::Write(std::string_view text) {
  if (failed_) return;
  try {
    replacement_.file().WriteBlock(reinterpret_cast<const std::uint8_t*>(text.data()),
                                   static_cast<std::int32_t>(text.size()));
  } catch (const RunTimeError&) {
    failed_ = true;
  }
}

void TextReplacement::WriteLine(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  Write(line);
}

bool TextReplacement::Commit() {
  if (failed_) {
    replacement_.Discard();
    return false;
  }
  try {
    replacement_.Commit();
    return true;
  } catch (const RunTimeError&) {
    return false;
  }
}

TextFile::~TextFile() {
  if (file_ != nullptr) std::fclose(file_);
}

bool TextFile::OpenRead(std::string_view path) {
  Close();
  path_ = ResolveFileName(path);
  // Opened without waiting, so that a pipe or a device at the name is
  // refused instead of hanging the program until something writes to it.
  const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0 ||
      (file_ = ::fdopen(fd, "rb")) == nullptr) {
    ::close(fd);
    return false;
  }
  return true;
}

void TextFile::Close() {
  if (file_ == nullptr) return;
  std::fclose(file_);
  file_ = nullptr;
}

bool TextFile::ReadLine(std::string& line) {
  if (file_ == nullptr) throw RunTimeError(103, path_);
  line.clear();
  int ch = std::fgetc(file_);
  if (ch == EOF) {
    if (std::ferror(file_)) throw RunTimeError(100, path_);
    return false;
  }
  while (ch != EOF && ch != '\n' && ch != '\r') {
    line += static_cast<char>(ch);
    ch = std::fgetc(file_);
  }
  if (ch == '\r') {
    const int next = std::fgetc(file_);
    if (next != '\n' && next != EOF) std::ungetc(next, file_);
  }
  if (std::ferror(file_)) throw RunTimeError(100, path_);
  return true;
}
