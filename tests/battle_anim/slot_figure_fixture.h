// Fixture of the slot motion and figure opcode tests: the effect picture fixture (work RAM,
// internal RAM and video memory cleared and put back, a ROM image for the scripts, figure
// pictures on demand) with the animation player's routines that are still pending given
// the behaviour the opcodes rely on, so that the tests observe memory alone.
#pragma once

#include <cmath>
#include <cstdint>

#include "battle_anim/effect_colour_fixture.h"
#include "common/pending_call.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "native/random_table.h"

namespace slot_figure_fixture {

// Slot fields (slot 0's address; slot offset X adds X).
inline constexpr uint32_t kFigure = 0x02006A0B;
inline constexpr uint32_t kTarget = 0x02006A0C;
inline constexpr uint32_t kBaseX = 0x02006A0D;  // word; low byte angle, high byte radius
inline constexpr uint32_t kBaseY = 0x02006A0F;  // word
inline constexpr uint32_t kAnchorX = 0x02006F55;
inline constexpr uint32_t kAnchorY = 0x02006F57;
inline constexpr uint32_t kC09 = 0x02006F5A;
inline constexpr uint32_t kOffsetX = 0x020074A1;
inline constexpr uint32_t kOffsetY = 0x020074A3;
inline constexpr uint32_t kD04 = 0x020074A5;
inline constexpr uint32_t kAngle = 0x020074AB;
inline constexpr uint32_t kRadius = 0x020074AC;  // byte, or word
inline constexpr uint32_t kOrbitAngle = 0x020074AE;
inline constexpr uint32_t kRadiusLimit = 0x020074AF;  // word
inline constexpr uint32_t kA09 = 0x020064BA;
inline constexpr uint32_t kA0A = 0x020064BB;  // word
inline constexpr uint32_t kA0C = 0x020064BD;  // word
// Figure records (+ 32 x figure).
inline constexpr uint32_t kFigX = 0x0200618A;
inline constexpr uint32_t kFigY = 0x0200618C;
inline constexpr uint32_t kFigPriority = 0x02006190;
inline constexpr uint32_t kFigAttr = 0x02006191;
inline constexpr uint32_t kFigDispX = 0x02006198;
inline constexpr uint32_t kFigDispY = 0x0200619A;
inline constexpr uint32_t kFigAnchorFix = 0x020061A7;
inline constexpr uint32_t kSideFlag = 0x02007AE3;      // + figure code
inline constexpr uint32_t kMonsterPriority = 0x020080B0;  // + 2 m
inline constexpr uint32_t kRandomIndex = 0x02000072;

// The current slot of the opcode runs (RunOpcode), slot 3.
using effect_colour_fixture::kSlot;

// The program's 256 signed sine bytes: 127 x sin(2 pi i / 256), rounded.
inline int32_t Sine8(uint32_t angle) {
    return static_cast<int32_t>(std::lround(127.0 * std::sin(2.0 * M_PI * (angle & 0xFF) / 256.0)));
}
// The scaled sine as the player's routine gives it (the negative side from -s - 1).
inline int32_t ScaledSine(uint32_t angle, uint32_t amplitude) {
    const int32_t s = Sine8(angle);
    return s >= 0 ? (s * static_cast<int32_t>(amplitude)) >> 8 : -(((-s - 1) * static_cast<int32_t>(amplitude)) >> 8);
}
inline uint16_t Word(int32_t v) { return static_cast<uint16_t>(v & 0xFFFF); }
// factor x sine(angle) of the animation scripts' 16-bit sine table, which the player's circle
// offsets and ray placement scale with (the factor's low byte).
inline uint16_t TableSine(uint32_t angle, uint32_t factor) {
    EmuMapWrite16(0x02000024, factor);
    emu::Put<16>(emu::kA, angle & 0xFF);
    BAnimScaledSine();
    return EmuMapRead16(0x02000028);
}
// The random number at the current index (the index is left as it is).
inline uint8_t NextRandom(uint32_t ahead = 0) { return RandomTable[(EmuMapRead8(kRandomIndex) + ahead) & 0xFF]; }

class SlotFigureTest : public effect_colour_fixture::EffectColourTest {
protected:
    static uint32_t S(uint32_t field, uint32_t slot = kSlot) { return field + slot; }
};

}  // namespace slot_figure_fixture
