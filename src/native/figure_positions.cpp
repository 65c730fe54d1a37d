// Figure positions and draw order of the battle screen. The game keeps its figure tables as
// little-endian halfwords, mostly at odd addresses, so every value goes byte by byte.
#include <cstdint>

#include "machine/bios.h"
#include "machine/memory_map.h"
#include "native/battle_figures.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

// Derives screen points, depth keys and draw order for the ten battle figures, four party slots
// and six monsters, by reading and writing the game's own halfword tables through the memory map.
// NBtlUpdateFigureAnchors turns positions and sizes into anchors, pointers and depth keys.
// NBtlSortFigureOrder turns those keys into a draw list, so the keys have to be current before it
// runs; NBtlResetAnimationFigures calls it when no list is waiting. The remaining functions copy
// party status, shift the monsters and set their attributes.
constexpr int kMonsters = 6, kPartySlots = 4, kFigures = 10;

using namespace wram;
// Field offsets inside a party figure record.
constexpr uint32_t kFigureRecordSize = 32;
constexpr uint32_t kRecordGroundY = 2, kRecordXOffset = 14, kRecordYOffset = 16, kRecordSecondX = 29;
constexpr uint32_t kDisplayRecordSize = 32, kDisplayStatus = 7;
constexpr uint8_t kProxyBit = 0x20;
constexpr int kProxyMonster = 5;
constexpr uint16_t kHiddenStatusBit = 0x2000;
// Places that other routines name by their first use.
constexpr EmuByte kBattleSheetShownCell{kBattleSheetShown};  // party presence
constexpr EmuWord kAnimationWord{kEffectLayer1Suppress.address};
// Halfword counts of the animation figure fills.
constexpr uint32_t kAnimationFigureCount = 9, kAnimationSlotCount = 8;

uint16_t Get16(uint32_t a) { return static_cast<uint16_t>(EmuMapRead8(a) | EmuMapRead8(a + 1) << 8); }
void Put16(uint32_t a, uint32_t v) {
    EmuMapWrite8(a, v & 0xFF);
    EmuMapWrite8(a + 1, (v >> 8) & 0xFF);
}

// Zero-fills halfwords through the BIOS copy, from a zero cell as the game's own fills do.
void ZeroHalfwords(uint32_t destination, uint32_t halfwords) {
    // The cell is allocated on the first call and reused. The copy gets host addresses, so address
    // mapping is switched off around it and has to be on again before returning.
    static const uint32_t zero = EmuArenaAlloc(4, 4);
    EmuHostWrite16(zero, 0);
    EmuBiosAddrMapped = 0;
    EmuBiosCpuSet(zero, EmuHostAddress(EmuResolveMapped(destination)), halfwords | kEmuCpuSetFill);
    EmuBiosAddrMapped = 1;
}

}  // namespace

extern "C" {

void NBtlUpdateFigureAnchors() {
    kFigureAnchorsCleared.Set(0);
    for (uint32_t m = 0; m < kMonsters; ++m) {
        const uint32_t o = 2 * m;
        const uint32_t x = Get16(kMonsterScreenX + o), y = Get16(kMonsterScreenY + o);
        const uint32_t w = EmuMapRead8(kMonsterWidthCells + o), h = EmuMapRead8(kMonsterHeightCells + o);
        // Sizes count 8-pixel cells: with y = 32 and h = 6 the centre is 56 and the anchor 72, the
        // top of the lowest cell row. Sums wrap as unsigned values and Put16 keeps the low 16
        // bits, so negative coordinates survive.
        const uint32_t anchorY = y + 8 * h - 8;
        Put16(kMonsterAnchorX + o, x + 4 * w);
        Put16(kMonsterCentreY + o, y + 4 * h);
        Put16(kMonsterAnchorY + o, anchorY);
        Put16(kMonsterDepthKey + o, anchorY + Get16(kMonsterDepthAdjust + o));
        Put16(kMonsterPointerX + o, x + Get16(kMonsterPointerAdjust + o) - 8);
        Put16(kMonsterPointerY + o, y + 4 * h);
    }
    for (uint32_t p = 0; p < kPartySlots; ++p) {
        const uint32_t o = 2 * p, record = kPartyFigureRecord + kFigureRecordSize * p;
        const uint32_t bx = Get16(record) + Get16(record + kRecordXOffset) + Get16(record + kRecordSecondX);
        const uint32_t fy = Get16(record + kRecordGroundY) + Get16(record + kRecordYOffset) + 8;
        Put16(kPartyAnchorX + o, bx + 8);
        Put16(kPartyCentreY + o, fy);
        Put16(kFigureDepthKey + o, fy + 8);
        Put16(kPartyPointerX + o, bx + Get16(kPartyPointerAdjust + o) - 16);
        Put16(kPartyPointerY + o, fy);
    }
    const uint8_t onMonsterSide = kPartyOnMonsterSide.Get();
    kPartyNotOnMonsterSide.Set(static_cast<uint8_t>(~onMonsterSide));

    const uint8_t c = kBattleSheetShownCell.Get() & kPartyPresent.Get() & onMonsterSide;
    uint8_t proxy = 0;
    // Bits above the four party slots name no member, so nobody stands in for them.
    if (c & 0x0F) {
        // The lowest set bit wins: c = 0x06 picks slot 1. Monster entry 5 is then overwritten with
        // that member's points, which needs both loops above to have run already.
        uint32_t p = 0;
        while (!(c & (1u << p))) ++p;
        const uint32_t o = 2 * p, m = 2 * kProxyMonster;
        const uint8_t arrangement = kArrangementCode.Get();
        const uint32_t pointerX = Get16(kPartyPointerX + o);
        Put16(kMonsterPointerX + m, arrangement == 1 ? pointerX - 32 : pointerX + 32);
        Put16(kMonsterPointerY + m, Get16(kPartyPointerY + o));
        Put16(kMonsterAnchorX + m, Get16(kPartyAnchorX + o));
        Put16(kMonsterCentreY + m, Get16(kPartyCentreY + o));
        Put16(kMonsterAnchorY + m, Get16(kFigureDepthKey + o));
        Put16(kMonsterScreenX + m, Get16(kPartyAnchorX + o) - 12);
        Put16(kMonsterScreenY + m, Get16(kPartyCentreY + o) - 8);
        EmuMapWrite8(kMonsterWidthCells + m, 50);
        EmuMapWrite8(kMonsterHeightCells + m, 0);
        // Arrangement 1 gives 0 and arrangement 2 gives 3. The monster loop reads this value on
        // the next call, not on this one.
        Put16(kMonsterPointerAdjust + m, (arrangement ^ 1) & 0x1B);
        kProxyShownBits.Set(kProxyShownBits.Get() | kProxyBit);
        proxy = kProxyBit;
    }
    kProxyMonsterMask.Set(proxy);
    btl::kMonsterCandidates.Set(proxy | (kAllowedMonsterHalf.Get() & kMonsterFigureMask.Get() & kArrangementShown.Get()));
}

void NBtlSortFigureOrder() {
    for (uint32_t m = 0; m < kMonsters; ++m) EmuMapWrite8(kMonsterPriorityMask + 2 * m, 0xFF);

    // Each bucket keeps its figures in descending key order, equal keys in figure order.
    struct Entry {
        int16_t key;
        uint8_t figure;
    };
    Entry buckets[16][kFigures];
    int counts[16] = {};
    for (uint32_t f = 0; f < kFigures; ++f) {
        const int16_t key = static_cast<int16_t>(Get16(kFigureDepthKey + 2 * f));
        // Bits 4 to 7 of the key choose the bucket: 0x58 goes to bucket 5, and 0x105 wraps to
        // bucket 0. Within a bucket the whole signed key is compared.
        const int b = (key >> 4) & 0xF;
        Entry* list = buckets[b];
        int at = 0;
        while (at < counts[b] && list[at].key >= key) ++at;
        for (int k = counts[b]; k > at; --k) list[k] = list[k - 1];
        list[at] = {key, static_cast<uint8_t>(f)};
        ++counts[b];
    }
    // Buckets go out from 15 down to 0, as ten four-byte pairs of key and figure number.
    uint32_t out = kFigureDrawOrder;
    for (int b = 15; b >= 0; --b)
        for (int k = 0; k < counts[b]; ++k, out += 4) {
            Put16(out, static_cast<uint16_t>(buckets[b][k].key));
            Put16(out + 2, buckets[b][k].figure);
        }
    kDrawOrdersWaiting.Set(kDrawOrdersWaiting.Get() + 1);
}

void NBtlResetAnimationFigures() {
    ZeroHalfwords(kAnimationFigureWords, kAnimationFigureCount);
    // A list that is already waiting is kept. Sorting raises the counter, so a second reset before
    // the list is consumed does not sort again.
    if (kDrawOrdersWaiting.Get() == 0) NBtlSortFigureOrder();
    kAnimationFigureFlag.Set(0);
    Put16(kAnimationWord.address, 0);
    ZeroHalfwords(kAnimationFigureWords, kAnimationFigureCount);
    for (uint32_t p = 0; p < kPartySlots; ++p)
        EmuMapWrite8(kFigureAttributeSnapshot + p,
                     EmuMapRead8(kMemberStatus + kFigureRecordSize * p));
    for (uint32_t k = 0; k < kFigures; ++k)
        EmuMapWrite8(kFigureAttributeSnapshot + kPartySlots + k, EmuMapRead8(kMonsterDisplayFlags + 2 * k));
    ZeroHalfwords(kAnimationSlotWords, kAnimationSlotCount);
}

void NBtlCopyPartyStatus() {
    uint16_t maskA = 0xFFFF, maskB = 0xFFFF;
    if (kStatusMaskSwitch.Get() == 0 && kStatusMaskRequest.Get() != 0) {
        maskA = 0x0038;
        maskB = 0;
    }
    uint8_t shown = 0;
    for (uint32_t p = 0; p < kPartySlots; ++p) {
        // Six tables of four halfwords become one run of six per member: table 3 of slot 2 moves
        // from offset 28 to offset 77.
        const uint32_t record = kPartySlotRecord.address + kDisplayRecordSize * p + kDisplayStatus;
        for (uint32_t t = 0; t < 6; ++t) {
            uint16_t v = Get16(kDisplayCurrentHp.address + 8 * t + 2 * p);
            if (t == 4) v &= maskA;
            if (t == 5) {
                // The hidden bit is tested before maskB is applied, because that mask can be zero
                // and would make every member look shown.
                if (!(v & kHiddenStatusBit)) shown |= static_cast<uint8_t>(1u << p);
                v &= maskB;
            }
            Put16(record + 2 * t, v);
        }
    }
    kPartyShownMask.Set(shown);
}

void NBtlRaiseMonsterFigures() {
    // Each call lifts the figures by another 8 pixels; anchors and depth keys follow at the next
    // NBtlUpdateFigureAnchors.
    for (uint32_t m = 0; m < kMonsters; ++m) Put16(kMonsterScreenY + 2 * m, Get16(kMonsterScreenY + 2 * m) - 8);
}

void NBtlSetMonsterAttributes() {
    const uint8_t flips = kLinkHolders.Get();
    for (uint32_t m = 0; m < kMonsters; ++m) {
        EmuMapWrite8(kMonsterAttribute + 2 * m, 0x21);
        // Bit m of the mask decides the flip of monster m: 0x05 flips monsters 0 and 2.
        EmuMapWrite8(kMonsterFlip + 2 * m, (flips >> m) & 1);
    }
}

}  // extern "C"
