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

// Where each figure was last emitted, by figure index (0-3 party slot, 4-9 monster + 4):
// screen x, screen y and the attribute byte (bit 6 horizontal flip, bit 7 vertical flip).
struct BattleFigureScreenPosState {
    int16_t x[10];
    int16_t y[10];
    uint8_t attribute[10];
};

// Frame-to-frame state of the composition. hideValue: while non-zero the party figures are
// not drawn; pictureLink is 1 while the first single animation slot is emitted.
struct BattleCompositionState {
    int32_t hideValue;
    int32_t hidePrevious;
    int32_t pictureLink;
};

extern "C" {
extern BattleSpriteListState BattleSpriteList;
extern BattleFigureScreenPosState BattleFigureScreenPos;
extern BattleCompositionState BattleComposition;

// ---- composition, once a battle frame ----------------------------------------------------
// Hides every emitted sprite entry and the 16 host sprite entries; clears the x marks.
void NBtlClearBattleSprites();
// Emits the single animation slots and every figure in draw order with their slot groups.
void NBtlComposeBattleSprites();
// The party figures' screen x from their source x, spread by their ground y.
void NBtlScalePartyFigureX();
// X = slot group offset, 0x0200007B = figure code, 0x02007AE0 = count: the figure's
// front (layer 0) or back animation slots.
void NBtlDrawAnimSlotsFront();
void NBtlDrawAnimSlotsBack();
void NBtlDrawAnimSlotGroupFront();
void NBtlDrawAnimSlotGroupBack();
// X = slot offset: the slot's sprite at the emission counter.
void NBtlEmitAnimSlotSprite();
// 0x02007B3B = party slot: the figure once more, 8 pixels aside, when its status asks.
void NBtlDrawSecondImage();

// Party figures. A = figure code: draws the party figure (answers the hide value in A while
// party figures are hidden).
void NBtlDrawPartyFigure();
// A = party slot: emits the party figure's sprites.
void NBtlEmitPartyFigure();
}
