// SPDX-License-Identifier: GPL-3.0-or-later
// The progress box of record moves, deletions and copies: a frame with a bar
// of blocks and the percentage done above it.
#pragma once

// The frame at (x1,y1)-(x2,y2) in `colour`, the percentage on the row above
// and the bar inside; `total` is at least 1.
void ShowProgress(int x1, int y1, int x2, int y2, int total, int done, int colour);
// The percentage that ShowProgress shows.
int ProgressPercent(int total, int done);
