// SPDX-License-Identifier: GPL-3.0-or-later
// Typed files of fixed-size records, as the old run-time library had them.
//
// Opening is the one operation whose failure the caller handles; any other
// input/output error throws RunTimeError, which ends the program with the
// run-time error report. New versions of record files are written by
// ReplacementFile (platform/replacement_file.h).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/run_time_error.h"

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
  // A new version is written through a record file of its scratch file.
  friend class ReplacementFile;
  void Require() const;
  std::size_t record_size_;
  int fd_ = -1;
  std::int32_t position_ = 0;
  std::string path_;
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

// Whole files are read and written in blocks of this many records, as the
// database screens read a large file, not with one transfer a record.
inline constexpr std::int32_t kBlockRecords = 1024;

// Every whole record of `file`, decoded, to `take(n, record)` one after the
// other, n counted from 0.
template <typename Bytes, typename Record, typename Take>
void ForEveryRecord(RecordFile& file, Record (*decode)(const Bytes&), Take take) {
  const std::int32_t count = file.Size();
  std::vector<std::uint8_t> block(static_cast<std::size_t>(kBlockRecords) * file.record_size());
  file.Seek(0);
  for (std::int32_t first = 0; first < count; first += kBlockRecords) {
    const std::int32_t in_block = std::min(kBlockRecords, count - first);
    file.ReadBlock(block.data(), in_block);
    for (std::int32_t n = 0; n < in_block; ++n) {
      Bytes bytes;
      std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(n) * static_cast<std::ptrdiff_t>(bytes.size()),
                  bytes.size(), bytes.begin());
      take(static_cast<std::size_t>(first + n), decode(bytes));
    }
  }
}

// Every whole record of `file`, decoded.
template <typename Bytes, typename Record>
std::vector<Record> ReadEveryRecord(RecordFile& file, Record (*decode)(const Bytes&)) {
  std::vector<Record> records;
  records.reserve(static_cast<std::size_t>(file.Size()));
  ForEveryRecord(file, decode, [&](std::size_t, Record record) { records.push_back(std::move(record)); });
  return records;
}

// `count` records written from the position on, record n as `bytes_of(n)`
// gives its bytes.
template <typename BytesOf>
void WriteRecords(RecordFile& file, std::size_t count, BytesOf bytes_of) {
  std::vector<std::uint8_t> block;
  block.reserve(static_cast<std::size_t>(kBlockRecords) * file.record_size());
  for (std::size_t first = 0; first < count; first += static_cast<std::size_t>(kBlockRecords)) {
    block.clear();
    const std::size_t in_block = std::min(static_cast<std::size_t>(kBlockRecords), count - first);
    for (std::size_t n = first; n < first + in_block; ++n) {
      const auto bytes = bytes_of(n);
      block.insert(block.end(), bytes.begin(), bytes.end());
    }
    file.WriteBlock(block.data(), static_cast<std::int32_t>(in_block));
  }
}
