// The ending's display registers, line effects, transfers, floor camera and credit name.
#include "game/ending/ending_display.h"

#include <cstdint>

#include "bridges/screen_setup.h"
#include "game/ending/ending_backdrop_hdma.h"
#include "game/ending/ending_palettes.h"
#include "game/ending/ending_scene_graphics.h"
#include "game/ending/ending_utility.h"
#include "game/ending/scene_registers.h"
#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/display_regs.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/ending.h"

using namespace wram::end;

namespace {

// Drives the ending's display state from work RAM. The floor camera's scroll and matrix words are
// reset, moved and wrapped here, and reach the picture when EndLatchFloorRegisters copies them to
// the display registers. The line effects fill a DMA channel and add its bit to the shared
// line-DMA shadow, while the transfer routines only record what is to be sent. A credit name is
// looked up by index, measured and then drawn, in that order.
constexpr EmuWord kTextOffset{kEmuEndingScrollWords + 8};
constexpr EmuWord kAngle{kEmuEndingFloorAngle};
constexpr EmuWord kScale{kEmuEndingFloorScale};
constexpr EmuWord kSlope{kEmuEndingFloorSlope};

// Keeps 13 bits, so a scroll of 0x2000 wraps to 0 and one step below 0 becomes 0x1FFF.
constexpr uint32_t kScrollMask = 0x1FFF;
// The order must match the list of words in EndScrollFloorLeft, which pairs them by index.
constexpr uint32_t kCloudLineWords[] = {0x0200B692, 0x0200B694, 0x0200B69A, 0x0200B69C};

constexpr uint32_t kNameRecords = 0x087109AC;
constexpr uint32_t kNameRecordCount = 16;
constexpr uint32_t kNameBytes = 6;
constexpr uint32_t kUnknownNameByte = 0xCB;
constexpr uint32_t kNameGlyphVramWord = 0x2100;

// The colour effect's table: 71 lines of one pair, one line of another, the end.
constexpr uint8_t kColourLines[] = {71, 0x80, 0x41, 1, 0x82, 0x01, 0};

void SetTransfer(EmuWord count, EmuWord address, EmuWord source, EmuByte bank, uint32_t bytes, uint32_t vramWord,
                 uint32_t from, uint32_t fromBank) {
    count.Set(bytes);
    address.Set(vramWord);
    source.Set(from);
    bank.Set(fromBank);
}

// Leaves the indirect bank at offset 7 alone; the control values used here, 0x00 and 0x01, select
// direct tables.
void SetChannel(uint32_t number, uint32_t control, uint32_t port, uint32_t table, uint32_t bank) {
    const uint32_t at = kEmuDmaChannels + 16 * number;
    EmuMapWrite8(at + 0, control);
    EmuMapWrite8(at + 1, port);
    EmuMapWrite16(at + 2, table & 0xFFFF);
    EmuMapWrite8(at + 4, bank);
}

// The colour table in host storage that lives as long as the program, reached through
// the host page.
uint32_t ColourLines() {
    // Zero means not made yet. The table is allocated and filled on the first call, and later
    // calls return the same address, so restarting the effect takes no more memory.
    static uint32_t table = 0;
    if (table == 0) {
        table = EmuArenaAlloc(sizeof kColourLines, 4);
        for (uint32_t i = 0; i < sizeof kColourLines; ++i) EmuMapWrite8(table + i, kColourLines[i]);
    }
    return table;
}

}  // namespace

extern "C" {

// The words are reinterpreted as signed, so 0xFF00 becomes -256. A is left at zero.
void EndLatchFloorRegisters() {
    EmuPpuRegisters.pa = static_cast<int16_t>(kEndMatrixA.Get());
    EmuPpuRegisters.pb = static_cast<int16_t>(kEndMatrixB.Get());
    EmuPpuRegisters.pc = static_cast<int16_t>(kEndMatrixC.Get());
    EmuPpuRegisters.pd = static_cast<int16_t>(kEndMatrixD.Get());
    EmuPpuRegisters.centreX = static_cast<int16_t>(kEndFloorScrollX.Get());
    EmuPpuRegisters.centreY = static_cast<int16_t>(kEndFloorScrollY.Get());
    EmuSetA(0);
}

void EndClearVramTransfers() {
    SetTransfer(kEndTransferACount, kEndTransferAAddress, kEndTransferASource, kEndTransferABank, 1, 0, 0, 0);
    SetTransfer(kEndTransferBCount, kEndTransferBAddress, kEndTransferBSource, kEndTransferBBank, 1, 0x7FFF, 0, 0);
}

// 0x8F sets forced blank with full brightness kept in the low bits. Interrupts, general DMA and
// line DMA are then switched off. The line-DMA shadow is not cleared here, so its channel bits
// survive.
void EndBlankAndStopDisplay() {
    ppu::kInidisp.Set(0x8F);
    EmuMapWrite8(kEmuNmitimen, 0);
    EmuMapWrite8(kEmuMdmaen, 0);
    emu::CallNative(EmuRunDmaChannels);
    cpureg::kHdmaEnable.Set(0);
}

// Transfer A is 0x0800 bytes from 0x7E:784A to video word 0x1800, transfer B 0x1000 bytes from
// 0x7E:384A to word 0.
void EndSetVramTransfers() {
    SetTransfer(kEndTransferACount, kEndTransferAAddress, kEndTransferASource, kEndTransferABank, 0x0800, 0x1800,
                0x784A, 0x7E);
    SetTransfer(kEndTransferBCount, kEndTransferBAddress, kEndTransferBSource, kEndTransferBBank, 0x1000, 0x0000,
                0x384A, 0x7E);
}

// The table lives in host memory, so its address is first turned into a bank byte, which comes
// back in A and must be used before A changes. Channel 3 then writes a pair per line to ports 0x30
// and 0x31; 0x08 is its bit.
void EndStartColourLineEffect() {
    EmuValue = ColourLines();
    EmuAddrMapped = 0;
    EmuDestSelector = kEmuRegA;
    EmuStoreBankByte();
    SetChannel(3, 0x01, 0x30, ColourLines(), EmuGetA());
    kEndHdmaShadow.Set(kEndHdmaShadow.Get() | 0x08);
}

// The matrix set-up takes channels 4 to 7, so channel 1 is free for the screen-mode port. Together
// they leave bits 0xF2 set in the shadow. The layer-mask and perspective set-ups also use channel
// 1 and would replace this one.
void EndStartModeLineEffect() {
    EndSetMode7MatrixHdma();
    SetChannel(1, 0x00, 0x05, 0xBA90, 0xF1);
    kEndHdmaShadow.Set(kEndHdmaShadow.Get() | 0x02);
}

void EndSetupFloorView() {
    EndResetFloorCamera();
    EndLoadPackedScreenGraphics();
    EndStartModeLineEffect();
    EndClearCreditRows();
    EndSetPaletteRow(0, 0xF0, 0x0D29);
}

void EndResetFloorCamera() {
    kEndFloorScrollX.Set(0x100);
    kEndFloorScrollY.Set(0x80);
    kEndFloorCentreX.Set(0x80);
    kEndFloorCentreY.Set(0);
    kSlope.Set(0);
    kScale.Set(0x100);
    kAngle.Set(0);
}

void EndWrapFloorScroll() {
    kEndFloorScrollX.Set(kEndFloorScrollX.Get() & kScrollMask);
    kEndFloorScrollY.Set(kEndFloorScrollY.Get() & kScrollMask);
}

// Centre and scroll move together, so the distance between them stays the same. The Y words are
// copied out unchanged with the X words.
void EndScrollFloorLeft() {
    kEndFloorCentreX.Set(kEndFloorCentreX.Get() - 1);
    kEndFloorScrollX.Set(kEndFloorScrollX.Get() - 1);
    const EmuWord words[] = {kEndFloorCentreX, kEndFloorCentreY, kEndFloorScrollX, kEndFloorScrollY};
    for (uint32_t i = 0; i < 4; ++i) EmuMapWrite16(kCloudLineWords[i], words[i].Get());
}

// The 16 table entries are 16-bit offsets into bank 0x7E. A record's first byte is the credit
// index and its name starts at byte 2. The search stops at the first match; without one, all 6
// name bytes get the filler, so an earlier name cannot remain.
void EndPrepareCreditName() {
    bool found = false;
    for (uint32_t i = 0; i < kNameRecordCount && !found; ++i) {
        const uint32_t record = scene::Bank7E(EmuMapRead16(kNameRecords + 2 * i));
        if (EmuMapRead8(record) != kEndCreditIndex.Get()) continue;
        for (uint32_t b = 0; b < kNameBytes; ++b) EmuMapWrite8(kEmuCreditName + b, EmuMapRead8(scene::Bank7E(record + 2 + b)));
        found = true;
    }
    if (!found)
        for (uint32_t b = 0; b < kNameBytes; ++b) EmuMapWrite8(kEmuCreditName + b, kUnknownNameByte);
    // Runs once the name bytes are in place, and its result must be read from Y before another
    // call changes it. A result of 6 gives a text offset of 24.
    EndMeasureName();
    kTextOffset.Set(4 * EmuGetY());
    EndDrawStreamedBlock();
    emu::CallNative([] { EmuDrawNameToVram(kNameGlyphVramWord, kNameBytes); });
}

void EndMeasureName() { emu::CallNative(EmuTrimName); }

}  // extern "C"
