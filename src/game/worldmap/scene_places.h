// Work-RAM places of the world map's scene programs: the scene work words, the two
// per-line tables through which scenes shape the picture, the beam records and the
// colour components of the palette fade. Places that other world-map routines named
// first keep those names; the scene code reads them through the names below.
#pragma once

#include <cstdint>

#include "machine/memory_map.h"
#include "native/wram.h"

namespace wram::wm {
// ---- scene programs ---------------------------------------------------------------------
inline constexpr EmuWord kWmBeamIndex{0x02000031};         // beam (0-3) handled this frame
inline constexpr EmuWord kWmPerspectiveScaleB{0x02000091};
inline constexpr EmuByte kWmSceneNumber{0x020000CA};       // head of the active object list
// Argument and scratch bytes of the routines that take their arguments in the zero page
// (0x02000058-0x02000065); each routine gives them its own meaning.
inline constexpr uint32_t kWmArgs = 0x02000058;
// The two line-group pointers of the window channel (offsets in bank 0x7E): lines 0-123
// start at the first, lines 124-223 at the second.
inline constexpr EmuWord kWmWindowLinePointerTop{0x02006208};
inline constexpr EmuWord kWmWindowLinePointerBottom{0x0200620B};
// Per-line window positions, 224 lines of 4 bytes (window 1 left, right, window 2 left,
// right), and the second table of the same layout that double-buffered scenes draw into.
inline constexpr uint32_t kWmWindowTable = 0x0200620E;
inline constexpr uint32_t kWmWindowTable2 = 0x0200658E;
inline constexpr uint32_t kWmWindowTableBytes = 0x380;
// The beam scene: four 8-byte edge records (left edge x1, y1, x2, y2, right edge x1, y1,
// x2, y2) and the frames left.
inline constexpr uint32_t kWmBeamEdges = 0x02006B0E;
inline constexpr EmuWord kWmBeamFramesLeft{0x02006B2E};
// Sixteen scene words used differently by each scene (named by their offset in hex), and
// the records of the beam and circle scenes from the ninth word on.
inline constexpr uint32_t kWmSceneWork = 0x0200B650;
inline constexpr EmuWord kWmSceneWord0{0x0200B650};
inline constexpr EmuWord kWmSceneWord2{0x0200B652};
inline constexpr EmuWord kWmSceneWord4{0x0200B654};
inline constexpr EmuWord kWmSceneWord6{0x0200B656};
inline constexpr EmuWord kWmSceneWord8{0x0200B658};
inline constexpr EmuWord kWmSceneWordA{0x0200B65A};
inline constexpr uint32_t kWmSceneRecords = 0x0200B660;
inline constexpr EmuWord kWmSceneWord10{0x0200B660};
inline constexpr EmuWord kWmSceneWord12{0x0200B662};
inline constexpr EmuWord kWmSceneWord14{0x0200B664};
inline constexpr EmuWord kWmSceneWord16{0x0200B666};
inline constexpr EmuWord kWmSceneWord18{0x0200B668};
inline constexpr EmuWord kWmSceneWord1A{0x0200B66A};
inline constexpr EmuWord kWmSceneWord1C{0x0200B66C};
// The 5-bit components of background colours 0-127 kept for the palette fade.
inline constexpr uint32_t kWmFadeRed = 0x0200BE62;
inline constexpr uint32_t kWmFadeGreen = 0x0200BEE2;
inline constexpr uint32_t kWmFadeBlue = 0x0200BF62;

// ---- the same places under the scene programs' names ------------------------------------
inline constexpr EmuByte kWmViewFlags8 = kWmViewMode.Low();  // bit 0x20: move along kWmMoveHeading
inline constexpr EmuByte kWmTargetBrightness = kWmBrightnessTarget;
inline constexpr EmuByte kWmBrightness = kWmCountdown;
inline constexpr EmuByte kWmFrameTick = kWmFrameFlag;
inline constexpr EmuByte kWmHdmaFlags = kWmTravelBits;
inline constexpr EmuWord kWmAltitude = kWmHeightWord;
inline constexpr EmuWord kWmViewHeading = kWmHeading;
inline constexpr EmuWord kWmMoveHeading = kWmHeadingAlt;
inline constexpr EmuWord kWmHorizonBase = kWmRotationY.Word();
inline constexpr EmuWord kWmHorizonLines = kWmHorizon;
inline constexpr EmuWord kWmPerspectiveScale = kWmDistanceNumerator;
inline constexpr EmuWord kWmNearDistance = kWmDistanceStart;
inline constexpr EmuWord kWmFarDistance = kWmDistanceEnd;
inline constexpr EmuWord kWmScrollAccumulatorY = kWmScrollCounterY;
inline constexpr EmuWord kWmWindowDrawOffset = kWmRailLoadOffset;
inline constexpr uint32_t kWmColourGradientTable = kWmSkyGradient;
inline constexpr uint32_t kWmSpriteTableBuffer = wram::kWmSpriteTable;
inline constexpr uint32_t kWmPaletteWork = wram::kWmPaletteCopy;
}  // namespace wram::wm
