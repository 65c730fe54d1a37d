// The battle target set-up: target groups by the encounter arrangement, the monster
// figures mirrored or moved to match, the direction orders and the group masks.
#include <cstdint>

#include "game/battle/battle_menu_targets.h"
#include "game/battle/battle_regs.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/sound.h"

namespace {

using emu::kA;
using emu::kX;

// Prepares target selection for a battle. BMenuSetUpTargets clears the groups, masks and flip
// words, then lets the arrangement code choose one of four Arrange routines, which list monster
// and party slots in the groups and adjust the figures. BMenuBuildTargetOrders then sorts the
// monsters by their adjusted screen edges and turns the groups into bit masks. The steps
// communicate through work RAM and the emulated X register, so their order matters: the groups
// must be filled and the figures moved before orders and masks are built.
constexpr uint32_t kMonsterSlots = 6;
constexpr uint32_t kPartySlots = 4;
constexpr uint32_t kMonsterGroupA = wram::kBMenuTargetGroups;
constexpr uint32_t kPartyGroupA = wram::kBMenuTargetGroups + 6;
constexpr uint32_t kMonsterGroupB = wram::kBMenuTargetGroups + 12;
constexpr uint32_t kPartyGroupB = wram::kBMenuTargetGroups + 18;

// The formation whose first monster stands at a fixed place, and that place's data.
constexpr uint32_t kFixedPlaceFormation = 0x23F;
constexpr uint32_t kFixedPlaceCodes = 0x0879E08E;  // one byte per monster type
// Indexed by code - 1 and added modulo 256, so the entries act as shifts of 0, -8, +8, -24 and +16
// pixels.
constexpr uint8_t kFixedPlaceOffsets[5] = {0x00, 0xF8, 0x08, 0xE8, 0x10};

// Per-slot values are 16-bit words, hence the stride of 2. These two touch only the low byte;
// SetLo leaves the high byte as it was, and Word later reads both.
uint8_t Lo(uint32_t base, uint32_t slot) { return EmuMapRead8(base + 2 * slot); }
void SetLo(uint32_t base, uint32_t slot, uint32_t v) { EmuMapWrite8(base + 2 * slot, v); }

// Width in pixels, as an 8-bit value.
uint8_t WidthPixels(uint32_t slot) { return static_cast<uint8_t>(Lo(wram::kMonsterWidthCells, slot) * 8); }

// The XOR works on the value already stored, so a second call would undo the first. It relies on
// BMenuSetUpTargets having zeroed the flip words: from 0, a kMonsterFlip of 0 gives 1 and a
// kMonsterFlip of 1 gives 0.
void Mirror(uint32_t slot) {
    SetLo(wram::btl::kMonsterFlipA, slot, Lo(wram::btl::kMonsterFlipA, slot) ^ Lo(wram::kMonsterFlip, slot) ^ 1);
}
void SetEdgeOffset(uint32_t slot) { SetLo(wram::kMonsterPointerAdjust, slot, WidthPixels(slot)); }

void FillGroup(uint32_t group, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) EmuMapWrite8(group + i, i);
}

void TurnParty(uint32_t first) {
    for (uint32_t p = first; p < kPartySlots; ++p) SetLo(wram::kPartyPointerAdjust, p, 0x20);
}

void ArrangeFacing() {
    BMenuFillMonsterGroupA();
    BMenuFillPartyGroupA();
    for (uint32_t m = 0; m < kMonsterSlots; ++m) SetEdgeOffset(m);
}

// Monsters go to group B and their figures are reflected about x = 0x80.
void ArrangeBehind() {
    BMenuFillMonsterGroupB();
    BMenuFillPartyGroupA();
    TurnParty(0);
    for (uint32_t m = 0; m < kMonsterSlots; ++m) {
        // Negating the right edge modulo 256 gives the reflected left edge: x = 0x20 with width
        // 0x20 becomes 0xC0, so the span 0x20-0x40 turns into 0xC0-0xE0.
        SetLo(wram::kMonsterScreenX, m, 0u - Lo(wram::kMonsterScreenX, m) - WidthPixels(m));
        Mirror(m);
    }
}

// Monsters whose right edge stays left of 0x68 face the party from the left; the others
// are reflected about x = 0xA0 to its right.
void ArrangeBothSides() {
    BMenuFillPartyGroupA();
    uint32_t inA = 0, inB = 0;
    for (uint32_t m = 0; m < kMonsterSlots; ++m) {
        const uint8_t x = Lo(wram::kMonsterScreenX, m), w = WidthPixels(m);
        if (static_cast<uint8_t>(x + w) < 0x68) {
            SetEdgeOffset(m);
            // Slots are packed from the start of the group; the unused tail keeps the 0xFF written
            // by BMenuClearTargetGroups, which the mask loop skips.
            EmuMapWrite8(kMonsterGroupA + inA++, m);
        } else {
            // This is 0x140 - x - w in 8 bits. With x = 0x60 and w = 0x20 the result is 0xC0: the
            // span 0x60-0x80 lands on 0xC0-0xE0.
            SetLo(wram::kMonsterScreenX, m, 0x40u - x - w);
            Mirror(m);
            EmuMapWrite8(kMonsterGroupB + inB++, m);
        }
    }
}

// The party split in the middle, the monsters between them.
void ArrangeSurrounded() {
    BMenuFillMonsterGroupB();
    EmuMapWrite8(kPartyGroupB, 0);
    EmuMapWrite8(kPartyGroupB + 1, 1);
    EmuMapWrite8(kPartyGroupA, 2);
    EmuMapWrite8(kPartyGroupA + 1, 3);
    TurnParty(2);
    for (uint32_t m = 0; m < kMonsterSlots; ++m) {
        const uint8_t w = WidthPixels(m);
        // The shift comes first because the side is chosen from the new centre. With width 0x20, x
        // = 0x40 moves to 0x70, its centre 0x80 has bit 7 set and it gets an edge offset; x = 0x30
        // moves to 0x60, centre 0x70, and is mirrored.
        const uint8_t x = static_cast<uint8_t>(Lo(wram::kMonsterScreenX, m) + 0x30);
        SetLo(wram::kMonsterScreenX, m, x);
        if (static_cast<uint8_t>(x + (w >> 1)) & 0x80)
            SetEdgeOffset(m);
        else
            Mirror(m);
    }
}

// The figure of formation 0x23F's first monster, centred on x = 0x58 with its bottom on
// y = 0x80 and lifted or lowered by its type's code.
void PlaceFixedFigure() {
    static bool saidBadCode = false;
    const uint8_t w = static_cast<uint8_t>(EmuMapRead8(wram::kMonsterWidthCells) * 8);
    const uint8_t h = static_cast<uint8_t>(EmuMapRead8(wram::kMonsterHeightCells) * 8);
    uint8_t y = static_cast<uint8_t>(0x80 - h);
    const uint8_t code = EmuMapRead8(kFixedPlaceCodes + EmuMapRead16(wram::kMonsterPictureWords));
    // Code 0 discards the height-based position and puts the figure at y = 0. For codes 1 to 5 the
    // shift applies: height 0x40 gives y = 0x40, and code 4 makes it 0x28.
    if (code == 0) {
        y = 0;
    } else if (code <= 5) {
        y = static_cast<uint8_t>(y + kFixedPlaceOffsets[code - 1]);
    } else {
        btl::LogOnce(saidBadCode, "fixed monster place: offset code above 5 ignored");
    }
    EmuMapWrite16(wram::kMonsterScreenY, y);
    // Half the space left in 0x80 plus 0x18 centres the figure: width 0x40 gives x = 0x38, centre
    // 0x58. The 16-bit write also clears the high byte.
    EmuMapWrite16(wram::kMonsterScreenX, static_cast<uint8_t>((static_cast<uint8_t>(0x80 - w) >> 1) + 0x18));
}

uint16_t Word(uint32_t base, uint32_t slot) { return EmuMapRead16(base + 2 * slot); }

// One monster order: the keys of slots 0-5 sorted, copied in ascending or descending order.
template <typename Key>
void BuildOrder(uint32_t order, bool descending, Key key) {
    // A sort record is four bytes, key word then slot word. Only the keys are written here;
    // BMenuSortTargetKeys numbers the slots itself before sorting.
    for (uint32_t k = 0; k < kMonsterSlots; ++k) EmuMapWrite16(wram::kTargetSortRecords + 4 * k, key(k));
    BMenuSortTargetKeys();
    // Descending order is the ascending result stored back to front, so monsters with equal keys
    // come out with the higher slot first.
    for (uint32_t j = 0; j < kMonsterSlots; ++j)
        EmuMapWrite8(order + (descending ? 5 - j : j), EmuMapRead8(wram::kTargetSortRecords + 4 * j + 2));
}

}  // namespace

extern "C" {

void BMenuSetUpTargets() {
    BMenuClearTargetGroups();
    for (uint32_t g = 0; g < 4; ++g) EmuMapWrite8(wram::kBMenuTargetGroupMasks + g, 0);
    // Mirror toggles these words, so leftovers from an earlier set-up would invert the result.
    for (uint32_t i = 0; i < 2 * kMonsterSlots; ++i) EmuMapWrite8(wram::btl::kMonsterFlipA + i, 0);
    // The code is passed on doubled in X and cut to 8 bits, so its top bit is lost: 0x81 arrives
    // as 2 and selects arrangement 1.
    emu::Put<16>(kX, static_cast<uint8_t>(wram::kArrangementCode.Get() * 2));
    BMenuApplyArrangement();
    BMenuBuildTargetOrders();
    // Masks 0 and 2 belong to monster groups A and B, and hold their members only after
    // BMenuBuildTargetOrders has run.
    wram::kArrangementGroup1.Set(EmuMapRead8(wram::kBMenuTargetGroupMasks));
    wram::kArrangementGroup2.Set(EmuMapRead8(wram::kBMenuTargetGroupMasks + 2));
    // Runs after the orders are built, so they reflect slot 0's position before this placement.
    if (wram::kFormationNumber.Get() == kFixedPlaceFormation) PlaceFixedFigure();
}

void BMenuClearTargetGroups() {
    for (uint32_t i = 0; i < 4 * wram::kTargetGroupBytes; ++i) EmuMapWrite8(wram::kBMenuTargetGroups + i, 0xFF);
    for (uint32_t i = 0; i < 2 * kMonsterSlots; ++i) EmuMapWrite8(wram::kMonsterPointerAdjust + i, 0);
}

void BMenuApplyArrangement() {
    switch (emu::Get<16>(kX) / 2) {
        case 1: ArrangeBehind(); break;
        case 2: ArrangeBothSides(); break;
        case 3: ArrangeSurrounded(); break;
        default: ArrangeFacing(); break;
    }
}

void BMenuFillMonsterGroupA() { FillGroup(kMonsterGroupA, kMonsterSlots); }
void BMenuFillMonsterGroupB() { FillGroup(kMonsterGroupB, kMonsterSlots); }
void BMenuFillPartyGroupA() { FillGroup(kPartyGroupA, kPartySlots); }

void BMenuBuildTargetOrders() {
    const uint32_t orders = wram::kBMenuTargetOrders;
    // Eight orders of six bytes: four for monsters, then four for the party. Party orders fill
    // only four bytes and keep 0xFF in the last two.
    for (uint32_t i = 0; i < 48; ++i) EmuMapWrite8(orders + i, 0xFF);
    for (uint32_t i = 0; i < kPartySlots; ++i) {
        EmuMapWrite8(orders + 24 + i, i);      // party forwards
        EmuMapWrite8(orders + 30 + i, 3 - i);  // party backwards
        EmuMapWrite8(orders + 36 + i, i);
        EmuMapWrite8(orders + 42 + i, 3 - i);
    }
    // Far edge of a figure, right or bottom, kept in 16 bits so that an edge past 0xFF still sorts
    // last: position 0xE0 with 4 cells gives 0x100, not 0.
    auto edge = [](uint32_t position, uint32_t size, uint32_t k) {
        return static_cast<uint16_t>(Word(position, k) + (Word(size, k) & 0xFF) * 8);
    };
    // Near edges sort ascending and far edges descending, so these four orders start with the
    // leftmost, rightmost, topmost and lowest monster.
    BuildOrder(orders, false, [](uint32_t k) { return Word(wram::kMonsterScreenX, k); });
    BuildOrder(orders + 6, true, [&](uint32_t k) { return edge(wram::kMonsterScreenX, wram::kMonsterWidthCells, k); });
    BuildOrder(orders + 12, false, [](uint32_t k) { return Word(wram::kMonsterScreenY, k); });
    BuildOrder(orders + 18, true, [&](uint32_t k) { return edge(wram::kMonsterScreenY, wram::kMonsterHeightCells, k); });

    for (uint32_t i = 0; i < kMonsterSlots; ++i)
        for (uint32_t g = 0; g < 4; ++g) {
            const uint8_t slot = EmuMapRead8(wram::kBMenuTargetGroups + 6 * g + i);
            // Skips the 0xFF filler and keeps the shift within six bits. A group holding slots 2
            // and 5 yields mask 0x24.
            if (slot & 0x80 || slot >= kMonsterSlots) continue;
            const uint32_t mask = wram::kBMenuTargetGroupMasks + g;
            EmuMapWrite8(mask, EmuMapRead8(mask) | 1u << slot);
        }
}

void BMenuSortTargetKeys() {
    const uint32_t records = wram::kTargetSortRecords;
    for (uint32_t j = 0; j < kMonsterSlots; ++j) EmuMapWrite16(records + 4 * j + 2, j);
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (uint32_t j = 0; j + 1 < kMonsterSlots; ++j) {
            const uint32_t a = records + 4 * j, b = a + 4;
            // Keys compare as unsigned words. Equal keys must not swap: that keeps the lower slot
            // first and lets the outer loop end, since a tie would otherwise set swapped on every
            // pass.
            if (EmuMapRead16(a) <= EmuMapRead16(b)) continue;
            // Swaps the key word, then the slot word, so the slot number travels with its key.
            for (uint32_t half = 0; half < 4; half += 2) {
                const uint16_t kept = EmuMapRead16(a + half);
                EmuMapWrite16(a + half, EmuMapRead16(b + half));
                EmuMapWrite16(b + half, kept);
            }
            swapped = true;
        }
    }
    emu::Put<16>(kA, 0);
}

}  // extern "C"
