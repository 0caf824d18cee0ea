// SPDX-License-Identifier: GPL-3.0-or-later
#include "observations/observation_picker.h"

#include <vector>

#include "observations_test.h"
#include "screen/colours.h"

namespace {

const std::string kHint = "Select: \x18\x19   Next  : PgDn / PgUp          Choice : [RETURN]         Exit: [ESC]";

class ObservationPickerTest : public ObservationsTest {
 protected:
  void WriteNumberedObservations(int count) {
    std::vector<ObservationRecord> observations;
    for (int i = 0; i < count; ++i)
      observations.push_back(NamedObservation("Comet " + std::to_string(i), "", "seen " + std::to_string(i)));
    WriteRecords(observations);
  }
  static std::string Listed(int record) { return FormatInt(record, 3) + " Comet " + std::to_string(record); }
};

// The name from column 5 is cut at column 25, the remark fills 29 to 78.
TEST_F(ObservationPickerTest, TheListShowsNumberNameAndFirstRemark) {
  WriteRecords({NamedObservation("Comet with a name of 32 letters.", "C/1995 O1", "bright, with a long tail"),
                NamedObservation("Halley", "1P", std::string(50, 'r')), PlaceholderObservation()});
  KeyScript keys{Key::Enter};
  ASSERT_TRUE(PickObservation());
  EXPECT_EQ(ScreenPicture(), Picture({
                                 "  0 Comet with a name of    bright, with a long tail",
                                 Placed({{1, "  1 Halley"}, {29, std::string(50, 'r')}}),
                                 "  2",
                                 "End of File",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 kHint,
                             }));
  EXPECT_EQ(SelectedObservation, 2);
  EXPECT_TRUE(HasColours(1, 3, kLightCyan, kLightGray));
  EXPECT_TRUE(HasColours(5, 1, kLightCyan, kMagenta));
  EXPECT_TRUE(ScreenDirty);
  // The stored name is not cut.
  EXPECT_EQ(StoredRecords()[0].comet_name, "Comet with a name of 32 letters.");
}

// A damaged record's control bytes stay on its own line.
TEST_F(ObservationPickerTest, ControlBytesOfStoredTextsAreShownAsCharacters) {
  WriteRecords({NamedObservation("Ha\rl\nley", "", "seen\b\x07"), NamedObservation("Encke", "", "")});
  KeyScript keys{Key::Esc};
  PickObservation();
  EXPECT_TRUE(Shows(1, 1, "  0 Ha\rl\nley"));
  EXPECT_TRUE(Shows(29, 1, "seen\b\x07"));
  EXPECT_TRUE(Shows(1, 2, "  1 Encke"));
  EXPECT_EQ(sound.beeps, 0);
}

TEST_F(ObservationPickerTest, PagesOfTwentyOneRecords) {
  struct Case {
    int records;
    std::vector<KeyStep> keys;
    int first_shown;
    int last_shown;
    bool end_of_file;
    int chosen;
  };
  const Case cases[] = {
      {21, {}, 0, 20, true, 20},
      {22, {}, 0, 20, false, 20},
      {22, {Key::PgDn}, 20, 21, true, 21},
      {22, {Key::PgDn, Key::PgUp}, 0, 20, false, 20},
      {22, {Key::Up, Key::Up, Key::Up}, 0, 20, false, 17},
  };
  for (const Case& c : cases) {
    WriteNumberedObservations(c.records);
    KeyScript keys;
    for (const KeyStep& key : c.keys) keys.Add({key});
    keys.Add({Key::Enter});
    const std::string label = std::to_string(c.records) + " records, " + std::to_string(c.keys.size()) + " keys";
    ASSERT_TRUE(PickObservation()) << label;
    const int rows = c.last_shown - c.first_shown + 1;
    for (int row = 1; row <= rows; ++row) EXPECT_TRUE(Shows(1, row, Listed(c.first_shown + row - 1))) << label;
    EXPECT_EQ(Text(rows + 1, 1, 11), c.end_of_file ? "End of File" : std::string(11, ' ')) << label;
    EXPECT_EQ(SelectedObservation, c.chosen) << label;
    EXPECT_TRUE(Shows(1, 23, kHint)) << label;
  }
}

TEST_F(ObservationPickerTest, TheConversionModeSaysWhichEndOfTheRangeOnRowTwentyFour) {
  WriteNumberedObservations(25);
  for (const auto& [step, prompt] : {std::pair{IcqPickStep::kFirst, "1. Observation to convert   "},
                                     std::pair{IcqPickStep::kLast, "Last Observation to convert "}}) {
    KeyScript keys{Key::PgDn, Key::Enter};  // the prompt is drawn again with the page
    ASSERT_TRUE(PickObservation(step));
    EXPECT_EQ(Text(24), std::string(19, ' ') + prompt + std::string(33, ' '));
    EXPECT_TRUE(HasColours(20, 24, kLightRed, kMagenta));
    EXPECT_TRUE(ScreenCell(20, 24).Blinking());
  }
  KeyScript keys{Key::Esc};
  EXPECT_FALSE(PickObservation(IcqPickStep::kFirst));
  EXPECT_EQ(LastKey, 27);
  // Out of the conversion, row 24 stays empty.
  KeyScript again{Key::Enter};
  ASSERT_TRUE(PickObservation());
  EXPECT_EQ(Text(24), std::string(80, ' '));
}

TEST_F(ObservationPickerTest, AnEmptyFileOffersNothingToChoose) {
  WriteFileBytes(PathOf("VDS.DAT"), std::vector<std::uint8_t>(kObservationRecordSize - 1, 0x20));
  KeyScript keys{Key::Enter, Key::Esc};
  EXPECT_FALSE(PickObservation());
  EXPECT_EQ(LastKey, 27);
  EXPECT_EQ(sound.beeps, 1);
  EXPECT_TRUE(Shows(1, 1, "End of File"));
}

TEST_F(ObservationPickerTest, AMissingFileIsReportedWhateverItsName) {
  ActiveFileName = "Season";
  LastKey = 13;
  KeyScript keys{Key::Esc, Key::Enter};
  EXPECT_FALSE(PickObservation());
  EXPECT_EQ(Text(1, 1, 23), "File VDS.Dat not found ");
  EXPECT_TRUE(Shows(1, 15, "Please press [RETURN]"));
  EXPECT_EQ(LastKey, 13);
  EXPECT_TRUE(keys.Finished());
}

}  // namespace
