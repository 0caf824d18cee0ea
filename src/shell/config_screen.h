// Tools > " Configure ": the configuration values edited field by field.
#pragma once

void ConfigureScreen();
