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

// Combatant state and statuses
// Per-combatant arrays are given by their base: combatant X's element lies at base + X
// (X = 0, 2, 4, 6 party members, 8 to 18 monsters).
namespace wram {
inline constexpr EmuWord kOwnBit{0x02003018};             // party bits low byte, monster bits high
inline constexpr EmuByte kFlagByte{0x02003AA0};           // bit 0 present, bit 7 turn due
inline constexpr EmuByte kSecondFlagByte{0x02003AA1};     // bit 0 ring B, bit 6 turn reset, bit 7 hand-over
inline constexpr EmuWord kStatusWord1{0x02003EE4};
inline constexpr EmuWord kStatusWord2{0x02003EF8};
inline constexpr EmuWord kFirstPoolCurrent{0x02003BF4};
inline constexpr EmuWord kFirstPoolMaximum{0x02003C1C};
inline constexpr EmuWord kSecondPool{0x02003C08};         // what list costs are measured against
inline constexpr EmuByte kUpdateRequest{0x02003204};      // one pending recomputation per bit
inline constexpr EmuByte kSecondRequest{0x02003205};      // bit 1 triggered actions, bit 7 input allowed
inline constexpr EmuByte kPartySlotId{0x02003ED8};
inline constexpr EmuWord kTurnGauge{0x02003218};          // high byte 0 once filled
inline constexpr EmuWord kWaitGauge{0x02003AB4};
inline constexpr EmuByte kCommandValueSum{0x0200322C};    // limit of the wait gauge's high byte
inline constexpr EmuByte kPreviewRequest{0x020032E0};     // bit 7: keep a preview of new status words
inline constexpr uint32_t kActionQueueHeads = 0x020032CC;  // + combatant; bit 7: the chain is empty
inline constexpr EmuByte kOwnScriptHigh{0x02003255};      // bit 7 clear: a script of its own
inline constexpr EmuByte kReadyGate{0x02003359};          // bit 7 tested with the pair-C back byte
inline constexpr EmuByte kTimerByte{0x02003B05};
inline constexpr EmuWord kTurnFlags{0x02003E4C};          // turn flag byte, second turn flag byte
// Partner links: the forward byte names X's partner, the back byte the combatant whose
// partner X is; 0xFF none. Bit 7 of a pair-A byte marks the link for ending.
inline constexpr EmuByte kPairABack{0x020032B8};
inline constexpr EmuByte kPairAForward{0x020032B9};
inline constexpr EmuByte kPairBForward{0x0200336C};
inline constexpr EmuByte kPairBBack{0x0200336D};
inline constexpr EmuByte kPairCForward{0x02003394};
inline constexpr EmuByte kPairCBack{0x02003395};

// Status requests and the change masks of the two status words.
inline constexpr EmuWord kSetRequest1{0x02003DD4};
inline constexpr EmuWord kSetRequest2{0x02003DE8};
inline constexpr EmuWord kClearRequest1{0x02003DFC};
inline constexpr EmuWord kClearRequest2{0x02003E10};
inline constexpr EmuWord kStatusSet1{0x0200331C};
inline constexpr EmuWord kStatusSet2{0x02003330};
inline constexpr EmuWord kPreviewStatus1{0x02003E60};
inline constexpr EmuWord kPreviewStatus2{0x02003E74};
inline constexpr EmuByte kStatusCountdownA{0x02003CF9};
inline constexpr EmuByte kStatusCountdownB{0x02003AF1};
inline constexpr EmuByte kStatusCountdownC{0x02003F0C};
inline constexpr EmuByte kStatusCountdownD{0x02003F0D};

// A party member's battle values, copied from the stat block.
inline constexpr EmuWord kStatBlock{0x020011A0};
inline constexpr EmuByte kSpeedByte{0x02003B19};
inline constexpr EmuWord kMaskWord{0x02003C6C};           // bits 0xEE78 narrow the status sets
inline constexpr EmuWord kCommandBits{0x02003BA4};
inline constexpr EmuWord kStatBits{0x02003C58};           // bit 0 extra byte 0x4E; high byte triggered actions
inline constexpr EmuWord kResistBits{0x02003BCC};         // bit 11 removes bit 2 of the first status set
inline constexpr EmuWord kListPointer{0x0200302C};        // 89 four-byte list entries
inline constexpr EmuByte kMemberFlags{0x02003A21};        // bit 7 from stat bit 5
inline constexpr EmuByte kPartySlotRecord{0x02002EAE};    // + 16 X: 10 for stat byte 0x9F
inline constexpr EmuByte kSlotStatBit4{0x02002E6E};       // + X / 2
inline constexpr EmuByte kPartyStatusUnion{0x02003A6D};
inline constexpr EmuByte kBattleSetUpFlags{0x02003EBB};   // bit 2 removes bit 11 of the second status set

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
inline constexpr EmuByte kReadinessStop{0x02003A97};

// The turn rings: 256 combatant bytes each, with 8-bit read and write positions.
inline constexpr uint32_t kCombatantRingA = 0x02003720;
inline constexpr EmuByte kRingAReadIndex{0x02003A64};
inline constexpr EmuByte kRingAWriteIndex{0x02003A65};
inline constexpr uint32_t kCombatantRingB = 0x02003820;
inline constexpr EmuByte kRingBReadIndex{0x02003A66};
inline constexpr EmuByte kRingBWriteIndex{0x02003A67};

// Command and list availability.
inline constexpr uint32_t kBattleMenus = 0x0200202E;      // four 3-byte entries per party slot
inline constexpr EmuByte kRedrawSet{0x02003A58};
inline constexpr EmuByte kListEntry0Disabled{0x02003F2E};
inline constexpr EmuByte kCostBound{0x02003A4C};
inline constexpr EmuByte kMeterByte{0x02001CF6};
inline constexpr uint32_t kRomCommandTable = 0x0862A5D8;  // 2 bytes per command
}  // namespace wram

// The battle's direct page: its own in time (saved around the battle), so its places are
// checked apart from the field's.
namespace wram::bdp {
inline constexpr EmuByte kSlotArgument{0x02000010};
inline constexpr EmuWord kTargetMask{0x020000B8};
inline constexpr EmuWord kScratch{0x020000EE};            // the byte 0x020000EF is its high half
inline constexpr EmuWord kPassShift{0x020000F0};
inline constexpr EmuWord kClearBits1{0x020000F4};
inline constexpr EmuWord kClearBits2{0x020000F6};
inline constexpr EmuWord kStatusCopy1{0x020000F8};
inline constexpr EmuWord kStatusCopy2{0x020000FA};
inline constexpr EmuWord kSetBits1{0x020000FC};
inline constexpr EmuWord kSetBits2{0x020000FE};
}  // namespace wram::bdp
