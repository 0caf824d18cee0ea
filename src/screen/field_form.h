// SPDX-License-Identifier: GPL-3.0-or-later
// The key loop of the form screens: a column of field texts, one of them
// highlighted, that the user walks through and edits one at a time.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "screen/panel.h"

// The field texts stand one per row from `first_row` at `column`. The current
// one is shown in `highlight`, the others in `plain`; Up and Down move between
// fields without wrapping, the lower-case k calls `edit` with the field's
// index, and ESC ends the loop.
void RunFieldForm(int column, int first_row, std::span<std::string> texts, FieldColours highlight, FieldColours plain,
                  const std::function<void(int)>& edit);

// The same loop for a form that the user can also leave during an edit:
// `edit` returns false then, and so does the loop; true after ESC.
bool RunLeavableFieldForm(int column, int first_row, std::span<std::string> texts, FieldColours highlight,
                          FieldColours plain, const std::function<bool(int)>& edit);
