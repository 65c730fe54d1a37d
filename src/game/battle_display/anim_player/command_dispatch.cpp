// The animation player's command fetch: a script byte 0x80-0xFE (or 0x7F) run as one command
// of the current slot, the native screen-effect family behind 0xD1, and the first six
// commands (extended opcode, figure pose by facing, slot step, frame time, back to the
// from-point).
#include <cstdint>

#include "game/battle_display/anim_player/anim_commands.h"
#include "game/battle_display/anim_scripts/anim_opcodes.h"
#include "game/battle_display/anim_scripts/anim_script_operands.h"
#include "game/battle_display/battle_animation_player.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/battle_line_effects.h"
#include "native/battle_video.h"
#include "native/monster_tints.h"
#include "render/battle_overlays.h"
#include "render/programmed_effects.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

using anim_script::Advance;
using anim_script::Operand;

constexpr uint32_t kDirectPage10 = 0x02000010;
constexpr uint32_t kDirectPage11 = 0x02000011;
constexpr uint32_t kDirectPage12 = 0x02000012;
constexpr uint32_t kFigureStride = 32;
constexpr uint8_t kNativeFamilyCommand = 0xD1;
constexpr uint32_t kLastCommandIndex = 0x7E;  // 0xFE; a larger value runs the sub-commands

// One routine per command byte 0x80 + i.
constexpr void (*kCommands[kLastCommandIndex + 1])() = {
    BAnimCommand80, BAnimCommand81, BAnimCommand82, BAnimCommand83, BAnimCommand84, BAnimCommand85,
    BAnimCommand86, BAnimCommand87, BAnimCommand88, BAnimCommand89, BAnimCommand8A, BAnimCommand8B,
    BAnimCommand8C, BAnimCommand8D, BAnimCommand8E, BAnimCommand8F, BAnimCommand90, BAnimCommand91,
    BAnimCommand92, BAnimCommand93, BAnimCommand94, BAnimCommand95, BAnimCommand96, BAnimCommand97,
    BAnimCommand98, BAnimCommand99, BAnimCommand9A, BAnimCommand9B, BAnimCommand9C, BAnimCommand9D,
    BAnimCommand9E, BAnimCommand9F, BAnimCommandA0, BAnimCommandA1, BAnimCommandA2, BAnimCommandA3,
    BAnimCommandA4, BAnimCommandA5, BAnimCommandA6, BAnimCommandA7, BAnimCommandA8, BAnimCommandA9,
    BAnimCommandAA, BAnimCommandAB, BAnimCommandAC, BAnimCommandAD, BAnimCommandAE, BAnimCommandAF,
    BAnimCommandB0, BAnimCommandB1, BAnimCommandB2, BAnimCommandB3, BAnimCommandB4, BAnimCommandB5,
    BAnimCommandB6, BAnimCommandB7, BAnimCommandB8, BAnimCommandB9, BAnimCommandBA, BAnimCommandBB,
    BAnimCommandBC, BAnimCommandBD, BAnimCommandBE, BAnimCommandBF, BAnimCommandC0, BAnimCommandC1,
    BAnimCommandC2, BAnimCommandC3, BAnimCommandC4, BAnimCommandC5, BAnimCommandC6, BAnimCommandC7,
    BAnimCommandC8, BAnimCommandC9, BAnimCommandCA, BAnimCommandCB, BAnimCommandCC, BAnimCommandCD,
    BAnimCommandCE, BAnimCommandCF, BAnimCommandD0, BAnimCommandD1, BAnimCommandD2, BAnimCommandD3,
    BAnimCommandD4, BAnimCommandD5, BAnimCommandD6, BAnimCommandD7, BAnimCommandD8, BAnimCommandD9,
    BAnimCommandDA, BAnimCommandDB, BAnimCommandDC, BAnimCommandDD, BAnimCommandDE, BAnimCommandDF,
    BAnimCommandE0, BAnimCommandE1, BAnimCommandE2, BAnimCommandE3, BAnimCommandE4, BAnimCommandE5,
    BAnimCommandE6, BAnimCommandE7, BAnimCommandE8, BAnimCommandE9, BAnimCommandEA, BAnimCommandEB,
    BAnimCommandEC, BAnimCommandED, BAnimCommandEE, BAnimCommandEF, BAnimCommandF0, BAnimCommandF1,
    BAnimCommandF2, BAnimCommandF3, BAnimCommandF4, BAnimCommandF5, BAnimCommandF6, BAnimCommandF7,
    BAnimCommandF8, BAnimCommandF9, BAnimCommandFA, BAnimCommandFB, BAnimCommandFC, BAnimCommandFD,
    BAnimCommandFE,
};

uint32_t CurrentSlot() { return wram::kAnimCurrentSlot.Get(); }
void ReturnWithSlotInX() { emu::Put<16>(emu::kX, CurrentSlot()); }

// The native hooks of the screen-effect family, by sub-command 0x80 + i; 0x84 (index 4) is
// the wipe window's set-up, done here. Sub-commands past 0x89 run 0x80's hook.
constexpr uint32_t kWipeSetUp = 4;
constexpr uint32_t kLastNativeIndex = 9;
constexpr void (*kNativeHooks[kLastNativeIndex + 1])() = {
    NBtlSetFadeLevel,     NBtlStepFadeLevel,  NBtlSetPaletteInversion, NBtlStepPaletteInversion,
    nullptr,              NBtlRaiseWaveAngle, NBtlLowerWaveAngle,      NBtlSetWaveMode,
    NBtlSetHalfBlendMode, NBtlSetWindowSplitMode,
};

// 0xD1 followed by a byte with bit 7 set, the pointer on 0xD1; X = the slot.
void RunNativeScreenEffect() {
    Advance(1);
    const uint32_t sub = Operand(0);
    wram::kAnimCurrentSlot.Set(emu::Get<16>(emu::kX));
    // The index keeps whatever high byte the accumulator had, as the dispatch below does.
    const uint32_t index = ((emu::Get<16>(emu::kA) & 0xFF00) | ((sub & 0x7F) << 1)) >> 1;
    emu::Put<16>(emu::kX, index << 1);
    Advance(1);
    const uint32_t handler = index > kLastNativeIndex ? 0 : index;
    if (handler == kWipeSetUp) {
        BattleLineEffectState.waveBaseX = Operand(0);
        BattleLineEffectState.waveCentreLine = Operand(1);
        BattleLineEffectState.waveFlags = static_cast<uint8_t>(Operand(2) | 0x80);
        BattleLineEffectState.waveAngle = 1;
        BattleLineEffectState.wavePhase = 0;
        Advance(2);
        ReturnWithSlotInX();
        return;
    }
    const uint32_t operand = Operand(0);
    emu::Put<8>(emu::kA, operand);
    EmuMapWrite8(kDirectPage10, operand);
    ReturnWithSlotInX();
    emu::CallNative(kNativeHooks[handler]);
}

// Commands 0x81 and 0x82: operand a or b, by the facing of combatant `c`, as party figure
// (c AND 3)'s fixed pose.
void SetFigurePoseByFacing(uint32_t combatantField) {
    const uint32_t slot = CurrentSlot();
    emu::Put<16>(emu::kX, slot);
    const uint32_t c = EmuMapRead8(combatantField + slot);
    if ((c & 0x80) == 0) {
        EmuMapWrite8(kDirectPage10, c);
        const uint32_t facing = EmuMapRead8(wram::btl::kPartyNumberFlip + c) ^ EmuMapRead8(wram::kAnimSlotFacingXor + slot);
        const uint32_t pose = Operand(facing & 1);
        EmuMapWrite8(kDirectPage12, pose);
        const uint32_t member = c & 3;
        wram::kSpriteUploadMark.Set(member);
        EmuMapWrite8(wram::kPartyFigureFixedPose + kFigureStride * member, pose);
    }
    Advance(1);
}

}  // namespace

extern "C" {

void BAnimRunCommand() {
    const uint32_t a = emu::Get<16>(emu::kA);
    if ((a & 0xFF) == kNativeFamilyCommand && (Operand(1) & 0x80) != 0) {
        RunNativeScreenEffect();
        return;
    }
    wram::kAnimCurrentSlot.Set(emu::Get<16>(emu::kX));
    // A high byte left over from earlier code diverts the command to the sub-commands.
    const uint32_t x = (a & 0xFF00) | ((Operand(0) & 0x7F) << 1);
    emu::Put<16>(emu::kA, x);
    emu::Put<16>(emu::kX, x);
    GfxPostEffectCue(static_cast<int>(x >> 1));
    Advance(1);
    emu::Put<16>(emu::kY, wram::btl::kAnimScriptPtr.Get());
    const uint32_t index = x >> 1;
    if (index > kLastCommandIndex) {
        BAnimRunSubCommand();
        return;
    }
    kCommands[index]();
}

// The interpreter takes every byte: one above its last opcode runs the last opcode's handler.
void BAnimCommand80() {
    emu::Put<16>(emu::kX, Operand(0) << 1);
    emu::Put<16>(emu::kA, 0);
    emu::Put<16>(emu::kY, 1);
    BAnimRunOpcode();
    ReturnWithSlotInX();
}

void BAnimCommandC7() { BAnimRunSubCommand(); }

void BAnimCommand81() { SetFigurePoseByFacing(wram::kAnimSlotActor); }
void BAnimCommand82() { SetFigurePoseByFacing(wram::kAnimSlotTarget); }

void BAnimCommand83() {
    emu::CallNative(NBtlStepTargetOverlay);
    GfxStepMovingCopy();
    const uint32_t step = Operand(0);
    EmuMapWrite8(kDirectPage12, step);
    EmuMapWrite8(kDirectPage10, (step & 0x1F) + 1);
    EmuMapWrite8(kDirectPage11, 0);
    ReturnWithSlotInX();
    BAnimMoveSlot();
}

void BAnimCommand84() {
    const uint32_t slot = CurrentSlot();
    EmuMapWrite8(wram::kAnimSlotFrameTime + slot, Operand(0));
    emu::Put<16>(emu::kX, slot);
}

void BAnimCommand85() {
    const uint32_t slot = CurrentSlot();
    EmuMapWrite16(wram::kAnimSlotX + slot, EmuMapRead16(wram::kAnimSlotFromX + slot));
    EmuMapWrite16(wram::kAnimSlotY + slot, EmuMapRead16(wram::kAnimSlotFromY + slot));
    Advance(-1);
    emu::Put<16>(emu::kA, 0);
    emu::Put<16>(emu::kX, slot);
}

}  // extern "C"
