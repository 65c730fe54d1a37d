// What the party leader does besides walking: talking to the object it faces (or across a
// counter), the rules that decide whether a talk starts or only the action bubble shows,
// and opening the treasure it faces.
#pragma once

#include <cstdint>

extern "C" {
// Per leader-movement frame: starts the talk with the faced object when the rules allow it.
void ObjLeaderTalk();
// Per leader-movement frame, after the talk: prompts for or opens the faced treasure.
void ObjOpenTreasure();

// 1: the talk attempt ends without any prompt; 0: go on. Sets or clears UiFlags 0x08, 0x10,
// 0x20 and 0x40 and the blow icon mode for the object's event script address.
int ObjTalkScriptRules(int script, int pressed);
// 1: the talk must not start this frame (the bubble is shown or suppressed); 0: it starts.
int ObjTalkPrompt(int pressed);

// The number the next message prints (money found).
extern uint16_t MessageNumberArg;
// MessageNumberArg := Y (16 bits); returns with A = 0.
void ObjSetMessageNumber();
}

namespace obj {
// The treasure tables of the ROM image: a 16-bit offset per map number into the 5-byte
// records, word m + 1 ending map m's records. The index holds 432 words and the records
// follow at once, so only maps below 431 have an end word of their own.
inline constexpr uint32_t kTreasureMapIndex = 0x0862B2BC;
inline constexpr uint32_t kTreasureRecords = 0x0862B61C;
inline constexpr uint32_t kTreasureIndexedMaps = 431;
inline constexpr uint32_t kTreasureRecordSize = 5;

struct TreasureRecord {
    uint8_t column;
    uint8_t row;
    uint16_t word;    // bits 0-8 the flag, 15 money, 14 item, 13 monster, 10 item + 256
    uint8_t content;  // money / 100, the item's low 8 bits, or the formation
};

// The record offsets (from kTreasureRecords) of map `map`: whole records from `first` while
// offset + 5 <= `end`. A map without treasures, a map from 431 on, an end below the start
// or a span that is no multiple of 5 yields no record past the last whole one.
struct TreasureSpan {
    uint32_t first;
    uint32_t end;
};
TreasureSpan TreasureSpanOf(uint32_t map);
TreasureRecord ReadTreasureRecord(uint32_t offset);
// The first record of the map on (column, row); false when there is none.
bool FindTreasureAt(uint32_t map, uint8_t column, uint8_t row, TreasureRecord* found);
// Treasure flag n (0-511) in the flag bytes at 0x02001E40.
bool TreasureOpened(uint32_t n);
}  // namespace obj
