// SPDX-License-Identifier: GPL-3.0-or-later
// Tools > " Configure ": the configuration values edited field by field.
#pragma once

void ConfigureScreen();
