// The party figures of the battle: pose, timer, the figure's sprites and the status
// picture, mirrored copy, afterimage trail and shadow around it, and the base figure a
// member rides in base-figure mode. Each routine takes the party slot in A's low two bits.
#pragma once

#include <cstdint>

extern "C" {
// The lift of party figure p (argument 32p), in pixels: the float bob, or the rider's
// height on its base.
int16_t NBtlPartyFigureLift(int recordOffset);
// The game's tile word of the slot's figure, turned by the flip of the piece variant.
void NBtlSetPartyTileWord();
void NBtlEmitPartyShadow();
void NBtlEmitStatusIcon();
void NBtlEmitFigureTrail();
void NBtlEmitBaseFigure();
// On the slot's own display frame: the next base animation value (also left in A).
void NBtlStepBaseFigure();
// The lift byte of the rider whose display frame this is.
void NBtlUpdateBaseLift();
// The source cell of the slot's base figure sheet for this frame's step.
void NBtlSetBaseFigureCell(int slot);
}
