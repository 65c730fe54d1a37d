// Small battle display state shared by the battle display and the translated game code:
// host-side values kept for the length of a battle and fixed reads of the per-combatant
// arrays in work RAM. Combatants 0 to 3 are party members, 4 to 9 monsters.
#pragma once

#include <cstdint>

extern "C" {
// The battle's acting slot (combatant 0 to 9; -1 none): the battle main loop stores it
// before every turn step, and the end of an effect gives that member back the status bits
// its turn suppressed (a monster's slot does nothing there).
void GfxSetSuppressedMember(int member);
int GfxGetSuppressedMember();
// on: saves the member's bits 0x2002 and clears them; off: puts the saved bits back.
// Suppressing twice keeps the first saved bits. Members outside 0..3 do nothing.
void GfxSuppressBattlerStatusBits(int member, int on);
int GfxReadBattlerStatus(int which, int i);
int GfxReadCombatantWord(int table, int i);
int GfxGetPairedCombatantA(int i);
int GfxGetPairedCombatantB(int i);
int GfxFindMemberByCharacter(int c);
// The hexadecimal number after "/char" in the file name of member 0..3's sheet; -1 when
// there is none.
int GfxGetMemberCharacterNumber(int member);
// member negative: all four.
void GfxSetMemberFlag(int member, int on);
// 0 for members outside 0..3.
int GfxGetMemberFlag(int member);
void GfxLatchStatus(int k, int value);
int GfxGetStatusLatch(int k);
// k negative: both latches; 0 or 1: that latch; anything else changes nothing.
void GfxClearStatusLatch(int k);
void GfxSetEncounterCue(int v);
int GfxGetEncounterCue();
void GfxSetMonsterOffset(int n, int x, int y);
void GfxGetMonsterOffset(int n, int* x, int* y);
int GfxReadBattleFlag();
int GfxIsOnlyActiveMonster(int n);
// Sets the two battle picture selectors to -1 (end of every turn).
void GfxResetBattlePictureSelectors();
}

namespace wram {
// Element i of the work-RAM array that starts at `first`, its elements `stride` bytes apart.
template <typename Handle>
constexpr Handle ElementAt(Handle first, int i, int stride) {
    return Handle{first.address + static_cast<uint32_t>(i * stride)};
}
}  // namespace wram
