// The ending's display: the blank, the camera defaults and the scroll wrap, the floor view, the cloud
// shot's scroll, the floor registers, the cleared and set transfers as a frame performs
// them, the two line effects with the colour table they read, and the credit name.
#include "game/ending/ending_display.h"

#include <cstring>
#include <vector>

#include "ending_frame_driver.h"
#include "game/ending/ending_frame.h"
#include "game/ending/ending_palettes.h"
#include "machine/bank.h"
#include "machine/display_regs.h"
#include "machine/wram.h"
#include "support/ending_rom.h"
#include "wram/ending.h"

namespace ending_display_test {

namespace {

using namespace endframe;
using namespace wram::end;

class EndDisplayTest : public EndingFrameTest {};

TEST_F(EndDisplayTest, TheBlankStopsTheFrameInterruptLineEffectsAndDma) {
    ppu::kInidisp.Set(0x0F);
    W8(kEmuNmitimen, 0x81);
    cpureg::kHdmaEnable.Set(0xFF);
    EndBlankAndStopDisplay();
    // 0x8F is the forced-blank bit, 7, together with full brightness.
    EXPECT_EQ(ppu::kInidisp.Get(), 0x8F);
    EXPECT_EQ(R8(kEmuNmitimen), 0);
    EXPECT_EQ(R8(kEmuMdmaen), 0);
    EXPECT_EQ(cpureg::kHdmaEnable.Get(), 0);
}

TEST_F(EndDisplayTest, TheCameraDefaultsAndTheScrollWrap) {
    EndResetFloorCamera();
    EXPECT_EQ(kEndFloorScrollX.Get(), 0x100);
    EXPECT_EQ(kEndFloorScrollY.Get(), 0x80);
    EXPECT_EQ(R16(0x02000035), 0x80);
    EXPECT_EQ(R16(0x02000037), 0);
    EXPECT_EQ(R16(0x020000C3), 0);
    EXPECT_EQ(R16(0x020000C5), 0x100);
    EXPECT_EQ(R16(0x020000C7), 0);
    // The scroll keeps its low 13 bits, so it wraps at 0x2000: 0x3456 becomes 0x1456, and 0x1FFF,
    // the largest value, stays as it is.
    for (auto [in, out] : {std::pair{0x2000u, 0u}, {0xFFFFu, 0x1FFFu}, {0x1FFFu, 0x1FFFu}, {0x3456u, 0x1456u}}) {
        kEndFloorScrollX.Set(in);
        kEndFloorScrollY.Set(in);
        EndWrapFloorScroll();
        EXPECT_EQ(kEndFloorScrollX.Get(), out) << in;
        EXPECT_EQ(kEndFloorScrollY.Get(), out) << in;
    }
}

TEST_F(EndDisplayTest, TheFloorViewResetsTheCameraAndTakesPaletteRow0FromItsPlace) {
    const std::vector<uint16_t> row0 = endrom::PlantPaletteRow(0xF0, 0x0D29, 0x0D29);
    // A value unlike the default, so the check after the call proves that the view resets the
    // camera itself.
    kEndFloorScrollX.Set(0x1234);
    EndSetupFloorView();
    EXPECT_EQ(kEndFloorScrollX.Get(), 0x100);
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(R16(kEndPaletteBuffer + 2 * i), row0[i]) << "colour " << i;
}

TEST_F(EndDisplayTest, TheCloudScrollMovesLeftAndCopiesCentreAndScrollIntoItsLineWords) {
    EndResetFloorCamera();
    W16(0x02000037, 0x0291);
    EndScrollFloorLeft();
    // The centre's 0x80 and the scroll's 0x100 each drop by one before they are copied. The
    // vertical words, 0x0291 and 0x80, are copied unchanged.
    EXPECT_EQ(R16(0x0200B692), 0x7F);
    EXPECT_EQ(R16(0x0200B694), 0x0291);
    EXPECT_EQ(R16(0x0200B69A), 0xFF);
    EXPECT_EQ(R16(0x0200B69C), 0x80);
}

TEST_F(EndDisplayTest, TheFloorRegistersTakeTheMatrixAndTheScroll) {
    const uint32_t words[] = {0x1234, 0xFF00, 0x0010, 0x8001, 0x0100, 0x0222};
    // The order matches `got` further down, so index i is the same register in both. The registers
    // are signed, and the cast brings 0x8001 back from a negative number before comparing.
    const EmuWord places[] = {kEndMatrixA, kEndMatrixB, kEndMatrixC, kEndMatrixD, kEndFloorScrollX, kEndFloorScrollY};
    for (int i = 0; i < 6; ++i) places[i].Set(words[i]);
    EmuSetA(0x55);
    EndLatchFloorRegisters();
    EXPECT_EQ(EmuGetA(), 0u);
    const int16_t got[] = {EmuPpuRegisters.pa, EmuPpuRegisters.pb, EmuPpuRegisters.pc,
                           EmuPpuRegisters.pd, EmuPpuRegisters.centreX, EmuPpuRegisters.centreY};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(static_cast<uint16_t>(got[i]), words[i]) << i;
}

TEST_F(EndDisplayTest, AfterTheTransfersAreClearedAFrameSendsOneByteToTheLastWordAndNothingElse) {
    EndClearVramTransfers();
    // The cleared transfer B still reads one byte from the start of work RAM. Video memory is
    // zeroed next, so this nonzero byte is the one change the scan can find.
    W8(0x02000000, 0x5C);
    std::memset(EmuMemory::Vram(), 0, kEmuVramSize);
    Frame();
    // Word 0x7FFF lies wherever the ending's video mapping puts it: one byte changed.
    std::vector<uint32_t> changed;
    for (uint32_t i = 0; i < kEmuVramSize; ++i)
        if (EmuMemory::Vram()[i] != 0) changed.push_back(i);
    ASSERT_EQ(changed.size(), 1u) << "transfer B sends one byte, transfer A nothing";
    EXPECT_EQ(EmuMemory::Vram()[changed[0]], 0x5C);
    W8(0x02000000, 0x00);
    // A different second byte: if it were the one sent, the place would read 0x77 instead of 0x00.
    W8(0x02000001, 0x77);
    EmuSetA(0);
    EndRunVramTransferB();
    EXPECT_EQ(EmuMemory::Vram()[changed[0]], 0x00) << "the same place is word 0x7FFF's";

    // From here the transfers have real sizes: A sends 0x0800 bytes to word 0x1800 and B 0x1000
    // bytes to word 0, from separate buffers in bank 0x7E.
    EndSetVramTransfers();
    EXPECT_EQ(kEndTransferACount.Get(), 0x0800);
    EXPECT_EQ(kEndTransferAAddress.Get(), 0x1800);
    EXPECT_EQ(kEndTransferASource.Get(), 0x784A);
    EXPECT_EQ(kEndTransferABank.Get(), 0x7E);
    EXPECT_EQ(kEndTransferBCount.Get(), 0x1000);
    EXPECT_EQ(kEndTransferBAddress.Get(), 0);
    EXPECT_EQ(kEndTransferBSource.Get(), 0x384A);
    EXPECT_EQ(kEndTransferBBank.Get(), 0x7E);
}

// The bytes a line-effect channel reads from its table.
std::vector<uint8_t> ChannelTable(uint32_t channel, uint32_t count) {
    // The channel block holds the table's 16-bit address at +2 and its bank at +4. The bank is
    // turned into a host region base first, so the bytes come from wherever the channel really
    // points.
    const uint32_t at = kEmuDmaChannels + 16 * channel;
    const uint32_t base = EmuBankToRegionBase(R8(at + 4)) + R16(at + 2);
    std::vector<uint8_t> bytes;
    for (uint32_t i = 0; i < count; ++i) bytes.push_back(EmuMapRead8(base + i));
    return bytes;
}

TEST_F(EndDisplayTest, TheColourEffectReadsItsTableForAsLongAsItsBitIsSet) {
    kEndHdmaShadow.Set(0x04);
    EndStartColourLineEffect();
    EXPECT_EQ(kEndHdmaShadow.Get(), 0x0C) << "bit 3 added to the others";
    EXPECT_EQ(R8(kEmuDmaChannels + 0x30), 0x01);
    EXPECT_EQ(R8(kEmuDmaChannels + 0x31), 0x30);
    // Control 1 writes two bytes per entry, to ports 0x30 and 0x31. The table is therefore 71
    // lines of 0x80, 0x41, then a one-line entry of 0x82, 0x01, whose values stay in force after
    // the closing 0.
    const std::vector<uint8_t> table = {71, 0x80, 0x41, 1, 0x82, 0x01, 0};
    EXPECT_EQ(ChannelTable(3, 7), table);
    // Fades toward the black row reach the host page in between; the table is still there.
    EndFadeOutCreditRows();
    EndStartColourLineEffect();
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(ChannelTable(3, 7), table);
}

TEST_F(EndDisplayTest, TheModeEffectAddsTheMatrixChannelsAndChannelOne) {
    kEndHdmaShadow.Set(0);
    EndStartModeLineEffect();
    // 0xF0 for the matrix channels 4 to 7 plus 0x02 for channel 1, which writes one byte at a time
    // to port 0x05, the screen mode register.
    EXPECT_EQ(kEndHdmaShadow.Get(), 0xF2);
    EXPECT_EQ(R8(kEmuDmaChannels + 0x10), 0x00);
    EXPECT_EQ(R8(kEmuDmaChannels + 0x11), 0x05);
    EXPECT_EQ(R16(kEmuDmaChannels + 0x12), 0xBA90);
    EXPECT_EQ(R8(kEmuDmaChannels + 0x14), 0xF1);
}

class EndCreditNameTest : public EndDisplayTest {
protected:
    // Record i at work RAM 0x02009000 + 16 i: {index 10 + i, 0, name bytes 0x20 + i ..}.
    void SetUp() override {
        EndDisplayTest::SetUp();
        for (uint32_t i = 0; i < 16; ++i) {
            // The image holds a table of 16-bit record addresses; these point into work RAM, where
            // a test can change a record after set-up.
            endrom::Put16(endrom::kCreditNameRecords + 2 * i, 0x9000 + 16 * i);
            W8(0x02009000 + 16 * i, 10 + i);
            // Four name bytes are followed by 0xFF, which ends the name, so its measured length is
            // 4.
            for (uint32_t b = 0; b < 6; ++b) W8(0x02009002 + 16 * i + b, b < 4 ? 0x20 + i : 0xFF);
        }
    }
    static std::vector<uint8_t> Name() {
        std::vector<uint8_t> name;
        for (uint32_t b = 0; b < 6; ++b) name.push_back(R8(kEmuCreditName + b));
        return name;
    }
};

TEST_F(EndCreditNameTest, TheRecordOfTheCreditIndexGivesTheNameAndItsLength) {
    // Records 3 and 9 now both carry index 13. The search must stop at the first, giving name
    // bytes 0x23 and not 0x29.
    W8(0x02009000 + 16 * 9, 13);  // a later record with the same index is not read
    kEndCreditIndex.Set(13);
    // The fill covers both sides of the glyph line. The bytes at 0x41FF and 0x4600 must keep 0xEE,
    // so exactly 0x4200 to 0x45FF is written.
    std::memset(EmuMemory::Vram() + 0x4000, 0xEE, 0x1000);
    EndPrepareCreditName();
    // The glyph line's first 1 KB, however the font draws it, lands at 0x06004200.
    for (uint32_t i = 0; i < 1024; ++i)
        ASSERT_EQ(EmuMemory::Vram()[0x4200 + i], EmuMapRead8(kEmuGlyphTileBuffer + i)) << "glyph byte " << i;
    EXPECT_EQ(EmuMemory::Vram()[0x41FF], 0xEE);
    EXPECT_EQ(EmuMemory::Vram()[0x4600], 0xEE);
    EXPECT_EQ(Name(), (std::vector<uint8_t>{0x23, 0x23, 0x23, 0x23, 0xFF, 0xFF}));
    EXPECT_EQ(R16(0x0200003D), 16) << "4 x length 4";
    EXPECT_EQ(R16(0x0200784A + 0x5A0), 0x8010) << "the credit text lines";
    EXPECT_EQ(R16(0x0200784A + 0x5E0), 0x8030);
}

TEST_F(EndCreditNameTest, AnIndexNoRecordCarriesGivesSixUnknownBytes) {
    // The records carry indexes 10 to 25, so 9 matches none.
    kEndCreditIndex.Set(9);
    W8(kEmuCreditName + 6, 0x5A);
    EndPrepareCreditName();
    EXPECT_EQ(Name(), std::vector<uint8_t>(6, 0xCB));
    EXPECT_EQ(R8(kEmuCreditName + 6), 0x5A) << "the byte after the name";
    EXPECT_EQ(R16(0x0200003D), 24) << "4 x length 6";
    // The six bytes contain no 0xFF, and neither does the 0x5A after them. The length of 6
    // therefore comes from the measure's own limit, without which it would read on past the name.
    EndMeasureName();
    EXPECT_EQ(EmuGetY(), 6u);
}

}  // namespace

}  // namespace ending_display_test
