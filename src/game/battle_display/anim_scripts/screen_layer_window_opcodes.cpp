// Opcodes that change how the battle picture is layered and cut while an animation plays:
// a skew of the line offsets (0x76), the background shake (0x89), the layer priorities
// (0x8D, 0x96), an effect's flb layer (0x90), opening and closing the window tables (0x91,
// 0x95), the map size of layers 1 and 3 (0x92, 0xA4, 0xA9), the mode-7 set-up (0x97) and the
// line from which the layers drop behind a monster (0x9A). They write the shadow video
// registers, line tables and native state that the frame turns into the picture.
#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle_display/anim_scripts/anim_opcodes.h"
#include "game/battle_display/anim_scripts/anim_script_operands.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/battle_display.h"
#include "native/battle_effect_hook_state.h"
#include "native/battle_line_effects.h"
#include "native/battle_video.h"
#include "native/monster_tints.h"
#include "render/battle_bg.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

constexpr uint32_t kLines = 151;
constexpr uint32_t kLineOffsetsA = wram::kBtlLayerScrollTable;  // first word of 4-byte entries
constexpr uint32_t kWindowEdges = wram::kBattleWindowLineRecords + 2;  // left, right; 4 bytes a line
constexpr uint32_t kSkewLines = 64;
constexpr uint32_t kMonsters = 6;
constexpr uint32_t kFirstMonsterFigure = 4;
constexpr uint16_t kNoMapRecord = 0xFFFF;
constexpr uint8_t kWindowMasksOff = 0x33;
constexpr uint8_t kBg1MapWithEffectLayer = 0x2B;  // map base 0x28, size 3
constexpr uint8_t kEffectLayer1Cleared = 4;

// Direct page scratch.
constexpr EmuWord kSkewStep{0x02000010};  // d, then the slot's step total s
constexpr EmuWord kSkewFraction{0x02000012};
constexpr EmuByte kSkewFractionHigh{0x02000014};
constexpr EmuWord kSkewSum{0x02000016};
constexpr EmuWord kSkewCount{0x02000018};
constexpr uint32_t kPriorityByte = 0x02000010;

uint32_t Slot() { return wram::kAnimCurrentSlot.Get(); }

// The effect's map record of one layer, when it has one: loaded, its position word kept for
// that layer, X = its frame word for the layer loader.
bool LoadMapRecord(EmuWord record, EmuWord position) {
    const uint32_t r = record.Get();
    if (r == kNoMapRecord) return false;
    emu::Put<16>(emu::kX, r);
    BAnimLoadEffectMapRecord();
    position.Set(wram::kAnimPosition.Get());
    emu::Put<16>(emu::kX, wram::kAnimFrameCount.Word().Get());
    return true;
}

}  // namespace

extern "C" {

// Every line adds the whole part of the slot's step total and carries the fraction, from the
// slot's line upwards over 64 lines; the step total grows by the operand each run.
void BAnimSkewLineTable() {
    emu::CallNative(NBtlSwingTarget);
    const uint32_t d = static_cast<uint32_t>(static_cast<int8_t>(anim_script::Operand(1))) & 0xFFFF;
    anim_script::Advance(1);
    const uint32_t slot = Slot();
    const uint32_t s = (EmuMapRead16(wram::kAnimSlotVarAC + slot) + d) & 0xFFFF;
    EmuMapWrite16(wram::kAnimSlotVarAC + slot, s);
    kSkewStep.Set(s);
    const bool adds = EmuMapRead8(wram::kAnimSlotFlip + slot) == 0;
    int32_t line = EmuMapRead8(wram::kAnimSlotFromY + slot);
    uint32_t fraction = 0, sum = 0;
    // A slot line below 63 or past 150 would run the lines beyond the table: those are left
    // out and the lines inside it still get their offsets.
    if (line < static_cast<int32_t>(kSkewLines - 1) || line >= static_cast<int32_t>(kLines)) {
        static bool said = false;
        btl::LogOnce(said, "a line skew reached past the line table: only its lines inside were written");
    }
    for (uint32_t n = 0; n < kSkewLines; ++n, --line) {
        fraction += s;
        const uint32_t whole = (fraction >> 8) & 0xFF;
        fraction &= 0xFF;
        sum = (adds ? sum + whole : sum - whole) & 0xFFFF;
        if (line >= 0 && line < static_cast<int32_t>(kLines)) EmuMapWrite16(kLineOffsetsA + 4 * static_cast<uint32_t>(line), sum);
        kSkewCount.Set(kSkewLines - 1 - n);
    }
    kSkewFraction.Set(fraction);
    kSkewFractionHigh.Set(0);
    kSkewSum.Set(sum);
    emu::Put<16>(emu::kA, 0);
}

void BAnimOpcode76() { BAnimSkewLineTable(); }

void BAnimOpcode89() {
    const uint32_t v = anim_script::Operand(1);
    wram::kBattleBgShake.Set(v);
    GfxSetBattleBgShake(v != 0 ? 1 : 0);
    anim_script::Advance(1);
}

void BAnimOpcode8D() {
    EmuMapWrite8(kPriorityByte, anim_script::Operand(1));
    emu::CallNative([] { NBtlSetLayerPriorities(kPriorityByte); });
    anim_script::Advance(1);
}

// Operand 1: background 1; 3: background 3; any other: the object layer.
void BAnimOpcode90() {
    switch (anim_script::Operand(1)) {
    case 1:
        if (LoadMapRecord(wram::kEffectLayer1Animation, wram::kLayer1Position)) BAnimLoadFlbLayerBg1();
        break;
    case 3:
        if (LoadMapRecord(wram::kEffectLayer2Animation, wram::kLayer2Position)) {
            BAnimLoadFlbLayerBg3();
            BAnimBuildEffectTileMap();
            BAnimEffectLayerScroll();
        }
        break;
    default:
        if (LoadMapRecord(wram::kEffectTargetAnimation, wram::kTargetLayerPosition)) {
            BAnimLoadFlbLayerObj();
            emu::Put<16>(emu::kA, wram::kEffectSpritePaletteRow.Get());
            BAnimLoadEffectPaletteHigh();
        }
        break;
    }
    anim_script::Advance(1);
}

// Both window tables open over the whole width, and the shown copy takes the left edges.
void BAnimOpcode91() {
    for (uint32_t k = 0; k < kLines; ++k) {
        EmuMapWrite16(kWindowEdges + 4 * k, 0xFF00);
        EmuMapWrite16(wram::kBattleWindowShapeTable + 2 * k, 0xFF00);
    }
    wram::kBtlLineTableCopy.Set(wram::kBtlLineTableCopy.Get() + 1);
    for (uint32_t k = 0; k <= kLines; ++k) EmuMapWrite8(wram::kBtlLineTables + 4 * k, EmuMapRead8(wram::kBtlLineTableSources + 4 * k));
    BattleDisplayFlags.window0Request = 1;
    BattleDisplayFlags.effectFlagA = 1;
}

void BAnimOpcode92() {
    const uint32_t b = anim_script::Operand(1);
    if (b & 0x40)
        wram::kBtlShadowBg3Map.Set(0x60 | b);
    else if (b & 0x80)
        wram::kBtlShadowBg1Map.Set(b);
    anim_script::Advance(1);
}

// The window effect ends; the window asked for by the effect stays.
void BAnimOpcode95() {
    BattleDisplayFlags.effectFlagA = 0;
    wram::kBtlWindowRequest.Set(0);
    wram::kBtlLineTableCopy.Set(0);
    ppu::kW12Sel.Set(kWindowMasksOff);
    ppu::kW34Sel.Set(kWindowMasksOff);
}

void BAnimOpcode96() { emu::CallNative(NBtlSetLayerPrioritiesA); }

void BAnimOpcode97() {
    const uint32_t q = anim_script::Operand(1);
    NBtlMode7Params[q & 3] = static_cast<uint8_t>(q >> 2);
    anim_script::Advance(1);
}

// The layers drop behind from the bottom line of the slot's target monster. The mode is
// always taken, so a script can turn the split off whatever its slot aims at; only a monster
// target has a line to take, and for a party target, or a monster number outside 0-5, the
// line stays where it was.
void BAnimOpcode9A() {
    const uint32_t target = EmuMapRead8(wram::kAnimSlotTarget + Slot());
    const uint32_t monster = (target & 0x7F) - kFirstMonsterFigure;
    const uint8_t mode = anim_script::Operand(1);
    if ((target & 0x80) == 0 || monster >= kMonsters) {
        static bool said = false;
        if (mode != 0) btl::LogOnce(said, "a priority split line was asked for at a target that is no monster: the line stays where it was");
    } else {
        const uint32_t top = (EmuMapRead8(wram::kMonsterScreenY + 2 * monster) - 8) & 0xFF;
        BattleDisplayFlags.splitLine = static_cast<uint8_t>(top + EmuMapRead8(wram::kMonsterHeightCells + 2 * monster) * 8);
    }
    BattleDisplayFlags.splitActive = mode;
    anim_script::Advance(1);
}

void BAnimOpcodeA4() {
    wram::kBtlShadowBg1Map.Set(kBg1MapWithEffectLayer);
    wram::kEffectLayer1Mode.Set(kEffectLayer1Cleared);
    emu::CallNative(NBtlFillBgPageA);
}

void BAnimOpcodeA9() {
    if (BattleEffectBg1SizeFlag != 0) wram::kBtlShadowBg1Map.Set(wram::kBtlShadowBg1Map.Get() & 0xFC);
}

}  // extern "C"
