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
void BGfxSplitDecimal();
// A (8-bit, high byte 0) = display command; display script pointer (0x02000076) on the
// 4-byte command, action record pointer (0x02000078) on the queue record: runs it.
void BGfxRunDisplayCommand();
// The battle text buffer filled with the other blank tile word.
void BGfxClearTextBufferB();
// The 1216-byte battle text buffer to VRAM word address 0x6000.
void BGfxUploadTextBuffer();
// Sends one piece (at most 1024 bytes) of the queued VRAM block when its request is set.
void BGfxServeVramTransfer();
// The eight wave tables of 32 words at 0x0200E794, amplitude 2k for table k.
void BGfxBuildWaveTables();
// The six monster slots' pictures (re)loaded: palette numbers, sizes and texture slots.
void BGfxLoadMonsterImages();

// ---- display commands, VRAM queue, text buffers, message commands ------------------------
// Adds 16 to the action record pointer (0x02000078); A = 0.
void BGfxNextActionRecord();
// The battle text buffer to VRAM word 0x0000; the canvas (8192 bytes) to VRAM word 0x3000.
void BGfxUploadTextBufferLow();
void BGfxUploadMonsterCanvas();
// BGfxClearTextBufferB, then BGfxUploadTextBuffer.
void BGfxClearAndUploadTextBuffer();
// The first 2048 bytes of the monster canvas filled with blank word A; A = 0.
void BGfxBlankMonsterCanvasHead();
// Y = VRAM word address: the blanked canvas head copied there at once.
void BGfxBlankVramBlock();
// The message bar's 22-column band laid out and uploaded.
void BGfxBuildMessageBarMap();
// Display commands 1, 2, 10, 16 and 17: the action, framed window, menu window, typed and
// banner messages of the current display record.
void BGfxShowBattleActionMessage();
void BGfxShowFramedWindowMessage();
void BGfxShowMenuWindowMessage();
void BGfxShowTypedMessage();
void BGfxShowBannerMessage();
// The message shown, held for the message delay, the window closed; or the hold and close.
void BGfxShowMessageAndClose();
void BGfxWaitAndCloseMessage();
// Lowers the message window position by half the text room left; A = 0.
void BGfxShiftWindowForText();
// Operand 1 = window message number: its text from the window text table, type 8; A = 0.
void BGfxSetWindowMessage();

}

// Effect window lines and colour-math presets
extern "C" {
// Every effect window line and shape entry closed (0xFF, 0x00), byte 0 of the 152 shown
// lines copied, the change counter + 1, the effect window flag set.
void BGfxResetWindowTables();
void BGfxResetWindowTablesLong();
// X = 4 x lines: those first lines opened over 0x00-0xF7; direct-page word 0x10 = X.
void BGfxOpenWindowLines();
// Fixed colour-math settings: direct-page word 0x10 = the word (select, control), A (8-bit)
// = the sub-screen layers, then BGfxSetColourMath; X = the word on return.
void BGfxBlendPreset03x10();
void BGfxBlendPreset04x13();
void BGfxBlendPreset01x10();
void BGfxBlendPreset01x12();
void BGfxBlendPreset01x04();
void BGfxBlendPreset04x11();
void BGfxBlendPreset41x10();
void BGfxBlendPreset02x10();
void BGfxBlendPreset04x10();
void BGfxBlendPreset41x12();
void BGfxBlendPreset05x12();
void BGfxBlendPreset02x04();
void BGfxBlendPreset41x14();
void BGfxBlendPreset04x12();
void BGfxBlendPreset01x14();
void BGfxBlendPreset01x02();
void BGfxBlendPreset45x12();
void BGfxBlendPreset04x01();
// The figure effect counter + 1, eight layers for every figure, then the 0x0102 / 0x12 preset.
void BGfxBlendPresetEightLayers();
void BGfxBlendPresetEightLayersLong();
// A = sub-screen layers, word 0x10 = colour-math word into the line
// tables and the shadow; A kept.
void BGfxSetColourMath();

// ---- effect command dispatcher and its common routines -----------------------------------
// Prepares the battle screen for the effect of 0x02006250 (normal or cleared-screen
// preparation), then runs its effect routine. A, X and Y are not kept.
void BGfxRunEffectCommand();
// A = figure number (bit 7 ignored): that figure and every one drawn after it at the lower
// sprite priority.
void BGfxLowerPrioritiesFrom();
// The same from the effect's target.
void BGfxLowerSubjectPriorities();
// X = threshold: the figures whose priority word is below it at the lower priority.
void BGfxLowerPrioritiesBelow();
// A = monster mask: the masked monsters drawn alone, without the monster flip.
void BGfxMonsterEffectNoFlip();

// The monster maps drawn again; the battle text buffer to VRAM word 0.
void BGfxRedrawMonsterMaps();

// Host bytes of the effect display (with BattleEffectIsSummon and BattleEffectLayerBits of
// the effect start): the monster maps follow the flip byte; BG1 loses its size bits in the
// animation scripts.
extern uint8_t BattleMonsterFlipFlag;
extern uint8_t BattleEffectBg1SizeFlag;
}

// Party figure steps and effect start
extern "C" {
// Display commands 12 and 13: the party figures marked at 0x02006181 + p step 24 pixels
// towards their direction bytes (0x02006185 + p), 8 frames (24 when slow); the marks
// cleared, the directions 0xFF after.
void BGfxStepPartyFigures();
// 0x02006110/0x02006111 := action record bytes 2 and 3; Y = 3, A = byte 3.
void BGfxFetchScriptParams();
// Before an effect: the acting figure turned towards its target, a party subject marked,
// a monster subject flashed at its first effect start.
void BGfxStartEffect();
// Colours 176-191 of the work palette 0, colour 177 white; X = 0xFFFF.
void BGfxClearFlashPalette();
// A (8-bit) = palette bits, X = 2 m: monster m's display flags take them, then four
// battle frames; A = 0, X kept.
void BGfxSetMonsterPaletteBits();
}

// Effect display commands
extern "C" {
// Display commands 9 and 21: the magic row of operand 2 over the action record's listed
// targets (per-slot form), played to its end; the action record pointer + 16. Command 21
// also clears a party subject's effect flag.
void BGfxShowTargetEffect();
void BGfxShowSubjectEffect();
// Display command 12: the record's effect started, the party figures stepped, operand 1 = 22
// plays row 280 or 295; the party subject's effect flag from operand 1. Pointer kept.
void BGfxShowRecordEffect();
// 0x02006283 cleared, display flags saved, the effect parameters fetched and the figures
// started for the effect, the effect flags reset.
void BGfxBeginRecordEffect();
}

// Action display sequences
extern "C" {
// Runs the bank E2 sequence at the offset in 0x0200008F (A = 0) to its end byte (0xFF also
// reveals every monster); the shown presence mask 0x0200201E back to 0x02002F2F.
void BGfxRunActionSequence();
// X = operation number x 2: one operation; one with operands leaves the position on its last.
void BGfxRunActionSequenceOp();
// The leaving and appearing monsters of the display record as the sequence masks
// 0x0200E9CF-0x0200E9D2; with nobody leaving the arrivals are shown at once.
void BGfxTakeSequenceMasks();
// The 32-step blink between the old and the new monster set (221 frames).
void BGfxBlinkMonsterSets();
// Display commands 18 and 19 (the record's monster change sequence) and 20 (a numbered
// sequence, or number 9: a sound effect request).
void BGfxShowActionSequence();
void BGfxShowSequenceByNumber();
}

// Monster pictures: image loading, tile masks and the tile canvas
extern "C" {
// The 8192-byte monster tile canvas cleared; A = 0, X = 4096.
void BGfxClearMonsterCanvas();
// A (16-bit) = graphics number: A + 36 from 384 on (the graphics record number).
void BGfxMonsterRecordNumber();
// A (8-bit) = monster slot: its descriptor, canvas place, tile source and palette number.
void BGfxSetUpMonsterSlot();
// The 24-bit tile source (direct page 0x02000064) + D8:FF64; A (8-bit) = its bank byte.
void BGfxAddMonsterTileBase();
// The shared picture's offset inside the place of slot 0x0200817B, also to the renderer.
void BGfxPlaceSharedMonsterPicture();
// The descriptor's mask into 0x02008201, its width and height capped by the place.
void BGfxLoadMonsterTileMask();
// The mask, then the size pair and attribute word of slot 0x0200822C (not for a shared
// picture); A = 0.
void BGfxMeasureMonsterSlot();
// Carry = presence of the next grid cell, row by row, column 0 first.
void BGfxNextMaskBit();
// The present tiles into the canvas from its place, row by row; the height ends at 0.
void BGfxDrawMonsterTiles();
// Y = cell offset in the row: the next stored tile to canvas (0x02000061) + Y; Y + 32, A = 0.
void BGfxCopyMonsterTile();
}

// The large monster picture
extern "C" {
// Picture n (direct-page word 0x02000010): its file, palette, descriptor and place.
void BGfxSetUpLargeMonster();
// Its mask measured: size to 0x0200613E/F and to the renderer.
void BGfxMeasureLargeMonster();
// X = n: canvas cleared, set up, measured; the same, then its tiles drawn in grid layout.
void BGfxPrepareLargeMonster();
void BGfxDrawLargeMonster();
// Y = first map byte in bank 0x7F: the present tiles packed in the canvas, the map written
// (tile numbers, 0x3F absent, rows 0x100 apart); the second entry starts at 0xC500.
void BGfxPackLargeMonsterTiles();
void BGfxPackLargeMonsterAtC500();
// X = n: the picture for the rotating layer, its map from row 1, or folded from row 6.
void BGfxShowMode7Monster();
void BGfxShowFoldedMode7Monster();
// X = n (the first: 399): draw-mode bit, grid tiles, the canvas head sent to video memory.
void BGfxLoadLargeMonster399();
void BGfxLoadLargeMonsterMode1();
void BGfxLoadLargeMonsterMode8();
void BGfxLoadMappedLargeMonsterMode8();
}

// Damage numbers and monster change commands
extern "C" {
// Display command 3: the next set of the damage table drawn over the figures, their tiles
// queued to VRAM word 0x2600, the figures' number states started.
void BGfxShowDamageNumbers();
// The number tile buffer and the four per-figure number arrays cleared.
void BGfxClearDamageNumbers();
// A = digit 0-9, X = offset in bank 0x7F: the digit's tile copied there, X + 32; Y changed.
void BGfxCopyDigitTile();
// A = digit code, Y = offset in bank 0x7E: the digit's tile copied there, X and Y + 32.
void BGfxCopyDigitToNumberBuffer();
// Display command 11: one number or the miss mark over a combatant in one of four slots.
void BGfxShowDamageNumber();
// Display command 18: the monsters leave, the new set is built and appears.
void BGfxChangeMonsterSet();
// Display command 19: a monster appearance or leaving sequence, pictures reloaded first.
void BGfxShowMonsterSequence();
}

// Used by the palette and graphics loading opcodes.
extern "C" {
// The large picture's 16 colours (ROM EE:7004 + the word at EE:7002 + word 0x0200613C) into
// colours 48-63 of both battle palettes.
void BGfxLoadPicturePaletteRow3();
}
