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

// Action queue, rings and display records
namespace wram {
// The action pool: 128 entries; entry e has a link byte and, at + 2e, three data fields.
// A link with bit 7 set marks a free entry; a list's tail links to itself.
inline constexpr uint32_t kActionEntryLinks = 0x02003184;    // + e
inline constexpr uint32_t kActionEntryWords = 0x02003420;    // + 2e: command, argument
inline constexpr uint32_t kActionEntryTargets = 0x02003520;  // + 2e: target mask
inline constexpr uint32_t kActionEntryWaits = 0x02003620;    // + 2e: wait byte
inline constexpr uint32_t kActionPoolEntries = 128;
// List heads, 0xFF for an empty list.
inline constexpr EmuByte kGlobalQueueHead{0x0200340A};
inline constexpr uint32_t kActionQueueHeads = 0x020032CC;    // + combatant
inline constexpr uint32_t kFollowUpQueueHeads = 0x020032CD;  // + combatant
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

// The party display block: six word arrays of the four party slots (+ 2 x slot).
inline constexpr uint32_t kDisplayFirstPool = 0x02002E78;
inline constexpr uint32_t kDisplayFirstPoolMaximum = 0x02002E80;
inline constexpr uint32_t kDisplaySecondPool = 0x02002E88;
inline constexpr uint32_t kDisplaySecondPoolMaximum = 0x02002E90;
inline constexpr uint32_t kDisplayStatusWord1 = 0x02002E98;
inline constexpr uint32_t kDisplayStatusWord2 = 0x02002EA0;
// The combatants' pools (+ combatant): maxima and the second pool.
inline constexpr EmuWord kFirstPoolMaximum{0x02003C1C};
inline constexpr EmuWord kSecondPool{0x02003C08};
inline constexpr EmuWord kSecondPoolMaximum{0x02003C30};
}  // namespace wram
