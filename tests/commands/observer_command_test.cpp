// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/observer_command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "command_run.h"
#include "platform/dos.h"
#include "platform/test_doubles.h"
#include "shell/config.h"

namespace {

Outcome Observer(const std::vector<std::string>& arguments) { return RunCommand(RunObserverCommand, arguments); }

// A record written out by hand from the layout; every byte not given is 0.
std::vector<std::uint8_t> ObserverBytes(const std::vector<std::pair<std::size_t, std::string>>& texts,
                                        std::uint16_t reserved_word = 0) {
  std::vector<std::uint8_t> bytes(kObserverRecordSize, 0);
  for (const auto& [offset, text] : texts) {
    bytes[offset] = static_cast<std::uint8_t>(text.size());
    std::copy(text.begin(), text.end(), bytes.begin() + static_cast<long>(offset) + 1);
  }
  bytes[111] = static_cast<std::uint8_t>(reserved_word);
  bytes[112] = static_cast<std::uint8_t>(reserved_word >> 8);
  return bytes;
}

class ObserverCommand : public ::testing::Test {
 protected:
  ScratchDirectory dir;
};

TEST_F(ObserverCommand, WritesTheRecordInCodePage437) {
  const Outcome run = Observer({"--first-name", "Jürgen", "--last-name=Müller", "--address1", "Sternwarte 1",
                                "--address2", "D-12345 Berlin", "--code", "MUE01"});
  EXPECT_EQ(run.status, 0) << run.err;
  // ü is 0x81 in code page 437.
  EXPECT_EQ(ReadFileBytes(dir.path() + "Beo.USR"),
            ObserverBytes(
                {{0, "J\x81rgen"}, {21, "M\x81ller"}, {42, "Sternwarte 1"}, {68, "D-12345 Berlin"}, {105, "MUE01"}}));
  EXPECT_EQ(FindFiles(dir.path(), "*"), std::vector<std::string>{"Beo.USR"});
  // The listing after writing shows what the file now holds.
  EXPECT_NE(run.out.find("first-name: Jürgen\n"), std::string::npos) << run.out;
}

TEST_F(ObserverCommand, FieldsNotGivenKeepTheStoredValues) {
  // Found whatever the case of its name, and replaced under that name.
  WriteFileBytes(
      dir.path() + "BEO.USR",
      ObserverBytes({{0, "Ada"}, {21, "Lovelace"}, {42, "12 Garden Row"}, {68, std::string(36, 'a')}, {105, "LOV"}},
                    0x1234));
  // Twenty characters fill the last name, though UTF-8 spends 23 bytes on them.
  const Outcome run = Observer({"--code", "ADA01", "--address1=", "--last-name", "Lövelace-Lövelace-Lö"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(
      ReadFileBytes(dir.path() + "BEO.USR"),
      ObserverBytes(
          {{0, "Ada"}, {21, "L\x94velace-L\x94velace-L\x94"}, {42, ""}, {68, std::string(36, 'a')}, {105, "ADA01"}},
          0x1234));
  EXPECT_EQ(FindFiles(dir.path(), "*"), std::vector<std::string>{"BEO.USR"});
}

TEST_F(ObserverCommand, WithoutOptionsListsTheIdentityAndWritesNothing) {
  const std::vector<std::uint8_t> stored =
      ObserverBytes({{0, "J\x81rgen"}, {21, "M\x81ller"}, {42, "Sternwarte 1"}, {68, "Berlin"}, {105, "MUE01"}});
  WriteFileBytes(dir.path() + "Beo.USR", stored);
  const Outcome run = Observer({});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "first-name: Jürgen\n"
            "last-name:  Müller\n"
            "address1:   Sternwarte 1\n"
            "address2:   Berlin\n"
            "code:       MUE01\n");
  EXPECT_EQ(ReadFileBytes(dir.path() + "Beo.USR"), stored);
}

TEST_F(ObserverCommand, WithoutAFileListsEmptyFieldsAndCreatesNone) {
  const Outcome run = Observer({});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "first-name: \nlast-name:  \naddress1:   \naddress2:   \ncode:       \n");
  EXPECT_NE(run.err.find("no Beo.USR"), std::string::npos);
  EXPECT_TRUE(FindFiles(dir.path(), "*").empty());
}

TEST_F(ObserverCommand, RefusedCommandLinesLeaveTheFileByteForByte) {
  const std::vector<std::uint8_t> stored = ObserverBytes({{0, "Ada"}, {105, "LOV"}}, 7);
  WriteFileBytes(dir.path() + "Beo.USR", stored);
  struct Case {
    std::vector<std::string> arguments;
    std::string message;  // part of what stands on standard error
  };
  const Case cases[] = {
      {{"--first-name", std::string(21, 'x')}, "--first-name takes at most 20 characters"},
      {{"--last-name", std::string(21, 'x')}, "--last-name takes at most 20 characters"},
      {{"--address1", std::string(26, 'x')}, "--address1 takes at most 25 characters"},
      {{"--address2", std::string(37, 'x')}, "--address2 takes at most 36 characters"},
      {{"--code=ABCDEF"}, "--code takes at most 5 characters"},
      // Characters are counted in code page 437, one byte each.
      {{"--first-name", "Müllerüüüüüüüüüüüüüüü", "--code", "A"}, "--first-name takes at most 20 characters, not 21"},
      {{"--last-name", "Euro €"}, "--last-name: the value holds a character"},
      {{"--last-name", "\xC3"}, "--last-name: the value holds a character"},
      {{"--address2", "two\nlines"}, "--address2: the value holds a character"},
      {{"--name", "Ada"}, "unknown option --name"},
      {{"Ada"}, "unexpected argument Ada"},
      {{"--code"}, "--code needs a value"},
  };
  for (const Case& c : cases) {
    const Outcome run = Observer(c.arguments);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(ReadFileBytes(dir.path() + "Beo.USR"), stored) << c.message;
  }
  EXPECT_EQ(FindFiles(dir.path(), "*"), std::vector<std::string>{"Beo.USR"});
}

TEST_F(ObserverCommand, AFileTheProgramIgnoresIsReplacedWhole) {
  // Two records: the program reads no identity from it, so none is kept.
  std::vector<std::uint8_t> two = ObserverBytes({{0, "Ada"}}, 9);
  two.insert(two.end(), two.begin(), two.end());
  WriteFileBytes(dir.path() + "Beo.USR", two);
  const Outcome run = Observer({"--code", "LOV"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.err.find("ORBIVEX ignores it"), std::string::npos) << run.err;
  EXPECT_EQ(ReadFileBytes(dir.path() + "Beo.USR"), ObserverBytes({{105, "LOV"}}));
}

TEST_F(ObserverCommand, HelpExplainsEveryOption) {
  const Outcome run = Observer({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out.starts_with("Usage: orbivex-observer"));
  for (const char* option : {"--first-name", "--last-name", "--address1", "--address2", "--code", "Exit status"})
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  EXPECT_TRUE(FindFiles(dir.path(), "*").empty());
}

}  // namespace
