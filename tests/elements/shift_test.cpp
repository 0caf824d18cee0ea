// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/shift.h"

#include <filesystem>
#include <vector>

#include "database_test.h"
#include "elements/database.h"
#include "platform/record_file.h"
#include "screen/panel.h"

namespace {

using Names = std::vector<std::string>;

// Runs the move, delete and copy commands on a Komet.dat of four one-letter comets and judges them
// by the file, the screen and the folder they leave behind. Each test queues its keys in a
// KeyScript before calling the command, which then takes them as it asks. Choose answers the
// picker, Position answers the question for the place, and a test adds whatever confirmation or
// acknowledgement follows. The file, the total of pauses and FreeDiskBytes carry over from one
// command to the next within a test, so tests rewrite or reset them where a later check depends on
// it.
class ShiftTest : public DatabaseTest {
 protected:
  ShiftTest() { WriteRecords({"A", "B", "C", "D"}); }
  // Picks record `source` of four (the picker starts on the last), then `then`.
  static void Choose(KeyScript& keys, int source, std::initializer_list<KeyStep> then) {
    // Source 1 takes two Up keys to get from record 3 to record 1; source 3 takes none.
    for (int up = source; up < 3; ++up) keys.Add({Key::Up});
    keys.Add({Key::Enter});
    keys.Add(then);
  }
  static void Position(KeyScript& keys, int target) {
    // The place offered first is 0, so the number of Down keys is the target itself.
    for (int down = 0; down < target; ++down) keys.Add({Key::Down});
    keys.Add({Key::Enter});
  }
  // Directory iteration promises no order, which does no harm here because callers expect a single
  // name. A working file left behind would lengthen the list and fail the comparison.
  std::vector<std::string> FilesInFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      names.push_back(entry.path().filename().string());
    return names;
  }
};

TEST_F(ShiftTest, MoveDeleteAndCopyGiveTheirOrders) {
  enum Operation { kMove, kDelete, kCopy };
  struct Case {
    Operation operation;
    int source;
    // A gap between records, counted before anything is taken out: 0 is ahead of the first and 4
    // behind the last. Deletions ignore it.
    int target;
    Names order;
    long pause_ms;  // the moment the bar stands complete, and the refusal
  };
  // Moving A from 0 to 2 puts it ahead of C, giving B A C D. Moving 1 to 2 also leaves the order
  // alone, yet it runs in full and pauses, while 1 to 1 does neither. Copying differs at the same
  // two places: 1 to 2 doubles B, and 1 to 1 adds nothing.
  const Case cases[] = {
      {kMove, 0, 2, {"B", "A", "C", "D"}, 200},      {kMove, 0, 4, {"B", "C", "D", "A"}, 200},
      {kMove, 3, 0, {"D", "A", "B", "C"}, 200},      {kMove, 1, 1, {"A", "B", "C", "D"}, 0},
      {kMove, 1, 2, {"A", "B", "C", "D"}, 200},      {kMove, 2, 1, {"A", "C", "B", "D"}, 200},
      {kDelete, 2, 0, {"A", "B", "D"}, 0},           {kDelete, 3, 0, {"A", "B", "C"}, 0},
      {kDelete, 0, 0, {"B", "C", "D"}, 0},           {kCopy, 1, 0, {"B", "A", "B", "C", "D"}, 200},
      {kCopy, 1, 4, {"A", "B", "C", "D", "B"}, 200}, {kCopy, 1, 1, {"A", "B", "C", "D"}, 0},
      {kCopy, 1, 2, {"A", "B", "B", "C", "D"}, 200},
  };
  for (const Case& c : cases) {
    WriteRecords({"A", "B", "C", "D"});
    // The double adds up pauses, so without this reset a case would also be charged for those
    // before it.
    sound.paused_ms = 0;
    KeyScript keys;
    Choose(keys, c.source, {});
    if (c.operation == kDelete) {
      // Deletion asks for confirmation instead of a place, so a second RETURN takes the part of
      // Position.
      keys.Add({Key::Enter});
      DeleteDatarecords();
    } else {
      Position(keys, c.target);
      c.operation == kMove ? MoveDatarecords() : CopyElements();
    }
    const std::string label =
        std::to_string(c.operation) + " " + std::to_string(c.source) + " to " + std::to_string(c.target);
    EXPECT_EQ(StoredNames(), c.order) << label;
    EXPECT_EQ(sound.paused_ms, c.pause_ms) << label;
    // Keys left over would mean that the command asked fewer questions than expected.
    EXPECT_TRUE(keys.Finished()) << label;
    EXPECT_EQ(FilesInFolder(), Names{"Komet.dat"}) << label;
  }
}

TEST_F(ShiftTest, TheMoveEndsWithItsSecondStageComplete) {
  RecordFile file(kCometRecordSize);
  ASSERT_TRUE(file.Open(PathOf("Komet.dat")));
  CurrentComet = ReadCometRecord(file, 0);
  // The target comes before the source here: record 0 goes behind the last. CurrentComet is loaded
  // with that record first, as the command is bypassed.
  ShiftCometRecords(file, 4, 0);
  EXPECT_TRUE(Shows(33, 10, "Delete old records "));
  EXPECT_TRUE(Shows(42, 12, "100 %"));
  // The frame starts at column 24 and encloses 38 cells, so column 62 is the last cell of the bar.
  EXPECT_EQ(ScreenCell(62, 14).ch, 0xDB);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(StoredNames(), (Names{"B", "C", "D", "A"}));
}

TEST_F(ShiftTest, MoveProgressBoxWhenItsWorkIsDone) {
  // D to the front: four records make room, out of a total of five, and
  // nothing is left to close up behind the old place.
  RecordFile file(kCometRecordSize);
  ASSERT_TRUE(file.Open(PathOf("Komet.dat")));
  CurrentComet = ReadCometRecord(file, 3);
  // Four of five steps give the 80 % expected below, and the bar of the second stage keeps its
  // empty shade throughout.
  ShiftCometRecords(file, 0, 3);
  const std::string rule(38, kHorizontalBar);
  EXPECT_EQ(ScreenPicture(), Picture({
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",  // rows 1 to 9
                                 Placed({{33, "Delete old records "}}),
                                 "",
                                 Placed({{42, " 80 %"}}),
                                 Placed({{24, kTopLeft + rule + kTopRight}}),
                                 Placed({{24, kVerticalBar + std::string(38, kMediumShade) + kVerticalBar}}),
                                 Placed({{24, kBottomLeft + rule + kBottomRight}}),
                             }));
}

TEST_F(ShiftTest, DeleteQuestionUnderThePickedList) {
  {
    // The script ends after the pick, so the question finds no key and throws. That freezes the
    // screen with the question still on it. Numbers count from 0, hence Comet 2 is C.
    KeyScript keys{Key::Up, Key::Enter};
    EXPECT_THROW(DeleteDatarecords(), KeyScriptExhausted);
  }
  EXPECT_EQ(ScreenPicture(), Picture({
                                 "  0 A",
                                 "  1 B",
                                 "  2 C",
                                 "  3 D",
                                 "End of File",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",  // rows 6 to 14
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "",  // rows 15 to 22
                                 "Comet 2 will be deleted   (   Exit = [ESC]     Delete  = [RETURN]   ) ",
                             }));
}

TEST_F(ShiftTest, DeletionAsksFirstAndNeverTakesTheLastRecord) {
  {
    KeyScript keys;
    // Neither Down nor a letter answers the question; only the Esc after them ends it.
    Choose(keys, 1, {Key::Down, "x", Key::Esc});
    DeleteDatarecords();
    const std::string question = "Comet 1 will be deleted   (   Exit = [ESC]     Delete  = [RETURN]   ) ";
    EXPECT_TRUE(Shows(1, 23, question));
    EXPECT_EQ(StoredNames(), (Names{"A", "B", "C", "D"}));
    // FreeDiskBytes is never reset in this test, so the sums build up: 204 for a call that deletes
    // nothing, 408 for the deletion.
    EXPECT_EQ(FreeDiskBytes, 100000 + 204);
  }
  {
    KeyScript keys;
    Choose(keys, 1, {Key::Enter});
    DeleteDatarecords();
    EXPECT_TRUE(Shows(35, 10, "  Delete records ! "));
    EXPECT_TRUE(Shows(42, 12, "100 %"));
    EXPECT_EQ(FreeDiskBytes, 100000 + 204 + 408);
  }
  WriteRecords({"A"});
  sound.paused_ms = 0;
  // With one record the picker already stands on it. The refusal comes without a question, and a
  // timed pause replaces the acknowledging key.
  KeyScript keys{Key::Enter};
  DeleteDatarecords();
  const std::string refusal = "Datafile cannot be deleted because file Komet.Dat will be deleted ";
  EXPECT_TRUE(Shows(4, 1, refusal));  // where the picker left the cursor
  EXPECT_EQ(sound.paused_ms, 2000);
  EXPECT_EQ(StoredNames(), Names{"A"});
  EXPECT_EQ(FreeDiskBytes, 100000 + 204 + 408 + 204);
}

// An import between the choice and RETURN: the comet shown goes while it is
// still at its place, with the imported ones kept; otherwise nothing goes.
TEST_F(ShiftTest, DeleteTakesTheCometShownOrNothing) {
  struct Case {
    Names elsewhere;  // the file as the import left it
    Names stored;
  };
  // B is still at place 1 in the first file, so it goes and E stays. In the second, E in front has
  // pushed A to place 1, so nothing may be deleted.
  const Case cases[] = {{{"A", "B", "C", "D", "E"}, {"A", "C", "D", "E"}},
                        {{"E", "A", "B", "C", "D"}, {"E", "A", "B", "C", "D"}}};
  for (const Case& c : cases) {
    WriteRecords({"A", "B", "C", "D"});
    std::vector<CometRecord> elsewhere;
    for (const std::string& name : c.elsewhere) elsewhere.push_back(CometFile::Named(name));
    KeyScript keys;
    // The replacement runs when the script reaches it, after the pick and before the confirming
    // RETURN.
    Choose(keys, 1, {Meanwhile{[&] { ReplaceElsewhere(elsewhere); }}, Key::Enter, Key::Enter});
    DeleteDatarecords();
    EXPECT_EQ(StoredNames(), c.stored);
    // The stored names equal the imported ones only in the second case, so the notice must appear
    // there and be absent in the first.
    EXPECT_EQ(Shows(16, 15, "Komet.dat changed meanwhile: nothing done"), c.stored == c.elsewhere);
  }
}

TEST_F(ShiftTest, TheQuestionNamesTheRangeAndEscChangesNothing) {
  const std::vector<std::uint8_t> before = ReadFileBytes(PathOf("Komet.dat"));
  for (bool copy : {false, true}) {
    KeyScript keys;
    Choose(keys, 0, {Key::Down, Key::Esc});
    copy ? CopyElements() : MoveDatarecords();
    // Four records have five gaps, hence 0 - 4.
    const std::string question = copy ? "Which position should the elements be copied to ?   0 - 4"
                                      : "Which position should the data be written to ?   0 - 4";
    EXPECT_TRUE(Shows(1, 23, question));
    // Comparing bytes also catches a rewrite that keeps the names but alters other fields.
    EXPECT_EQ(ReadFileBytes(PathOf("Komet.dat")), before);
  }
}

TEST_F(ShiftTest, AFailureMidwayLeavesTheFileAsItWas) {
  const std::vector<std::uint8_t> before = ReadFileBytes(PathOf("Komet.dat"));
  // Each of the three writes its new file in two runs of records; the failure
  // of either is told, and RETURN goes back to the menu.
  for (int allowed = 0; allowed < 2; ++allowed) {
    {
      KeyScript keys;
      Choose(keys, 0, {});
      Position(keys, 4);
      keys.Add({Key::Enter});
      // With 0 allowed the first run of records fails, with 1 the second. The block ends the
      // failure before the file is read back.
      FailingWrites failing(allowed);
      MoveDatarecords();
      EXPECT_TRUE(keys.Finished());
    }
    {
      KeyScript keys;
      // The first RETURN confirms the deletion, the second acknowledges the failure.
      Choose(keys, 1, {Key::Enter, Key::Enter});
      FailingWrites failing(allowed);
      DeleteDatarecords();
      EXPECT_TRUE(keys.Finished());
      EXPECT_TRUE(Shows(16, 15, "File not written, it is kept as it was "));
      EXPECT_EQ(FreeDiskBytes, 100000 + 204);  // nothing deleted, nothing freed
      // Without this the second pass would start from 100204 and end at 100408.
      FreeDiskBytes = 100000;
    }
    {
      KeyScript keys;
      Choose(keys, 3, {});
      Position(keys, 0);
      keys.Add({Key::Enter});
      FailingWrites failing(allowed);
      CopyElements();
      EXPECT_TRUE(keys.Finished());
    }
    EXPECT_EQ(ReadFileBytes(PathOf("Komet.dat")), before) << allowed;
    EXPECT_EQ(FilesInFolder(), Names{"Komet.dat"}) << allowed;
  }
}

TEST_F(ShiftTest, RecordsOfAnyContentMoveByteForByte) {
  // A damaged record: every length byte above its capacity, every real with
  // exponent 255, and a partial record behind the last whole one.
  std::vector<std::uint8_t> bytes = ReadFileBytes(PathOf("Komet.dat"));
  std::fill(bytes.begin() + kCometRecordSize, bytes.begin() + 2 * kCometRecordSize, 0xFF);
  // The copy is kept for comparison, since the move brings this record to the front.
  const std::vector<std::uint8_t> damaged(bytes.begin() + kCometRecordSize, bytes.begin() + 2 * kCometRecordSize);
  bytes.insert(bytes.end(), 100, 0x41);
  WriteFileBytes(PathOf("Komet.dat"), bytes);

  KeyScript keys;
  Choose(keys, 0, {});
  Position(keys, 4);
  MoveDatarecords();
  const std::vector<std::uint8_t> after = ReadFileBytes(PathOf("Komet.dat"));
  // The partial record stays behind the records, as it was.
  ASSERT_EQ(after.size(), 4 * kCometRecordSize + 100);
  EXPECT_EQ(std::vector<std::uint8_t>(after.begin(), after.begin() + kCometRecordSize), damaged);
  // The last whole record ends 100 bytes before the end of the file and must now be A, taken from
  // the old start.
  EXPECT_EQ(std::vector<std::uint8_t>(after.end() - 100 - kCometRecordSize, after.end() - 100),
            std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + kCometRecordSize));
  EXPECT_EQ(std::vector<std::uint8_t>(after.end() - 100, after.end()), std::vector<std::uint8_t>(100, 0x41));

  // The damaged record is listed and reported like any other.
  KeyScript report{Key::Up, Key::Up, Key::Up, Key::Enter, Key::Enter};
  VerifyInput();
  EXPECT_TRUE(Shows(1, 3, "Name of the comet         : \xFF\xFF"));
}

}  // namespace
