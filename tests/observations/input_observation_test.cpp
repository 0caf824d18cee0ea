// SPDX-License-Identifier: GPL-3.0-or-later
#include <filesystem>
#include <map>
#include <vector>

#include "observations/observations.h"
#include "observations_test.h"
#include "platform/real48.h"
#include "screen/colours.h"

namespace {

// The entries of the form in their order. A letter entry is typed as its
// keys ("\r" is RETURN); every other try is a text ended by RETURN.
enum Step {
  // Values run from 0 without gaps in the order the form asks, because TypeUntil counts through
  // them. A new entry has to be inserted where the form asks for it, or all later keys land in the
  // wrong fields.
  kName,
  kDesignation,
  kCode,
  kDay,
  kMonth,
  kYear,
  kHours,
  kMinutes,
  // The yes-or-no question about the converted time, which has no field of its own in the record.
  // It stands between the date and the remaining entries because the form will not go on without
  // it.
  kConfirm,
  kMethod,
  kBrightness,
  kReference,
  kAperture,
  kType,
  kFocalRatio,
  kMagnification,
  kComa,
  kCondensation,
  kTail,
  kPositionAngle,
  kFst,
  // Not an entry: as the end for TypeUntil it means the whole form up to the remarks.
  kStepCount
};
// These entries take their keys one by one, so TypeUntil adds no RETURN after them; an extra one
// would answer the next question.
constexpr Step kLetterSteps[] = {kConfirm, kMethod, kReference, kType};

using Entries = std::map<Step, std::vector<std::string>>;

// A complete set of valid answers that the tests vary one step at a time. Every step before
// kStepCount needs a key here, even if its text is empty like the code, because TypeUntil uses
// at(), which throws on a missing one.
Entries HaleBopp() {
  return {{kName, {"Hale-Bopp"}},  {kDesignation, {"C/1995 O1"}},
          {kCode, {""}},           {kDay, {"1"}},
          {kMonth, {"3"}},         {kYear, {"1996"}},
          {kHours, {"1"}},         {kMinutes, {"30"}},
          {kConfirm, {"y"}},       {kMethod, {"s"}},
          {kBrightness, {"-0.8"}}, {kReference, {"aa"}},
          {kAperture, {"10.5"}},   {kType, {"b"}},
          {kFocalRatio, {"5"}},    {kMagnification, {"25"}},
          {kComa, {"12.5"}},       {kCondensation, {"7"}},
          {kTail, {"2.5"}},        {kPositionAngle, {"45"}},
          {kFst, {"123"}}};
}

// What HaleBopp() stores, at 1996 March 1, 1:30 UT.
ObservationRecord StoredHaleBopp() {
  ObservationRecord o = HaleBoppObservation();
  // Type() fills the fourth remark with this text, so the expected record needs it too.
  o.remarks[3] = "last";
  return o;
}

// Types whole observations into the form and compares the stored record byte for byte. The tests
// build on HaleBopp() and StoredHaleBopp(), the answers and the record they must give, and change
// only what they are about. Where the screen is wanted in the middle of the form, the script is
// left too short: the function throws KeyScriptExhausted at the next key it asks for, and the
// screen stays as it was then.
class InputObservationTest : public ObservationsTest {
 protected:
  // The entries, the four remarks, then `then` (RETURN: take over).
  static void Type(KeyScript& keys, const Entries& entries, std::initializer_list<KeyStep> then = {Key::Enter}) {
    TypeUntil(keys, entries, kStepCount);
    // Four remarks: the first and last have text, the two between are passed with RETURN alone.
    keys.Add({"Example observation", Key::Enter, Key::Enter, Key::Enter, "last", Key::Enter});
    keys.Add(then);
  }
  // The entries before `end`.
  static void TypeUntil(KeyScript& keys, const Entries& entries, Step end) {
    for (int step = 0; step < end; ++step) {
      const bool letters = std::find(std::begin(kLetterSteps), std::end(kLetterSteps), step) != std::end(kLetterSteps);
      // All tries of a step are typed in order. The form asks again after a refused one, so the
      // entry to be accepted must come last.
      for (const std::string& text : entries.at(static_cast<Step>(step))) {
        keys.Add({KeyStep(text)});
        if (!letters) keys.Add({Key::Enter});
      }
    }
  }
  // Replaces the whole list of tries for one step, so the usual valid answer is not typed as well.
  static Entries With(Step step, std::vector<std::string> tries) {
    Entries entries = HaleBopp();
    entries[step] = std::move(tries);
    return entries;
  }
  // Cuts one record out of the raw file, so every byte counts, padding included. The record must
  // exist: the iterators are not checked against the end.
  std::vector<std::uint8_t> StoredBytes(int record) const {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(PathOf("Vds.dat"));
    return {bytes.begin() + record * kObservationRecordSize, bytes.begin() + (record + 1) * kObservationRecordSize};
  }
};

TEST_F(InputObservationTest, TheFormAsLaidOut) {
  UtCorrection = -2;
  KeyScript keys{Key::Enter};  // no comet: the form closes at once
  InputObservation();
  const std::string legend_sb = "S = Sidgwick             B = Bobrovnikoff";
  EXPECT_EQ(ScreenPicture(),
            Picture({
                Placed({{10, " I N F O R M A T I O N S   O F   YOUR   O B S E R V A T I O N S"}}),
                Placed({{10, Repeated(64, '\xCD')}}),
                Placed({{1, "Comet       : " + Repeated(32, '.')}, {50, "Prov. Name  : " + Repeated(12, '.')}}),
                "Observer    : Ada Lovelace",
                "Address     : London     12 Garden Row",
                Repeated(80, '\xC4'),
                Placed({{1, "ICQ-Code    : LOV01"}, {33, "Time correction with :  -2.00"}}),
                "Date  (UT)  : DD.MM.YYYY        Hours: ..        Minutes: ..",
                Placed({{1, "M M         : ."}, {33, "Time correction for  Summer-  or Winter Time ?"}}),
                Placed({{1, "Brightness  : ......"}, {35, legend_sb}}),
                Placed({{1, "Reference   : .."}, {35, "P = Photo                M = Morris"}}),
                Repeated(80, '\xC4'),
                "Instrument",
                Placed({{1, "Aperture    : ...."}, {35, "L = Newton               R = Refractor"}}),
                Placed({{1, "Type        : ."}, {35, "T = Schmidt-Cassegrain   M = Maksutov"}}),
                Placed({{1, "f/          : .."}, {35, "B = Binocular            E = Eye"}}),
                "Magnificatio: ....",
                Repeated(80, '\xC4'),
                "Coma diamete: .....",
                Placed({{1, "DC          : .."}, {30, "Exit through  RETURN"}}),
                Repeated(80, '\xC4'),
                "Tail",
                "Length      : .....",
                "Pos. Angle  : ...",
                "FST         : ...",
            }));
  EXPECT_TRUE(HasColours(1, 3, kLightCyan, kMagenta));
  EXPECT_TRUE(HasColours(33, 7, kYellow, kMagenta));
  EXPECT_TRUE(HasColours(30, 20, kYellow, kMagenta));
  EXPECT_TRUE(ScreenCell(30, 20).Blinking());
  EXPECT_FALSE(std::filesystem::exists(PathOf("Vds.dat")));
  // The 316 is taken off when the form opens, even though nothing is stored here.
  EXPECT_EQ(FreeDiskBytes, 100000 - 316);
  EXPECT_TRUE(ScreenDirty);
}

TEST_F(InputObservationTest, TheClockTimeBecomesTheUtDateAndThousandthsOfRecordZero) {
  struct Case {
    // Hours before the point and minutes after it, added to the clock time: 1.30 is an hour and a
    // half. 23:45 plus 1:30 gives 1:15 the next day, and 75 of 1440 minutes are 52 thousandths.
    double correction;
    const char* day;
    const char* month;
    const char* year;
    const char* hours;
    const char* minutes;
    // The UT date, which may be a day off the one typed. 1 March 1996, 1:30 with -2.00 is 23:30 on
    // 29 February, that year being a leap year, and 1410 of 1440 minutes give 979.
    std::int16_t ut_day, ut_month, ut_year;
    double thousandths;
    // Year, month and day, then a blank and the thousandths in at least two places, so 0 is set as
    // two blanks and a 0.
    const char* shown;  // row 8 from column 15
  };
  const Case cases[] = {
      {-2.00, "1", "3", "1996", "1", "30", 29, 2, 1996, 979, "1996. 2.29. 979"},
      {1.30, "1", "3", "1996", "23", "45", 2, 3, 1996, 52, "1996. 3. 2. 52"},
      {-0.30, "1", "3", "1996", "0", "10", 29, 2, 1996, 986, "1996. 2.29. 986"},
      {0, "1", "3", "1996", "0", "0", 1, 3, 1996, 0, "1996. 3. 1.  0"},
      {0, "1", "3", "1996", "0", "18", 1, 3, 1996, 13, "1996. 3. 1. 13"},     // 12.5 rounds up
      {0, "31", "2", "1997", "12", "0", 3, 3, 1997, 500, "1997. 3. 3. 500"},  // carried forward
      {0.01, "31", "12", "1999", "23", "59", 1, 1, 2000, 0, "2000. 1. 1.  0"},
      // Decimals beyond 59 minutes still give a time of day.
      {0.99, "1", "3", "1996", "22", "59", 2, 3, 1996, 26, "1996. 3. 2. 26"},
  };
  for (const Case& c : cases) {
    // Two older records show that the new one goes in front of them and that they keep their
    // order.
    WriteRecords({"Older", "Oldest"});
    UtCorrection = c.correction;
    Entries entries = HaleBopp();
    entries[kDay] = {c.day};
    entries[kMonth] = {c.month};
    entries[kYear] = {c.year};
    entries[kHours] = {c.hours};
    entries[kMinutes] = {c.minutes};
    {
      KeyScript keys;  // up to the confirmation of the time
      TypeUntil(keys, entries, kMethod);
      // The keys run out at the method, just after the time was confirmed, which leaves the
      // converted date on the screen.
      EXPECT_THROW(InputObservation(), KeyScriptExhausted);
      EXPECT_TRUE(Shows(15, 8, std::string(c.shown) + "  ")) << c.shown;
    }

    // The first run was broken off by the exception and stored nothing, so the form is filled in
    // again from its first entry.
    KeyScript again;
    Type(again, entries);
    InputObservation();
    ObservationRecord expected = StoredHaleBopp();
    expected.obs_day = c.ut_day;
    expected.obs_month = c.ut_month;
    expected.obs_year = c.ut_year;
    expected.day_thousandths = c.thousandths;
    const ObservationRecordBytes bytes = EncodeObservationRecord(expected);
    EXPECT_EQ(StoredBytes(0), std::vector<std::uint8_t>(bytes.begin(), bytes.end())) << c.shown;
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Hale-Bopp", "Older", "Oldest"})) << c.shown;
    EXPECT_TRUE(again.Finished()) << c.shown;
  }
}

TEST_F(InputObservationTest, TheTimeIsAskedAgainUntilItIsConfirmed) {
  UtCorrection = -2;
  KeyScript keys;
  TypeUntil(keys, HaleBopp(), kConfirm);
  keys.Add({"n"});
  EXPECT_THROW(InputObservation(), KeyScriptExhausted);
  // After n the date typed is still there, and only hours and minutes are back to dots.
  EXPECT_EQ(Text(8), PadRight(Placed({{1, "Date  (UT)  :  1. 3.1996"}, {33, "Hours: ..        Minutes: .."}}), 80));
  KeyScript again;
  TypeUntil(again, HaleBopp(), kConfirm);
  // x is no answer and is passed over. After n only hours and minutes are typed again: 2:00 with
  // -2 gives 0:00 UT on the same day, so the thousandths are 0.
  again.Add({"x", "n", "2", Key::Enter, "0", Key::Enter, "y"});
  EXPECT_THROW(InputObservation(), KeyScriptExhausted);
  // The blanks fill the row to 80 columns: nothing may remain of the hours and minutes prompts.
  EXPECT_EQ(Text(8), "Date  (UT)  : 1996. 3. 1.  0" + std::string(52, ' '));
}

TEST_F(InputObservationTest, EveryEntryIsAskedUntilItsRuleIsMet) {
  struct Stored {
    Step step;
    // Typed in order, the last being the accepted one. Key codes that begin with a zero byte need
    // a string built with its length, since a plain literal would end at that byte.
    std::vector<std::string> tries;
    // One for each refused try: "9" and "abc" are refused before "[9.5", which makes 2.
    int beeps;
    // Compared with its padding: texts are filled with blanks to the width of their field, so
    // "100" is stored as "100 ".
    const char* stored;  // the field's text
  };
  const Stored cases[] = {
      {kBrightness, {"9", "abc", "[9.5"}, 2, "[9.5  "},
      {kBrightness, {"[11.5:"}, 0, "[11.5:"},
      {kBrightness, {"11.5["}, 0, "[11.5 "},  // the mark goes first wherever it was typed
      {kBrightness, {"9.5:"}, 0, "9.5:  "},
      {kReference, {"a\r"}, 0, "A\r"},
      {kReference, {"\r"}, 0, "  "},
      {kMethod, {"\r"}, 0, " "},
      {kMethod, {std::string("\0H", 2) + "m"}, 0, "M"},  // a cursor key is no letter
      {kAperture, {"10", "1x0", "100"}, 2, "100 "},
      {kComa, {"12", ">1.5"}, 1, ">1.5 "},
      {kComa, {"0.5"}, 0, "0.5  "},
      {kTail, {""}, 0, "     "},
      {kTail, {"x", ">1"}, 1, ">1   "},
      {kFst, {"12", "12x", "123"}, 2, "123"},
      {kCode, {"AB"}, 0, "AB   "},
      {kFocalRatio, {"4"}, 0, "4 "},
  };
  // Picks the field that belongs to a step. The default stands for the focal ratio, so a case for
  // a step not listed here would be compared with the wrong field.
  const auto field = [](const ObservationRecord& o, Step step) -> std::string {
    switch (step) {
      case kBrightness:
        return o.brightness.str();
      case kReference:
        return o.magnitude_reference.str();
      case kMethod:
        return o.magnitude_method.str();
      case kAperture:
        return o.aperture.str();
      case kComa:
        return o.coma_diameter.str();
      case kTail:
        return o.tail_length.str();
      case kFst:
        return o.fst.str();
      case kCode:
        return o.observer_code.str();
      default:
        return o.focal_ratio.str();
    }
  };
  for (const Stored& c : cases) {
    // Each case must begin without a file, as the check below expects exactly one record.
    std::filesystem::remove(PathOf("Vds.dat"));
    // The count runs on over all calls, so it is cleared for each case.
    sound.beeps = 0;
    KeyScript keys;
    Type(keys, With(c.step, c.tries));
    InputObservation();
    const std::string label = std::to_string(c.step) + " " + c.tries.back();
    ASSERT_EQ(StoredRecords().size(), 1u) << label;
    EXPECT_EQ(field(StoredRecords()[0], c.step), c.stored) << label;
    EXPECT_EQ(sound.beeps, c.beeps) << label;
    EXPECT_TRUE(keys.Finished()) << label;
  }
}

TEST_F(InputObservationTest, DateAndTimeAreAskedUntilTheyAreValid) {
  struct Case {
    Step step;
    // The last try is the value HaleBopp() gives for that step. Whatever was refused before it,
    // the stored record must therefore be the same in every case.
    std::vector<std::string> tries;
    int beeps;
  };
  const Case cases[] = {
      {kDay, {"32", "0", "x", "1"}, 3},
      {kMonth, {"13", "0", "3"}, 2},
      // A year that is not a whole number is asked again, like a short one.
      {kYear, {"96", "19x6", "19.6", "1996"}, 3},
      {kHours, {"24", "-1", "1"}, 2},
      {kMinutes, {"60", "x", "30"}, 2},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(PathOf("Vds.dat"));
    sound.beeps = 0;
    KeyScript keys;
    Type(keys, With(c.step, c.tries));
    InputObservation();
    // The whole record is compared, so a refused try that left something in another field would
    // show up as well.
    const ObservationRecordBytes bytes = EncodeObservationRecord(StoredHaleBopp());
    EXPECT_EQ(StoredBytes(0), std::vector<std::uint8_t>(bytes.begin(), bytes.end())) << c.tries.front();
    EXPECT_EQ(sound.beeps, c.beeps) << c.tries.front();
  }
}

TEST_F(InputObservationTest, NothingIsStoredWhenTheUserLeavesOrTheDiskIsFull) {
  WriteRecords({"Old"});
  // The bytes at the start serve both halves of the test; the comparison at the end covers the
  // refusal at the question and the full disk.
  const std::vector<std::uint8_t> before = ReadFileBytes(PathOf("Vds.dat"));
  {
    KeyScript keys;
    // Yes is preselected, so one step to the right reaches No.
    Type(keys, HaleBopp(), {Key::Right, Key::Enter});  // No
    InputObservation();
    EXPECT_TRUE(keys.Finished());
    EXPECT_TRUE(Shows(1, 22, "Take over data ?    Yes        No "));
  }
  // Exactly the amount the form takes when it opens. The figure drops to 0 and the notice comes
  // before any entry, so the single RETURN only closes the notice.
  FreeDiskBytes = 316;
  KeyScript keys{Key::Enter};
  InputObservation();
  EXPECT_TRUE(Shows(24, 16, "   Disk full !! "));
  EXPECT_EQ(FreeDiskBytes, 0);
  EXPECT_EQ(ReadFileBytes(PathOf("Vds.dat")), before);
}

TEST_F(InputObservationTest, TheFileIsBegunWithTheObservationOrTheFailureIsShown) {
  {
    KeyScript keys;
    Type(keys, HaleBopp());
    InputObservation();
    // There was no Vds.dat before, so storing the first observation also creates the file, without
    // a placeholder record.
    EXPECT_EQ(StoredNames(), std::vector<std::string>{"Hale-Bopp"});
  }
  std::filesystem::remove(PathOf("Vds.dat"));
  // A name that cannot be a file is said before the form, so nothing typed is lost.
  std::filesystem::create_directory(PathOf("Vds.dat"));
  // The one key closes the notice. Had the form opened, the test would see its picture and not the
  // message.
  KeyScript keys{Key::Enter};
  InputObservation();
  EXPECT_TRUE(Shows(16, 15, "Error in filename Vds.dat - read only"));
  EXPECT_EQ(sound.beeps, 1);
  EXPECT_TRUE(keys.Finished());
}

// Another ORBIVEX program at work on the file (an import, say): the screen
// says so and offers to try again, with the observation kept in hand.
TEST_F(InputObservationTest, AFileInUseKeepsTheObservationUntilTheUserTriesAgainOrGivesUp) {
  WriteRecords({"Old"});
  const std::vector<std::uint8_t> before = ReadFileBytes(PathOf("Vds.dat"));
  // Holds the file's lock as another program would, from here until Release() is called.
  LockHeldElsewhere import(PathOf("Vds.dat"));
  // Run from within the key script, because the question is on the screen only until the next key
  // answers it.
  const auto asked = [this] {
    EXPECT_TRUE(Shows(13, 15, "Vds.dat is in use by another ORBIVEX program"));
    EXPECT_TRUE(Shows(13, 17, "Try again = [RETURN]          Give up = [ESC]"));
  };
  {
    KeyScript keys;
    // Yes meets the lock and the question appears. The y is no answer to it, RETURN tries again
    // and finds the file still locked, and ESC gives up.
    Type(keys, HaleBopp(), {Key::Enter, Meanwhile{asked}, "y", Key::Enter, Meanwhile{asked}, Key::Esc});
    InputObservation();
    EXPECT_TRUE(keys.Finished());
  }
  EXPECT_EQ(ReadFileBytes(PathOf("Vds.dat")), before);
  // The screen waited a second each time before it asked, and rang.
  EXPECT_EQ(sound.beeps, 2);
  EXPECT_EQ(sound.paused_ms, 2 * (1000 + 300));
  KeyScript keys;
  // The lock is released while the question stands, so the RETURN that follows succeeds with the
  // observation already typed; no entry is asked for twice.
  Type(keys, HaleBopp(), {Key::Enter, Meanwhile{[&] { import.Release(); }}, Key::Enter});
  InputObservation();
  EXPECT_TRUE(keys.Finished());
  ASSERT_EQ(StoredNames(), (std::vector<std::string>{"Hale-Bopp", "Old"}));
  EXPECT_EQ(EncodeObservationRecord(StoredRecords()[0]), EncodeObservationRecord(StoredHaleBopp()));
}

// ESC in any field after the name ends the form there and goes to the
// question; what was typed is kept on Yes, the fields not yet typed empty.
TEST_F(InputObservationTest, EscEndsTheFormAndTheQuestionKeepsWhatWasTyped) {
  const ObservationRecord full = StoredHaleBopp();
  // The fields before the brightness.
  ObservationRecord up_to_method{};
  // Everything not copied here stays empty or zero, as the form must store fields it never
  // reached.
  up_to_method.comet_name = full.comet_name;
  up_to_method.provisional_designation = full.provisional_designation;
  up_to_method.observer_code = full.observer_code;
  up_to_method.obs_year = full.obs_year;
  up_to_method.obs_month = full.obs_month;
  up_to_method.obs_day = full.obs_day;
  up_to_method.day_thousandths = full.day_thousandths;
  up_to_method.magnitude_method = full.magnitude_method;
  ObservationRecord first_remark = full;
  // The fourth remark is never reached in that case, so it has to be empty again.
  first_remark.remarks[3] = "";
  struct Case {
    const char* what;
    Step escape_at;  // kStepCount: in the second remark
    // Ends with ESC and the RETURN that says Yes. The text in the field where ESC is pressed is
    // dropped: neither the "9" nor the "sec" may appear in the record.
    std::vector<KeyStep> then;
    ObservationRecord stored;
  };
  const Case cases[] = {
      {"in the brightness", kBrightness, {"9", Key::Esc, Key::Enter}, up_to_method},
      {"in the method's letter",
       kMethod,
       {Key::Esc, Key::Enter},
       [&] {
         // ESC comes at the method itself, so the date and time before it are kept and the method
         // is not.
         ObservationRecord o = up_to_method;
         o.magnitude_method = "";
         return o;
       }()},
      {"in the second remark",
       kStepCount,
       {"Example observation", Key::Enter, "sec", Key::Esc, Key::Enter},
       first_remark},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(PathOf("Vds.dat"));
    KeyScript keys;
    TypeUntil(keys, HaleBopp(), c.escape_at);
    for (const KeyStep& key : c.then) keys.Add({key});
    InputObservation();
    EXPECT_TRUE(keys.Finished());
    ASSERT_EQ(StoredRecords().size(), 1u);
    const ObservationRecordBytes bytes = EncodeObservationRecord(c.stored);
    EXPECT_EQ(StoredBytes(0), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  }
  // A brightness of "9" rings when it is ended with RETURN; left with ESC it is not checked at
  // all.
  EXPECT_EQ(sound.beeps, 0);
}

// Before the date and time are given there is nothing to keep an
// observation by: Yes asks for them, and ESC there asks the question again.
TEST_F(InputObservationTest, EscBeforeTheDateAsksForItOnYes) {
  WriteRecords({"Old"});
  const std::vector<std::uint8_t> before = ReadFileBytes(PathOf("Vds.dat"));
  {
    KeyScript keys;
    TypeUntil(keys, HaleBopp(), kYear);
    // ESC in a half-typed year: day and month were given, but the date is not complete.
    keys.Add({"19", Key::Esc});
    // Yes starts again at the day, although one had been typed before. ESC at the month returns to
    // the question, where the keys run out.
    keys.Add({Key::Enter, "1", Key::Enter, Key::Esc});  // Yes, a day, then ESC again
    EXPECT_THROW(InputObservation(), KeyScriptExhausted);
    EXPECT_TRUE(Shows(1, 22, "Take over data ?    Yes        No "));
  }
  {
    KeyScript keys;
    TypeUntil(keys, HaleBopp(), kYear);
    // ESC in the year, Yes, ESC at the day, then No: the form can still be left without giving a
    // date.
    keys.Add({Key::Esc, Key::Enter, Key::Esc, Key::Right, Key::Enter});  // then No
    InputObservation();
    EXPECT_TRUE(keys.Finished());
    EXPECT_EQ(ReadFileBytes(PathOf("Vds.dat")), before);
  }
  KeyScript keys;
  TypeUntil(keys, HaleBopp(), kDesignation);
  // ESC straight after the name, then Yes, with no date known yet.
  keys.Add({Key::Esc, Key::Enter});
  // Only date, time and their confirmation are asked for; the observation is then stored without
  // putting the question again.
  keys.Add({"1", Key::Enter, "3", Key::Enter, "1996", Key::Enter, "1", Key::Enter, "30", Key::Enter, "y"});
  InputObservation();
  EXPECT_TRUE(keys.Finished());
  ObservationRecord expected{};
  // The name is compared at its full width of 32, blanks included; all fields never typed stay
  // empty or zero.
  expected.comet_name = PadRight("Hale-Bopp", 32);
  expected.obs_year = 1996;
  expected.obs_month = 3;
  expected.obs_day = 1;
  // 1:30 is 90 of 1440 minutes, or 62.5 thousandths, rounded up.
  expected.day_thousandths = 63;
  const ObservationRecordBytes bytes = EncodeObservationRecord(expected);
  EXPECT_EQ(StoredBytes(0), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Hale-Bopp", "Old"}));
}

TEST_F(InputObservationTest, EscInTheNameLeavesAtOnce) {
  // No answer follows the ESC: without a complete name there is no question about keeping the
  // data.
  KeyScript keys{"Hale", Key::Esc};
  InputObservation();
  EXPECT_TRUE(keys.Finished());
  EXPECT_FALSE(std::filesystem::exists(PathOf("Vds.dat")));
}

// A value typed is shown as it is stored, with blanks where the dots were.
TEST_F(InputObservationTest, TypedTextsAreWrittenBackWithoutTheirDots) {
  {
    KeyScript keys;
    // The keys end at the day, when name and designation have been accepted and written back.
    TypeUntil(keys, HaleBopp(), kDay);
    EXPECT_THROW(InputObservation(), KeyScriptExhausted);
  }
  EXPECT_EQ(Text(3), PadRight(Placed({{1, "Comet       : Hale-Bopp"}, {50, "Prov. Name  : C/1995 O1"}}), 80));
  KeyScript keys;
  TypeUntil(keys, HaleBopp(), kStepCount);
  // One remark only, so that the first is shown as accepted and the second still waits for its
  // text.
  keys.Add({"seen", Key::Enter});
  EXPECT_THROW(InputObservation(), KeyScriptExhausted);
  EXPECT_EQ(Text(1), PadRight("Remarks     :seen", 80));
  // The open field keeps its 50 dots, so only a finished entry loses them.
  EXPECT_EQ(Text(2), PadRight("            :" + Repeated(50, '.'), 80));
}

}  // namespace
