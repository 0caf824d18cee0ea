// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/element_export_screen.h"

#include <functional>
#include <string>
#include <vector>

#include "elements/comet_record.h"
#include "platform/record_file.h"
#include "tool_screen_test.h"
#include "tools/element_export.h"

namespace {

CometRecord Comet(const char* name, const char* designation, double equinox, std::int16_t year, std::int16_t month,
                  double day, double q, double e, double peri, double node, double incl, double m0, double n) {
  CometRecord comet;
  comet.comet_name = PadCometName(name);
  comet.provisional_designation = PadDesignation(designation);
  comet.equinox = equinox;
  comet.perihelion_year = year;
  comet.perihelion_month = month;
  comet.perihelion_day = day;
  comet.perihelion_distance = q;
  comet.eccentricity = e;
  comet.arg_perihelion = peri;
  comet.ascending_node = node;
  comet.inclination = incl;
  comet.magnitude_m0 = m0;
  comet.magnitude_n = n;
  return comet;
}

const CometRecord kHaleBopp =
    Comet("Hale-Bopp", "C/1995 O1", 2000, 1997, 3, 29.028, 0.926906, 0.994893, 130.7391, 281.8153, 89.7307, -2, 4);
const CometRecord kHalley =
    Comet("Halley", "1P", 1950, 1986, 2, 9.7695, 0.587096, 0.967267, 111.8466, 58.1440, 162.2393, 5.5, 10);

using Layout = std::function<std::vector<std::string>(const CometRecord&)>;

class ExportTest : public ToolScreenTest {
 protected:
  ExportTest() {
    RecordFile out(kCometRecordSize);
    EXPECT_TRUE(out.Create(PathOf("Komet.dat")));
    WriteCometRecord(out, 0, kHaleBopp);
    WriteCometRecord(out, 1, kHalley);
    // The export takes the configured elements file, whatever menu was open.
    ActiveFileName = "Vds";
  }

  // The file named "comets", then the comets of records 1 and 0, as the
  // picker offers them: the highlight starts on the last record.
  static void ExportBoth(void (*export_function)()) {
    KeyScript keys{"comets", Key::Enter, Key::Enter, Key::Enter, Key::Up, Key::Enter, Key::Esc};
    export_function();
    EXPECT_TRUE(keys.Finished());
  }
};

TEST_F(ExportTest, EachExportWritesItsLayoutForEveryCometPicked) {
  struct Case {
    const char* what;
    void (*export_function)();
    Layout layout;
  };
  const Case cases[] = {
      {"Dance", ExportForDance, [](const CometRecord& c) { return std::vector<std::string>{DanceLine(c)}; }},
      {"GUIDE", ExportForGuide, [](const CometRecord& c) { return std::vector<std::string>{GuideLine(c)}; }},
      {"ECU", ExportForEcu,
       [](const CometRecord& c) {
         const auto lines = EcuLines(c);
         return std::vector<std::string>(lines.begin(), lines.end());
       }},
      {"Skymap", ExportForSkymap, [](const CometRecord& c) { return std::vector<std::string>{SkymapLine(c)}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EraseFile(PathOf("comets.txt"));
    ActiveFileName = "Vds";
    ExportBoth(c.export_function);
    std::vector<std::string> expected = c.layout(kHalley);
    for (const std::string& line : c.layout(kHaleBopp)) expected.push_back(line);
    EXPECT_EQ(ReadText("comets.txt"), DosText(expected));
    EXPECT_EQ(ActiveFileName, "Komet");
    EXPECT_TRUE(ScreenDirty);
  }
  // The lengths the planetarium programs read.
  EXPECT_EQ(DanceLine(kHalley).size(), 99u);
  EXPECT_EQ(GuideLine(kHalley).size(), 151u);
}

TEST_F(ExportTest, AnExistingFileIsAppendedToOnNAndWrittenAnewOnY) {
  WriteText("comets.txt", {"kept"});
  {
    KeyScript keys{"comets", Key::Enter, "n", Key::Enter, Key::Esc};
    ExportForDance();
  }
  EXPECT_EQ(ReadText("comets.txt"), DosText({"kept", DanceLine(kHalley)}));
  {
    KeyScript keys{"comets", Key::Enter, "Y", Key::Up, Key::Enter, Key::Esc};
    ExportForDance();
  }
  EXPECT_EQ(ReadText("comets.txt"), DosText({DanceLine(kHaleBopp)}));
  // ESC at the question leaves the file as it is.
  {
    KeyScript keys{"comets", Key::Enter, Key::Esc};
    ExportForDance();
    EXPECT_TRUE(keys.Finished());
  }
  EXPECT_EQ(ReadText("comets.txt"), DosText({DanceLine(kHaleBopp)}));
}

TEST_F(ExportTest, NameDialogAndThePromptAfterAComet) {
  {
    KeyScript keys{"ab"};
    EXPECT_THROW(ExportForSkymap(), KeyScriptExhausted);
  }
  // The dialog's panel starts at column 10, row 8.
  EXPECT_EQ(ScreenPicture(), Picture({"", "", "", "", "", "", "", "",
                                      Row({{10, " Please enter name of converted file (without .\?\?\?) "}}), "",
                                      Row({{24, "ab......"}}), "", "", "", "", "", Row({{24, "[RETURN] = Exit   "}})}));

  KeyScript keys{"ab", Key::Enter, Key::Enter};
  EXPECT_THROW(ExportForSkymap(), KeyScriptExhausted);
  EXPECT_TRUE(Shows(1, 23, "Exit = [ESC]      Continue = [RETURN]"));
  EXPECT_EQ(Text(1), std::string(80, ' '));
}

TEST_F(ExportTest, RefusedNamesAndAnEmptyName) {
  // A name in a folder that does not exist cannot be made; it is asked again.
  KeyScript keys{"no/such", Key::Enter, Key::Enter};
  ExportForEcu();
  EXPECT_TRUE(keys.Finished());
  EXPECT_EQ(sound.beeps, 1);
  EXPECT_EQ(sound.paused_ms, 500 + 300);
  EXPECT_FALSE(FileNameExists(PathOf("no")));
  EXPECT_EQ(ActiveFileName, "Vds");
}

TEST_F(ExportTest, FreeSpaceRunningOut) {
  // The first estimate is taken, the second, for the first comet, is not.
  FreeDiskBytes = 81;
  KeyScript keys{"comets", Key::Enter, Key::Enter};
  ExportForDance();
  EXPECT_TRUE(Shows(15 + 9, 15 + 1, "   Disk full !! "));
  EXPECT_EQ(ReadText("comets.txt"), "");
}

// Each comet is in the file as soon as it is picked, before the user is
// done: an export that stops there leaves the comets picked so far.
TEST_F(ExportTest, EveryPickIsInTheFileAtOnce) {
  struct Case {
    const char* answer;
    std::vector<std::string> lines;
  };
  for (const Case& c : {Case{"n", {"kept", DanceLine(kHalley)}}, Case{"y", {DanceLine(kHalley)}}}) {
    SCOPED_TRACE(c.answer);
    WriteText("comets.txt", {"kept"});
    KeyScript keys{"comets", Key::Enter, c.answer, Key::Enter};  // Halley, then stopped at the prompt
    EXPECT_THROW(ExportForDance(), KeyScriptExhausted);
    EXPECT_TRUE(Shows(1, 23, "Exit = [ESC]      Continue = [RETURN]"));
    EXPECT_EQ(ReadText("comets.txt"), DosText(c.lines));
  }
  // Written anew, the old file stays until the first comet is picked.
  WriteText("comets.txt", {"kept"});
  KeyScript keys{"comets", Key::Enter, "y"};
  EXPECT_THROW(ExportForDance(), KeyScriptExhausted);
  EXPECT_EQ(ReadText("comets.txt"), DosText({"kept"}));
}

TEST_F(ExportTest, AWriteThatFailsKeepsTheCometsWrittenAndSaysSo) {
  FailingWrites one_write(1);  // the first comet's line
  KeyScript keys{"comets", Key::Enter, Key::Enter, Key::Enter, Key::Up, Key::Enter, Key::Enter};
  ExportForDance();
  EXPECT_TRUE(keys.Finished());
  EXPECT_TRUE(Shows(16, 15, "File not written, it is kept as it was "));
  EXPECT_EQ(ReadText("comets.txt"), DosText({DanceLine(kHalley)}));
}

}  // namespace
