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
#include "wram/native.h"

namespace wram {
// The item inventory: 288 slots in two parallel arrays.
inline constexpr uint32_t kInventoryItems = 0x02039010;   // low 8 bits of the item; 0xFF empty
inline constexpr uint32_t kInventoryCounts = 0x02039130;  // bits 0-6 count, bit 7 item bit 8
inline constexpr uint32_t kInventorySlots = 288;

// ---- per-combatant arrays (+ X) ----------------------------------------------------------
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
// Bit 6 of kBattleFlags2: the next action queued gets the wait 0 instead of its entry byte,
// once; taking it (or dropping that action) clears it.
inline constexpr uint8_t kNextActionWaitsNot = 0x40;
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
// Per combatant (+ X).
inline constexpr EmuByte kCharacterByte{0x02003ED9};        // a party member's character number
inline constexpr EmuByte kTurnGaugeHigh{0x02003219};        // 0 while the gauge stands
inline constexpr EmuByte kWaitGaugeHigh{0x02003AB5};
inline constexpr EmuWord kTurnScriptResume{0x02003D0C};
inline constexpr EmuByte kTurnScriptSection{0x02003240};
inline constexpr EmuWord kReactionScriptResume{0x02003D20};
inline constexpr EmuByte kReactionScriptSection{0x02003241};

// Battle-wide places of the passes and turns.
inline constexpr EmuByte kPendingTurn{0x02003406};          // bit 7: none
inline constexpr EmuByte kPendingFollowUp{0x02003407};      // bit 7: none
inline constexpr EmuWord kScriptGate1{0x020033FC};          // reaction scripts that may still run
inline constexpr EmuByte kIdleMarker{0x02003A95};
inline constexpr EmuWord kRememberedFormation{0x02003ED4};
inline constexpr EmuByte kEscapedParty{0x02003A39};
inline constexpr EmuWord kScriptMode{0x02003A98};           // 0 normal, 0xFFFF restricted
inline constexpr EmuWord kPerformedTargets{0x02003A30};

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
inline constexpr EmuWord kDisplayWord34{0x02003A34};

// Character records of the game state (offset from 0x02001600): status byte, item slots.
inline constexpr uint32_t kRecordStatusByte = 0x14;
inline constexpr uint32_t kRecordFirstItem = 0x1F;
inline constexpr uint32_t kRecordSecondItem = 0x20;
}  // namespace wram

// Combatant state and statuses
// Per-combatant arrays are given by their base: combatant X's element lies at base + X
// (X = 0, 2, 4, 6 party members, 8 to 18 monsters).
namespace wram {
inline constexpr EmuByte kSecondRequest{0x02003205};      // bit 1 triggered actions, bit 7 input allowed
inline constexpr EmuByte kPartySlotId{0x02003ED8};
inline constexpr EmuWord kTurnGauge{0x02003218};          // high byte 0 once filled
inline constexpr EmuWord kWaitGauge{0x02003AB4};
inline constexpr EmuByte kCommandValueSum{0x0200322C};    // limit of the wait gauge's high byte
inline constexpr EmuByte kPreviewRequest{0x020032E0};     // bit 7: keep a preview of new status words
inline constexpr EmuByte kOwnScriptHigh{0x02003255};      // bit 7 clear: a script of its own
inline constexpr EmuByte kReadyGate{0x02003359};          // bit 7 tested with the pair-C back byte
inline constexpr EmuByte kTimerByte{0x02003B05};
// Partner links: the forward byte names X's partner, the back byte the combatant whose
// partner X is; 0xFF none. Pair A is kLinkedMember (forward) and kLinkedMonster (back);
// bit 7 of a pair-A byte marks the link for ending.
inline constexpr EmuByte kPairBForward{0x0200336C};
inline constexpr EmuByte kPairBBack{0x0200336D};
inline constexpr EmuByte kPairCForward{0x02003394};
inline constexpr EmuByte kPairCBack{0x02003395};

// Status requests and the change masks of the two status words.
inline constexpr EmuWord kSetRequest1{0x02003DD4};
inline constexpr EmuWord kSetRequest2{0x02003DE8};
inline constexpr EmuWord kClearRequest1{0x02003DFC};
inline constexpr EmuWord kClearRequest2{0x02003E10};
inline constexpr EmuWord kStatusSet2{0x02003330};
inline constexpr EmuWord kPreviewStatus1{0x02003E60};
inline constexpr EmuWord kPreviewStatus2{0x02003E74};
inline constexpr EmuByte kStatusCountdownA{0x02003CF9};
inline constexpr EmuByte kStatusCountdownB{0x02003AF1};
inline constexpr EmuByte kStatusCountdownC{0x02003F0C};
inline constexpr EmuByte kStatusCountdownD{0x02003F0D};

// A party member's battle values, copied from the stat block (kStatBlock, with the attack data).
inline constexpr EmuByte kSpeedByte{0x02003B19};
inline constexpr EmuWord kMaskWord{0x02003C6C};           // bits 0xEE78 narrow the status sets
inline constexpr EmuWord kCommandBits{0x02003BA4};
inline constexpr EmuWord kStatBits{0x02003C58};           // bit 0 extra byte 0x4E; high byte triggered actions
// The element classes an attack is absorbed by (low byte) and nullified by (high byte; its
// bit 3, bit 11 of the word, also removes bit 2 of the first status set).
inline constexpr EmuWord kAbsorbNullifyClasses{0x02003BCC};
inline constexpr EmuWord kListPointer{0x0200302C};        // 89 four-byte list entries
inline constexpr EmuByte kMemberFlags{0x02003A21};        // bit 7 from stat bit 5
inline constexpr EmuByte kPartySlotRecord{0x02002EAE};    // + 16 X: 10 for stat byte 0x9F
inline constexpr EmuByte kSlotStatBit4{0x02002E6E};       // + X / 2
inline constexpr EmuByte kPartyStatusUnion{0x02003A6D};

// Battle-wide sets (party half low byte, monster half high byte).
inline constexpr EmuWord kRemovedSet{0x02002F4C};
inline constexpr EmuWord kSetAsideSet{0x02002F4E};
inline constexpr EmuWord kInBattleSet{0x02003A78};
inline constexpr EmuByte kPartyCounted{0x02003A74};
inline constexpr EmuByte kMonstersCounted{0x02003A75};
inline constexpr EmuByte kPartyCountedForMonsters{0x02003A42};
inline constexpr EmuByte kPartySideCount{0x02003A76};
inline constexpr EmuByte kMonsterSideCount{0x02003A77};
inline constexpr EmuByte kOpposingParty{0x02003A40};
inline constexpr EmuWord kMayCount{0x02003408};
inline constexpr EmuWord kFallenMonsters{0x02003A3A};     // monster bits (a byte, updated 16 bits wide)
inline constexpr EmuByte kLinkHolders{0x02002F54};   // monster bits of pair-A holders
inline constexpr EmuWord kMonsterBitSet{0x02002F2F};      // monster bits (a byte, updated 16 bits wide)
inline constexpr EmuWord kMonsterBitSetB{0x02002F44};     // monster bits (a byte, updated 16 bits wide)
inline constexpr EmuWord kCombatantBitSet{0x02002F53};
inline constexpr EmuWord kPartyBitSet{0x02003A4A};        // party bits (a byte, updated 16 bits wide)
inline constexpr EmuWord kTurnMarkSet{0x02003A56};
inline constexpr EmuWord kItemSlotChange{0x02002F30};     // + slot, incremented 16 bits wide
inline constexpr EmuWord kSuspendedSet{0x02003F2C};
inline constexpr EmuByte kSkippedCombatant{0x020033F8};
inline constexpr EmuByte kWatchedCombatant{0x020033F9};   // its fall queues two actions
inline constexpr EmuByte kSpecialTurnCount{0x02003402};
inline constexpr EmuByte kSpecialCombatant{0x02003404};
inline constexpr EmuByte kSlotIdMark{0x02003A6E};
// Non-zero in a special battle: no escape, and the monsters' placeholder commands become
// random attacks.
inline constexpr EmuByte kSpecialBattleMode{0x02003A97};


// Command and list availability.
inline constexpr uint32_t kBattleMenus = 0x0200202E;      // four 3-byte entries per party slot
inline constexpr EmuByte kRedrawSet{0x02003A58};
inline constexpr EmuByte kListEntry0Disabled{0x02003F2E};
// The MP cost of the action in hand (its pool entry byte), paid and cleared when it is
// performed; while the command lists are updated, the bound a cost must stay below to be
// affordable.
inline constexpr EmuByte kMpCost{0x02003A4C};
// The magic-point reserve of the game state, kept between battles: the battle results add
// to it and the battle meter spends it.
inline constexpr EmuByte kMagicPointReserve{0x02001CF6};
inline constexpr uint32_t kRomCommandTable = 0x0862A5D8;  // 2 bytes per command
}  // namespace wram

// The status recalculation's working sets on the battle's direct page.
namespace wram::btl {
inline constexpr EmuWord kPassShift{0x020000F0};
inline constexpr EmuWord kClearBits1{0x020000F4};
inline constexpr EmuWord kClearBits2{0x020000F6};
inline constexpr EmuWord kStatusCopy1{0x020000F8};
inline constexpr EmuWord kStatusCopy2{0x020000FA};
// The set bits lie in the same scratch bytes as the weighted pick's bounds.
inline constexpr EmuWord kSetBits1{kOptionBounds};
inline constexpr EmuWord kSetBits2{kOptionBounds + 2};
}  // namespace wram::btl

// Battle actions: the action performer, its display script and the attack data
namespace wram {
// The attack being resolved: the 14-byte attack record's layout, then the attacker's
// bytes and the amount. The 30-byte loader clears the first 16 bytes.
inline constexpr EmuByte kAttackTargeting{0x020011A0};
inline constexpr EmuByte kAttackClass{0x020011A1};
inline constexpr EmuByte kAttackFlags1{0x020011A2};  // bit 0 physical
inline constexpr EmuByte kAttackFlags2{0x020011A3};  // bit 7 works on MP
inline constexpr EmuByte kAttackFlags3{0x020011A4};  // bit 5 always hits
inline constexpr EmuByte kAttackSplitPower{0x020011A5};
inline constexpr EmuByte kAttackPower{0x020011A6};
inline constexpr EmuByte kAttackFlags4{0x020011A7};
inline constexpr EmuByte kAttackHitRate{0x020011A8};
inline constexpr EmuByte kAttackEffect{0x020011A9};  // special-effect number, even
inline constexpr EmuWord kAttackStatusA{0x020011AA};
inline constexpr EmuWord kAttackStatusB{0x020011AC};
inline constexpr EmuByte kAttackLevel{0x020011AE};
inline constexpr EmuByte kAttackMultiplier{0x020011AF};
inline constexpr EmuWord kAttackAmount{0x020011B0};
// A party member's stat block lies where the attack data lies while no attack is
// being resolved.
inline constexpr EmuWord kStatBlock{kAttackTargeting.address};

// The action's display command script: 4-byte records (command, first parameter, second
// parameter word) played by graphics command 4 up to the first 0xFF command; the record
// being built is staged in the same layout.
inline constexpr EmuByte kDisplayScriptOffset{0x02003A72};
inline constexpr EmuByte kStagedDisplayCommand{0x02003A28};
inline constexpr EmuByte kStagedDisplayParam1{0x02003A29};
inline constexpr EmuWord kStagedDisplayParam2{0x02003A2A};

// Per-action places, reset by the performer.
inline constexpr uint32_t kActionSlotCount = 16;  // from kAttackRecordNumber, 0xFF per action
inline constexpr EmuByte kAttackNameKind{0x02003412};  // 0xFF: no name
inline constexpr EmuWord kTargetMemoryMode{0x02003414};  // bit 15 keep, else recall
inline constexpr EmuByte kSingledOutCombatant{0x02003416};
inline constexpr EmuByte kStatsOverride{0x02003417};  // bit 7 set: the attacker's own
inline constexpr EmuByte kReactionSuppressed{0x02003419};  // party bits: no command-0 reaction
inline constexpr EmuByte kReactionPassEnabled{0x0200341A};
inline constexpr EmuByte kReapplyRepeatCount{0x02003405};  // negative: none
inline constexpr EmuByte kFollowUpAttack{0x02003A89};
inline constexpr EmuByte kActionScratchEC9{0x02003EC9};
inline constexpr EmuWord kAccumulatedTargets{0x02003A4E};
// The queue entry being performed: command and argument.
inline constexpr EmuByte kPerformedCommand{0x02003A7C};
inline constexpr EmuByte kPerformedArgument{0x02003A7D};

// Combatants brought in or taken out after the action, and the monster bits the display
// shows (bit m: monster slot m).
inline constexpr EmuWord kOpenReactionTargets{0x020033FE};

// Per combatant (+ X).
inline constexpr EmuByte kReactionBlock{0x02003269};  // bit 7 set: no command 0x1F reaction
// The same bytes as the status preview request, read by the action performer.
inline constexpr EmuByte kRecordedAttacker{kPreviewRequest.address};  // bits 0-6 attacker / 2, bit 7 this action
inline constexpr EmuByte kAbilityBits2{0x02003C45};  // bit 4: always hits
inline constexpr EmuByte kPowerKeepBits{0x02003C95};  // bit 6: power kept under status bit 5
inline constexpr EmuByte kModelNumber{0x020033A8};
inline constexpr EmuByte kModelByte{0x02003C81};
inline constexpr EmuByte kLevelByte{0x02003B2C};
inline constexpr EmuByte kMagicLevelByte{0x02003B41};
inline constexpr EmuByte kMultiplierByte{0x02003B18};
// Two bytes per combatant: the first weapon slot at X, the second at X + 1.
inline constexpr EmuByte kSlotPower{0x02003B68};
inline constexpr EmuByte kSlotHitRate{0x02003B7C};
inline constexpr EmuByte kSlotClass{0x02003B90};
inline constexpr EmuByte kSlotWeaponModel{0x02003CA8};
inline constexpr EmuByte kSlotEffect{0x02003CBC};
inline constexpr EmuByte kSlotFollowUp{0x02003D34};
}  // namespace wram

namespace wram::btl {
inline constexpr EmuByte kActionFlagsB2{0x020000B2};  // 0xFF per action, handlers clear bits
inline constexpr EmuByte kActionFlagsB3{0x020000B3};
inline constexpr EmuByte kActionB4{0x020000B4};       // 6 per action
inline constexpr EmuByte kActionArgument2{0x020000B7};
inline constexpr EmuByte kActionBD{0x020000BD};       // cleared per action
// The 16 x 8 multiplication: multiplier, then the product's three bytes; a partial product.
inline constexpr EmuByte kProduct0{0x020000E8};
inline constexpr EmuByte kProduct1{0x020000E9};
inline constexpr EmuByte kProduct2{0x020000EA};
inline constexpr EmuWord kPartialProduct{0x020000EC};
inline constexpr EmuByte kFlagDecode{0x020000FE};
}  // namespace wram::btl

// Action choice and targeting
namespace wram {
// Per combatant (+ X).
inline constexpr EmuByte kCommand13Kind{0x020032E1};    // 0xFF until chosen
// The same bytes as kModelNumber, holding the command 0x10 kind while a command is chosen.
inline constexpr EmuByte kCommand10Kind{kModelNumber.address};    // 0xFF until chosen
inline constexpr EmuByte kCommand10Flag{0x020033A9};    // cleared by every command 0x10 pick
inline constexpr EmuByte kMainListCount{0x02003CF8};
inline constexpr EmuWord kMonsterId{0x02001FF9};        // monsters only (X = 8 to 18); bit 15: the slot is empty

// The action's records and targets. The attack data shares its first bytes with the
// stat block.
inline constexpr uint32_t kAttackData = kStatBlock.address;
inline constexpr EmuByte kAttackRecordNumber{0x02003410};
inline constexpr EmuByte kArgumentRecordNumber{0x02003411};
// The same word as kAccumulatedTargets, at another time of the action.
inline constexpr EmuWord kFallbackMask{kAccumulatedTargets.address};

// The random menu choice: per party slot (+ 32 x slot), bit 5 narrows the acceptance.
inline constexpr EmuByte kSlotChoiceFlags{0x02002EC2};

// What the argument pickers draw from.
inline constexpr EmuByte kCommand07Bound{0x02002020};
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
// The word at kReactionPassEnabled, read 16 bits wide by the target choice.
inline constexpr EmuWord kSuspendGate{kReactionPassEnabled.address};       // bit 15: leave the suspended out
inline constexpr EmuByte kTurnControl{0x02003A46};       // bit 1: skip one filter pass
}  // namespace wram

namespace wram::btl {
inline constexpr EmuByte kTargetMode{0x020000BB};
// The monster's four attack choices of its random attack, and the random menu choice's
// table (bit 7 the full command set, the count of usable candidates, five command and
// argument pairs: menu positions 0-3, then the fixed command 0), in the scratch bytes
// that the status recalculation uses too.
inline constexpr uint32_t kAttackChoices = kPassShift.address;
inline constexpr EmuByte kFullSetAllowed{kClearBits1.address};
inline constexpr EmuByte kCandidateCount{kClearBits1.address + 1};
inline constexpr uint32_t kCandidates = kClearBits2.address;
}  // namespace wram::btl

// Battle actions: attack resolution
namespace wram {
// The offset of the display entry kept for rewriting.
inline constexpr EmuByte kReservedDisplayOffset{0x02003A71};

// Per-action and per-repeat bytes (0xFF: none).
inline constexpr EmuByte kPendingFollowUpAttack{0x02003400};       // attack number of a pending follow-up
inline constexpr EmuByte kClosingDisplayParam{0x02003401};  // closing display word's parameter
inline constexpr EmuByte kWeaponRepeatCommand{0x02003413};  // each repeat reloads the weapon
inline constexpr EmuByte kSelfTargetMark{0x0200341B};
inline constexpr EmuByte kEmptyHitMessage{0x0200341C};      // not negative: no hit shows 0x12
inline constexpr EmuByte kEmptyTargetMessage{0x0200341D};   // not negative: no target shows 0x12
inline constexpr EmuWord kSkipWord{0x02003A48};             // non-zero: the target takes no amount
inline constexpr EmuWord kAlignedTargets{0x02003A54};       // party low byte, monsters high byte
inline constexpr EmuWord kMissedTargets{0x02003A5A};
inline constexpr EmuByte kEvadeKindSlotA{0x02003A82};
inline constexpr EmuByte kEvadeKindSlotB{0x02003A83};

// Attacks learned: the persistent set and this battle's, bit n - 0x8B of three bytes for
// attack n, and the one combatant who learns (negative: none).
inline constexpr uint32_t kLearnedAttacks = 0x02001D29;
inline constexpr uint32_t kLearnedThisBattle = 0x02003A84;
inline constexpr EmuByte kLearner{0x02003007};

// How the display orients the party members and the monsters (own-bit positions).
inline constexpr EmuByte kPartyOrientation{0x02002F50};
inline constexpr EmuByte kMonsterOrientation{0x02002F51};

// Per combatant (+ X).
inline constexpr EmuWord kBoostBits{0x02003C44};         // bit 0 physical quarter, 1 magic half, 9 magic quarter
}  // namespace wram

namespace wram::btl {
inline constexpr EmuByte kBoostSteps{0x020000BC};     // also the weapon display byte
// The action record's fields after its flag byte and attacker byte.
inline constexpr EmuWord kRecordTargeted{0x020000A2};
inline constexpr EmuWord kRecordHit{0x020000A4};
inline constexpr EmuWord kRecordExtraSet{0x020000A6};   // handed to the re-application
inline constexpr EmuWord kRecordReplaced{0x020000A8};   // combatant number a substitute replaced
inline constexpr EmuWord kRecordEvadeKinds{0x020000AA};
inline constexpr EmuWord kRecordEvadeKinds2{0x020000AC};
inline constexpr EmuWord kRecordSourcesReached{0x020000AE};
}  // namespace wram::btl

// Monsters and their AI
namespace wram {
// The monster roster: four group ids (0xFFFF empty) and the number of counted monsters of
// each; the number of entries in use; the escape threshold.
inline constexpr EmuWord kRosterIds{0x0200200D};     // + 2k
inline constexpr EmuWord kRosterCounts{0x02002015};  // + 2k
inline constexpr EmuByte kRosterKinds{0x02003ECA};
inline constexpr EmuByte kEscapeThreshold{0x02003A3B};
inline constexpr EmuByte kMonstersMayCount{0x02003409};

// Per combatant (+ X): the monster record's values.
inline constexpr EmuWord kGroupId{0x02003380};
inline constexpr EmuWord kAttackChoice{0x02003308};
inline constexpr EmuByte kRecordFlags{0x02003C80};  // bit 0 threshold, 1 immediate turn, 3 escape bits
inline constexpr EmuWord kRecordWord11{0x02003C94};  // high byte bit 2: kept out of the roster
// Resistance: a status attack is resisted when this byte is at least a draw of 0-127.
inline constexpr EmuByte kResistance{0x02003B40};
// The evasion factors, 256 - 2 x evasion: against physical attacks, and against the others.
inline constexpr EmuByte kPhysicalEvasion{0x02003B54};
inline constexpr EmuByte kMagicEvasion{0x02003B55};
inline constexpr EmuWord kStatWord05{0x02003BB8};
// The element classes an attack does double damage by (the next byte: halved damage).
inline constexpr EmuByte kDoubleClasses{0x02003BE0};
// The experience a monster gives when defeated, and its money pool: the money it gives,
// with what it took from the party.
inline constexpr EmuWord kExperienceYield{0x02003D84};
inline constexpr EmuWord kMoneyPool{0x02003D98};
inline constexpr EmuByte kRecordByte1F{0x0200322D};

// Monster slots of the battle: occupied bits, id low bytes (+ s), id high bits; the slots
// loaded, one bit shifted in per slot; the alternative id; pool keeping; formation 0x01CF.
inline constexpr EmuByte kMonsterSlotsFilled{0x02003F45};
inline constexpr uint32_t kMonsterSlotIds = 0x02003F46;
inline constexpr EmuByte kMonsterSlotHighBits{0x02003F52};
inline constexpr EmuByte kLoadedSlots{0x02003A73};
inline constexpr EmuByte kAlternativeIdLow{0x02000206};
inline constexpr EmuByte kAlternativeIdHigh{0x0200020B};
inline constexpr EmuWord kCarriedFirstPool{0x02003EBE};
inline constexpr EmuWord kFormationMonster{0x020033FA};

// The AI scripts: slots (+ X), the run's instruction buffer and mode word.
inline constexpr EmuWord kTurnScript{0x02003254};
inline constexpr EmuWord kReactionScript{0x02003268};
inline constexpr uint32_t kScriptBuffer = 0x02003A2C;  // opcode, b1, b2, b3

// What the conditions read: hit records (+ Y), the recorded link, time counters, sets.
inline constexpr EmuByte kHitCombatant0{0x02003290};
inline constexpr EmuByte kHitCombatant1{0x02003291};
inline constexpr EmuByte kHitCombatant2{0x020032A4};
inline constexpr EmuByte kHitCombatant3{0x020032A5};
inline constexpr EmuByte kHitValue0{0x02003D48};
inline constexpr EmuByte kHitValue1{0x02003D49};
inline constexpr EmuByte kHitValue2{0x02003D5C};
inline constexpr EmuByte kHitValue3{0x02003D5D};
inline constexpr EmuByte kRecordedLink{0x0200327C};
inline constexpr EmuWord kTimeCounter{0x02003DC0};
inline constexpr EmuWord kBattleTimeCounter{0x02003A44};

// Target codes: party slot identifiers (+ X), remembered and one-shot targets (+ Y).
inline constexpr EmuByte kOneShotTarget{0x020032F5};

// Formation: remap enable bits, flags words, the record copy, narrowing inputs.
inline constexpr EmuWord kRemapEnable{0x02003EB9};
inline constexpr EmuWord kFormationFlags1{0x02002F48};
inline constexpr EmuWord kFormationFlags2{0x02002F4A};
inline constexpr uint32_t kFormationRecordCopy = 0x02003F44;  // 16 bytes
}  // namespace wram

namespace wram::btl {
// The AI script run: pointers, sections, owner, restricted mode and default targets.
// The status recalculation keeps its scratch in the same bytes at other times.
inline constexpr EmuWord kScriptPointer{kPassShift.address};
inline constexpr EmuWord kResumePointer{0x020000F2};
inline constexpr EmuByte kPauseSection{kClearBits1.address};
inline constexpr EmuByte kScriptSection{0x020000F5};
inline constexpr EmuByte kScriptOwner{kClearBits2.address};
inline constexpr EmuByte kRestrictedMode{kStatusCopy1.address};
inline constexpr EmuWord kConditionPointer{kStatusCopy2.address};
// The weighted option pick's bounds are scratch there; a script run keeps its default
// targets in the same bytes.
inline constexpr EmuWord kDefaultTargets{kOptionBounds};
// The script run's starting targets, in the scratch word of the flag decode.
inline constexpr EmuWord kStartTargets{kFlagDecode.address};
// The group record of the monster being loaded: four words, over the script run's bytes.
inline constexpr uint32_t kGroupRecordCopy = kRestrictedMode.address;
}  // namespace wram::btl

// Battle clocks and command intake
namespace wram {
// ---- per-combatant arrays (+ X) ----------------------------------------------------------
inline constexpr EmuWord kTurnIncrement{0x02003AC8};  // added to the turn gauge, half to the wait gauge
inline constexpr EmuByte kMeterDisplay{0x02003B04};   // the meter countdown's high byte, for the owner
inline constexpr EmuByte kTickAccumulator{0x02003ADC};
inline constexpr EmuByte kSpeedFactor{0x02003ADD};    // 0x20, 0x40 or 0x54
inline constexpr EmuByte kTickCounter{0x02003AF0};
inline constexpr EmuByte kTurnFlags2{0x02003E4D};     // bit 6: periodic strike with argument 0x40
inline constexpr EmuByte kLinkedCombatant{0x02003358};  // acted on periodically; bit 7 set: none
inline constexpr EmuByte kEscapeProgress{0x02003D70};   // party members only
inline constexpr EmuByte kEscapeStepBound{0x02003D71};
inline constexpr EmuByte kDefaultArgument19{0x02003344};  // command 0x19's argument when 0xFF is entered
inline constexpr EmuByte kReservedItem{0x020032F4};       // item of the last command 0x01 or 0x08; 0xFF none
// Item equipment bits of a party member; an item sharing no bit with them is unusable.
inline constexpr EmuWord kEquipBits{0x02003A20};

// ---- battle-wide places ------------------------------------------------------------------
inline constexpr EmuByte kLastStepFrame{0x02003A6C};   // frame counter when the clocks last ran or paused
inline constexpr EmuWord kBattleStepCounter{0x02003A3E};     // steps run in this battle
// Non-zero while a sub-window, a list or the target selection of the command input is open.
inline constexpr EmuByte kInputBusy{0x02002F41};
inline constexpr EmuByte kWaitForInputOption{0x02003A8F};
inline constexpr EmuByte kMeterOwner{0x02003EE2};      // combatant index; bit 7 set: none
inline constexpr EmuWord kMeterCountdown{0x02003F30};
inline constexpr EmuWord kMeterStep{0x02003F32};
inline constexpr EmuByte kEscapeRequest{0x02002F45};   // non-zero while both escape buttons are held
inline constexpr EmuByte kSlotCounter{0x02003A91};     // low 4 bits: the next slow-tick slot
// Own-bit word of the combatant whose timer action is due; bit 15 set: none.
inline constexpr EmuWord kPendingTimerRequest{0x02002F42};
inline constexpr EmuByte kEscapeReadySet{0x02003A38};
inline constexpr EmuByte kMonsterTurnScale{0x02003A90};
// Four 8-byte command records: slot (bit 7 set: empty), command, argument, target word,
// second argument, second target word.
inline constexpr uint32_t kCommandInputQueue = 0x02002BAE;
inline constexpr EmuByte kInputReadPosition{0x02003A6A};  // 0, 8, 16 or 24
inline constexpr EmuByte kLastKind13{0x02003A6F};
// For each argument value, the index of the list entry that holds it; 0xFF: none.
inline constexpr uint32_t kArgumentListIndex = 0x02003084;
inline constexpr EmuByte kReturnSet{0x02003A8C};       // party bits whose reserved item goes back
// The battle item list entry being built: item, flags, record byte 14, count, party slots
// that cannot use the item.
inline constexpr uint32_t kItemListEntry = 0x02002E72;
inline constexpr EmuByte kItemListCount{0x02002E75};
}  // namespace wram

namespace wram::btl {
inline constexpr EmuByte kFrameCounter{0x0200000E};  // moves once per emulated frame
}  // namespace wram::btl

// Battle actions: per-target outcome
namespace wram {
// ---- per-combatant arrays (+ X) ----------------------------------------------------------
// The amounts booked on the combatant by the current attack, capped at 9999; 0xFFFF none.
// The healing words follow the damage words, so damage word X + 20 is healing word X.
inline constexpr EmuWord kPendingDamage{0x020033D0};
inline constexpr EmuWord kPendingHealing{0x020033E4};
inline constexpr EmuByte kOtherDefence{0x02003BB9};   // the physical defence is the byte before
inline constexpr EmuByte kNullifyClasses{0x02003BCD};  // the absorbed classes are the byte before
inline constexpr EmuByte kHalveClasses{0x02003BE1};    // the doubled classes are the byte before
// Two evade-kind bytes: bits 0-7 are kinds 1-8 against physical, then other attacks.
inline constexpr EmuByte kEvadeKindBits{0x02003CE4};

// ---- battle-wide places ------------------------------------------------------------------
inline constexpr EmuByte kCancelledClasses{0x02003EC8};  // attack classes without effect this battle
inline constexpr EmuWord kZeroDamageSet{0x02003A3C};     // combatants whose damage counts 0
// Eight 20-byte slots of ten display values, up to the action display queue.
inline constexpr uint32_t kNumberGroups = 0x02002BCE;
}  // namespace wram

// Battle actions: special effects
namespace wram {
// Four 12-byte blocks, one per party member: the attacks of the monster it is linked to,
// as four 3-byte entries (attack, cost flag, record byte 0).
inline constexpr uint32_t kLinkedAttackLists = 0x0200205E;
}  // namespace wram

// Battle actions: command handlers
namespace wram {
// Per combatant (+ Y): 0xFF once a script's target code has found targets.
inline constexpr EmuByte kScriptTargetsFound{0x02003AC9};
// Bit 7: the formation option that a new formation clears when its number has bit 15.
inline constexpr EmuByte kFormationOption{0x02003A47};
// Per monster slot (+ 2 x slot): the monster's picture word, 0xFFFF for an empty slot.
inline constexpr uint32_t kMonsterPictureWords = 0x02002001;
// Shown with a new formation next to the targetable monsters.
inline constexpr EmuByte kArrangementShown{0x0200201E};
// The twelve cells of values the battle messages insert: a 24-bit number or an item or
// spell id first. The results keep their experience total in the first three cells.
inline constexpr uint32_t kBattleMessageCells = 0x02002F35;
}  // namespace wram

// Battle actions: attack commands
namespace wram {
// Per combatant (+ X): command 34's counter, 0, 2, ... up to 14.
inline constexpr EmuByte kSelfAttackCounter{0x02003E24};
}  // namespace wram

// Battle actions: fight commands
namespace wram {
// Per party member (+ X): two bytes of its battle record that open the fight options.
inline constexpr EmuByte kFightRecord1{0x02003CD0};
inline constexpr EmuByte kFightRecord2{0x02003CD1};
// Party members that have had their one chance of a special fight in this battle.
inline constexpr EmuByte kSpecialFightUsed{0x02003F2F};
}  // namespace wram

// Battle actions: item, numbered-attack and self-targeted commands
namespace wram {
// The battle's copy of the battle-end event byte; bit 1 keeps command 2's one extra
// action for character 0 due.
inline constexpr EmuByte kBattleEndFlags{0x02003EBC};
// The combatant that last performed command 16: its model is lent to the next one.
inline constexpr EmuByte kLastModelBorrower{0x02003A93};
}  // namespace wram

// Battle set-up: item inventory, best-equipment pick and battle item hooks
namespace wram::btl {
// The item the inventory's add and remove look for while they scan the slots; the
// candidate lists count their entries in its low byte while they build.
inline constexpr EmuWord kItemSearchWord{0x020000E0};
// The party of the best-equipment pick, by position 0-3: character (0xFF empty), record
// offset word (0 empty), party byte (0 empty).
inline constexpr uint32_t kPickSlotCharacters = 0x02000069;
inline constexpr uint32_t kPickSlotRecords = 0x0200006D;
inline constexpr uint32_t kPickSlotPartyBytes = 0x02000075;
inline constexpr EmuByte kPickPosition{0x02000028};     // the position being re-equipped
inline constexpr EmuWord kPickRecordCopy{0x02000067};   // its record offset, as last read
inline constexpr EmuWord kPickRecord{0x020000F3};       // its record offset across the picks
inline constexpr EmuByte kPickArmourPlace{0x0200004B};  // 2: record byte 33, 3: byte 34
// The character's equip mask while a list builds; twice the entry count while it sorts.
inline constexpr EmuWord kCandidateMask{0x020000E7};
inline constexpr EmuByte kTwoHandedIndex{0x020000C9};
inline constexpr EmuWord kTwoHandedSlot{0x020000CB};
}  // namespace wram::btl
namespace wram {
// The best-equipment pick's candidates: inventory slot words, best first, and their count.
inline constexpr uint32_t kEquipCandidateList = 0x0200B190;
inline constexpr EmuByte kEquipCandidateCount{0x0200B18E};
// Native battle hooks: current values of the character records (byte 9 of record X / 37
// lies at + X), the party's spell bytes by spell number, the item command's sources.
inline constexpr uint32_t kRecordValuesBase = 0x020015E6;
inline constexpr uint32_t kSpellBytesBySpell = 0x02002726;
inline constexpr uint32_t kCommandItemWords = 0x02004006;  // + X: id low byte, + X + 1: bit 7 id bit 8
inline constexpr uint32_t kListCommandCodes = 0x02002BAF;  // + Y: command code, + Y + 1: item
inline constexpr uint32_t kMenuWeightBytes = 0x0200891B;   // three 4-byte columns
}  // namespace wram

// Battle set-up: character stats, field item and magic use
namespace wram {
// The character stat block lies where the attack data lies. Six words first: stats 4, 3,
// 2 and 1 and the two step words, each brought into 0 to 255 after the worn items are
// added; then per hand (+ h) and per equipment place (+ p) bytes, and the OR of the worn
// items' flag words. The block's last byte is the field's kEquipFlags.
inline constexpr uint32_t kStatWords = kStatBlock.address;
inline constexpr uint32_t kStatWordCount = 6;
inline constexpr EmuWord kStat1Word{kAttackPower.address};
inline constexpr EmuWord kStepWordLow{kAttackHitRate.address};
inline constexpr EmuWord kStepWordHigh{kAttackStatusA.address};
inline constexpr EmuByte kHandPower{kAttackStatusB.address};    // + h
inline constexpr EmuByte kHandByte21{kAttackLevel.address};     // + h
inline constexpr EmuByte kHandByte15{kAttackAmount.address};    // + h
inline constexpr EmuByte kHandByte22{0x020011B2};               // + h
inline constexpr EmuByte kHandByte18{0x020011B4};               // + h
inline constexpr EmuWord kWornBytes22{0x020011B6};
inline constexpr EmuByte kWornByte24{0x020011B8};
inline constexpr EmuByte kWornByte15{0x020011B9};
inline constexpr EmuByte kArmourPower{0x020011BA};
inline constexpr EmuByte kArmourByte21Sum{0x020011BB};
inline constexpr EmuByte kWornByte25{0x020011BC};
inline constexpr EmuByte kPlaceByte27{0x020011BE};              // + p
inline constexpr EmuByte kPlaceCode{0x020011C6};                // + p
// 0x04 / 0x02: an item of kind 1 in hand 0 / 1; 0x10 / 0x08 when that hand's code is 0xFF.
inline constexpr EmuByte kHandFlags{0x020011CE};
inline constexpr EmuByte kBothHandsArmed{0x020011CF};           // bit 4
inline constexpr EmuByte kByte27Bits2{0x020011D0};
inline constexpr EmuByte kByte27Bits3{0x020011D1};
inline constexpr EmuWord kWornBits6{0x020011D2};
inline constexpr EmuWord kWornBits8{0x020011D4};                // high byte: boost bits
inline constexpr EmuWord kWornBits10{0x020011D6};               // high byte: MP cost bits
// The equipment word: bit 3 two-handed grip, bit 4 dual wield, bit 5 every item with mask
// bit 15 fits.
inline constexpr EmuWord kWornBits12{0x020011D8};
inline constexpr EmuByte kHandByte19{0x020011DA};               // + h; bit 6 two-hand grip
inline constexpr EmuByte kStatByteDC{0x020011DC};
inline constexpr uint32_t kStatBlockCleared = 63;               // every byte but the last
// A spell's field effect keeps the target's maximum HP word where hand byte 22 lies.
inline constexpr EmuWord kTargetMaxHp{kHandByte22.address};
}  // namespace wram

namespace wram::btl {
// Non-zero: a field spell's amount is halved (rounded up).
inline constexpr EmuByte kSplitFlag{0x0200009C};
// The item use: the item's record offset, its amount, and the maximum being worked on with
// its 14-bit base; the sixteenths amount is the 24-bit product after the multiplier byte.
inline constexpr EmuWord kItemRecordOffset{kBattleFlags.address};
inline constexpr EmuWord kItemAmount{kActionFlagsB2.address};
inline constexpr EmuWord kMaximumBase{kCandidateMask};
inline constexpr EmuWord kScaledAmount{kProduct1.address};
inline constexpr EmuByte kScaledAmountTop{0x020000EB};
inline constexpr EmuWord kWorkedMaximum{kPickRecord};
// The stat rule: the current item's effective power and the wearer's first status byte.
inline constexpr EmuByte kWornPower{kSetBits1.address + 1};
inline constexpr EmuByte kWearerStatus{kFlagDecode.address};
}  // namespace wram::btl

// Battle actions: special effects, the per-target table
namespace wram {
// Four words (+ 0, 2, 4, 6): one target of the attack's target set each, drawn once per
// repeat before the targets are treated; a target gets one random status per draw that
// chose it.
inline constexpr uint32_t kDrawnTargets = 0x02003A5C;
// Party bits of members an effect takes out of the battle.
inline constexpr EmuByte kTakenOutByEffect{0x02003A88};
// The formation's second flag byte: bit 3 forbids the effect that ends the battle early.
inline constexpr EmuByte kFormationFlagsByte1{0x02002F49};
}  // namespace wram

// Battle set-up: magic, command and item lists
namespace wram {
// The play-time clock's hours and minutes as the game block keeps them; one insight's MP
// cost is reckoned from them.
inline constexpr EmuByte kKeptPlayHours{0x02001863};
inline constexpr EmuByte kKeptPlayMinutes{0x02001864};
// Per party member (+ X): byte 0 of the equipped phantom beast's record (the beast itself
// is kDefaultArgument19).
inline constexpr EmuByte kBeastRecordByte{0x02003345};
}  // namespace wram

namespace wram::btl {
// A member's magic and command steps keep their working values in the status
// recalculation's scratch bytes: the character's spell-learning table, the list entry 0
// pointers (its byte 0 and its byte 3), the usable-spell count, the equipped phantom beast
// and the MP-cost flag byte, whose bit 0 the command step reuses for "a magic-type command
// stays". The command step copies the four record commands over the weighted pick's bounds.
inline constexpr EmuWord kSpellTablePointer{kPassShift};
inline constexpr EmuWord kMagicEntryPointer{kResumePointer};
inline constexpr EmuWord kMagicCostPointer{kClearBits1};
inline constexpr EmuByte kUsableSpellCount{kClearBits2.address};
inline constexpr EmuByte kEquippedBeast{kClearBits2.address + 1};
inline constexpr EmuByte kMagicFlags{kStatusCopy1.address};
inline constexpr uint32_t kCommandCopy = kOptionBounds;
}  // namespace wram

// Battle set-up: experience, level-ups and learning
namespace wram {
// Counts the results that found worn item 102; the battle's copy of a game-state byte, so
// it carries on from battle to battle.
inline constexpr EmuByte kWornItem102Count{0x02003EC0};
// ROM image: the phantom beasts' 11-byte teaching records: five {learning rate, spell}
// pairs (spell 255 none), then the level-up bonus number (bit 7 set: none).
inline constexpr uint32_t kBeastTeachingRecords = 0x0862A480;
inline constexpr uint32_t kBeastTeachingRecordSize = 11;
}  // namespace wram

namespace wram::btl {
// The results' direct page while members gain experience, levels and spells.
// The address (bank 0x7E) of the current member's spell learning table.
inline constexpr EmuWord kLearnTablePointer{kClearBits1};
// A 24-bit experience value, then the byte that takes the bits shifted out of it.
inline constexpr uint32_t kExperienceWork = kClearBits2.address;
inline constexpr EmuByte kExperienceOverflow{kStatusCopy1.address + 1};
// The message shown before a member's first level-up in this battle; 0 once shown.
inline constexpr EmuByte kPendingLevelMessage{kResumePointer.address};
// The HP and MP growth of the level-up under way.
inline constexpr EmuWord kHpGain{kSetBits1};
inline constexpr EmuWord kMpGain{kSetBits2};
// The selector bits of a maximum being raised; the progress step of a spell; the mask of
// a level ability.
inline constexpr EmuWord kLevelScratch{kScratchWord};
// Bit 0 a worn item changed, bit 3 the magic points were used, bit 4 the money was
// doubled, bits 6 and 7 the level ability messages of characters 2 and 5 were shown.
inline constexpr EmuByte kResultOnceFlags{kPassShift.address};
// 0x08 when the magic points message is enabled, else 0.
inline constexpr EmuByte kMagicPointsMessage{kPassShift.address + 1};
// The magic points the battle gives.
inline constexpr EmuByte kBattleMagicPoints{kStatusCopy2.address + 1};
}  // namespace wram

// Battle set-up: results and rewards
namespace wram {
// By character id 0-15 (+ c): the party combatant index of the character in this battle;
// 0xFF (bit 7 set) when it is not in the battle.
inline constexpr uint32_t kCharacterSlots = 0x02003000;
// The message cells after the first number (kBattleMessageCells): a party slot, a count or a
// second 24-bit number; the results keep their money total in the last three of twelve.
inline constexpr EmuByte kMessageSecondCell{0x02002F38};
inline constexpr uint32_t kResultMoney = 0x02002F3E;
inline constexpr uint32_t kMessageCellCount = 12;
// The prize of a wager battle, left by the colosseum menu: the item's low and high byte.
inline constexpr EmuByte kPrizeItemLow{0x02000207};
inline constexpr EmuByte kPrizeItemHigh{0x0200020C};
}  // namespace wram

namespace wram::btl {
// The results' working places (kResultOnceFlags, kMagicPointsMessage, kPendingLevelMessage
// and kBattleMagicPoints, named with the level-ups above). The once flags: bit 0 a worn
// item changed, bit 3 the magic points were used, bit 4 the money doubled, bits 6 and 7 a
// level ability message shown; the magic points message switch is 0x08 or 0.
// The experience share's long division: the total's low byte, then the remainder; the
// quotient of the total's upper 16 bits.
inline constexpr EmuByte kShareLowByte{kProduct0.address};
inline constexpr EmuByte kShareRemainder{kProduct1.address};
inline constexpr EmuWord kShareHighQuotient{kPartialProduct.address};
// After the member passes: six drop slots, item ids (0xFF empty) and their counts.
inline constexpr uint32_t kDropItems = kPassShift.address;
inline constexpr uint32_t kDropCounts = kClearBits2.address;
}  // namespace wram

// Battle set-up: set-up, party slots, arrangement and start gauges
namespace wram {
// The game's battle settings byte: bits 0-2 battle speed, bit 3 wait mode, bit 7 menu mode.
inline constexpr EmuByte kBattleSettings{0x02001D4D};
// 0: the battle menu's mode set by bit 7 of the settings; 0xFF (the fill): left alone.
inline constexpr EmuByte kBattleMenuMode{0x02002F2E};
// 0 when bit 7 of the configuration byte is set; read by the battle message texts.
inline constexpr EmuByte kMessageOption{0x02002021};
// Surviving every set-up of one battle: chained-battle mode (0 = line-up rules) and the
// stage display value (0xFF = none).
inline constexpr EmuByte kChainedBattleMode{0x02003EE0};
inline constexpr EmuByte kStageDisplayValue{0x02003EE1};
// Any value but 0xFF keeps a guest out of the party.
inline constexpr EmuByte kNoGuestByte{0x02003F4B};
// The formation flags' last byte: bit 2 no start message and no first-strike roll.
inline constexpr EmuByte kFormationFlagsByte3{kFormationFlags2.address + 1};
// The battle's copies of the 20 event bytes from 0x02001DC9.
inline constexpr uint32_t kEventByteCopies = kBattleVariables + 4;
// Per party slot (+ s): the gauge high byte less one and the two timer bytes, for the
// battle menu and the touch command interface.
inline constexpr uint32_t kMenuGaugeCopies = 0x02002022;
inline constexpr uint32_t kMenuMeterCopies = 0x02002026;
inline constexpr uint32_t kMenuTimerCopies = 0x0200202A;
// The display record of party slot s at + 16 X: byte 0 figure graphic, 1-6 record bytes
// 2-7, 23 row bit, 24 character id.
inline constexpr uint32_t kDisplayRecordStride = 32;
inline constexpr EmuByte kDisplayRowBit{kPartySlotRecord.address + 23};
}  // namespace wram

namespace wram::btl {
// The party slot assignment: active-party members found. The start gauges: positions not
// given out yet, 8 x the position in hand, 16 x the absent combatants.
inline constexpr EmuByte kPartyMembersFound{kSetBits1.address};
inline constexpr EmuWord kFreePositions{kPassShift};
inline constexpr EmuByte kPositionStep{kResumePointer.address};
inline constexpr EmuByte kAbsentStep{kPickRecord.address};
}  // namespace wram::btl

// Battle set-up: ability lists, party set-up and member records
namespace wram {
// The third learned-ability set: 256 bits, bit n in byte n / 8 at bit n mod 8. The outcome
// check sets the bits of the monster ids (below 256) of every formation fought.
inline constexpr uint32_t kAbilitySetC = 0x02001D2C;
inline constexpr uint32_t kAbilitySetCBytes = 32;
// The number of abilities of the second learned set.
inline constexpr EmuByte kAbilitySetBCount{0x02003A80};
// Eight entries: n when bit n of kCommand13Kinds is set, else 0xFF.
inline constexpr uint32_t kAbilitySetDList = 0x0200271E;
// The own bits of the occupied party slots.
inline constexpr EmuByte kPartyPresence{0x02003A8D};
}  // namespace wram
namespace wram::btl {
// While the party is set up: the own bits of the members who enter with full HP and MP.
inline constexpr EmuWord kFullRestoreMask{kTargetMask};
}  // namespace wram::btl

// Battle set-up: outcome check, write-back and close-out
namespace wram {
// Party bits: members an effect took out of the battle but kept in the party (those present
// at the start are kPartyPresence).
inline constexpr EmuByte kLeftButKeptSet{0x02003A8A};
// The battle's copies of the 20 battle-shared event bytes; byte 8 is kBattleEndFlags, and
// byte 9 holds the bits that close the two character checks of a victory.
inline constexpr uint32_t kBattleEventCopy = kBattleVariables + 4;
inline constexpr uint32_t kBattleEventCount = 20;
inline constexpr EmuByte kVictoryCheckFlags{0x02003EBD};
}  // namespace wram

// Battle per-frame display steps
namespace wram {
// One-shot reload requests of HDMA channels 3, 5 and 6 (1 picks the alternate record).
inline constexpr EmuByte kHdmaReloadChannel3{0x02007B68};
inline constexpr EmuByte kHdmaReloadChannel5{0x02007B69};
inline constexpr EmuByte kHdmaReloadChannel6{0x02007B6A};
// What the HDMA enable register is given at every table serve.
inline constexpr EmuByte kHdmaEnableShadow{0x02007BC3};
// Table requests of channels 0 and 1 (bits 0-6 table, bit 7 served); channel 0's is the
// layer scroll mode byte and channel 2's the effect layer kind byte (wram/native.h).
inline constexpr EmuByte kHdmaTableRequest1{0x02007FE1};
inline constexpr EmuByte kHdmaTable2Offset{0x02007B5D};
// Third monster mask of the shown-monster rule, the rule selector (1: by flag bytes) and the
// per-monster flag bytes (+ 2n, bit 0).
inline constexpr EmuByte kMonsterMaskC{0x0200607C};
inline constexpr EmuByte kShownMaskRule{0x02007B3A};
inline constexpr uint32_t kMonsterFlagBytes = 0x020080C8;
// Party figure record fields (+ 32 x slot): pose last loaded, figure mode byte (also the
// tint countdown), pose hold. The pose kind and the requested pose are wram/native.h's
// kPartyFigureTimer and kPartyFigurePose.
inline constexpr uint32_t kFigurePoseLoaded = 0x02006197;
inline constexpr uint32_t kFigureModeByte = 0x020061A0;
inline constexpr uint32_t kFigurePoseHold = 0x020061A1;
// Per party slot (+ 32 x slot): base colours 0-11, the sprite palette in the work copy,
// (the four status bytes of the battle character block are wram/native.h's
// kPartyStatusRowBitsA onwards).
inline constexpr uint32_t kMemberBaseColours = 0x02008181;
inline constexpr uint32_t kMemberSpritePalette = 0x02007F54;
inline constexpr EmuByte kWipeLock{0x02007B3D};
// Holds of the button-pair request: battle flags (bit 0) and wram/native.h's
// kStatusRowsForAll.
inline constexpr EmuByte kBattleFlagsF4B{0x02002F4B};
// The opening effect: running flag, upper and lower band edge indexes, two line tables.
inline constexpr EmuByte kOpeningRunning{0x0200E9CB};
inline constexpr EmuByte kOpeningUpperEdge{0x0200E9CC};
inline constexpr EmuByte kOpeningLowerEdge{0x0200E9CD};
inline constexpr uint32_t kOpeningLinesA = 0x0200EA06;
inline constexpr uint32_t kOpeningLinesB = 0x0200EAA0;
// Bit 6: the timer row shows; frames until its tiles are rebuilt; its five tile words.
inline constexpr EmuByte kTimerRowFlags{0x0200ECC4};
inline constexpr EmuByte kTimerRebuildCountdown{0x02006262};
inline constexpr uint32_t kTimerRowTiles = 0x02006263;
// The rotation ring scratch of the background animation (its scroll offsets are
// wram/native.h's kBtlBackScrollX and kBtlBackScrollY).
inline constexpr uint32_t kRotationRing = 0x0200EC46;
}  // namespace wram
namespace wram::btl {
// Battle pad byte (bits 4 and 5: the button pair).
inline constexpr EmuByte kBattlePadB{0x0200000A};
// Scratch word of the display steps: the pose loop's slot, the status pulse phase, the
// dividend of the division; then its divisor and quotient (the remainder lands in the
// rider lift's slot byte, wram/native.h's kBaseLiftSlot, read as a word).
inline constexpr EmuWord kScratch2C{0x0200002C};
inline constexpr EmuWord kDivisor{0x0200002E};
inline constexpr EmuWord kQuotient{0x02000030};
// Pose loader parameters: scratch (the status bytes' copy from here), pose number, staging
// destination word, figure mode byte, its zero high byte, figure slot.
inline constexpr uint32_t kPoseLoaderParams = 0x02000036;
// Cleared every frame.
inline constexpr EmuByte kFrameByte47{0x02000047};
// Background stream request (a word where the wobble reads it).
inline constexpr EmuByte kStreamRequest{0x0200009A};
// Tile conversion: word counter, tile count, row count, planes 2/3 and 0/1 of the row;
// the record offset and a scratch byte of the special monster picture.
inline constexpr EmuWord kWordCounter{0x02000012};
inline constexpr EmuByte kTileCount{0x02000014};
inline constexpr EmuByte kRowCount{0x02000018};
inline constexpr EmuWord kPlanes23{0x0200001A};
inline constexpr EmuWord kPlanes01{0x0200001C};
inline constexpr EmuByte kScratch22{0x02000022};
inline constexpr EmuWord kRecordOffset{0x02000026};
}  // namespace wram

// Battle menu sequencer: the menu's state queue, window-mode queue, list openings and
// scrolls. Places the native battle routines already name (the one-row transfer request
// and its address, the window transfer flag, the tile-set request, the held-entry marker,
// the turn marker) and the acting member's slot byte are used under those names.
namespace wram {
// The current menu state 0-65 (0 idle) and the seven states queued behind it: with the
// state byte one 8-byte queue, head first, padded with 0.
inline constexpr EmuByte kBMenuStateByte{0x02007B95};
inline constexpr uint32_t kBMenuStateQueue = 0x02007B96;
inline constexpr uint32_t kBMenuStateQueueLength = 7;
// Head of the 16-byte window-mode queue; 0 when the window-mode handler has no work left.
inline constexpr EmuByte kBMenuWindowMode{0x02007BC4};
inline constexpr uint32_t kWindowModeQueueLength = 16;
// The state saved while target selection or the pad-sequence state has taken over.
inline constexpr EmuByte kBMenuReturnState{0x02007A56};
// Step index of the entry-buffer builder of states 43 and 46.
inline constexpr EmuByte kEntryBufferStep{0x02007B71};
// Non-zero: the acting member's menu must close.
inline constexpr EmuByte kBMenuCloseRequest{0x02007B9E};
// 0 after a normal end of a member's menu, 1 after the pass button.
inline constexpr EmuByte kMenuPassFlag{0x02007B9F};
// Non-zero while a member's command menu is open: counted up when it opens, cleared when
// it ends; no other member menu opens meanwhile.
inline constexpr EmuByte kMemberMenuOpen{0x02007B9D};
// Per party slot (+ s): non-zero = the member uses the alternate command list.
inline constexpr uint32_t kAlternateListBytes = 0x0200629F;
// Counter of the level gauge, cleared before its window opens.
inline constexpr EmuByte kGaugeCounter{0x02007B55};
// Kind of the last list confirmed: 0 the item list, 1 the three-column list.
inline constexpr EmuByte kLastListKind{0x0200EC8F};
// Per party slot: the command cursor (first array) and the lists' scroll tops, columns
// and rows, one byte per slot in each array.
inline constexpr uint32_t kBMenuRememberedCursors = 0x020088E3;
inline constexpr uint32_t kRememberedCursorBytes = 92;
// Ready byte per party slot (+ s): 0 = ready for a command, 0xFF = none.
inline constexpr uint32_t kReadyBytes = 0x02004001;
// List window opening: step byte (bit 7 = started, low bits the band) and the next row.
inline constexpr EmuByte kListOpenStep{0x02007B78};
inline constexpr EmuByte kListNextRow{0x02007B79};
// List scroll counter: 3 when a scroll starts, 0 when it is over.
inline constexpr EmuByte kListScrollCounter{0x02007B7B};
// The line value of the ring row that wraps around in a scroll step.
inline constexpr EmuWord kWrapLineValue{0x02007AD1};
// Line-strip and band-exchange requests; their steps clear them when done.
inline constexpr EmuByte kStripRequest{0x02007BA5};
inline constexpr EmuByte kExchangeRequest{0x02007BB1};
// Non-zero: the display update runs the strip and exchange steps three times a frame.
inline constexpr EmuByte kTripleStepFlag{0x02007B58};
// Set when a member's menu starts to open; the name-line refresh waits while it is set.
inline constexpr EmuByte kListWindowFlag{0x02007B6B};
// Value of the list entry under the cursor, shown beside the list caption.
inline constexpr EmuByte kListEntryValue{0x0200614B};
// Held entry of the item list and the held pair entry.
inline constexpr EmuByte kHeldEntryFlag{0x02007AD5};
inline constexpr EmuByte kHeldHandView{0x020088E0};
// Per party slot (+ 356 s): the header entry, the three-column list's 4-byte entries and
// the member list's 24 entries.
inline constexpr uint32_t kBattleMemberListBlock = 0x0200208E;
// Slide offset words of the reel window, 16 bytes.
inline constexpr uint32_t kSlideOffsets = 0x02007E24;
// Line table 3 from record 155: the copy of the window line table that the display reads.
inline constexpr uint32_t kListBandLines = 0x02004D64;
}  // namespace wram

namespace wram::btl {
// Menu pad bytes, newly pressed with auto-repeat: low byte confirm and page buttons, high
// byte the directions (0x08 up, 0x04 down, 0x02 left, 0x01 right).
inline constexpr EmuWord kMenuPadPressed{0x02000004};
// Held pad byte: bit 4 selects the quick list scroll.
inline constexpr EmuByte kMenuPadHeld{0x02000006};
// Pad byte whose low four bits (directions) the quick scroll counts as newly pressed.
inline constexpr EmuByte kMenuPadDirections{0x0200000B};
// List cursor frame: column, row, scroll top, largest column, previous column and row,
// scroll request; its first byte is scratch of the quick scroll.
inline constexpr uint32_t kBMenuListCursorFrame = kPoseLoaderParams;  // shared in time with the pose loader
// The window line table: 16 rows of four {first, line value} records.
inline constexpr uint32_t kDirectLineTable = 0x02000100;
}  // namespace wram

// Battle window images
namespace wram {
// The status window's four lines: the party slot each shows (low two bits; bit 7 set: the
// line is empty).
inline constexpr uint32_t kWindowLineOrder = 0x020064A9;
// The menu's copies of the three per-slot status bytes (+ slot), from kMenuGaugeCopies,
// kMenuMeterCopies and kMenuTimerCopies.
inline constexpr uint32_t kMenuStatusCopies1 = 0x02006171;
inline constexpr uint32_t kMenuStatusCopies2 = 0x02006175;
inline constexpr uint32_t kMenuStatusCopies3 = 0x02006179;
// The status refresh: the number phase 0-7 and the last gauge line drawn (kListWindowFlag
// stands the number cycle while a list window opens). The gauge phase, the number upload
// request and the last number line are the senders' kGaugeRow, kMarkerRequest, kMarkerRow.
inline constexpr EmuByte kNumberPhase{0x02007B6C};
inline constexpr EmuByte kLastGaugeLine{0x02007B6E};
// The window transfer's byte count (the sender always sends 512 bytes); its flag, VRAM
// word address and source are kTileAnimBRequest, kTileAnimBDestination, kTileAnimBSource.
inline constexpr EmuWord kWindowTransferCount{0x02007B8F};
// Window buffers: the name column (7 tiles x 8 rows) and the two side windows (7 x 5).
inline constexpr uint32_t kNameWindowBuffer = 0x02005B96;
inline constexpr uint32_t kSideWindowBufferA = 0x02005D32;
inline constexpr uint32_t kSideWindowBufferB = 0x02005D78;
}  // namespace wram

namespace wram::btl {
// The rectangle a window piece copy works on: source (kSlotArgument's word), destination,
// row width in bytes, row count (low byte); offsets in work RAM.
// (shared in time with the tile conversion's counters).
inline constexpr EmuWord kRectDestination{kWordCounter};
inline constexpr EmuWord kRectRowBytes = kTileCount.Word();
inline constexpr EmuWord kRectRows{0x02000016};
}  // namespace wram

// Battle window geometry: line tables, line strips, band exchanges and the window modes
namespace wram {
// The battle line tables: records of a first and a second 16-bit value, one per screen
// line (record n at + 4n). One flat run from band table A to the end of band table B,
// then the saved rows, then the fixed table and band table C.
inline constexpr uint32_t kBandTableA = 0x02004306;       // 60 records
inline constexpr uint32_t kLineTable1 = kBtlLayerScrollTable;  // 224 records
inline constexpr uint32_t kLineTable2 = kBtlBackScrollTable;   // 224 records
inline constexpr uint32_t kLineTable3 = kLineTable2 + 0x380;  // 224 records
inline constexpr uint32_t kLineTable3Copy1 = 0x02004E76;  // 64 records
inline constexpr uint32_t kLineTable3Copy2 = 0x02004F76;  // 72 records
inline constexpr uint32_t kLineTable3Copy3 = 0x02005096;  // 80 records
inline constexpr uint32_t kBandTableB = 0x020051D6;       // 64 records
// Line table 3 records 151 to 214, kept while the menu is put away for a message.
inline constexpr uint32_t kSavedLowerRows = 0x020052D6;   // 256 bytes
inline constexpr uint32_t kFixedLineTable = 0x020053D6;   // 40 records
inline constexpr uint32_t kBandTableC = 0x02005476;       // 48 records
// Cleared with the line tables at the battle screen set-up.
inline constexpr uint32_t kLineSetUpClearArea = 0x02005F7E;  // 128 bytes
// Where a band exchange keeps line table 3's rows while the stored band is copied over.
inline constexpr uint32_t kExchangeKeptBlock = 0x020055D6;

// The line-strip request: one value pair written into strips (four records) of line
// table 2, or line table 1 when the select word is non-zero.
inline constexpr EmuWord kStripFirstValue{0x02007BA6};
inline constexpr EmuWord kStripSecondValue{0x02007BA8};
inline constexpr EmuByte kStripPairCount{0x02007BAA};
inline constexpr EmuWord kStripDownOffset{0x02007BAB};  // byte offset, 16 lower per pair
inline constexpr EmuWord kStripUpOffset{0x02007BAD};    // byte offset, 16 higher per pair
inline constexpr EmuWord kStripTableSelect{0x02007BAF};
// The band-exchange request: offsets in bank 0x7E.
inline constexpr EmuWord kExchangeBackSource{0x02007BB2};
inline constexpr EmuWord kExchangeBackDestination{0x02007BB4};
inline constexpr EmuWord kExchangeForwardSource{0x02007BB6};
inline constexpr EmuWord kExchangeForwardDestination{0x02007BB8};
inline constexpr EmuByte kExchangeSteps{0x02007BBA};
inline constexpr EmuWord kExchangeKeptTo{0x02007BBB};
inline constexpr EmuWord kExchangeKeptFrom{0x02007BBD};
inline constexpr EmuByte kExchangeKept{0x02007BBF};       // 0: not kept yet
inline constexpr EmuWord kExchangeKeptLength{0x02007BC0}; // bytes - 1
inline constexpr EmuByte kExchangeSkip{0x02007BC2};       // non-zero: wait one frame

// Non-zero: the frame update runs the strip and exchange steps three times.
// The list windows' row ring index (0-4).
inline constexpr EmuByte kListRowRing{0x02007AD0};
// Per party slot (+ s): non-zero = the member uses the alternate command list.
// Per party slot (+ s) first: the command cursor 0-3, then the lists' cursors.
// Kind of the last list confirmed: 0 item list, 1 three-column list.
// Set by the reel window's state; cleared when the reel window closes.
inline constexpr EmuByte kReelWindowOpened{0x02008966};
// The command window image and the image buffer the small windows are drawn over.
inline constexpr uint32_t kCommandWindowImage = 0x02005856;  // 512 bytes
inline constexpr uint32_t kWindowImageBuffer = 0x02008D28;   // 512 bytes
// Four blocks of 72 bytes, one attribute byte every 4.
inline constexpr uint32_t kWindowAttributeBlocks = 0x02008BC6;
inline constexpr uint32_t kWindowAttributeBlockSize = 72;

// The menu's state byte and queue, and the head of the window-mode queue.
// Per party slot (+ s): 0 = ready for a command, 0xFF = none.
// Non-zero while the battle display is busy; no member menu opens meanwhile.
// 1 while the menu windows are put away for a battle message.
inline constexpr EmuByte kWindowsAway{kBtlBottomEdgeShown.address};
// Two tile-map rows of blank tiles.
inline constexpr uint32_t kBlankRowBuffer = 0x0200E714;  // 128 bytes
}  // namespace wram
namespace wram::btl {
// A line table of 64 records on the direct page; its second values follow band table A.
// Scratch of the lower line pair.
inline constexpr EmuWord kLowerPairFirst = kScratch22.Word();
inline constexpr EmuWord kLowerPairSecond{0x02000024};
// Byte count of an immediate copy to video memory; also the list's last top row for the
// list marker.
inline constexpr EmuWord kDmaByteCount{kPoseLoaderParams};
// Sound request of the command window.
inline constexpr EmuByte kCommandWindowSound{0x02000093};
}  // namespace wram

// Battle window texts, frames, list rows and the info panel
namespace wram {
// The window text's request block; the drawer doubles the row width in place.
inline constexpr EmuWord kWindowTextSource{0x020088B1};
inline constexpr EmuWord kWindowTextFirstCell{0x020088B3};
inline constexpr EmuByte kWindowTextRowWidth{0x020088B5};
inline constexpr EmuByte kWindowTextAttribute{0x020088B6};
// Per party slot: the member panel record index of the slot (0xFF empty).
inline constexpr uint32_t kBattlePanelSlotMap = kWindowLineOrder;
// Three gauge bytes per member panel record (+ index).
inline constexpr uint32_t kPanelGaugeA = kMenuStatusCopies1;
inline constexpr uint32_t kPanelGaugeB = kMenuStatusCopies2;
inline constexpr uint32_t kPanelGaugeC = kMenuStatusCopies3;
// The frame layout buffer (12 rows of 32 cells) and its three 512-byte snapshots.
inline constexpr uint32_t kBattleFrameLayoutBuffer = 0x02008CE8;
inline constexpr uint32_t kLayoutSnapshotA = 0x02008FE8;
inline constexpr uint32_t kLayoutSnapshotB = 0x020091E8;
inline constexpr uint32_t kLayoutSnapshotC = 0x020093E8;
// The current window's width, height and top-left cell address.
inline constexpr EmuByte kBattleWindowRecord{0x020088A7};
inline constexpr EmuWord kBattleWindowTopLeft{0x020088A9};
// The window index the plain frame routine recorded last.
inline constexpr EmuByte kWindowFrameIndex{0x0200610E};
inline constexpr EmuByte kFrameAttribute{0x02007B81};
// One list row's window text.
inline constexpr uint32_t kBattleRowText = 0x02005756;
// Four blocks of 356 bytes (+ 356 x party slot): head record, 64 records, 24 records.
inline constexpr uint32_t kMemberListBlockStride = 356;
// While a hand is held: the flag, the other hand's id, its attribute byte.
inline constexpr EmuByte kHeldHandOtherId{0x020088E1};
inline constexpr EmuByte kHeldHandAttributes{0x020088E2};
// The off-screen slot of the five list row slots, and the scroll step count.
inline constexpr EmuByte kBattleListRowSlot{kListRowRing};
inline constexpr EmuByte kBattleListScrollSteps{kListScrollCounter};
// The item list redraw: rows left, slot of the next row, list row to draw next.
inline constexpr EmuByte kRedrawRowsLeft{kListOpenStep};
inline constexpr EmuByte kRedrawSlot{kListNextRow};
inline constexpr EmuByte kRedrawRow{0x02007B7A};
inline constexpr uint32_t kBattleMenuStateQueue = kBMenuStateByte.address;
// Record 3 of the menu's sprite records: show count, x, y, shape.
inline constexpr uint32_t kListMarkerRecord = 0x020088C3;
// The info panel: the four member rows of 14 cells, row one and row three buffers, and
// the number shown in row three.
inline constexpr uint32_t kMemberInfoRows = 0x02005CA6;
inline constexpr uint32_t kInfoPanelRowOne = 0x02005D16;
inline constexpr uint32_t kInfoPanelRowThree = 0x02005D24;
inline constexpr EmuByte kInfoPanelNumber{kListEntryValue};
// Ten rows of 32 cells staged for the window tile map.
inline constexpr uint32_t kWindowStagingMap = kCommandWindowImage;
}  // namespace wram

namespace wram::btl {
// The message text's state while it draws.
inline constexpr EmuWord kMessageTextPointer{0x02000048};
inline constexpr EmuWord kMessageUpperRow{0x0200004A};
inline constexpr EmuWord kMessageLowerRow{0x0200004C};
inline constexpr EmuByte kMessageAttribute{0x0200004E};
// The window text's state while it draws, and its three mark cells.
inline constexpr EmuWord kWindowTextPointer{0x0200004F};
inline constexpr EmuWord kWindowUpperRow{0x02000051};
inline constexpr EmuWord kWindowLowerRow{0x02000053};
inline constexpr EmuWord kMarkCell{0x02000055};
inline constexpr EmuWord kMarkCell2{0x02000057};
inline constexpr EmuWord kMarkCell3{0x02000059};
// Multiplier scratch of the menu: factors, product and the shifted-out bits.
inline constexpr EmuWord kMenuFactorA{kScratch2C};
inline constexpr EmuWord kMenuFactorB{kDivisor};
inline constexpr EmuWord kMenuProduct{kQuotient};
inline constexpr EmuWord kMenuProductHigh = kBaseLiftSlot.Word();
inline constexpr EmuWord kMenuShiftedOut{0x02000034};
// Counters of the drawers: name glyphs, blanks, digits.
inline constexpr EmuByte kTextCounter{0x02000040};
inline constexpr EmuByte kTextCounter2{0x02000041};
inline constexpr EmuByte kFieldCounter{kTileCount};
inline constexpr EmuByte kPanelRecordIndex{kRowCount};
inline constexpr EmuByte kBlankRun = kPlanes23.Low();
// The zero glyph of number formatting; the four digit glyphs follow it.
inline constexpr EmuByte kZeroGlyph{0x02000068};
// Added to every frame tile.
inline constexpr EmuByte kFrameTileOffset{0x0200007C};
// Frame drawing: cells left, interior rows left, the pattern (4 bytes).
inline constexpr EmuByte kFrameCellsLeft = kWordCounter.Low();
inline constexpr EmuByte kFrameRowsLeft{0x02000013};
inline constexpr uint32_t kFramePattern = kScratch22.address;
}  // namespace wram::btl

// Battle menu small command inputs
namespace wram {
// The menu's command counter: its low two bits pick the command record the menu fills.
inline constexpr EmuByte kBMenuCommandCounter{0x02007B53};
// Target kind and argument of the chosen action, handed to the target set-up.
inline constexpr EmuByte kBMenuTargetKind{0x02007A57};
inline constexpr EmuByte kBMenuActionArgument{0x02007A58};
// Non-zero while the second part of a two-part command is chosen.
inline constexpr EmuByte kCommandSecondPart{0x02007ABC};
// Pair window: per party slot (+ s) non-zero refuses the confirm; the held pair position
// + 1 (0: the held entry is the item list's).
inline constexpr uint32_t kPairRefusalBytes = 0x02006259;
inline constexpr EmuByte kHeldPairPosition{0x02007AD3};
// Pad sequence recorder: write count (low four bits: next ring word), the pad word
// recorded last, the wipe timer, the ring of sixteen recorded pad words.
inline constexpr EmuByte kPadSequenceCount{0x0200E9B6};
inline constexpr EmuWord kPadSequenceLast{0x0200E9B7};
inline constexpr EmuByte kPadSequenceWipe{0x0200E9B9};
inline constexpr uint32_t kBMenuPadSequenceRing = 0x0200E9D3;
// Reel window: the slide position (bit 7: the next slide starts afresh), the window's
// flag, the display words of reels 1 to 3 (four 16-bit words each, low bytes used).
inline constexpr EmuByte kSlidePosition{0x02007B56};
inline constexpr EmuByte kReelWindowShown{0x02007B5E};
inline constexpr uint32_t kReelDisplay1 = 0x02005FCE;
inline constexpr uint32_t kReelDisplay2 = 0x02005FD8;
inline constexpr uint32_t kReelDisplay3 = 0x02005FE2;
// Reels: the luck byte, the target symbols of reels 2 and 3 (0xFF none; for reel 3 bit 7
// marks a symbol to avoid), the extra stops an assisted reel may still pass.
inline constexpr EmuByte kReelLuck{0x0200614C};
inline constexpr EmuByte kReel2Target{0x0200614E};
inline constexpr EmuByte kReel3Target{0x0200614F};
inline constexpr EmuByte kReelExtraStops{0x02006150};
}  // namespace wram
namespace wram::btl {
// Menu sound requests: cursor, refusal, confirm or cancel.
inline constexpr EmuByte kMenuCursorSound{0x02000094};
inline constexpr EmuByte kMenuRefusalSound{0x02000095};
inline constexpr EmuByte kMenuConfirmSound{0x02000096};
// Pad byte with the cancel button in bit 7.
inline constexpr EmuByte kMenuPadCancel{0x02000009};
}  // namespace wram

// Battle targets: target groups, orders, masks, initial targets and the target selection
namespace wram {
// Four groups of six slots (0xFF empty): monster A, party A, monster B, party B.
inline constexpr uint32_t kBMenuTargetGroups = 0x02007A59;
inline constexpr uint32_t kTargetGroupBytes = 6;
// Eight orders of six slots: left edges up, right edges down, top edges up, bottom edges
// down, then the party forwards and backwards twice.
inline constexpr uint32_t kBMenuTargetOrders = 0x02007A71;
// The target cursor: its group 0-3 and its index within the group.
inline constexpr EmuByte kBMenuTargetGroupIndex{0x02007AA1};
inline constexpr EmuByte kBMenuTargetCursorIndex{0x02007AA2};
// Six sort records of a key word and a slot word.
inline constexpr uint32_t kTargetSortRecords = 0x02007AA3;
// Member mask of each group (+ group index).
inline constexpr uint32_t kBMenuTargetGroupMasks = kProxyShownBits.address;
// The chosen targets: party slots, monster slots, 1 for a whole group.
inline constexpr EmuByte kBMenuPartyTargetMask{btl::kHandPartyMask};
inline constexpr EmuByte kBMenuMonsterTargetMask{btl::kHandMonsterMask};
inline constexpr EmuByte kBMenuGroupTargetFlag{btl::kHandBothSides};
// Two-part commands: non-zero for a command with two choices (kCommandSecondPart is 1
// during the second choice).
inline constexpr EmuByte kTwoPartCommand{0x02007ABB};
// The roulette: started, countdown (steps, then the hold), position (bit 3 = party side,
// kept from one roulette to the next), stopped.
inline constexpr EmuByte kTargetRouletteStarted{0x02006284};
inline constexpr EmuByte kTargetRouletteCountdown{0x02006285};
inline constexpr EmuByte kTargetRoulettePosition{0x02006286};
inline constexpr EmuByte kTargetRouletteStopped{0x02006287};
}  // namespace wram

namespace wram::btl {
// The target kind as the selection reads it this frame.
inline constexpr EmuByte kTargetKindCopy{kPoseLoaderParams};
}  // namespace wram

// Battle command window and lists
namespace wram {
// Cleared when an item list entry is taken for use (not from a hand).
inline constexpr EmuByte kItemTakenFromHand{0x020079F1};
// The lists' remembered cursors, one byte per party slot in each array, after the
// command cursors: scroll top, column and row of each list.
inline constexpr uint32_t kCommandCursors = kBMenuRememberedCursors;
inline constexpr uint32_t kThreeColumnTops = kBMenuRememberedCursors + 4;
inline constexpr uint32_t kThreeColumnColumns = kBMenuRememberedCursors + 8;
inline constexpr uint32_t kThreeColumnRows = kBMenuRememberedCursors + 12;
inline constexpr uint32_t kMemberListTops = kBMenuRememberedCursors + 16;
inline constexpr uint32_t kMemberListColumns = kBMenuRememberedCursors + 20;
inline constexpr uint32_t kMemberListRows = kBMenuRememberedCursors + 24;
inline constexpr uint32_t kByteListTops = kBMenuRememberedCursors + 28;
inline constexpr uint32_t kByteListColumns = kBMenuRememberedCursors + 32;
inline constexpr uint32_t kByteListRows = kBMenuRememberedCursors + 36;
inline constexpr uint32_t kEightSlotColumns = kBMenuRememberedCursors + 48;
inline constexpr uint32_t kEightSlotRows = kBMenuRememberedCursors + 52;
inline constexpr uint32_t kItemListTops = kBMenuRememberedCursors + 56;
inline constexpr uint32_t kItemListColumns = kBMenuRememberedCursors + 60;
inline constexpr uint32_t kItemListRows = kBMenuRememberedCursors + 64;
inline constexpr uint32_t kLongBufferTops = kBMenuRememberedCursors + 68;
inline constexpr uint32_t kLongBufferColumns = kBMenuRememberedCursors + 72;
inline constexpr uint32_t kLongBufferRows = kBMenuRememberedCursors + 76;
inline constexpr uint32_t kShortBufferTops = kBMenuRememberedCursors + 80;
inline constexpr uint32_t kShortBufferColumns = kBMenuRememberedCursors + 84;
inline constexpr uint32_t kShortBufferRows = kBMenuRememberedCursors + 88;
// The entry buffer of the two item-selection lists: 256 entries of 3 bytes.
inline constexpr uint32_t kBMenuEntryBuffer = kCommandItemWords;
inline constexpr uint32_t kEntryBufferBytes = 0x300;
// The entry-buffer build: write offset, read offset, flag mask.
inline constexpr EmuWord kEntryBufferWrite{0x02007B72};
inline constexpr EmuWord kEntryBufferRead{0x02007B74};
inline constexpr EmuByte kEntryBufferMask{0x02007B77};
}  // namespace wram

namespace wram::btl {
// The menu cursor sprite: the first of the menu's sprite records.
inline constexpr EmuByte kMenuCursorShown{kPointerRecords};
inline constexpr EmuByte kMenuCursorX{kPointerRecords + 1};
inline constexpr EmuByte kMenuCursorY{kPointerRecords + 2};
}  // namespace wram::btl

// Battle frame loop
namespace wram {
// Non-zero while the battle logic is held: the frame wait skips its step. (The native
// display reads the same byte.)
inline constexpr EmuByte kBattleHoldByte{kStatusMaskRequest.address};
// Phase of the member counter step; slot (phase >> 2) AND 3 on every fourth frame.
inline constexpr EmuByte kCounterPhase{0x0200E9B0};
// Party slot s's counter byte: 0 = none shown, n = the number n - 1.
inline constexpr uint32_t kMemberCounters = kMenuTimerCopies;
// Counted up when a battle palette fade starts, cleared when it ends: the members' status
// looks wait while it is non-zero.
inline constexpr EmuByte kBattlePaletteFadeHold{0x02006292};
}  // namespace wram
namespace wram {
// What the name list window last showed of the roster (16 bytes).
inline constexpr uint32_t kRosterShownCopy = 0x0200EBD4;
inline constexpr uint32_t kRosterBytes = 16;
// Busy bytes that keep a ready member's menu shut besides the menu's own.
inline constexpr EmuByte kDisplayRequestBusy{0x0200E9C6};
inline constexpr EmuByte kActionDisplayBusy{0x0200625E};
}  // namespace wram

// Battle menu command records and choices
namespace wram {
// The masks of the button sequence under test, ten words built from its input codes.
inline constexpr uint32_t kSequenceMasks = 0x0200E9F3;
inline constexpr uint32_t kSequenceMaskWords = 10;
// The remembered column and row of the option grid (state 33), per party slot.
inline constexpr uint32_t kOptionGridColumns = kBMenuRememberedCursors + 40;
inline constexpr uint32_t kOptionGridRows = kBMenuRememberedCursors + 44;
// Byte 1 of a member list block's head record (+ 356 x slot): bit 7 set, the member's
// list cannot be chosen.
inline constexpr uint32_t kMemberListHeadFlags = kBattleMemberListBlock + 1;
}  // namespace wram
namespace wram::btl {
// The list cursor frame, loaded by a list handler from its remembered cursor before the
// grid move and read back after it: column and row (one word, copied to the previous
// position before the move), scroll top, last column, previous column and row, and the
// scroll request (1 below the last row, 0xFF above the first, 0xBF left of the first cell).
inline constexpr EmuByte kListCursorColumn{kBMenuListCursorFrame};
inline constexpr EmuByte kListCursorRow{kBMenuListCursorFrame + 1};
inline constexpr EmuWord kListCursorPosition{kBMenuListCursorFrame};
inline constexpr EmuByte kListCursorLastColumn{kBMenuListCursorFrame + 3};
inline constexpr EmuWord kListCursorPrevious{kBMenuListCursorFrame + 4};
inline constexpr EmuByte kListScrollRequest{kBMenuListCursorFrame + 6};
// The directions of the newly pressed menu pad word (0x08 up, 0x04 down, 0x02 left, 0x01
// right).
inline constexpr EmuByte kMenuPadDirectionsPressed{kMenuPadPressed.address + 1};
}  // namespace wram::btl
// Stage rebuild, start record and item merge
namespace wram {
// The party slot whose battle menu is open (bits 0-1), the slot entering a command; the
// menu also reads it 16 bits wide.
inline constexpr EmuByte kBattleSlotByte{0x0200629D};
// Items gained in battle wait here: sixteen five-byte item records, byte 0 = 0xFF empty.
// The display command queues at the write counter, the merge takes at the read counter;
// only the low four bits of each index the ring.
inline constexpr uint32_t kPendingItemRing = 0x02005FFE;
inline constexpr uint32_t kPendingItemRecords = 16;
inline constexpr EmuByte kPendingItemWrites{0x020064AD};
inline constexpr EmuByte kPendingItemReads{0x020064AE};
// The battle start record's settings: the music to play (0xFF: the song table's), the
// party slots the party list may take (before the set-up inverts it: the slots kept out),
// and each slot's start position words (x, row; 0xFFFF none), 4 bytes a slot.
inline constexpr EmuByte kStartMusicOverride{0x02006270};
inline constexpr EmuByte kListableSlots{0x02006165};
inline constexpr uint32_t kStartPositionX = 0x02006219;
inline constexpr uint32_t kStartPositionRow = 0x0200621B;
// The byte after the battle background number, cleared when a record forces one.
inline constexpr EmuByte kBattleLandHigh{0x0200EC8E};
// Bit 6 of the pad configuration's slot bits, kept for the battle.
inline constexpr EmuByte kPad2SlotsBit6{0x0200626F};
// One byte a party slot: 1 when the slot reads pad 2 (both pads in use), else 0; the
// menu's slot sound adds it to its port value.
inline constexpr uint32_t kSlotPadNumbers = 0x0200616B;
}  // namespace wram

// Battle menu choices: target search, item and hand picks
namespace wram::btl {
// Target search, in 8-pixel tiles: the cursor's target, the candidate, and the candidate's
// distance dx, dy (signed; their sizes after scoring). The default search keeps the row
// position it compares at in the first word and its order pointer in the third.
inline constexpr EmuWord kTargetSearchCursorX{kPoseLoaderParams};
inline constexpr EmuWord kTargetSearchCursorY{kPoseLoaderParams + 2};
inline constexpr EmuWord kTargetSearchCandidateX{kPoseLoaderParams + 4};
inline constexpr EmuWord kTargetSearchCandidateY{kPoseLoaderParams + 6};
inline constexpr EmuWord kTargetSearchDx{0x0200003E};
inline constexpr EmuWord kTargetSearchDy{kTextCounter.address};
// The best candidate so far: its distance value (0xFFFF none) and position (0xFF none).
inline constexpr EmuWord kBattleTargetSearchBest{0x02000073};
inline constexpr EmuByte kBattleTargetSearchBestPosition{kPickSlotPartyBytes};
// The item picks: the 9-bit item id looked for (low byte id bits 0-7, high byte bit 8),
// the low byte also a byte counter of record copies; the acting party slot's bit.
inline constexpr EmuWord kPickItemId{kTextCounter.address};
inline constexpr EmuByte kPickMemberBit{kScratch2C.address};
}  // namespace wram::btl
namespace wram {
// The item picks: held offset (a list entry's offset in the battle item list, or 5 x
// party slot for a hand), offset of the current confirm, and a five-byte record copy.
inline constexpr EmuWord kHeldEntryOffset{0x02007AD6};
inline constexpr EmuWord kCurrentEntryOffset{0x02007AD8};
inline constexpr uint32_t kPickScratchRecord = 0x02007ADA;
// The pair rule's inputs: id and attribute byte of the item going into a hand, then of
// the item in the other hand.
inline constexpr EmuByte kPairIncomingId{0x02007B0C};
inline constexpr EmuByte kPairIncomingAttributes{0x02007B0D};
inline constexpr EmuByte kPairOtherId{0x02007B0E};
inline constexpr EmuByte kPairOtherAttributes{0x02007B0F};
}  // namespace wram

// Battle screen set-up and effects
namespace wram {
// The window shapes: the parameter block the animation code fills, the 256-line shape
// table (one span a line: low byte left x, high byte right x; 0x00FF empty), the line
// records the transfer writes (4 bytes a line from line -128; bytes 2-3 the window span;
// lines -128 to -1 are scratch above the screen), their displayed copy, and the flag that
// has the copy refreshed.
inline constexpr EmuByte kShapeSize{0x020095E8};        // bits 0-6 circle radius; 0 none
inline constexpr EmuByte kShapeCentreX{0x020095E9};
inline constexpr EmuByte kShapePlacement{0x020095EA};   // screen line of shape entry 128
inline constexpr EmuByte kShapeWaveAmplitude{0x020095EE};
inline constexpr EmuByte kShapeWavePhase{0x020095EF};
// The circle variant; non-zero also keeps the window on for the native line step.
inline constexpr EmuByte kEffectWindowMode{kBtlWindowRequest.address};
inline constexpr EmuByte kShapeWaveSpeed{0x020095F1};   // phase step a call
inline constexpr EmuByte kShapeWaveStep{0x020095F2};    // phase step a line
inline constexpr EmuByte kShapeWaveHeight{0x020095F3};  // amplitude of the wave pass
inline constexpr uint32_t kBattleWindowShapeTable = 0x020095F4;
inline constexpr uint32_t kBattleWindowLineRecords = kBtlLineTableSources - 2;  // line 0
inline constexpr uint32_t kBattleWindowLineCopy = kBtlLineTables - 2;           // line 0
inline constexpr EmuByte kBattleWindowLinesChanged{kBtlLineTableCopy.address};
// One half-width a row of the circle's inner octant, then a closing 0.
inline constexpr uint32_t kShapeHalfWidths = 0x02009DF4;
// The triangle: the caller's three vertices (x, line), the ordered copy (top, left,
// right), the screen x of vertex x 128 and the placement; the line set-up of the edge in
// hand (start x and line, end x and line, x and line directions, |dx|, |dy|).
inline constexpr uint32_t kTriangleVertices = 0x0200612E;
inline constexpr uint32_t kTriangleOrdered = 0x02006134;
inline constexpr EmuByte kTriangleScreenX{0x02006127};
inline constexpr EmuByte kTrianglePlacement{0x02006128};

// Non-zero while the screen set-up plays its opening display script.
inline constexpr EmuByte kBattleScreenSetUpActive{0x0200625F};
// Set for formation 0x01D7, whose opening differs.
inline constexpr EmuByte kSpecialFormation{0x02006255};
}  // namespace wram

// Battle display commands and messages
namespace wram::btl {
// The display record the interpreter runs (4 bytes) and the current 16-byte action display
// record: pointers in the data bank.
inline constexpr EmuWord kDisplayRecordPointer{0x02000076};
inline constexpr EmuWord kActionRecordPointer{0x02000078};
// Width of the last message text, for the message window's shift.
inline constexpr EmuByte kMessageTextWidth{0x0200007A};
// Byte count of a block handed to the VRAM transfer queue.
inline constexpr EmuWord kQueueByteCount = kSlotArgument.Word();
// How far the message window moved for its text (the same word, at another time).
inline constexpr EmuWord kWindowShiftAmount = kSlotArgument.Word();
// Monster slots whose maps are redrawn.
inline constexpr EmuByte kRedrawMonsterMask = kLowerPairSecond.Low();
}  // namespace wram::btl
namespace wram {
// Effect flag byte of party member m: + 32 m.
inline constexpr uint32_t kMemberEffectFlags = 0x0200618E;
// The one VRAM transfer in flight: a piece waits while the flag is 1; the last-piece flag
// is raised once the current piece is the last.
inline constexpr EmuByte kVramRequestFlag{0x02007FD4};
inline constexpr EmuWord kVramRequestSource{0x02007FD5};
inline constexpr EmuByte kVramRequestBank{0x02007FD7};
inline constexpr EmuWord kVramRequestDestination{0x02007FD8};
inline constexpr EmuWord kVramRequestLength{0x02007FDA};
inline constexpr EmuWord kVramRequestRemaining{0x02007FDC};
inline constexpr EmuByte kVramRequestLastPiece{0x02007FDE};
// Tile maps of battle texts and message bars (1216 bytes), then the monster tile canvas.
inline constexpr uint32_t kBattleTextTileBuffer = 0x0200A954;
inline constexpr uint32_t kMonsterTileCanvas = kMode7Unpack;
// 151 line records of 4 bytes; the first word of each is reset.
inline constexpr uint32_t kLineWordTable = kBtlStripReference.address;
// The message window: how often it was prepared (held at 255), the tile-base byte it found,
// where the next window map goes in VRAM, the text state and mode bytes, the text flag.
inline constexpr EmuByte kMessageWindowCounter{0x02006271};
inline constexpr EmuByte kSavedTileBase{0x0200604E};
inline constexpr EmuWord kWindowMapVramAddress{0x0200E994};
inline constexpr EmuByte kTextStateA{0x0200E996};
inline constexpr EmuByte kTextStateB{0x0200E997};
inline constexpr EmuByte kTextModeByte{0x0200E998};
inline constexpr EmuByte kMessageTextFlag{0x0200627F};
// The message bar's two map rows and the display layer byte around a message.
inline constexpr uint32_t kMessageBarMapBuffer = kBlankRowBuffer;
inline constexpr EmuByte kDisplayLayerByte = kBtlShadowMainLayers;
// Message window position, shifted by the text width and cleared after a message.
inline constexpr EmuWord kMessageWindowPosition = kEffectLayer2OffsetX;
// [type, number, 0] of the last action message: the text the window draws.
inline constexpr uint32_t kActionTextBuffer = 0x020057D6;
// Set while a message runs that asks for no hold.
inline constexpr EmuByte kMessageHoldSkip = kBtlMessageSignal;
}  // namespace wram

// Battle effect rows, layers and frames
namespace wram {
// The started effect row: the row number given, and bytes 0-13 of the row.
inline constexpr EmuByte kEffectRowNumber{0x0200623D};
inline constexpr EmuWord kEffectTargetAnimation{0x02006246};  // 0xFFFF: none
inline constexpr uint32_t kEffectRowCopied = 14;  // bytes from kEffectTargetAnimation
inline constexpr EmuWord kEffectLayer1Animation{0x02006248};
inline constexpr EmuWord kEffectLayer2Animation{0x0200624A};
inline constexpr EmuByte kEffectSpritePaletteRow{0x0200624C};
inline constexpr EmuByte kEffectRowPalette{0x0200624D};
inline constexpr EmuByte kEffectLayerPaletteRow{0x0200624E};
inline constexpr EmuByte kEffectRowByte9{0x0200624F};
inline constexpr EmuWord kEffectSpriteGroupAnimation{0x02006251};
// Where the layer set-up puts the row's palette number and byte 9.
inline constexpr EmuByte kEffectPaletteNumber{0x0200613A};
inline constexpr EmuByte kEffectRowByte9Copy{0x0200E9BC};
// Non-zero: the layout layers' files are not loaded (but see the two exempt layouts).
inline constexpr EmuByte kFlbLayerFilesHeld{0x0200607F};
// The effect's target mask (bit k: action record byte 10 + k set) and its high byte.
inline constexpr EmuByte kEffectTargetMask{0x02006053};
inline constexpr EmuByte kEffectTargetMaskHigh{0x02006054};
// Non-zero while a follow-up effect runs: its targets are not taken from the record.
inline constexpr EmuByte kFollowUpEffect{0x02006293};
// The animation header being built from: frame count (bits 0-5), first frame, and the
// layer position in 8-pixel units (x low byte, y high byte).
inline constexpr EmuByte kAnimFrameCount{0x02007ABD};
inline constexpr EmuWord kAnimFirstFrame{0x02007ABF};
inline constexpr EmuWord kAnimPosition{0x02007AC1};
// Each layer's position word, kept from its header.
inline constexpr EmuWord kLayer1Position{0x02007B04};
inline constexpr EmuWord kLayer2Position{0x02007B06};
inline constexpr EmuWord kTargetLayerPosition{0x02007B08};
inline constexpr EmuWord kSpriteGroupPosition{0x02007B0A};
// ---- Animation slots -------------------------------------------------------------------
// 85 slots, addressed by the slot offset X = slot x 16 (0x0000-0x0540); slots 80-84 are the
// priority slots. Each slot owns 16 bytes in each of four planes of 1360 bytes, back to
// back: the sprite record (kAnimSlotPlaneA, with the native sprite passes), the control,
// motion and extra records. A field below is the address of slot 0's field: slot X's lies at
// field + X.
inline constexpr uint32_t kAnimSlotPlaneB = 0x02006A01;  // control record
inline constexpr uint32_t kAnimSlotPlaneC = 0x02006F51;  // motion record
inline constexpr uint32_t kAnimSlotPlaneD = 0x020074A1;  // extra record
inline constexpr uint32_t kAnimSlotPlaneBytes = 0x0550;
inline constexpr uint32_t kAnimSlotCount = 85;
// (kAnimSlotActor of the current slot x 32) mod 256: its figure's offset in the figure table.
inline constexpr EmuWord kAnimCurrentFigureOffset{0x02007ACB};
// Control record. Kind 0: the slot is free or finished; set-up stores the animation kind.
inline constexpr uint32_t kAnimSlotKind = kAnimSlotPlaneB + 0;
inline constexpr uint32_t kAnimSlotScriptAddr = kAnimSlotPlaneB + 3;  // word: next script byte
inline constexpr uint32_t kAnimSlotScriptBank = kAnimSlotPlaneB + 5;
inline constexpr uint32_t kAnimSlotFrameTime = kAnimSlotPlaneB + 6;   // reload of the wait (0: 256)
inline constexpr uint32_t kAnimSlotWait = kAnimSlotPlaneB + 7;        // frames to the next step
inline constexpr uint32_t kAnimSlotVar09 = kAnimSlotPlaneB + 8;
inline constexpr uint32_t kAnimSlotTileBase = kAnimSlotPlaneB + 9;
// Figure code of the animation's actor (party member n: n; monster k: 0x84 + k).
inline constexpr uint32_t kAnimSlotActor = kAnimSlotPlaneB + 10;
inline constexpr uint32_t kAnimSlotX = kAnimSlotPlaneB + 12;  // word: base position
inline constexpr uint32_t kAnimSlotY = kAnimSlotPlaneB + 14;  // word
// Motion record: the from- and to-points of the aim, line and heading routines.
inline constexpr uint32_t kAnimSlotFromX = kAnimSlotPlaneC + 0;  // word
inline constexpr uint32_t kAnimSlotFromY = kAnimSlotPlaneC + 2;  // word
inline constexpr uint32_t kAnimSlotToX = kAnimSlotPlaneC + 4;    // word
inline constexpr uint32_t kAnimSlotToY = kAnimSlotPlaneC + 6;    // word
inline constexpr uint32_t kAnimSlotFlip = kAnimSlotPlaneC + 9;   // bit 6: horizontal flip
inline constexpr uint32_t kAnimSlotVar5C = kAnimSlotPlaneC + 11;  // word: loop mark
inline constexpr uint32_t kAnimSlotVar5E = kAnimSlotPlaneC + 13;  // loop counter
// Added to every frame byte other than 0x1F.
inline constexpr uint32_t kAnimSlotFrameBase = kAnimSlotPlaneC + 14;
inline constexpr uint32_t kAnimSlotVar60 = kAnimSlotPlaneC + 15;
// Extra record.
inline constexpr uint32_t kAnimSlotOffsetX = kAnimSlotPlaneD + 0;  // word, added to kAnimSlotX
inline constexpr uint32_t kAnimSlotOffsetY = kAnimSlotPlaneD + 2;  // word, added to kAnimSlotY
inline constexpr uint32_t kAnimSlotVarA5 = kAnimSlotPlaneD + 4;
inline constexpr uint32_t kAnimSlotVarA6 = kAnimSlotPlaneD + 5;
inline constexpr uint32_t kAnimSlotPalette = kAnimSlotPlaneD + 7;  // palette bits 1-3 of the sprite
// Motion work bytes, one name per address.
inline constexpr uint32_t kAnimSlotVarA9 = kAnimSlotPlaneD + 8;
inline constexpr uint32_t kAnimSlotVarAA = kAnimSlotPlaneD + 9;
inline constexpr uint32_t kAnimSlotVarAB = kAnimSlotPlaneD + 10;
inline constexpr uint32_t kAnimSlotVarAC = kAnimSlotPlaneD + 11;
inline constexpr uint32_t kAnimSlotVarAD = kAnimSlotPlaneD + 12;
inline constexpr uint32_t kAnimSlotVarAE = kAnimSlotPlaneD + 13;
inline constexpr uint32_t kAnimSlotVarAF = kAnimSlotPlaneD + 14;
inline constexpr uint32_t kAnimSlotVarB0 = kAnimSlotPlaneD + 15;
// Sprite record, rebuilt by the player whenever a slot ends a step with a frame byte.
inline constexpr uint32_t kAnimSprShown = kAnimSlotPlaneA + 0;
inline constexpr uint32_t kAnimSprX = kAnimSlotPlaneA + 1;  // word
inline constexpr uint32_t kAnimSprY = kAnimSlotPlaneA + 3;  // word
inline constexpr uint32_t kAnimSprFrame = kAnimSlotPlaneA + 5;
inline constexpr uint32_t kAnimSprTileBase = kAnimSlotPlaneA + 6;
inline constexpr uint32_t kAnimSprFlip = kAnimSlotPlaneA + 7;
inline constexpr uint32_t kAnimSprPrioPal = kAnimSlotPlaneA + 8;
inline constexpr uint32_t kAnimSprPass = kAnimSlotPlaneA + 9;        // 0: first native sprite pass
inline constexpr uint32_t kAnimSlotBaseX = kAnimSlotPlaneA + 10;      // word: a moving monster's base
inline constexpr uint32_t kAnimSlotBaseY = kAnimSlotPlaneA + 12;      // word
inline constexpr uint32_t kAnimSlotReturnAddr = kAnimSlotPlaneA + 14;  // word: sub-script return
// The second effect tilemap buffer (the first is kBattleMapBuffer).
inline constexpr uint32_t kEffectTilemapB = 0x0201E400;
// The effect window's line spans (left, right; bytes 2-3 of each 4-byte line record) are
// kBtlLineTableSources, their shown copy kBtlLineTables, the change counter
// kBtlLineTableCopy and the window mode kBtlWindowRequest.
// Counted up by the preset that draws eight layers of every figure.
inline constexpr EmuByte kFigureEffectCounter{0x0200607D};
}  // namespace wram
// Effect animation slots, targets, set-up finish and closing
namespace wram {
// The effect's combatant masks (bit c = combatant c): the second mask of the action record
// (0xFFFF: every combatant), its third mask and the target mask. The fade-out of monsters
// uses the second mask's two bytes as its loop index and monster mask.
inline constexpr EmuWord kEffectSecondMask{0x0200604F};
inline constexpr EmuWord kEffectThirdMask{0x02006051};
// Advanced by 8 for every target slot started; an animation opcode copies it into a slot.
inline constexpr EmuByte kEffectSlotStamp{0x02006055};
// Frames between the starts of the slots started one after the other.
inline constexpr EmuByte kSlotDelayStep{0x0200607A};
// Non-zero: the animation player holds back the slots marked for layer 1 or layer 2 work.
inline constexpr EmuByte kLayer2SlotsHeld{0x0200607E};
// The effect parameters: party target mask (bits 0-3) and monster target mask (bits 0-5).
inline constexpr EmuByte kEffectPartyTargets{0x02006110};
inline constexpr EmuByte kEffectMonsterTargets{0x02006111};
// The effect's palette number.
// Non-zero: the current subject is the action record's alternate subject.
inline constexpr EmuByte kAlternateSubjectMode{0x020062A3};
// Of the started effect row: the animations of background layers 1 and 2 (bit 15 set: no
// layer) and the delay step of the target animation slots.
inline constexpr EmuByte kEffectRowTargetDelayStep{0x02006253};
// The position words of the effect's background layers 1 and 2.
// Non-zero: the effect routine asks that the started slots are not trimmed.
inline constexpr EmuByte kSkipSlotTrim{0x0200E9C3};
// The fade-out's wave angle (0 to 64 in steps of 2).
inline constexpr EmuByte kFadeWaveAngle{0x02005F3E};
// The saved copy of the 12 monster display flag bytes (kMonsterDisplayFlags).
inline constexpr uint32_t kSavedDisplayFlags = 0x020080DF;
}  // namespace wram

namespace wram::btl {
// Non-zero: the animation player runs only the extra slots (80-84).
inline constexpr EmuByte kAnimHoldNormalSlots{0x02000099};
// The current slot's script position: low byte, high byte, bank.
inline constexpr EmuWord kAnimScriptPtr{0x0200005B};
inline constexpr EmuByte kAnimScriptBank{0x0200005D};
// Set by a command to a frame byte: the slot's step ends with that frame.
inline constexpr EmuByte kAnimYieldFlag{0x0200009B};
}  // namespace wram::btl
// Battle display command entry
namespace wram {
// The member that the ready request is adding to the ready queue.
inline constexpr EmuByte kReadyMemberAdded{0x02004000};
// Counters the results and end sequences raise for the battle logic; the close tests the
// first (non-zero: the results music ran).
inline constexpr EmuByte kResultsMusicCount{0x02006257};
inline constexpr EmuByte kEndSequenceCount{0x0200EBE4};
// The cursor memory saved at the close for the next battle: record m's byte k at
// + m + 4k (k = 24: its check byte).
inline constexpr uint32_t kBattleCursorMemorySave = 0x02000280;
}  // namespace wram
// Effect playback, effect start and party figure steps
namespace wram {
// Per party member (stride 1): marked to step sideways, and which way (0: towards larger
// x; 0xFF once the step is done).
inline constexpr EmuByte kFigureStepMarks{0x02006181};
inline constexpr EmuByte kFigureStepDirections{0x02006185};
// Steps left in the party figure step.
inline constexpr EmuByte kFigureStepCount{0x02007AC4};
// Per monster (stride 1, six bytes): 1 once the monster flashed at an effect start; the
// party figure step clears them.
inline constexpr EmuByte kMonsterFlashed{0x0200615E};
// The flashing monster's display flag byte, kept through the flash.
inline constexpr EmuByte kFlashKeptFlags{0x02007AC3};
// Non-zero: an effect start neither marks nor turns a party figure.
inline constexpr EmuByte kFigureMarksHeld{0x02006277};
// The combatant the effect set-up's target loop is at (0 to 9).
inline constexpr EmuByte kTargetLoopCombatant{0x020088DF};
}  // namespace wram

// Attack step effects and effect display commands
namespace wram {
// Per party member: counted up by every follow-up effect the member is the subject of, and
// read as its move mark by the party figure step (+ member). Non-zero: not counted.
// The combatant the target animation loop is at (0-9).
}  // namespace wram
namespace wram::btl {
// Byte offset of the effect table row a layout start adds its row to.
inline constexpr EmuWord kEffectRowBase{0x0200001E};
}  // namespace wram::btl

// Action display sequences
namespace wram {
// The sequence masks of display commands 18-20: presence before the change, the first
// (leaving) and second (appearing) monster masks the sequence operations read, and the
// presence after the change.
inline constexpr EmuByte kSequencePresenceBefore{0x0200E9CF};
inline constexpr EmuByte kSequenceFirstMask{0x0200E9D0};
inline constexpr EmuByte kSequenceSecondMask{0x0200E9D1};
inline constexpr EmuByte kSequencePresenceAfter{0x0200E9D2};
// Step of the blink between two monster sets (0-31).
inline constexpr EmuByte kMonsterSetBlinkStep{0x0200EC88};
}  // namespace wram

// Monster pictures: descriptors, tile masks and the tile canvas
namespace wram {
// Per monster slot (+ 2 x slot): its palette number, 0xFFFF without a monster.
inline constexpr uint32_t kMonsterPaletteNumbers = 0x020080EB;
// Six words: the distinct palette numbers of the monsters, 0xFFFF until assigned.
inline constexpr uint32_t kDistinctMonsterPalettes = 0x020080F7;
// The descriptor being set up: slot, tile data offset, mask offset, format bits (bit 0:
// 16 rows of 16 bits, else 8 rows of 8).
inline constexpr EmuByte kDescriptorSlot{0x0200817B};
inline constexpr EmuWord kDescriptorTiles{0x0200817C};
inline constexpr EmuWord kDescriptorMask{0x0200817E};
inline constexpr EmuByte kDescriptorFormat{0x02008180};
// 16 mask row words, each stored high byte first; bit 15 of a row is column 0.
inline constexpr uint32_t kMonsterTileMask = 0x02008201;
// Mask reading: bits left in the row, offset of the next row, the row being shifted out.
inline constexpr EmuByte kMaskBitsLeft{0x02008221};
inline constexpr EmuByte kMaskRowOffset{0x02008222};
inline constexpr EmuByte kMaskPatternLow{0x02008223};
inline constexpr EmuByte kMaskPatternHigh{0x02008224};
// Width in tiles, the column countdown of the row being drawn, the height countdown.
inline constexpr EmuByte kMaskWidth{0x02008225};
inline constexpr EmuByte kMaskColumnsLeft{0x02008226};
inline constexpr EmuByte kMaskRowsLeft{0x02008227};
// Offset of the next stored tile from the tile source.
inline constexpr EmuWord kNextTileOffset{0x02008228};
// The largest width and height in tiles allowed at the place.
inline constexpr EmuByte kPlaceWidth{0x0200822A};
inline constexpr EmuByte kPlaceHeight{0x0200822B};
// The slot the load loop is at (0 to 6).
inline constexpr EmuByte kMonsterLoadSlot{0x0200822C};
}  // namespace wram
namespace wram::btl {
// Canvas byte offset of the picture's top-left tile, moved down a tile row per drawn row.
inline constexpr EmuWord kCanvasOffset{0x02000061};
// 24-bit ROM address of the picture's first stored tile.
inline constexpr uint32_t kTileSource = 0x02000064;
}  // namespace wram::btl
namespace wram {
// The large monster picture: 16 x its palette number, its width and height in tiles.
inline constexpr EmuWord kLargePicturePalette{0x0200613C};
inline constexpr EmuByte kLargePictureWidth{0x0200613E};
inline constexpr EmuByte kLargePictureHeight{0x0200613F};
}  // namespace wram

// Damage numbers and monster change commands
namespace wram {
// Which set of the damage table the next display command 3 shows; the display script
// runner sets it back to 0.
inline constexpr EmuByte kNumberSetCounter{0x02007B10};
// The single-number command's next slot (its low two bits), counted on without bound.
inline constexpr EmuByte kNextNumberSlot{0x02006301};
}  // namespace wram

// Animation script interpreter, branches, skips and counters
namespace wram {
// Three nibble parameters (0-15) of the attack step; an animation opcode picks one of them
// to choose a slot's frame addend.
inline constexpr uint32_t kStepNibbleParams = 0x0200EBD0;
}  // namespace wram

// Common battle-display routines and the branch, sound and state opcodes
namespace wram {
// The animation scripts' sound effect request: command byte, effect number, second parameter,
// then (at + 4) the count of requests waiting; the battle frame serves it.
inline constexpr uint32_t kBattleSoundRequest = 0x0200E9BD;
inline constexpr EmuByte kBattleSoundEffect{kBattleSoundRequest + 1};
inline constexpr EmuByte kBattleSoundParameter{kBattleSoundRequest + 2};
inline constexpr EmuByte kBattleSoundRequestCount{kBattleSoundRequest + 4};
// Counted up by the scripts; the battle frame turns it into one sound port request.
inline constexpr EmuByte kAnimStepCounter{0x02006254};
// Non-zero: the scripts' conditional skips are taken (set by the attack steps).
inline constexpr EmuByte kAnimSkipFlag{0x0200EBE5};
// Non-zero while an attack of the alternate set runs: its second sound is requested.
inline constexpr EmuByte kAttackAltSetCopy{0x0200EC90};
// Colour line table: 151 four-byte line entries; bytes 0 and 1 of each are the line's window
// and colour-math settings, byte 2 its colour byte.
inline constexpr uint32_t kColourLineTable = 0x02008969;
}  // namespace wram

// Main attack animation and weapon effect set-up
namespace wram {
// The attack's effect layout record (8 bytes): swing pictures 0 and 1, effect palette
// entry, hit picture, effect palette number, mode byte (bit 7: the hit plays in the
// target's own slot), hit parameter, unused.
inline constexpr uint32_t kWeaponAnimRecord = 0x0200623E;
// Bit 0 of the action record's byte 0: the "attack2" records and raised hit pictures (its
// copy for the attack steps is kAttackAltSetCopy).
inline constexpr EmuByte kAttackAltSetFlag{0x0200615D};
// Bit 5 of the action record's byte 0: the extra effect slot plays too.
inline constexpr EmuByte kAttackExtraEffectFlag{0x02006169};
// The attack step's byte 2 bit 7 (the other hand) and its byte 3 (the effect layout).
inline constexpr EmuByte kAttackSwingSelect{0x02007AC7};
inline constexpr EmuByte kAttackWeaponAnimId{0x02007AC8};
// The ten figures' positions around an attack (4 bytes each: party 0-3, monsters 0-5) and
// the 60-byte figure coordinate block.
inline constexpr uint32_t kFigurePositionBackup = 0x0200810F;
inline constexpr uint32_t kFigureCoordinateBackup = 0x0200813F;
// The picture origin word of a slot's animation, low and high byte.
inline constexpr uint32_t kSlotB01 = kAnimSlotPlaneB + 1;
inline constexpr uint32_t kSlotB02 = kAnimSlotPlaneB + 2;
}  // namespace wram

// Figure gathering, weapon modes, anchor positions and monsters on the text layer
namespace wram {
// The figure code an anchor is taken from, then the horizontal offset a party anchor got.
inline constexpr EmuWord kAnchorScratch{0x0200EC86};
// Per monster (+ 2 x monster): the background palette slot its picture got on the text
// layer, and the attribute bits its map words start from.
inline constexpr uint32_t kMonsterPaletteSlot = 0x020080D3;
inline constexpr uint32_t kMonsterMapAttrBase = 0x020080D4;
}  // namespace wram

// Effect routines: waves, picture palette rows, afterimages, take-overs, mode 7, handlers
namespace wram {
// Eight cosine tables of 32 words, table k of amplitude 2k, 64 bytes apart.
inline constexpr uint32_t kStandardWaveTables = 0x0200E794;
// The scale factor of the mode-7 matrix; 0xFF once an effect picture is loaded.
inline constexpr EmuByte kEffectMatrixRadius{0x0200E9C5};
}  // namespace wram

// Effect pictures and colours
namespace wram {
// Six tint records of three levels (red, green, blue; 0-31 each), record n at + 3 n.
inline constexpr uint32_t kAnimTintLevels = 0x02008893;
// Record 4: the levels by which the colour fade darkens the sprite colours and monsters.
inline constexpr uint32_t kBattleBlendLevels = kAnimTintLevels + 3 * 4;
}  // namespace wram
// Attack steps, battle messages and the message window colour ramp
namespace wram {
// Per party member (stride 32, byte 23 of its display record): bit 0 flips at every nudge.
inline constexpr uint32_t kMemberNudgeFlag = 0x02002EC5;
// The battle message window's tile buffer: four rows of 256 bytes.
inline constexpr uint32_t kMessageTileBuffer = 0x0200E314;
}  // namespace wram

// Line table, video register and colour line opcodes
namespace wram {
// Lines left in the ramp the line stretch builds; one fewer after every build.
inline constexpr EmuWord kLineStretchCount{0x0200E9A5};
// The colour line wave: its start index into the 32-step wave (low five bits), stepped once
// a build, and its level (bits 5-7 also pick the first colour component of the
// changing-component waves).
inline constexpr EmuByte kColourLinePhase{0x02006280};
inline constexpr EmuByte kColourLineLevel{0x02006281};
}  // namespace wram

// Slot motion, figure and sprite-state opcodes
namespace wram {
// One saved battle figure, shared by every slot: its side flag and its attribute byte.
inline constexpr EmuByte kFigureSaveSide{0x02006082};
inline constexpr EmuByte kFigureSaveAttribute{0x02006083};
// The screen wave's work bytes: the 64 bytes from kFadeWaveAngle; a level byte and the
// centre the opcodes place (x and line words) inside them.
inline constexpr uint32_t kWaveEffectBytes = 64;
inline constexpr EmuByte kWaveEffectLevel{0x02005F4E};
inline constexpr EmuWord kWaveEffectCentreY{0x02005F5F};
inline constexpr EmuWord kWaveEffectCentreX{0x02005F6F};
// Per monster (stride 2): the displacement words that the line motion walks.
inline constexpr uint32_t kMonFigDispX = 0x0200807F;
inline constexpr uint32_t kMonFigDispY = 0x0200808B;
// The party member whose battle graphic the sheet update looks at next (AND 3).
inline constexpr EmuByte kSheetUpdateMember{0x02007B4B};
}  // namespace wram

// Screen transform, layer and window opcodes
namespace wram {
// The falling lines, 32 words 4 bytes apart each, kept inside entries 32-95 of the first line
// offset table (kBtlLayerScrollTable): the effect and those entries exclude each other.
inline constexpr uint32_t kFallingSpeeds = kBtlLayerScrollTable + 0x80;
inline constexpr uint32_t kFallingDelays = kBtlLayerScrollTable + 0x100;
}  // namespace wram
// Slot placement, wave, figure and party opcodes
namespace wram {
// The largest heading change per step of the steered flight, and the count that paces its
// growth.
inline constexpr EmuByte kAnimTurnLimit{0x02006080};
inline constexpr EmuByte kAnimTurnRampCount{0x02006081};
// Party figure positions saved while a figure stands on a slot's point (+ 2 x figure, 0-3).
inline constexpr uint32_t kPartySavedPositionX = 0x02006229;
inline constexpr uint32_t kPartySavedPositionY = 0x02006231;
// The monster lifted out of place: its vertical position before, and its offset (2 x monster).
inline constexpr EmuWord kLiftedMonsterSavedY{0x0200EC89};
inline constexpr EmuWord kLiftedMonsterOffset{0x0200EC8B};
}  // namespace wram
namespace wram::btl {
// The two points of a straight motion (x, y bytes) and the heading from the first to the
// second.
inline constexpr EmuByte kMotionStartX{0x0200007D};
inline constexpr EmuByte kMotionStartY{0x0200007E};
inline constexpr EmuByte kMotionEndX{0x0200007F};
inline constexpr EmuByte kMotionEndY{0x02000080};
inline constexpr EmuByte kMotionHeading{0x02000085};
}  // namespace wram::btl
// Animation playback loop and picture channels
namespace wram {
// Slots counted running in the current frame of the playback loop.
inline constexpr EmuByte kAnimActiveCount{0x02007AE7};
// Non-zero: the figure draw order is not re-sorted after each animation frame.
inline constexpr EmuByte kAnimKeepFigureOrder{0x020062A5};
// Bank bytes of the two picture channels' frame source addresses (always 0x7F).
inline constexpr EmuByte kAnimPicture1Bank{0x02007AEF};
inline constexpr EmuByte kAnimPicture2Bank{0x02007AFB};
}  // namespace wram
// Battle animation colour and layer effects
namespace wram {
// Each party figure's saved base position (x word, then y word), 4 bytes a figure.
inline constexpr uint32_t kAnimFigureSave = 0x02006209;
// Battle display state bits; the animations clear bit 0.
inline constexpr EmuByte kBattleFlagsF52{0x02002F52};
}  // namespace wram
// Battle animation lines and windows
namespace wram {
// The line block: two points (x, y bytes), then from the first point to the second the
// direction of each axis (1, 0xFF, or 0 when equal) and the distance along it. The line
// set-up commands and the triangle's edge tracer share it.
inline constexpr EmuByte kAnimLineX0{0x0200611F};
inline constexpr EmuByte kAnimLineY0{0x02006120};
inline constexpr EmuByte kAnimLineX1{0x02006121};
inline constexpr EmuByte kAnimLineY1{0x02006122};
inline constexpr EmuByte kAnimLineStepX{0x02006123};
inline constexpr EmuByte kAnimLineStepY{0x02006124};
inline constexpr EmuByte kAnimLineDistX{0x02006125};
inline constexpr EmuByte kAnimLineDistY{0x02006126};
// The rotating triangle's radius (sine factor) and angle; its position and corners are
// kTriangleScreenX, kTrianglePlacement and kTriangleVertices.
inline constexpr EmuByte kAnimTriangleRadius{0x02006129};
inline constexpr EmuByte kAnimTriangleAngle{0x0200612A};
// The first eight bytes of the window shape parameters as the animation commands set them:
// radius (kShapeSize), centre x and y, the upper limits of radius, x and y for the stepping
// commands, the further parameter (kShapeWaveAmplitude) and the direction (kShapeWavePhase).
inline constexpr uint32_t kAnimShapeParams = kShapeSize.address;
inline constexpr EmuByte kAnimShapeX{kShapeCentreX.address};
inline constexpr EmuByte kAnimShapeY{kShapePlacement.address};
inline constexpr EmuByte kAnimShapeRadiusLimit{0x020095EB};
inline constexpr EmuByte kAnimShapeXLimit{0x020095EC};
inline constexpr EmuByte kAnimShapeYLimit{0x020095ED};
}  // namespace wram
// Battle animation motion
namespace wram {
// 32 x 32 words: the distance of cell row x 32 + column (8 x 8 pixels), filled at the
// battle screen's set-up.
inline constexpr uint32_t kAnimDistanceTable = 0x0200F800;
// 0 or 4: a figure step moves the slot's from-point (0) or its to-point (4) with it.
inline constexpr EmuWord kAnimPointSelect{0x020064AF};
// The shared ellipse of the offset orbit, inside the screen wave's work bytes: radii, the
// angles of its two terms, its centre, and the phase of the line ring it rotates into the
// layer-1 line table.
inline constexpr EmuByte kOrbitRadiusX{kFadeWaveAngle.address + 0x30};
inline constexpr EmuByte kOrbitRadiusY{kFadeWaveAngle.address + 0x20};
inline constexpr EmuByte kOrbitAngleX = kWaveEffectLevel;
inline constexpr EmuByte kOrbitAngleY = kFadeWaveAngle;
inline constexpr EmuWord kOrbitCentreX = kWaveEffectCentreX;
inline constexpr EmuWord kOrbitCentreY = kWaveEffectCentreY;
inline constexpr EmuByte kOrbitRingPhase{kFadeWaveAngle.address + 0x34};
inline constexpr uint32_t kOrbitLineRing = kBtlLayerScrollTable + 0x100;  // 256 bytes
}  // namespace wram
