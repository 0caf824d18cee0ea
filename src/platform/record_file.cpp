#include "platform/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/dos.h"

namespace {

WriteGate* installed_gate = nullptr;

bool WriteAllowed(const std::string& path) { return installed_gate == nullptr || installed_gate->Allow(path); }

}  // namespace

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

void RecordFile::Read(std::uint8_t* record) {
  Require();
  const off_t offset = static_cast<off_t>(position_) * static_cast<off_t>(record_size_);
  std::size_t done = 0;
  while (done < record_size_) {
    const ssize_t n = ::pread(fd_, record + done, record_size_ - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw RunTimeError(100, path_);
    done += static_cast<std::size_t>(n);
  }
  ++position_;
}

void RecordFile::Write(const std::uint8_t* record) {
  Require();
  if (!WriteAllowed(path_)) throw RunTimeError(101, path_);
  const off_t offset = static_cast<off_t>(position_) * static_cast<off_t>(record_size_);
  std::size_t done = 0;
  while (done < record_size_) {
    const ssize_t n = ::pwrite(fd_, record + done, record_size_ - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw RunTimeError(errno == EBADF ? 5 : 101, path_);
    done += static_cast<std::size_t>(n);
  }
  ++position_;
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

ReplacementFile::ReplacementFile(std::string original_path, std::size_t record_size)
    : original_path_(ResolveFileName(original_path)), scratch_path_(original_path_ + ".tmp"), file_(record_size) {
  // Putting a new version in the place of a write-protected file would go
  // round the protection: it is refused as writing in place would be.
  const int probe = ::open(original_path_.c_str(), O_WRONLY | O_CLOEXEC);
  if (probe >= 0) {
    ::close(probe);
  } else if (errno != ENOENT) {
    throw RunTimeError(5, original_path_);
  }
  if (!file_.Create(scratch_path_)) throw RunTimeError(5, scratch_path_);
}

ReplacementFile::~ReplacementFile() {
  if (committed_) return;
  file_.Close();
  EraseFile(scratch_path_);
}

void ReplacementFile::Commit() {
  file_.Flush();
  file_.Close();
  if (!ReplaceFile(scratch_path_, original_path_)) throw RunTimeError(5, original_path_);
  committed_ = true;
}

TextFile::~TextFile() {
  if (file_ != nullptr) std::fclose(file_);
}

bool TextFile::OpenWith(std::string_view path, const char* mode) {
  Close();
  path_ = ResolveFileName(path);
  file_ = std::fopen(path_.c_str(), mode);
  if (file_ != nullptr) {
    struct stat info;
    if (::fstat(::fileno(file_), &info) != 0 || !S_ISREG(info.st_mode)) {
      std::fclose(file_);
      file_ = nullptr;
    }
  }
  return file_ != nullptr;
}

bool TextFile::OpenRead(std::string_view path) { return OpenWith(path, "rb"); }
bool TextFile::Create(std::string_view path) { return OpenWith(path, "wb"); }
bool TextFile::Append(std::string_view path) { return OpenWith(path, "ab"); }

void TextFile::Close() {
  if (file_ == nullptr) return;
  const bool failed = std::ferror(file_) != 0;
  const bool close_failed = std::fclose(file_) != 0;
  file_ = nullptr;
  if (failed || close_failed) throw RunTimeError(101, path_);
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

void TextFile::Write(std::string_view text) {
  if (file_ == nullptr) throw RunTimeError(103, path_);
  if (!WriteAllowed(path_)) throw RunTimeError(101, path_);
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file_) != text.size()) throw RunTimeError(101, path_);
}

void TextFile::WriteLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}
