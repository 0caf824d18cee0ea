// SPDX-License-Identifier: GPL-3.0-or-later
// A command that stops cleanly by itself on Ctrl-C, SIGTERM and SIGHUP: the
// signal is only noted, the command breaks off at its next step with its
// files as they were, and the process then ends as the signal would have
// ended it (130 for Ctrl-C in the shell).
#pragma once

// From now on SIGINT, SIGTERM and SIGHUP are noted instead of ending the
// program, and break off a read that waits on a pipe; one that the program
// was started with ignored stays ignored.
void StopOnSignals();
// The stop signal that came, 0 when none did.
int StopSignal();
// Ends the process as the noted stop signal would have; returns when none
// came.
void EndAsStopSignalWould();
