// Work-RAM places of the ending's scenes.
//
// The ending and the cinematics run inside the game-mode bracket with a direct page of
// their own (the field's zero page is kept aside meanwhile), so their places in the zero
// page are other places in time than the field's at the same addresses: they are declared
// in wram::end (the ending), wram::demo (the cinematics, src/wram/demos.h) and
// wram::scene (what both engines share), and scripts/wram-names checks each namespace
// only against itself. The zero word (always 0 while a scene runs) is the field's
// wram::kZeroWord.
#pragma once

#include <cstdint>

#include "machine/memory_map.h"

// Places both scene engines share (they never run at the same time).
namespace wram::scene {
// The scene sprite table: 128 entries {x, y, tile, attributes}, then 32 bytes of size
// bits (entry 4k + j in bits 2j and 2j + 1 of byte k). A hidden entry starts 0xE001.
inline constexpr uint32_t kSceneSpriteTable = 0x02000300;
inline constexpr uint32_t kSceneSpriteHighTable = 0x02000500;
// Scratch of the scene routines, time-shared: the sprite drawers keep the piece being
// written at E0-E3, the piece count at E6, the frame pointer at E7-E9 and the script
// pointer at EB-ED; the colour fades, the video-memory writers and the long copy keep
// their operands at E0-F1 (each routine names its roles beside its code).
inline constexpr EmuByte kScratchE0{0x020000E0};
inline constexpr EmuByte kScratchE1{0x020000E1};
inline constexpr EmuByte kScratchE2{0x020000E2};
inline constexpr EmuByte kScratchE3{0x020000E3};
inline constexpr EmuByte kScratchE5{0x020000E5};
inline constexpr EmuByte kScratchE6{0x020000E6};
inline constexpr EmuWord kScratchE7{0x020000E7};
inline constexpr EmuWord kScratchE9{0x020000E9};
inline constexpr EmuWord kScratchEB{0x020000EB};
inline constexpr EmuWord kScratchED{0x020000ED};
inline constexpr EmuWord kScratchEF{0x020000EF};
inline constexpr EmuWord kScratchF1{0x020000F1};
}  // namespace wram::scene

// The ending's task engine: twelve parallel arrays of 64 words, indexed by slot offset.
namespace wram::end {
inline constexpr uint32_t kEndTaskTag = 0x0200324A;        // 0: the slot is free
inline constexpr uint32_t kEndTaskScript = 0x020032CA;     // animation script address
inline constexpr uint32_t kEndTaskCounter = 0x0200334A;    // the body's own counter
inline constexpr uint32_t kEndTaskPosX = 0x020033CA;       // 8.8; pixel in the high byte
inline constexpr uint32_t kEndTaskPosY = 0x0200344A;
inline constexpr uint32_t kEndTaskVelX = 0x020034CA;
inline constexpr uint32_t kEndTaskVelY = 0x0200354A;
inline constexpr uint32_t kEndTaskBank = 0x020035CA;       // high byte: script and frame bank
inline constexpr uint32_t kEndTaskState = 0x0200364A;      // low byte; high byte the sprite flags
inline constexpr uint32_t kEndTaskAnimIndex = 0x020036CA;  // low byte; high byte frames left
inline constexpr uint32_t kEndTaskAttr = 0x0200374A;       // low byte: attribute override
inline constexpr uint32_t kEndTaskFade = 0x020037CA;       // the palette-fade task's own word
inline constexpr uint32_t kEndTaskSlotsEnd = 0x80;         // slot offsets 0 .. 0x7E

// The engine's direct page.
inline constexpr EmuWord kEndSpriteCursor{0x0200000E};      // next sprite entry (bank 0x7E)
inline constexpr EmuWord kEndSpriteHighCursor{0x02000010};  // high-table byte being filled
inline constexpr EmuWord kEndCurrentTask{0x0200002D};
inline constexpr EmuWord kEndLiveTasks{0x0200002F};
inline constexpr EmuWord kEndFreeSprites{0x02000031};
inline constexpr EmuByte kEndHighSlot{0x02000033};          // 3 down to 0
inline constexpr EmuByte kEndHighBits{0x02000034};
}  // namespace wram::end

// The ending's frame step, start-up and scene effects
namespace wram::end {
// VRAM transfers, each {byte count, VRAM word address, source address, source bank}:
// B goes out every frame; A only while its address is not 0.
inline constexpr EmuWord kEndTransferBCount{0x02000012};
inline constexpr EmuWord kEndTransferBAddress{0x02000014};
inline constexpr EmuWord kEndTransferBSource{0x02000016};
inline constexpr EmuByte kEndTransferBBank{0x02000018};
inline constexpr EmuWord kEndTransferACount{0x02000019};
inline constexpr EmuWord kEndTransferAAddress{0x0200001B};
inline constexpr EmuWord kEndTransferASource{0x0200001D};
inline constexpr EmuByte kEndTransferABank{0x0200001F};
inline constexpr EmuWord kEndSceneWait{0x02000020};     // minus 1 each latched frame while not 0
inline constexpr EmuByte kEndTick{0x02000023};          // plus 1 every ending frame
inline constexpr EmuByte kEndFramePending{0x02000024};  // 0x81 while a frame step latches
inline constexpr EmuByte kEndSceneIndex{0x02000026};    // 0xFF ends the ending loop
inline constexpr EmuByte kEndHdmaShadow{0x02000043};    // for $420C: bit n = channel n
inline constexpr EmuByte kEndBrightnessShadow{0x02000044};  // for $2100
inline constexpr EmuByte kEndUploadFlags{0x02000045};   // bit 0: the palette goes out each frame
inline constexpr EmuByte kEndMosaicShadow{0x020000B5};  // for $2106
// The mode-7 view: the floor scroll x and y (the centre of the mode-7 picture), matrix A,
// B, C, D.
inline constexpr EmuWord kEndFloorScrollX{0x020000B7};
inline constexpr EmuWord kEndFloorScrollY{0x020000B9};
inline constexpr EmuWord kEndMatrixA{0x020000BB};
inline constexpr EmuWord kEndMatrixB{0x020000BD};
inline constexpr EmuWord kEndMatrixC{0x020000BF};
inline constexpr EmuWord kEndMatrixD{0x020000C1};
// The floor centre x and y: the layer-1 scroll words, the first two of the ending's
// scroll words (kEmuEndingScrollWords of machine/wram.h).
inline constexpr EmuWord kEndFloorCentreX{0x02000035};
inline constexpr EmuWord kEndFloorCentreY{0x02000037};
inline constexpr EmuWord kEndSceneClock{0x020000CF};    // plus 1 each latched frame
// The block list of the mode-7 map blocks (its source pointer is the scratch at F1-F3).
inline constexpr EmuWord kEndBlockList{0x020000F7};
inline constexpr EmuByte kEndBlockListBank{0x020000F9};
// The ending's 256 colours, sent to the palette every frame while bit 0 of the flags is set.
inline constexpr uint32_t kEndPaletteBuffer = 0x0200304A;
// The layer-mask line table of the main-screen layer register.
inline constexpr uint32_t kEndLayerMaskTable = 0x02009D8A;
// The map that transfer B streams to VRAM word 0x6000 from the start.
inline constexpr uint32_t kEndStreamedMap = 0x0200784A;
// The block the mode-7 line tables borrow, and where it waits meanwhile.
inline constexpr uint32_t kEndBorrowedBlock = 0x02000600;
inline constexpr uint32_t kEndBorrowedBlockCopy = 0x02014000;
inline constexpr uint32_t kEndBorrowedBlockBytes = 0x54C;
}  // namespace wram::end

// The ending's scene tasks
namespace wram::scene {
inline constexpr EmuWord kScratchF3{0x020000F3};
}  // namespace wram::scene

// The ending's shots, task kinds, display set-ups and credit lists
namespace wram::end {
inline constexpr EmuWord kEndScriptPad{0x02000004};      // pad bits the pad script plays back
inline constexpr EmuByte kEndCreditIndex{0x02000028};    // the credit page of the shot
inline constexpr EmuByte kEndCreditTextMode{0x02000029};
inline constexpr EmuByte kEndStopRisers{0x02000047};     // nonzero: every staged riser ends
inline constexpr EmuByte kEndCreditColumn{0x02000060};   // where the next credit name starts
inline constexpr EmuByte kEndCreditRow{0x02000061};
inline constexpr EmuWord kEndRiserDelay{0x02000085};     // a staged riser's first wait
inline constexpr EmuWord kEndCloudScroll{0x0200008E};
inline constexpr EmuByte kEndCreditFadeLatch{0x020000AF};  // 1 while the credit rows are faded in
inline constexpr EmuByte kEndCreditPaletteSet{0x020000B4};  // 1: the credit rows' colour set B
inline constexpr EmuWord kEndCreditListBytes{0x020000FA};
}  // namespace wram::end
