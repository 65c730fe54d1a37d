// The triangle window: its position, radius and angle set, copied from the slot's points or
// stepped, and its three corners computed from radius and angle around the centre value 0x80
// and traced into the window line tables. 0xF6 turns the triangle the other way, with its own
// corner layout.
#include <cstdint>

#include "game/battle_display/anim_player/anim_commands.h"
#include "game/battle_display/anim_player/script_flow_support.h"
#include "game/battle_display/anim_scripts/anim_script_operands.h"
#include "game/battle_display/battle_animation_player.h"
#include "game/battle_display/battle_window_shapes.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/battle_display.h"
#include "wram/battle.h"

namespace {

using namespace anim_flow;

// Direct page: the sine factor and the reversed angle of 0xF6.
constexpr EmuByte kSineFactor{0x02000024};
constexpr EmuByte kReversedAngle{0x02000010};

constexpr uint8_t kCentre = 0x80;
// Angle offsets of the six corner bytes (x, y of corners 1, 2, 3): the corners a third of a
// turn apart, each y the cosine of its x.
constexpr uint8_t kCornerAngles[6] = {0x00, 0x40, 0x55, 0x95, 0xAA, 0xEA};
// 0xF6's corners; its second corner's y and third corner's x share one angle.
constexpr uint8_t kReversedCornerAngles[6] = {0, 64, 80, 144, 144, 74};

// Corner bytes = centre + the scaled sine of angle + offset, then the triangle traced.
void TraceCorners(uint8_t angle, const uint8_t (&offsets)[6]) {
    kSineFactor.Set(wram::kAnimTriangleRadius.Get());
    for (uint32_t i = 0; i < 6; ++i) {
        emu::Put<16>(emu::kA, static_cast<uint8_t>(angle + offsets[i]));
        BAnimScaleSineByte();
        EmuMapWrite8(wram::kTriangleVertices + i, static_cast<uint8_t>(emu::Get<8>(emu::kA) + kCentre));
    }
    BGfxDrawTriangleWindow();
    anim_script::Advance(-1);
    Leave(false);
}

void AddTo(EmuByte place, uint8_t step) { place.Set(static_cast<uint8_t>(place.Get() + step)); }

}  // namespace

extern "C" {

void BAnimCommandDC() { TraceCorners(wram::kAnimTriangleAngle.Get(), kCornerAngles); }

void BAnimCommandDD() {
    BattleDisplayFlags.window0Request = 1;
    wram::kTriangleScreenX.Set(anim_script::Operand(0));
    wram::kTrianglePlacement.Set(anim_script::Operand(1));
    wram::kAnimTriangleRadius.Set(anim_script::Operand(2));
    wram::kAnimTriangleAngle.Set(anim_script::Operand(3));
    anim_script::Advance(3);
    Leave(false);
}

void BAnimCommandDE() {
    wram::kTriangleScreenX.Set(SlotByte(wram::kAnimSlotFromX));
    wram::kTrianglePlacement.Set(SlotByte(wram::kAnimSlotFromY));
    anim_script::Advance(-1);
    Leave(false);
}

void BAnimCommandDF() {
    wram::kTriangleScreenX.Set(SlotByte(wram::kAnimSlotToX));
    wram::kTrianglePlacement.Set(SlotByte(wram::kAnimSlotToY));
    anim_script::Advance(-1);
    Leave(false);
}

// The corners are not recomputed: they change when 0xDC or 0xF6 runs.
void BAnimCommandE0() {
    uint8_t dx = anim_script::Operand(0);
    if ((SlotByte(wram::kAnimSlotFlip) & 1) != 0) dx = static_cast<uint8_t>((dx ^ 0xFF) + 1);
    AddTo(wram::kTriangleScreenX, dx);
    AddTo(wram::kTrianglePlacement, anim_script::Operand(1));
    AddTo(wram::kAnimTriangleRadius, anim_script::Operand(2));
    AddTo(wram::kAnimTriangleAngle, anim_script::Operand(3));
    anim_script::Advance(3);
    Leave(false);
}

void BAnimCommandF6() {
    kReversedAngle.Set(wram::kAnimTriangleAngle.Get() ^ 0xFF);
    TraceCorners(kReversedAngle.Get(), kReversedCornerAngles);
}

}  // extern "C"
