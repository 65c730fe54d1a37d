// Battle graphics commands: what the display commands share with the battle menu.
#pragma once

#include <cstdint>

extern "C" {
// Sends a block to video memory one piece of at most 1024 bytes a battle frame: byte
// count from the direct-page word 0x02000010, source X in bank A, VRAM word address Y.
// Returns when the block is sent.
void BGfxQueueVramTransfer();
// X = value, byte 0x02000068 = the zero glyph: the thousands, hundreds, tens and units as
// glyphs into 0x02000069-0x0200006C (the thousands not limited to 9).
void BGfxNumberToDigits();
// A (8-bit, high byte 0) = display command; display script pointer (0x02000076) on the
// 4-byte command, action record pointer (0x02000078) on the queue record: runs it.
void BGfxRunDisplayCommand();
// The battle text buffer filled with the other blank tile word.
void BGfxClearTextBufferB();
// The 1216-byte battle text buffer to VRAM word address 0x6000.
void BGfxUploadTextBuffer();
// Sends one piece (at most 1024 bytes) of the queued VRAM block when its request is set.
void BGfxServeVramTransfer();

// ---- effect command dispatcher and its common routines -----------------------------------
// Prepares the battle screen for the effect of 0x02006250 (normal or cleared-screen
// preparation), then runs its effect routine. A, X and Y are not kept.
void BGfxRunEffectCommand();
// A = sub-screen layer byte, direct-page word 0x10 = colour-math word: both into the
// figure tables and the shadow; A is the same on return.
void BGfxSetColourMath();
// A = figure number (bit 7 ignored): that figure and every one drawn after it at the lower
// sprite priority.
void BGfxLowerPrioritiesFrom();
// The same from the effect's target.
void BGfxLowerSubjectPriorities();
// X = threshold: the figures whose priority word is below it at the lower priority.
void BGfxLowerPrioritiesBelow();
// A = monster mask: the masked monsters drawn alone, without the monster flip.
void BGfxMonsterEffectNoFlip();

// The effect window tables reset; the colour math for eight layers.
void BGfxResetWindowTablesLong();
void BGfxBlendPresetEightLayersLong();
// Y = VRAM word address: 2048 blank bytes there.
void BGfxBlankVramBlock();
// The monster maps drawn again; the battle text buffer to VRAM word 0.
void BGfxRedrawMonsterMaps();
void BGfxUploadTextBufferLow();

// Host bytes of the effect display: set by the magic (0) and summon (1) effect starts;
// the map size bits the effect's rows give; the monster maps follow the flip bytes; BG1
// loses its size bits in the animation scripts.
extern uint8_t BattleEffectIsSummon;
extern uint8_t BattleEffectLayerBits;
extern uint8_t BattleMonsterFlipFlag;
extern uint8_t BattleEffectBg1SizeFlag;
}
