// Test support of the battle targets: a battle screen of monster figures (geometry, base
// mirror bytes, the screen position words), the target groups (rows) and their masks, the
// preference orders, the targetable masks, and a stand-in that lets the pending random
// neighbour leave in memory what the real one leaves.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "battle_menu/menu_frame_driver.h"
#include "common/pending_call.h"
#include "game/battle/battle_rules.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace targettest {

using Bytes = std::vector<uint8_t>;

inline constexpr uint32_t kArrangement = 0x0200201F;
inline constexpr uint32_t kFormation = 0x020011E0;
inline constexpr uint32_t kMonsterType0 = 0x02002001;
inline constexpr uint32_t kFigureX = 0x02008097, kFigureY = 0x020080A3, kFigureSize = 0x02008103;
inline constexpr uint32_t kMirrorWords = 0x020080C7, kEdgeOffsets = 0x0200804F, kBaseMirror = 0x02006151;
inline constexpr uint32_t kTurnWords = 0x02008073;
inline constexpr uint32_t kScreenX = 0x02007FE3, kScreenY = 0x02007FEF;
inline constexpr uint32_t kGroups = 0x02007A59, kOrders = 0x02007A71, kMasks = 0x02007B4C;
inline constexpr uint32_t kLogicMaskA = 0x02002EAC, kLogicMaskB = 0x02002EAD;
inline constexpr uint32_t kFixedPlaceCodes = 0x0879E08E;
inline constexpr uint32_t kMonsterTargetable = 0x02000092;
inline constexpr uint32_t kPartyMasks[4] = {0x0200201D, 0x0200617F, 0x02006180, 0x02006166};
inline constexpr uint32_t kActing = 0x0200629D;
inline constexpr uint32_t kKind = 0x02007A57;
inline constexpr uint32_t kPartyChoice = 0x02007B50, kMonsterChoice = 0x02007B51, kGroupFlag = 0x02007B52;
inline constexpr uint32_t kGroupIndex = 0x02007AA1, kCursorIndex = 0x02007AA2;
inline constexpr uint32_t kStateByte = 0x02007B95, kReturnState = 0x02007A56;

// The chosen targets and where the target cursor stands.
struct Choice {
    uint8_t party, monsters, flag, group, cursor;
    bool operator==(const Choice&) const = default;
};
inline void PrintTo(const Choice& c, std::ostream* os) {
    *os << std::hex << "{party 0x" << int(c.party) << ", monsters 0x" << int(c.monsters) << ", flag " << int(c.flag)
        << ", group " << int(c.group) << ", cursor " << int(c.cursor) << "}";
}

class TargetScreenTest : public menutest::MenuTest {
protected:
    static Choice Chosen() {
        return {B(kPartyChoice), B(kMonsterChoice), B(kGroupFlag), B(kGroupIndex), B(kCursorIndex)};
    }

    // A monster figure: x and y words, width and height in 8-pixel tiles.
    static void SetFigure(uint32_t slot, uint32_t x, uint32_t y, uint32_t wide, uint32_t high) {
        SetW(kFigureX + 2 * slot, x);
        SetW(kFigureY + 2 * slot, y);
        SetB(kFigureSize + 2 * slot, wide);
        SetB(kFigureSize + 2 * slot + 1, high);
    }
    static void SetScreenPosition(uint32_t slot, uint32_t x, uint32_t y) {
        SetW(kScreenX + 2 * slot, x);
        SetW(kScreenY + 2 * slot, y);
    }
    static Bytes Run(uint32_t address, uint32_t count) {
        Bytes out;
        for (uint32_t i = 0; i < count; ++i) out.push_back(B(address + i));
        return out;
    }
    static Bytes Group(uint32_t g) { return Run(kGroups + 6 * g, 6); }
    static Bytes Order(uint32_t k) { return Run(kOrders + 6 * k, 6); }
    static Bytes Masks() { return Run(kMasks, 4); }
    // Low bytes of six per-slot words.
    static Bytes Lows(uint32_t base, uint32_t count = 6) {
        Bytes out;
        for (uint32_t i = 0; i < count; ++i) out.push_back(B(base + 2 * i));
        return out;
    }

    // Groups (slots, padded with 0xFF) and their member masks.
    static void SetGroups(const Bytes& monsterA, const Bytes& partyA, const Bytes& monsterB, const Bytes& partyB) {
        const Bytes* groups[4] = {&monsterA, &partyA, &monsterB, &partyB};
        for (uint32_t g = 0; g < 4; ++g) {
            uint8_t mask = 0;
            for (uint32_t i = 0; i < 6; ++i) {
                const uint8_t slot = i < groups[g]->size() ? (*groups[g])[i] : 0xFF;
                SetB(kGroups + 6 * g + i, slot);
                if (slot < 6) mask |= 1u << slot;
            }
            SetB(kMasks + g, mask);
        }
    }
    // Who can be targeted: the party through the first of its four masks.
    static void SetTargetable(uint32_t party, uint32_t monsters) {
        SetB(kPartyMasks[0], party);
        for (int i = 1; i < 4; ++i) SetB(kPartyMasks[i], 0xFF);
        SetB(kMonsterTargetable, monsters);
    }

    // Preference order k (0-7), padded with 0xFF (empty).
    static void SetOrder(uint32_t k, const Bytes& slots) {
        for (uint32_t i = 0; i < 6; ++i) SetB(kOrders + 6 * k + i, i < slots.size() ? slots[i] : 0xFF);
    }
};

}  // namespace targettest
