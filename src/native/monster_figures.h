// The monster figures of the battle and the bouncing damage numbers of every figure.
#pragma once

#include <cstdint>

// Screen position and attribute byte of each figure as last emitted, by figure index (0-3
// party slot, 4-9 monster number + 4).
struct BattleFigureScreenPosState {
    int16_t x[10];
    int16_t y[10];
    uint8_t attribute[10];
};

// Where a figure's numbers hang.
struct FigureAnchor {
    int figureIndex;
    int16_t x;
    uint8_t y;
};

extern "C" {
extern BattleFigureScreenPosState BattleFigureScreenPos;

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

// Neighbours of the battle sprites: X = 128 x figure index, the animation slots drawn in
// front of and behind the figure.
void NBtlDrawAnimSlotsFront();
void NBtlDrawAnimSlotsBack();
}
