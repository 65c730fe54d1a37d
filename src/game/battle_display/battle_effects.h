// Battle effects: the routines the battle menu uses.
#pragma once

extern "C" {
// Fills the 128-byte tile-map row buffer at 0x0200E714 with the blank tile word.
void BFxClearMapBuffer();
// Copies the battle work palette (0x02007DD4) to its saved copy (0x02007BD4); flags kept.
void BFxCopyBattlePalette();
// Action display effects: the first action queue record (0x02002C6E) cleared (A = 0, X = 16);
// an effect set up in the animation slot X / 128 from the direct-page parameter word 0x22,
// data pointer 0x24-0x26 and subject 0x10; the magic effect of the record at word 0x1E
// started; the palette effects reset; the sprite tables and animation slot arrays cleared;
// the effect figures restored.
void BFxClearActionDisplayRecord();
void BFxLoadEffectLayout();
void BFxStartMagicEffect();
void BFxResetPaletteEffects();
void BFxClearSpriteTables();
void BFxClearAnimSlotArrays();
void BFxResetEffectFigures();
// Battle messages: the message frame redrawn; the message the native request names shown,
// frames passing until it is; the configured delay; the message window opened when one is
// pending; the text target set for the menu's message (0x81, VRAM word 0x7000).
void BFxDrawMessageFrame();
void BFxShowBattleMessage();
void BFxWaitMessageDelay();
void BFxOpenMessageWindow();
void BFxSetTextTarget();
// The battle text buffer filled with the blank tile word and uploaded.
void BFxClearTextBuffers();
// The 12 monster display flag bytes saved aside, and put back.
void BFxSaveDisplayFlags();
void BFxRestoreDisplayFlags();
// A (8-bit) = frames: that many battle frame waits; A and X kept.
void BFxWaitFrames();
}
