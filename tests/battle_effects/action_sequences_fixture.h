// Action sequence fixture: the display command fixture with sequences and sequence tables
// written into ROM bank E2 (put back to zero afterwards) and a sequence run from an offset.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "battle_effects/display_commands_fixture.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace action_sequences_fixture {

// Sequences are planted as bytes in emulated ROM and run from an offset within this bank. Each
// planted address is remembered, so that teardown can blank it again and no sequence leaks into a
// later test.
inline constexpr uint32_t kBankE2 = 0x08620000;
inline constexpr uint32_t kPosition = 0x0200008F;
inline constexpr uint32_t kPresenceShown = 0x0200201E, kPresence = 0x02002F2F;
inline constexpr uint32_t kRevealMask = 0x02006164, kDisplayMask = 0x0200617E;
inline constexpr uint32_t kPresenceBefore = 0x0200E9CF, kFirstMask = 0x0200E9D0;
inline constexpr uint32_t kSecondMask = 0x0200E9D1, kPresenceAfter = 0x0200E9D2;
inline constexpr uint32_t kMagicEffect = 0x0200001E;

class ActionSequencesTest : public display_commands_fixture::DisplayCommandsTest {
protected:
    void TearDown() override {
        for (uint32_t a : written) EmuMapWrite8(a, 0);
        written.clear();
        DisplayCommandsTest::TearDown();
    }
    // The offset is a local copy that advances once per byte, after both the write and the note of
    // its address have used it.
    static void Rom(uint16_t offset, std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) {
            EmuMapWrite8(kBankE2 + offset, b);
            written.push_back(kBankE2 + offset++);
        }
    }
    // Words are stored low byte first: 0x1020 becomes 0x20, 0x10.
    static void RomWord(uint16_t offset, uint16_t word) {
        Rom(offset, {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8)});
    }
    // The player takes its start from the position word, so that must be set before the call.
    static void RunSequence(uint16_t offset) {
        SetW(kPosition, offset);
        EmuSetA(0);
        BGfxRunActionSequence();
    }
    // An address planted twice is listed twice, which only zeroes it twice.
    static inline std::vector<uint32_t> written;
};

}  // namespace action_sequences_fixture
