// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/request.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "astro/calendar.h"
#include "ephemeris/run.h"
#include "ephemeris_test.h"
#include "screen/colours.h"

namespace {

using RequestTest = EphemerisTest;

// Drives the request dialog, the comet picker and the take-over question with scripted keys, then
// checks the screen and the values they leave behind. A script that runs out throws
// KeyScriptExhausted in the middle of a dialog, which leaves its screen as it stood for
// inspection; a script that ends in ESC lets the request dialog finish and fill CurrentRequest.
// Results pass through globals such as CurrentRequest, CurrentComet, CurrentOrbit, Twilight and
// LastKey, so a test has to read them before the next dialog runs. The last tests follow a stored
// record from the elements file to the report and the orbit.
TEST_F(RequestTest, ScreenStartsWithTodayAndTheDefaults) {
  {
    KeyScript keys;
    EXPECT_THROW(EphemerisRequestDialog(), KeyScriptExhausted);
  }
  EXPECT_TRUE(Shows(15, 2, "Date of 1. position    : "));
  const char* labels[] = {
      "Day   (DD)                 : ", "Month (MM)                 : ", "Year  (YYYY)               : ",
      "Steps of positions  (Days) : ", "Time of calculation        : ", "Iterations                 : "};
  const char* fields[] = {"1", "3", "1997", "1", "U", "150"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(Shows(5, 5 + i, labels[i]));
    // The blank after the value makes sure the field ends there, so that a longer number starting
    // with the same digits does not pass.
    EXPECT_TRUE(Shows(38, 5 + i, std::string(fields[i]) + " "));
  }
  EXPECT_TRUE(Shows(5, 14, "U = 0 UT                E = Evening Twilight "));
  EXPECT_TRUE(Shows(1, 22, " Select  =  \x18  \x19  [ESC] = Start      k = correction "));
  // The selected field has a light gray background and the others a blue one; the dialog opens on
  // the day.
  EXPECT_TRUE(HasColours(38, 5, kYellow, kLightGray));
  EXPECT_TRUE(HasColours(38, 6, kYellow, kBlue));
  EXPECT_TRUE(CursorVisible());
}

TEST_F(RequestTest, RequestScreenWithAFixedTime) {
  {
    // Four steps down lead from the day to the time of calculation, where "k" opens the field. T
    // then asks for the hours and the minutes, each closed by RETURN.
    KeyScript keys{Key::Down, Key::Down, Key::Down, Key::Down, "k", "T", "21", Key::Enter, "30", Key::Enter};
    EXPECT_THROW(EphemerisRequestDialog(), KeyScriptExhausted);
  }
  EXPECT_EQ(ScreenPicture(),
            Picture({
                "",
                Placed({{15, "Date of 1. position    : "}}),
                "",
                "",
                Placed({{5, "Day   (DD)                 : "}, {38, "1"}}),
                Placed({{5, "Month (MM)                 : "}, {38, "3"}}),
                Placed({{5, "Year  (YYYY)               : "}, {38, "1997"}}),
                Placed({{5, "Steps of positions  (Days) : "}, {38, "1"}}),
                Placed({{5, "Time of calculation        : "}, {38, "T"}, {45, "Time: "}, {53, "21"}, {60, "Hours "}}),
                Placed({{5, "Iterations                 : "}, {38, "150"}, {53, "30"}, {60, "Minutes"}}),
                "",
                "",
                "",
                Placed({{5, "U = 0 UT                E = Evening Twilight "}}),
                Placed({{5, "M = Morning Twilight    T = Time "}}),
                "",
                "",
                "",
                "",
                "",
                "",
                Placed({{1, " Select  =  \x18  \x19"}, {18, " [ESC] = Start      k = correction "}}),
            }));
}

TEST_F(RequestTest, EscAtOnceStartsFromTodayAtZeroHoursUt) {
  Request({});
  const EphemerisRequest& r = CurrentRequest;
  EXPECT_EQ(r.day, 1);
  EXPECT_EQ(r.month, 3);
  EXPECT_EQ(r.year, 1997);
  EXPECT_EQ(r.step, 1);
  EXPECT_EQ(r.iterations, 150);
  EXPECT_EQ(r.time_mode_letter, "U");
  // The sum shows that one mode flag is set, and the next line that it is the one for U.
  EXPECT_EQ(r.mode_u + r.mode_m + r.mode_e + r.mode_t, 1);
  EXPECT_EQ(r.mode_u, 1);
  EXPECT_EQ(r.request_time, 0);
  EXPECT_DOUBLE_EQ(r.t_first, CenturiesFromMjd(MjdFromDate(1, 3, 1997, 0)));
  // 2400000.5 is the offset between a Modified Julian Date and a Julian Date.
  EXPECT_DOUBLE_EQ(r.jd0, MjdFromDate(1, 3, 1997, 0) + 2400000.5);
  EXPECT_DOUBLE_EQ(r.step_centuries, 1.0 / 36525);
  EXPECT_EQ(r.t_eqx_out, 0);
  // Although ESC ended the dialog, LastKey holds '0' and not 27, the value a picker left by ESC
  // puts there.
  EXPECT_EQ(LastKey, '0');
  EXPECT_EQ(Text(12), std::string(80, ' '));
  EXPECT_EQ(ScreenCell(1, 1).Background(), 0);
}

TEST_F(RequestTest, RefusedValuesRingAndAskTheFieldAgain) {
  struct Case {
    const char* what;
    int downs;  // from the day field to the field edited
    // These entries are typed one after another before the accepted one, and each must ring once.
    std::vector<const char*> refused;
    const char* accepted;
    std::string shown;  // the field's text afterwards
    std::function<bool(const EphemerisRequest&)> holds;
  };
  // The refused and accepted values sit on either side of the limits: 0 and 32 against 31 for the
  // day, 13 against 12 for the month, 366 against 365 for the iterations. Short numbers are padded
  // on the left to the field's width, two places for the day and three for the step.
  const std::vector<Case> cases = {
      {"day", 0, {"0", "32", "5a"}, "31", "31", [](auto& r) { return r.day == 31; }},
      {"day", 0, {}, "7", " 7", [](auto& r) { return r.day == 7; }},
      {"month", 1, {"0", "13"}, "12", "12", [](auto& r) { return r.month == 12; }},
      {"year", 2, {"999", "19x7"}, "2003", "2003", [](auto& r) { return r.year == 2003; }},
      {"step", 3, {"0.5", "x"}, "1.5", "1.5", [](auto& r) { return r.step == 1.5; }},
      {"step", 3, {}, "7", "  7", [](auto& r) { return r.step == 7; }},
      {"iterations", 5, {"0", "366"}, "365", "365", [](auto& r) { return r.iterations == 365; }},
  };
  // "k" is sent once for the whole field: after a refused value the dialog asks for the same field
  // again by itself, so the next text follows directly.
  const auto type = [](KeyScript& keys, const Case& c) {
    for (int i = 0; i < c.downs; ++i) keys.Add({Key::Down});
    keys.Add({"k"});
    for (const char* text : c.refused) keys.Add({text, Key::Enter});
    keys.Add({c.accepted, Key::Enter});
  };
  // Each case runs the dialog twice. The first run stops before ESC, while the field is still on
  // the screen, and the second ends with ESC so that the request is filled in.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + c.accepted);
    sound.beeps = 0;
    {
      KeyScript keys;
      type(keys, c);
      EXPECT_THROW(EphemerisRequestDialog(), KeyScriptExhausted);
    }
    EXPECT_TRUE(Shows(38, 5 + c.downs, c.shown));
    // Counted before the second run, which types the refused values again and would double the
    // number.
    EXPECT_EQ(sound.beeps, static_cast<int>(c.refused.size()));
    KeyScript keys;
    type(keys, c);
    keys.Add({Key::Esc});
    EphemerisRequestDialog();
    EXPECT_TRUE(c.holds(CurrentRequest));
  }
}

TEST_F(RequestTest, CursorStopsAtTheFirstAndTheLastField) {
  // If Up wrapped round from the day, the 9 would land in the iterations. Five steps down reach
  // the last field and two more are sent; with wrapping, those seven would end on the month and 12
  // would be stored there.
  Request({Key::Up, "k", "9", Key::Enter, Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, Key::Down,
           "k", "12", Key::Enter});
  EXPECT_EQ(CurrentRequest.day, 9);
  EXPECT_EQ(CurrentRequest.iterations, 12);
}

TEST_F(RequestTest, TimeLetters) {
  const ObservingSite site = ConfiguredSite();
  // The expected twilight times come from the same site and the dialog's default date, 1 March
  // 1997.
  const TwilightLimits limits = DarkSkyLimits(1, 3, 1997, site, TwilightLimits{}, kAstronomicalTwilight);
  struct Case {
    std::vector<KeyStep> keys;
    const char* letter;
    double request_time;
    int beeps;
  };
  // Letters are taken in either case, and an unknown one such as "x" rings and is asked again. For
  // T, 24 hours and 60 minutes are each refused once, which makes two beeps, and 23:59 is then
  // stored as 23 + 59/60 = 23.9833 hours.
  const std::vector<Case> cases = {
      {{"x", "m"}, "M", limits.morning_limit_ut, 1},
      {{"e"}, "E", limits.evening_limit_ut, 0},
      {{"T", "24", Key::Enter, "23", Key::Enter, "60", Key::Enter, "59", Key::Enter}, "T", 23 + 59.0 / 60, 2},
      {{"t", "21", Key::Enter, "30", Key::Enter}, "T", 21.5, 0},
      {{"u"}, "U", 0, 0},
      // RETURN keeps the letter the field holds.
      {{Key::Enter}, "U", 0, 0},
      // Neither a cursor key nor ESC is a letter.
      {{Key::Down, Key::Esc, "u"}, "U", 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    sound.beeps = 0;
    KeyScript keys{Key::Down, Key::Down, Key::Down, Key::Down, "k"};
    for (const KeyStep& step : c.keys) keys.Add({step});
    // Closes the dialog itself. The ESC inside the last case is consumed by the letter prompt,
    // which rings and goes on waiting.
    keys.Add({Key::Esc});
    EphemerisRequestDialog();
    EXPECT_EQ(CurrentRequest.time_mode_letter, c.letter);
    EXPECT_NEAR(CurrentRequest.request_time, c.request_time, 1e-9);
    EXPECT_EQ(sound.beeps, c.beeps);
    // With the default step of 1 day this value also contains the time of day as a fraction: for
    // 21:30 it is (21.5 / 24 + 1) / 36525, or 1.8958 days in centuries.
    EXPECT_DOUBLE_EQ(CurrentRequest.step_centuries, (c.request_time / 24 + 1) / 36525);
    EXPECT_DOUBLE_EQ(CurrentRequest.t_first, CenturiesFromMjd(MjdFromDate(1, 3, 1997, c.request_time)));
  }
}

TEST_F(RequestTest, TimeLetterShowsItsHoursAndMinutes) {
  {
    KeyScript keys{Key::Down, Key::Down, Key::Down, Key::Down, "k", "T", "21", Key::Enter, "5", Key::Enter};
    EXPECT_THROW(EphemerisRequestDialog(), KeyScriptExhausted);
  }
  EXPECT_TRUE(Shows(38, 9, "T"));
  EXPECT_TRUE(Shows(45, 9, "Time:   21     Hours "));
  // The minutes go on the line below the hours, in the row of the iterations field, padded to two
  // places.
  EXPECT_TRUE(Shows(53, 10, " 5     Minutes"));
  {
    KeyScript keys{Key::Down, Key::Down, Key::Down, Key::Down, "k", "U"};
    EXPECT_THROW(EphemerisRequestDialog(), KeyScriptExhausted);
  }
  // U shows its 0 hours and 0 minutes in the places where T shows the typed ones.
  EXPECT_TRUE(Shows(53, 9, " 0"));
  EXPECT_TRUE(Shows(53, 10, " 0"));
}

// At 60 N on 21 June the Sun stays above -18 deg: the time of calculation is
// its lowest point, near local midnight (23:06 UT at 13.4 E), and the limits
// of an earlier date are kept for the dates to come.
TEST_F(RequestTest, MorningWithoutAnAstronomicalNightTakesTheSunsLowestPoint) {
  Latitude = 60;
  // Limits of an earlier date, chosen far from the expected time: if the dialog fell back on them,
  // the request time would be 4.25 and not about 23.1.
  Twilight = TwilightLimits{4.25, 4, 15, 20.5, 20, 30};
  Request({"k", "21", Key::Enter, Key::Down, "k", "6", Key::Enter, Key::Down, Key::Down, Key::Down, "k", "M"});
  EXPECT_EQ(CurrentRequest.month, 6);
  EXPECT_NEAR(CurrentRequest.request_time, 23.1, 0.1);
  // The lowest point goes into the request alone; the stored limits must come through unchanged.
  EXPECT_EQ(Twilight.morning_limit_ut, 4.25);
}

TEST_F(RequestTest, OrbitFromTheStoredElements) {
  CometRecord comet = HaleBopp();
  // The fraction of the day is the time of day: 0.75 * 24 = 18 h on the 12th.
  comet.perihelion_day = 12.75;
  comet.equinox = 1950;
  const OrbitSetup orbit = OrbitSetupFrom(comet);
  EXPECT_DOUBLE_EQ(orbit.t_peri, CenturiesFromMjd(MjdFromDate(12, 3, 1997, 18)));
  // The equinox is counted in centuries from 2000: (1950 - 2000) / 100 = -0.5. An equinox of 2000
  // therefore gives exactly 0, as the next line checks.
  EXPECT_DOUBLE_EQ(orbit.t_eqx_elements, -0.5);
  EXPECT_EQ(OrbitSetupFrom(HaleBopp()).t_eqx_elements, 0);
  EXPECT_EQ(orbit.q, comet.perihelion_distance);
  EXPECT_EQ(orbit.e, comet.eccentricity);
  EXPECT_EQ(orbit.m0, -2);
  EXPECT_EQ(orbit.n, 4);
}

TEST_F(RequestTest, ReportOfTheChosenComet) {
  // The file has to exist before the picker opens; RETURN then takes the entry the cursor starts
  // on.
  WriteElementsFile();
  KeyScript keys{Key::Enter};
  ASSERT_TRUE(LoadCometForEphemeris());
  EXPECT_TRUE(Shows(20, 1, " R E P O R T  O F  T H E  S T O R E D  D A T A "));
  const std::vector<std::string> rows = {
      "",
      "Name of the comet         : Hale-Bopp                       ",
      "Provisional name          : C/1995 O1   ",
      "Date of discovery         : 23.07.1995",
      "Time of orbitation        :        2520.00",
      "Equinox     (1950/2000)   :        2000.00",
      "Year of perihelion        :           1997",
      "Month of perihelion       :              3",
      "Day of perihelion         :    29.02800000",
      "Distanz of perihelion  q  :     0.92690600",
      "Eccentricity           e  :     0.99489300",
      "Argument of perihelion p  :   130.73910000",
      "Longitude asc. node    w  :   281.81530000",
      "Inclination            i  :    89.73070000",
      "Param. of brightness  M0  :          -2.00",
      "Param. of brightness  N   :           4.00",
      "Remarks                   : great comet",
      "Remarks                   : ",
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The report's title is on row 1, so entry i of the list belongs on row i + 2, the first being
    // the blank row under the title.
    EXPECT_TRUE(Shows(1, static_cast<int>(i) + 2, rows[i]));
  }
  EXPECT_TRUE(HasColours(1, 3, kLightCyan, kMagenta));
  EXPECT_EQ(CurrentComet.comet_name, HaleBopp().comet_name.view());
  // The orbit is built from the record as read back from the file, so the perihelion time is
  // compared within a tolerance.
  EXPECT_NEAR(CurrentOrbit.t_peri, OrbitSetupFrom(HaleBopp()).t_peri, 1e-12);
}

TEST_F(RequestTest, ElementsTakeOverScreen) {
  CometRecord halley;  // its next return
  halley.comet_name = PadCometName("1P/Halley");
  halley.provisional_designation = PadDesignation("1P");
  halley.discovery_date = PadDateText("25.12.1758");
  halley.period_years = 75.32;
  halley.equinox = 2000;
  halley.perihelion_year = 2061;
  halley.perihelion_month = 7;
  halley.perihelion_day = 31.5235;
  halley.perihelion_distance = 0.570807;
  halley.eccentricity = 0.968038;
  halley.arg_perihelion = 112.1409;
  halley.ascending_node = 59.2402;
  halley.inclination = 162.1944;
  halley.magnitude_m0 = 5.5;
  halley.magnitude_n = 4;
  // The text is in the fourth remark, which shows that the empty ones before it still take up
  // their rows and do not move it up.
  halley.remarks = {"", "", "", "retrograde"};
  WriteElementsFile(halley);
  {
    KeyScript keys{Key::Enter};
    // The single RETURN picks the comet. The script then runs out at the take-over question, which
    // leaves the report and the question together on the screen.
    EXPECT_THROW(CalculateEphemeris(), KeyScriptExhausted);
  }
  // Unlike the Database report: no epoch, and 8 decimals for the elements.
  EXPECT_EQ(ScreenPicture(), Picture({
                                 Placed({{20, " R E P O R T  O F  T H E  S T O R E D  D A T A "}}),
                                 "",
                                 "Name of the comet         : 1P/Halley",
                                 "Provisional name          : 1P",
                                 "Date of discovery         : 25.12.1758",
                                 "Time of orbitation        :          75.32",
                                 "Equinox     (1950/2000)   :        2000.00",
                                 "Year of perihelion        :           2061",
                                 "Month of perihelion       :              7",
                                 "Day of perihelion         :    31.52350000",
                                 "Distanz of perihelion  q  :     0.57080700",
                                 "Eccentricity           e  :     0.96803800",
                                 "Argument of perihelion p  :   112.14090000",
                                 "Longitude asc. node    w  :    59.24020000",
                                 "Inclination            i  :   162.19440000",
                                 "Param. of brightness  M0  :           5.50",
                                 "Param. of brightness  N   :           4.00",
                                 "Remarks                   : ",
                                 "Remarks                   : ",
                                 "Remarks                   : ",
                                 "Remarks                   : retrograde",
                                 "",
                                 "",
                                 Placed({{1, "Take over data ?"}, {20, "Yes        No "}}),
                             }));
}

TEST_F(RequestTest, NoCometWhenThePickerIsLeftOrTheFileIsMissing) {
  {
    KeyScript keys{Key::Enter};
    // This must come before WriteElementsFile, while there is no elements file yet; the RETURN
    // answers the message.
    EXPECT_FALSE(LoadCometForEphemeris());  // "File Komet.Dat not found "
  }
  EXPECT_EQ(CurrentOrbit.q, 0);
  WriteElementsFile();
  KeyScript keys{Key::Esc};
  EXPECT_FALSE(LoadCometForEphemeris());
  EXPECT_EQ(LastKey, 27);
  // Leaving the picker must not set up an orbit, so q keeps the 0 it had before.
  EXPECT_EQ(CurrentOrbit.q, 0);
}

TEST_F(RequestTest, TakeOverAnswers) {
  struct Case {
    std::vector<KeyStep> keys;
    bool yes;
  };
  // Yes is selected at the start and a cursor key in either direction moves to the other answer,
  // so Right twice is back at Yes. ESC neither answers nor changes the selection: after Left and
  // ESC, RETURN still gives No.
  const std::vector<Case> cases = {
      {{Key::Enter}, true},
      {{Key::Right, Key::Enter}, false},
      {{Key::Right, Key::Right, Key::Enter}, true},
      {{Key::Left, Key::Esc, Key::Enter}, false},
  };
  for (const Case& c : cases) {
    KeyScript keys;
    for (const KeyStep& step : c.keys) keys.Add({step});
    EXPECT_EQ(AskTakeOverElements(), c.yes);
  }
  EXPECT_TRUE(Shows(1, 24, "Take over data ?"));
  EXPECT_TRUE(Shows(20, 24, "Yes        No "));
  // Looks at the screen of the last case, which has to end on No for these colours to hold. "Yes"
  // and eight blanks put "No" at 20 + 11 = 31, and the selected answer is the one on light gray.
  EXPECT_TRUE(HasColours(31, 24, kLightCyan, kLightGray));
  EXPECT_TRUE(HasColours(20, 24, kLightCyan, kMagenta));
}

}  // namespace
