// Battle sprites that the native battle routines prepare for the sprite-table conversion.
#pragma once

#include <cstdint>

// The sprites the battle emitters wrote this frame, in the order the conversion lays them
// into the handheld sprite table: per list entry the texture slot that draws it (-1: the
// entry's own tile number) and the console sprite-table entry (16 to 127).
struct BattleSpriteListState {
    int16_t binding[128];
    uint8_t entry[128];
    uint8_t count;
};

extern "C" {
extern BattleSpriteListState BattleSpriteList;
// Writes the battle's 16 overlay sprites from that handheld entry and answers 1, or
// answers 0 and writes nothing when they are off.
int NBtlPutOverlaySprites(int first);
}
