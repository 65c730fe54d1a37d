// Display command 6: every step kind's effects for a party subject with and without record
// data and for a monster subject, what every step leaves behind, the step without a kind,
// and the kinds with parameters and motions of their own.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle_effects/attack_step_trace.h"
#include "common/pending_call.h"
#include "game/battle/battle_flow.h"
#include "game/battle_display/battle_effects.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "render/flb_effects.h"
#include "render/monster_image.h"

namespace attack_step_dispatcher_test {

using namespace attack_step_trace;
using Effects = std::vector<int>;

constexpr int A = kMainAttack;
constexpr int S0 = kSummon;  // summon row 0
constexpr uint8_t kParty = 0x00, kMonster = 0x80;
constexpr uint32_t kSlotPlaneA = 0x020064B1;

class AttackStepKinds : public AttackStepTrace {
protected:
    void Subject(uint8_t flags, bool data) {
        Plant(kind, p, q, {flags, static_cast<uint8_t>(flags ? 5 : 1)});
        if (data) SetB(kRecord + 7, 0x40);
    }
    uint8_t kind = 0, p = 0, q = 0xFF;
};

struct KindCase {
    uint8_t kind;
    Effects partyData, partyEmpty, monster;
};

// P = 0 (follow-up class 284 for the magic effect), Q = 0xFF (no background change).
const KindCase kKinds[] = {
    {0, {A}, {A}, {A}},
    {1, {282, 0}, {282}, {0}},  // P below 0xE0: special entry 224 (offset 0 in a blank ROM)
    {2, {284, 0}, {284}, {0}},
    {3, {283}, {283}, {283}},
    {4, {288}, {288}, {288}},
    {5, {289}, {282, 405}, {405}},
    {6, {386, A, 387}, {282}, {}},
    {7, {290, 85}, {290}, {290, 85}},
    {8, {312}, {312}, {312}},
    {9, {328}, {282}, {328}},
    {10, {291, 93}, {291}, {291, 93}},
    {11, {292}, {292}, {}},
    {12, {287, 284, 0}, {287}, {0}},
    {13, {300}, {300}, {300}},
    {14, {404}, {282}, {404}},
    {15, {282, 284, 0}, {282, 284}, {282}},
    {16, {293, 284, 0}, {293}, {0}},
    {17, {301}, {282}, {301}},
    {18, {}, {}, {}},
    {19, {293, 284, 0}, {293}, {0}},
    {20, {}, {}, {}},
    {21, {}, {}, {}},
    {22, {298}, {298}, {299}},
    {23, {284, 0}, {284}, {0}},
    {24, {296}, {282}, {296}},
    {25, {286, S0}, {286}, {S0}},
    {26, {282, 302}, {282}, {282, 302}},
    {27, {130}, {282}, {130}},
    {28, {278}, {282}, {278}},
    {29, {256}, {256}, {256}},
    {30, {}, {}, {}},
    {31, {}, {}, {}},
    {32, {379}, {379}, {379}},
    {33, {}, {}, {}},
    {34, {303}, {303}, {303}},
    {35, {277}, {282}, {277}},
    {36, {276}, {}, {276}},  // no member with actor 13: ends after its prepare step
    {37, {275}, {275}, {275}},
    {38, {380}, {380}, {380}},
    {39, {256}, {256}, {256}},
    {127, {256}, {256}, {256}},
};

TEST_F(AttackStepKinds, EveryKindPlaysItsEffectsAndConsumesOneRecord) {
    for (const KindCase& c : kKinds) {
        const struct {
            const char* what;
            uint8_t flags;
            bool data;
            const Effects& rows;
        } subjects[] = {{"party with data", kParty, true, c.partyData},
                        {"party without data", kParty, false, c.partyEmpty},
                        {"monster with data", kMonster, true, c.monster}};
        for (const auto& s : subjects) {
            SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << ", " << s.what);
            kind = c.kind;
            Subject(s.flags, s.data);
            SetB(kSlotPlaneA + 0x40, 0x33);
            SetB(kAltSetCopy, 0x44);
            GfxStartFlbEffect(7, "weapon");
            GfxAddMonsterImageState(1);
            RunStep();
            EXPECT_EQ(AttackStepTrace::Rows(), s.rows);
            const int nudgeFrames = c.kind == 20 ? (s.flags ? 1 : 7) : 0;
            // Effects bring frames of their own, and so does a monster's flash at an effect
            // start; a party kind that plays none passes only its own.
            if (plays.empty() && s.flags == kParty) {
                EXPECT_EQ(frames, nudgeFrames);
            }
            EXPECT_EQ(GfxFlbEffectNumber(), -1);
            EXPECT_EQ(GfxGetMonsterImageState(), 0);
            EXPECT_EQ(W(0x02000078), 0x2C6E + 16);
            EXPECT_EQ(emu::Get<16>(emu::kA), 0);
            EXPECT_EQ(B(kStepActive), 0);
            const bool raised = c.kind == 13 || c.kind == 16 || c.kind == 19;
            EXPECT_EQ(B(kAltSetCopy), raised ? 1 : 0);
            if (c.kind != 0 && c.kind != 6) {
                EXPECT_EQ(B(kSlotPlaneA + 0x40), 0);
            }
        }
    }
}

TEST_F(AttackStepKinds, AStepWithoutAKindOnlyClearsTheSlotsAndConsumesItsRecord) {
    for (uint8_t k : {0x80, 0x86, 0xFF}) {
        SCOPED_TRACE(int(k));
        kind = k;
        Subject(kParty, true);
        SetB(kSlotPlaneA + 0x540, 0x33);
        SetB(kAltSetCopy, 0x44);
        GfxStartFlbEffect(7, "weapon");
        RunStep();
        EXPECT_TRUE(plays.empty());
        EXPECT_EQ(frames, 0);
        EXPECT_EQ(B(kSlotPlaneA + 0x540), 0);
        EXPECT_EQ(B(kAltSetCopy), 0);
        EXPECT_EQ(GfxFlbEffectNumber(), 7) << "no flb effect end";
        EXPECT_EQ(W(0x02000078), 0x2C6E + 16);
        EXPECT_EQ(emu::Get<16>(emu::kA), 0);
    }
    GfxEndFlbEffect();
}

}  // namespace attack_step_dispatcher_test
