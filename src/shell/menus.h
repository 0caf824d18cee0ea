// The five pull-down menus and the function behind every item.
#pragma once

#include <cstdint>
#include <string_view>

struct MenuItem {
  std::string_view text;
  // Nothing yet for items whose function is still to come: RETURN on them
  // comes straight back to the pull-down.
  void (*function)();
};

struct PullDown {
  int x1, y1, x2, y2;  // the panel, screen coordinates
  const MenuItem* items;
  int item_count;
};

// Menus 1 to 5: Database, Observations, Ephemerides, Tools, EXIT.
const PullDown& PullDownMenu(int menu);
void RunPullDown(int menu);
