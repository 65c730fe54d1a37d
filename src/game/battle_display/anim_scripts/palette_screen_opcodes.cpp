// Opcodes that act on the battle as a whole rather than on one slot's motion: sprite
// palettes from the ROM palette tables, the figure counter and the brightness shadow, three
// display control bytes, and a three-way branch by arrangement or by the figure's side.
#include <cstdint>

#include "game/battle_display/anim_scripts/anim_opcodes.h"
#include "game/battle_display/anim_scripts/anim_script_operands.h"
#include "game/battle_display/anim_scripts/palette_opcode_support.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

using anim_script::Advance;
using anim_script::Operand;

constexpr uint32_t kBranchOffset = 0x02000022;  // 2 x the branch taken

// An operand byte stored at `place`.
void StoreOperand(EmuByte place) {
    place.Set(Operand(1));
    Advance(1);
}

// A = operand 1 (high byte 0), then the palette routine.
void LoadEntry(void (*load)()) {
    emu::Put<16>(emu::kA, Operand(1));
    load();
    Advance(1);
}

// A = 0, 1 or 2: the arrangement's low bits, or under arrangement 3 the side of the slot's
// figure (party members 0-1, 2-3, a monster).
void BAnimSideBranchIndex() {
    const uint32_t arrangement = wram::kArrangementCode.Get() & 3;
    uint32_t i = arrangement;
    if (arrangement == 3) {
        const uint32_t figure = EmuMapRead8(wram::kAnimSlotActor + wram::kAnimCurrentSlot.Get());
        i = (figure & 0x80) ? 2 : figure >= 2 ? 1 : 0;
    }
    emu::Put<16>(emu::kA, i);
}

}  // namespace

extern "C" {

// 0x18: the large picture's 16 colours into colours 48-63 of both palettes.
void BAnimOpcode18() {
    palette_opcodes::CopyRowToBothPalettes(palette_opcodes::kPicturePalettes + palette_opcodes::PicturePaletteOffset(), 48);
}

// 0x1B: the figure counter the player tests moves on (wrapping at 256).
void BAnimOpcode1B() { wram::kAnimationFigureFlag.Set(wram::kAnimationFigureFlag.Get() + 1); }

// 0x1C: the brightness shadow one step darker, down to 0.
void BAnimOpcode1C() {
    const uint32_t brightness = wram::kBtlShadowBrightness.Get();
    if (brightness != 0) wram::kBtlShadowBrightness.Set(brightness - 1);
}

// 0x26, 0x27, 0x29 v: the display control bytes 0x02006292, 0x02006290, 0x02006291.
void BAnimOpcode26() { StoreOperand(wram::kBattlePaletteFadeHold); }
void BAnimOpcode27() { StoreOperand(wram::kObjectTileFramesOff); }
void BAnimOpcode29() { StoreOperand(wram::btl::kTurnMarkerOffA); }

// 0x2A, 0x2B, 0x2C e: effect palette entry e into colours 176-191, 48-79 or 16-23.
void BAnimOpcode2A() { LoadEntry(BAnimLoadEffectPaletteHigh); }
void BAnimOpcode2B() { LoadEntry(BAnimLoadEffectPalette); }
void BAnimOpcode2C() { LoadEntry(BAnimLoadEffectPaletteLow); }

// 0x2D t0 t1 t2: the script goes on at the target the side branch picks, in its own bank.
void BAnimOpcode2D() {
    BAnimSideBranchIndex();
    const uint32_t twice = 2 * emu::Get<16>(emu::kA);
    EmuMapWrite16(kBranchOffset, twice);
    Advance(1 + twice);
    anim_script::JumpTo(anim_script::OperandWord(0));
}

}  // extern "C"
