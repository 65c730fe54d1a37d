// The fetch's side of the command contract, for the loop, jump and branch commands: a script
// planted at bank:address (ROM banks through a ROM sandbox, bank 0x7F in work RAM), one
// command run as the fetch enters it (pointer on the first operand, X = A = (byte AND 0x7F)
// x 2, Y = the pointer's address part) followed by the player's one-byte step, and a small
// walk over a slot's script that records the frame bytes it meets (with the frame base).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "battle_display/frame_steps_fixture.h"
#include "game/battle_display/anim_player/anim_commands.h"
#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "support/rom_image.h"
#include "wram/battle.h"

namespace script_flow_driver {

inline constexpr uint32_t kRamBank = 0x7F;

inline uint32_t Address(uint32_t bank, uint32_t offset) { return EmuBankToRegionBase(bank) + (offset & 0xFFFF); }

inline void Plant(uint32_t bank, uint32_t offset, const std::vector<uint8_t>& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint32_t a = Address(bank, offset + static_cast<uint32_t>(i));
        if (a >= kEmuRomBase && a < kEmuRomBase + kEmuRomSize)
            RomImageSandbox::At(a) = bytes[i];
        else
            EmuMapWrite8(a, bytes[i]);
    }
}

inline void SetPointer(uint32_t bank, uint32_t offset) {
    wram::btl::kAnimScriptPtr.Set(offset & 0xFFFF);
    wram::btl::kAnimScriptBank.Set(bank);
}
inline uint32_t PointerOffset() { return wram::btl::kAnimScriptPtr.Get(); }
inline uint32_t PointerBank() { return wram::btl::kAnimScriptBank.Get(); }
inline uint8_t ByteAtPointer() { return EmuMapRead8(Address(PointerBank(), PointerOffset())); }
inline void StepPointer() { wram::btl::kAnimScriptPtr.Set((PointerOffset() + 1) & 0xFFFF); }

using Command = void (*)();
inline const std::map<uint8_t, Command>& Commands() {
    static const std::map<uint8_t, Command> table = {
        {0x89, BAnimCommand89}, {0x8A, BAnimCommand8A}, {0x8B, BAnimCommand8B}, {0x8C, BAnimCommand8C},
        {0xBF, BAnimCommandBF}, {0xC0, BAnimCommandC0}, {0xC5, BAnimCommandC5}, {0xEB, BAnimCommandEB},
        {0xF0, BAnimCommandF0}, {0xF3, BAnimCommandF3}, {0xF5, BAnimCommandF5}, {0xF7, BAnimCommandF7},
        {0xF8, BAnimCommandF8}, {0xF9, BAnimCommandF9}, {0xFA, BAnimCommandFA},
    };
    return table;
}

// The command under the pointer for `slot`, entered as the fetch enters it; the routine must
// return with X = the slot. Then the player's step: the pointer is on the next byte to run.
inline void RunCommandAtPointer(uint32_t slot) {
    const uint8_t byte = ByteAtPointer();
    const auto found = Commands().find(byte);
    ASSERT_NE(found, Commands().end()) << "no routine for byte " << int(byte);
    wram::kAnimCurrentSlot.Set(slot);
    StepPointer();
    EmuRegisterFileHost()[kEmuRegWidthBits] = 0;  // 16-bit A, X and Y
    EmuRegisterFileHost()[kEmuRegWidthBits + 1] = 0;
    emu::Put<16>(emu::kX, (byte & 0x7Fu) * 2);
    emu::Put<16>(emu::kA, (byte & 0x7Fu) * 2);
    emu::Put<16>(emu::kY, PointerOffset());
    found->second();
    EXPECT_EQ(emu::Get<16>(emu::kX), slot) << "command " << std::hex << int(byte);
    StepPointer();
}

// Walks the slot's script from the pointer to the end byte 0xFF (at most `limit` bytes run):
// frame bytes are recorded with the slot's frame base added, commands run as above.
inline std::vector<uint32_t> WalkFrames(uint32_t slot, int limit = 4000) {
    std::vector<uint32_t> frames;
    for (int n = 0; n < limit; ++n) {
        const uint8_t byte = ByteAtPointer();
        if (byte == 0xFF) return frames;
        if (byte < 0x80) {
            frames.push_back(byte + EmuMapRead8(wram::kAnimSlotFrameBase + slot));
            StepPointer();
            continue;
        }
        RunCommandAtPointer(slot);
        if (::testing::Test::HasFatalFailure()) return frames;
    }
    ADD_FAILURE() << "the script did not end within " << limit << " bytes";
    return frames;
}

// Work RAM cleared for each test and a ROM image of zeros, both put back after it.
class ScriptFlowTest : public frame_steps_test::FrameStepsTest {
protected:
    void SetUp() override {
        FrameStepsTest::SetUp();
        rom_ = std::make_unique<RomImageSandbox>();
    }
    void TearDown() override {
        rom_.reset();
        FrameStepsTest::TearDown();
    }

private:
    std::unique_ptr<RomImageSandbox> rom_;
};

}  // namespace script_flow_driver
