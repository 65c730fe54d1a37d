// The world map's work block and zero-page copies, and the display reset that opens
// every view. The copies keep the data bank and the flags of their caller.
#include "game/worldmap/worldmap_work.h"

#include <cstdint>

#include "game/worldmap/worldmap_sprites.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "native/worldmap_view.h"
#include "wram/native.h"

namespace {

// Copies upwards one byte at a time through the memory map, so a destination that overlapped the
// source at a higher address would receive repeated bytes.
void CopyBytes(uint32_t from, uint32_t to, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) EmuMapWrite8(to + i, EmuMapRead8(from + i));
}

// Returns a reference into the emulated register file, so assigning to it changes the data bank
// itself.
uint8_t& DataBank() { return EmuRegisterFileHost()[kEmuRegDataBank]; }

// The display registers of a view opening, in the order they are written.
struct RegisterValue {
    uint32_t address;
    uint8_t value;
};
// The order matters. 0x0300720C, the HDMA enable, is cleared first so that no HDMA transfer writes
// registers during the reset. The scroll registers 0x03007111 and 0x03007112 take their low and
// high byte through one address, which is why each appears twice in a row.
constexpr RegisterValue kResetRegisters[] = {
    {0x0300720C, 0x00}, {0x03007101, 0x03}, {0x03007102, 0x00}, {0x03007103, 0x00},
    {0x03007105, 0x07}, {0x03007106, 0x00}, {0x03007107, 0x40}, {0x03007108, 0x45},
    {0x03007109, 0x4C}, {0x0300710A, 0x00}, {0x0300710B, 0x55}, {0x0300710C, 0x00},
    {0x03007111, 0x00}, {0x03007111, 0x00}, {0x03007112, 0x00}, {0x03007112, 0x00},
    {0x03007115, 0x80}, {0x0300711A, 0x00}, {0x03007123, 0x33}, {0x03007124, 0x00},
    {0x03007125, 0x33}, {0x03007126, 0x08}, {0x03007127, 0xF7}, {0x03007128, 0x00},
    {0x03007129, 0x00}, {0x0300712A, 0x00}, {0x0300712B, 0x00}, {0x0300712C, 0x13},
    {0x0300712D, 0x10}, {0x0300712E, 0x13}, {0x0300712F, 0x10}, {0x03007130, 0x02},
    {0x03007131, 0x23}, {0x03007132, 0xE0}, {0x03007133, 0x00}, {0x03007200, 0x00},
    {0x03007201, 0xFF}, {0x03007202, 0x00}, {0x03007203, 0x00}, {0x03007204, 0x00},
    {0x03007205, 0x00}, {0x03007206, 0x00}, {0x03007207, 0x00}, {0x03007208, 0x00},
    {0x03007209, 0x00}, {0x0300720A, 0x00}, {0x0300720B, 0x00}, {0x0300720C, 0x00},
};

}  // namespace

extern "C" {

void WmSaveWorkBlock() {
    CopyBytes(wram::wm::kWmWorkBlock, wram::wm::kWmWorkBlockSave, wram::wm::kWmWorkBlockBytes);
    // The registers are part of the result: A is the byte count less one, X and Y point just past
    // the source and the destination. For 0x6E0 bytes X is 0x0520 + 0x6E0 = 0x0C00.
    EmuSetA(0x06DF);
    EmuSetX(0x0520 + wram::wm::kWmWorkBlockBytes);
    EmuSetY((0xF120 + wram::wm::kWmWorkBlockBytes) & 0xFFFF);
}

void WmRestoreWorkBlock() {
    // The screens are closed first, so nothing they do on closing reaches the restored bytes.
    emu::CallNative(WmCloseFieldOverlays);
    emu::CallNative(WmCloseNaviMapMarkers);
    // By the addresses in worldmap_work.h, the zero-page backup at 0x02000A00 lies inside this
    // block, so the copy also puts back the backup bytes held when the block was saved. A zero
    // page saved after the block has to be restored before this call.
    CopyBytes(wram::wm::kWmWorkBlockSave, wram::wm::kWmWorkBlock, wram::wm::kWmWorkBlockBytes);
    EmuSetA(0x06DF);
    EmuSetX((0xF120 + wram::wm::kWmWorkBlockBytes) & 0xFFFF);
    EmuSetY(0x0520 + wram::wm::kWmWorkBlockBytes);
}

void WmSaveZeroPage() {
    CopyBytes(0x02000000, wram::wm::kWmZeroPageBackup, 0x100);
    EmuSetA(0x0100);
    EmuSetX(0x00F0);
    // Only the high byte of Y is cleared: 0x1234 becomes 0x0034.
    EmuSetY(EmuGetY() & 0x00FF);
}

// Replaces all 256 bytes, so anything written to the zero page since WmSaveZeroPage is lost.
void WmRestoreZeroPage() {
    CopyBytes(wram::wm::kWmZeroPageBackup, 0x02000000, 0x100);
    EmuSetA(0x0100);
    EmuSetX(0x00F0);
    EmuSetY(EmuGetY() & 0x00FF);
}

void WmResetVideoRegisters() {
    emu::CallNative(NFldSetUpWorldMapDisplay);
    DataBank() = 0x00;
    for (const RegisterValue& r : kResetRegisters) EmuMapWrite8(r.address, r.value);
    for (uint32_t i = 0; i < wram::wm::kWmSceneSpriteAreaBytes; ++i)
        EmuMapWrite8(wram::wm::kWmSceneSpriteList + i, 0);
    // Starts at 0x19, so the first 25 bytes of the zero page keep their values through the reset.
    for (uint32_t a = 0x02000019; a <= 0x020000FF; ++a) EmuMapWrite8(a, 0);
    EmuSetX(0x0100);
    EmuSetA(0x007E);
}

}  // extern "C"
