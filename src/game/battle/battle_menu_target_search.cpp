// The battle menu's target searches: the first selectable target of a group in an order
// of preference, the group test, the target cursor's steps through a side's two groups,
// and the search by pad direction for the nearest selectable monster on screen.
//
// Slots and groups come from work RAM that the display's target layout writes. A slot of
// 6 or more has no bit in the slot bit table and a group above 3 has no row: such a slot
// is never selectable and such a group holds no target, where the tables would otherwise
// be read past their ends.
#include <cstdint>

#include "game/battle/battle_menu_dispatch.h"
#include "game/battle/battle_window_text.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

using emu::kA;
using emu::kX;
using emu::kY;
namespace dp = wram::btl;

// BattleTargetBitTable and BattleTargetRowOffsets.
constexpr uint8_t kSlotBits[6] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20};
constexpr uint8_t kRowOffsets[5] = {0, 6, 12, 18, 24};
constexpr uint32_t kRowLength = 6;
constexpr uint32_t kNoTarget = 0xFF;
constexpr uint32_t kGroups = 4;

// The preference orders the default searches walk.
constexpr uint32_t kOrder0 = wram::kBMenuTargetOrders;
constexpr uint32_t kOrder1 = wram::kBMenuTargetOrders + 6;
constexpr uint32_t kOrder6 = wram::kBMenuTargetOrders + 36;

uint8_t SlotBit(uint32_t slot) { return slot < 6 ? kSlotBits[slot] : 0; }

uint8_t MonsterMask() { return dp::kMonsterCandidates.Get(); }
uint8_t PartyMask() {
    return wram::kPartyPresent.Get() & EmuMapRead8(wram::kBattleSheetShown) & wram::kPartyShownMask.Get() &
           wram::kPartyNotOnMonsterSide.Get();
}

void SetCarry(bool set) {
    if (set)
        emu::Sec();
    else
        emu::Clc();
}

// The search worker over one group's row (0x02007A59 + 6 g) with the side's mask; X = the
// preference list's address in bank 0x7E.
void SearchGroup(uint32_t group, uint8_t mask) {
    const uint32_t list = emu::Get<16>(kX);
    dp::kTargetSearchCandidateX.Set(list);
    const uint32_t row = wram::kBMenuTargetGroups + kRowLength * group;
    for (uint32_t i = 0; i < kRowLength; ++i) {
        emu::Put<16>(kY, i);
        const uint32_t v = EmuMapRead8(0x02000000 + ((dp::kTargetSearchCandidateX.Get() + i) & 0xFFFF));
        if (v & 0x80) continue;
        for (uint32_t p = 0; p < kRowLength; ++p) {
            if (EmuMapRead8(row + p) != v) continue;
            dp::kTargetSearchCursorX.Set(p);
            const uint8_t bit = mask & SlotBit(v);
            if (bit != 0) {
                emu::Put<16>(kX, p);
                emu::Put<8>(kA, bit);
                emu::Sec();
                return;
            }
        }
    }
    emu::Clc();
}

void DefaultSearch(uint32_t order, void (*worker)()) {
    emu::Put<16>(kX, order);
    worker();
}

uint32_t Group() { return wram::kBMenuTargetGroupIndex.Get(); }
uint32_t Position() { return wram::kBMenuTargetCursorIndex.Get(); }

// The slot at position p of the cursor's group; none for a group above 3.
uint32_t SlotAt(uint32_t p) {
    const uint32_t group = Group();
    if (group >= kGroups) return kNoTarget;
    return EmuMapRead8(wram::kBMenuTargetGroups + ((kRowOffsets[group] + p) & 0xFF));
}

// Screen position of monster figure n in tiles.
uint16_t TileX(uint32_t n) { return static_cast<uint16_t>(EmuMapRead16(wram::kMonsterAnchorX + 2 * n) >> 3); }
uint16_t TileY(uint32_t n) { return static_cast<uint16_t>(EmuMapRead16(wram::kMonsterCentreY + 2 * n) >> 3); }

// A direction's test on the leading component (the one along the direction, positive for
// down and right) and the cross component, as 16-bit values.
bool Admits(uint16_t lead, uint16_t cross, bool leadPositive) {
    const bool leadNegative = (lead & 0x8000) != 0;
    if (leadPositive ? (lead == 0 || leadNegative) : !leadNegative) return false;
    const bool crossNegative = (cross & 0x8000) != 0;
    if (crossNegative != leadNegative) {
        // Opposite signs: the sum may reach zero but not cross to the cross component's side.
        const uint16_t sum = static_cast<uint16_t>(lead + cross);
        if (sum == 0) return true;
        return crossNegative ? (sum & 0x8000) == 0 : (sum & 0x8000) != 0;
    }
    // Same signs: the cross component no larger in size than the leading one.
    return leadPositive ? cross <= lead : cross >= lead;
}

enum class Direction { kDown, kLeft, kRight, kUp };

void FindTarget(Direction direction) {
    BMenuTargetSearchStart();
    for (uint32_t y = 0; y < kRowLength; ++y) {
        emu::Put<16>(kY, y);
        BMenuTestTargetCandidate();
        if (!emu::Carry()) continue;
        const uint16_t dx = dp::kTargetSearchDx.Get(), dy = dp::kTargetSearchDy.Get();
        bool admitted = false;
        switch (direction) {
            case Direction::kDown: admitted = Admits(dy, dx, true); break;
            case Direction::kUp: admitted = Admits(dy, dx, false); break;
            case Direction::kRight: admitted = Admits(dx, dy, true); break;
            case Direction::kLeft: admitted = Admits(dx, dy, false); break;
        }
        emu::Put<16>(kY, y);
        if (admitted) BMenuScoreTargetCandidate();
    }
}

void MoveTargetInGroup(void (*findTarget)()) {
    findTarget();
    const uint32_t best = dp::kBattleTargetSearchBestPosition.Get();
    if (best == kNoTarget) {
        emu::Clc();
        return;
    }
    wram::kBMenuTargetCursorIndex.Set(best);
    BMenuTargetAtCursor();
    const uint32_t slot = emu::Get<8>(kA);
    const uint32_t group = emu::Get<16>(kY);
    const uint8_t groupMask = group < kGroups ? EmuMapRead8(wram::kBMenuTargetGroupMasks + group) : 0;
    wram::kBMenuMonsterTargetMask.Set(groupMask & SlotBit(slot) & MonsterMask());
    wram::kBMenuPartyTargetMask.Set(0);
    wram::kBMenuGroupTargetFlag.Set(0);
    emu::Sec();
}

// |v| of a signed 16-bit value.
uint16_t Size(uint16_t v) { return (v & 0x8000) ? static_cast<uint16_t>(0x10000 - v) : v; }

// v x v through the menu's byte multiply (low bytes); the multiply changes X.
uint16_t Square(uint16_t v) {
    dp::kMenuFactorA.Low().Set(v & 0xFF);
    dp::kMenuFactorB.Low().Set(v & 0xFF);
    BMenuMultiply8x8();
    return dp::kMenuProduct.Get();
}

}  // namespace

extern "C" {

void BMenuSearchTargetGroup0() { SearchGroup(0, MonsterMask()); }
void BMenuSearchTargetGroup1() { SearchGroup(1, PartyMask()); }
void BMenuSearchTargetGroup2() { SearchGroup(2, MonsterMask()); }
void BMenuSearchTargetGroup3() { SearchGroup(3, PartyMask()); }

void BMenuDefaultTargetGroup0() { DefaultSearch(kOrder1, BMenuSearchTargetGroup0); }
void BMenuDefaultTargetGroup1() { DefaultSearch(kOrder6, BMenuSearchTargetGroup1); }
void BMenuDefaultTargetGroup2() { DefaultSearch(kOrder0, BMenuSearchTargetGroup2); }
void BMenuDefaultTargetGroup2Alt() { DefaultSearch(kOrder1, BMenuSearchTargetGroup2); }
void BMenuDefaultTargetGroup3() { DefaultSearch(kOrder6, BMenuSearchTargetGroup3); }

void BMenuGroupHasTargets() {
    const uint32_t group = emu::Get<8>(kA) & 3;
    emu::Push<8>(group);
    SetCarry(((group & 1) ? PartyMask() : MonsterMask()) != 0);
    emu::PullRaw<8>();
    emu::Put<16>(kA, group);
    emu::Put<16>(kX, group);
}

void BMenuStepTargetBack() {
    const uint32_t position = (Position() - 1) & 3;
    wram::kBMenuTargetCursorIndex.Set(position);
    if (position == 3) wram::kBMenuTargetGroupIndex.Set((Group() - 2) & 3);
}

void BMenuStepTargetForward() {
    const uint32_t position = (Position() + 1) & 3;
    wram::kBMenuTargetCursorIndex.Set(position);
    if (position == 0) wram::kBMenuTargetGroupIndex.Set((Group() + 2) & 3);
}

void BMenuTargetAtCursor() {
    const uint32_t group = Group();
    emu::Put<16>(kY, group);
    const uint32_t index = group < kGroups ? (kRowOffsets[group] + Position()) & 0xFF : group;
    emu::Put<16>(kX, index);
    emu::Put<8>(kA, SlotAt(Position()));
}

void BMenuTargetSearchStart() {
    dp::kBattleTargetSearchBest.Set(0xFFFF);
    dp::kBattleTargetSearchBestPosition.Set(kNoTarget);
    BMenuTargetAtCursor();
    const uint32_t n = emu::Get<8>(kA);
    emu::Put<16>(kX, 2 * n);
    dp::kTargetSearchCursorX.Set(TileX(n));
    dp::kTargetSearchCursorY.Set(TileY(n));
    emu::Put<16>(kA, 0);
}

void BMenuTestTargetCandidate() {
    const uint32_t t = SlotAt(emu::Get<16>(kY) & 0xFF);
    if (t >= 0x80) {
        emu::Clc();
        return;
    }
    const uint8_t mask = EmuMapRead8(wram::kBMenuTargetGroupMasks + Group()) & MonsterMask() & SlotBit(t);
    if (mask == 0) {
        emu::Clc();
        return;
    }
    emu::Put<16>(kX, 2 * t);
    dp::kTargetSearchCandidateX.Set(TileX(t));
    dp::kTargetSearchCandidateY.Set(TileY(t));
    dp::kTargetSearchDx.Set(dp::kTargetSearchCandidateX.Get() - dp::kTargetSearchCursorX.Get());
    dp::kTargetSearchDy.Set(dp::kTargetSearchCandidateY.Get() - dp::kTargetSearchCursorY.Get());
    emu::Put<16>(kA, 0);
    emu::Sec();
}

void BMenuScoreTargetCandidate() {
    dp::kTargetSearchDx.Set(Size(dp::kTargetSearchDx.Get()));
    dp::kTargetSearchDy.Set(Size(dp::kTargetSearchDy.Get()));
    emu::Push<16>(Square(dp::kTargetSearchDx.Get()));
    const uint16_t q = Square(dp::kTargetSearchDy.Get());
    const uint16_t d = static_cast<uint16_t>(emu::PullRaw<16>() + q);
    if (d < dp::kBattleTargetSearchBest.Get()) {
        dp::kBattleTargetSearchBest.Set(d);
        dp::kBattleTargetSearchBestPosition.Set(emu::Get<8>(kY));
    }
    emu::Put<16>(kA, 0);
}

void BMenuFindTargetDown() { FindTarget(Direction::kDown); }
void BMenuFindTargetLeft() { FindTarget(Direction::kLeft); }
void BMenuFindTargetRight() { FindTarget(Direction::kRight); }
void BMenuFindTargetUp() { FindTarget(Direction::kUp); }

void BMenuMoveTargetLeftInGroup() { MoveTargetInGroup(BMenuFindTargetLeft); }
void BMenuMoveTargetRightInGroup() { MoveTargetInGroup(BMenuFindTargetRight); }

}  // extern "C"
