// The switch commands run one at a time as the player's fetch runs them: the bytes planted at
// kScript in the script bank, A = the command byte, X = the slot, `BAnimRunCommand`. The
// pointer is then where the command left it (its last operand byte); the player's step
// would add 1. Also the combatant codes the tables run over.
#pragma once

#include <cstdint>
#include <vector>

#include "battle_anim/anim_command_driver.h"
#include "game/battle_display/anim_player/anim_commands.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/wram.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace switch_command_driver {

inline constexpr uint32_t kSlot = 0x0150;  // slot 21
inline constexpr uint32_t kScript = 0x2000;

// Combatant codes: party members, monsters 0 and 5, and none.
inline constexpr uint8_t kMember1 = 0x01;
inline constexpr uint8_t kMember2 = 0x02;
inline constexpr uint8_t kMonster0 = 0x84;
inline constexpr uint8_t kMonster5 = 0x89;
inline constexpr uint8_t kNobody = 0xFF;

class SwitchCommandTest : public anim_command_driver::AnimOpcodeTest {
protected:
    // `bytes` (command byte first) run by the fetch for `slot`.
    static void Run(const std::vector<uint8_t>& bytes, uint32_t slot = kSlot) {
        anim_command_driver::PlaceScript(kScript, bytes);
        anim_command_driver::SetPointer(kScript);
        EmuRegisterFileHost()[kEmuRegWidthBits] = 0;  // 16-bit A, X and Y
        EmuRegisterFileHost()[kEmuRegWidthBits + 1] = 0;
        emu::Put<16>(emu::kA, bytes[0]);
        emu::Put<16>(emu::kX, slot);
        BAnimRunCommand();
    }
    // Where the command left the pointer, counted from the command byte.
    static int32_t Left() { return static_cast<int32_t>(anim_command_driver::PointerOffset()) - int32_t{kScript}; }
    static uint32_t X() { return emu::Get<16>(emu::kX); }

    static uint8_t Slot(uint32_t field) { return B(field + kSlot); }
    static void SetSlot(uint32_t field, uint32_t v) { SetB(field + kSlot, v); }
    static uint16_t SlotWord(uint32_t field) { return W(field + kSlot); }
    static void SetSlotWord(uint32_t field, uint32_t v) { SetW(field + kSlot, v); }
    // Party combatant `c` facing the mirrored way (1) or not (0).
    static void SetFacing(uint32_t c, uint32_t facing) { SetB(wram::btl::kPartyNumberFlip + c, facing); }
};

}  // namespace switch_command_driver
