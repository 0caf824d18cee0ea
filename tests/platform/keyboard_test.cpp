#include <gtest/gtest.h>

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

}  // namespace
