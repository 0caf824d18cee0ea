// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/observer_command.h"

#include <algorithm>
#include <array>
#include <optional>
#include <ostream>
#include <string_view>

#include "commands/command_line.h"
#include "commands/data_files.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/file_lock.h"
#include "platform/record_file.h"
#include "platform/replacement_file.h"
#include "platform/run_time_error.h"
#include "shell/config.h"

namespace {

// Shows or changes the one record of Beo.USR. The command line fills a Request with one optional
// text per field; if one of them is set, the file is locked, the stored record is read, the given
// texts are laid over it and the whole record is replaced. kFields, kOptions, Request and Texts
// share one order, so an index means the same field in each of them. Texts stay in code page 437
// from parsing to writing and become UTF-8 only for the listing.
constexpr char kFileName[] = "Beo.USR";

constexpr char kUsage[] =
    "Usage: orbivex-observer [--first-name TEXT] [--last-name TEXT] [--address1 TEXT]\n"
    "                        [--address2 TEXT] [--code TEXT]\n"
    "(orbivex-observer --help explains it)\n";

constexpr char kHelp[] =
    "Usage: orbivex-observer [OPTION]...\n"
    "\n"
    "Shows or sets the observer identity that ORBIVEX reads from Beo.USR in the\n"
    "current directory: the name and address on the observation forms, and the\n"
    "ICQ observer code that an observation takes when none is typed for it.\n"
    "\n"
    "Without options, shows the identity stored in Beo.USR. With options, writes\n"
    "Beo.USR with the values given; a field not given keeps the value the file\n"
    "holds (empty when there is no file yet), and an empty value clears a field.\n"
    "\n"
    "      --first-name TEXT   first name, up to 20 characters\n"
    "      --last-name TEXT    last name, up to 20 characters\n"
    "      --address1 TEXT     first address line, up to 25 characters\n"
    "      --address2 TEXT     second address line, up to 36 characters; the\n"
    "                          observation forms show its first 30\n"
    "      --code TEXT         ICQ observer code, up to 5 characters\n"
    "  -h, --help              show this help and exit\n"
    "      --version           show the version and exit\n"
    "\n"
    "A value may also be joined to its option with \"=\" (--code=ABC01). Texts are\n"
    "stored in code page 437, the character set of ORBIVEX; a character that it\n"
    "lacks is refused. A value that does not fit is refused and the file is left\n"
    "as it was; a new Beo.USR replaces the old one only once it is complete.\n"
    "\n"
    "Exit status: 0 when the identity was shown or written, 1 when Beo.USR could\n"
    "not be read or written, 2 for a wrong command line or a value refused.\n";

// The five texts in the order of the record, each with its option, its label
// on the listing and the capacity of its field.
struct Field {
  std::string_view option;
  std::string_view label;
  std::size_t capacity;
};
// The order must match TextsOf and RecordOf, which place the texts by position; moving a row here
// alone would store one field's text in another. The capacities count characters of code page 437,
// one byte each.
constexpr std::array<Field, 5> kFields = {{
    {"--first-name", "first-name:", 20},
    {"--last-name", "last-name: ", 20},
    {"--address1", "address1:  ", 25},
    {"--address2", "address2:  ", 36},
    {"--code", "code:      ", 5},
}};
using Texts = std::array<std::string, kFields.size()>;  // code page 437

Texts TextsOf(const ObserverRecord& record) {
  return {record.first_name.str(), record.last_name.str(), record.address_line1.str(), record.address_line2.str(),
          record.observer_code.str()};
}

// The reserved word is neither listed nor set by an option. It is handed through so that a rewrite
// keeps what the record held; it is 0 when no record was read.
ObserverRecord RecordOf(const Texts& texts, std::uint16_t reserved_word) {
  return ObserverRecord{texts[0], texts[1], texts[2], texts[3], texts[4], reserved_word};
}

void List(const Texts& texts, std::ostream& out) {
  for (std::size_t i = 0; i < kFields.size(); ++i) out << kFields[i].label << ' ' << Cp437ToUtf8(texts[i]) << '\n';
}

bool HasControlCharacter(std::string_view text) {
  // The cast matters where char is signed: a letter such as 0x82 (é) would be negative, fall below
  // 0x20 and be taken for a control character.
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

// The options, in the order of the fields.
constexpr std::array<CommandOption, kFields.size()> kOptions = [] {
  std::array<CommandOption, kFields.size()> options{};
  // Taken from kFields, so that a row added there is also an option of the command line.
  for (std::size_t i = 0; i < kFields.size(); ++i) options[i] = {kFields[i].option, true};
  return options;
}();
constexpr CommandSyntax kSyntax{"orbivex-observer", kUsage, kOptions, 0};

// The values of the command line.
using Request = std::array<std::optional<std::string>, kFields.size()>;

// The exit status when the command is done with its command line.
std::optional<int> ParseArguments(const std::vector<std::string>& arguments, Request& request, std::ostream& out,
                                  std::ostream& err) {
  const auto take = [&](std::string_view option, std::string_view value) {
    // The search has no end test: it relies on option being a name from kOptions, which holds
    // exactly the names of kFields.
    std::size_t field = 0;
    while (kFields[field].option != option) ++field;
    const std::optional<std::string> text = Utf8ToCp437(value);
    if (!text || HasControlCharacter(*text)) {
      CommandMessage(kSyntax, err) << option << ": the value holds a character that Beo.USR cannot store\n";
      return false;
    }
    // The length is measured after the conversion, so an umlaut of two UTF-8 bytes counts once:
    // "Köln" comes in as 5 bytes and counts as 4.
    if (text->size() > kFields[field].capacity) {
      CommandMessage(kSyntax, err) << option << " takes at most " << kFields[field].capacity << " characters, not "
                                   << text->size() << "\n";
      return false;
    }
    // An empty value is stored as an empty text, which differs from no value: it clears the field,
    // while an unset optional keeps it. A second value for the same field replaces the first.
    request[field] = *text;
    return true;
  };
  return ReadCommandLineOrAnswer(kSyntax, arguments, take, kHelp, out, err);
}

// The identity stored now, as the program would read it.
struct Stored {
  // True once the file could be opened, even if its content is then ignored.
  bool exists = false;
  std::string path = kFileName;  // where a new version goes
  Texts texts;
  std::uint16_t reserved_word = 0;
};

// Gives an exit status only when the command must stop. Nothing means go on, whether a record was
// read, there is no file, or its size is wrong; in the last two cases the texts stay empty.
std::optional<int> ReadStored(Stored& stored, std::ostream& err) {
  RecordFile file(kObserverRecordSize);
  if (!file.Open(kFileName)) {
    // A failed open counts as an error only if the name exists; otherwise it is the normal start
    // without a file.
    if (!FileNameExists(kFileName)) return std::nullopt;
    err << "orbivex-observer: cannot read " << ResolveFileName(kFileName) << "\n";
    return 1;
  }
  stored.exists = true;
  stored.path = file.path();
  // exists and path are already set here, so a change still replaces this file, with each field
  // not given left empty.
  if (file.Size() != 1) {
    err << "orbivex-observer: " << file.path() << " does not hold one identity of " << kObserverRecordSize
        << " bytes; ORBIVEX ignores it, and nothing of it is kept\n";
    return std::nullopt;
  }
  std::array<std::uint8_t, kObserverRecordSize> bytes;
  file.Seek(0);
  file.Read(bytes.data());
  const ObserverRecord record = DecodeObserverRecord(bytes);
  stored.texts = TextsOf(record);
  stored.reserved_word = record.reserved_word;
  return std::nullopt;
}

}  // namespace

int RunObserverCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  Request request;
  if (const std::optional<int> done = ParseArguments(arguments, request, out, err)) return *done;
  // Asks whether a value was given, not whether it holds text: --code= alone is a change.
  const bool changed = std::any_of(request.begin(), request.end(), [](const auto& text) { return text.has_value(); });
  // A change is made to the identity as it stands under the lock.
  std::optional<FileLock> lock;
  // A listing writes nothing and takes no lock. For a change the lock must come before ReadStored,
  // or what another run writes between reading and replacing would be lost.
  if (changed) {
    lock = LockDataFile(kSyntax, kFileName, Cp437ToUtf8(ResolveFileName(kFileName)), FileNameExists(kFileName), err);
    if (!lock) return 1;
  }
  Stored stored;
  if (const std::optional<int> failed = ReadStored(stored, err)) return *failed;
  // With only --code given, request[4] replaces texts[4] and the first four texts stay as stored.
  for (std::size_t i = 0; i < kFields.size(); ++i)
    if (request[i]) stored.texts[i] = *request[i];
  // Only a note: the five labels are still listed, without values, and the status is 0.
  if (!changed && !stored.exists) err << "orbivex-observer: there is no " << kFileName << " here yet\n";
  if (changed) {
    try {
      ReplacementFile replacement(stored.path, kObserverRecordSize);
      const auto bytes = EncodeObserverRecord(RecordOf(stored.texts, stored.reserved_word));
      replacement.file().Write(bytes.data());
      replacement.Commit();
    } catch (const RunTimeError& error) {
      CommandMessage(kSyntax, err) << TerminalSafe(
                                          WriteFailure(error, Cp437ToUtf8(ResolveFileName(kFileName)), stored.exists))
                                   << "\n";
      return 1;
    }
  }
  // After a change this lists the merged texts, the same ones that were encoded into the file.
  List(stored.texts, out);
  return 0;
}
