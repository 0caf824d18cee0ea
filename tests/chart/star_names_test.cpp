// SPDX-License-Identifier: GPL-3.0-or-later
// The names and figures of the stars: the first proper name of a star, its
// designations in the file's order, for the stars asked for; the figures'
// lines; lines that do not read left out; and what the installed package
// gives.
#include "chart/star_names.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chart/chart_sky.h"
#include "test_catalogues.h"

namespace {

TEST(StarNames, TakeTheFirstNameAndEveryDesignationOfAStar) {
  ScratchDirectory dir;
  // The two empty lists leave the star and deep-sky files without entries, and the three strings
  // fill the proper names, designations and figures in that order. The helper expects each mkdir
  // to succeed, so it can run only once for a given root.
  const std::string folder = WriteTestCatalogues(dir.path(), {}, {},
                                                 {"# star names by constellation\n"
                                                  "   677|_(\"Alpheratz\") 1,2,5,6\n"
                                                  "   677|_(\"Sirrah\") 23,37\r\n"
                                                  " 32349|_(\"Sirius\") 1\n"
                                                  "  5447|Mirach\n"  // no _("...")
                                                  "  9640|_(\"Alm\x01"
                                                  "ach\") 1\n"  // a control character
                                                  "   abc|_(\"Nobody\")\n"
                                                  "99999999|_(\"Too far\")\n"
                                                  "\n",
                                                  "   677|\u03b1_And\n"
                                                  "   677|21_And\n"
                                                  "  9640|\u03b31_And\n"
                                                  " 10176|59_And_A\n"
                                                  " 45836|37_Ly\n"  // as in stellarium-data 0.22: a cut abbreviation
                                                  "   841|_And\n",
                                                  ""});
  const StarNames names = ReadStarNames(folder, {677, 841, 5447, 9640, 10176, 45836});
  // Six stars are asked for, but a star gets an entry only when one of its lines reads. 5447 has
  // only a name without the _("...") form, 45836 only a two-letter abbreviation and 841 nothing
  // before the underscore, which leaves 677, 9640 and 10176.
  EXPECT_EQ(names.of_hip.size(), 3u);
  EXPECT_EQ(names.of_hip.at(677).proper, "Alpheratz");
  EXPECT_EQ(names.of_hip.at(677).designations, (std::vector<std::string>{"\u03b1 And", "21 And"}));
  EXPECT_FALSE(names.of_hip.count(32349));  // not asked for
  // The name with the control character is dropped, while the designation line still gives the
  // star its entry. The literal above is split after \x01 because the escape would otherwise take
  // the a and c of "ach" as further hex digits.
  EXPECT_EQ(names.of_hip.at(9640).proper, "");
  EXPECT_EQ(names.of_hip.at(9640).designations, std::vector<std::string>{"\u03b31 And"});
  // Each underscore turns into a space, not just the first.
  EXPECT_EQ(names.of_hip.at(10176).designations, std::vector<std::string>{"59 And A"});
}

TEST(ConstellationFigures, AreTheirLinesBetweenStars) {
  ScratchDirectory dir;
  const std::string folder = WriteTestCatalogues(dir.path(), {}, {},
                                                 {"", "",
                                                  "And 3  677 3092 3092 5447 9640 5447\n"
                                                  "\n"
                                                  "Ari 2  13209 9884 9884\n"  // a star short
                                                  "Tri 1  10064 x\n"          // no number
                                                  "Aqr2 1  109074 106278\n"   // no abbreviation
                                                  "Psc 0\n"
                                                  "Cet 1  8645 4128\n"});
  const std::vector<ConstellationFigure> figures = ReadConstellationFigures(folder);
  // The number after the abbreviation counts lines, so it calls for twice as many stars: "Ari 2"
  // needs four and has three. Cet comes last to show that reading goes on past the bad lines.
  ASSERT_EQ(figures.size(), 2u);
  EXPECT_EQ(figures[0].abbreviation, "And");
  // Pairs keep the file's order of ends and need not join into one stroke: the third is 9640 to
  // 5447, not turned round.
  EXPECT_EQ(figures[0].lines, (std::vector<std::array<std::uint32_t, 2>>{{677, 3092}, {3092, 5447}, {9640, 5447}}));
  EXPECT_EQ(figures[1].abbreviation, "Cet");
  // A bad line is only skipped, but a missing folder is an error.
  EXPECT_THROW(ReadConstellationFigures(dir.path() + "nowhere"), CatalogueError);
}

// The installed package: the names of its files, and every figure within
// the reach the charts read its stars to.
TEST(InstalledStarNames, NameTheStarsAndDrawTheFigures) {
  if (!FileNameExists(FiguresPath(kStellariumFolder))) GTEST_SKIP() << "stellarium-data is not installed";
  const StarNames names = ReadStarNames(kStellariumFolder, {677, 37826});
  EXPECT_EQ(names.of_hip.at(677).proper, "Alpheratz");
  EXPECT_EQ(names.of_hip.at(677).designations.front(), "\u03b1 And");
  EXPECT_EQ(names.of_hip.at(37826).proper, "Pollux");
  const std::vector<ConstellationFigure> figures = ReadConstellationFigures(kStellariumFolder);
  // Unreadable lines are left out silently, so this count is what would show that one was lost.
  EXPECT_EQ(figures.size(), 88u);
  // A cap of radius 180 degrees is the whole sky, whatever its centre.
  const StarsRead stars = ReadStars(kStellariumFolder, {{0, 0, 1}, 180}, kFaintestFigureStar, 0);
  std::unordered_map<std::uint32_t, Vector3> at;
  for (const CatalogueStar& star : stars.stars)
    if (star.hip != 0) at.emplace(star.hip, SkyDirection(star.ra, star.dec));
  double longest = 0;
  for (const ConstellationFigure& figure : figures)
    for (const auto& [from, to] : figure.lines) {
      // This must come before the lookups below, since operator[] would insert a default vector
      // for an absent star and measure from that.
      ASSERT_TRUE(at.count(from) && at.count(to)) << figure.abbreviation << " " << from << " " << to;
      longest = std::max(longest, AngleBetween(at[from], at[to]));
    }
  EXPECT_LT(longest, kLongestFigureLine);
  // Had no line been measured, longest would still be 0 and pass the upper bound.
  EXPECT_GT(longest, 20);
}

}  // namespace
