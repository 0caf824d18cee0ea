// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_replacement.h"

#include <string>

#include "platform/dos.h"
#include "platform/record_file.h"
#include "platform/run_time_error.h"

bool TextReplacement::Start(std::string_view path, TextStart start, Replace what) {
  failed_ = false;
  if (!replacement_.Start(path, what)) return false;
  if (start == TextStart::kEmpty || !FileNameExists(replacement_.original_path())) return true;
  RecordFile old(1);
  if (!old.Open(replacement_.original_path())) {
    replacement_.Discard();
    return false;
  }
  try {
    replacement_.CopyOldRecords(old);
  } catch (const RunTimeError&) {
    failed_ = true;
  }
  return true;
}

void TextReplacement::Write(std::string_view text) {
  if (failed_) return;
  try {
    replacement_.file().WriteBlock(reinterpret_cast<const std::uint8_t*>(text.data()),
                                   static_cast<std::int32_t>(text.size()));
  } catch (const RunTimeError&) {
    failed_ = true;
  }
}

void TextReplacement::WriteLine(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  Write(line);
}

bool TextReplacement::Commit() {
  if (failed_) {
    replacement_.Discard();
    return false;
  }
  try {
    replacement_.Commit();
    return true;
  } catch (const RunTimeError&) {
    return false;
  }
}
