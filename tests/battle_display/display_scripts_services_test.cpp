// The display's VRAM copy, byte multiply and packed block decoder, by what they leave in
// video memory, work RAM and the registers.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_display/display_scripts_fixture.h"
#include "game/battle_display/battle_display_services.h"
#include "machine/cpu_state.h"
#include "machine/native_params.h"
#include "machine/wram.h"
#include "support/rom_image.h"

namespace display_scripts_services_test {

using display_scripts_test::DisplayScriptsTest;

// Calls the VRAM copy, both entries of the byte multiply and the block decoder directly, and
// checks their results together with the register state they hand back. The copy takes the bank in
// A's low byte, the source offset in X, the VRAM word address in Y and the byte count from work
// RAM; the multiply takes its factors and leaves its product in work RAM. The decoder reads a
// parameter block, and only its effect on the caller's state is checked.
uint8_t& DataBank() { return EmuRegisterFileHost()[kEmuRegDataBank]; }

using DmaToVram = DisplayScriptsTest;

TEST_F(DmaToVram, CopiesFromEachBankThroughChannel7AndKeepsTheCallersBank) {
    struct Case {
        uint32_t bank, source;  // source: emulated address of bank:0x1234
    };
    for (const Case& c : {Case{0x7E, 0x02001234}, Case{0x7F, 0x02011234}, Case{0xC5, kEmuRomBase + 0x451234}}) {
        SCOPED_TRACE(c.bank);
        for (uint32_t i = 0; i < 6; ++i) {
            if (c.bank >= 0x80)
                RomImageSandbox::At(c.source + i) = static_cast<uint8_t>(0xA0 + i);
            else
                SetB(c.source + i, 0xA0 + i);
        }
        // Each bank sends the same six values, so without this clearing the bytes left by one pass
        // could hide a failed copy in the next.
        std::memset(EmuMemory::Vram(), 0, 0x4000);
        SetB(kEmuVmain, 0x80);
        SetW(0x02000036, 6);
        DataBank() = 0x12;  // a caller in another data bank
        // Y counts words, so 0x1000 is byte 0x2000 of video memory. The 0x55 in A's high byte must
        // come back untouched.
        SetRegs(0x5500 | c.bank, 0x1234, 0x1000);
        BGfxDmaToVram();
        for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(EmuMemory::Vram()[0x2000 + i], 0xA0 + i) << i;
        EXPECT_EQ(EmuMemory::Vram()[0x2006], 0);
        EXPECT_EQ(A(), 0x5580u) << "A's low byte 0x80, the high byte as it was";
        // X comes back holding the byte count.
        EXPECT_EQ(X(), 6u);
        EXPECT_EQ(Y(), 0x1000u);
        EXPECT_EQ(DataBank(), 0x12);
        // The channel 7 registers keep the set-up of the transfer: mode 1 writes two registers in
        // turn, starting at 0x18, the low VRAM data port. Bit 7 of the start register, 0x80,
        // selects channel 7.
        EXPECT_EQ(B(0x03007370), 0x01);
        EXPECT_EQ(B(0x03007371), 0x18);
        EXPECT_EQ(B(0x03007374), c.bank);
        EXPECT_EQ(B(kEmuMdmaen), 0x80);
    }
}

TEST_F(DmaToVram, EachCallUsesTheIncrementModeInForceAtItsCall) {
    for (uint32_t i = 0; i < 4; ++i) SetB(0x02000100 + i, 0x10 + i);
    SetW(0x02000036, 4);
    SetB(kEmuVmain, 0x80);  // plain
    SetRegs(0x7E, 0x0100, 0x0000);
    BGfxDmaToVram();
    // Both copies read the same four bytes. Word 0x0400 is byte 0x800, and the next word lands 32
    // words, or 64 bytes, further on at 0x840; the first copy must stay in one piece.
    SetB(kEmuVmain, 0x81);  // a column: one word per 32-word row
    SetRegs(0x7E, 0x0100, 0x0400);
    BGfxDmaToVram();
    EXPECT_EQ(Bytes(kEmuVramBase, 4), (std::vector<uint8_t>{0x10, 0x11, 0x12, 0x13}));
    EXPECT_EQ(Bytes(kEmuVramBase + 0x800, 2), (std::vector<uint8_t>{0x10, 0x11}));
    EXPECT_EQ(Bytes(kEmuVramBase + 0x840, 2), (std::vector<uint8_t>{0x12, 0x13}));
}

using Multiply8x8 = DisplayScriptsTest;

TEST_F(Multiply8x8, UnsignedProductAndAZeroWholeThroughBothEntries) {
    struct Case {
        uint8_t a, b;
        uint16_t product;
    };
    for (void (*entry)() : {BGfxMultiply8x8, BGfxMultiply8x8Alias})
        for (const Case& c : {Case{255, 255, 65025}, Case{0x12, 0x34, 0x03A8}, Case{0, 200, 0}, Case{24, 7, 168}}) {
            SCOPED_TRACE(testing::Message() << int{c.a} << " x " << int{c.b});
            SetW(0x02000022, 0xEE00 | c.a);  // the factors' high bytes play no part
            SetW(0x02000024, 0xDD00 | c.b);
            SetRegs(0xFFFF, 0x1111, 0x2222);
            entry();
            EXPECT_EQ(W(0x02000026), c.product);
            EXPECT_EQ(A(), 0u);
            EXPECT_EQ(X(), 0x1111u);
            EXPECT_EQ(Y(), 0x2222u);
        }
}

using DecompressLzssBlock = DisplayScriptsTest;

TEST_F(DecompressLzssBlock, KeepsRegistersFlagsAndZeroSource) {
    // A source offset outside the image: the decoder refuses it; the caller's state holds.
    EmuNativeParamBlock[4] = 0xFF;
    EmuNativeParamBlock[5] = 0xFF;
    EmuNativeParamBlock[6] = 0xFF;
    // The helper leaves the parameter block alone, so the offset planted above is still there when
    // the decoder runs.
    ExpectKeepsRegistersAndFlags(BGfxDecompressLzssBlock);
}

}  // namespace display_scripts_services_test
