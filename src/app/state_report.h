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
// -1), the layouts of the screens under the UI manager's root ("screens FieldMenu_Item") and
// of those of them that are shown ("shown_screens"),
// the texts made so far for a label the message data does not know ("not_found_labels 0");
// in a battle also the ten combatants' HP and turn gauges, the monster slots in use, the
// battle menu's state and the battle's pause ("battle_pause 1 0 1": paused, the pause
// icon taking input, the pause screen up) and the effect row the last magic or summon
// effect started with ("battle_effect_row" and its 14 bytes in hex, as work RAM holds
// them). Where the keys go is there too: the pad cursor's group and entry ("tap_group"),
// and whether it can take a key ("keys": the group, enabled, passive, its cursor, the entry
// showing it, whether that entry can be chosen and whether its button is shown: screen
// shown, the tap's middle on screen and inside the screen's clip; -1 for a tap the layout
// does not lay out; and whether it lies in the window of the list that shows it: 1, 0,
// or -1 outside any list), the
// passive buttons a key can press ("passive_keys"), a list's cursor against the page it
// shows ("list": item, top row, rows shown, columns, items), the open field message's
// choices and whether they take input ("message_choices"), the help line or detail panel
// of the page that is up with the entry it should describe ("help item 5 232 3 | label
// L8201": the page, the entry under its list's cursor as the game data has it, and what
// the line shows: "hidden", "label NAME", "text \"...\"", or "absent" when the page's
// layout lays out no such line), whether a fade covers the
// screen ("fade"), the commands the battles' command ring took so far and those of them
// taken with no key pressed since the command before, with auto-battle on and off
// ("commands": sent, without a key, by auto-battle, the frame of the last without a key),
// the battle-command layout setting and the cursor-memory option ("options 1 0"),
// and in a battle the command interface's state ("battle_ui": manager state, paused,
// graphics idle, busy, active slot, ready slots in hex, auto-battle, the character menus
// shown with input and those of them usable, in hex). Without the variable
// nothing is written; QX7_STATE_REPORT_EVERY (1 to 60) writes it every that many frames
// instead of every sixth. The file is replaced whole (temporary file, then rename), so a
// reader never sees half a report.
#pragma once

#include <string>

// Writes the report when it is due; called once at the end of every host frame.
void AppWriteStateReport();

// The report's text as it would be written now (for the tests of this module).
std::string AppStateReportText(unsigned long hostFrames);

// Counts one host frame in the current screen mode (AppWriteStateReport does it while a
// report is asked for).
void AppCountStateReportFrame();
