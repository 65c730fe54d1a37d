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
