// Line strips and band exchanges: the two requests through which the window modes change
// what the lower screen lines show, their set-up from the strip and exchange records,
// the per-frame steps that carry them out, and the direct writes of the window line
// tables.
#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle/battle_window_geometry.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

using namespace wram;
namespace dp = wram::btl;  // the battle's direct page

// The low byte of the direct-page scratch word, as the window modes leave it: 0 sets a
// window up in the open order, anything else in the close order.
constexpr EmuByte kOrderFlag = dp::kSlotArgument;
constexpr EmuByte kWindowTransferFlag = kTileAnimBRequest;

constexpr uint32_t kWorkRamBank = 0x7E0000;
constexpr uint32_t kLineTableBytes = 224 * 4;
constexpr uint32_t kStripBytes = 16;
constexpr uint32_t kRowBytes = 16;

// A line strip record: the value pair of its records, the byte offset of its first strip
// and its count of strip pairs.
struct StripRecord {
    uint16_t first, second;
    uint16_t offset;
    uint8_t pairs;
};
constexpr StripRecord kStripRecords[] = {
    {0x0000, 0x0068, 0x25C, 8}, {0x0000, 0x00B8, 0x25C, 8}, {0x0100, 0x00E8, 0x25C, 8},
    {0x0000, 0x0128, 0x25C, 8}, {0x0100, 0x0068, 0x25C, 8}, {0x0100, 0x0128, 0x264, 3},
    {0x0000, 0x00B8, 0x25C, 8}, {0x0000, 0x0128, 0x264, 3}, {0x0100, 0x0128, 0x25C, 3},
    {0x0100, 0x0068, 0x25C, 3}, {0xFFF8, 0xFF68, 0x25C, 4}, {0xFFF8, 0xFF60, 0x27C, 4},
    {0xFFF8, 0xFF58, 0x29C, 4}, {0xFFF8, 0xFF50, 0x2BC, 4}, {0x0000, 0x0000, 0x25C, 4},
    {0x0000, 0x0000, 0x27C, 4}, {0x0000, 0x0000, 0x29C, 4}, {0x0000, 0x0000, 0x2BC, 4},
    {0xFFF0, 0xFFA8, 0x25C, 5}, {0x0000, 0x0000, 0x25C, 5}, {0x0000, 0x0128, 0x25C, 8},
    {0x0000, 0x0068, 0x25C, 8}, {0x0000, 0x00B8, 0x25C, 7}, {0xFFF0, 0xFF68, 0x25C, 4},
    {0x0000, 0x0000, 0x25C, 4}, {0x0000, 0x0068, 0x25C, 8}, {0x0000, 0x0128, 0x25C, 8},
    {0x0100, 0x0068, 0x25C, 8},
};
constexpr uint32_t kStripRecordCount = sizeof kStripRecords / sizeof kStripRecords[0];

// A band exchange record: the stored band, the place in line table 3 and the row count
// r; rows 1 to 2r - 2 of both change places.
struct ExchangeRecord {
    uint16_t band, place;
    uint8_t rows;
};
constexpr ExchangeRecord kExchangeRecords[] = {
    {0x4E76, 0x4D52, 8}, {0x4F76, 0x4D52, 8}, {0x51D6, 0x4D52, 8}, {0x53D6, 0x4D52, 5},
    {0x5476, 0x4D52, 6}, {0x4F76, 0x4D52, 5}, {0x4F86, 0x4D62, 5}, {0x4FA6, 0x4D82, 5},
    {0x4FC6, 0x4DA2, 5}, {0x4F76, 0x4D52, 6}, {0x5096, 0x4D52, 8},
};
constexpr uint32_t kExchangeRecordCount = sizeof kExchangeRecords / sizeof kExchangeRecords[0];

bool saidStripRecord = false, saidExchangeRecord = false;
bool saidStripCount = false, saidStripOutside = false, saidExchangeCount = false;

// EmuBlockMove within bank 0x7E: `bytes` from offset `from` to offset `to`.
void MoveBlock(uint32_t from, uint32_t to, uint32_t bytes) {
    emu::Put<16>(emu::kA, bytes - 1);
    emu::Put<16>(emu::kX, from);
    emu::Put<16>(emu::kY, to);
    EmuBlockMove(kWorkRamBank, kWorkRamBank);
}

constexpr uint32_t Offset(uint32_t address) { return address & 0xFFFF; }

}  // namespace

extern "C" {

void BMenuSetUpScrollStrips() {
    const uint32_t a = emu::Get<8>(emu::kA);
    if (a >= kStripRecordCount) {
        ::btl::LogOnce(saidStripRecord, "line strip record past the strip table: request left as it was");
        return;
    }
    const StripRecord& s = kStripRecords[a];
    kStripFirstValue.Set(s.first);
    kStripSecondValue.Set(s.second);
    kStripPairCount.Set(s.pairs);
    if (kOrderFlag.Get() == 0) {
        // From the middle of the run outward.
        kStripDownOffset.Set(s.offset + kStripBytes * (s.pairs - 1));
        kStripUpOffset.Set(kStripDownOffset.Get() + kStripBytes);
    } else {
        // From both ends of the run inward.
        kStripDownOffset.Set(s.offset + 2 * kStripBytes * s.pairs - kStripBytes);
        kStripUpOffset.Set(s.offset);
    }
    kStripTableSelect.Set(0);
    emu::Put<16>(emu::kA, 0);
}

void BMenuSetUpBandExchange() {
    const uint32_t a = emu::Get<8>(emu::kA);
    if (a >= kExchangeRecordCount) {
        ::btl::LogOnce(saidExchangeRecord, "band exchange record past the exchange table: request left as it was");
        return;
    }
    const ExchangeRecord& e = kExchangeRecords[a];
    const uint32_t r = e.rows;
    kExchangeKept.Set(0);
    if (kOrderFlag.Get() == 0) {
        kExchangeBackSource.Set(e.band + kRowBytes * (r - 1));
        kExchangeForwardSource.Set(e.band + kRowBytes * r);
        kExchangeBackDestination.Set(e.place + kRowBytes * (r - 1));
        kExchangeForwardDestination.Set(e.place + kRowBytes * r);
    } else {
        kExchangeForwardSource.Set(e.band + kRowBytes);
        kExchangeForwardDestination.Set(e.place + kRowBytes);
        kExchangeBackSource.Set(e.band + 2 * kRowBytes * r - 2 * kRowBytes);
        kExchangeBackDestination.Set(e.place + 2 * kRowBytes * r - 2 * kRowBytes);
    }
    kExchangeKeptTo.Set(e.band + kRowBytes);
    kExchangeKeptFrom.Set(e.place + kRowBytes);
    kExchangeKeptLength.Set(2 * kRowBytes * (r - 1) - 1);
    kExchangeSteps.Set(r - 1);
    kExchangeSkip.Set(0);
}

void BMenuWriteScrollStrip() {
    const uint32_t x = emu::Get<16>(emu::kX);
    // A strip that would leave its table is dropped; the records give none.
    if (x + kStripBytes > kLineTableBytes) {
        ::btl::LogOnce(saidStripOutside, "line strip outside its line table skipped");
        return;
    }
    const uint32_t table = kStripTableSelect.Get() != 0 ? kLineTable1 : kLineTable2;
    const uint16_t first = kStripFirstValue.Get(), second = kStripSecondValue.Get();
    for (uint32_t k = 0; k < kStripBytes; k += 4) {
        EmuMapWrite16(table + x + k, first);
        EmuMapWrite16(table + x + k + 2, second);
    }
}

void BMenuDrawScrollStrips() {
    if (kStripRequest.Get() == 0 || kWindowTransferFlag.Get() != 0) return;
    if (kStripPairCount.Get() == 0) {
        // A count of 0 would run 256 pairs far past the table.
        ::btl::LogOnce(saidStripCount, "line strip request with no strip pairs dropped");
    } else {
        do {
            emu::Put<16>(emu::kX, kStripDownOffset.Get());
            BMenuWriteScrollStrip();
            emu::Put<16>(emu::kX, kStripUpOffset.Get());
            BMenuWriteScrollStrip();
            kStripDownOffset.Set(kStripDownOffset.Get() - kStripBytes);
            kStripUpOffset.Set(kStripUpOffset.Get() + kStripBytes);
            kStripPairCount.Set(kStripPairCount.Get() - 1);
        } while (kStripPairCount.Get() != 0);
    }
    kStripRequest.Set(0);
}

void BMenuRunBandExchange() {
    if (kExchangeRequest.Get() == 0 || kWindowTransferFlag.Get() != 0) return;
    if (kExchangeSkip.Get() != 0) {
        kExchangeSkip.Set(0);
        return;
    }
    if (kExchangeSteps.Get() == 0) {
        // A count of 0 would run 256 steps; nothing is exchanged instead.
        ::btl::LogOnce(saidExchangeCount, "band exchange request with no steps dropped");
        kExchangeRequest.Set(0);
        kExchangeSkip.Set(0);
        return;
    }
    const uint32_t kept = Offset(kExchangeKeptBlock);
    if (kExchangeKept.Get() == 0) {
        kExchangeKept.Set(1);
        MoveBlock(kExchangeKeptFrom.Get(), kept, kExchangeKeptLength.Get() + 1u);
    }
    do {
        const uint32_t backFrom = kExchangeBackSource.Get(), backTo = kExchangeBackDestination.Get();
        kExchangeBackSource.Set(backFrom - kRowBytes);
        kExchangeBackDestination.Set(backTo - kRowBytes);
        MoveBlock(backFrom, backTo, kRowBytes);
        MoveBlock(kExchangeForwardSource.Get(), kExchangeForwardDestination.Get(), kRowBytes);
        kExchangeForwardSource.Set(emu::Get<16>(emu::kX));
        kExchangeForwardDestination.Set(emu::Get<16>(emu::kY));
        kExchangeSteps.Set(kExchangeSteps.Get() - 1);
    } while (kExchangeSteps.Get() != 0);
    kExchangeRequest.Set(0);
    MoveBlock(kept, kExchangeKeptTo.Get(), kExchangeKeptLength.Get() + 1u);
    kExchangeSkip.Set(0);
}

void BMenuSetLowerLinePair() {
    const uint16_t first = emu::Get<16>(emu::kX), second = emu::Get<16>(emu::kY);
    dp::kLowerPairFirst.Set(first);
    dp::kLowerPairSecond.Set(second);
    uint32_t offset = 0x28C;
    for (; offset <= 0x348; offset += 4) {
        EmuMapWrite16(kLineTable1 + offset, first);
        EmuMapWrite16(kLineTable1 + offset + 2, second);
    }
    emu::Put<16>(emu::kX, offset);
}

void BMenuRestoreWindowLineTable() {
    kListRowRing.Set(4);
    for (uint32_t k = 0; k < 60; ++k) {
        const uint16_t w = EmuMapRead16(kBandTableA + 4 * k + 2);
        EmuMapWrite16(dp::kDirectLineTable + 4 * k + 2, w);
        if (k < 48) EmuMapWrite16(kBandTableB + 4 * (4 + k) + 2, w);
    }
    emu::Put<16>(emu::kA, 0);
}

void BMenuResetWindowLineTable() {
    kListRowRing.Set(4);
    for (uint32_t k = 0; k < 64; ++k) {
        EmuMapWrite16(dp::kDirectLineTable + 4 * k + 2, 0x0060);
        if (k < 48) EmuMapWrite16(kBandTableB + 4 * (4 + k) + 2, 0x0060);
    }
    emu::Put<16>(emu::kA, 0);
    emu::Put<16>(emu::kX, 0);  // the 8-bit counter wrapped to 0
    emu::Put<16>(emu::kY, emu::Get<8>(emu::kY));
}

}  // extern "C"
