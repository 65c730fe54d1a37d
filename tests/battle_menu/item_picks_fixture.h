// Test support of the item and hand picks: an item block builder over the port's work
// area (the battle item list's 288 five-byte records by 9-bit item id, and the eight hand
// records behind them), the pick's work RAM, and stand-ins that let the pending lookups
// (the free record, the command record offset) leave what the real ones leave.
#pragma once

#include <cstdint>
#include <vector>

#include "battle_menu/menu_frame_driver.h"
#include "common/pending_call.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace itempicks {

using Bytes = std::vector<uint8_t>;

inline constexpr uint32_t kRecords = 288;
inline constexpr uint32_t kListBytes = 1440, kFirstHands = 1440, kSecondHands = 1460, kAreaBytes = 1480;
inline constexpr uint32_t kActing = 0x0200629D;
inline constexpr uint32_t kTops = 0x0200891B, kColumns = 0x0200891F, kRows = 0x02008923;
inline constexpr uint32_t kHeldHand = 0x02007AD3, kHeld = 0x02007AD5, kHeldOffset = 0x02007AD6;
inline constexpr uint32_t kCurrentOffset = 0x02007AD8;
inline constexpr uint32_t kEntryMarker = 0x02007B82, kEntryMarkerX = 0x02007B83, kEntryMarkerY = 0x02007B84;
inline constexpr uint32_t kHandMarker = 0x02007B88, kHandMarkerX = 0x02007B89, kHandMarkerY = 0x02007B8A;
inline constexpr uint32_t kHeldView = 0x020088E0, kHeldViewId = 0x020088E1, kHeldViewAttributes = 0x020088E2;
inline constexpr uint32_t kEquipChanged = 0x02002F30, kHandRule = 0x02002E6E;
inline constexpr uint32_t kStateByte = 0x02007B95, kNextState = 0x02007B96;
inline constexpr uint32_t kRefusalSound = 0x02000095, kConfirmSound = 0x02000096;
inline const Bytes kFree{0xFF, 0x80, 0x00, 0x00, 0x00};

// One item record: a 9-bit id and a count; byte 1 the attributes (0x08 and 0x10 the hand
// classes, 0x80 not usable from the menu), byte 2 the targeting byte, byte 4 the party
// slots that may not hold it.
struct Item {
    uint16_t id;
    uint8_t count = 1;
    uint8_t attributes = 0x18;
    uint8_t targeting = 0x41;
    uint8_t refusedSlots = 0;
    Bytes Record() const {
        return {static_cast<uint8_t>(id), attributes, targeting,
                static_cast<uint8_t>((id & 0x100 ? 0x80 : 0) | (count & 0x7F)), refusedSlots};
    }
};

class ItemPicksTest : public menutest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        PendingReset();
        for (uint32_t i = 0; i < kAreaBytes; ++i) saved_.push_back(Host(i));
        for (uint32_t r = 0; r < kRecords; ++r) PutBytes(5 * r, kFree);
        for (uint32_t h = 0; h < 8; ++h) PutBytes(kFirstHands + 5 * h, kFree);
    }
    void TearDown() override {
        for (uint32_t i = 0; i < kAreaBytes; ++i) EmuWrite8(EmuGetWorkArea() + i, saved_[i], 0);
        MenuTest::TearDown();
    }

    static uint8_t Host(uint32_t offset) { return EmuRead8(EmuGetWorkArea() + offset, 0); }
    static void PutBytes(uint32_t offset, const Bytes& bytes) {
        for (uint32_t k = 0; k < bytes.size(); ++k) EmuWrite8(EmuGetWorkArea() + offset + k, bytes[k], 0);
    }
    static Bytes GetBytes(uint32_t offset) {
        Bytes out;
        for (uint32_t k = 0; k < 5; ++k) out.push_back(Host(offset + k));
        return out;
    }
    // List record r (offset 5 r) and hand h (0 first, 1 second) of party slot s.
    static void Put(uint32_t r, const Item& item) { PutBytes(5 * r, item.Record()); }
    static Bytes Record(uint32_t r) { return GetBytes(5 * r); }
    static uint32_t HandOffset(uint32_t s, uint32_t h) { return (h ? kSecondHands : kFirstHands) + 5 * s; }
    static void PutHand(uint32_t s, uint32_t h, const Item& item) { PutBytes(HandOffset(s, h), item.Record()); }
    static Bytes Hand(uint32_t s, uint32_t h) { return GetBytes(HandOffset(s, h)); }
    // Every record from `from` on in use by items no test looks for (ids 0x1F0 upward).
    static void FillFrom(uint32_t from) {
        for (uint32_t r = from; r < kRecords; ++r) Put(r, {static_cast<uint16_t>(0x1F0 + r % 8), 5});
    }
    // All 1480 bytes of the area, to show that a refusal changes nothing.
    static Bytes Area() {
        Bytes out;
        for (uint32_t i = 0; i < kAreaBytes; ++i) out.push_back(Host(i));
        return out;
    }

    // The acting party slot and its item list cursor (top, column, row).
    static void Acting(uint32_t slot) { EmuMapWrite16(kActing, slot); }
    static void ListCursor(uint32_t slot, uint32_t top, uint32_t column, uint32_t row) {
        EmuMapWrite8(kTops + slot, top);
        EmuMapWrite8(kColumns + slot, column);
        EmuMapWrite8(kRows + slot, row);
    }

private:
    Bytes saved_;
};

}  // namespace itempicks
