// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/cp437.h"
#include "platform/printer.h"
#include "platform/test_doubles.h"

namespace {

TEST(KeyScript, DeliversExtendedKeysAsZeroAndScanCode) {
  KeyScript keys{"k", Key::Down, Key::Esc};
  EXPECT_EQ(ReadKey(), 'k');
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), 'P');
  EXPECT_EQ(ReadKey(), 27);
  EXPECT_TRUE(keys.Finished());
  EXPECT_THROW(ReadKey(), KeyScriptExhausted);
}

TEST(KeyScript, IdlePollsReportNoKeyUntilTheyArePassed) {
  KeyScript keys{Idle{2}, Key::Esc};
  EXPECT_FALSE(KeyPressed());
  EXPECT_FALSE(KeyPressed());
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 27);
}

TEST(Cp437, MapsTheProgramsCharactersBothWays) {
  struct Case {
    std::uint8_t byte;
    char32_t unicode;
  };
  const Case cases[] = {{179, U'│'}, {218, U'┌'}, {219, U'█'}, {177, U'▒'},
                        {248, U'°'}, {132, U'ä'}, {225, U'ß'}, {'A', U'A'}};
  for (const auto& c : cases) {
    EXPECT_EQ(Cp437ToUnicode(c.byte), c.unicode) << int(c.byte);
    EXPECT_EQ(UnicodeToCp437(c.unicode), c.byte) << int(c.byte);
  }
  // The control range shows the PC's glyphs; typing them is not possible.
  EXPECT_EQ(Cp437ToUnicode(24), U'↑');
  EXPECT_EQ(Cp437ToUnicode(26), U'→');
  EXPECT_EQ(UnicodeToCp437(U'€'), std::nullopt);
}

TEST(Cp437, OutsideBytesReachTheTerminalOnlyAsValidTextWithoutControls) {
  struct Case {
    std::string bytes, shown;
  };
  const Case cases[] = {
      {"M\xc3\xbcller \xe2\x86\x92 \xf0\x9f\x8c\x9f\xc2\xa0", "M\xc3\xbcller \xe2\x86\x92 \xf0\x9f\x8c\x9f\xc2\xa0"},
      {"\x1b]0;title\x07\t\x7f", "\\x1b]0;title\\x07\\x09\\x7f"},
      {"C:\\dates", "C:\\\\dates"},
      // The C1 controls in their UTF-8 form, and bytes that are no UTF-8:
      // lone, cut short, over-long, a surrogate.
      {"\xc2\x9b"
       "31m\xc2\x85",
       "\\xc2\\x9b31m\\xc2\\x85"},
      {"\x9b\xe2\x82 \xc0\xaf \xed\xa0\x80", "\\x9b\\xe2\\x82 \\xc0\\xaf \\xed\\xa0\\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(TerminalSafe(c.bytes), c.shown) << c.shown;
}

TEST(Cp437, AQuotedLineIsCutAfterTwoHundredCharactersNeverInsideOne) {
  EXPECT_EQ(ShownLine(std::string(200, 'a')), std::string(200, 'a'));
  EXPECT_EQ(ShownLine(std::string(10'000'000, 'a')), std::string(200, 'a') + "...");
  // An umlaut of two bytes across the cut goes whole.
  EXPECT_EQ(ShownLine(std::string(199, 'a') + "\xc3\xbc" + "b"), std::string(199, 'a') + "...");
}

TEST(Printer, CollectsOnePrintoutIntoOneJob) {
  CapturingPrinter printer;
  EXPECT_TRUE(PrinterWrite(" "));
  EXPECT_TRUE(PrinterWrite("line\r\n"));
  EXPECT_TRUE(EndPrintout());
  EXPECT_EQ(printer.jobs, std::vector<std::string>{" line\r\n"});
  printer.connected = false;
  EXPECT_FALSE(PrinterWrite(" "));
  EXPECT_TRUE(EndPrintout());
  EXPECT_EQ(printer.jobs.size(), 1u);
}

// The system spooler, played by two scripts put first on the PATH.
TEST(Printer, SpoolerIsAskedInItsOwnWordsAndARefusedJobJustFails) {
  ScratchDirectory dir;
  const auto script = [&](const std::string& name, const std::string& text) {
    WriteFileBytes(dir.path() + name, std::vector<std::uint8_t>(text.begin(), text.end()));
    std::filesystem::permissions(dir.path() + name, std::filesystem::perms::owner_all);
  };
  script("lpstat",
         "#!/bin/sh\n[ \"$LC_ALL\" = C ] && echo 'system default destination: desk' ||"
         " echo 'Standardziel des Systems: desk'\n");
  script("lp", "#!/bin/sh\nexit 1\n");  // refuses without reading the job
  const std::string path = std::getenv("PATH");
  ::setenv("PATH", (dir.path() + ":" + path).c_str(), 1);
  InstallPrinterPort(nullptr);
  EXPECT_TRUE(PrinterAvailable());
  EXPECT_TRUE(PrinterWrite(std::string(1 << 20, 'x')));
  EXPECT_FALSE(EndPrintout());  // and the program is still there to say so
  ::setenv("PATH", path.c_str(), 1);
}

}  // namespace
