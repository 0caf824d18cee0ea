// SPDX-License-Identifier: GPL-3.0-or-later
// The ground of the ephemeris screen tests: the program at its start-up
// values on a fixed date, an elements file with one real comet, and the
// request screen driven by its keys.
#pragma once

#include <initializer_list>
#include <string>

#include "elements/comet_record.h"
#include "elements/state.h"
#include "ephemeris/request.h"
#include "ephemeris/state.h"
#include "platform/record_file.h"
#include "support/program_test.h"

// C/1995 O1 (Hale-Bopp) as the Minor Planet Center lists it.
inline CometRecord HaleBopp() {
  CometRecord comet;
  comet.comet_name = PadCometName("Hale-Bopp");
  comet.provisional_designation = PadDesignation("C/1995 O1");
  comet.discovery_date = PadDateText("23.07.1995");
  comet.period_years = 2520;
  comet.equinox = 2000;
  comet.perihelion_year = 1997;
  comet.perihelion_month = 3;
  comet.perihelion_day = 29.028;
  comet.perihelion_distance = 0.926906;
  comet.eccentricity = 0.994893;
  comet.arg_perihelion = 130.7391;
  comet.ascending_node = 281.8153;
  comet.inclination = 89.7307;
  comet.magnitude_m0 = -2.0;
  comet.magnitude_n = 4.0;
  comet.remarks[0] = "great comet";
  return comet;
}

class EphemerisTest : public ProgramTest {
 protected:
  EphemerisTest() {
    ActiveFileName = ElementsFileName;
    FreeDiskBytes = 100000;
    Latitude = 52.52;
    Longitude = -13.4;
  }

  void WriteElementsFile(const CometRecord& comet = HaleBopp()) const {
    RecordFile out(kCometRecordSize);
    ASSERT_TRUE(out.Create(dir.path() + "Komet.dat"));
    WriteCometRecord(out, 0, comet);
  }

  // The request screen with `keys` typed on it and ESC after them.
  static void Request(std::initializer_list<KeyStep> keys) {
    KeyScript script(keys);
    script.Add({Key::Esc});
    EphemerisRequestDialog();
  }
  // `comet` to compute, with the request screen's defaults
  // changed by `keys`.
  static void Prepare(std::initializer_list<KeyStep> keys, const CometRecord& comet = HaleBopp()) {
    CurrentComet = comet;
    CurrentOrbit = OrbitSetupFrom(comet);
    Request(keys);
  }

  FixedDate today{DosDate{1997, 3, 1, 6}};
};
