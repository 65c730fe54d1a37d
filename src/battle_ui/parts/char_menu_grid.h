// The New layout's grid of eight buttons (two rows of four, positions numbered row-major):
// where an entry stands for each list mode and layout setting, and the template commands
// shown disabled where a character's own entry is empty.
#pragma once

inline constexpr int kBCmdMemberCommand = 240;

// The grid position of an entry (0-7; anything else stands at 0). With compact, a target
// entry of modes 1-3 counts only the present targets before it. Setting 1 reads left to
// right, any other setting is its mirror image.
int BCmdGridPosition(int entry, bool compact, int mode, int layoutSetting);
// The entry shown at a grid position, the inverse of the uncompacted position.
int BCmdGridEntry(int position, int mode, int layoutSetting);
// The member position: where entry 7, the member button, stands.
int BCmdMemberPosition(int layoutSetting);
// The template command of entry 0-7 for characters 0-11 (255 for others); command 3 turns
// into 4 while the slot shows battle graphic 18.
int BCmdTemplateCommand(int character, int entry, bool graphic18);
