// What the stat rule and the field item and spell rules share: the record tables and the
// bridge that runs a rule for the menus.
#pragma once

#include <cstdint>

#include "machine/memory_map.h"

namespace btl_rules {

// The 30-byte item records, item id i at + 30 i.
inline constexpr uint32_t kItemRecords = 0x0862CC64;
inline constexpr uint32_t kItemRecordSize = 30;
// The 16 character records: 37 bytes each from offset 0x1600 of work RAM; the image's
// table of their offsets, one word per character.
inline constexpr uint32_t kCharacters = 16;
inline constexpr uint32_t kFirstRecord = 0x1600;
inline constexpr uint32_t kCharacterRecordSize = 37;
inline constexpr uint32_t kCharacterRecordOffsets = 0x087109AC;
// Bytes of a character record that the rules read and write.
inline constexpr uint32_t kCurrentHp = 9, kMaxHp = 11, kCurrentMp = 13, kMaxMp = 15;
inline constexpr uint32_t kFirstStatus = 20, kSecondStatus = 21;
// The most HP and MP an effective maximum may be.
inline constexpr uint32_t kHpCap = 9999, kMpCap = 999;

// Byte or word k of the character record at `offset` from 0x02000000.
inline EmuByte RecordByte(uint32_t offset, uint32_t k) { return EmuByte{kEmuWorkRamBase + offset + k}; }
inline EmuWord RecordWord(uint32_t offset, uint32_t k) { return EmuWord{kEmuWorkRamBase + offset + k}; }

// Pushes the data bank and the flags, gives X and Y a high byte of 0 and sets the bank to
// 0x7E, as the rules do on entry; LeaveRuleBank pulls the flags and the bank back.
void EnterRuleBank();
void LeaveRuleBank();

// The bridge of the menus: the ten CPU-state globals saved on the value stack, the game's
// context restored, the rule run, the globals given back.
void RunBridged(void (*rule)());

// The target in RuleTargetCell: X := 2 x target, Y := its record offset from the image's
// table, which `offset` receives too. False, with a note on stderr, for a target above 15
// or a word that names no character record: the bridge then changes nothing.
bool EnterTarget(uint32_t* offset);

// A current HP or MP word raised by a restored amount, whole, just before its clamp: a sum
// past 65535 is held there (a note on stderr) rather than wrapped below the maximum.
void AddBeforeClamp(EmuWord value, uint32_t amount);

}  // namespace btl_rules
