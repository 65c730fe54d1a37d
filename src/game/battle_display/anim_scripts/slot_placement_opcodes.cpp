// Opcodes that place the current slot on the screen and prepare its motion: a fixed base, a
// random steered flight, a vertical sine offset, an anchor beside the target figure, the
// previous slot's state, the sprite position saved and a straight motion from it, the frame
// add cleared and the slot put on its own figure. The player carries the motion out.
#include <cstdint>

#include "game/battle_display/anim_scripts/anim_opcodes.h"
#include "game/battle_display/anim_scripts/anim_script_operands.h"
#include "game/battle_display/anim_scripts/figure_opcode_support.h"
#include "game/battle_display/battle_animation_player.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

using namespace figure_opcodes;
using anim_script::Advance;
using anim_script::Operand;

constexpr uint32_t kRandomTurnLimit = 8;
constexpr uint32_t kAnchorTurnLimit = 4;
constexpr uint32_t kSineWaveRadius = 0x50;
constexpr uint32_t kMirroredSide = 0x40;  // bit of the slot's flag byte
constexpr uint32_t kSideRight = 0x18;     // +24
constexpr uint32_t kSideLeft = 0xE8;      // -24
constexpr uint32_t kAnchorRise = 8;
constexpr uint32_t kAnchorHeadingTurn = 0x28;
constexpr uint32_t kFigureCentre = 8;

void StartTurnLimit(uint32_t limit) {
    wram::kAnimTurnLimit.Set(limit);
    wram::kAnimTurnRampCount.Set(0);
}

// The nine words 0x44 copies, in its order: the motion points, the flag word, the base and
// the offsets.
constexpr uint32_t kCopiedWords[] = {wram::kAnimSlotFromX, wram::kAnimSlotFromY, wram::kAnimSlotToX,
                                     wram::kAnimSlotToY,   wram::kAnimSlotFlip,  wram::kAnimSlotX,
                                     wram::kAnimSlotY,     wram::kAnimSlotOffsetX, wram::kAnimSlotOffsetY};
constexpr uint32_t kSlotBytes = 16;

}  // namespace

extern "C" {

// 0x2E x, y: the slot's base at (x, y), its offsets cleared.
void BAnimOpcode2E() {
    SetWord(wram::kAnimSlotX, Operand(1));
    SetWord(wram::kAnimSlotY, Operand(2));
    SetWord(wram::kAnimSlotOffsetX, 0);
    SetWord(wram::kAnimSlotOffsetY, 0);
    Advance(2);
}

// 0x2F turn, side: a steered flight on a random heading. The carry of the first sum enters
// the second, as the two additions run without clearing it.
void BAnimOpcode2F() {
    StartTurnLimit(kRandomTurnLimit);
    BAnimRandom();
    const uint32_t r = emu::Get<8>(emu::kA) & 7;
    const uint32_t base = Byte(wram::kAnimSlotFlip) != 0 ? (Operand(2) + 0xFC) & 0xFF : 0x7C;
    const uint32_t s = base + r;
    const uint32_t carry = s > 0xFF ? 1 : 0;
    SetByte(wram::kAnimSlotVarAE, s + Operand(1) + carry);
    Advance(2);
}

// 0x31 step: the vertical offset from the wave angle at radius 0x50, then the angle steps.
void BAnimOpcode31() {
    SetWord(wram::kAnimSlotOffsetY, ScaledSine(Byte(wram::kAnimSlotBaseX + 1), kSineWaveRadius));
    SetByte(wram::kAnimSlotBaseX + 1, Byte(wram::kAnimSlotBaseX + 1) + Operand(1));
    Advance(1);
}

// 0x3D: the to-point 24 points beside the target figure and 8 above it, and a steered flight
// toward it. A party figure near the right edge keeps its own column.
void BAnimOpcode3D() {
    BAnimLoadActorFigureOffset();
    const uint32_t d = (Byte(wram::kAnimSlotFlip) & kMirroredSide) != 0 ? kSideLeft : kSideRight;
    const uint32_t t = TargetCode();
    uint32_t x, y;
    if ((t & kMonsterCodeBit) == 0) {
        const uint32_t c = t & 3;
        const uint32_t x0 = EmuMapRead8(wram::kPartyAnchorX + 2 * c);
        x = x0 + d > 0xFF ? x0 : x0 + d;
        y = EmuMapRead8(wram::kFigureDepthKey + 2 * c) - kAnchorRise;
    } else {
        const uint32_t i = ((t - kFirstMonsterFigure) * 2) & 0xFF;
        x = EmuMapRead8(wram::kMonsterAnchorX + i) + d;
        y = EmuMapRead8(wram::kMonsterAnchorY + i) - kAnchorRise;
    }
    SetByte(wram::kAnimSlotToX, x);
    SetByte(wram::kAnimSlotToY, y);
    BAnimAimActorAtToPoint();
    emu::Put<16>(emu::kX, wram::kAnimCurrentSlot.Get());
    SetByte(wram::kAnimSlotVarAE, wram::btl::kMotionHeading.Get() + kAnchorHeadingTurn);
    StartTurnLimit(kAnchorTurnLimit);
}

// 0x44: the previous slot's points, flags, base and offsets; slot 0 takes the 16 bytes
// before each field's plane.
void BAnimOpcode44() {
    const uint32_t at = wram::kAnimCurrentSlot.Get();
    for (uint32_t field : kCopiedWords) EmuMapWrite16(field + at, EmuMapRead16(field + at - kSlotBytes));
}

// 0x4C: the sprite's position (base + offset, low bytes) saved.
void BAnimOpcode4C() {
    wram::kTriangleScreenX.Set(Word(wram::kAnimSlotX) + Word(wram::kAnimSlotOffsetX));
    wram::kTrianglePlacement.Set(Word(wram::kAnimSlotY) + Word(wram::kAnimSlotOffsetY));
}

// 0x4D: a straight motion from the saved position to the slot's to-point.
void BAnimOpcode4D() {
    const uint32_t x = wram::kTriangleScreenX.Get(), y = wram::kTrianglePlacement.Get();
    wram::btl::kMotionStartX.Set(x);
    wram::btl::kMotionStartY.Set(y);
    SetWord(wram::kAnimSlotFromX, x);
    SetWord(wram::kAnimSlotFromY, y);
    wram::btl::kMotionEndX.Set(Byte(wram::kAnimSlotToX));
    wram::btl::kMotionEndY.Set(Byte(wram::kAnimSlotToY));
    // The aim steps the pointer back a byte, which the opcode takes back: it ends on the
    // opcode byte.
    const uint32_t opcodeByte = wram::btl::kAnimScriptPtr.Get();
    BAnimAimSlot();
    wram::btl::kAnimScriptPtr.Set(opcodeByte);
}

void BAnimOpcode4E() { SetByte(wram::kAnimSlotFrameBase, 0); }

// 0x4F: the slot's base on its own figure's centre.
void BAnimOpcode4F() {
    BAnimLoadActorFigureOffset();
    const uint32_t r = wram::kAnimCurrentFigureOffset.Get();
    SetWord(wram::kAnimSlotX, EmuMapRead16(wram::kPartyFigureRecord + r) + EmuMapRead16(wram::kPartyFigureOffsetX + r) +
                                  EmuMapRead16(wram::kPartyFigureSecondX + r) + kFigureCentre);
    SetWord(wram::kAnimSlotY, EmuMapRead16(wram::kPartyFigureGroundY + r) + EmuMapRead16(wram::kPartyFigureOffsetY + r));
}

}  // extern "C"
