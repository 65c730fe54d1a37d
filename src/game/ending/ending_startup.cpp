// The ending's start values, display register sets and the borrowed block.
#include "game/ending/ending_startup.h"

#include <cstdint>
#include <initializer_list>

#include "game/ending/ending_frame.h"
#include "game/ending/scene_registers.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/ending.h"
#include "wram/events.h"

using namespace wram::end;

namespace {

// Puts the ending's work variables and the emulated display registers into their start state, and
// frees a block of work RAM for the ending's use. EndResetWork runs the variable set-up and the
// two clears in turn. EndSaveWorkBlock copies the borrowed block aside and EndRestoreWorkBlock
// copies it back, so the save has to run before anything writes over the block. The register
// set-ups send their bytes through Ppu, which keeps the low byte of a $21xx number as an offset.
constexpr uint32_t kClearedArea = 0x0200A272;
constexpr uint32_t kClearedAreaBytes = 0x700;
constexpr uint32_t kClearedRow = 0x40;

// The words lie 0x1C2 bytes apart, one word and then 448 bytes up to the next. All four are inside
// the 1356 borrowed bytes, which end before 0x02000B4C.
constexpr uint32_t kTopLineWords[] = {0x02000600, 0x020007C2, 0x02000984, 0x02000B46};

constexpr uint32_t kTransferBytes = 0x1000;
constexpr uint32_t kStreamedMapVramWord = 0x6000;

// $21xx as the emulated byte.
void Ppu(uint32_t reg, uint32_t value) { EmuMapWrite8(kEmuPpuRegisterBlock + (reg & 0xFF), value); }

void CopyBlock(uint32_t from, uint32_t to) {
    // The offset starts from the zero word in work RAM, which has to hold 0: with 4 there, the
    // first four bytes would not be copied.
    for (uint32_t x = wram::kZeroWord.Get(); x < kEndBorrowedBlockBytes; ++x)
        EmuMapWrite8(to + x, EmuMapRead8(from + x));
}

}  // namespace

extern "C" {

void EndResetWork() {
    EndInitWorkVariables();
    EndClearScrollWords();
    EndClearArea();
}

void EndInitWorkVariables() {
    for (EmuWord w : {kEndFloorScrollX, kEndFloorScrollY, kEndMatrixA, kEndMatrixB, kEndMatrixC, kEndMatrixD}) w.Set(0);
    for (uint32_t pad : {0x02000006u, 0x02000008u, 0x0200000Au, 0x0200000Cu, 0x02000097u, 0x0200022Bu})
        EmuMapWrite16(pad, 0);
    for (uint32_t byte : {0x02000043u, 0x02000026u, 0x02000025u, 0x020000B4u, 0x02000028u, 0x02000029u, 0x02000046u,
                          0x02000066u, 0x020000AEu, 0x020000B5u, 0x02000060u, 0x02000061u, 0x02000062u, 0x02000063u})
        EmuMapWrite8(byte, 0);
    for (uint32_t byte : {0x02000086u, 0x02000088u, 0x0200008Au, 0x0200008Cu}) EmuMapWrite8(byte, 0xFF);
    kEndUploadFlags.Set(5);
    kEndTransferAAddress.Set(0);
    kEndTransferBAddress.Set(kStreamedMapVramWord);
    // Only the low 16 bits of the address fit here; its bank, 0x7E, is stored apart.
    kEndTransferBSource.Set(kEndStreamedMap & 0xFFFF);
    kEndTransferBBank.Set(0x7E);
    kEndTransferABank.Set(0x7E);
    kEndTransferBCount.Set(kTransferBytes);
    kEndTransferACount.Set(kTransferBytes);
    EmuMapWrite8(0x020000B6, 0x0C);
}

void EndClearArea() {
    for (uint32_t x = wram::kZeroWord.Get(); x < kClearedAreaBytes; x += kClearedRow)
        for (uint32_t w = 0; w < kClearedRow; w += 2) EmuMapWrite16(kClearedArea + x + w, 0);
}

void EndSetStartRegisters() {
    const uint32_t zero = wram::kZeroWord.Get();
    Ppu(0x01, 0x01);
    EmuMapWrite16(0x03007102, zero);
    Ppu(0x05, 0x09);
    Ppu(0x06, 0);
    Ppu(0x07, 0x03);
    Ppu(0x08, 0x13);
    Ppu(0x09, 0x43);
    Ppu(0x0B, 0x65);
    Ppu(0x0C, 0x66);
    cpureg::kHdmaEnable.Set(0);
    // With 0 as the channel mask, the DMA run below has no channel selected.
    EmuMapWrite8(kEmuMdmaen, 0);
    emu::CallNative(EmuRunDmaChannels);
    for (uint32_t reg = 0x0D; reg <= 0x14; ++reg) {
        // These scroll registers take two writes each, low byte and then high byte, so 0 goes in
        // twice.
        Ppu(reg, 0);
        Ppu(reg, 0);
    }
    EmuMapWrite8(kEmuVmain, 0x80);
    EmuMapWrite16(kEmuVmadd, 0);
    EmuMapWrite8(kEmuCgadd, 0);
    Ppu(0x23, 0x3F);
    Ppu(0x24, 0x33);
    Ppu(0x25, 0x33);
    Ppu(0x26, 8);
    Ppu(0x28, 8);
    Ppu(0x27, 0xF7);
    Ppu(0x29, 0xF7);
    for (uint32_t reg : {0x2Fu, 0x33u, 0x2Au, 0x2Bu}) Ppu(reg, 0);
    Ppu(0x2C, 0x1F);
    Ppu(0x2D, 0x0F);
    Ppu(0x2E, 0x0F);
}

// The words in front of the three perspective tables and the one after them still hold
// the field's data when the ending starts: they are the values of the lines above the
// horizon until a scene writes them, so they start as 0 (the field gets them back).
void EndSaveWorkBlock() {
    CopyBlock(kEndBorrowedBlock, kEndBorrowedBlockCopy);
    // The copy has to come first, or these zeros would be saved and handed back to the field.
    for (uint32_t word : kTopLineWords) EmuMapWrite16(word, 0);
}

void EndRestoreWorkBlock() { CopyBlock(kEndBorrowedBlockCopy, kEndBorrowedBlock); }

void EndSetMode7Registers() {
    Ppu(0x01, 0x03);
    EmuMapWrite16(0x03007102, wram::kZeroWord.Get());
    Ppu(0x05, 0x07);
    Ppu(0x07, 0x58);
    Ppu(0x08, 0x50);
    Ppu(0x09, 0x7C);
    Ppu(0x0A, 0x7C);
    Ppu(0x0B, 0x44);
    Ppu(0x0C, 0x77);
    EndSetWindowRegisters();
    Ppu(0x1A, 0);
    Ppu(0x2C, 0x13);
    Ppu(0x2D, 0x10);
    // 0xE0 sets red, green and blue of the fixed colour to 0. It stands in where the sub screen is
    // empty, so the subtraction set below leaves those pixels unchanged.
    Ppu(0x32, 0xE0);
    Ppu(0x30, 0x82);
    Ppu(0x31, 0x81);
}

void EndSetWindowRegisters() {
    Ppu(0x23, 0x33);
    Ppu(0x24, 0x33);
    // Window edges are inclusive: 8 to 0xF7 leaves out 8 pixels at each side of a 256-pixel line.
    Ppu(0x26, 8);
    Ppu(0x28, 8);
    Ppu(0x27, 0xF7);
    Ppu(0x29, 0xF7);
}

}  // extern "C"
