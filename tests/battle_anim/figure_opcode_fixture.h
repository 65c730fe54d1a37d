// Fixture of the slot, wave and figure opcode tests: an opcode run through the interpreter
// as the player's command 0 runs it, on slot 3, with the player's services that are not
// built yet doing what the player's do: the scaled sine of an angle, the actor's figure
// offset, and the two aims (the heading the test asks for; the slot aim's step back).
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "battle_anim/anim_command_driver.h"
#include "common/pending_call.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "native/random_table.h"

namespace figure_opcode_fixture {

inline constexpr uint32_t kSlot = 0x30;
inline constexpr uint32_t kScriptAt = 0x1000;

// Slot fields (slot 0's address).
inline constexpr uint32_t kSlotB02 = 0x02006A03;
inline constexpr uint32_t kSpriteFlags = 0x02006A0A;
inline constexpr uint32_t kFigure = 0x02006A0B;
inline constexpr uint32_t kTarget = 0x02006A0C;
inline constexpr uint32_t kBaseX = 0x02006A0D;
inline constexpr uint32_t kBaseY = 0x02006A0F;
inline constexpr uint32_t kPhase = 0x020064BB;
inline constexpr uint32_t kWaveAngle = 0x020064BC;
inline constexpr uint32_t kFromX = 0x02006F51;
inline constexpr uint32_t kFromY = 0x02006F53;
inline constexpr uint32_t kAnchorX = 0x02006F55;
inline constexpr uint32_t kAnchorY = 0x02006F57;
inline constexpr uint32_t kFlags = 0x02006F5A;
inline constexpr uint32_t kFrameAdd = 0x02006F5F;
inline constexpr uint32_t kOffsetX = 0x020074A1;
inline constexpr uint32_t kOffsetY = 0x020074A3;
inline constexpr uint32_t kD05 = 0x020074A6;
inline constexpr uint32_t kAngle = 0x020074AB;
inline constexpr uint32_t kRadius = 0x020074AC;
inline constexpr uint32_t kOrbitAngle = 0x020074AE;

// Figure table (figure 0's address, + 32 per figure) and the monster arrays (+ 2 m).
inline constexpr uint32_t kPosX = 0x0200618A, kPosY = 0x0200618C, kPriority = 0x02006190, kAttr = 0x02006191,
                          kByte19 = 0x02006193, kDispX = 0x02006198, kDispY = 0x0200619A, kStep = 0x0200619C,
                          kHeight = 0x020061A5, kSecondX = 0x020061A7;
inline constexpr uint32_t kMonsterX = 0x02008097, kMonsterY = 0x020080A3, kMonsterAttr = 0x020080B0,
                          kMonsterAdjust = 0x0200802B;

inline constexpr uint32_t kHeading = 0x02000085;

inline int8_t Sine8(uint32_t angle) {
    return static_cast<int8_t>(std::lround(127.0 * std::sin(2.0 * 3.14159265358979323846 * angle / 256.0)));
}
// The scaled sine of the player: r = s x radius >> 8, for a negative s -((-s - 1) x radius >> 8).
inline int ScaledSine(uint32_t angle, uint32_t radius) {
    const int s = Sine8(angle & 0xFF);
    return s >= 0 ? (s * static_cast<int>(radius)) >> 8 : -(((-s - 1) * static_cast<int>(radius)) >> 8);
}

// Sets the random index so that the next random byte has `low3` in its low three bits.
inline void NextRandomLowBits(uint32_t low3) {
    for (uint32_t i = 0; i < 256; ++i)
        if ((RandomTable[i] & 7) == low3) {
            EmuMapWrite8(0x02000072, i);
            return;
        }
}
// The random index whose next byte is `value` (the first index when none is).
inline uint8_t IndexGiving(uint8_t value) {
    for (uint32_t i = 0; i < 256; ++i)
        if (RandomTable[i] == value) return static_cast<uint8_t>(i);
    return 0;
}

class FigureOpcodeTest : public anim_command_driver::AnimOpcodeTest {
protected:
    // Opcode `op` with its operands as command 0 of slot 3; the number of bytes the handler
    // moved the pointer past the opcode byte (the player's step not counted).
    static uint32_t Run(uint8_t op, std::initializer_list<uint8_t> operands = {}) {
        std::vector<uint8_t> bytes{0x00, op};
        bytes.insert(bytes.end(), operands.begin(), operands.end());
        anim_command_driver::PlaceScript(kScriptAt, bytes);
        anim_command_driver::SetPointer(kScriptAt);
        anim_command_driver::RunCommand0(kSlot);
        return anim_command_driver::PointerOffset() - kScriptAt - 2;
    }

    static uint8_t SlotB(uint32_t field) { return B(field + kSlot); }
    static uint16_t SlotW(uint32_t field) { return W(field + kSlot); }
    static void SetSlotB(uint32_t field, uint32_t v) { SetB(field + kSlot, v); }
    static void SetSlotW(uint32_t field, uint32_t v) { SetW(field + kSlot, v); }
    static uint16_t Signed(int v) { return static_cast<uint16_t>(static_cast<int16_t>(v)); }
};

}  // namespace figure_opcode_fixture
