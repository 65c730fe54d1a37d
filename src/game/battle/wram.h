// Places of work RAM that the battle rules own and the field and the menus share.
#pragma once

#include <cstdint>

#include "machine/memory_map.h"

namespace wram {
// The item inventory: 288 slots in two parallel arrays.
inline constexpr uint32_t kInventoryItems = 0x02039010;   // low 8 bits of the item; 0xFF empty
inline constexpr uint32_t kInventoryCounts = 0x02039130;  // bits 0-6 count, bit 7 item bit 8
inline constexpr uint32_t kInventorySlots = 288;
}  // namespace wram

// Battle main loop and turns
namespace wram {
// Combatant arrays (X = combatant index 0-18; a byte array at B + X, a word array B + X).
inline constexpr uint32_t kOwnBit = 0x02003018;               // word: the combatant's own bit
inline constexpr uint32_t kCharacterRecordOffset = 0x02003010;  // word: party member's record - 0x02001600
inline constexpr uint32_t kCombatantFlags = 0x02003AA0;       // byte: bit 0 present, 3, 5, 6 turn bits; 0x50 hold
inline constexpr uint32_t kCombatantFlags2 = 0x02003AA1;      // byte: bit 7 hand-over request
inline constexpr uint32_t kStatusWord1 = 0x02003EE4;          // word
inline constexpr uint32_t kStatusWord2 = 0x02003EF8;          // word
inline constexpr uint32_t kStatusPreview1 = 0x02003E60;       // word: status word 1 as it will become
inline constexpr uint32_t kStatusPreview2 = 0x02003E74;       // word: status word 2 as it will become
inline constexpr uint32_t kUpdateRequests = 0x02003204;       // word: recomputations due
inline constexpr uint32_t kActionQueueHead = 0x020032CC;      // byte; the follow-up queue head is the next
inline constexpr uint32_t kFollowUpQueueHead = 0x020032CD;    // byte
inline constexpr uint32_t kCharacterByte = 0x02003ED9;        // byte: party member's character number
inline constexpr uint32_t kTurnGaugeHigh = 0x02003219;        // byte: 0 while the gauge stands
inline constexpr uint32_t kCommandValueSum = 0x0200322C;      // byte
inline constexpr uint32_t kWaitGaugeHigh = 0x02003AB5;        // byte
inline constexpr uint32_t kPartnerPairCBack = 0x02003395;     // byte: bit 7 clear = another's partner
inline constexpr uint32_t kTurnScriptStart = 0x02003254;      // word
inline constexpr uint32_t kTurnScriptResume = 0x02003D0C;     // word
inline constexpr uint32_t kTurnScriptSection = 0x02003240;    // byte
inline constexpr uint32_t kReactionScriptStart = 0x02003268;  // word
inline constexpr uint32_t kReactionScriptResume = 0x02003D20;  // word
inline constexpr uint32_t kReactionScriptSection = 0x02003241;  // byte

// The action pool (entry e): link byte, action word, target mask, wait byte.
inline constexpr uint32_t kActionLinks = 0x02003184;          // + e
inline constexpr uint32_t kActionWords = 0x02003420;          // + 2e
inline constexpr uint32_t kActionTargets = 0x02003520;        // + 2e
inline constexpr uint32_t kActionWaits = 0x02003620;          // + 2e
inline constexpr EmuByte kGlobalQueueHead{0x0200340A};
inline constexpr EmuWord kStagedAction{0x02003A7A};           // command, argument to queue

// The three combatant rings: 256 bytes each, read and write index.
inline constexpr uint32_t kRingA = 0x02003720;
inline constexpr EmuByte kRingARead{0x02003A64};
inline constexpr EmuByte kRingAWrite{0x02003A65};
inline constexpr uint32_t kRingB = 0x02003820;
inline constexpr EmuByte kRingBRead{0x02003A66};
inline constexpr EmuByte kRingBWrite{0x02003A67};
inline constexpr uint32_t kRingC = 0x02003920;
inline constexpr EmuByte kRingCRead{0x02003A68};
inline constexpr EmuByte kRingCWrite{0x02003A69};

// Battle-wide bytes of the passes and turns.
inline constexpr EmuByte kSpecialTurnCount{0x02003402};       // turns left for the special combatant
inline constexpr EmuByte kSpecialCombatant{0x02003404};       // bit 7: none
inline constexpr EmuByte kPendingTurn{0x02003406};            // bit 7: none
inline constexpr EmuByte kPendingFollowUp{0x02003407};        // bit 7: none
inline constexpr EmuByte kTurnRequests{0x02003A46};           // bit 2 party cancel, bit 4 end the turn
inline constexpr EmuByte kCommandMenuUpdates{0x02003A58};     // party bits
inline constexpr EmuByte kFallenMonsters{0x02003A3A};         // monster set
inline constexpr EmuByte kRecalcMonsters{0x02002F2F};         // monster set of the status recalculation
inline constexpr EmuWord kScriptGate1{0x020033FC};            // reaction scripts may run once
inline constexpr EmuWord kScriptGate2{0x020033FE};            // ran once since being marked
inline constexpr EmuWord kCancelMarked{0x02003A56};
inline constexpr EmuByte kIdleMarker{0x02003A95};
inline constexpr EmuWord kRememberedFormation{0x02003ED4};
inline constexpr EmuByte kCountingParty{0x02003A74};
inline constexpr EmuByte kEscapedParty{0x02003A39};
inline constexpr EmuByte kOpposingParty{0x02003A40};          // the monsters' counterpart is the next byte
inline constexpr EmuByte kMonsterSideCount{0x02003A77};
inline constexpr EmuByte kRetargetSet{0x02003A4A};            // party bits
inline constexpr EmuByte kAllRandomAttacks{0x02003A97};
inline constexpr EmuWord kScriptMode{0x02003A98};             // 0 normal, 0xFFFF restricted
inline constexpr EmuWord kSuspendedSet{0x02003F2C};
inline constexpr EmuWord kActionWordCopy{0x02003A7C};         // the action in hand as the action code reads it
inline constexpr EmuByte kActionEntryByte{0x02003A4C};
inline constexpr EmuWord kPerformedTargets{0x02003A30};
inline constexpr EmuByte kItemSlotChanged{0x02002F30};        // + party slot

// The party's command records: action word and target mask each; command 0x12 = empty.
inline constexpr EmuWord kRecord1Action{0x02003F20};
inline constexpr EmuWord kRecord1Targets{0x02003F22};
inline constexpr EmuWord kRecord2Action{0x02003F24};
inline constexpr EmuWord kRecord2Targets{0x02003F26};
inline constexpr EmuWord kRecord3Action{0x02003F28};
inline constexpr EmuWord kRecord3Targets{0x02003F2A};

// Display script choice for graphics command 4, and the per-action display bookkeeping.
inline constexpr EmuByte kDisplayScript{0x02002D6E};
inline constexpr EmuByte kDisplayCommand{0x02002D6F};
inline constexpr EmuByte kDisplayScriptEnd{0x02002D72};
inline constexpr EmuByte kDisplayBytes70{0x02003A70};
inline constexpr EmuByte kDisplayBytes72{0x02003A72};
inline constexpr EmuWord kDisplayRecordOffset{0x02003A32};
inline constexpr EmuWord kDisplayWord34{0x02003A34};
inline constexpr EmuWord kDisplayWord4E{0x02003A4E};

// Character records of the game state (offset R from kGameBlock): status byte, item slots.
inline constexpr uint32_t kRecordStatusByte = 0x14;
inline constexpr uint32_t kRecordFirstItem = 0x1F;
inline constexpr uint32_t kRecordSecondItem = 0x20;

// ROM: two bytes per command; bit 1 recorded for replay, bit 2 usable under status bit 5.
inline constexpr uint32_t kCommandTable = 0x0862A5D8;
}  // namespace wram

// The battle's direct page (its own in time: the field's zero page is saved around it).
namespace wram::btl {
inline constexpr EmuByte kSlotArgument{0x02000010};
inline constexpr EmuByte kBattleFlags{0x020000B0};    // bit 2, 4, 5 roster refresh, 7 turn in progress
inline constexpr EmuByte kBattleFlags2{0x020000B1};   // bit 0 runner action, 6, 7 no command 2
inline constexpr EmuWord kActionInHand{0x020000B5};   // command, argument
inline constexpr EmuWord kTargetMask{0x020000B8};
inline constexpr EmuByte kRandomIndex{0x020000BE};
inline constexpr EmuByte kScratchSlot{0x020000EE};
inline constexpr EmuByte kScratchCombatant{0x020000EF};
inline constexpr EmuWord kScriptPointer{0x020000F0};
inline constexpr EmuWord kScriptResume{0x020000F2};
inline constexpr EmuWord kScriptSection{0x020000F4};  // saved section, then the section reached
inline constexpr EmuByte kScriptSectionReached{0x020000F5};
}  // namespace wram::btl
