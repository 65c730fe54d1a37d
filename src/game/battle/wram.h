// Places of work RAM that the battle rules own and the field and the menus share, and the
// battle's work area: its per-combatant arrays and battle-wide bytes.
//
// Combatants are numbered by an even index X: 0, 2, 4, 6 the party members (party slot
// X / 2), 8 to 18 the monsters (monster slot (X - 8) / 2). A per-combatant array with
// base B keeps combatant X's value at B + X: a word array uses both bytes, a byte array
// the even one, and the odd byte B + X + 1 belongs to a second byte array with base B + 1.
#pragma once

#include <cstdint>

#include "machine/memory_map.h"

namespace wram {
// The item inventory: 288 slots in two parallel arrays.
inline constexpr uint32_t kInventoryItems = 0x02039010;   // low 8 bits of the item; 0xFF empty
inline constexpr uint32_t kInventoryCounts = 0x02039130;  // bits 0-6 count, bit 7 item bit 8
inline constexpr uint32_t kInventorySlots = 288;

// ---- per-combatant arrays (+ X) ----------------------------------------------------------
// Combatant X's element of the array that starts at `base`.
template <typename Handle>
constexpr Handle ForCombatant(Handle base, uint32_t x) {
    return Handle{base.address + x};
}

// The combatant's own bit in every combatant set: party member X bit X / 2, monster slot
// m bit 8 + m. Filled by the battle set-up.
inline constexpr EmuWord kOwnBit{0x02003018};
// Party members only: offset of the member's character record from 0x02001600.
inline constexpr EmuWord kCharacterRecordOffset{0x02003010};
// Bit 0: present; bits 4 and 6: hold bits, set while the combatant may not act.
inline constexpr EmuByte kCombatantFlags{0x02003AA0};
inline constexpr EmuByte kCombatantFlags2{0x02003AA1};
inline constexpr EmuWord kStatusWord1{0x02003EE4};
inline constexpr EmuWord kStatusWord2{0x02003EF8};
// Low byte: one bit per recomputation of the combatant still to be done.
inline constexpr EmuWord kUpdateRequest{0x02003204};
// Heads of the combatant's action queue and follow-up queue in the action pool; bit 7
// set: empty.
inline constexpr EmuByte kActionQueueHead{0x020032CC};
inline constexpr EmuByte kFollowUpQueueHead{0x020032CD};
// The turn flag byte (bits 3 and 4: periodic strikes due) and the second one after it.
inline constexpr EmuByte kTurnFlags{0x02003E4C};
// The statuses the combatant can receive, first status word.
inline constexpr EmuWord kStatusSet1{0x0200331C};
// The link pair: a party member's linked monster, a monster's linked party member (bit 7
// set: no link).
inline constexpr EmuByte kLinkedMonster{0x020032B8};
inline constexpr EmuByte kLinkedMember{0x020032B9};
inline constexpr EmuWord kCurrentHp{0x02003BF4};
// One monster-script variable byte per combatant.
inline constexpr EmuByte kCombatantVariable{0x02003DAC};

// ---- battle-wide places ------------------------------------------------------------------
// The 36 battle-wide monster-script variable bytes, numbers 0 to 35.
inline constexpr uint32_t kBattleVariables = 0x02003EB0;
inline constexpr uint32_t kBattleVariableCount = 36;
// Bit 0 changes the command layout, bit 1 halves the meter step, bit 2 forbids starting
// the meter.
inline constexpr EmuByte kBattleFlagByte{0x02003EBB};
inline constexpr EmuByte kArrangementCode{0x0200201F};  // 0 to 3
// Bit i: monster i takes part in the wave-and-fade effect.
inline constexpr EmuWord kEffectMonsterMask{0x02002F4D};
}  // namespace wram

// The battle's direct page: the first 256 bytes of work RAM while a battle runs. The
// field's zero page is saved and given back around the battle, so these are other places
// in time than the field's at the same addresses.
namespace wram::btl {
// Slot number (combatant index / 2) that graphics commands 2, 3, 5, 11 and 13 work on.
inline constexpr EmuByte kSlotArgument{0x02000010};
// Bit 2 cleared before every outcome check; bit 4 an action has begun; bit 5 roster
// refresh request; bit 6 read by the roster refresh; bit 7 a turn is in progress.
inline constexpr EmuByte kBattleFlags{0x020000B0};
// Bit 0 a queued action runs; bits 1 and 2 from the roster refresh; bit 6 the queue's
// entry byte; bit 7 suppresses graphics command 2.
inline constexpr EmuByte kBattleFlags2{0x020000B1};
// The action in hand: command and argument.
inline constexpr EmuByte kActionCommand{0x020000B5};
inline constexpr EmuByte kActionArgument{0x020000B6};
// The combatant set the action being queued or performed targets.
inline constexpr EmuWord kTargetMask{0x020000B8};
// Index of the random table entry drawn last.
inline constexpr EmuByte kBtlRandomIndex{0x020000BE};
// Scratch word of the bit and variable routines.
inline constexpr EmuWord kScratchWord{0x020000EE};
// The four cumulative bounds of the weighted option pick, option 0 first.
inline constexpr uint32_t kOptionBounds = 0x020000FC;
}  // namespace wram::btl

// Action queue, rings and display records
namespace wram {
// The action pool: 128 entries; entry e has a link byte and, at + 2e, three data fields.
// A link with bit 7 set marks a free entry; a list's tail links to itself.
inline constexpr uint32_t kActionEntryLinks = 0x02003184;    // + e
inline constexpr uint32_t kActionEntryWords = 0x02003420;    // + 2e: command, argument
inline constexpr uint32_t kActionEntryTargets = 0x02003520;  // + 2e: target mask
inline constexpr uint32_t kActionEntryWaits = 0x02003620;    // + 2e: wait byte
inline constexpr uint32_t kActionPoolEntries = 128;
// Head of the global queue (bit 7 set: empty); the combatants' heads are per combatant.
inline constexpr EmuByte kGlobalQueueHead{0x0200340A};
// The action about to be queued: command, then argument (one word where written so).
inline constexpr EmuByte kStagedCommand{0x02003A7A};
inline constexpr EmuByte kStagedArgument{0x02003A7B};

// The combatant rings: 256 combatant indexes each, written at the write index and read
// at the read index; a byte with bit 7 set was struck out.
inline constexpr uint32_t kCombatantRingA = 0x02003720;  // to the turn start
inline constexpr uint32_t kCombatantRingB = 0x02003820;  // to the turn runner
inline constexpr uint32_t kCombatantRingC = 0x02003920;  // to the follow-up runner
inline constexpr EmuByte kRingAReadIndex{0x02003A64};
inline constexpr EmuByte kRingAWriteIndex{0x02003A65};
inline constexpr EmuByte kRingBReadIndex{0x02003A66};
inline constexpr EmuByte kRingBWriteIndex{0x02003A67};
inline constexpr EmuByte kRingCReadIndex{0x02003A68};
inline constexpr EmuByte kRingCWriteIndex{0x02003A69};

// The battle action display queue: 16 records of 16 bytes, and the offset of the next
// free one (0x00 to 0xF0).
inline constexpr uint32_t kBattleActionDisplayQueue = 0x02002C6E;
inline constexpr EmuByte kActionRecordOffset{0x02003A32};
// The attack's repeat counter and the repeats still to grant; both non-zero mark a
// repeated attack in the record.
inline constexpr EmuByte kRepeatCounter{0x02003A70};
inline constexpr EmuByte kRepeatGrants{0x02003A8E};

// The party display block that the battle display reads: six word arrays of the four
// party slots (+ 2 x slot).
inline constexpr EmuWord kDisplayCurrentHp{0x02002E78};
inline constexpr EmuWord kDisplayMaximumHp{0x02002E80};
inline constexpr EmuWord kDisplayCurrentMp{0x02002E88};
inline constexpr EmuWord kDisplayMaximumMp{0x02002E90};
inline constexpr EmuWord kDisplayStatusWord1{0x02002E98};
inline constexpr EmuWord kDisplayStatusWord2{0x02002EA0};
// Per combatant (+ X), beside kCurrentHp.
inline constexpr EmuWord kMaximumHp{0x02003C1C};
inline constexpr EmuWord kCurrentMp{0x02003C08};
inline constexpr EmuWord kMaximumMp{0x02003C30};
}  // namespace wram

namespace wram::btl {
// The action record being built for the display: 16 bytes.
inline constexpr uint32_t kActionRecord = 0x020000A0;
// The targeting flags of the action.
inline constexpr EmuByte kTargetingFlags{0x020000BA};
}  // namespace wram::btl

// Battle main loop and turns
namespace wram {
// The place with `bits` set, or cleared.
template <typename Handle>
void SetBits(Handle place, uint32_t bits) {
    place.Set(place.Get() | bits);
}
template <typename Handle>
void ClearBits(Handle place, uint32_t bits) {
    place.Set(place.Get() & ~bits);
}

// Per combatant (+ X).
inline constexpr EmuByte kCharacterByte{0x02003ED9};        // a party member's character number
inline constexpr EmuWord kStatusPreview1{0x02003E60};       // status word 1 as it will become
inline constexpr EmuWord kStatusPreview2{0x02003E74};       // status word 2 as it will become
inline constexpr EmuByte kTurnGaugeHigh{0x02003219};        // 0 while the gauge stands
inline constexpr EmuByte kCommandValueSum{0x0200322C};
inline constexpr EmuByte kWaitGaugeHigh{0x02003AB5};
inline constexpr EmuByte kPartnerPairCBack{0x02003395};     // bit 7 clear: another's partner
inline constexpr EmuWord kTurnScriptStart{0x02003254};
inline constexpr EmuWord kTurnScriptResume{0x02003D0C};
inline constexpr EmuByte kTurnScriptSection{0x02003240};
inline constexpr EmuWord kReactionScriptStart{0x02003268};
inline constexpr EmuWord kReactionScriptResume{0x02003D20};
inline constexpr EmuByte kReactionScriptSection{0x02003241};

// Battle-wide places of the passes and turns.
inline constexpr EmuByte kSpecialTurnCount{0x02003402};     // turns left for kSpecialCombatant
inline constexpr EmuByte kSpecialCombatant{0x02003404};     // bit 7: none
inline constexpr EmuByte kPendingTurn{0x02003406};          // bit 7: none
inline constexpr EmuByte kPendingFollowUp{0x02003407};      // bit 7: none
inline constexpr EmuByte kTurnRequests{0x02003A46};         // bit 2 party cancel, bit 4 end the turn
inline constexpr EmuByte kCommandMenuUpdates{0x02003A58};   // party bits
inline constexpr EmuByte kFallenMonsters{0x02003A3A};       // monster set
inline constexpr EmuByte kRecalcMonsters{0x02002F2F};       // monster set of the status recalculation
inline constexpr EmuWord kScriptGate1{0x020033FC};          // reaction scripts that may still run
inline constexpr EmuWord kScriptGate2{0x020033FE};          // ran once since being marked
inline constexpr EmuWord kCancelMarked{0x02003A56};
inline constexpr EmuByte kIdleMarker{0x02003A95};
inline constexpr EmuWord kRememberedFormation{0x02003ED4};
inline constexpr EmuByte kCountingParty{0x02003A74};
inline constexpr EmuByte kEscapedParty{0x02003A39};
inline constexpr EmuByte kOpposingParty{0x02003A40};        // the monsters' counterpart is the next byte
inline constexpr EmuByte kMonsterSideCount{0x02003A77};
inline constexpr EmuByte kRetargetSet{0x02003A4A};          // party bits
inline constexpr EmuByte kAllRandomAttacks{0x02003A97};
inline constexpr EmuWord kScriptMode{0x02003A98};           // 0 normal, 0xFFFF restricted
inline constexpr EmuWord kSuspendedSet{0x02003F2C};
inline constexpr EmuWord kActionWordCopy{0x02003A7C};       // the action in hand as the action code reads it
inline constexpr EmuByte kActionEntryByte{0x02003A4C};
inline constexpr EmuWord kPerformedTargets{0x02003A30};
inline constexpr EmuByte kItemSlotChanged{0x02002F30};      // + party slot

// The party's command records: action word and target mask each; command 0x12 = empty.
inline constexpr EmuWord kRecord1Action{0x02003F20};
inline constexpr EmuWord kRecord1Targets{0x02003F22};
inline constexpr EmuWord kRecord2Action{0x02003F24};
inline constexpr EmuWord kRecord2Targets{0x02003F26};
inline constexpr EmuWord kRecord3Action{0x02003F28};
inline constexpr EmuWord kRecord3Targets{0x02003F2A};

// Display script choice for graphics command 4, and the rest of the per-action display
// bookkeeping.
inline constexpr EmuByte kDisplayScript{0x02002D6E};
inline constexpr EmuByte kDisplayCommand{0x02002D6F};
inline constexpr EmuByte kDisplayScriptEnd{0x02002D72};
inline constexpr EmuByte kDisplayByte72{0x02003A72};
inline constexpr EmuWord kDisplayWord34{0x02003A34};
inline constexpr EmuWord kDisplayWord4E{0x02003A4E};

// Character records of the game state (offset from 0x02001600): status byte, item slots.
inline constexpr uint32_t kRecordStatusByte = 0x14;
inline constexpr uint32_t kRecordFirstItem = 0x1F;
inline constexpr uint32_t kRecordSecondItem = 0x20;

// ROM: two bytes per command; bit 1 recorded for replay, bit 2 usable under status bit 5.
inline constexpr uint32_t kCommandTable = 0x0862A5D8;
}  // namespace wram

namespace wram::btl {
// The script interpreter's working slot: script pointer, resume pointer, the saved pause
// section and then the section reached.
inline constexpr EmuWord kScriptPointer{0x020000F0};
inline constexpr EmuWord kScriptResume{0x020000F2};
inline constexpr EmuWord kScriptSection{0x020000F4};
inline constexpr EmuByte kScriptSectionReached{0x020000F5};
}  // namespace wram::btl
