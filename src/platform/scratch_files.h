// SPDX-License-Identifier: GPL-3.0-or-later
// The scratch files that new versions of files are written in: made under
// fresh names of their own pattern, removed by a signal that ends the
// program, and, after a kill, by the next start. The signal removes the lock
// files of the moment too.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct ScratchFile {
  std::string path;
  int lock_fd = -1;  // holds the file's lock while it is in use
  int fd = -1;       // a second descriptor, for the writing
  int registration = -1;
};

// A new scratch file in `folder` (an absolute name ending in "/"), under a
// fresh name created exclusively, so that no existing file or link is ever
// written through; locked, so that no other program's start-up cleanup
// takes it, and removed by an ending signal until it is forgotten. Nothing,
// with nothing made, when no name can be created.
std::optional<ScratchFile> CreateScratchFile(const std::string& folder);
// `path`, a file that the program makes for the moment (a scratch file, a
// lock file), is removed by a signal that ends the program, until
// KeepOnEndingSignal; the registration, or -1 when too many are made at once
// (the start-up cleanup and the next writer still take care of it then).
int RemoveOnEndingSignal(const std::string& path);
// An ending signal no longer removes the file: it is gone, or it has taken
// the place of the file it was made for.
void KeepOnEndingSignal(int registration);

// Scratch files of a program that was killed (kill -9, a power cut) are
// removed at the next start: only names of the scratch pattern, none that
// another running program still holds, and a link of such a name itself,
// never its target.
void RemoveStaleScratchFiles(std::string_view directory);
