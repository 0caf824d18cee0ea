// SPDX-License-Identifier: GPL-3.0-or-later
// The five pull-down menus and the function behind every item.
#pragma once

#include <cstdint>
#include <string_view>

struct MenuItem {
  std::string_view text;
  void (*function)();  // the modal screen the item opens
};

// The file that a menu's functions work on, set whenever it opens.
enum class ActiveFile { kUnchanged, kElements, kObservations };

struct PullDown {
  int x1, y1, x2, y2;  // the panel, screen coordinates
  const MenuItem* items;
  int item_count;
  ActiveFile active_file;
  // RETURN clears the panel before the item's function runs.
  bool clears_panel;
  // The menu opens again by itself after each function, without the bar
  // being drawn in between.
  bool stays_open;
  // The highlighted item is where the menu opens next time.
  bool remembers_highlight;
};

// Menus 1 to 5: Database, Observations, Ephemerides, Tools, EXIT.
const PullDown& PullDownMenu(int menu);
void RunPullDown(int menu);
