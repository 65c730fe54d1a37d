// Field event triggers: the tile the party leader stands on may start an event script.
// Three sources are matched in order: the port's extra trigger list, one fixed trigger,
// and the game's trigger table in the ROM image.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "screens/field_overlay_bridges.h"
#include "game/field/field_events.h"
#include "game/field/field_game.h"
#include "machine/bios.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/wram.h"
#include "native/field_mode.h"
#include "render/mosaic.h"
#include "screens/field_overlays.h"
#include "store/run_state.h"
#include "wram/events.h"
#include "wram/field.h"

namespace {

// The game's trigger table: a directory of 16-bit offsets (one per map, and one past the
// last) followed by 5-byte entries {x, y, script offset word, bank byte}.
constexpr uint32_t kTriggerTable = 0x085F5EF0;
constexpr uint16_t kFirstListOnlyMap = 415;  // maps 415 and up have no table entries
constexpr uint32_t kTableEntryBytes = 5;

// A row of the extra trigger list: map word, x, y, script offset word, bank byte, 0.
using ExtraTriggerEntry = uint8_t[8];
constexpr uint32_t kExtraTriggerEntryBytes = sizeof(ExtraTriggerEntry);

// The rows the program carries itself (the list's first row, the first row of map 415 and
// its last row), then the end entry; a registered list replaces them.
constexpr uint8_t kBuiltInExtraTriggers[] = {
    98, 0, 10, 32, 0x58, 0x39, 3, 0,
    0x9F, 0x01, 5, 9, 0xC3, 0xEE, 2, 0,
    81, 0, 28, 9, 0x84, 0x8B, 4, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
};

std::vector<uint8_t> BuiltInExtraTriggers() {
    return std::vector<uint8_t>(std::begin(kBuiltInExtraTriggers), std::end(kBuiltInExtraTriggers));
}

// The list, rows then its end entry (map 0).
std::vector<uint8_t>& ExtraList() {
    static std::vector<uint8_t> list = BuiltInExtraTriggers();
    return list;
}

// The fixed trigger of FldCheckExtraTrigger, in the same row layout.
constexpr uint16_t kFixedTriggerMap = 385;
constexpr uint8_t kFixedTriggerX = 7;
constexpr uint8_t kFixedTriggerY = 6;
constexpr uint16_t kFixedTriggerScript = 0x2DC8;
constexpr uint8_t kFixedTriggerBank = 1;

// UiFlags masks of the event-start classes.
constexpr uint32_t kUiFlagBlowIcon = 2;
constexpr uint32_t kUiFlagClass8 = 8;
constexpr uint32_t kUiFlagClass16 = 16;
constexpr uint32_t kUiFlagClass32 = 32;
constexpr uint32_t kUiFlagClass64 = 64;
constexpr uint32_t kUiFlagNoPartyChange = 256;

constexpr uint16_t kClass32Scripts[] = {0x30C5, 0x30E3, 0x3101, 0x311F, 0x47A4, 0x4889};
constexpr uint16_t kClass8Scripts[] = {
    0x13AF, 0x2B2A, 0x2AC0, 0x2BA8, 0x2DB1, 0x2C4D, 0x2DC8, 0x2ADE, 0x2C64, 0x2D14, 0x2D8D,
    0x2C82, 0x91E6, 0x9262, 0x9213, 0x9240, 0x7749, 0x772B, 0x7767, 0x7647, 0x7655, 0x75B1,
    0x75BF, 0x755B, 0x7569, 0x7577, 0x13BC, 0x138E, 0x49A1, 0x49C5, 0x497D,
};
constexpr uint16_t kNoPartyChangeScript = 0xF0F2;

template <size_t N>
bool Listed(const uint16_t (&list)[N], uint16_t s) {
    return std::find(list, list + N, s) != list + N;
}

bool Flag(uint32_t n) { return EmuTestEventFlag(n) != 0; }
bool PortFlag(uint32_t n) { return (EmuMapRead8(kEmuPortFlagArray + (n >> 3)) & (1u << (n & 7))) != 0; }

// Whether a script not listed in a class gets mask 64 (its condition row); scripts
// without a row never do.
bool Class64Condition(uint16_t s) {
    switch (s) {
        case 0x0021: return !Flag(18) || Flag(363) || Flag(24);
        case 0x046B: return !Flag(432) || PortFlag(62) || PortFlag(63) || PortFlag(64);
        case 0x4DBC: return !(Flag(432) && Flag(595) && !Flag(576));
        case 0x75EC: return Flag(627);
        case 0xB129:
            return Flag(496) || !Flag(432) || (Flag(32) && !Flag(118) && Flag(107)) || (!Flag(32) && !Flag(25));
        case 0xF528: return (!Flag(122) && !Flag(367)) || (Flag(122) && !Flag(157) && !Flag(374));
        default: return false;
    }
}

uint16_t LeaderTileWord() { return static_cast<uint16_t>(wram::kPartyTileX.Get() | wram::kPartyTileY.Get() << 8); }

// The leader stands exactly on a tile: no fraction, no pixel remainder.
bool LeaderOnTile(uint16_t leader) {
    return (EmuMapRead8(fld::ObjectByte(leader, fld::kObjX)) & 0x0F) == 0 &&
           EmuMapRead8(fld::ObjectByte(leader, fld::kObjXFraction)) == 0 &&
           (EmuMapRead8(fld::ObjectByte(leader, fld::kObjY)) & 0x0F) == 0 &&
           EmuMapRead8(fld::ObjectByte(leader, fld::kObjYFraction)) == 0;
}

void StopLeader(uint16_t leader) {
    EmuMapWrite16(fld::ObjectByte(leader, fld::kObjSpeedX), 0);
    EmuMapWrite16(fld::ObjectByte(leader, fld::kObjSpeedY), 0);
}

// Script offset, classification, start copy, the leader stopped, then the bank.
void PointEventAt(uint16_t offset, uint8_t bankByte) {
    EmuMapWrite16(wram::kEventAddressLow.address, offset);
    FldClassifyEventStart(offset);
    wram::kEventLoopStartOffset1.Set(offset);
    StopLeader(fld::LeaderOffset());
    const uint8_t bank = static_cast<uint8_t>(fld::EventScriptBank() + bankByte);
    wram::kEventAddressHigh.Set(bank);
    wram::kEventLoopStartBank1.Set(bank);
}

// The common event start of every trigger: the leader is held by the event.
void StartTriggeredEvent() {
    const uint16_t leader = fld::LeaderOffset();
    EmuMapWrite8(fld::ObjectByte(leader, fld::kObjEventByte), 0);
    wram::kExitMarker.Low().Set(1);
    fld::ArmEventCallStack();
    const uint32_t control = fld::ObjectByte(leader, fld::kObjControl);
    EmuMapWrite8(fld::ObjectByte(leader, fld::kObjSavedControl), EmuMapRead8(control));
    EmuMapWrite8(control, 4);
    emu::CallNative(NFldFollowLeaderScroll);
    FldRestoreWindowLineTables();
}

void EndWithoutTrigger() { EmuSetA(0); }

}  // namespace

int FldExtraTriggerCount() { return static_cast<int>(ExtraList().size() / kExtraTriggerEntryBytes) - 1; }

bool FldExtraTriggerListed(uint16_t map, uint16_t cell) {
    const std::vector<uint8_t>& list = ExtraList();
    for (size_t at = 0; (list[at] | list[at + 1] << 8) != 0; at += kExtraTriggerEntryBytes)
        if ((list[at] | list[at + 1] << 8) == map && (list[at + 2] | list[at + 3] << 8) == cell) return true;
    return false;
}

extern "C" {

int FldSetExtraTriggerList(const uint8_t* rows, int count) {
    if (count < 0 || count > kFldExtraTriggerCapacity || (rows == nullptr && count != 0)) {
        std::fprintf(stderr, "FldSetExtraTriggerList: refused a list of %d rows\n", count);
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        const uint8_t* r = rows + kExtraTriggerEntryBytes * i;
        if ((r[0] | r[1] << 8) == 0 || r[7] != 0) {
            std::fprintf(stderr, "FldSetExtraTriggerList: row %d is not a trigger row\n", i);
            return -1;
        }
    }
    std::vector<uint8_t> list(rows, rows + kExtraTriggerEntryBytes * count);
    list.resize(list.size() + kExtraTriggerEntryBytes, 0);  // the end entry
    ExtraList().swap(list);
    return 0;
}

void FldCheckEventTriggers() {
    if (AppFocusState == kAppFocusLost) return;

    const uint16_t leader = fld::LeaderOffset();
    if (wram::kMapLoadPending.Get() != 0 || wram::kMainMenuRequest.Get() != 0 || !LeaderOnTile(leader) ||
        !fld::EventIsIdle() || (EmuMapRead8(fld::ObjectByte(leader, fld::kObjControl)) & 0x0F) != 2)
        return EndWithoutTrigger();

    const uint16_t map = wram::kFieldMapNumber.Get();
    const uint16_t tile = LeaderTileWord();

    const std::vector<uint8_t>& list = ExtraList();
    for (size_t at = 0; (list[at] | list[at + 1] << 8) != 0; at += kExtraTriggerEntryBytes) {
        const uint8_t* row = &list[at];
        if ((row[0] | row[1] << 8) != map || (row[2] | row[3] << 8) != tile) continue;
        GfxSetMosaicEventKey(row + 4);
        PointEventAt(static_cast<uint16_t>(row[4] | row[5] << 8), row[6]);
        return StartTriggeredEvent();
    }

    UiClearFlags(kUiFlagClass8);
    if (map >= kFirstListOnlyMap) return EndWithoutTrigger();
    const uint32_t start = EmuMapRead16(kTriggerTable + 2u * map);
    const uint32_t end = EmuMapRead16(kTriggerTable + 2u * map + 2);
    wram::kScratch1E.Set(end);
    if (start == end) return EndWithoutTrigger();

    if (FldCheckExtraTrigger(map, wram::kPartyTileX.Get(), wram::kPartyTileY.Get()) == 1)
        return StartTriggeredEvent();

    // A damaged directory (entries not ending exactly at the end offset, or an end before
    // the start) stops the scan at the end instead of running on through the image.
    for (uint32_t x = start; x < end; x += kTableEntryBytes) {
        if (EmuMapRead16(kTriggerTable + x) != tile) continue;
        PointEventAt(EmuMapRead16(kTriggerTable + x + 2), EmuMapRead8(kTriggerTable + x + 4));
        return StartTriggeredEvent();
    }
    EndWithoutTrigger();
}

void FldRestoreBuiltInExtraTriggers() { ExtraList() = BuiltInExtraTriggers(); }

int FldCheckExtraTrigger(int map, int x, int y) {
    if (map != kFixedTriggerMap || x != kFixedTriggerX || y != kFixedTriggerY) return 0;
    EmuMapWrite16(wram::kEventAddressLow.address, kFixedTriggerScript);
    wram::kEventLoopStartOffset1.Set(kFixedTriggerScript);
    FldClassifyEventStart(kFixedTriggerScript);
    StopLeader(fld::LeaderOffset());
    const uint8_t bank = static_cast<uint8_t>(fld::EventScriptBank() + kFixedTriggerBank);
    wram::kEventAddressHigh.Set(bank);
    wram::kEventLoopStartBank1.Set(bank);
    return 1;
}

void FldClassifyEventStart(int scriptOffset) {
    const uint16_t s = static_cast<uint16_t>(scriptOffset);
    UiClearFlags(kUiFlagClass32);
    UiClearFlags(kUiFlagClass64);
    UiClearFlags(kUiFlagBlowIcon);
    UiClearFlags(kUiFlagNoPartyChange);
    EmuSetBlowIconMode(0);

    bool listed = false;
    if (Listed(kClass32Scripts, s)) {
        UiSetFlags(kUiFlagClass32);
        EmuSetBlowIconMode(0);
        listed = true;
    }
    if (Listed(kClass8Scripts, s)) {
        UiSetFlags(kUiFlagClass8);
        listed = true;
    }
    if (s == kNoPartyChangeScript) UiSetFlags(kUiFlagNoPartyChange);
    if (!listed && Class64Condition(s)) UiSetFlags(kUiFlagClass64);
    UiSetFlags(kUiFlagClass16);
}

}  // extern "C"
