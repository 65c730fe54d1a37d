// The fixed window tile maps of the battle screen and the three-row actor info panel.
#include <cstdint>

#include "game/battle/battle_menu.h"
#include "game/battle/battle_window_images.h"
#include "game/battle/battle_window_text.h"
#include "game/battle/battle_window_text_internal.h"
#include "game/battle_display/battle_display_services.h"
#include "game/battle_display/battle_screen_windows.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

namespace dp = wram::btl;

// Ten rows of 32 cells, two bytes a cell: 10 x 64 = 640.
constexpr uint32_t kStagingMapBytes = 0x280;
constexpr uint32_t kPanelRowCells = 7;
constexpr uint32_t kPanelRowBytes = 2 * kPanelRowCells;

// Row 0 and row 2 of the staging map, columns 23-29: tiles, then the one attribute.
constexpr uint8_t kRow0Tiles[kPanelRowCells] = {0x53, 0x53, 0x53, 0xCE, 0x53, 0x53, 0x53};
constexpr uint8_t kRow2Tiles[kPanelRowCells] = {0x77, 0xC3, 0x89, 0x63, 0xFF, 0x5D, 0x5F};
constexpr uint8_t kFixedRowAttribute = 0x03;
// A cell is a tile byte followed by its attribute byte, so column 23 starts at byte 46; a row is
// 64 bytes, so row 2 starts at 128.
constexpr uint32_t kRow0Column23 = wram::kWindowStagingMap + 46;
constexpr uint32_t kRow2Column23 = wram::kWindowStagingMap + 128 + 46;

// The panel's label row and its blank cell.
constexpr uint16_t kLabelRow[kPanelRowCells] = {0x0377, 0x03C3, 0x0389, 0x0363, 0x03FF, 0x035D, 0x035F};
constexpr uint16_t kPanelBlank = 0x03FF;

// VRAM word addresses of the panel's three rows.
constexpr uint32_t kPanelRowOneVram = 0x5297;
// Each panel row lies 0x20 words, one 32-cell map row, below the one before.
constexpr uint32_t kPanelLabelVram = 0x52B7;
constexpr uint32_t kPanelRowThreeVram = 0x52D7;

constexpr uint32_t kStripBuffer = wram::kMapTransferSource;

// Work-RAM block `source` of `bytes` to VRAM through the display's copy routine.
void CopyToVram(uint32_t source, uint32_t bytes, uint32_t vramWord) {
    // The bank is fixed at 0x7E and only the low 16 bits of the source are passed on, so the block
    // must lie in that bank.
    dp::kDmaByteCount.Set(bytes);
    emu::Put<16>(emu::kX, source & 0xFFFF);
    emu::Put<8>(emu::kA, 0x7E);
    emu::Put<16>(emu::kY, vramWord);
    BGfxDmaToVram();
}

// One row of the panel to VRAM through DMA channel 7, its mode and target already set.
void SendPanelRow(uint32_t source, uint32_t vramWord) {
    // The size and source are written again for every row because a finished DMA leaves its count
    // at zero and its source address advanced.
    EmuMapWrite8(0x03007374, 0x7E);
    EmuMapWrite16(0x03007116, vramWord);
    EmuMapWrite16(0x03007375, kPanelRowBytes);
    EmuMapWrite16(0x03007372, source & 0xFFFF);
    EmuMapWrite8(0x0300720B, 0x80);
    EmuRunDmaChannels();
}

uint8_t PortByte(uint32_t raw) { return EmuRead8(raw, 0); }
void SetPortByte(uint32_t raw, uint32_t v) { EmuWrite8(raw, v, 0); }

}  // namespace

extern "C" {

// The start offset comes from the word at 0x02000000, not from X. The loop ends only on equality,
// so that word must be even and at most 0x280; from 0 it writes 320 cells.
void BGfxFillWindowMapBuffer() {
    const uint32_t cell = emu::Get<16>(emu::kY);
    for (uint32_t x = EmuMapRead16(0x02000000); x != kStagingMapBytes; x = (x + 2) & 0xFFFF)
        EmuMapWrite16(wram::kWindowStagingMap + x, cell);
    emu::Put<16>(emu::kX, kStagingMapBytes);
    emu::Put<16>(emu::kA, 0);
}

void BGfxClearWindowMapBuffer() {
    emu::Put<16>(emu::kY, 0x01EE);
    BGfxFillWindowMapBuffer();
}

void BGfxSetUpFixedWindowMaps() {
    BMenuListCaptionFlag = 0;
    SetPortByte(wram::BattleInfoPanelSent(), 0);
    emu::Put<16>(emu::kY, 0x00BF);
    BGfxFillWindowMapBuffer();
    // A raised sent byte with the caption flag at 0 is the state in which BGfxSendActorInfoRows
    // blanks the panel once and then clears the byte.
    SetPortByte(wram::BattleInfoPanelSent(), PortByte(wram::BattleInfoPanelSent()) + 1);
    for (uint32_t x = 0; x < kPanelRowCells; ++x) {
        EmuMapWrite8(kRow0Column23 + 2 * x, kRow0Tiles[x]);
        EmuMapWrite8(kRow0Column23 + 2 * x + 1, kFixedRowAttribute);
        EmuMapWrite8(kRow2Column23 + 2 * x, kRow2Tiles[x]);
        EmuMapWrite8(kRow2Column23 + 2 * x + 1, kFixedRowAttribute);
    }
    // 0x100 bytes are the first four rows only. Row 2, column 23 lands on 0x5240 + 0x40 + 0x17 =
    // 0x5297, the panel's first row.
    CopyToVram(wram::kWindowStagingMap, 0x0100, 0x5240);
    for (uint32_t y = 0; y < kPanelRowBytes; ++y) {
        // This copies attributes as well as tiles. BGfxBuildActorInfoRows later writes only the
        // tile bytes of row one, so it relies on attributes already being there.
        EmuMapWrite8(wram::kInfoPanelRowOne + y, EmuMapRead8(kRow0Column23 + y));
        EmuMapWrite8(wram::kInfoPanelRowThree + y, EmuMapRead8(wram::kWindowStagingMap + y));
    }
    BMenuFillTilemap();
    emu::Put<8>(emu::kA, 6);
    BMenuLoadTextTemplate();
    BMenuDrawText();
    CopyToVram(kStripBuffer, 0x0080, 0x5E00);
}

void BGfxBuildActorInfoRows() {
    const uint32_t member = wram::kBattleSlotByte.Get();
    // Row 0 also serves when no panel slot holds the member.
    uint32_t row = 0;
    for (uint32_t r = 0; r < 4; ++r)
        if (EmuMapRead8(wram::kBattlePanelSlotMap + r) == member) {
            row = r;
            break;
        }
    // Each member has 28 bytes, two rows of seven cells, and the second row is the one read: row 2
    // gives 28 x 2 + 14 = 70.
    const uint32_t start = 28 * row + 14;
    for (uint32_t k = 0; k < kPanelRowCells; ++k) {
        uint32_t t = EmuMapRead8(wram::kMemberInfoRows + start + 2 * k);
        if (t == 0x15) t = 0xCE;
        else if (t == 0x67) t = 0xFF;
        EmuMapWrite8(wram::kInfoPanelRowOne + 2 * k, t);
    }
    // The call returns the units and leaves the hundreds and tens in the two text counters. Digit
    // tiles start at 0x53, so 123 becomes 0x54, 0x55, 0x56.
    const uint32_t v = btl::window::CountHundredsAndTens(wram::kInfoPanelNumber.Get());
    // Cells 2-4 of row three: hundreds, tens, units, leading zeros shown.
    const uint32_t digits = wram::kInfoPanelRowThree + 4;
    EmuMapWrite8(digits + 4, v + 0x53);
    EmuMapWrite8(digits + 2, dp::kTextCounter2.Get() + 0x53);
    EmuMapWrite8(digits, dp::kTextCounter.Get() + 0x53);
    EmuMapWrite8(digits + 5, 0x03);
    EmuMapWrite8(digits + 3, 0x03);
    EmuMapWrite8(digits + 1, 0x03);
    emu::Put<16>(emu::kX, 2 * kPanelRowCells);
}

void BGfxSendActorInfoRows() {
    // Mode 1 to port 0x18 writes each cell as a low and high byte pair; SendPanelRow depends on
    // both settings.
    EmuMapWrite8(0x03007370, 0x01);
    EmuMapWrite8(0x03007371, 0x18);
    const uint32_t sent = wram::BattleInfoPanelSent();
    if (BMenuListCaptionFlag != 0) {
        SendPanelRow(wram::kInfoPanelRowOne, kPanelRowOneVram);
        SendPanelRow(wram::kInfoPanelRowThree, kPanelRowThreeVram);
        if (PortByte(sent) != 0) return;
        // The label borrows row one's buffer, so the member's cells must be sent first. Its
        // attributes are all 0x03, which leaves the buffer fit for the next build to replace the
        // tiles alone.
        for (uint32_t k = 0; k < kPanelRowCells; ++k) EmuMapWrite16(wram::kInfoPanelRowOne + 2 * k, kLabelRow[k]);
        SendPanelRow(wram::kInfoPanelRowOne, kPanelLabelVram);
        SetPortByte(sent, PortByte(sent) + 1);
        return;
    }
    if (PortByte(sent) == 0) return;
    SetPortByte(sent, 0);
    // One blank row in row one's buffer serves all three transfers; row three's buffer keeps its
    // contents.
    for (uint32_t k = 0; k < kPanelRowCells; ++k) EmuMapWrite16(wram::kInfoPanelRowOne + 2 * k, kPanelBlank);
    SendPanelRow(wram::kInfoPanelRowOne, kPanelRowOneVram);
    SendPanelRow(wram::kInfoPanelRowOne, kPanelLabelVram);
    SendPanelRow(wram::kInfoPanelRowOne, kPanelRowThreeVram);
}

}  // extern "C"
