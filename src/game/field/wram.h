// Named places of work RAM that the field engine's files share. Places that other
// subsystems name first (the current map, the leader, the event pointer bytes, the
// config byte, ...) come from their headers; each place has one name.
#pragma once

#include <cstdint>

#include "machine/memory_map.h"
#include "machine/wram.h"
#include "render/wram.h"

namespace wram {
// ---- the request bytes the field loop polls -------------------------------------------
inline constexpr EmuWord kZeroWord{0x02000000};        // 0x0000 during play: a zero operand
inline constexpr EmuWord kOnesWord{0x02000002};        // 0xFFFF during play
inline constexpr EmuByte kButtonsLow{0x02000006};      // bit 7: the soft-reset button
inline constexpr EmuByte kFadeControl{0x0200004A};     // 0 no fade; bit 7 out; low bits the step
inline constexpr EmuByte kBrightness{0x0200004C};      // 0 black to 0xF0 full
inline constexpr EmuByte kBattleRequest{0x02000056};
inline constexpr EmuByte kAfterBattle{0x02000058};     // 1 after a battle
inline constexpr EmuByte kMainMenuRequest{0x02000059};
inline constexpr EmuByte kMapLoadPending{0x02000084};
inline constexpr EmuByte kLoadGameRequest{0x020011F1};
inline constexpr EmuByte kMenuId{0x02000200};
// The menu argument is the byte machine/wram.h names kEmuEndingStartScene (0x02000201).
inline constexpr EmuByte kMenuExitCode{0x02000205};    // also the slot and result of a game load
inline constexpr EmuByte kLoadSlot{0x0200021F};        // slot to load plus one; 0 none
inline constexpr EmuWord kDestination{0x02001F64};     // bits 0-9 the map; 0-2 the world map
inline constexpr EmuByte kDestinationMapTileX{0x02001F66};
inline constexpr EmuByte kDestinationMapTileY{0x02001F67};
inline constexpr EmuByte kMapEntryFlags{0x020011FA};
inline constexpr EmuByte kNewGameClearA{0x02001159};   // cleared at game start
inline constexpr EmuByte kNewGameClearB{0x0200115A};
inline constexpr EmuByte kNewGameClearC{0x02000047};   // cleared by the new game
inline constexpr EmuByte kNewGameClearD{0x02000559};
inline constexpr EmuByte kScratch1A{0x0200001A};       // zero-page scratch
inline constexpr EmuWord kScratch1E{0x0200001E};       // zero-page scratch word

// ---- conditions of the automatic save and the soft reset ---------------------------------
inline constexpr EmuByte kStepUsed{0x0200078E};        // set by a trigger; no save after a battle
inline constexpr EmuByte kPartySwitchState{0x0200055E};
inline constexpr EmuByte kEventFlags440{0x02001EB7};   // bit 7: passed to the main menu
inline constexpr EmuByte kFieldConditions{0x02001EB8}; // bit 1 dash-shoes condition, bit 2 no save point
inline constexpr EmuByte kFieldConditions2{0x02001EB9};// bit 5 no save after a battle
inline constexpr EmuByte kResetControl{0x02001EDF};    // bit 6: soft reset disabled
inline constexpr EmuByte kPartyGroupBits{0x02000521};  // bits 0-1 passed to the main menu

// ---- the event interpreter's entry state -------------------------------------------------
// The script pointer itself is render/wram.h's kEventAddressLow (offset word) and
// kEventAddressHigh (bank byte).
inline constexpr EmuWord kEventCallStackPointer{0x020000E8};  // 3 bytes a level
inline constexpr EmuWord kEventCallStackOffset{0x02000594};   // entry 0
inline constexpr EmuByte kEventCallStackBank{0x02000596};
inline constexpr EmuByte kEventLevel1{0x020005C7};
inline constexpr EmuWord kEventStartOffset{0x020005F4};       // where the running script began
inline constexpr EmuByte kEventStartBank{0x020005F6};
inline constexpr EmuWord kCurrentObject{0x020000DA};          // record offset the interpreter handles

// ---- the hand-offs -------------------------------------------------------------------------
inline constexpr uint32_t kZeroPageBackup = 0x02001200;      // 256 bytes, one slot
inline constexpr EmuWord kSavedLeader{0x02001FA6};
inline constexpr EmuByte kSavedFacing{0x02001F68};
inline constexpr EmuByte kBattleB2Copy{0x02000744};
inline constexpr EmuByte kWorldLeaderType{0x020011FB};
inline constexpr EmuByte kWorldLeaderGraphic{0x020011FC};
inline constexpr EmuWord kResumeEventOffset{0x020011FD};     // resumed after the world map
inline constexpr EmuByte kResumeEventBank{0x020011FF};
inline constexpr EmuByte kWindowColourIndex{0x02000565};
inline constexpr EmuByte kEntryFacing{0x02000743};
inline constexpr EmuByte kEntryBit11{0x02000745};
inline constexpr EmuByte kBattleOptions{0x0200078A};         // bit 6 no sound, bit 7 no transition
inline constexpr uint32_t kCharacterGraphicBits = 0x02001F70;  // one byte a character

// ---- new-game state -------------------------------------------------------------------------
// The 16 character records of 37 bytes open host/wram.h's kGameBlock (0x02001600).
inline constexpr uint32_t kCharacterRecordSize = 37;
inline constexpr uint32_t kPartyBytes = 0x02001850;             // 16 bytes
inline constexpr uint32_t kInventoryItems = 0x02039010;         // 288 slots
inline constexpr uint32_t kInventoryCounts = 0x02039130;
inline constexpr uint32_t kInventorySlots = 288;
inline constexpr EmuWord kWindowColour{0x02001D55};
inline constexpr uint32_t kCharacterBlockSource = 0x0200AC8E;   // 2560 bytes
inline constexpr EmuWord kPartySlot1{0x020007FD};               // after kFirstPartySlot
inline constexpr EmuWord kPartySlot2{0x020007FF};
inline constexpr EmuWord kPartySlot3{0x02000801};

// ---- event timers -------------------------------------------------------------------------
// Four records of 6 bytes: flags, 16-bit frames left, 16-bit script offset, bank byte.
// (The first flags byte is also machine/wram.h's kFieldSpriteFlags.)
inline constexpr uint32_t kEventTimers = 0x02001188;
inline constexpr EmuByte kBattleTimerStatus{0x02001DD1};  // bit 5 expired, bit 6 timer 0 shown
}  // namespace wram
