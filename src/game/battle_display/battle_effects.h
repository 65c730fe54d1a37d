// Battle effects: the routines the battle menu uses.
#pragma once

extern "C" {
// Fills the 128-byte tile-map row buffer at 0x0200E714 with blank tile word B; A = 0,
// X = 0x80.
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
// Battle messages: the message frame drawn (window 11, a band of 26 columns); the message
// the native request names shown, frames passing until it is; the configured hold (none
// when the message asked for none); the text target set for the menu's message (A = 0x81,
// X = 0x7000).
void BFxDrawMessageFrame();
void BFxShowBattleMessage();
void BFxWaitMessageDelay();
void BFxSetTextTarget();
// The battle text buffer filled with the blank tile word and uploaded.
void BFxClearTextBuffers();
// The 12 monster display flag bytes saved aside, and put back.
void BFxSaveDisplayFlags();
void BFxRestoreDisplayFlags();
// A (8-bit) = frames: that many battle frame waits; X kept, A = 0.
void BFxWaitFrames();

// ---- message window and waits -------------------------------------------------------------
// A (8-bit) = battle window number: the message window prepared and that window laid out.
void BFxPrepareMessageWindow();
// The message bar buffer to VRAM word 0x6040 and the three text colours set.
void BFxUploadMessageBarMap();
// The message window taken down (only while its counter is non-zero); display layer byte
// as found.
void BFxCloseMessageWindow();
// 151 line records' first words 0xFFFF; A = 0, X = 0x025C.
void BFxResetLineWordTable();

// Not built yet: display command 6 (A = 12); the window map buffer cleared and uploaded;
// the window sprites set up and hidden.
void BFxRunAttackStep();
void BFxClearMessageTileBuffer();
void BFxUploadMessageTileBuffer();
void BFxSetTopColourRamp();
void BFxClearTopColourRamp();
}
