// Damage numbers: the numbers of one hit drawn over up to ten figures at once (display
// command 3), and the four-digit decimal split they, the single number command and the
// battle menu texts share.
#include <cstdint>

#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "render/battle_overlays.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

using emu::kA;
using emu::kX;
using emu::kY;
using namespace wram;

namespace {

constexpr uint32_t kFigures = 10;
constexpr uint32_t kPartySlots = 4;
constexpr uint32_t kTileBytes = 32;
constexpr uint32_t kTileWords = kTileBytes / 2;
constexpr uint32_t kBank7F = 0x02010000;

// The number tile buffer: 5120 bytes cleared, the first 3072 sent to VRAM.
constexpr uint32_t kTileBuffer = kEffectTilemapB;
constexpr uint32_t kTileBufferWords = 2560;
constexpr uint32_t kTileBufferSent = 0x0C00;
constexpr uint32_t kTileBufferVram = 0x2600;
// One row of four tiles per figure, party rows and monster rows in separate bands.
constexpr uint16_t kSlotRows[kFigures] = {0xE400, 0xE480, 0xE500, 0xE580, 0xE800,
                                          0xE880, 0xE900, 0xE980, 0xEC00, 0xEC80};

// Per-figure bytes of the number animation beside the slot states.
constexpr uint32_t kSlotStates = btl::kOwnNumberActive;
constexpr uint32_t kSlotCounters = kSlotStates + 10;
constexpr uint32_t kSlotHalfWidths = kSlotStates + 20;
constexpr uint32_t kSlotOffsets = kSlotStates + 30;

// The glyphs: the two-tile miss mark, then the digits 0 to 9.
constexpr uint32_t kMissMark = kMaskBuffer;
constexpr uint16_t kDigitTiles = 0xBC40;

// The damage table holds eight sets of ten entries; a set past them shows nothing.
constexpr uint32_t kDamageSets = 8;
constexpr uint32_t kSetBytes = 20;
constexpr uint16_t kLargestShown = 9999;
constexpr uint16_t kValueBits = 0x3FFF;
constexpr uint8_t kNoEntry = 0xFF;
constexpr uint8_t kMissBit = 0x40;

// The split's counters and digit bytes in the battle direct page.
constexpr EmuWord kThousands = btl::kScratch22.Word();
constexpr EmuWord kHundreds = btl::kLowerPairSecond;
constexpr EmuWord kTens = btl::kRecordOffset;
constexpr EmuWord kUnits = btl::kPickPosition.Word();
constexpr uint32_t kDigitBytes = btl::kPickSlotCharacters;

void CopyWords(uint32_t to, uint32_t from, uint32_t words) {
    for (uint32_t i = 0; i < words; ++i) EmuMapWrite16(to + 2 * i, EmuMapRead16(from + 2 * i));
}

// The digits of the split, leading zeros left out, the units always; A = half width.
uint32_t WriteDigits(uint32_t row) {
    emu::Put<16>(kX, row);
    uint32_t first = 3;
    for (uint32_t i = 0; i < 3; ++i) {
        if (EmuMapRead8(kDigitBytes + i) != 0) {
            first = i;
            break;
        }
    }
    for (uint32_t i = first; i < 4; ++i) {
        emu::Put<8>(kA, EmuMapRead8(kDigitBytes + i));
        BGfxCopyDigitTile();
    }
    return 4 * (4 - first);
}

bool Shown(uint32_t slot) {
    if (slot < kPartySlots) {
        const uint8_t shown = kPartyPresent.Get() & EmuMapRead8(kBattleSheetShown) & kPartyShownMask.Get();
        return (shown >> slot) & 1;
    }
    const uint8_t shown = kArrangementShown.Get() & kMonsterFigureMask.Get();
    return (shown >> (slot - kPartySlots)) & 1;
}

}  // namespace

extern "C" {

void BGfxClearDamageNumbers() {
    for (uint32_t i = 0; i < kTileBufferWords; ++i) EmuMapWrite16(kTileBuffer + 2 * i, 0);
    for (uint32_t i = 0; i < kFigures; ++i) {
        EmuMapWrite8(kSlotStates + i, 0);
        EmuMapWrite8(kSlotCounters + i, 0);
        EmuMapWrite8(kSlotHalfWidths + i, 0);
        EmuMapWrite8(kSlotOffsets + i, 0);
    }
}

void BGfxCopyDigitTile() {
    const uint32_t digit = emu::Get<8>(kA);
    const uint32_t to = emu::Get<16>(kX);
    emu::Put<16>(kY, kDigitTiles + kTileBytes * digit);
    for (uint32_t i = 0; i < kTileWords; ++i) {
        btl::kWordCounter.Set(i);
        EmuMapWrite16(kBank7F + ((to + 2 * i) & 0xFFFF),
                      EmuMapRead16(kBank7F + ((kDigitTiles + kTileBytes * digit + 2 * i) & 0xFFFF)));
    }
    emu::Put<16>(kY, (kDigitTiles + kTileBytes * digit + kTileBytes) & 0xFFFF);
    emu::Put<16>(kX, (to + kTileBytes) & 0xFFFF);
}

void BGfxSplitDecimal() {
    uint32_t value = emu::Get<16>(kX);
    const EmuWord counters[] = {kThousands, kHundreds, kTens};
    const uint32_t steps[] = {1000, 100, 10};
    for (uint32_t i = 0; i < 3; ++i) {
        uint32_t count = 0;
        while (value >= steps[i]) {
            value -= steps[i];
            ++count;
        }
        counters[i].Set(count);
    }
    kUnits.Set(value);
    const uint8_t base = btl::kZeroGlyph.Get();
    const EmuWord all[] = {kThousands, kHundreds, kTens, kUnits};
    for (uint32_t i = 0; i < 4; ++i) EmuMapWrite8(kDigitBytes + i, static_cast<uint8_t>(all[i].Get() + base));
    emu::Put<8>(kA, EmuMapRead8(kDigitBytes + 3));
}

void BGfxShowDamageNumbers() {
    BGfxClearDamageNumbers();
    btl::kOwnNumbersShown.Set(0);
    const uint32_t set = kNumberSetCounter.Get();
    kNumberSetCounter.Set(set + 1);
    const uint32_t entries = kNumberGroups + ((kSetBytes * set) & 0xFF);
    for (uint32_t slot = 0; slot < kFigures; ++slot) {
        uint32_t halfWidth = 0;
        const uint16_t entry = set < kDamageSets ? EmuMapRead16(entries + 2 * slot) : 0xFFFF;
        const uint8_t high = entry >> 8;
        if (high != kNoEntry) {
            const uint32_t row = kBank7F + kSlotRows[slot];
            if ((high & kMissBit) == 0) {
                // Values past four digits have no tiles: they show as the largest four-digit one.
                const uint16_t value = (entry & kValueBits) > kLargestShown ? kLargestShown : entry & kValueBits;
                emu::CallNative([&] { GfxShowBattleNumber(slot, (entry & ~kValueBits) | value, -1); });
                btl::kZeroGlyph.Set(0);
                emu::Put<16>(kX, value);
                BGfxSplitDecimal();
                halfWidth = WriteDigits(kSlotRows[slot]);
            } else {
                emu::CallNative([&] { GfxShowBattleNumber(slot, -1, -1); });
                CopyWords(row + kTileBytes, kMissMark, 2 * kTileWords);
            }
            if (Shown(slot)) EmuMapWrite8(kSlotStates + slot, (high & 0x80) | 1);
        }
        EmuMapWrite8(kSlotHalfWidths + slot, halfWidth);
        EmuMapWrite8(kSlotOffsets + slot, 0);
    }
    emu::Put<8>(kA, 0x7F);
    emu::Put<16>(kX, kTileBuffer & 0xFFFF);
    emu::Put<16>(kY, kTileBufferVram);
    btl::kQueueByteCount.Set(kTileBufferSent);
    BGfxQueueVramTransfer();
    btl::kOwnNumbersShown.Set(btl::kOwnNumbersShown.Get() + 1);
}

}  // extern "C"
