// The end of a cinematic's frame and the resets of a cinematic's set-up.
//
// A demo frame ends with DemoFrameStep: the emulated frame ends (the host frame draws
// and reads input), the demo's VBlank work sends the scroll registers, the scene sprite
// table, the palette buffer and the pending video-memory block, and the pad is read.
// Translated routines: registers and work RAM in and out.
#pragma once

extern "C" {
// Once per demo frame, after DemoRunTasks.
void DemoFrameStep();
// The picture and CPU registers to the demos' common start values (data bank kept).
void DemoResetVideoRegisters();
// The demo's frame variables, pad words, pending block and line tables to their start.
void DemoResetFrameState();
// The scene sprite table (544 bytes) to the sprite memory by DMA channel 0; the ending's
// frame step sends it too.
void SceneSendSpriteTable();
}
