// SPDX-License-Identifier: GPL-3.0-or-later
#include <filesystem>
#include <vector>

#include "observations/observations.h"
#include "observations_test.h"
#include "screen/colours.h"

namespace {

using Names = std::vector<std::string>;

// Drives the move, delete, create and seek functions with scripted keys, then compares the stored
// names, the file bytes, the screen, the pauses and the free-disk figure. A test queues its keys
// in a KeyScript before it calls the function, because the function takes no arguments and reads
// its answers while it runs. Files, screen, sound and settings are shared through the fixture, so
// loops reset what an earlier case has changed. Finished() then shows that no key was left unread,
// which would mean a question was skipped.
class FileOperationsTest : public ObservationsTest {
 protected:
  // Runs before every test body, so each test starts from these five records whatever the previous
  // one did.
  FileOperationsTest() { WriteRecords({"A", "B", "C", "D", "E"}); }
  // Picks record `source` of five (the picker starts on the last).
  static void Choose(KeyScript& keys, int source) {
    // The picker starts on index 4, so source 0 takes four Ups and source 4 none. This holds for a
    // file of five records only.
    for (int up = source; up < 4; ++up) keys.Add({Key::Up});
    keys.Add({Key::Enter});
  }
  // Lists the whole folder, so a comparison with just Vds.dat also catches a temporary file left
  // behind by a rewrite.
  std::vector<std::string> FilesInFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      names.push_back(entry.path().filename().string());
    // directory_iterator gives entries in no fixed order; sorting makes the list comparable.
    std::sort(names.begin(), names.end());
    return names;
  }
  // A screen position inside the dialog panel (10,8)-(70,24).
  static ::testing::AssertionResult InPanel(int column, int row, std::string_view expected) {
    // Panel column 1, row 1 is screen column 10, row 8. InPanel(7, 8) therefore looks at (16, 15),
    // the place of the hit count in the full seek picture below.
    return Shows(column + 9, row + 7, expected);
  }
};

TEST_F(FileOperationsTest, MoveAndDeleteGiveTheirOrders) {
  struct Case {
    bool move;
    int source;
    // A gap between records, counted while the source is still in place: 0 is before the first, 5
    // after the last. Moving B from 1 to 3 puts it before D, so it ends at index 2 once its old
    // place has closed. Deletions use the value only in the label.
    int target;
    Names order;
    // Expected total pause: 200 for the moves that change the order, 0 for a move onto its own
    // place and for deletions.
    long pause_ms;
  };
  const Case cases[] = {
      {true, 0, 5, {"B", "C", "D", "E", "A"}, 200}, {true, 4, 0, {"E", "A", "B", "C", "D"}, 200},
      {true, 1, 3, {"A", "C", "B", "D", "E"}, 200}, {true, 3, 1, {"A", "D", "B", "C", "E"}, 200},
      {true, 2, 2, {"A", "B", "C", "D", "E"}, 0},   {false, 2, 0, {"A", "B", "D", "E"}, 0},
      {false, 4, 0, {"A", "B", "C", "D"}, 0},       {false, 0, 0, {"B", "C", "D", "E"}, 0},
  };
  for (const Case& c : cases) {
    // The previous case has reordered or shortened the file, and Choose counts on five records.
    WriteRecords({"A", "B", "C", "D", "E"});
    sound.paused_ms = 0;
    FreeDiskBytes = 100000;
    KeyScript keys;
    Choose(keys, c.source);
    if (c.move) {
      // The target question starts at position 0, so the number of Downs is the target itself.
      for (int down = 0; down < c.target; ++down) keys.Add({Key::Down});
      keys.Add({Key::Enter});
      MoveObservationRecord();
    } else {
      // Answers the question that stands between the choice and the deletion.
      keys.Add({Key::Enter});
      DeleteObservationRecord();
    }
    const std::string label =
        (c.move ? "move " : "delete ") + std::to_string(c.source) + " " + std::to_string(c.target);
    EXPECT_EQ(StoredNames(), c.order) << label;
    EXPECT_EQ(sound.paused_ms, c.pause_ms) << label;
    // A deletion gives 316 back to the free-disk figure; a move leaves it as it was.
    EXPECT_EQ(FreeDiskBytes, c.move ? 100000 : 100000 + 316) << label;
    EXPECT_TRUE(keys.Finished()) << label;
    EXPECT_EQ(FilesInFolder(), Names{"Vds.dat"}) << label;
  }
}

// Another program changes the file between the choice and RETURN: the
// observation shown goes while it is still at its place, and nothing the
// other program wrote is lost; otherwise nothing is deleted, and the user
// is told. The same for a move.
TEST_F(FileOperationsTest, DeleteAndMoveChangeTheObservationShownOrNothing) {
  struct Case {
    bool move;
    Names elsewhere;  // the file as another program left it
    // What must be in the file at the end. C was chosen at index 2: with F appended it is still
    // there and the order is carried out, but with New in front it has slid to 3, and in a file of
    // two there is no index 2.
    Names stored;
  };
  const Case cases[] = {
      {false, {"A", "B", "C", "D", "E", "F"}, {"A", "B", "D", "E", "F"}},
      {false, {"New", "A", "B", "C", "D", "E"}, {"New", "A", "B", "C", "D", "E"}},
      {false, {"A", "B"}, {"A", "B"}},
      {true, {"A", "B", "C", "D", "E", "F"}, {"C", "A", "B", "D", "E", "F"}},
      {true, {"New", "A", "B", "C", "D", "E"}, {"New", "A", "B", "C", "D", "E"}},
  };
  for (const Case& c : cases) {
    WriteRecords({"A", "B", "C", "D", "E"});
    FreeDiskBytes = 100000;
    std::vector<ObservationRecord> elsewhere;
    for (const std::string& name : c.elsewhere) elsewhere.push_back(NamedObservation(name));
    // Equal lists mean the other program's version must survive untouched, so the case expects the
    // notice. {"A", "B"} is such a case; a list that has lost C is not.
    const bool refused = c.stored == c.elsewhere;
    KeyScript keys;
    Choose(keys, 2);                                                          // C
    // The callback runs when the script reaches it, after the choice and before RETURN is handed
    // over. For a move, RETURN without any Down means target 0.
    keys.Add({Meanwhile{[&] { ReplaceElsewhere(elsewhere); }}, Key::Enter});  // deleted, or moved to the front
    const std::string label = c.elsewhere.front() + std::to_string(c.elsewhere.size());
    const auto told = [&] { EXPECT_TRUE(Shows(16, 15, "Vds.dat changed meanwhile: nothing done")) << label; };
    // The text is checked while the notice still stands, and the extra RETURN closes it. Adding
    // the pair to a successful case would leave keys unread and fail Finished().
    if (refused) keys.Add({Meanwhile{told}, Key::Enter});  // after the notice
    c.move ? MoveObservationRecord() : DeleteObservationRecord();
    EXPECT_TRUE(keys.Finished()) << label;
    EXPECT_EQ(StoredNames(), c.stored) << label;
    // Only a deletion that really took place gives space back; a refused one must not.
    EXPECT_EQ(FreeDiskBytes, 100000 + (c.move || refused ? 0 : 316)) << label;
    EXPECT_EQ(FilesInFolder(), Names{"Vds.dat"}) << label;
  }
}

TEST_F(FileOperationsTest, TheQuestionNamesTheRangeAndEscChangesNothing) {
  const std::vector<std::uint8_t> before = ReadFileBytes(PathOf("Vds.dat"));
  KeyScript keys;
  Choose(keys, 0);
  // ESC comes after the target has been moved, so a position already selected must not be acted
  // on.
  keys.Add({Key::Down, Key::Esc});
  MoveObservationRecord();
  // Five records have six gaps, hence 0 to 5.
  EXPECT_TRUE(Shows(1, 23, "Which position should the data be written to ?   0 - 5"));
  EXPECT_EQ(ReadFileBytes(PathOf("Vds.dat")), before);
  // Here ESC is pressed in the picker itself, before any record is chosen.
  KeyScript esc{Key::Esc};
  MoveObservationRecord();
  EXPECT_TRUE(esc.Finished());
}

TEST_F(FileOperationsTest, DeletionAsksFirstAndNeverTakesTheLastRecord) {
  {
    KeyScript keys;
    Choose(keys, 1);
    // A letter and an arrow come before ESC; neither may pass for consent to the deletion.
    keys.Add({"x", Key::Down, Key::Esc});
    DeleteObservationRecord();
    // The number counts from zero: record 1 is B, the second in the file.
    EXPECT_TRUE(Shows(1, 23, "Comet 1 will be deleted   (   Exit = [ESC]     Delete  = [RETURN]   ) "));
    EXPECT_EQ(StoredNames(), (Names{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(FreeDiskBytes, 100000);
  }
  WriteRecords({"A"});
  // The same two keys that delete a record from a longer file; with a single record both are read
  // and the record stays.
  KeyScript keys{Key::Enter, Key::Enter};
  DeleteObservationRecord();
  EXPECT_TRUE(keys.Finished());
  EXPECT_EQ(StoredNames(), Names{"A"});
  EXPECT_EQ(FreeDiskBytes, 100000);
}

TEST_F(FileOperationsTest, CreateBeginsANewFileWithThePlaceholder) {
  // The stray x answers nothing and the question stays. Then come y to create, the name with
  // RETURN, and y to activate.
  KeyScript keys{"x", "y", "Season", Key::Enter, "y"};
  CreateObservationFile();
  // The stray x leaves no trace, and the dots after the name show what is left of its entry field.
  EXPECT_EQ(ScreenPicture(), Picture({
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 Placed({{11, "Do you want to create a new file of comet observations ?"}}),
                                 "",
                                 Placed({{16, "Create new file (y/n):"}}),
                                 "",
                                 Placed({{16, "Name of file         : Season.."}}),
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 Placed({{16, "Activate this file (y/n) ? :"}}),
                             }));
  EXPECT_TRUE(HasColours(11, 9, kYellow, kMagenta));
  // This cell lies outside the dialog panel, which begins at column 10, row 8.
  EXPECT_EQ(ScreenCell(1, 7).Background(), kCyan);
  const ObservationRecordBytes placeholder = EncodeObservationRecord(PlaceholderObservation());
  // The name was typed without an extension, and .Dat was added. The file holds exactly one
  // encoded record and no header or trailer.
  EXPECT_EQ(ReadFileBytes(PathOf("Season.Dat")), std::vector<std::uint8_t>(placeholder.begin(), placeholder.end()));
  // The active name is kept without its extension.
  EXPECT_EQ(ObservationsFileName, "Season");
  EXPECT_EQ(FreeDiskBytes, 100000 - 250);
  EXPECT_TRUE(ScreenDirty);
}

TEST_F(FileOperationsTest, CreateOnAnExistingFileOverwritesOrKeepsIt) {
  struct Case {
    // Answers the extra question that comes up because the file already exists.
    KeyStep answer;
    bool placeholder;
    // After y or n the activation question follows; ESC ends the dialog before it, so no further
    // key may be queued.
    bool activation_asked;
  };
  const Case cases[] = {
      {"y", true, true},
      {"n", false, true},  // the file is kept as it is, and may still be activated
      {Key::Esc, false, false},
  };
  for (const Case& c : cases) {
    // Stored in capitals but typed below as "old": the existing file must be found whatever the
    // case of its letters.
    WriteRecords({"Old", "Older"}, "OLD.DAT");
    const std::vector<std::uint8_t> before = ReadFileBytes(PathOf("OLD.DAT"));
    FreeDiskBytes = 100000;
    KeyScript keys{"y", "old", Key::Enter, c.answer};
    if (c.activation_asked) keys.Add({"n"});
    CreateObservationFile();
    EXPECT_TRUE(keys.Finished());
    if (c.placeholder) {
      EXPECT_EQ(StoredRecords("OLD.DAT").size(), 1u);
      // One record in place of two, with the placeholder's year, shows that the old content was
      // replaced and not added to.
      EXPECT_EQ(StoredRecords("OLD.DAT")[0].obs_year, 1995);
      // The full 250 is charged, with nothing credited for the two records overwritten.
      EXPECT_EQ(FreeDiskBytes, 100000 - 250);
    } else {
      EXPECT_EQ(ReadFileBytes(PathOf("OLD.DAT")), before);
      EXPECT_EQ(FreeDiskBytes, 100000);
    }
    // The activation question is answered with n or never reached, so the active file stays the
    // same in each case.
    EXPECT_EQ(ObservationsFileName, "Vds");
  }
}

TEST_F(FileOperationsTest, CreateRefusesWhatItCannotWrite) {
  {
    // The slash points into a folder that does not exist, so the file cannot be opened.
    KeyScript keys{"y", "no/where", Key::Enter};
    CreateObservationFile();
    EXPECT_TRUE(InPanel(15, 12, "Error in filename "));
    EXPECT_EQ(sound.paused_ms, 300 + 1000);
    EXPECT_TRUE(keys.Finished());
  }
  // Exactly the 250 a new file is charged, and still refused: some space must remain afterwards.
  // The last RETURN closes the notice.
  FreeDiskBytes = 250;
  KeyScript keys{"y", "Full", Key::Enter, Key::Enter};
  CreateObservationFile();
  EXPECT_TRUE(Shows(24, 16, "   Disk full !! "));
  EXPECT_EQ(FreeDiskBytes, 250);
  EXPECT_FALSE(std::filesystem::exists(PathOf("Full.Dat")));
  EXPECT_TRUE(keys.Finished());
  // A plain n at the first question leaves the dialog without asking for a name.
  KeyScript no{"n"};
  CreateObservationFile();
  EXPECT_TRUE(no.Finished());
}

// The base constructor runs first and writes five records; this one replaces them with four. The
// two equal Hale-Bopp entries make a search return more than one hit, and the blanks in names and
// numbers show what the search strips.
class SeekObservationsTest : public FileOperationsTest {
 protected:
  SeekObservationsTest() {
    WriteRecords({NamedObservation("Hale-Bopp", "C/1995 O1"), NamedObservation("Halley", "1P"),
                  NamedObservation("Hale-Bopp", "C/1995 O1"), NamedObservation("Tempel 1", "9P")});
  }
  // Fills in the two lines of the form. An empty text leaves its line unopened, so that line sets
  // no condition. The keys stop where the search has run and the form asks about a new file.
  static void Search(KeyScript& keys, std::string_view name, std::string_view number) {
    // k opens the line for typing; without it the letters would not go into the name.
    if (!name.empty()) keys.Add({"k", KeyStep(name), Key::Enter});
    keys.Add({Key::Down});
    if (!number.empty()) keys.Add({"k", KeyStep(number), Key::Enter});
    // In this form ESC starts the search and does not cancel, as the legend at the foot of the
    // screen says.
    keys.Add({Key::Esc});
  }
};

TEST_F(SeekObservationsTest, TheFormAndTheHitsInTempDat) {
  struct Case {
    const char* name;
    const char* number;
    // Hits in file order, with blanks removed: "Tempel 1" is stored as "Tempel1". Part of a name
    // is enough, but capitals count, so "Hale" finds two and "hale" none.
    Names found;
  };
  const Case cases[] = {
      {"Hale", "", {"Hale-Bopp", "Hale-Bopp"}},
      {"hale", "", {}},
      {"Tempel 1", "", {"Tempel1"}},
      {"", "P", {"Halley", "Tempel1"}},
  };
  for (const Case& c : cases) {
    FreeDiskBytes = 100000;
    KeyScript keys;
    Search(keys, c.name, c.number);
    // A capital N is accepted as no, which leaves the hits in Temp.Dat only.
    keys.Add({"N"});
    SeekObservations();
    EXPECT_EQ(StoredNames("Temp.Dat"), c.found) << c.name << "/" << c.number;
    EXPECT_TRUE(InPanel(7, 8, "Comets found :   " + std::to_string(c.found.size())));
    // The same 250 is charged for two hits, one hit or none.
    EXPECT_EQ(FreeDiskBytes, 100000 - 250);
    EXPECT_TRUE(keys.Finished());
  }
  // The screen left by the last case, the search for P in the number.
  EXPECT_EQ(ScreenPicture(), Picture({
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 Placed({{24, "S E E K    O B S E R V A T I O N S"}}),
                                 "",
                                 Placed({{16, "Name of comet   :"}}),
                                 Placed({{16, "Number of comet : P"}}),
                                 "",
                                 "",
                                 Placed({{16, "Comets found :   2"}}),
                                 "",
                                 Placed({{16, "Create new file (y/n):"}}),
                                 "",
                                 "",
                                 "",
                                 "",
                                 Placed({{10, " Select  =  \x18  \x19"}, {29, " [ESC] =  Start      k = enter name"}}),
                             }));
  EXPECT_EQ(StoredRecords("Temp.Dat")[0].provisional_designation, "1P");
}

TEST_F(SeekObservationsTest, HitsAreSavedWithoutBlanksIntoANewOrAnExistingFile) {
  {
    KeyScript keys;
    Search(keys, "", "1995");
    keys.Add({"y", "Found", Key::Enter, "y"});
    SeekObservations();
    const std::vector<ObservationRecord> found = StoredRecords("Found.Dat");
    // Stops the test here, since the next lines index into the list.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].comet_name, "Hale-Bopp");
    // The blank inside "C/1995 O1" is gone from the saved copy.
    EXPECT_EQ(found[0].provisional_designation, "C/1995O1");
    EXPECT_EQ(found[0].day_thousandths, 63);
    EXPECT_EQ(ObservationsFileName, "Found");
    // One 250 goes with the search itself, as in the test above, and the other two with the two
    // records saved.
    EXPECT_EQ(FreeDiskBytes, 100000 - 3 * 250);
  }
  KeyScript keys;
  Search(keys, "Halley", "");
  // The first n declines to overwrite Found.Dat, and the hits are then added at its end; the
  // second declines to activate it.
  keys.Add({"y", "found", Key::Enter, "n", "n"});
  SeekObservations();
  EXPECT_EQ(StoredNames("Found.Dat"), (Names{"Hale-Bopp", "Hale-Bopp", "Halley"}));
  EXPECT_TRUE(keys.Finished());
}

// A disk that fills during the search is said in one line, as every other
// writer says it, and the program goes on.
TEST_F(SeekObservationsTest, AFullDiskDuringTheSearchIsSaid) {
  // Writes fail for as long as this object lives, so it has to stay in scope during the search.
  FailingWrites full_disk(0);
  KeyScript keys;
  Search(keys, "Hale", "");
  keys.Add({Key::Enter});
  SeekObservations();
  EXPECT_TRUE(keys.Finished());
  EXPECT_TRUE(Shows(16, 15, "File not written, it is kept as it was "));
  // A failed search must not leave a partly written hit file.
  EXPECT_FALSE(std::filesystem::exists(PathOf("Temp.Dat")));
}

}  // namespace
