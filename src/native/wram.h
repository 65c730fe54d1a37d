// Named work-RAM places of the native field routines.
#pragma once

#include <cstdint>

#include "machine/memory_map.h"

namespace wram {
// The visible 16 x 16 tiles of the layer-1 and layer-2 maps, kept across battles, the
// main menu and saves on the maps whose events change them.
inline constexpr uint32_t kTileSnapshotLayer1 = 0x02030B80u;
inline constexpr uint32_t kTileSnapshotLayer2 = 0x02030C80u;
// Up to four 16x16 sprite mask images, 128 bytes each: four 32-byte tiles in the order
// top-left, top-right, bottom-left, bottom-right.
inline constexpr uint32_t kMaskImages = 0x02030680;
// The field sprite list built each field frame (1 KB, copied to OAM as it stands).
inline constexpr uint32_t kFieldOamBuffer = 0x02030780;
}  // namespace wram

// The world map's places. The world map gives the direct page meanings of its own, so
// these addresses also carry field names elsewhere.
namespace wram {
inline constexpr EmuByte kWmPositionXFraction{0x02000033};  // x in 1/256 pixel: fraction,
inline constexpr EmuWord kWmPositionX{0x02000034};          //   integer 0-4095,
inline constexpr EmuByte kWmPositionXHigh{0x02000035};      //   its high byte
inline constexpr EmuByte kWmPositionYFraction{0x02000037};
inline constexpr EmuWord kWmPositionY{0x02000038};
inline constexpr EmuByte kWmPositionYHigh{0x02000039};
inline constexpr EmuWord kWmScrollCounterX{0x0200003C};  // move with the position, never wrapped
inline constexpr EmuWord kWmScrollCounterY{0x02000040};
inline constexpr EmuWord kWmHeightWord{0x0200002F};     // height, 8 fraction bits
inline constexpr EmuByte kWmHeight{0x02000030};         // its high byte: the flying height
inline constexpr EmuWord kWmVerticalSpeed{0x0200002D};  // signed; negative: downwards
inline constexpr EmuWord kWmFlightStatus{0x02000019};   // bit 0 descent, bit 2 landed
inline constexpr EmuWord kWmHeading{0x02000073};        // degrees 0-359
inline constexpr EmuWord kWmHeadingAlt{0x02000075};     // used while bit 5 of kWmViewMode is set
inline constexpr EmuWord kWmViewMode{0x0200001E};
inline constexpr EmuWord kWmSpeed{0x02000026};
inline constexpr EmuWord kWmTurn{0x02000029};           // signed
inline constexpr EmuWord kWmHorizon{0x02000087};
inline constexpr EmuWord kWmDistanceNumerator{0x0200008B};
inline constexpr EmuWord kWmDistanceStart{0x0200008D};
inline constexpr EmuWord kWmDistanceEnd{0x0200008F};
inline constexpr uint32_t kWmScalePa = 0x02000300;  // 224 halfwords each; PA is also PD
inline constexpr uint32_t kWmScalePb = 0x020004C0;
inline constexpr uint32_t kWmScalePc = 0x02000680;
// Line-table pointers into the scale tables: a first pointer (bytes +1, +2) and a second
// (word at +4) of the M7A, M7B, M7C and M7D tables.
inline constexpr uint32_t kWmLineTableM7A = 0x0200009F;
inline constexpr uint32_t kWmLineTableM7B = 0x020000A6;
inline constexpr uint32_t kWmLineTableM7C = 0x020000AD;
inline constexpr uint32_t kWmLineTableM7D = 0x020000B4;
inline constexpr EmuWord kWmSineWord{0x0200009B};    // sine byte of the heading and the next
inline constexpr EmuWord kWmCosineWord{0x0200009D};
inline constexpr EmuByte kWmMoveUp{0x0200005A};      // 1: y decreases
inline constexpr EmuByte kWmMoveLeft{0x0200005B};    // 1: x decreases
inline constexpr uint32_t kWmMoveDelta = 0x0200006A;  // 3 bytes, the last stays 0
inline constexpr EmuWord kWmGroundX{0x020000DF};
inline constexpr EmuWord kWmGroundY{0x020000E1};
inline constexpr EmuWord kWmRotationAngle{0x02000083};  // signed
inline constexpr EmuWord kWmRotationX{0x02000070};      // low 9 bits
inline constexpr EmuByte kWmRotationY{0x02000085};
inline constexpr EmuWord kWmPadWord{0x02000004};
inline constexpr uint32_t kWmWindowTableA = 0x0200627E;  // mode 11 sky lines, 4 bytes a line
inline constexpr uint32_t kWmBlendBytes = 0x020060A4;    // mode 11 ground lines, every second byte
inline constexpr uint32_t kWmWindowTableB = 0x020062CE;  // mode 13 ground lines
inline constexpr uint32_t kWmWindowTableC = 0x02006212;  // mode 14 ground lines
inline constexpr uint32_t kWmSpriteTable = 0x02006B30;   // 128 entries of 4 bytes (+ 32 high bytes)
inline constexpr EmuWord kWmFreeSpriteOffset{0x0200005C};
inline constexpr uint32_t kWmFlightScriptPointer = 0x020000EA;  // 3 bytes
inline constexpr uint32_t kWmPaletteCopy = 0x0200E000;
inline constexpr uint32_t kWmLongPointer6A = 0x0200006A;  // a 3-byte pointer record
inline constexpr EmuByte kWmCountdown{0x02000023};
inline constexpr EmuByte kWmFrameFlag{0x02000024};
inline constexpr EmuByte kWmStepCounter{0x02000066};
inline constexpr EmuByte kWmViewFlags{0x020000E8};
}  // namespace wram

// World-map sprites, overlays, display set-up and the rail ride.
namespace wram {
inline constexpr EmuWord kWmGraphicOffset{0x0200000E};  // pose upload: the graphic's bank offset
inline constexpr EmuWord kWmGraphicBank{0x02000010};    //   its bank, high byte the tile size
inline constexpr EmuWord kWmPoseRowOffset{0x02000012};  //   pose row x 12
inline constexpr EmuByte kWmTravelKind{0x02000020};
inline constexpr EmuByte kWmTravelBits{0x020000E9};     // bit 2: the airship is about
inline constexpr EmuByte kWmFacing{0x020000F6};         // 0-3 on foot
inline constexpr EmuByte kWmAirshipMarkerX{0x02001F62};
inline constexpr EmuByte kWmAirshipMarkerY{0x02001F63};
// Two work words of the sprite build, the sky gradient, the step table and the rail
// ride (the second is kWmMoveUp read 16 bits wide).
inline constexpr EmuWord kWmWorkWord{0x02000058};
inline constexpr EmuByte kWmPiecesLeft{0x02000068};
inline constexpr EmuByte kWmRailPosition{0x02000036};   // ring position 0-63
inline constexpr EmuWord kWmRailLoadOffset{0x02000064}; // record being loaded
inline constexpr EmuByte kWmRailCommand{0x020000F0};
inline constexpr EmuWord kWmRideStatus{0x020000E7};     // bit 0: conditional skips taken
inline constexpr EmuByte kWmBrightnessTarget{0x02000022};
inline constexpr EmuByte kWmBattleRequest{0x020011F6};  // bit 1: the ride asks for a battle
inline constexpr uint32_t kWmSkyGradient = 0x02006007;  // two COLDATA bytes a line
inline constexpr uint32_t kWmColourLineTable = 0x02006000;
inline constexpr uint32_t kWmWindowLineTable = 0x02006207;
inline constexpr uint32_t kWmStepTable = 0x0200B862;    // 31 rows of 32 bytes, then a 0
}  // namespace wram
