// The small routines the attack step kinds are built from: prepare a step, test the action
// display record for data, play the fallback effect of an empty record, count a party
// member's open step, play an effect by its record offset, and play a numbered step
// animation with or without the record's second target word standing in for the first.
#include <cstdint>

#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "game/battle_display/display_command_record.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "wram/battle.h"

using emu::kA;
using emu::kX;
using emu::kY;

namespace {

namespace dp = wram::btl;

constexpr uint32_t kFirstDataByte = 2;
constexpr uint32_t kDataEnd = 12;  // bytes 2-11 carry the step's data
constexpr uint32_t kTargetWord = 2;
constexpr uint32_t kSecondTargetWord = 4;
constexpr uint8_t kMonsterSubject = 0x80;
constexpr uint32_t kEffectRecordBytes = 15;
constexpr uint16_t kEmptyRecordEffect = 282 * kEffectRecordBytes;

// Record offsets (effect number x 15) of the step animations 0-57.
constexpr uint16_t E(uint16_t effect) { return static_cast<uint16_t>(effect * kEffectRecordBytes); }
constexpr uint16_t kStepAnimationEffectTable[] = {
    E(283), E(288), E(289), E(290), E(291), E(292), E(293),  // 0-6
    E(130),                                                  // 7
    E(296), E(297), E(298), E(299),                          // 8-11
    E(380), E(381),                                          // 12, 13
    E(386), E(387), E(388),                                  // 14-16
    E(127), E(129),                                          // 17, 18
    E(254),                                                  // 19
    E(312), E(313), E(314), E(315), E(316), E(317), E(318), E(319),
    E(320), E(321), E(322), E(323), E(324), E(325), E(326), E(327),  // 20-35
    E(296),                                                          // 36
    E(300), E(301), E(302),                                          // 37-39
    E(287),                                                          // 40
    E(303),                                                          // 41
    E(256),                                                          // 42
    E(279),                                                          // 43
    E(304), E(305), E(306), E(307), E(308), E(309), E(310), E(311),  // 44-51
    E(278), E(277), E(276), E(275),                                  // 52-55
    E(379),                                                          // 56
    E(404),                                                          // 57
};
constexpr uint32_t kStepAnimations = sizeof kStepAnimationEffectTable / sizeof kStepAnimationEffectTable[0];
static_assert(kStepAnimations == 58);

uint16_t RecordWord(uint32_t y) {
    return static_cast<uint16_t>(display_record::ActionByte(y) | display_record::ActionByte(y + 1) << 8);
}
void SetRecordWord(uint32_t y, uint16_t value) {
    EmuMapWrite8(display_record::ActionAddress(y), value & 0xFF);
    EmuMapWrite8(display_record::ActionAddress(y + 1), value >> 8);
}

// Steps 2-6 of a step animation: the record's second target word saved (and, for the full
// form, overwritten by the first), the effect played, the word put back.
void PlayStepAnimation(bool copyTargets) {
    const uint32_t k = emu::Get<8>(kA);
    emu::Put<16>(kX, k << 1);
    emu::Push<16>(RecordWord(kSecondTargetWord));
    if (copyTargets) SetRecordWord(kSecondTargetWord, RecordWord(kTargetWord));
    // Callers pass 0-57; anything else would read past the table, so it plays nothing.
    const bool known = k < kStepAnimations;
    emu::Put<16>(kX, known ? kStepAnimationEffectTable[k] : 0);
    emu::LoadImm<16>(kA, 0);
    if (known) {
        emu::PushReg<16>(kX);
        BFxSaveDisplayFlags();
        BGfxFetchScriptParams();
        BFxClearSubjectEffectFlag();
        emu::Pull<16>(kX);
        BFxPlayEffectByOffset();
        BFxRestoreDisplayFlags();
        BFxClearSubjectEffectFlag();
    }
    SetRecordWord(kSecondTargetWord, static_cast<uint16_t>(emu::PullRaw<16>()));
    emu::LoadImm<16>(kA, 0);
    wram::kFollowUpEffect.Set(0);
}

}  // namespace

extern "C" {

void BFxPrepareStep() {
    BFxSaveDisplayFlags();
    BGfxFetchScriptParams();
    BFxClearSubjectEffectFlag();
    BGfxStartEffect();
}

void BFxRecordHasData() {
    emu::LoadImm<16>(kY, kFirstDataByte);
    emu::LoadImm<16>(kA, 0);
    while (emu::Get<16>(kY) != kDataEnd) {
        emu::Put<8>(kA, emu::Get<8>(kA) | display_record::ActionByte(emu::Get<16>(kY)));
        emu::Put<16>(kY, emu::Get<16>(kY) + 1);
    }
    emu::Get<8>(kA) != 0 ? emu::Sec() : emu::Clc();
}

void BFxPlayEmptyRecordEffect() {
    BFxRecordHasData();
    if (emu::Carry()) return;
    BFxPrepareStep();
    if (display_record::ActionByte(0) & kMonsterSubject) {
        emu::Sec();
        return;
    }
    emu::LoadImm<16>(kX, kEmptyRecordEffect);
    BFxPlayEffectByOffset();
    BFxCountSubjectStep();
    BFxRestoreDisplayFlags();
    emu::Clc();
}

void BFxCountSubjectStep() {
    BAnimCurrentSubject();
    const uint8_t subject = dp::kSlotArgument.Get();
    if (subject & kMonsterSubject) return;
    emu::PushReg<16>(kX);
    if (wram::kFigureMarksHeld.Get() == 0) {
        const uint32_t count = wram::kFigureStepMarks.address + (subject & 3);
        EmuMapWrite8(count, static_cast<uint8_t>(EmuMapRead8(count) + 1));
    }
    emu::Pull<16>(kX);
}

void BFxPlayEffectByOffset() {
    emu::PushReg<16>(kX);
    BGfxStartEffect();
    BFxResetEffectFlags();
    emu::Pull<16>(kX);
    dp::kEffectRowBase.Set(emu::Get<16>(kX));
    emu::LoadImm<16>(kA, 0);
    BFxStartMagicLayout();
    BGfxPlayEffect();
    BFxResetEffectFlags();
}

void BFxPlayStepAnimation() {
    wram::kFollowUpEffect.Set(static_cast<uint8_t>(wram::kFollowUpEffect.Get() + 1));
    PlayStepAnimation(true);
}

void BFxPlayStepAnimationPlain() { PlayStepAnimation(false); }

}  // extern "C"
