// Fixture of the screen set-up and background change tests: the display script fixture
// (work RAM, internal RAM, VRAM and the ROM image put back; real battle frames counted)
// with the host display state and the party's sheet states kept; the queued VRAM
// transfers, the reveal and the waits play real battle frames.
#pragma once

#include <cstdint>
#include <vector>

#include "battle_display/display_scripts_fixture.h"
#include "battle_display/member_sheet_keeper.h"
#include "common/pending_call.h"
#include "machine/memory_map.h"
#include "support/battle_display_state.h"
#include "support/rom_image.h"

namespace screen_setup_fixture {

class ScreenSetUpTest : public display_scripts_test::DisplayScriptsTest {
protected:
    // Every action display script of the zero ROM image starts at offset 0 of its bank: an
    // end byte there makes them all empty, so that an opening script plays no runaway
    // records of zeros.
    void SetUp() override {
        DisplayScriptsTest::SetUp();
        RomImageSandbox::At(kActionScriptBank) = 0xFF;
    }
    static constexpr uint32_t kActionScriptBank = 0x08670000;

    // Work RAM as it stood at the first call of a pending name (filled by Snapshot).
    static inline std::vector<uint8_t> snapshot;
    static inline int framesAtSnapshot = -1;
    static void Snapshot() {
        if (framesAtSnapshot >= 0) return;
        framesAtSnapshot = frames;
        snapshot.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
    }
    static uint8_t Seen(uint32_t address) { return snapshot.at(address - kEmuWorkRamBase); }
    static uint16_t SeenWord(uint32_t address) { return Seen(address) | Seen(address + 1) << 8; }
    static uint16_t VramWord(uint32_t word) { return EmuMapRead16(0x06000000 + 2 * word); }


private:
    BattleDisplayStateKeeper displayState_;
    MemberSheetKeeper memberSheets_;
};

}  // namespace screen_setup_fixture
