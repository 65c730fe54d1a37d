/*
 * Lends the host work area to each test: SetUp saves its first 1480 bytes and zeroes them, and
 * TearDown writes them back before the base fixture's own teardown.
 */
#include "battle_menu/command_lists_fixture.h"

#include "common/pending_call.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "support/command_interface_state.h"

namespace cmdlists {

namespace {

constexpr uint32_t kHostBytes = 1480;

}  // namespace

void CommandListsTest::SetUp() {
    MenuTest::SetUp();
    for (uint32_t i = 0; i < kHostBytes; ++i) savedHost_.push_back(EmuRead8(EmuGetWorkArea() + i, 0));
    for (uint32_t i = 0; i < kHostBytes; ++i) EmuWrite8(EmuGetWorkArea() + i, 0, 0);
}

void CommandListsTest::TearDown() {
    cmdui::Reset();
    for (uint32_t i = 0; i < kHostBytes; ++i) EmuWrite8(EmuGetWorkArea() + i, savedHost_[i], 0);
    MenuTest::TearDown();
}

void CommandListsTest::Pad(uint32_t low, uint32_t high, bool cancel) {
    // Both halves go out in one 16-bit write, so low 0x80 with high 0x04 is stored as 0x0480;
    // cancel is bit 7 of a separate byte.
    SetW(kPad, low | high << 8);
    SetB(kCancelPad, cancel ? 0x80 : 0);
}

void CommandListsTest::SetHost(uint32_t offset, uint32_t v) { EmuWrite8(EmuGetWorkArea() + offset, v, 0); }
uint8_t CommandListsTest::Host(uint32_t offset) { return EmuRead8(EmuGetWorkArea() + offset, 0); }

}  // namespace cmdlists
