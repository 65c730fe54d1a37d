// Kind-trace harness of the attack step tests: the attack step fixture with all 406 magic
// rows registered, the effects an attack step plays read back as the player receives them
// (the row of each effect shown, kMainAttack for the main attack animation: the one play
// that finds the swing choice, planted as a value no command gives, rewritten from the
// command), the display command planted at 0x02002D6E and the action record at 0x02002C6E,
// and what a step leaves behind after it ends.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "battle_effects/attack_step_fixture.h"
#include "battle_effects/effect_frames_fixture.h"
#include "common/pending_call.h"
#include "game/battle_display/battle_effects.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"

namespace attack_step_trace {

using attack_step_fixture::kRecord;
using attack_step_fixture::kScript;
using attack_step_fixture::kSummon;

inline constexpr int kMainAttack = -1;
inline constexpr uint32_t kStepActive = 0x02006293;
inline constexpr uint32_t kStepCounts = 0x02006181;  // + party member
inline constexpr uint32_t kCountHold = 0x02006277;
inline constexpr uint32_t kAltSetCopy = 0x0200EC90;
inline constexpr uint32_t kEffectBase = 0x0200001E;
inline constexpr uint32_t kSwingSelect = 0x02007AC7;  // the main attack's hand bit (0 or 0x80)
inline constexpr uint8_t kNoSwing = 0x7F;

class AttackStepTrace : public attack_step_fixture::AttackEffectsTest {
protected:
    void SetUp() override {
        AttackEffectsTest::SetUp();
        std::vector<uint8_t> magic(406 * 15, 0xFF);
        for (const auto& r : effect_frames_fixture::kMagicRows)
            std::copy(std::begin(r.bytes), std::end(r.bytes), magic.begin() + 15 * r.number);
        const auto& s = effect_frames_fixture::kSummonRow0.bytes;
        BFxSetEffectTableData(magic.data(), magic.size(), s, sizeof s);
        OnAnimPlay(PlayEffectOrAttack);
        attackCommands.clear();
    }
    // Work RAM cleared, then the command (6, kind, P, Q) and the action record planted.
    void Plant(uint8_t kind, uint8_t p, uint8_t q, std::initializer_list<uint8_t> record) {
        Reset();
        attackCommands.clear();
        SetB(kScript, 6);
        SetB(kScript + 1, kind);
        Step(p, q);
        RecordBytes(record);
        SetB(kSwingSelect, kNoSwing);
        frames = 0;
    }
    // One display command 6 as the interpreter runs it.
    static void RunStep() {
        emu::Put<16>(emu::kA, 12);
        BFxRunAttackStep();
    }
    // Whether the animation now handed to the player is the main attack's.
    static bool MainAttackPlaying() { return B(kSwingSelect) != kNoSwing; }
    // The player: an effect as the fixture sees it; the main attack with the display command
    // it found, the swing choice planted again for the next play.
    static void PlayEffectOrAttack() {
        if (!MainAttackPlaying()) {
            PlayToEnd();
            return;
        }
        plays.push_back({kMainAttack, B(kStepActive), {}});
        attackCommands.push_back(Bytes(kScript, 4));
        SetB(kSwingSelect, kNoSwing);
        EndPlay();
    }
    static inline std::vector<std::vector<uint8_t>> attackCommands;
};

}  // namespace attack_step_trace
