// SPDX-License-Identifier: GPL-3.0-or-later
// The age of the elements: which epoch texts read as dates, when a date is
// too far from them, and the one note a run, the text file and the appulse
// search then give.
#include "ephemeris/elements_age.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ephemeris/appulse.h"
#include "ephemeris/listing.h"
#include "ephemeris/run.h"
#include "ephemeris_test.h"
#include "platform/pascal_text.h"

namespace {

TEST(ElementsAge, ReadsTheEpochTextsThatAreDates) {
  struct Case {
    const char* text;
    int year, month, day;  // 0: no date
  };
  const Case cases[] = {
      {"2026-11-12", 2026, 11, 12}, {"1997 03 13", 1997, 3, 13}, {"1997.3.13 ", 1997, 3, 13},
      {"1997/03/13", 1997, 3, 13},  {"13.03.1997", 1997, 3, 13}, {"19970313", 1997, 3, 13},
      {"  2027 1 5", 2027, 1, 5},   {"1986      ", 0, 0, 0},     {"", 0, 0, 0},
      {"2025-02-30", 0, 0, 0},      {"1582-10-10", 0, 0, 0},     {"Jan 1997", 0, 0, 0},
      {"1997-03-13.5", 0, 0, 0},    {"03.13.97", 0, 0, 0},       {"2026111x", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<ElementsEpoch> epoch = ReadElementsEpoch(c.text);
    ASSERT_EQ(epoch.has_value(), c.year != 0);
    if (!epoch) continue;
    EXPECT_EQ(epoch->mjd, MjdFromDate(static_cast<std::int16_t>(c.day), static_cast<std::int16_t>(c.month),
                                      static_cast<std::int16_t>(c.year), 0));
    EXPECT_EQ(epoch->text, std::string(Trimmed(c.text)));
  }
}

TEST(ElementsAge, SaysItOnceAtTheFirstDateMoreThanAYearAway) {
  const ElementsEpoch epoch = *ReadElementsEpoch("2026-11-12");
  EXPECT_FALSE(FarFromEpoch(epoch, epoch.mjd + 365.25));
  EXPECT_TRUE(FarFromEpoch(epoch, epoch.mjd + 365.26));
  EXPECT_TRUE(FarFromEpoch(epoch, epoch.mjd - 365.26));

  ElementsAgeWatch watch{epoch, {}};
  std::vector<std::string> notes;
  for (double mjd = epoch.mjd + 360; mjd < epoch.mjd + 380; mjd += 1.5)
    if (const std::optional<std::string> note = NoteOnce(watch, mjd)) notes.push_back(*note);
  ASSERT_EQ(notes, std::vector<std::string>{"Elements of epoch 2026-11-12, over a year from 2027.11.13: "
                                            "positions uncertain"});
  EXPECT_LE(ElementsAgeNote(*ReadElementsEpoch("13.03.1997"), {31, 12, 2399, 0}).size(), 78u);
}

class ElementsAgeRun : public EphemerisTest {
 protected:
  // A run of 5 positions from 1 March 1997 with elements of `epoch_text`.
  void Run(const char* epoch_text) {
    CometRecord comet = HaleBopp();
    comet.epoch_text = PadDateText(epoch_text);
    Prepare({Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, "k", "5", Key::Enter}, comet);
    KeyScript no_keys;
    RunEphemeris();
  }
  int RowsShowing(const std::string& text) const {
    int rows = 0;
    for (int y = 1; y <= 25; ++y) rows += Text(y).find(text) != std::string::npos;
    return rows;
  }
};

// Elements of an epoch before the planets' table are moved on their orbit
// alone.
TEST_F(ElementsAgeRun, TheRunScreenAndTheFileSayItOnce) {
  Run("1896-11-12");
  const std::string note = "Elements of epoch 1896-11-12, over a year from 1997. 3. 1: positions uncertain";
  // Under the first position, which the second follows.
  EXPECT_EQ(Text(6), PadRight(note, 80));
  EXPECT_TRUE(Shows(1, 7, "1997. 3. 2"));
  EXPECT_EQ(RowsShowing("Elements of epoch"), 1);
  const std::vector<std::string> heading = EphemerisTextHeading(CurrentRequest);
  ASSERT_EQ(heading.size(), 8u);
  EXPECT_EQ(heading[3], "Time of calculation : 0 h UT");
  EXPECT_EQ(heading[4], note);
}

// Nor for integrated positions, which hold for any date.
TEST_F(ElementsAgeRun, NoNoteWithinAYearOrWithoutADateOrForIntegratedPositions) {
  for (const char* epoch_text : {"1997 03 13", "1986", "", "2026-11-12"}) {
    SCOPED_TRACE(epoch_text);
    Run(epoch_text);
    EXPECT_EQ(RowsShowing("Elements of epoch"), 0);
    EXPECT_EQ(EphemerisTextHeading(CurrentRequest).size(), 7u);
  }
}

TEST(ElementsAge, TheAppulseSearchSaysItOnce) {
  CometRecord comet = HaleBopp();
  comet.epoch_text = PadDateText("1997 03 13");
  const ObservingSite site{52.5, -13.4, 0};
  TwilightLimits twilight{};
  // 365 dates three days apart from 1996-01-01: the first far one is
  // 1996-03-11, the first whole three-day step more than a year before 1997-03-13.
  const EphemerisRequest request = MakeEphemerisRequest({1, 1, 1996, 3, 1, 'U', 0, 0}, site, twilight);
  const auto notes = [&](Motion motion) {
    std::vector<std::string> said;
    SearchAppulses(
        OrbitSetupFrom(comet, motion), request, site, {}, 1, [](std::string_view) {},
        [&](std::string_view note) { said.emplace_back(note); }, [](const Appulse&) {}, [](int) { return true; });
    return said;
  };
  EXPECT_EQ(notes(Motion::kTwoBody), std::vector<std::string>{"Elements of epoch 1997 03 13, over a year from "
                                                              "1996. 1. 1: positions uncertain"});
  EXPECT_EQ(notes(Motion::kIntegrated), std::vector<std::string>{});
}

}  // namespace
