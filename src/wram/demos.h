// Work-RAM places of the cinematics (the demos that event commands start). Their direct
// page is their own while they run (see src/wram/ending.h, which also holds the
// places both scene engines share); scripts/wram-names checks wram::demo apart. The zero
// word is the field's wram::kZeroWord, the layer scroll words kEmuDemoScrollWords and the
// line tables kEmuDemoLineTable (machine/wram.h).
#pragma once

#include <cstdint>

#include "machine/memory_map.h"

namespace wram::demo {
// The task engine: eleven parallel arrays of 128 words, indexed by slot offset. The
// scripts and frames of every demo lie in ROM bank 0xE5.
inline constexpr uint32_t kDemoTaskTag = 0x02003200;        // 0: the slot is free
inline constexpr uint32_t kDemoTaskPosX = 0x02003300;       // 8.8; pixel in the high byte
inline constexpr uint32_t kDemoTaskPosY = 0x02003400;
inline constexpr uint32_t kDemoTaskScript = 0x02003500;
inline constexpr uint32_t kDemoTaskCounter = 0x02003600;
inline constexpr uint32_t kDemoTaskVelX = 0x02003700;
inline constexpr uint32_t kDemoTaskVelY = 0x02003800;
inline constexpr uint32_t kDemoTaskFade = 0x02003900;       // palette fade: wait (low), period (high)
inline constexpr uint32_t kDemoTaskState = 0x02003A00;      // low byte; high byte the sprite flags
inline constexpr uint32_t kDemoTaskAnimIndex = 0x02003B00;  // low byte; high byte frames left
inline constexpr uint32_t kDemoTaskAttr = 0x02003C00;       // low byte added to every piece's attributes
inline constexpr uint32_t kDemoTaskSlotsEnd = 0x100;        // slot offsets 0 .. 0xFE

// The palette the demo frame sends every frame: 256 colours.
inline constexpr uint32_t kDemoPaletteBuffer = 0x02003000;

// The direct page.
inline constexpr EmuWord kDemoPadHeld{0x02000004};       // pad as read at the end of the last frame
inline constexpr EmuWord kDemoPadNew{0x02000006};        // held now, not one read earlier
inline constexpr EmuWord kDemoPadPrevious{0x02000008};
inline constexpr EmuWord kDemoSpriteCursor{0x0200000A};
inline constexpr EmuWord kDemoSpriteHighCursor{0x0200000C};
inline constexpr EmuWord kDemoVramCount{0x0200000E};     // bytes of the pending video-memory block
inline constexpr EmuWord kDemoVramAddress{0x02000010};   // its word address; 0xFFFF none
inline constexpr EmuWord kDemoVramSource{0x02000012};    // its source; bank byte at 0x14
inline constexpr EmuByte kDemoVramSourceBank{0x02000014};
inline constexpr EmuWord kDemoFrameTimer{0x02000015};    // minus 1 each frame while not 0
inline constexpr EmuByte kDemoFramePending{0x02000017};  // a frame ended, its VBlank work due
inline constexpr EmuByte kDemoFrameCounter{0x02000018};
inline constexpr EmuByte kDemoSceneState{0x02000019};    // bit 7: the demo is finished
inline constexpr EmuByte kDemoScratch1A{0x0200001A};
inline constexpr EmuWord kDemoCurrentTask{0x0200001D};
inline constexpr EmuWord kDemoLiveTasks{0x0200001F};
inline constexpr EmuWord kDemoFreeSprites{0x02000021};
inline constexpr EmuByte kDemoHighSlot{0x02000023};
inline constexpr EmuByte kDemoHighBits{0x02000024};
inline constexpr EmuByte kDemoLineDmaEnable{0x02000031};  // for $420C each frame
inline constexpr EmuByte kDemoBrightness{0x02000032};     // for $2100 each frame
inline constexpr EmuByte kDemoControl{0x02000033};        // bit 6 ends every actor task
inline constexpr EmuByte kDemoScratch36{0x02000036};
}  // namespace wram::demo

// The opening, the title logo, the sky island and the world destruction
namespace wram::demo {
// What a cinematic hands back to its event command: 0xFF when the player skipped it.
inline constexpr EmuByte kDemoSkipped{0x02000200};
inline constexpr EmuByte kDemoRandomIndex{0x02000034};    // advanced by every random draw
inline constexpr EmuByte kDemoRandomValue{0x02000035};    // the last table entry of DemoRandomSum
inline constexpr EmuByte kDemoFigureOffsetX{0x02000037};  // added to every figure piece
inline constexpr EmuByte kDemoFigureOffsetY{0x02000038};  // the bob
inline constexpr uint32_t kDemoFigureAnchorX = 0x02000039;  // a byte per figure 0-2
inline constexpr uint32_t kDemoFigureAnchorY = 0x0200003C;  // a byte per figure 0-2
inline constexpr EmuWord kDemoViewCentreX{0x0200003F};    // latched to M7X every frame
inline constexpr EmuWord kDemoViewCentreY{0x02000041};    // latched to M7Y every frame
inline constexpr EmuWord kDemoViewMatrixA{0x02000044};    // the mode-7 matrix of the sky island
inline constexpr EmuWord kDemoViewMatrixB{0x02000046};
inline constexpr EmuWord kDemoViewMatrixC{0x02000048};
inline constexpr EmuWord kDemoViewMatrixD{0x0200004A};
inline constexpr uint32_t kDemoOpeningClear = 0x02000072;  // three bytes cleared at set-up
// The perspective's inputs and its line count.
inline constexpr EmuWord kDemoPerspectiveInput{0x02000087};  // lines; 0xE1 and more mirrored
inline constexpr EmuWord kDemoPerspectiveLines{0x02000089};
inline constexpr EmuWord kDemoPerspectiveDividend{0x0200008B};
inline constexpr EmuWord kDemoPerspectiveStart{0x0200008D};
inline constexpr EmuWord kDemoPerspectiveEnd{0x0200008F};
// 640 bytes the opening clears and sends to video memory from word 0x7440.
inline constexpr uint32_t kDemoOpeningBuffer = 0x02004400;
}  // namespace wram::demo
