// SPDX-License-Identifier: GPL-3.0-or-later
// The ground of the Observations screen tests: the program at its start-up
// values with the Observations menu's active file and an observer identity,
// and observation files made and read back.
#pragma once

#include <string>

#include "observations/observation_record.h"
#include "observations/state.h"
#include "platform/pascal_text.h"
#include "platform/record_file.h"
#include "support/record_file_test.h"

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

struct ObservationFile {
  using Record = ObservationRecord;
  static constexpr std::size_t kRecordSize = kObservationRecordSize;
  static constexpr const char* kDefaultFile = "Vds.dat";
  static ObservationRecord Read(RecordFile& file, std::int32_t n) { return ReadObservationRecord(file, n); }
  static void Write(RecordFile& file, std::int32_t n, const ObservationRecord& observation) {
    WriteObservationRecord(file, n, observation);
  }
  static ObservationRecord Named(std::string_view name) { return NamedObservation(name); }
};

class ObservationsTest : public RecordFileTest<ObservationFile> {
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

  static std::string Repeated(int count, char ch) { return std::string(static_cast<std::size_t>(count), ch); }
};
