// The launcher program's entry, and the start-up steps it is made of.
#pragma once

class Launcher;

// The whole run: 1 when another launcher is running (nothing is shown), else 0 once the
// launcher has closed, through Play or its close button.
int LauncherMain(int argc, char** argv);

// The settings path and the first load: a settings file that cannot be read is written
// at once with the defaults (unless it exists but could not be read, which is never
// written over). Runs before any window exists.
void LauncherLoadSettingsFile();

// The application's style, palette and style sheets, and the launcher's background.
void LauncherApplyLook(Launcher* launcher);
