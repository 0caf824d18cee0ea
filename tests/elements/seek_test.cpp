// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <vector>

#include "database_test.h"
#include "elements/database.h"
#include "screen/colours.h"

namespace {

using Names = std::vector<std::string>;

class SeekTest : public DatabaseTest {
 protected:
  SeekTest() {
    WriteRecords({NamedComet("Hale-Bopp", "C/1995 O1"), NamedComet("Halley", "1P"),
                  NamedComet("Shoemaker-Levy 9", "D/1993 F2"), NamedComet("Tempel 1", "9P")});
  }
  // Fills in the search form and starts the search.
  static void Search(KeyScript& keys, std::string_view name, std::string_view number) {
    if (!name.empty()) keys.Add({"k", KeyStep(name), Key::Enter});
    keys.Add({Key::Down});
    if (!number.empty()) keys.Add({"k", KeyStep(number), Key::Enter});
    keys.Add({Key::Esc});
  }
  // A screen position inside the search panel (10,8)-(70,24).
  static std::string InPanel(int column, int row, std::string_view expected) {
    return At(column + 9, row + 7, expected);
  }
};

TEST_F(SeekTest, NamesAndNumbersAreFoundAsTheyStand) {
  struct Case {
    const char* name;
    const char* number;
    Names found;
  };
  const Case cases[] = {
      {"Hale", "", {"Hale-Bopp"}},
      {"hale", "", {}},               // letter case counts
      {"Tempel 1", "", {"Tempel1"}},  // equal once the blanks are gone
      {"Levy 9", "", {}},             // a part with a blank inside is not found
      {"", "1995", {"Hale-Bopp"}},
      {"", "C/1995 O1", {"Hale-Bopp"}},
      {"", "P", {"Halley", "Tempel1"}},
      {"Halley", "9P", {"Halley", "Tempel1"}},
  };
  for (const Case& c : cases) {
    FreeDiskBytes = 100000;
    KeyScript keys;
    Search(keys, c.name, c.number);
    keys.Add({"N"});
    SeekComets();
    EXPECT_EQ(StoredNames("Temp.Dat"), c.found) << c.name << "/" << c.number;
    EXPECT_EQ(InPanel(7, 8, "Comets found :   0"), "Comets found :   " + std::to_string(c.found.size()));
    EXPECT_EQ(FreeDiskBytes, 100000 - 250);
    EXPECT_TRUE(keys.Finished());
  }
  EXPECT_EQ(InPanel(15, 2, "S E E K    C O M E T S "), "S E E K    C O M E T S ");
  EXPECT_EQ(InPanel(7, 4, "Name of comet   : Halley "), "Name of comet   : Halley ");
  EXPECT_EQ(InPanel(7, 10, "Create new file (y/n): "), "Create new file (y/n): ");
  const std::string hint = " Select  =  \x18  \x19    [ESC] =  Start      k = enter name ";
  EXPECT_EQ(InPanel(1, 15, hint), hint);
}

TEST_F(SeekTest, FormWithTheCountOfHits) {
  {
    KeyScript keys;
    Search(keys, "Hale", "");
    EXPECT_THROW(SeekComets(), KeyScriptExhausted);  // at the question for a new file
  }
  // The panel (10,8)-(70,24): its column c is the screen's c + 9, its row r
  // the screen's r + 7.
  EXPECT_EQ(ScreenPicture(), Picture({
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",  // rows 1 to 8
                                 Placed({{24, "S E E K    C O M E T S "}}),
                                 "",
                                 Placed({{16, "Name of comet   : "}, {34, "Hale"}}),
                                 Placed({{16, "Number of comet : "}}),
                                 "",
                                 "",
                                 Placed({{16, "Comets found :   1"}}),
                                 "",
                                 Placed({{16, "Create new file (y/n): "}}),
                                 "",
                                 "",
                                 "",
                                 "",
                                 Placed({{10, " Select  =  \x18  \x19"}, {29, " [ESC] =  Start      k = enter name "}}),
                             }));
}

TEST_F(SeekTest, HitsAreStoredWithoutBlanksAndCopiedIntoANewFile) {
  KeyScript keys;
  Search(keys, "", "199");
  keys.Add({"y", "Found", Key::Enter, "y"});
  SeekComets();
  const std::vector<CometRecord> found = StoredRecords("Found.Dat");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].comet_name, "Hale-Bopp");
  EXPECT_EQ(found[0].provisional_designation, "C/1995O1");
  EXPECT_EQ(found[1].comet_name, "Shoemaker-Levy9");
  EXPECT_EQ(found[1].provisional_designation, "D/1993F2");
  EXPECT_EQ(found[1].perihelion_year, 1986);
  EXPECT_EQ(ReadFileBytes(PathOf("Found.Dat")), ReadFileBytes(PathOf("Temp.Dat")));
  EXPECT_EQ(InPanel(7, 12, "Activate this file (y/n) ? : "), "Activate this file (y/n) ? : ");
  EXPECT_EQ(ElementsFileName, "Found");
  EXPECT_EQ(FreeDiskBytes, 100000 - 3 * 250);
}

TEST_F(SeekTest, AnExistingFileIsOverwrittenAppendedToOrLeftAlone) {
  struct Case {
    KeyStep answer;
    Names result;
  };
  const Case cases[] = {
      {"y", {"Halley"}},
      {"n", {"Old", "Halley"}},
      {Key::Esc, {"Old"}},
  };
  for (const Case& c : cases) {
    WriteRecords({"Old"}, "FOUND.DAT");
    KeyScript keys;
    Search(keys, "Halley", "");
    keys.Add({"Y", "Found", Key::Enter, c.answer});
    if (c.result.size() > 0 && c.result.back() == "Halley") keys.Add({"N"});
    SeekComets();
    EXPECT_EQ(StoredNames("FOUND.DAT"), c.result);
    EXPECT_TRUE(keys.Finished());
    EXPECT_EQ(ElementsFileName, "Komet");
  }
  // ESC came last and left the question standing.
  EXPECT_TRUE(Shows(24, 16, " File already exists !! "));
  EXPECT_TRUE(Shows(20, 17, " Overwrite ? (y/n) [ESC] = Exit "));
}

TEST_F(SeekTest, AResultFileThatIsTempDatGetsTheHits) {
  struct Case {
    const char* answer;
    Names result;
  };
  for (const Case& c : {Case{"y", {"Halley"}}, Case{"n", {"Halley", "Halley"}}}) {
    KeyScript keys;
    Search(keys, "Halley", "");
    keys.Add({"y", "temp", Key::Enter, c.answer, "n"});
    SeekComets();
    EXPECT_EQ(StoredNames("Temp.Dat"), c.result) << c.answer;
    EXPECT_TRUE(keys.Finished()) << c.answer;
  }
}

TEST_F(SeekTest, NoHitsMakeAnEmptyFile) {
  KeyScript keys;
  Search(keys, "Encke", "");
  keys.Add({"y", "None", Key::Enter, "n"});
  SeekComets();
  EXPECT_TRUE(std::filesystem::exists(PathOf("None.Dat")));
  EXPECT_EQ(std::filesystem::file_size(PathOf("None.Dat")), 0u);
}

TEST_F(SeekTest, AnUnusableNameIsRefused) {
  KeyScript keys;
  Search(keys, "Halley", "");
  keys.Add({"y", "no/where", Key::Enter});
  SeekComets();
  EXPECT_EQ(InPanel(15, 12, "Error in filename "), "Error in filename ");
  EXPECT_EQ(sound.beeps, 1);
  EXPECT_EQ(sound.paused_ms, 300 + 1000);
  EXPECT_FALSE(std::filesystem::exists(PathOf("no")));
}

TEST_F(SeekTest, NothingIsSearchedWithoutTextOrFile) {
  {
    KeyScript keys;
    Search(keys, "   ", "");
    SeekComets();
    EXPECT_FALSE(std::filesystem::exists(PathOf("Temp.Dat")));
    EXPECT_EQ(FreeDiskBytes, 100000);
  }
  ActiveFileName = "Missing";
  KeyScript keys;
  Search(keys, "Halley", "");
  keys.Add({Key::Enter});
  SeekComets();
  EXPECT_EQ(InPanel(7, 11, "No active file available ! "), "No active file available ! ");
  EXPECT_FALSE(std::filesystem::exists(PathOf("Temp.Dat")));
  EXPECT_TRUE(keys.Finished());
}

TEST_F(SeekTest, TheFreeSpaceEstimateStopsTheCopy) {
  FreeDiskBytes = 750;  // the search, one copied record, and the refusal
  KeyScript keys;
  Search(keys, "", "P");
  keys.Add({"y", "Found", Key::Enter, Key::Enter});
  SeekComets();
  EXPECT_EQ(StoredNames("Temp.Dat"), (Names{"Halley", "Tempel1"}));
  EXPECT_EQ(StoredNames("Found.Dat"), (Names{"Halley", "Tempel1"}));
  EXPECT_TRUE(Shows(24, 16, "   Disk full !! "));
  EXPECT_EQ(FreeDiskBytes, 250);
  EXPECT_TRUE(keys.Finished());
}

// Temp.Dat that cannot be written is said in one line, and the program goes
// back to the menu with the old Temp.Dat as it was.
TEST_F(SeekTest, ATempDatThatCannotBeWrittenIsSaid) {
  WriteRecords({NamedComet("Old hit")}, "Temp.Dat");
  const std::vector<std::uint8_t> old_hits = ReadFileBytes(PathOf("Temp.Dat"));
  {
    FailingWrites full_disk(0);
    KeyScript keys;
    Search(keys, "Hale", "");
    keys.Add({Key::Enter});  // RETURN after the notice
    SeekComets();
    EXPECT_TRUE(keys.Finished());
  }
  EXPECT_TRUE(Shows(16, 15, "File not written, it is kept as it was "));
  EXPECT_EQ(ReadFileBytes(PathOf("Temp.Dat")), old_hits);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);  // no scratch file left

  // A folder or a directory in its place that no Temp.Dat can be made in.
  std::filesystem::remove(PathOf("Temp.Dat"));
  std::filesystem::create_directory(PathOf("Temp.Dat"));
  sound.beeps = 0;
  KeyScript keys;
  Search(keys, "Hale", "");
  keys.Add({Key::Enter});
  SeekComets();
  EXPECT_TRUE(keys.Finished());
  EXPECT_TRUE(Shows(16, 15, "Error in filename Temp.Dat - read only"));
  EXPECT_EQ(sound.beeps, 1);
  EXPECT_TRUE(std::filesystem::is_directory(PathOf("Temp.Dat")));
}

TEST_F(SeekTest, AWriteProtectedFolderIsSaid) {
  if (::geteuid() == 0) GTEST_SKIP() << "write protection does not hold the superuser back";
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  KeyScript keys;
  Search(keys, "Hale", "");
  keys.Add({Key::Enter});
  SeekComets();
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
  EXPECT_TRUE(keys.Finished());
  EXPECT_TRUE(Shows(16, 15, "Error in filename Temp.Dat - read only"));
  EXPECT_FALSE(std::filesystem::exists(PathOf("Temp.Dat")));
}

}  // namespace
