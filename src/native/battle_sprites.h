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

// Where each figure (party slots 0-3, monsters 4-9) was last drawn: screen x, y and the
// attribute byte (bit 6 horizontal flip, bit 7 vertical flip).
struct BattleFigureScreenPosState {
    int16_t x[10];
    int16_t y[10];
    uint8_t attribute[10];
};

extern "C" {
extern BattleSpriteListState BattleSpriteList;
extern BattleFigureScreenPosState BattleFigureScreenPos;
}
