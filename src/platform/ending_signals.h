// SPDX-License-Identifier: GPL-3.0-or-later
// The signals that end the program from outside (SIGTERM, SIGHUP, SIGINT):
// the modules that leave something behind register their clean-up here, and
// the program then ends as the signal would have ended it.
#pragma once

// `clean_up` runs when an ending signal arrives, after every clean-up
// registered later (the last made goes first); it must be safe inside a
// signal handler. Registering one again changes nothing. The first
// registration catches the signals, all but those ignored
// (IgnoredFromStart).
void OnEndingSignal(void (*clean_up)());
// For a program that stops cleanly on those signals by itself (the importer,
// whose scratch file goes with its own clean-up): the registrations are kept,
// but its own handlers stay in place.
void KeepOwnEndingSignals();
// Whether the program was given `signal_number` ignored, as nohup gives
// SIGHUP and a shell its background jobs SIGINT: such a signal is meant not
// to reach it, and stays ignored.
bool IgnoredFromStart(int signal_number);
