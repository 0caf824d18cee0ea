// The ground of the Observations screen tests: the program at its start-up
// values with the Observations menu's active file and an observer identity,
// and observation files made and read back.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "observations/observation_record.h"
#include "observations/state.h"
#include "platform/pascal_text.h"
#include "platform/record_file.h"
#include "support/program_test.h"

inline ObservationRecord NamedObservation(std::string_view name, std::string_view designation = "",
                                          std::string_view remark = "") {
  ObservationRecord observation;
  observation.comet_name = PadRight(name, 32);
  observation.provisional_designation = PadRight(designation, 12);
  observation.obs_year = 1996;
  observation.obs_month = 3;
  observation.obs_day = 1;
  observation.day_thousandths = 63;
  observation.remarks[0] = remark;
  return observation;
}

// An observation with every field given, as the input form stores it.
inline ObservationRecord HaleBoppObservation() {
  ObservationRecord o = NamedObservation("Hale-Bopp", "C/1995 O1", "Example observation");
  o.observer_code = "LOV01";
  o.magnitude_method = "S";
  o.brightness = "-0.8  ";
  o.magnitude_reference = "AA";
  o.aperture = "10.5";
  o.instrument_type = "B";
  o.focal_ratio = "5 ";
  o.magnification = "25  ";
  o.coma_diameter = "12.5 ";
  o.degree_of_condensation = "7 ";
  o.tail_length = "2.5  ";
  o.tail_position_angle = "45 ";
  o.fst = "123";
  return o;
}

class ObservationsTest : public ProgramTest {
 protected:
  ObservationsTest() {
    ActiveFileName = ObservationsFileName;
    FreeDiskBytes = 100000;
    ObserverFirstName = "Ada";
    ObserverLastName = "Lovelace";
    ObserverAddressLine1 = "12 Garden Row";
    ObserverAddressLine2 = "London";
    ObserverCode = "LOV01";
  }

  std::string PathOf(const std::string& file) const { return dir.path() + file; }

  void WriteObservations(const std::vector<ObservationRecord>& observations,
                         const std::string& file = "Vds.dat") const {
    RecordFile out(kObservationRecordSize);
    ASSERT_TRUE(out.Create(PathOf(file)));
    for (std::size_t i = 0; i < observations.size(); ++i)
      WriteObservationRecord(out, static_cast<std::int32_t>(i), observations[i]);
  }
  void WriteObservations(std::initializer_list<const char*> names, const std::string& file = "Vds.dat") const {
    std::vector<ObservationRecord> observations;
    for (const char* name : names) observations.push_back(NamedObservation(name));
    WriteObservations(observations, file);
  }

  std::vector<ObservationRecord> StoredObservations(const std::string& file = "Vds.dat") const {
    RecordFile in(kObservationRecordSize);
    std::vector<ObservationRecord> observations;
    if (!in.Open(PathOf(file))) return observations;
    for (std::int32_t n = 0; n < in.Size(); ++n) observations.push_back(ReadObservationRecord(in, n));
    return observations;
  }
  // The stored names without the blanks they are padded with.
  std::vector<std::string> StoredNames(const std::string& file = "Vds.dat") const {
    std::vector<std::string> names;
    for (const ObservationRecord& observation : StoredObservations(file)) {
      std::string name = observation.comet_name.str();
      name.erase(name.find_last_not_of(' ') + 1);
      names.push_back(name);
    }
    return names;
  }

  // A picture row: each text at its column, blanks between.
  static std::string Placed(std::initializer_list<std::pair<int, std::string_view>> texts) {
    std::string row;
    for (const auto& [column, text] : texts) {
      row.resize(static_cast<std::size_t>(column - 1), ' ');
      row += text;
    }
    return row;
  }
  static std::string Repeated(int count, char ch) { return std::string(static_cast<std::size_t>(count), ch); }
};
