// Opcodes that act on the battle figures a slot belongs to rather than on its sprite: a
// monster's position taken over, a party member's pose flags or a monster's image state
// switched with its graphics reloaded, the sprite priorities restacked around a figure,
// the slot lowered for a large picture, a monster's mask bit and the party's priority bits.
#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle_display/anim_scripts/anim_opcodes.h"
#include "game/battle_display/anim_scripts/anim_script_operands.h"
#include "game/battle_display/anim_scripts/figure_opcode_support.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_display_services.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "game/battle_display/battle_screen_data.h"
#include "game/battle_display/party_battle_figures.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/battle_video.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

using namespace figure_opcodes;

constexpr uint32_t kPoseFlagShown = 0x20;  // the pose flag the graphic choice reads
constexpr uint32_t kPoseFlagLowered = 0x10;
constexpr uint32_t kImageToggle = 0x01;
constexpr uint32_t kPriorityBitsKept = 0xCF;
constexpr uint32_t kRaisedParty = 0x30;
// The lowering for a large picture: its height in 8-pixel rows short of 16, less a margin
// (more for a picture of exactly 16 rows).
constexpr uint32_t kFullPictureRows = 0x10;
constexpr uint32_t kFullPictureMargin = 0x34;
constexpr uint32_t kPictureMargin = 0x2C;
constexpr uint32_t kScratchDrop = 0x02000022;  // word

uint32_t PartyAttribute(uint32_t k) { return wram::kPartyFigureShadowAttribute + kFigureStride * k; }
uint32_t PoseFlags(uint32_t k) { return wram::btl::kPartyRecordFlags + kFigureStride * k; }

// A party member's pose flags changed by `change`, then its graphic brought up to date;
// X is the slot offset again after the sheet update.
template <typename Change>
void ChangePoseFlags(uint32_t k, Change change) {
    EmuMapWrite8(kArgument, k);
    EmuMapWrite8(PoseFlags(k), change(EmuMapRead8(PoseFlags(k))));
    wram::kSheetUpdateMember.Set(k);
    BGfxUpdateFigureSheet();
    emu::Put<16>(emu::kX, Slot());
}

// Every figure raised, then `figure` and every one drawn after it lowered.
void RestackFrom(uint32_t figure) {
    BAnimRaiseSpritePriority();
    emu::Put<16>(emu::kA, figure);
    BGfxLowerPrioritiesFrom();
}

bool positionSaid = false, imageSaid = false, maskSaid = false;

}  // namespace

extern "C" {

// 0x0E: a monster slot figure's position into the slot's second base words, its
// displacement words cleared.
void BAnimOpcode0E() {
    const int m = MonsterOfCode(Byte(wram::kAnimSlotActor), positionSaid,
                            "monster position taken for a figure code that names no monster 0-5: nothing done");
    if (m < 0) return;
    const uint32_t at = 2 * static_cast<uint32_t>(m);
    SetWord(wram::kAnimSlotBaseX, EmuMapRead16(wram::kMonsterScreenX + at));
    SetWord(wram::kAnimSlotBaseY, EmuMapRead16(wram::kMonsterScreenY + at));
    EmuMapWrite16(wram::kMonFigDispY + at, 0);
    EmuMapWrite16(wram::kMonFigDispX + at, 0);
}

// 0x13: the target's image state switched: a party member's pose flag, or a monster's image
// toggle with every monster image reloaded and sent.
void BAnimOpcode13() {
    const uint32_t t = Byte(wram::kAnimSlotTarget);
    if ((t & 0x80) == 0) {
        ChangePoseFlags(t & 3, [](uint32_t flags) { return flags ^ kPoseFlagShown; });
        return;
    }
    // The reload takes every monster from its current state, so it runs whatever the code names.
    const int m = MonsterOfCode(t, imageSaid, "image state switched for a figure code that names no monster 0-5: no toggle changed");
    if (m >= 0) {
        const uint32_t toggle = wram::kMonsterOffsetGate.address + static_cast<uint32_t>(m);
        EmuMapWrite8(toggle, EmuMapRead8(toggle) ^ kImageToggle);
    }
    emu::CallNative(NBtlVramWindowOff);
    BGfxLoadMonsterImages();
    BGfxUploadMonsterTiles();
    emu::CallNative(NBtlVramWindowOn);
    emu::Put<16>(emu::kX, Slot());
}

// 0x14: a party target's lowered pose flag set and its graphic brought up to date.
void BAnimOpcode14() {
    const uint32_t t = Byte(wram::kAnimSlotTarget);
    if ((t & 0x80) != 0) return;
    ChangePoseFlags(t & 3, [](uint32_t flags) { return flags | kPoseFlagLowered; });
}

// 0x17: the priorities restacked from the slot's target.
void BAnimOpcode17() { RestackFrom(Byte(wram::kAnimSlotTarget)); }

// 0x19: the slot lowered by the large picture's missing rows, the priorities restacked from
// its figure, and that figure's record raised.
void BAnimOpcode19() {
    const uint32_t f = Byte(wram::kAnimSlotActor);
    const uint32_t rows = (kFullPictureRows - wram::kLargePictureHeight.Get()) & 0xFF;
    const uint32_t margin = rows == 0 ? kFullPictureMargin : kPictureMargin;
    EmuMapWrite16(kAmplitude, margin);
    EmuMapWrite16(kScratchDrop, rows * 8);
    SetWord(wram::kAnimSlotY, Word(wram::kAnimSlotY) + rows * 8 - margin);
    RestackFrom(f);
    EmuMapWrite8(wram::kPartyFigureShadowAttribute + ((f * kFigureStride) & 0xFF), kRaisedParty);
}

// 0x1A f: a monster target's bit of the monster mask set (bit 0 of f) or cleared.
void BAnimOpcode1A() {
    const uint32_t f = anim_script::Operand(1);
    anim_script::Advance(1);
    const int m = MonsterOfCode(Byte(wram::kAnimSlotTarget), maskSaid,
                            "monster mask bit of a figure code that names no monster 0-5: kept");
    if (m < 0) return;
    emu::Put<16>(emu::kA, static_cast<uint32_t>(m));
    BGfxBitMaskOf();
    const uint32_t mask = emu::Get<8>(emu::kA);
    EmuMapWrite8(kArgument, mask);
    if ((f & 1) != 0) {
        wram::kMonsterPhaseMask.Set(wram::kMonsterPhaseMask.Get() | mask);
    } else {
        EmuMapWrite8(kArgument, mask ^ 0xFF);
        wram::kMonsterPhaseMask.Set(wram::kMonsterPhaseMask.Get() & (mask ^ 0xFF));
    }
}

// 0x28 p: p ORed into the four party attribute bytes after their priority bits are cleared.
void BAnimOpcode28() {
    const uint32_t p = anim_script::Operand(1);
    anim_script::Advance(1);
    EmuMapWrite8(kArgument, p);
    for (uint32_t k = 0; k < kPartyFigures; ++k)
        EmuMapWrite8(PartyAttribute(k), (EmuMapRead8(PartyAttribute(k)) & kPriorityBitsKept) | p);
}

}  // extern "C"
