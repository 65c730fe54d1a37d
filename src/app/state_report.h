// A small report of the emulated state for end-to-end tests of the real program.
//
// When the environment variable QX7_STATE_REPORT names a file, every host frame that
// reaches its end (about ten times a second) rewrites that file with a few lines of
// "key value" pairs: the host frame count, the screen mode, the current field map, the
// party leader's tile, the event script pointer, the input driver's buttons held in any
// frame since the last report ("input 40002": a key the program has seen, even one a
// menu took at once), the window's focus state ("focus 2": 2 held, 0 lost, 1 regained),
// the world map's position and the host frames spent so far in each screen mode ("modes
// 0:210 4:96": mode:frames), the field message window ("message_window 7 12 7": the type
// on screen now or -1, the host frames one was on screen so far, the type last seen or
// -1), the layouts of the screens under the UI manager's root ("screens FieldMenu_Item"),
// the texts made so far for a label the message data does not know ("not_found_labels 0");
// in a battle also the ten combatants' HP and turn gauges, the monster slots in use, the
// battle menu's state and the battle's pause ("battle_pause 1 0 1": paused, the pause
// icon taking input, the pause screen up) and the effect row the last magic or summon
// effect started with ("battle_effect_row" and its 14 bytes in hex, as work RAM holds
// them). Without the variable nothing is written. The
// file is replaced whole (temporary file, then rename), so a reader never sees half a
// report.
#pragma once

#include <string>

// Writes the report when it is due; called once at the end of every host frame.
void AppWriteStateReport();

// The report's text as it would be written now (for the tests of this module).
std::string AppStateReportText(unsigned long hostFrames);

// Counts one host frame in the current screen mode (AppWriteStateReport does it while a
// report is asked for).
void AppCountStateReportFrame();
