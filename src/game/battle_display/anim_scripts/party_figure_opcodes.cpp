// Opcodes that act on the battle figures of the current slot: the figure masks that the
// native routines read, a party member nudged sideways by the encounter arrangement and the
// nudge's direction flipped, a member's status toggled and its graphic redrawn, the slot's
// sprite flags cleared, and the sprite priorities reordered around the slot's figure.
#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle_display/anim_scripts/anim_opcodes.h"
#include "game/battle_display/anim_scripts/anim_script_operands.h"
#include "game/battle_display/anim_scripts/figure_opcode_support.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_display_services.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "game/battle_display/party_battle_figures.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

using namespace figure_opcodes;
using anim_script::Advance;
using anim_script::Operand;

constexpr uint32_t kNudgedRow = 4;
constexpr uint32_t kNudgeWayBack = 16;  // the negated half of the nudge table
constexpr uint32_t kArrangements = 4;
constexpr uint32_t kStatusBytes = 4;
constexpr uint32_t kBgModeLayerBit = 0x10;
// Direct page 0x10: the signed nudge of 0x53, the first of the four masks of 0x60.
constexpr EmuWord kArguments{0x02000010};

bool maskSaid = false;

// The figure mask of a code replaced by its bit alone; a monster code that names no monster
// 0-5 leaves the monster mask as it was.
void BAnimSetFigureMask(uint32_t code) {
    if ((code & kMonsterCodeBit) == 0) {
        emu::Put<16>(emu::kA, code & 3);
        BGfxBitMaskOf();
        wram::kPartyMirrorBits.Set(emu::Get<8>(emu::kA));
        return;
    }
    const int m = MonsterOf(code, 0x7F, maskSaid, "figure mask of a code that names no monster 0-5: kept");
    if (m < 0) return;
    emu::Put<16>(emu::kA, static_cast<uint32_t>(m));
    BGfxBitMaskOf();
    wram::btl::kMonsterSecondImage.Set(emu::Get<8>(emu::kA));
}

}  // namespace

extern "C" {

// 0x51 f: f != 0 clears both figure masks; f = 0 marks the slot's figure, then its target
// (the second call wins where both are of one kind).
void BAnimOpcode51() {
    if (Operand(1) != 0) {
        wram::kPartyMirrorBits.Set(0);
        wram::btl::kMonsterSecondImage.Set(0);
    } else {
        BAnimSetFigureMask(ActorCode());
        BAnimSetFigureMask(TargetCode());
    }
    Advance(1);
}

// 0x53: a party target nudged sideways by the encounter arrangement, the way its nudge flag
// picks; the arrangement is taken as one of the four the table holds.
void BAnimOpcode53() {
    const uint32_t code = TargetCode();
    if ((code & kMonsterCodeBit) != 0) return;
    const uint32_t c = code & 3;
    const uint32_t y = kFigureStride * c;
    const uint32_t i = (kArrangements * (wram::kArrangementCode.Get() & 3) + c) & 0xFF;
    const bool wayBack = (EmuMapRead8(wram::kMemberNudgeFlag + y) & 1) != 0;
    kArguments.Set(static_cast<uint16_t>(static_cast<int16_t>(ArrangementNudgeTable[(wayBack ? kNudgeWayBack : 0) + i])));
    EmuMapWrite8(wram::kPartyFigureRowB + y, kNudgedRow);
    EmuMapWrite16(wram::kPartyFigureSourceX + y, EmuMapRead16(wram::kPartyFigureSourceX + y) + kArguments.Get());
}

// 0x54: a party target's nudge direction flipped and its row byte cleared.
void BAnimOpcode54() {
    const uint32_t code = TargetCode();
    if ((code & kMonsterCodeBit) != 0) return;
    const uint32_t y = RecordOffset(code);
    EmuMapWrite8(wram::kMemberNudgeFlag + y, EmuMapRead8(wram::kMemberNudgeFlag + y) ^ 1);
    EmuMapWrite8(wram::kPartyFigureRowB + y, 0);
}

// 0x60 four masks: the slot's party figure's four status bytes toggled by the masks and its
// graphic refreshed; a monster figure only steps over the masks.
void BAnimOpcode60() {
    const uint32_t code = ActorCode();
    if ((code & kMonsterCodeBit) == 0) {
        const uint32_t c = code & 3;
        const uint32_t x = kFigureStride * c;
        for (uint32_t k = 0; k < kStatusBytes; ++k) {
            EmuMapWrite8(kArguments.address + k, Operand(1 + k));
            EmuMapWrite8(wram::btl::kPartyRecordFlags + x + k,
                         EmuMapRead8(wram::btl::kPartyRecordFlags + x + k) ^ EmuMapRead8(kArguments.address + k));
        }
        wram::kSheetUpdateMember.Set(c);
        BGfxUpdateFigureSheet();
        emu::Put<16>(emu::kX, wram::kAnimCurrentSlot.Get());
    }
    Advance(kStatusBytes);
}

// 0x64: the slot's sprite flags cleared and the layer bit of the shadow BG mode dropped.
void BAnimOpcode64() {
    SetByte(wram::kAnimSlotTileBase, 0);
    wram::kBtlShadowBgMode.Set(wram::kBtlShadowBgMode.Get() & ~kBgModeLayerBit & 0xFF);
}

// 0x69: every figure raised, then the slot's figure and those drawn after it lowered.
void BAnimOpcode69() {
    BAnimRaiseSpritePriority();
    emu::Put<16>(emu::kA, ActorCode());
    BGfxLowerPrioritiesFrom();
    emu::Put<16>(emu::kX, wram::kAnimCurrentSlot.Get());
}

}  // extern "C"
