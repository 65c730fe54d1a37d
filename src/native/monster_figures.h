// The monster figures of the battle and the bouncing damage numbers of every figure.
#pragma once

#include <cstdint>

#include "native/battle_sprites.h"  // BattleFigureScreenPos, the animation slots

// Where a figure's numbers hang.
struct FigureAnchor {
    int figureIndex;
    int16_t x;
    uint8_t y;
};

extern "C" {
// Monster 0x020088A6: its front animation slots, its numbers, its pieces and second image,
// its back animation slots.
void NBtlDrawMonsterFigure();
// Monster 0x020088A6's pieces from sprite entry 0x02000060 on; 0x02000060 := next free.
void NBtlEmitMonsterPieces();
// A = figure code (0x80 + party slot, or monster number): the figure's damage numbers.
void NBtlDrawDamageNumbers();
// 0 with the anchor filled when the figure is present, 1 when it is absent (the figure
// index is filled either way).
int NBtlLocateFigureAnchor(uint8_t figureCode, FigureAnchor* anchor);
}
