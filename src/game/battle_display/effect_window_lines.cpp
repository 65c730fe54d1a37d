// The effect window's line tables put into a known state before an effect draws into
// them: every line closed with the window switched on, or the first lines opened over the
// whole width.
#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "native/battle_display.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

constexpr uint32_t kLines = 151;
constexpr uint32_t kCopiedLines = 152;  // the shown copy takes one line more
constexpr uint32_t kLineBytes = 4;
constexpr uint32_t kEndOffset = 0x02000010;
constexpr uint16_t kOpenLine = 0xF700;  // left edge 0x00, right edge 0xF7

void CountTableChange() { wram::kBtlLineTableCopy.Set((wram::kBtlLineTableCopy.Get() + 1) & 0xFF); }

}  // namespace

extern "C" {

void BGfxResetWindowTables() {
    for (uint32_t n = 0; n < kLines; ++n) {
        EmuMapWrite8(wram::kBtlLineTableSources + kLineBytes * n, 0xFF);
        EmuMapWrite8(wram::kBtlLineTableSources + kLineBytes * n + 1, 0x00);
        EmuMapWrite8(wram::kBattleWindowShapeTable + 2 * n, 0xFF);
        EmuMapWrite8(wram::kBattleWindowShapeTable + 2 * n + 1, 0x00);
    }
    CountTableChange();
    for (uint32_t x = 0; x < kCopiedLines * kLineBytes; x += kLineBytes)
        EmuMapWrite8(wram::kBtlLineTables + x, EmuMapRead8(wram::kBtlLineTableSources + x));
    BattleDisplayFlags.window0Request = 1;
    emu::Put<16>(emu::kA, 0);
    emu::Put<16>(emu::kX, kCopiedLines * kLineBytes);
    emu::Put<16>(emu::kY, 2 * kLines);
}

void BGfxResetWindowTablesLong() { BGfxResetWindowTables(); }

void BGfxOpenWindowLines() {
    const uint32_t end = emu::Get<16>(emu::kX);
    // The loop stops only on the exact end: any other value would run on through work RAM.
    if (end % kLineBytes != 0 || end > kLines * kLineBytes) {
        static bool said = false;
        btl::LogOnce(said, "window lines to open end outside the line table: none opened");
        return;
    }
    EmuMapWrite16(kEndOffset, end);
    for (uint32_t x = 0; x != end; x += kLineBytes) EmuMapWrite16(wram::kBtlLineTableSources + x, kOpenLine);
    CountTableChange();
    emu::Put<16>(emu::kX, end);
    emu::Put<16>(emu::kA, kOpenLine);
}

}  // extern "C"
