// Typed files of fixed-size records and DOS text files.
//
// Opening is the one operation whose failure the caller handles; any other
// input/output error throws RunTimeError, which ends the program with the
// run-time error report.
#pragma once

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

// Codes of the old run-time library: 2 file not found, 5 access denied,
// 100 disk read error, 101 disk write error, 103 file not open.
struct RunTimeError : std::runtime_error {
  RunTimeError(int error_code, std::string file_path);
  int code;
  std::string path;
};

class RecordFile {
 public:
  explicit RecordFile(std::size_t record_size);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // An existing file, for reading and writing (reading only when it is
  // write-protected); the name is found whatever its letter case.
  bool Open(std::string_view path);
  // A new empty file, or an existing one emptied.
  bool Create(std::string_view path);
  bool IsOpen() const { return fd_ >= 0; }
  void Close();

  void Seek(std::int32_t record);
  std::int32_t Position() const { return position_; }
  // Whole records only: a trailing partial record does not count.
  std::int32_t Size() const;
  // One record at the position, which then advances; reading past the last
  // whole record is an error.
  void Read(std::uint8_t* record);
  // Writing at the record count appends.
  void Write(const std::uint8_t* record);
  // The file ends at the position.
  void Truncate();
  // Everything written so far is on the disk.
  void Flush();

  const std::string& path() const { return path_; }
  std::size_t record_size() const { return record_size_; }

 private:
  void Require() const;
  std::size_t record_size_;
  int fd_ = -1;
  std::int32_t position_ = 0;
  std::string path_;
};

// A new version of a file, written beside it under a scratch name. Commit
// puts it in the original's place in one step; until then, and whenever the
// work stops short, the original stays as it was and the scratch file is
// erased again. A program killed or a disk failing midway thus never leaves
// a half-written file.
class ReplacementFile {
 public:
  // Throws RunTimeError when the original is write-protected or the scratch
  // file cannot be made.
  ReplacementFile(std::string original_path, std::size_t record_size);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  RecordFile& file() { return file_; }
  // The original must be closed by its reader first.
  void Commit();

 private:
  std::string original_path_;
  std::string scratch_path_;
  RecordFile file_;
  bool committed_ = false;
};

// Text in code page 437 with CR LF line ends.
class TextFile {
 public:
  TextFile() = default;
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  bool OpenRead(std::string_view path);
  bool Create(std::string_view path);
  bool Append(std::string_view path);
  bool IsOpen() const { return file_ != nullptr; }
  void Close();

  // The next line without its end (CR LF, LF or a lone CR); false at the end.
  bool ReadLine(std::string& line);
  void Write(std::string_view text);
  void WriteLine(std::string_view text = {});

 private:
  bool OpenWith(std::string_view path, const char* mode);
  std::FILE* file_ = nullptr;
  std::string path_;
};

// A test double makes writes fail after a number of them have succeeded.
class WriteGate {
 public:
  virtual ~WriteGate() = default;
  virtual bool Allow(const std::string& path) = 0;
};
void InstallWriteGate(WriteGate* gate);  // nullptr: every write is tried
