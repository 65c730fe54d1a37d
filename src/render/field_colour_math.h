// Colour-maths bytes and the encounter latch that field game code hands to the renderer.
#pragma once

extern "C" {
// Each stores one colour-maths byte that the renderer reads when it draws the field.
void GfxSetFixedColorReg(int value);
void GfxSetColorMathRegA(int value);
void GfxSetColorMathRegB(int value);
void GfxSetColorMathRegC(int value);
void GfxSetColorMathRegD(int value);
// While the latch is 1 the object scripts leave out one of their native steps.
void GfxSetEncounterLatch(int value);
}
