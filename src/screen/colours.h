// SPDX-License-Identifier: GPL-3.0-or-later
// The colour roles that every screen names instead of colour numbers; the
// display mode (colour or monochrome) gives each role its value.
#pragma once

#include <cstdint>
#include <string_view>

struct ColorScheme {
  std::uint8_t BlackBackground;
  std::uint8_t BoxBackground;
  std::uint8_t TitleBackground;
  std::uint8_t BarBackground;
  std::uint8_t WorkAreaBackground;
  std::uint8_t ScreenBackground;
  std::uint8_t BarText;
  std::uint8_t MenuBarText;
  std::uint8_t KeyHintText;
  std::uint8_t TitleText;
  std::uint8_t LabelText;
  std::uint8_t ValueText;
  std::uint8_t MenuItemText;
  std::uint8_t SelectedText;
  std::uint8_t SelectedBackground;
  std::uint8_t MenuPanelBackground;
  std::uint8_t PickerSelectedText;
  std::uint8_t PickerText;
  std::uint8_t PickerSelectedBackground;
  std::uint8_t PickerBackground;
  std::uint8_t ProgressBarColour;
  std::uint8_t ProgressText;
  std::uint8_t ChoiceText;
  std::uint8_t ChoiceBackground;
  std::uint8_t ChoiceSelectedText;
  std::uint8_t ChoiceSelectedBackground;
  std::uint8_t FieldBackground;
  std::uint8_t FieldSelectedText;
  std::uint8_t DialogBackground;
  std::uint8_t AlarmBackground;
  std::uint8_t AlarmText;
  std::uint8_t ChooserColour;
  std::uint8_t ChooserText;
  std::uint8_t ChooserSelectedText;
  std::uint8_t WarningText;
};

// The scheme in force; written by ApplyScheme alone.
extern ColorScheme Colours;

// "M" gives the monochrome values; every other mode the colour values, so a
// damaged configuration still shows a readable screen.
void ApplyScheme(std::string_view display_mode);
