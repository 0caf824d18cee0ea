// The key loop of the correction and search forms.
#pragma once

#include <functional>
#include <span>
#include <string>

// The field texts stand one per row from `first_row` at `column`. The current
// one is highlighted; Up and Down move between fields without wrapping, the
// lower-case k calls `edit` with the field's index, and ESC ends the loop.
void RunFieldForm(int column, int first_row, std::span<std::string> texts, const std::function<void(int)>& edit);
