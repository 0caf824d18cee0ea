// SPDX-License-Identifier: GPL-3.0-or-later
// The ground of the screen tests of a record file's functions: the program
// at its start-up values, and files of records made and read back by name.
// A File describes the records: their type, size, default file, reading,
// writing and the record of a name.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/record_file.h"
#include "support/program_test.h"

template <typename File>
class RecordFileTest : public ProgramTest {
 protected:
  using Record = typename File::Record;

  std::string PathOf(const std::string& file) const { return dir.path() + file; }

  void WriteRecords(const std::vector<Record>& records, const std::string& file = File::kDefaultFile) const {
    RecordFile out(File::kRecordSize);
    ASSERT_TRUE(out.Create(PathOf(file)));
    for (std::size_t i = 0; i < records.size(); ++i) File::Write(out, static_cast<std::int32_t>(i), records[i]);
  }
  void WriteRecords(std::initializer_list<const char*> names, const std::string& file = File::kDefaultFile) const {
    std::vector<Record> records;
    for (const char* name : names) records.push_back(File::Named(name));
    WriteRecords(records, file);
  }

  // Another program's new version of the file, put in its place as every
  // writer puts one: made beside it and renamed over it.
  void ReplaceElsewhere(const std::vector<Record>& records, const std::string& file = File::kDefaultFile) const {
    WriteRecords(records, file + ".new");
    std::filesystem::rename(PathOf(file + ".new"), PathOf(file));
  }

  std::vector<Record> StoredRecords(const std::string& file = File::kDefaultFile) const {
    RecordFile in(File::kRecordSize);
    std::vector<Record> records;
    if (!in.Open(PathOf(file))) return records;
    for (std::int32_t n = 0; n < in.Size(); ++n) records.push_back(File::Read(in, n));
    return records;
  }
  // The stored comet names without the blanks they are padded with.
  std::vector<std::string> StoredNames(const std::string& file = File::kDefaultFile) const {
    std::vector<std::string> names;
    for (const Record& record : StoredRecords(file)) {
      std::string name = record.comet_name.str();
      name.erase(name.find_last_not_of(' ') + 1);
      names.push_back(name);
    }
    return names;
  }
};
