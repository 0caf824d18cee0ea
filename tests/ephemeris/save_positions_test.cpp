// SPDX-License-Identifier: GPL-3.0-or-later
// " Save Positions (TXT) ": the file dialog and the text file it writes.
#include <unistd.h>

#include <filesystem>

#include "ephemeris/listing.h"
#include "listing_test.h"
#include "platform/pascal_text.h"

namespace {

// Drives SavePositionsText with scripted keystrokes and checks what it leaves behind: screen text,
// the saved file, the beep count and the free disk space. A script that runs out of keys throws
// KeyScriptExhausted, which several tests use to stop the dialog halfway and look at the screen. A
// second script then starts the dialog afresh and takes it to the end. OutputDirectory,
// StartDirectory and FreeDiskBytes outlive a call, so a test that saves repeatedly has to reckon
// with what the previous save changed.
TEST_F(ListingTest, TextFileByteForByte) {
  {
    KeyScript keys{"k", "small", Key::Enter, Key::Esc};
    SavePositionsText();
  }
  EXPECT_EQ(FileText("small.Txt"), expected_file);
  EXPECT_EQ(FreeDiskBytes, 100000 - 22000);
  // Saving again over it gives the same text: row 1 is taken from rows 2
  // and 3 each time, never from itself.
  KeyScript keys{"k", "small", Key::Enter, Key::Esc, "y"};
  SavePositionsText();
  EXPECT_EQ(FileText("small.Txt"), expected_file);
}

// The fourth line says which time the positions are for, and stays the
// fourth in every mode.
TEST_F(ListingTest, TheFourthLineNamesTheTimeOfCalculation) {
  struct Case {
    char mode;
    double hours, minutes;
    const char* line;
  };
  // E and M share the twilight line and ignore the zero time. T pads hours and minutes with a
  // blank, not a zero, so 5 and 7 give " 5: 7".
  const Case cases[] = {
      {'E', 0, 0, "Sun is 18 degrees below horizon"}, {'M', 0, 0, "Sun is 18 degrees below horizon"},
      {'U', 0, 0, "Time of calculation : 0 h UT"},    {'T', 21, 30, "Time of calculation : 21:30 UT"},
      {'T', 5, 7, "Time of calculation :  5: 7 UT"},  // as the time column shows it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    CurrentRequest = MakeEphemerisRequest({5, 3, 2024, 1, 3, c.mode, c.hours, c.minutes}, ConfiguredSite(), Twilight);
    const std::vector<std::string> heading = EphemerisTextHeading(CurrentRequest);
    // An assertion that stops the test, because indices 3 and 5 below would run past a shorter
    // heading.
    ASSERT_EQ(heading.size(), 7u);
    EXPECT_EQ(heading[3], c.line);
    EXPECT_EQ(heading[5].substr(0, 4), "Date");
  }
}

TEST_F(ListingTest, ExistingFile) {
  struct Case {
    const char* answer;
    std::string after;
  };
  const std::string old = "old line\r\n";
  // N in either case appends, Y replaces, and Esc (\x1b) leaves the file alone. The old text ends
  // in a line break, so appended text starts on its own line.
  const std::vector<Case> cases = {
      {"N", old + expected_file},
      {"n", old + expected_file},
      {"Y", expected_file},
      {"\x1b", old},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Written anew each round, so one answer's result does not reach the next. The typed name
    // "small" must find this file although the case of its name differs.
    WriteFileBytes(dir.path() + "SMALL.TXT", std::vector<std::uint8_t>(old.begin(), old.end()));
    {
      KeyScript keys{"k", "small", Key::Enter, Key::Esc};
      // The script holds no answer, so the dialog stops at the question with both messages still
      // on screen.
      EXPECT_THROW(SavePositionsText(), KeyScriptExhausted);
    }
    EXPECT_TRUE(Shows(24, 16, " File already exists !! "));
    EXPECT_TRUE(Shows(20, 17, " Overwrite ? (y/n) [ESC] = Exit "));
    // "x" is no valid answer: the question has to stay open and take the next key.
    KeyScript keys{"k", "small", Key::Enter, Key::Esc, "x", c.answer};
    SavePositionsText();
    EXPECT_EQ(FileText("SMALL.TXT"), c.after);
  }
}

TEST_F(ListingTest, DialogScreen) {
  {
    KeyScript keys{"k", "ab c", Key::Enter};
    EXPECT_THROW(SavePositionsText(), KeyScriptExhausted);
  }
  EXPECT_TRUE(Shows(19, 9, "Please write name of file (without .\?\?\?) : "));
  EXPECT_TRUE(Shows(12, 11, "File name : abc     "));
  EXPECT_TRUE(Shows(12, 12, "Directory : " + dir.path()));
  EXPECT_TRUE(Shows(10, 21, " Select  =  \x18 \x19  [ESC] =  Save / Exit      k = correction "));
  // The backgrounds tell the rows apart: light gray for the name just edited, magenta for the
  // directory.
  EXPECT_TRUE(HasColours(24, 11, kYellow, kLightGray));
  EXPECT_TRUE(HasColours(24, 12, kYellow, kMagenta));
  // Blanks are taken out of the name.
  KeyScript keys{"k", "ab c", Key::Enter, Key::Esc};
  SavePositionsText();
  EXPECT_TRUE(FileNameExists(dir.path() + "abc.Txt"));
}

TEST_F(ListingTest, SaveDialogWithANameTyped) {
  {
    KeyScript keys{"k", "orbit", Key::Enter};
    EXPECT_THROW(SavePositionsText(), KeyScriptExhausted);
  }
  // The panel (10,8)-(70,24): its column c is the screen's c + 9, its row r
  // the screen's r + 7.
  EXPECT_EQ(ScreenPicture(),
            Picture({
                "",
                "",
                "",
                "",
                "",
                "",
                "",
                "",  // rows 1 to 8
                Placed({{19, "Please write name of file (without .\?\?\?) : "}}),
                "",
                Placed({{12, "File name : "}, {24, "orbit"}}),
                Placed({{12, "Directory : "}, {24, dir.path()}}),
                "",
                "",
                "",
                "",
                "",
                "",
                "",
                "",
                Placed({{10, " Select  =  \x18 \x19"}, {26, " [ESC] =  Save / Exit      k = correction "}}),
            }));
}

TEST_F(ListingTest, DirectoryField) {
  std::filesystem::create_directory(dir.path() + "out");
  struct Case {
    std::string typed;
    std::string output_directory;  // afterwards
    std::string start_directory;
    bool found;
  };
  // OutputDirectory gains a closing slash when the typed text lacks one, while StartDirectory
  // keeps the text as typed. An unknown directory or an empty entry leaves both at the starting
  // directory.
  const std::vector<Case> cases = {
      {dir.path() + "out", dir.path() + "out/", dir.path() + "out", true},
      {dir.path() + "out/", dir.path() + "out/", dir.path() + "out/", true},
      {"out", "out/", "out", true},
      {dir.path() + "nowhere", dir.path(), dir.path(), false},
      {"", dir.path(), dir.path(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The save at the end of each round changes these values, so they are set back before the
    // next.
    StartDirectory = dir.path();
    FreeDiskBytes = 100000;
    sound.beeps = 0;
    {
      KeyScript keys{Key::Down, "k", std::string_view(c.typed), Key::Enter};
      // A wrong directory waits for one more Enter; without it the script would end while the
      // message still stood.
      if (!c.found) keys.Add({Key::Enter});
      EXPECT_THROW(SavePositionsText(), KeyScriptExhausted);
    }
    EXPECT_EQ(sound.beeps, c.found ? 0 : 1);
    EXPECT_EQ(CurrentDirectory() + "/", dir.path());
    // 37 blanks are exactly the length of "Directory not found, wrong directory ".
    EXPECT_TRUE(Shows(24, 14, PadRight("", 37)));  // the message is gone
    // An empty entry shows the current directory, without a closing slash; a refused one shows the
    // start directory, with it. The blank checked after the text proves that no longer entry shows
    // through.
    const std::string shown = c.typed.empty() ? CurrentDirectory() : c.found ? c.typed : dir.path();
    EXPECT_TRUE(Shows(24, 12, shown + " "));

    // The first run was cut short before saving, so the directory is entered again before Up
    // returns to the name.
    KeyScript keys{Key::Down, "k", std::string_view(c.typed), Key::Enter};
    if (!c.found) keys.Add({Key::Enter});
    keys.Add({Key::Up, "k", "eph", Key::Enter, Key::Esc});
    SavePositionsText();
    EXPECT_EQ(OutputDirectory, c.output_directory);
    EXPECT_EQ(StartDirectory, c.start_directory);
    EXPECT_EQ(CurrentDirectory() + "/", dir.path());
    // Proves where the file went and also clears it away: three cases share the same "out", and a
    // leftover file would raise the overwrite question, for which the script has no key.
    EXPECT_TRUE(EraseFile(OutputDirectory + "eph.Txt"));
  }
}

TEST_F(ListingTest, WrongDirectoryIsSaidAndTheOldOneComesBack) {
  KeyScript keys{Key::Down, "k", "nowhere", Key::Enter};
  EXPECT_THROW(SavePositionsText(), KeyScriptExhausted);
  EXPECT_TRUE(Shows(24, 14, "Directory not found, wrong directory "));
  EXPECT_TRUE(Shows(24, 15, "Please press [RETURN]"));
  EXPECT_EQ(sound.beeps, 1);
  EXPECT_EQ(CurrentDirectory() + "/", dir.path());
}

TEST_F(ListingTest, NamesThatCannotBeWritten) {
  {
    KeyScript keys{Key::Esc};
    SavePositionsText();  // no name: nothing happens
  }
  EXPECT_EQ(FreeDiskBytes, 100000);
  EXPECT_EQ(sound.beeps, 0);
  KeyScript keys{"k", "no/such", Key::Enter, Key::Esc};
  // No key follows Esc in the script, so this error must pass after its pause and not wait for
  // Enter.
  SavePositionsText();
  EXPECT_TRUE(Shows(24, 13, "Error in filename "));
  EXPECT_EQ(sound.beeps, 1);
  EXPECT_EQ(sound.paused_ms, 300 + 1000);
  EXPECT_EQ(FreeDiskBytes, 100000);
}

// The program run by a user who may read a file but not write it; the
// superuser would write it all the same, so a test run as root drops its
// effective user for the while.
class AsPlainUser {
 public:
  // Root is noted before the switch, since geteuid no longer returns 0 afterwards.
  AsPlainUser() : was_root_(::geteuid() == 0) {
    if (was_root_) {
      EXPECT_EQ(::seteuid(kNobody), 0);
    }
  }
  ~AsPlainUser() {
    if (was_root_) {
      // Going back works because seteuid changed the effective user alone; the real user is still
      // root.
      EXPECT_EQ(::seteuid(0), 0);
    }
  }
  // A copy's destructor would restore root while the first object was still in use.
  AsPlainUser(const AsPlainUser&) = delete;
  AsPlainUser& operator=(const AsPlainUser&) = delete;

 private:
  static constexpr uid_t kNobody = 65534;
  bool was_root_;
};

TEST_F(ListingTest, AReadOnlyFileIsRefusedInTheDialog) {
  const std::string old = "old line\r\n";
  WriteFileBytes(dir.path() + "kept.Txt", std::vector<std::uint8_t>(old.begin(), old.end()));
  namespace fs = std::filesystem;
  // Others may list and enter the directory, so the plain user's refusal comes from the file
  // itself.
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  // Not even the owner may write, so the test also holds when it is not run as root.
  fs::permissions(dir.path() + "kept.Txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  {
    AsPlainUser user;
    KeyScript keys{"k", "kept", Key::Enter, Key::Esc};
    SavePositionsText();
    // All keys were used up, so the dialog ended with Esc and asked nothing more.
    EXPECT_TRUE(keys.Finished());
  }
  // Refused before the overwrite question, on row 6 of the dialog.
  EXPECT_TRUE(Shows(24, 13, "Error in filename "));
  EXPECT_EQ(sound.beeps, 1);
  EXPECT_EQ(FileText("kept.Txt"), old);
  EXPECT_EQ(FreeDiskBytes, 100000);
}

TEST_F(ListingTest, DiskFullWritesNothing) {
  const std::string old = "old line\r\n";
  WriteFileBytes(dir.path() + "kept.Txt", std::vector<std::uint8_t>(old.begin(), old.end()));
  // Exactly what one save took in the first test, and still too little: more than 22000 bytes must
  // be free.
  FreeDiskBytes = 22000;
  {
    KeyScript keys{"k", "new", Key::Enter, Key::Esc, Key::Enter};
    SavePositionsText();
  }
  EXPECT_TRUE(Shows(24, 16, "   Disk full !! "));
  EXPECT_EQ(FileText("new.Txt"), "");
  EXPECT_EQ(FreeDiskBytes, 22000);
  // "n" asks to append, and the old text must survive: space is checked before the file is
  // changed. The last Enter dismisses the message.
  KeyScript keys{"k", "kept", Key::Enter, Key::Esc, "n", Key::Enter};
  SavePositionsText();
  EXPECT_EQ(FileText("kept.Txt"), old);
  EXPECT_EQ(FreeDiskBytes, 22000);
}

}  // namespace
