// Figure positions and draw order of the battle screen. The game keeps its figure tables as
// little-endian halfwords, mostly at odd addresses, so every value goes byte by byte.
#include <cstdint>

#include "machine/bios.h"
#include "machine/memory_map.h"
#include "native/battle_figures.h"

namespace {

constexpr int kMonsters = 6, kPartySlots = 4, kFigures = 10;

// Monster tables, 2 bytes per monster.
constexpr uint32_t kMonsterX = 0x02008097, kMonsterY = 0x020080A3;
constexpr uint32_t kMonsterWidth = 0x02008103, kMonsterHeight = 0x02008104;
constexpr uint32_t kMonsterDepthAdjust = 0x0200802B, kMonsterPointerAdjust = 0x0200804F;
constexpr uint32_t kMonsterAnchorX = 0x02007FE3, kMonsterCentreY = 0x02007FEF;
constexpr uint32_t kMonsterAnchorY = 0x02007FFB, kMonsterDepthKey = 0x0200801F;
constexpr uint32_t kMonsterPointerX = 0x02008037, kMonsterPointerY = 0x02008043;
constexpr uint32_t kMonsterPriorityMask = 0x020080BC;
constexpr uint32_t kMonsterAttribute = 0x020080B0, kMonsterFlip = 0x02006151;

// Party tables, 2 bytes per slot; the party figure records, 32 bytes per slot.
constexpr uint32_t kPartyPointerAdjust = 0x02008073;
constexpr uint32_t kPartyAnchorX = 0x02008007, kPartyCentreY = 0x0200800F;
constexpr uint32_t kPartyDepthKey = 0x02008017;  // the depth keys of all ten figures
constexpr uint32_t kPartyPointerX = 0x0200805B, kPartyPointerY = 0x02008067;
constexpr uint32_t kFigureRecord = 0x0200618A, kFigureRecordSize = 32;
constexpr uint32_t kRecordGroundY = 2, kRecordXOffset = 14, kRecordYOffset = 16, kRecordSecondX = 29;
constexpr uint32_t kRecordAttribute = 5;

constexpr uint32_t kDrawOrder = 0x020079F2;
constexpr uint32_t kOrdersWaiting = 0x02007ADF;
constexpr uint32_t kAnchorsCleared = 0x02007B3E;
constexpr uint32_t kProxyShownBits = 0x02007B4C;
constexpr uint8_t kProxyBit = 0x20;
constexpr int kProxyMonster = 5;

constexpr uint32_t kPartyOnMonsterSide = 0x02002F47, kPartyNotOnMonsterSide = 0x02006166;
constexpr uint32_t kMonsterMaskA = 0x02002F46, kMonsterMaskB = 0x0200617E, kMonsterMaskC = 0x0200201E;
constexpr uint32_t kPartyPresentA = 0x0200617F, kPartyPresentB = 0x0200201D;
constexpr uint32_t kArrangement = 0x0200201F;
constexpr uint32_t kProxyMask = 0x02006168, kMonsterCandidates = 0x02000092;

constexpr uint32_t kStatusWords = 0x02002E78;  // six tables of four halfwords
constexpr uint32_t kDisplayRecord = 0x02002EAE, kDisplayRecordSize = 32, kDisplayStatus = 7;
constexpr uint32_t kStatusMaskSwitch = 0x02006260, kStatusMaskRequest = 0x0200E9C4;
constexpr uint32_t kPartyShown = 0x02006180;
constexpr uint16_t kHiddenStatusBit = 0x2000;

constexpr uint32_t kAnimationFigures = 0x02006066, kAnimationFigureWords = 9;
constexpr uint32_t kAnimationFlag = 0x0200EBCF, kAnimationWord = 0x02006078;
constexpr uint32_t kAttributeSnapshot = 0x02006141, kMonsterAttributeBytes = 0x020080AF;
constexpr uint32_t kAnimationSlots = 0x02006056, kAnimationSlotWords = 8;
constexpr uint32_t kMonsterFlipBits = 0x02002F54;

uint16_t Get16(uint32_t a) { return static_cast<uint16_t>(EmuMapRead8(a) | EmuMapRead8(a + 1) << 8); }
void Put16(uint32_t a, uint32_t v) {
    EmuMapWrite8(a, v & 0xFF);
    EmuMapWrite8(a + 1, (v >> 8) & 0xFF);
}

// Zero-fills halfwords through the BIOS copy, from a zero cell as the game's own fills do.
void ZeroHalfwords(uint32_t destination, uint32_t halfwords) {
    static const uint32_t zero = EmuArenaAlloc(4, 4);
    EmuHostWrite16(zero, 0);
    EmuBiosAddrMapped = 0;
    EmuBiosCpuSet(zero, EmuHostAddress(EmuResolveMapped(destination)), halfwords | kEmuCpuSetFill);
    EmuBiosAddrMapped = 1;
}

}  // namespace

extern "C" {

void NBtlUpdateFigureAnchors() {
    EmuMapWrite8(kAnchorsCleared, 0);
    for (uint32_t m = 0; m < kMonsters; ++m) {
        const uint32_t o = 2 * m;
        const uint32_t x = Get16(kMonsterX + o), y = Get16(kMonsterY + o);
        const uint32_t w = EmuMapRead8(kMonsterWidth + o), h = EmuMapRead8(kMonsterHeight + o);
        const uint32_t anchorY = y + 8 * h - 8;
        Put16(kMonsterAnchorX + o, x + 4 * w);
        Put16(kMonsterCentreY + o, y + 4 * h);
        Put16(kMonsterAnchorY + o, anchorY);
        Put16(kMonsterDepthKey + o, anchorY + Get16(kMonsterDepthAdjust + o));
        Put16(kMonsterPointerX + o, x + Get16(kMonsterPointerAdjust + o) - 8);
        Put16(kMonsterPointerY + o, y + 4 * h);
    }
    for (uint32_t p = 0; p < kPartySlots; ++p) {
        const uint32_t o = 2 * p, record = kFigureRecord + kFigureRecordSize * p;
        const uint32_t bx = Get16(record) + Get16(record + kRecordXOffset) + Get16(record + kRecordSecondX);
        const uint32_t fy = Get16(record + kRecordGroundY) + Get16(record + kRecordYOffset) + 8;
        Put16(kPartyAnchorX + o, bx + 8);
        Put16(kPartyCentreY + o, fy);
        Put16(kPartyDepthKey + o, fy + 8);
        Put16(kPartyPointerX + o, bx + Get16(kPartyPointerAdjust + o) - 16);
        Put16(kPartyPointerY + o, fy);
    }
    const uint8_t onMonsterSide = EmuMapRead8(kPartyOnMonsterSide);
    EmuMapWrite8(kPartyNotOnMonsterSide, static_cast<uint8_t>(~onMonsterSide));

    const uint8_t c = EmuMapRead8(kPartyPresentA) & EmuMapRead8(kPartyPresentB) & onMonsterSide;
    uint8_t proxy = 0;
    // Bits above the four party slots name no member, so nobody stands in for them.
    if (c & 0x0F) {
        uint32_t p = 0;
        while (!(c & (1u << p))) ++p;
        const uint32_t o = 2 * p, m = 2 * kProxyMonster;
        const uint8_t arrangement = EmuMapRead8(kArrangement);
        const uint32_t pointerX = Get16(kPartyPointerX + o);
        Put16(kMonsterPointerX + m, arrangement == 1 ? pointerX - 32 : pointerX + 32);
        Put16(kMonsterPointerY + m, Get16(kPartyPointerY + o));
        Put16(kMonsterAnchorX + m, Get16(kPartyAnchorX + o));
        Put16(kMonsterCentreY + m, Get16(kPartyCentreY + o));
        Put16(kMonsterAnchorY + m, Get16(kPartyDepthKey + o));
        Put16(kMonsterX + m, Get16(kPartyAnchorX + o) - 12);
        Put16(kMonsterY + m, Get16(kPartyCentreY + o) - 8);
        EmuMapWrite8(kMonsterWidth + m, 50);
        EmuMapWrite8(kMonsterHeight + m, 0);
        Put16(kMonsterPointerAdjust + m, (arrangement ^ 1) & 0x1B);
        EmuMapWrite8(kProxyShownBits, EmuMapRead8(kProxyShownBits) | kProxyBit);
        proxy = kProxyBit;
    }
    EmuMapWrite8(kProxyMask, proxy);
    EmuMapWrite8(kMonsterCandidates,
                 proxy | (EmuMapRead8(kMonsterMaskA) & EmuMapRead8(kMonsterMaskB) & EmuMapRead8(kMonsterMaskC)));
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
        const int16_t key = static_cast<int16_t>(Get16(kPartyDepthKey + 2 * f));
        const int b = (key >> 4) & 0xF;
        Entry* list = buckets[b];
        int at = 0;
        while (at < counts[b] && list[at].key >= key) ++at;
        for (int k = counts[b]; k > at; --k) list[k] = list[k - 1];
        list[at] = {key, static_cast<uint8_t>(f)};
        ++counts[b];
    }
    uint32_t out = kDrawOrder;
    for (int b = 15; b >= 0; --b)
        for (int k = 0; k < counts[b]; ++k, out += 4) {
            Put16(out, static_cast<uint16_t>(buckets[b][k].key));
            Put16(out + 2, buckets[b][k].figure);
        }
    EmuMapWrite8(kOrdersWaiting, EmuMapRead8(kOrdersWaiting) + 1);
}

void NBtlResetAnimationFigures() {
    ZeroHalfwords(kAnimationFigures, kAnimationFigureWords);
    if (EmuMapRead8(kOrdersWaiting) == 0) NBtlSortFigureOrder();
    EmuMapWrite8(kAnimationFlag, 0);
    Put16(kAnimationWord, 0);
    ZeroHalfwords(kAnimationFigures, kAnimationFigureWords);
    for (uint32_t p = 0; p < kPartySlots; ++p)
        EmuMapWrite8(kAttributeSnapshot + p,
                     EmuMapRead8(kFigureRecord + kFigureRecordSize * p + kRecordAttribute));
    for (uint32_t k = 0; k < kFigures; ++k)
        EmuMapWrite8(kAttributeSnapshot + kPartySlots + k, EmuMapRead8(kMonsterAttributeBytes + 2 * k));
    ZeroHalfwords(kAnimationSlots, kAnimationSlotWords);
}

void NBtlCopyPartyStatus() {
    uint16_t maskA = 0xFFFF, maskB = 0xFFFF;
    if (EmuMapRead8(kStatusMaskSwitch) == 0 && EmuMapRead8(kStatusMaskRequest) != 0) {
        maskA = 0x0038;
        maskB = 0;
    }
    uint8_t shown = 0;
    for (uint32_t p = 0; p < kPartySlots; ++p) {
        const uint32_t record = kDisplayRecord + kDisplayRecordSize * p + kDisplayStatus;
        for (uint32_t t = 0; t < 6; ++t) {
            uint16_t v = Get16(kStatusWords + 8 * t + 2 * p);
            if (t == 4) v &= maskA;
            if (t == 5) {
                if (!(v & kHiddenStatusBit)) shown |= static_cast<uint8_t>(1u << p);
                v &= maskB;
            }
            Put16(record + 2 * t, v);
        }
    }
    EmuMapWrite8(kPartyShown, shown);
}

void NBtlRaiseMonsterFigures() {
    for (uint32_t m = 0; m < kMonsters; ++m) Put16(kMonsterY + 2 * m, Get16(kMonsterY + 2 * m) - 8);
}

void NBtlSetMonsterAttributes() {
    const uint8_t flips = EmuMapRead8(kMonsterFlipBits);
    for (uint32_t m = 0; m < kMonsters; ++m) {
        EmuMapWrite8(kMonsterAttribute + 2 * m, 0x21);
        EmuMapWrite8(kMonsterFlip + 2 * m, (flips >> m) & 1);
    }
}

}  // extern "C"
