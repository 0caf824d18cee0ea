// SPDX-License-Identifier: GPL-3.0-or-later
// The SVG writer: one element or tag a line, texts and attribute values
// escaped for XML, every element left open closed; the file written beside
// its name in one transfer, or the old one left as it was.
#include "platform/svg_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/file_lock.h"
#include "platform/test_doubles.h"
#include "platform/whole_transfer.h"

namespace {

TEST(SvgWriter, OneElementOrTagALineWithTextsEscapedAndWhatIsOpenClosed) {
  SvgWriter svg({{"width", "100"}, {"height", "50"}});
  svg.Add(SvgTitle("Tom & Jerry <\"A'B\">"));
  svg.Open("g", {{"class", "stars"}});
  svg.Add(SvgElement("circle", {{"cx", SvgNumber(10)}, {"cy", SvgNumber(12.345)}, {"r", "2"}},
                     SvgTitle("HIP 1 \u2022 7.5")));
  svg.Add(SvgElement("text", {{"font-family", "A \"B\""}}, SvgText("a < b") + SvgElement("tspan", {})));
  svg.Close();
  svg.Open("g", {});
  svg.Add(SvgElement("rect", {}));
  EXPECT_EQ(svg.Document(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"100\" height=\"50\">\r\n"
            "<title>Tom &amp; Jerry &lt;&quot;A&apos;B&quot;&gt;</title>\r\n"
            "<g class=\"stars\">\r\n"
            "<circle cx=\"10.0\" cy=\"12.3\" r=\"2\"><title>HIP 1 \u2022 7.5</title></circle>\r\n"
            "<text font-family=\"A &quot;B&quot;\">a &lt; b<tspan/></text>\r\n"
            "</g>\r\n"
            "<g>\r\n"
            "<rect/>\r\n"
            "</g>\r\n"
            "</svg>\r\n");
}

// An element written attribute by attribute reads as the one made from a
// list of attributes.
TEST(SvgWriter, ElementsWrittenInPlaceAreTheSameMarkup) {
  SvgWriter svg({});
  for (const double x : {1.25, 2.0})
    svg.Element("circle")
        .Attributes({{"class", "a&b"}, {"fill", "#000"}})
        .Number("cx", x)
        .Attribute("r", "3.5")
        .End("<title/>");
  svg.Element("path").Built("d", [](std::string& text) { text += "M1,2 Z"; }).Attribute("title", "\"<'>\"").End();
  std::string markup;
  SvgElementWriter(markup, "text").Number("x", -0.04).End("a &lt; b");
  EXPECT_EQ(svg.Document(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\">\r\n"
            "<circle class=\"a&amp;b\" fill=\"#000\" cx=\"1.3\" r=\"3.5\"><title/></circle>\r\n"
            "<circle class=\"a&amp;b\" fill=\"#000\" cx=\"2.0\" r=\"3.5\"><title/></circle>\r\n"
            "<path d=\"M1,2 Z\" title=\"&quot;&lt;&apos;&gt;&quot;\"/>\r\n"
            "</svg>\r\n");
  EXPECT_EQ(markup, SvgElement("text", {{"x", SvgNumber(-0.04)}}, {"a &lt; b"}).xml);
  EXPECT_EQ(markup, "<text x=\"-0.0\">a &lt; b</text>");
}

// Lets every write through and counts them.
class CountingWrites : public WriteGate {
 public:
  CountingWrites() { InstallWriteGate(this); }
  ~CountingWrites() override { InstallWriteGate(nullptr); }
  bool Allow(const std::string&) override {
    ++writes;
    return true;
  }
  int writes = 0;
};

TEST(SvgWriter, TheFileIsWrittenBesideItsNameInOneTransferOrLeftAsItWas) {
  ScratchDirectory dir;
  SvgWriter svg({});
  for (int i = 0; i < 2000; ++i) svg.Add(SvgElement("circle", {{"r", SvgNumber(i)}}));
  const std::vector<std::uint8_t> old = {'o', 'l', 'd'};
  WriteFileBytes(dir.path() + "chart.svg", old);
  const FileLock lock = TakenLock(dir.path() + "chart.svg");
  {
    FailingWrites failing(0);
    EXPECT_EQ(svg.WriteTo(dir.path() + "chart.svg"), SvgFileOutcome::kWriteFailed);
  }
  EXPECT_EQ(ReadFileBytes(dir.path() + "chart.svg"), old);
  EXPECT_EQ(svg.WriteTo(dir.path() + "nowhere/chart.svg"), SvgFileOutcome::kCannotReplace);
  {
    CountingWrites counting;
    EXPECT_EQ(svg.WriteTo(dir.path() + "chart.svg"), SvgFileOutcome::kWritten);
    EXPECT_EQ(counting.writes, 1);
  }
  const std::vector<std::uint8_t> written = ReadFileBytes(dir.path() + "chart.svg");
  EXPECT_EQ(std::string(written.begin(), written.end()), svg.Document());
  EXPECT_EQ(FindFiles(dir.path(), "*"), (std::vector<std::string>{".chart.svg.orbivex-lock", "chart.svg"}));
}

}  // namespace
