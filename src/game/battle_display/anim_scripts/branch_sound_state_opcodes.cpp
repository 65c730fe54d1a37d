// Animation opcodes that steer the script, ask for sounds and set small state bytes: the
// conditional skip, the four-way branch on the encounter arrangement, the sound effect and
// sound requests, the byte writes the player and the display commands read, and the
// monster mark (which also serves every opcode byte above the table).
#include <cstdint>

#include "game/battle_display/anim_scripts/anim_opcodes.h"
#include "game/battle_display/anim_scripts/anim_script_operands.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_display_services.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "sound/sound_bridge.h"
#include "wram/battle.h"
#include "wram/native.h"

using emu::kA;
using emu::kX;

namespace {

constexpr EmuByte kSoundParameter{0x02000010};  // second parameter of the sound request
constexpr EmuByte kTargetCode{0x02000012};      // the effect's first target
constexpr EmuWord kBranchOffset{0x02000022};    // 2 x the arrangement's branch

constexpr uint8_t kFixedSoundParameter = 0x80;
constexpr uint8_t kMonsterCodeBit = 0x80;
constexpr uint8_t kFirstMonsterFigure = 4;
constexpr uint8_t kArrangementBits = 3;

using anim_script::Advance;
using anim_script::Operand;
using anim_script::OperandWord;

// Effect = operand 1, or the attack's hit sound when it is 0; the second parameter is set.
void RequestSound(uint8_t parameter) {
    kSoundParameter.Set(parameter);
    uint8_t effect = Operand(1);
    if (effect == 0) effect = wram::kEffectRowByte9Copy.Get();
    emu::LoadImm<8>(kA, effect);
    BAnimRequestSoundEffect();
    Advance(1);
}

uint8_t SlotByte(uint32_t field) {
    emu::Put<16>(kX, wram::kAnimCurrentSlot.Get());
    return EmuMapRead8(field + emu::Get<16>(kX));
}

}  // namespace

extern "C" {

void BAnimSkipIfFlag() {
    Advance(1);
    if (wram::kAnimSkipFlag.Get() == 0) return;
    Advance(Operand(0));
}

void BAnimOpcode7D() { BAnimSkipIfFlag(); }

void BAnimOpcode7F() { wram::kMonsterFigureMask.Set(0); }

void BAnimOpcode86() { RequestSound(SlotByte(wram::kAnimSlotFromX)); }

void BAnimOpcode87() {
    if (wram::kAttackAltSetCopy.Get() == 0) {
        Advance(1);
        return;
    }
    RequestSound(SlotByte(wram::kAnimSlotFromY));
}

void BAnimOpcode8B() { wram::kAnimStepCounter.Set(static_cast<uint8_t>(wram::kAnimStepCounter.Get() + 1)); }

void BAnimOpcode8C() { RequestSound(kFixedSoundParameter); }

// Four script addresses follow, one per arrangement code 0-3; the branch stores the chosen
// one less one, as the player steps one byte after every opcode.
void BAnimOpcode9B() {
    const uint32_t k = wram::kArrangementCode.Get() & kArrangementBits;
    kBranchOffset.Set(2 * k);
    anim_script::JumpTo(OperandWord(1 + 2 * k));
}

void BAnimOpcodeAA() { wram::kFlbLayerFilesHeld.Set(0); }

// Bit 15 of the sound word stops the sound's channel at once (fade-out 0); else it plays.
void BAnimOpcodeAB() {
    const uint32_t word = OperandWord(1);
    emu::Put<16>(kX, word);
    emu::LoadImm<16>(kA, 0);
    emu::CallNative(SndCommandFromRegisters);
    Advance(2);
}

// A party target marks nothing; so does a code below the first monster figure, whose bit
// number falls outside the eight of the bit table.
void BAnimOpcodeAC() {
    BAnimSelectEffectSide();
    const uint8_t code = kTargetCode.Get();
    if ((code & kMonsterCodeBit) == 0) return;
    emu::LoadImm<16>(kA, static_cast<uint8_t>((code & 0x7F) - kFirstMonsterFigure));
    BGfxBitMaskOf();
    wram::kMonstersAlwaysDrawn.Set(wram::kMonstersAlwaysDrawn.Get() | emu::Get<8>(kA));
}

}  // extern "C"
