// SPDX-License-Identifier: GPL-3.0-or-later
// The ground of the Database screen tests: the program at its start-up
// values with the Database menu's active file, and elements files made and
// read back.
#pragma once

#include <string>

#include "elements/comet_record.h"
#include "elements/state.h"
#include "platform/record_file.h"
#include "support/record_file_test.h"

inline CometRecord NamedComet(std::string_view name, std::string_view designation = "") {
  CometRecord comet;
  comet.comet_name = PadCometName(name);
  comet.provisional_designation = PadDesignation(designation);
  comet.period_years = 76;
  comet.equinox = 2000;
  comet.perihelion_year = 1986;
  comet.perihelion_month = 2;
  comet.perihelion_day = 9.45;
  return comet;
}

struct CometFile {
  using Record = CometRecord;
  static constexpr std::size_t kRecordSize = kCometRecordSize;
  static constexpr const char* kDefaultFile = "Komet.dat";
  static CometRecord Read(RecordFile& file, std::int32_t n) { return ReadCometRecord(file, n); }
  static void Write(RecordFile& file, std::int32_t n, const CometRecord& comet) { WriteCometRecord(file, n, comet); }
  static CometRecord Named(std::string_view name) { return NamedComet(name); }
};

class DatabaseTest : public RecordFileTest<CometFile> {
 protected:
  DatabaseTest() {
    ActiveFileName = ElementsFileName;
    FreeDiskBytes = 100000;
  }
};
