#pragma once
// The world map's work variables: the zero-page places the views, the frame interrupt,
// the set-ups, the scene programs, travel and scripts share, the travel state kept across
// views and visits, and the graphics work areas each view rebuilds.
//
// The places the native world-map routines share are declared once, in wram/native.h.
// Aliases here are never a second handle for one place: they name another use of a
// zero-page word (the zero page is shared scratch), an area laid over another, or kept
// travel state that the field declares. The zero page carries other meanings on the
// field at other times: those names live in wram::wm (see wram/native.h and
// scripts/wram-names).
#include "machine/wram.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/native.h"

namespace wram::wm {
// ---- zero page ------------------------------------------------------------------------------
// Request of the travel code to the running view: 0 none; 0xFF leave for kWmExitMap; bit 0
// a landing descent runs; bit 2 the flying vehicle has landed; bit 7 the ground view's
// slow fade-out. In the ground view any value but 0 ends the view; the rail ride adds 1
// at the end of the track.
inline constexpr EmuByte kWmExitRequest{0x02000019};
// Position handed on when the world map is left: to kWmWorldPosition for maps 0 and 1,
// to kWmFieldEntryPosition from map 2.
inline constexpr EmuWord kWmExitPosition{0x0200001C};
// 14 argument and scratch bytes of the routines that take their arguments in the zero
// page, each giving them its own meaning; the first word is also a plain scratch word.
inline constexpr uint32_t kWmArgs = kWmScratch.address;
inline constexpr uint32_t kWmArgsBytes = 14;
// The tile-map window origin, the position less 0x200 masked to the map size.
inline constexpr EmuWord kWmMapOriginX = kWmMoveUp.Word();
inline constexpr EmuWord kWmMapOriginY = kWmFreeSpriteOffset;
// Height of the perspective area in the transition sequences: a low byte below 0xE0
// splits the screen, 0xE0 or more is whole-screen mode 7.
inline constexpr EmuWord kWmHorizonHeight{0x02000062};
// Byte offset (0 or 0x380) of the window table a double-buffered scene draws into (the
// beam scene's second-layer scroll at other times); in the rail ride the record offset
// handed to the record load.
inline constexpr EmuWord kWmWindowDrawOffset{0x02000064};
inline constexpr EmuWord kWmRailRecordArg = kWmWindowDrawOffset;
// In the rail ride the x position word is the offset of the track record.
inline constexpr EmuWord kWmRailRecordOffset = kWmPositionX;
// A second perspective scale beside kWmPerspectiveScale.
inline constexpr EmuWord kWmPerspectiveScaleB{0x02000091};
// The world-map object list: four 16-bit slots of an object type (1-25, 0 free). Slot
// 0 is also the number of the running view or scene that sequences wait on.
inline constexpr uint32_t kWmObjectList = 0x020000CA;
inline constexpr uint32_t kWmObjectSlots = 4;
inline constexpr EmuByte kWmSceneNumber{kWmObjectList};
inline constexpr EmuWord kWmObjectSlot0{kWmObjectList};
// Game address of the script (low, high, bank) and the offset of the next byte from it.
inline constexpr EmuWord kWmScriptPointerWord{kWmScriptPointer};
inline constexpr EmuByte kWmScriptBank{kWmScriptPointer + 2};
inline constexpr EmuWord kWmScriptOffset{0x020000ED};
inline constexpr EmuByte kWmScriptCounter{0x020000EF};  // count of the multi-frame command
inline constexpr EmuByte kWmScriptOpcode = kWmRailTrackEvent;
// Pad word built by the movement commands, in the game's joypad layout.
inline constexpr EmuWord kWmScriptPad = kWmMapPointerBank.Word();
// Value given to kWmVehicleState and to kWmDestinationMap when the world map is left.
inline constexpr EmuByte kWmExitVehicleState{0x020000F1};
inline constexpr EmuWord kWmExitMap{0x020000F4};

// ---- graphics work areas --------------------------------------------------------------------
inline constexpr uint32_t kWmWindowTable = 0x0200620E;              // 896 bytes, HDMA 3
inline constexpr uint32_t kWmWindowTable2 = 0x0200658E;             // the second, same layout
inline constexpr uint32_t kWmWindowTableBytes = 896;
inline constexpr uint32_t kWmSpriteTableBytes = 544;  // of kWmSpriteTableBuffer
// 108 metasprite offsets (16-bit, from kWmMetaspriteData) and the records: a count byte,
// then count entries of x offset, y offset and tile word.
inline constexpr uint32_t kWmMetaspriteIndex = 0x020093D0;
inline constexpr uint32_t kWmMetaspriteIndexBytes = 216;
inline constexpr uint32_t kWmMetaspriteData = 0x020095D0;
inline constexpr uint32_t kWmMetaspriteDataBytes = 5078;
inline constexpr uint32_t kWmMetaspriteCount = 108;
// The object areas after the scene sprite list (kWmSceneSpriteList, whose entries the
// objects stage their sprites in): eight parameter words (the scenes' words
// kWmSceneWord0-1E begin there) and sixteen 8-byte piece records (the beam and circle
// scenes' records).
inline constexpr uint32_t kWmObjectParams = 0x0200B650;
inline constexpr uint32_t kWmSceneWork = kWmObjectParams;
inline constexpr uint32_t kWmEffectPiece = 0x0200B660;
inline constexpr uint32_t kWmEffectPieceBytes = 8;
inline constexpr uint32_t kWmEffectPieces = 16;
inline constexpr uint32_t kWmSceneRecords = kWmEffectPiece;
inline constexpr uint32_t kWmSceneRecordsBytes = 108;
inline constexpr EmuWord kWmSceneWord0{kWmSceneWork + 0x00};
inline constexpr EmuWord kWmSceneWord2{kWmSceneWork + 0x02};
inline constexpr EmuWord kWmSceneWord4{kWmSceneWork + 0x04};
inline constexpr EmuWord kWmSceneWord6{kWmSceneWork + 0x06};
inline constexpr EmuWord kWmSceneWord8{kWmSceneWork + 0x08};
inline constexpr EmuWord kWmSceneWordA{kWmSceneWork + 0x0A};
inline constexpr EmuWord kWmSceneWordC{kWmSceneWork + 0x0C};
inline constexpr EmuWord kWmSceneWordE{kWmSceneWork + 0x0E};
inline constexpr EmuWord kWmSceneWord10{kWmSceneWork + 0x10};
inline constexpr EmuWord kWmSceneWord12{kWmSceneWork + 0x12};
inline constexpr EmuWord kWmSceneWord14{kWmSceneWork + 0x14};
inline constexpr EmuWord kWmSceneWord16{kWmSceneWork + 0x16};
inline constexpr EmuWord kWmSceneWord18{kWmSceneWork + 0x18};
inline constexpr EmuWord kWmSceneWord1A{kWmSceneWork + 0x1A};
inline constexpr EmuWord kWmSceneWord1C{kWmSceneWork + 0x1C};
inline constexpr EmuWord kWmSceneWord1E{kWmSceneWork + 0x1E};
// Red, green and blue components (0-31) of colours 0-127 of kWmPaletteWork.
inline constexpr uint32_t kWmFadeRed = 0x0200BE62;
inline constexpr uint32_t kWmFadeGreen = 0x0200BEE2;
inline constexpr uint32_t kWmFadeBlue = 0x0200BF62;
}  // namespace wram::wm

namespace wram {
// ---- travel state kept across views, battles, menus and visits --------------------------------
// Bit 15: a heading preset is pending (it also forces the flight view at the first
// choice); bits 0-14 the heading the flight-type loop takes, clearing the word.
inline constexpr EmuWord kWmPresetHeading{0x020011F2};
inline constexpr EmuWord kWmPresetAltitude{0x020011F4};  // taken with a pending heading
// Bits 0-1 choose the view of the next entry: 0 ground, 2 riding, 1 or 3 flight.
inline constexpr EmuByte kWmVehicleState = kMapEntryFlags;
inline constexpr EmuByte kWmLeaderGraphics = kWorldLeaderType;
inline constexpr EmuByte kWmLeaderPalette = kWorldLeaderGraphic;  // bits 0-2
// Script pointer (low, high, bank) started by a view's set-up when not none, handed to
// the field when the world map is left; bank 0xFA with offset 0 is none.
inline constexpr uint32_t kWmPendingScript = kResumeEventOffset.address;
inline constexpr EmuByte kGameStatusFlags = kBattleTimerStatus;
// Bit 0 gives the flight-type views a follow-up script after a battle.
inline constexpr EmuByte kGameStatusFlags2{0x02001DD2};
inline constexpr EmuWord kWmWorldPosition = kWorldArrivalPosition;  // x, y in ground tiles
inline constexpr EmuWord kWmDestinationMap = kDestinationMap;  // bits 0-8 map, 12-13 facing
inline constexpr EmuWord kWmFieldEntryPosition = kMapLoadPosition;
inline constexpr EmuByte kWmPartyFacing = kReturnPoint.facing;  // bit 7: keep the stored value
inline constexpr EmuWord kWmSpecialExitMap = kReturnPoint.map;
inline constexpr EmuByte kWmCurrentMusic = kSavedSong;
}  // namespace wram

// ---- the world map's entry, its views and their landing scenes ---------------------------------
namespace wram::wm {
inline constexpr uint32_t kWmPadWords = 0x02000004;  // six pad words, cleared on entry
// Copied each frame of the flight-type loop into the third background's x scroll.
inline constexpr EmuWord kWmLayerScroll = kWmRotationX;
// Signed shift of the horizon: kWmHorizonLines = kWmHorizonBase + shift / 2.
inline constexpr EmuWord kWmHorizonShift = kWmRotationAngle;
inline constexpr EmuWord kWmPerspectiveStep{0x02000093};
// Four spots (x 0-63, y 0-63 words) drawn at random by the flight view's set-up.
inline constexpr uint32_t kWmRandomSpots = 0x02000B00;
// The aerial encounters of the second world read the first two of them (64-pixel blocks).
inline constexpr uint32_t kWmAerialSpots = kWmRandomSpots;
// The ground view and the rail ride.
// The rail pictures: 29 pictures of 1097 bytes (picture p at + 1097 p), built over the
// tile buffer once the ride's set-up has sent it to VRAM, from the packed stream at
// kWmRailPictureSource, which the set-up decompresses.
inline constexpr uint32_t kWmRailSprites = kWmTileBuffer;
inline constexpr uint32_t kWmRailPictureSource = 0x0200A000;
inline constexpr uint32_t kWmRailTableCopy = 0x02010800;  // 696 bytes
}  // namespace wram::wm

namespace wram::wm {
// ---- the scene programs ------------------------------------------------------------------
inline constexpr EmuWord kWmBeamIndex{0x02000031};  // the beam (0-3) drawn this frame
// The two line-group pointers of the window channel (offsets in bank 0x7E): lines 0-123
// start at the first, lines 124-223 at the second (0x620E / 0x63FE show kWmWindowTable,
// 0x658E / 0x677E kWmWindowTable2).
inline constexpr EmuWord kWmWindowLinePointers[2] = {EmuWord{0x02006208}, EmuWord{0x0200620B}};
// The beam scene: four 8-byte edge records (left edge x1, y1, x2, y2, right edge x1, y1,
// x2, y2) and the frames left.
inline constexpr uint32_t kWmBeamEdges = 0x02006B0E;
inline constexpr EmuWord kWmBeamFramesLeft{0x02006B2E};
}  // namespace wram::wm

// ---- the ground view: travel, encounters and the ground script -------------------------------
namespace wram::wm {
// In the ground view the beam word holds the pad word of the last ground-control call
// (its high byte holds Y at bit 6).
inline constexpr EmuWord kWmPreviousPad = kWmBeamIndex;
// The leave request as the ground code counts it: an exit adds 1, a script's leave
// command takes 1 (0 becomes 0xFFFF); a non-zero low byte leaves the world map.
inline constexpr EmuWord kWmLeaveRequest = kWmExitRequest.Word();
// Property word and id of the tile under the position, and the pixel position the frame
// started with.
inline constexpr EmuWord kWmTerrainProps{0x020000C2};
inline constexpr EmuWord kWmTerrainTile{0x020000C4};
inline constexpr EmuWord kWmFrameStartX{0x020000C6};
inline constexpr EmuWord kWmFrameStartY{0x020000C8};
// The party's tile: the high bytes of the ground position.
inline constexpr EmuByte kWmGroundTileX{0x020000E0};
inline constexpr EmuByte kWmGroundTileY{0x020000E2};
// Signed ground velocity in 1/16 pixel a frame.
inline constexpr EmuWord kWmGroundVelX{0x020000E3};
inline constexpr EmuWord kWmGroundVelY{0x020000E5};
// The 16-bit word of a world-map script's wait countdown, the castle's depth (8.8) and
// the entrance word of a leave.
inline constexpr EmuWord kWmScriptTimer = kWmExitVehicleState.Word();
// Step speed of the ground script's moves, in 1/16 pixel a frame.
inline constexpr EmuByte kWmStepSpeed{0x020000F3};
// Mosaic countdown of the step effect's flash.
inline constexpr EmuByte kWmMosaicCountdown{0x020000FF};
}  // namespace wram::wm

namespace wram {
// Terrain byte of the encounter tile: the high byte of its property word.
inline constexpr EmuByte kWmEncounterTerrain{0x020011F9};
// Rotating byte cursor (0-63) over the seen-formation bits.
inline constexpr EmuByte kWmSeenFormationCursor{0x02001FA5};
// 64 bytes: formation n is bit n & 7 of byte n >> 3 (set by the battle code).
inline constexpr uint32_t kWmSeenFormationBits = 0x02001DDD;
// Its low 15 bits enable the ground view's special battle from 10 on.
inline constexpr EmuWord kWmSpecialBattleCounter{0x02039898};
}  // namespace wram
// Flight travel: the perspective views' frame, the vehicle control, the landing request
// and the flight script's circle windows.
namespace wram::wm {
inline constexpr EmuByte kWmSpeedExtra{0x02000028};  // cleared with the speed
// High byte of kWmSpeed: the vehicle's animation runs faster with it.
inline constexpr EmuByte kWmSpeedHigh{kWmSpeed.address + 1};
// Signed 32-bit turn rate in 1/256 degree a frame (fraction byte, then whole degrees).
inline constexpr uint32_t kWmTurnRate = kWmTurn.address;
inline constexpr EmuWord kWmTurnRateHigh{0x0200002B};
inline constexpr uint32_t kWmSavedPosition = 0x02000048;   // eight words of the position
// Byte offset of the current world's half of the terrain table: 0x200 in the second world.
inline constexpr EmuWord kWmTerrainHalf = kWmWindowDrawOffset;
inline constexpr EmuWord kWmHorizonScroll = kWmRotationX;  // 0x1FF less the view angle
inline constexpr EmuByte kWmHeadingFraction{0x02000072};
inline constexpr EmuWord kWmBankValue = kWmRotationAngle;  // signed, from turn rate and speed
inline constexpr EmuByte kWmPitchValue = kWmHorizonBase.Low();  // 146 plus or minus a climb term
inline constexpr EmuWord kWmParkedVehicleTile = kWmAirshipMarkerX.Word();
// Half-widths of a circle by line distance from its centre (one byte each), and the
// circle builder's second 8.8 scratch value.
inline constexpr uint32_t kWmCircleHalfWidthTable = 0x0200BC62;
inline constexpr EmuWord kWmCircleScratchS{0x0200006D};
}  // namespace wram::wm
