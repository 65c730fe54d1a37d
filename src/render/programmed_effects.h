// Programmed battle effects: monster pictures that waver and dissolve (18), glow white
// and vanish (196), a state that hides the background (128) and one that keeps frames
// from being skipped (288). Six holders; the animation scripts steer them with one-frame
// cues.
#pragma once

#include <cstdint>

extern "C" {
// 18: one wave-and-fade effect per monster of the work-RAM mask, in holders 0 to 5;
// 128, 196, 288: holder 0. Other numbers do nothing.
void GfxStartProgrammedEffect(int effect);
// index 0..5, or all six for a negative index; 6 and up do nothing.
void GfxDeleteProgrammedEffect(int index);
void GfxStepProgrammedEffects();
// 1 when an effect keyed `key` drew (in place of the sprite drawer).
int GfxDrawProgrammedEffects(int key, int depth, int flip);
int GfxIsBackgroundVetoed();
// Cues for this frame: the low byte of value - 128; 256 per frame, then from the start.
void GfxPostEffectCue(int value);
int GfxHasEffectCue(int cue);
// Empties the cue list (once per frame, after the effects' updates).
void GfxClearEffectCues();
// The effect number of holder 0..5, -1 when empty.
int GfxGetProgrammedEffectNumber(int index);
}

// What a test may look at: the state and colour of holder `index`'s effect (false when
// the holder is empty or its effect has no such fields).
struct ProgrammedEffectView {
    int effect;
    int state, subState, counter;
    int amplitude, speed, phase;
    uint8_t colour[4];
    bool drawPicture, drawGlow;
    int keySlot, workSlot, columns, rows;
    const int16_t* offsets;  // columns x rows cells x 4 corners x (dx, dy)
};
bool GfxViewProgrammedEffect(int index, ProgrammedEffectView* out);
// One step of the wave: fills the grid offsets of `columns` x `rows` cells (4 corners
// of (dx, dy) each) from amplitude and phase (degrees), and answers the next phase.
int GfxProgrammedWave(int16_t* offsets, int columns, int rows, int amplitude, int phase, int speed);
