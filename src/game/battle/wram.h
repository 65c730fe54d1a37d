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

// Action choice and targeting
namespace wram {
// Per combatant (+ X).
inline constexpr EmuWord kListPointer{0x0200302C};      // address of the member's 4-byte list steps
inline constexpr EmuByte kCommandValueSum{0x0200322C};  // the wait-gauge threshold; 0xFF none
inline constexpr EmuWord kScriptPointer{0x02003254};    // bit 15: no turn script
inline constexpr EmuByte kCommand13Kind{0x020032E1};    // 0xFF until chosen
inline constexpr EmuByte kPairCBackLink{0x02003395};    // bit 7: nobody has X as partner
inline constexpr EmuByte kCommand10Kind{0x020033A8};    // 0xFF until chosen
inline constexpr EmuByte kCommand10Flag{0x020033A9};    // cleared by every command 0x10 pick
inline constexpr EmuByte kGearFlagsA{0x02003BA4};       // bit 1 of either allows command 0x07
inline constexpr EmuByte kGearFlagsB{0x02003BA5};
inline constexpr EmuByte kMainListCount{0x02003CF8};
inline constexpr EmuWord kMonsterId{0x02001FF9};        // monsters only (X = 8 to 18)

// The action's records and targets.
inline constexpr uint32_t kAttackData = 0x020011A0;     // the attack record's 14 bytes first
inline constexpr EmuByte kAttackRecordNumber{0x02003410};
inline constexpr EmuByte kArgumentRecordNumber{0x02003411};
inline constexpr EmuWord kFallbackMask{0x02003A4E};

// The random menu choice.
inline constexpr uint32_t kBattleMenus = 0x0200202E;    // 12 bytes a party slot, 3 a position
inline constexpr EmuByte kSlotChoiceFlags{0x02002EC2};  // + 32 x slot; bit 5 narrows the choice
inline constexpr EmuByte kRetargetSet{0x02003A4A};      // party own bits
inline constexpr EmuByte kFreeChoice{0x02003A97};       // bit 7: any command; monsters attack at random

// What the argument pickers draw from.
inline constexpr EmuByte kCommand07Bound{0x02002020};
inline constexpr EmuByte kMeter{0x02001CF6};
inline constexpr EmuByte kCommand13Kinds{0x02001D4C};   // bit mask
inline constexpr uint32_t kCommand10Kinds = 0x0200261E;  // ended by 0xFF
inline constexpr EmuByte kCommand10KindCount{0x02003A9A};
inline constexpr EmuByte kCommand09Mask{0x02003A9B};
inline constexpr EmuByte kSecondListCount{0x02003A87};
inline constexpr EmuWord kDisplayCondition{0x02003A36};

// Who may be targeted.
inline constexpr EmuByte kArrangementGroup1{0x02002EAC};  // monster halves of arrangement 2
inline constexpr EmuByte kArrangementGroup2{0x02002EAD};
inline constexpr EmuByte kAllowedMonsterHalf{0x02002F46};
inline constexpr EmuByte kAllowedPartyHalf{0x02003403};
inline constexpr EmuWord kCountableSet{0x02003408};
inline constexpr EmuWord kSuspendGate{0x0200341A};       // bit 15: leave the suspended out
inline constexpr EmuWord kSuspendedSet{0x02003F2C};
inline constexpr EmuByte kPartyOnMonsterSide{0x02003A40};
inline constexpr EmuByte kTurnControl{0x02003A46};       // bit 1: skip one filter pass
inline constexpr EmuWord kInBattleSet{0x02003A78};
}  // namespace wram

namespace wram::btl {
inline constexpr EmuByte kTargetMode{0x020000BB};
inline constexpr uint32_t kAttackChoices = 0x020000F0;   // a monster's four, for its random attack
// The random menu choice: bit 7 the full command set, the count of usable candidates and
// five command/argument pairs (menu positions 0-3, then the fixed command 0).
inline constexpr EmuByte kFullSetAllowed{0x020000F4};
inline constexpr EmuByte kCandidateCount{0x020000F5};
inline constexpr uint32_t kCandidates = 0x020000F6;
}  // namespace wram::btl
