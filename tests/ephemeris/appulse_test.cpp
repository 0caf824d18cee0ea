// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/appulse.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ephemeris/run.h"
#include "ephemeris/state.h"
#include "ephemeris_test.h"
#include "orbit_fields.h"
#include "platform/dos.h"
#include "platform/pascal_text.h"
#include "platform/real48.h"

namespace {

class AppulseTest : public EphemerisTest {
 protected:
  AppulseTest() {
    WriteElementsFile();
    AppulseDistance = 0.5;
  }

  void WriteObjects(const std::vector<std::string>& lines) const {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    WriteFileBytes(dir.path() + "Objects.txt", {text.begin(), text.end()});
  }

  // The lines of Encount.txt, each of which must end in CR LF.
  std::vector<std::string> EncounterLines() const {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(dir.path() + "Encount.txt");
    const std::string text(bytes.begin(), bytes.end());
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = text.find("\r\n", start);
      EXPECT_NE(end, std::string::npos) << "a line without CR LF";
      if (end == std::string::npos) break;
      lines.push_back(text.substr(start, end - start));
      start = end + 2;
    }
    return lines;
  }
  bool EncounterFileExists() const { return FileNameExists(dir.path() + "Encount.txt"); }

  // The comet picked, the request screen changed by `request` and started,
  // the search run with `during` typed while it runs, and RETURN after it.
  static void Search(std::initializer_list<KeyStep> request, std::initializer_list<KeyStep> during = {}) {
    KeyScript keys{Key::Enter};
    keys.Add(request);
    keys.Add({Key::Esc});
    keys.Add(during);
    keys.Add({Idle{kAppulseSteps}, Key::Enter});
    FindAppulses();
    EXPECT_TRUE(keys.Finished());
  }
};

// An object of the objects file, in its fixed columns, at the comet's place
// of `row` as near as the columns can hold it (within 0.05 deg).
std::string ObjectAt(const char* name, const EphemerisRow& row) {
  const int tenths = static_cast<int>((row.ra_minutes + row.ra_seconds / 60.0) * 10);
  char line[64];
  std::snprintf(line, sizeof line, "%-5s  %02d %02d.%d   %c%02d %02d", name, row.ra_hours, tenths / 10, tenths % 10,
                row.dec_degrees < 0 ? '-' : '+', std::abs(row.dec_degrees), row.dec_minutes);
  return line;
}

// Near the south pole, where the comet never comes in these tests.
const std::string kFarObject = "FAR    12 00.0   -89 00";

const std::vector<KeyStep> kFortyPositions = {Key::Down, "k", "40", Key::Enter};

TEST_F(AppulseTest, ObjectsOnThePathInModesUAndE) {
  struct Case {
    const char* mode;
    std::vector<KeyStep> request;
  };
  const Case cases[] = {
      {"U", {Key::Down, Key::Down, Key::Down, Key::Down}},
      {"E", {Key::Down, Key::Down, Key::Down, Key::Down, "k", "E"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // The run of the same request tells where the comet stands on each date.
    // It moves about 1.5 deg a day in March 1997, so an object within 0.05
    // deg of one date's place is more than 0.5 deg from the next date's.
    {
      KeyScript keys{Key::Enter, Key::Enter};
      for (const KeyStep& key : c.request) keys.Add({key});
      for (const KeyStep& key : kFortyPositions) keys.Add({key});
      keys.Add({Key::Esc});
      CalculateEphemeris();
    }
    ASSERT_EQ(PositionCount, 40);
    std::vector<EphemerisRow> run(EphemerisTable.begin(), EphemerisTable.begin() + 40);
    // Two objects on the 12th date, in file order; D near 0 h of RA.
    WriteObjects({ObjectAt("A", run[2]), ObjectAt("C", run[11]), kFarObject, ObjectAt("B", run[11]),
                  ObjectAt("D", run[19]), ObjectAt("E", run[29])});
    {
      KeyScript keys{Key::Enter};
      for (const KeyStep& key : c.request) keys.Add({key});
      keys.Add({Key::Esc, Idle{kAppulseSteps}, Key::Enter});
      FindAppulses();
    }
    EXPECT_FALSE(EphemerisReady);
    EXPECT_EQ(TableRow(1).row_year, 0);
    const std::vector<std::string> lines = EncounterLines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "Object  Date    Distance(\xF8)   Koordinates      Altitude   Comet");
    EXPECT_EQ(lines[1], std::string(50, ' '));
    const struct {
      const char* name;
      int date;
    } expected[] = {{"A", 3}, {"C", 12}, {"B", 12}, {"D", 20}, {"E", 30}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
      const std::string& line = lines[i + 2];
      SCOPED_TRACE(line);
      const EphemerisRow& row = run[static_cast<std::size_t>(expected[i].date - 1)];
      const double distance = ParseReal(line.substr(18, 5)).value_or(99);
      EXPECT_LE(distance, 0.05);
      // Everything but the distance as the run has it for that date.
      DeepSkyObject object{};
      object.name = PadRight(expected[i].name, 5);
      EXPECT_EQ(line, AppulseLine(object, {row.row_day, row.row_month, row.row_year, 0}, distance,
                                  {row.ra_hours, row.ra_minutes, row.ra_seconds},
                                  {row.dec_degrees, row.dec_minutes, row.dec_seconds}, row.altitude,
                                  CurrentComet.comet_name, CurrentComet.provisional_designation));
    }
  }
  // The final counters wait for RETURN.
  EXPECT_EQ(ScreenPicture(),
            Picture({"", "", "", "", " ORBIVEX seek appulses   [ESC] = Stop", "", "365 days calculated", "",
                     "  5 appulses found", "", "", "", "", "", "", "", "Please press [RETURN]"}));
}

TEST_F(AppulseTest, EscStopsAfterTheDateInProgressAndKeepsItsLines) {
  Prepare({});
  {
    KeyScript no_keys;
    RunEphemeris();
  }
  WriteObjects({ObjectAt("A", TableRow(3)), ObjectAt("B", TableRow(12)), ObjectAt("C", TableRow(13))});
  Search({}, {Idle{11}, Key::Esc});
  EXPECT_TRUE(Shows(1, 7, " 12 days calculated"));
  EXPECT_TRUE(Shows(1, 9, "  2 appulses found "));
  const std::vector<std::string> lines = EncounterLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2].substr(0, 16), "A     1997  3  3");
  EXPECT_EQ(lines[3].substr(0, 16), "B     1997  3 12");
}

TEST_F(AppulseTest, AFullDiskIsReportedAndTheSearchGoesOn) {
  Prepare({});
  {
    KeyScript no_keys;
    RunEphemeris();
  }
  WriteObjects({ObjectAt("A", TableRow(3)), ObjectAt("B", TableRow(12))});
  FreeDiskBytes = 100;                 // enough for the first line's estimate, not the second's
  Search({}, {Idle{11}, Key::Enter});  // RETURN on the panel at the 12th date
  EXPECT_EQ(EncounterLines().size(), 4u);
  // The search's own screen is back after the disk-full panel.
  EXPECT_EQ(ScreenPicture(),
            Picture({"", "", "", "", " ORBIVEX seek appulses   [ESC] = Stop", "", "365 days calculated", "",
                     "  2 appulses found", "", "", "", "", "", "", "", "Please press [RETURN]"}));
}

// The list of the search before goes, and the screen says so.
TEST_F(AppulseTest, NothingFoundLeavesNoList) {
  WriteObjects({kFarObject});
  for (const bool old_list : {true, false}) {
    if (old_list) WriteFileBytes(dir.path() + "ENCOUNT.TXT", {'o', 'l', 'd'});
    Search({});
    EXPECT_TRUE(Shows(1, 9, "  0 appulses found "));
    EXPECT_EQ(Text(15), PadRight(old_list ? "No appulse found: Encount.txt deleted" : "No appulse found", 80));
    EXPECT_TRUE(Shows(1, 17, "Please press [RETURN]"));
    EXPECT_FALSE(EncounterFileExists());
  }
}

// The list is written beside the old one and takes its place when the
// search is over: a failed write leaves the old list as it was.
TEST_F(AppulseTest, AListThatCannotBeWrittenKeepsTheOldOne) {
  Prepare({});
  {
    KeyScript no_keys;
    RunEphemeris();
  }
  WriteObjects({ObjectAt("A", TableRow(3))});
  WriteFileBytes(dir.path() + "Encount.txt", {'o', 'l', 'd'});
  {
    FailingWrites no_writes(0);
    KeyScript keys{Key::Enter, Key::Esc, Idle{kAppulseSteps}, Key::Enter};  // RETURN after the notice
    FindAppulses();
    EXPECT_TRUE(keys.Finished());
  }
  EXPECT_TRUE(Shows(1, 9, "  1 appulses found "));
  EXPECT_TRUE(Shows(16, 15, "File not written, it is kept as it was "));
  EXPECT_EQ(ReadFileBytes(dir.path() + "Encount.txt"), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
  std::set<std::string> names;  // and no scratch file is left
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.insert(entry.path().filename());
  EXPECT_EQ(names, (std::set<std::string>{"Encount.txt", "Komet.dat", "Objects.txt"}));
}

TEST_F(AppulseTest, OnlyTheFirst250ObjectsAreSearchedAndTheScreenSaysSo) {
  Prepare({});
  {
    KeyScript no_keys;
    RunEphemeris();
  }
  std::vector<std::string> lines(250, kFarObject);
  lines.push_back(ObjectAt("LAST", TableRow(3)));
  WriteObjects(lines);
  Search({});
  EXPECT_TRUE(Shows(1, 11, "Only the first 250 objects of the file are searched"));
  EXPECT_FALSE(EncounterFileExists());

  lines.pop_back();
  WriteObjects(lines);
  Search({});
  EXPECT_EQ(Text(11), std::string(80, ' '));
}

TEST_F(AppulseTest, ObjectFileMissing) {
  TableRow(1).row_year = 1997;
  EphemerisReady = true;
  KeyScript keys{Key::Enter};
  FindAppulses();
  EXPECT_TRUE(Shows(1, 7, "Object file not found"));
  EXPECT_TRUE(Shows(1, 21, "Please press [RETURN]"));
  EXPECT_TRUE(keys.Finished());
  EXPECT_TRUE(EphemerisReady);
  EXPECT_EQ(TableRow(1).row_year, 1997);
}

// --- Against an independent computation ---------------------------------------

// appulse_reference.csv, written by make_appulse_reference.py from a rigorous
// two-body computation of the comet's path.
struct Reference {
  CometRecord comet;
  RequestedSeries series{};
  double limit = 0;
  std::vector<DeepSkyObject> objects;
  std::vector<std::string> appulses;  // "name year-month-day"
};

std::string PairText(std::string_view name, int year, int month, int day) {
  return std::string(name) + " " + std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day);
}

Reference ReadReference() {
  std::ifstream in(EPHEMERIS_FIXTURES "/appulse_reference.csv");
  Reference r;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t comma = line.find(',');
    const std::string kind = line.substr(0, comma);
    const std::string rest = line.substr(comma + 1);
    std::vector<std::string> f;
    std::istringstream fields(rest);
    for (std::string field; std::getline(fields, field, ',');) f.push_back(field);
    const auto real = [&](int i) { return Real48Round(std::stod(f[static_cast<std::size_t>(i)])); };
    const auto whole = [&](int i) { return static_cast<std::int16_t>(std::stoi(f[static_cast<std::size_t>(i)])); };
    if (kind == "comet") {
      r.comet.equinox = 2000;
      ReadOrbitFields(f, 1, r.comet);
    } else if (kind == "first") {
      r.series = {whole(2), whole(1), whole(0), 1, 365, 'U', 0, 0};
    } else if (kind == "limit") {
      r.limit = real(0);
    } else if (kind == "object") {
      r.objects.push_back(ParseDeepSkyLine(rest));
    } else if (kind == "appulse") {
      r.appulses.push_back(PairText(f[0], whole(1), whole(2), whole(3)));
    }
  }
  return r;
}

TEST(SearchAppulses, FindsThePairsOfAnIndependentComputation) {
  const Reference r = ReadReference();
  ASSERT_EQ(r.objects.size(), 10u);
  ASSERT_GT(r.appulses.size(), 50u);
  const ObservingSite site{52.5, -13.4, 0};
  TwilightLimits twilight{};
  const EphemerisRequest request = MakeEphemerisRequest(r.series, site, twilight);
  std::vector<std::string> found;
  std::string messages;
  const int dates = SearchAppulses(
      OrbitSetupFrom(r.comet), request, site, r.objects, r.limit, [&](std::string_view text) { messages += text; },
      [&](std::string_view text) { messages += text; },
      [&](const Appulse& a) { found.push_back(PairText(a.object->name.str(), a.date.year, a.date.month, a.date.day)); },
      [](int) { return true; });
  EXPECT_EQ(dates, 365);
  EXPECT_EQ(messages, "");
  EXPECT_EQ(found, r.appulses);
}

}  // namespace
