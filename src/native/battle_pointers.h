// The battle's pointers: the target roulette, the turn marker, the game's pointer requests,
// the blinking pointer and the hands over the targeted figures.
#pragma once

#include <cstdint>

extern "C" {
// Advanced by one every battle frame by the battle graphics core; game code reaches it by
// raw host address (arena storage).
extern uint16_t* const BattlePortFrameCounter;

// Once a battle frame: one roulette step, its hand in the game's sprite table and the touch
// target cursor on the highlighted target.
void NBtlUpdateTargetRoulette();
// Index 0 to 7 of the lowest set bit of the byte, 8 when none.
uint16_t NBtlLowestBitIndex(uint8_t value);
// Once a battle frame: host sprite entries 0 to 11, then the figure overlay entries.
void NBtlBuildPointerSprites();
// The six target-hand records from the targeted monsters or party members.
void NBtlBuildTargetHands();
}
