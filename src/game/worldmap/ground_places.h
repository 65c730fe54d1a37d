// Work-RAM places of the ground travel view, its encounters and its script, under the
// names the ground code uses (aliases of the names other world-map code gave the same
// bytes first).
#pragma once

#include "game/field/wram.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/wram.h"

namespace wram::wm {
// Input of the ground view: the field's pad words.
inline constexpr EmuWord kWmPadWord = kRawPadWord;
inline constexpr EmuByte kWmNewButtons{kPressedButtons.address};  // low byte: 0x80 A, 0x40 X
inline constexpr EmuWord kWmPreviousPad{0x02000031};  // the pad word of the last control call

inline constexpr EmuWord kWmLeaveRequest = kWmFlightStatus;
inline constexpr EmuWord kWmLeavePosition{0x0200001C};
inline constexpr EmuWord kWmTravelLocks = kWmViewMode;
inline constexpr EmuWord kWmPartyPixelX = kWmPositionX;
inline constexpr EmuWord kWmPartyPixelY = kWmPositionY;
inline constexpr EmuWord kWmTerrainProps{0x020000C2};
inline constexpr EmuWord kWmTerrainTile{0x020000C4};
inline constexpr EmuWord kWmFramePixelX{0x020000C6};
inline constexpr EmuWord kWmFramePixelY{0x020000C8};
inline constexpr EmuByte kWmObjectSlot0{0x020000CA};
inline constexpr EmuWord kWmGroundPosX = kWmGroundX;
inline constexpr EmuByte kWmPartyColumn{0x020000E0};
inline constexpr EmuWord kWmGroundPosY = kWmGroundY;
inline constexpr EmuByte kWmPartyRow{0x020000E2};
inline constexpr EmuWord kWmGroundVelX{0x020000E3};
inline constexpr EmuWord kWmGroundVelY{0x020000E5};
inline constexpr EmuByte kWmScriptFlags{0x020000E7};
inline constexpr EmuByte kWmTravelFlags = kWmViewFlags;
inline constexpr EmuByte kWmViewBits = kWmTravelBits;
inline constexpr EmuByte kWmScriptPointerLow{kWmFlightScriptPointer};
inline constexpr EmuWord kWmScriptPointerWord{kWmFlightScriptPointer};
inline constexpr EmuByte kWmScriptPointerBank{kWmFlightScriptPointer + 2};
inline constexpr EmuWord kWmScriptOffset{0x020000ED};
inline constexpr EmuByte kWmScriptCounter{0x020000EF};
inline constexpr EmuByte kWmScriptOpcode = kWmRailCommand;
inline constexpr EmuWord kWmScriptTimer{0x020000F1};  // wait countdown, castle depth, entrance word
inline constexpr EmuByte kWmStepSpeed{0x020000F3};
inline constexpr EmuWord kWmDestinationWord{0x020000F4};  // low byte: the current map number
inline constexpr EmuByte kWmPartyFacing = kWmFacing;
inline constexpr EmuByte kWmPartyFrame{0x020000F7};
inline constexpr EmuByte kWmMosaicCountdown{0x020000FF};
inline constexpr EmuWord kWmJumpTargetLow = EmuWord{kWmScratch6A};
inline constexpr EmuByte kWmConditionCount = kWmWorkWord.Low();
inline constexpr EmuWord kWmConditionWord{0x0200005A};
inline constexpr EmuByte kWmConditionMask{0x0200005C};

// Outside the zero page.
inline constexpr EmuByte kWmStepEffectHit = kFlashSpeed;   // set by the party's step effects
inline constexpr EmuByte kWmEncounterTerrain{0x020011F9};
inline constexpr EmuWord kWmStateWord{kWmStateFlags.address};
inline constexpr EmuByte kWmSavedColumn{kWorldArrivalPosition.address};
inline constexpr EmuByte kWmSavedRow{kWorldArrivalPosition.address + 1};
inline constexpr EmuByte kWmParkedColumn = kWmAirshipMarkerX;
inline constexpr EmuByte kWmParkedRow = kWmAirshipMarkerY;
inline constexpr EmuWord kWmParkedVehicleTile{kWmAirshipMarkerX.address};
inline constexpr EmuWord kWmWorldNumber = kDestinationMap;
inline constexpr EmuByte kWmSeenFormationCursor{0x02001FA5};
inline constexpr uint32_t kWmSeenFormationBits = 0x02001DDD;  // 64 bytes
inline constexpr EmuWord kWmSpecialBattleCounter{0x02039898};  // low 15 bits
inline constexpr uint32_t kWmTileMap = kWmMapData;
inline constexpr uint32_t kWmDustRecords = 0x0200B660;  // six records of 6 bytes
inline constexpr uint32_t kWmDustStaging = 0x0200B5D8;  // staging records 1-6 of 8 bytes
}  // namespace wram::wm
