// The ground of the Database screen tests: the program at its start-up
// values with the Database menu's active file, and elements files made and
// read back by comet name.
#pragma once

#include <string>
#include <vector>

#include "elements/comet_record.h"
#include "elements/state.h"
#include "platform/record_file.h"
#include "support/program_test.h"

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

class DatabaseTest : public ProgramTest {
 protected:
  DatabaseTest() {
    ActiveFileName = ElementsFileName;
    FreeDiskBytes = 100000;
  }

  std::string PathOf(const std::string& file) const { return dir.path() + file; }

  void WriteComets(const std::vector<CometRecord>& comets, const std::string& file = "Komet.dat") const {
    RecordFile out(kCometRecordSize);
    ASSERT_TRUE(out.Create(PathOf(file)));
    for (std::size_t i = 0; i < comets.size(); ++i) WriteCometRecord(out, static_cast<std::int32_t>(i), comets[i]);
  }
  void WriteComets(std::initializer_list<const char*> names, const std::string& file = "Komet.dat") const {
    std::vector<CometRecord> comets;
    for (const char* name : names) comets.push_back(NamedComet(name));
    WriteComets(comets, file);
  }

  std::vector<CometRecord> StoredComets(const std::string& file = "Komet.dat") const {
    RecordFile in(kCometRecordSize);
    std::vector<CometRecord> comets;
    if (!in.Open(PathOf(file))) return comets;
    for (std::int32_t n = 0; n < in.Size(); ++n) comets.push_back(ReadCometRecord(in, n));
    return comets;
  }
  // The stored names without the blanks they are padded with.
  std::vector<std::string> StoredNames(const std::string& file = "Komet.dat") const {
    std::vector<std::string> names;
    for (const CometRecord& comet : StoredComets(file)) {
      std::string name = comet.comet_name.str();
      name.erase(name.find_last_not_of(' ') + 1);
      names.push_back(name);
    }
    return names;
  }
};
