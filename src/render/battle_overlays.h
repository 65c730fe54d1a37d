// Battle numbers and party overlays: damage numbers, per-member counters, status icons
// and shadows written into canvas slots that the sprite drawer draws, and the two
// overlays it adds over a party member.
//
// Slots: 194 the digit font; 195..222 fourteen number displays of two 32 x 16 canvases
// each; 223 the status icons and 224..227 one icon canvas per member; 229..232 the
// shadows; 233..236 one 32 x 16 counter canvas per member.
#pragma once

#include <cstdint>

// One number display (0..9 one per combatant, 10..13 four extra ones).
struct BattleNumberDisplay {
    int32_t value;  // 0x7FFFFFFF after a reset
    int32_t x, y;   // 224, 224 after a reset
    int32_t slots[2];
};

const BattleNumberDisplay& GfxBattleNumberDisplay(int display);
int GfxMemberCounter(int member);

// The message manager's language, whose "none" cells of a number display are taken
// from the font's first colour row for language 0 and from the second row otherwise. Set
// when the program starts.
using GfxMessageLanguageQuery = int (*)();
void GfxSetMessageLanguageQuery(GfxMessageLanguageQuery query);

extern "C" {
void GfxSetUpBattleNumbers();
// 0..13, or -1 for all.
void GfxResetBattleNumber(int index);
// combatant 0..9; extra -1 selects the combatant's display, 0..3 extra display 10 + extra.
// value -1: none; else bit 15 the second colour, bits 0..14 the number.
void GfxShowBattleNumber(int combatant, int value, int extra);
// The display's two canvas slots as tile numbers at out[offset] and out[offset + 1].
void GfxGetBattleNumberTiles(uint16_t* out, int offset, int display);
void GfxSetBattleNumberPos(int combatant, int x, int y, int extra);
void GfxLoadBattleShadows();
void GfxLoadStatusIcons();
// n - 1 shown as two digits over the member's sheet; 0 hides it.
void GfxSetMemberCounter(int member, int n);
// The counter canvas of member 0..3 over its sheet.
void GfxDrawMemberCounter(int member, int x, int y, int depth, int flip);
void GfxSetMemberStatusIcon(int member, int icon, int bits);
// The half-transparent moving copy of a member's sheet cell (effect types 13, 140, 229).
void GfxStartMovingCopy(int member, int type);
void GfxStepMovingCopy();
void GfxResetMovingCopy();
void GfxDrawMovingCopy(int member, int x, int y, int flip);
}
