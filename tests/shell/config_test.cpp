// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/config.h"

#include "screen/colours.h"
#include "support/program_test.h"

namespace {

// The defaults as the record table lays them out, written out by hand.
const std::vector<std::uint8_t> kDefaultRecord = {
    5,    'K', 'o', 'm', 'e', 't',  0,   0,   0,  // elements_file_name
    3,    'V', 'd', 's', 0,   0,    0,   0,   0,  // observations_file_name
    7,    'O', 'b', 'j', 'e', 'c',  't', 's', 0,  // deepsky_file_name
    0,    0,   0,   0,   0,   0,                  // ut_correction 0
    1,    'C',                                    // display_mode
    0x86, 0,   0,   0,   0,   0x48,               // latitude 50
    0x84, 0,   0,   0,   0,   0x20,               // longitude 10
    0x83, 0,   0,   0,   0,   0x20,               // appulse_distance 5
};

using ConfigTest = ProgramTest;

TEST_F(ConfigTest, RecordLayoutMatchesTheHandWrittenBytes) {
  const ConfigRecord defaults{"Komet", "Vds", "Objects", 0.0, "C", 50.0, 10.0, 5.0};
  const auto bytes = EncodeConfigRecord(defaults);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), kDefaultRecord);
}

TEST_F(ConfigTest, MissingOrIncompleteFileGivesTheDefaults) {
  const auto load_and_expect_defaults = [] {
    ElementsFileName = "junk";
    Latitude = 1;
    LoadConfiguration();
    EXPECT_EQ(ElementsFileName, "Komet");
    EXPECT_EQ(ObservationsFileName, "Vds");
    EXPECT_EQ(DeepSkyFileName, "Objects");
    EXPECT_EQ(DisplayMode, "C");
    EXPECT_EQ(Latitude, 50.0);
    EXPECT_EQ(SavedLongitude, 10.0);
    EXPECT_EQ(AppulseDistance, 5.0);
    EXPECT_EQ(UtCorrection, 0.0);
  };
  load_and_expect_defaults();
  WriteFileBytes(dir.path() + "ORBIVEX.CFG", std::vector<std::uint8_t>(20, 0xFF));  // no whole record
  load_and_expect_defaults();
}

TEST_F(ConfigTest, ANumberOutsideItsRangeIsTakenAsItsDefault) {
  const ConfigRecord damaged{"Komet", "Vds", "Objects", 99, "C", -90.5, 1e30, 21};
  const auto bytes = EncodeConfigRecord(damaged);
  WriteFileBytes(dir.path() + "Orbivex.cfg", std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  LoadConfiguration();
  EXPECT_EQ(UtCorrection, 0.0);
  EXPECT_EQ(SavedLatitude, 50.0);
  EXPECT_EQ(Longitude, 10.0);
  EXPECT_EQ(AppulseDistance, 5.0);
}

TEST_F(ConfigTest, StoredValuesAreLoadedWithTheirSavedCopies) {
  // A southern site: Cape Town.
  ConfigRecord stored{"Comets", "Obs2026", "NGC", -1.5, "M", -33.875, -18.5, 2.0};
  const auto bytes = EncodeConfigRecord(stored);
  WriteFileBytes(dir.path() + "Orbivex.cfg", std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  LoadConfiguration();
  EXPECT_EQ(ElementsFileName, "Comets");
  EXPECT_EQ(ObservationsFileName, "Obs2026");
  EXPECT_EQ(DeepSkyFileName, "NGC");
  EXPECT_EQ(UtCorrection, -1.5);
  EXPECT_EQ(SavedUtCorrection, -1.5);
  EXPECT_EQ(SavedDisplayMode, "M");
  EXPECT_EQ(Latitude, -33.875);
  EXPECT_EQ(SavedLatitude, -33.875);
  EXPECT_EQ(Longitude, -18.5);
  EXPECT_EQ(SavedAppulseDistance, 2.0);
}

TEST_F(ConfigTest, DamagedDisplayModeStillGivesReadableColours) {
  ApplyScheme("X");
  EXPECT_EQ(Colours.ValueText, 14);
  EXPECT_EQ(Colours.ScreenBackground, 5);
  ApplyScheme("M");
  EXPECT_EQ(Colours.ValueText, 4);
  EXPECT_EQ(Colours.ProgressBarColour, 12);
}

std::vector<std::uint8_t> ObserverFile(int records) {
  std::vector<std::uint8_t> one(kObserverRecordSize, 0);
  const auto put = [&](std::size_t offset, const std::string& text) {
    one[offset] = static_cast<std::uint8_t>(text.size());
    std::copy(text.begin(), text.end(), one.begin() + static_cast<long>(offset) + 1);
  };
  put(0, "Ada");
  put(21, "Lovelace");
  put(42, "12 Garden Row");
  put(68, std::string(30, 'a') + "bcdefg");  // the full 36 characters
  put(105, "LOV");
  std::vector<std::uint8_t> file;
  for (int i = 0; i < records; ++i) std::copy(one.begin(), one.end(), std::back_inserter(file));
  return file;
}

TEST_F(ConfigTest, ObserverIdentityFromExactlyOneRecordWithTheAddressCut) {
  WriteFileBytes(dir.path() + "BEO.USR", ObserverFile(1));
  LoadObserverIdentity();
  EXPECT_EQ(ObserverFirstName, "Ada");
  EXPECT_EQ(ObserverLastName, "Lovelace");
  EXPECT_EQ(ObserverAddressLine1, "12 Garden Row");
  EXPECT_EQ(ObserverAddressLine2, std::string(30, 'a'));
  EXPECT_EQ(ObserverCode, "LOV");
}

TEST_F(ConfigTest, ObserverFileOfTwoRecordsIsIgnored) {
  WriteFileBytes(dir.path() + "Beo.USR", ObserverFile(2));
  LoadObserverIdentity();
  EXPECT_TRUE(ObserverFirstName.empty());
  EXPECT_TRUE(ObserverCode.empty());
}

}  // namespace
