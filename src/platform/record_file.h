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
  // `count` consecutive records from the position, in one transfer; the
  // position advances by `count`. Errors as for Read and Write: a block that
  // reaches past the last whole record cannot be read.
  void ReadBlock(std::uint8_t* records, std::int32_t count);
  void WriteBlock(const std::uint8_t* records, std::int32_t count);
  // The file ends at the position.
  void Truncate();
  // Everything written so far is on the disk.
  void Flush();

  const std::string& path() const { return path_; }
  std::size_t record_size() const { return record_size_; }

 private:
  friend class ReplacementFile;
  void Require() const;
  std::size_t record_size_;
  int fd_ = -1;
  std::int32_t position_ = 0;
  std::string path_;
};

// What stands at the name that a new version is to replace.
enum class Replace {
  // A user's file: behind a symbolic link the file it names is replaced and
  // the link stays; a write-protected file is refused, as writing in place
  // would be.
  kFileBehindName,
  // The program's own file (Temp.Dat): whatever stands at the name gives
  // way, a link itself rather than its target.
  kWhateverIsThere,
};

// The record file `name` (without extension) of the data files in
// `directory`, which ends in "/" or is empty for the current directory.
std::string DataFilePath(std::string_view directory, std::string_view name);

// Record n of a file of records of Bytes' size, as its bytes; writing at the
// record count appends.
template <typename Bytes>
Bytes ReadRecordBytes(RecordFile& file, std::int32_t n) {
  Bytes bytes;
  file.Seek(n);
  file.Read(bytes.data());
  return bytes;
}
template <typename Bytes>
void WriteRecordBytes(RecordFile& file, std::int32_t n, const Bytes& bytes) {
  file.Seek(n);
  file.Write(bytes.data());
}

// A new version of a file, written beside it under a fresh scratch name that
// is created exclusively, so that no existing file or link is ever written
// through. Commit puts it in the original's place in one step; until then,
// and whenever the work stops short, the original stays as it was and the
// scratch file is erased again: by the destructor, by a signal that ends the
// program, or by the next start (RemoveStaleScratchFiles) after a kill.
class ReplacementFile {
 public:
  // Throws RunTimeError 5 when Start fails.
  ReplacementFile(std::string_view original_path, std::size_t record_size, Replace what = Replace::kFileBehindName);
  // Nothing made yet: Start makes the scratch file.
  explicit ReplacementFile(std::size_t record_size);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Makes the scratch file beside the file to be replaced. False, with
  // nothing made, when the name cannot be replaced (see CanReplaceFile;
  // with kWhateverIsThere only a directory at the name or an unwritable
  // folder refuses) or a scratch name cannot be created.
  bool Start(std::string_view original_path, Replace what = Replace::kFileBehindName);
  RecordFile& file() { return file_; }
  // The bytes after the last whole record of `original` (a damaged file's
  // partial record), appended as they stand behind what has been written.
  void CopyTrailingBytes(const RecordFile& original);
  // Every byte of `original` at the start of the new version, for records to
  // be appended behind: a trailing partial record is filled with zero bytes
  // to a whole one, so that the appended records stand where their numbers
  // say. Returns the number of records written; the position stands behind
  // them.
  std::int32_t CopyOldRecords(const RecordFile& original);
  // The original must be closed by its reader first. Throws RunTimeError
  // 101 when the new version cannot be made durable and 5 when it cannot
  // take the original's place; the scratch file is erased then and the
  // original is as it was.
  void Commit();

 private:
  friend class TextReplacement;
  void AppendBytesOf(const RecordFile& source, std::int64_t first_byte);
  void Discard();
  std::string original_path_;
  RecordFile file_;
  int lock_fd_ = -1;  // holds the scratch file's lock while it is in use
  int registration_ = -1;
};

// Whether a file that exists, or a new one at that name, can be written
// beside and put in its place: its folder is writable and an existing file
// is a regular file that is not write-protected. A symbolic link is judged
// by the file it names; a link that names nothing is refused. For the
// program's own files (kWhateverIsThere) only the folder and a directory at
// the name count, as ReplacementFile::Start judges them.
bool CanReplaceFile(std::string_view path, Replace what = Replace::kFileBehindName);

// Scratch files of a program that was killed (kill -9, a power cut) are
// removed at the next start: only names made by ReplacementFile, none that
// another running program still holds, and a link of such a name itself,
// never its target.
void RemoveStaleScratchFiles(std::string_view directory);
// Removes the scratch files that are open now; safe inside a signal handler.
void RemoveOpenScratchFiles();

// A text file read line by line, in code page 437 with any line ends. Text
// files are written by TextReplacement.
class TextFile {
 public:
  TextFile() = default;
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // A regular file only; anything else at the name is refused at once.
  bool OpenRead(std::string_view path);
  void Close();

  // The next line without its end (CR LF, LF or a lone CR); false at the end.
  bool ReadLine(std::string& line);

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
};

enum class TextStart { kEmpty, kAfterOldContent };

// A text file (code page 437, CR LF) written beside its name and put in its
// place in one step once complete, as ReplacementFile does for records: the
// new content alone, or the old content followed by the lines written (the
// answer "append"). A failed write (a full disk, a write error) does not
// throw: it is remembered, the rest is skipped, and Commit returns false
// with the old file left byte for byte, so the caller can say so and go on.
class TextReplacement {
 public:
  TextReplacement() = default;
  TextReplacement(const TextReplacement&) = delete;
  TextReplacement& operator=(const TextReplacement&) = delete;

  // False, with nothing made, when the name cannot be replaced
  // (CanReplaceFile) or the old content cannot be read.
  bool Start(std::string_view path, TextStart start, Replace what = Replace::kFileBehindName);
  void Write(std::string_view text);
  void WriteLine(std::string_view text = {});
  // True when the new content stands in the file's place.
  bool Commit();

 private:
  ReplacementFile replacement_{1};
  bool failed_ = false;
};

// A test double makes writes fail after a number of them have succeeded.
class WriteGate {
 public:
  virtual ~WriteGate() = default;
  virtual bool Allow(const std::string& path) = 0;
};
void InstallWriteGate(WriteGate* gate);  // nullptr: every write is tried
