#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A terminal below 80 x 25 gets a request instead of a garbled screen, and
# the picture comes back when it is enlarged.
source "$(dirname "$0")/driver.sh"

start_program 70 20
wait_for "Please enlarge the terminal to 80 x 25"
keys Down Down          # typed at a screen nobody can see: dropped
resize 80 25
wait_for "O R B I V E X"
wait_for " Input Elements"
keys Left Enter
wait_exit 0
