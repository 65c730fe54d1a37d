// The steps around the end of every field frame: what they call and in which order, the
// interrupt enable, the circle-mask request, the frame counters and the registers they
// leave to their callers.
#include <cstring>
#include <string>
#include <vector>

#include "field_frame_test_support.h"
#include "machine/line_tables.h"
#include "native/field_display.h"
#include "render/event_effects.h"
#include "render/fade_controls.h"

namespace field_frame_services_test {

namespace {

using field_frame_test::FieldTest;


struct Registers {
    uint16_t a, x, y;
    uint8_t dataBank;
    uint32_t flags;
    bool zero;
    uint32_t stackPointer;
    uint32_t valueStack;
};

Registers Snapshot() {
    return {EmuGetA(), EmuGetX(), EmuGetY(), EmuHostRead8(EmuRegisterFilePtr + kEmuRegDataBank), EmuFlags,
            emu::Zero(), EmuStackPointer, EmuValueStackIndex()};
}

void SetRegisters(uint16_t a, uint16_t x, uint16_t y, uint8_t bank, uint32_t flags, uint32_t zeroSource) {
    EmuSetA(a);
    EmuSetX(x);
    EmuSetY(y);
    EmuHostWrite8(EmuRegisterFilePtr + kEmuRegDataBank, bank);
    EmuFlags = flags;
    EmuZeroSource = zeroSource;
}

class FieldFrameServicesTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        GfxStopEventEffect();
    }
    void TearDown() override {
        GfxStopEventEffect();
        FieldTest::TearDown();
    }
};

TEST_F(FieldFrameServicesTest, PrepareFillsTheWindowsThatAreOnInOrderBeforeTheLineEffects) {
    for (int combination = 0; combination < 8; ++combination) {
        const bool circle = combination & 1, flash = combination & 2, beam = combination & 4;
        PendingReset();
        wram::kCircleMaskFlags.Set(circle ? 0x80 : 0x7F);  // bits 0-6 alone fill nothing
        wram::kEventFlash.Set(flash ? 0x01 : 0x00);
        wram::kWaveMode.Set(beam ? 0x20 : 0xDF);
        wram::kFlashSpeed.Set(1);  // a poison flash runs
        wram::kFlashLevel.Set(0x1000);
        EmuMapWrite8(kEmuNmitimen, 0);
        // The window variants differ in the inside layers they leave on every line; the
        // line effects show by the mosaic latch they take from the running flash.
        const uint32_t winin = EmuLineTables.windowBuffer + 8;
        EmuMapWrite16(winin, 0xEEEE);
        EmuLineTables.scrollPresent = 1;
        MosaicLatch = 0;
        // The colour fade hands the colour-maths byte to the renderer; the display latch
        // copies it into the game's register and clears the text of message page 1.
        EmuMapWrite8(0x0200004E, 0x41);
        EmuMapWrite8(0x0200004F, 0x41);  // what the ended fade restores
        wram::kMessageWindowDelay.Set(1);
        EmuMapWrite8(0x06009C00, 0x77);

        FldPrepareFrame();

        EXPECT_EQ(GfxGetColourMathA(), 0x41) << "combination " << combination;
        EXPECT_EQ(EmuMapRead8(0x03007131), 0x41) << "combination " << combination;
        EXPECT_EQ(EmuMapRead8(0x06009C00), 0) << "combination " << combination;
        const uint32_t last = beam ? 0x37 : flash ? 0x3F : circle ? 0x17 : 0xEEEE;
        EXPECT_EQ(EmuMapRead16(winin), last) << "combination " << combination;
        EXPECT_EQ(MosaicLatch, 1) << "combination " << combination;
        EXPECT_EQ(EmuMapRead8(kEmuNmitimen), 0xA1);
        EXPECT_FALSE(GfxIsCircleMaskEffect()) << "preparing a frame starts no circle mask";
    }
}

TEST_F(FieldFrameServicesTest, PrepareLeavesAZeroAndKeepsTheFlags) {
    struct Case {
        uint32_t flags, zeroSource;
    } const cases[] = {{0, 1}, {1, 0}, {2, 5}, {3, 0}};
    for (const Case& c : cases) {
        SetRegisters(0xBEEF, 0x1234, 0x5678, 0x7F, c.flags, c.zeroSource);
        const Registers before = Snapshot();
        FldPrepareFrame();
        const Registers after = Snapshot();
        EXPECT_EQ(after.a, 0);
        EXPECT_EQ(after.x, 0x1234);
        EXPECT_EQ(after.y, 0x5678);
        EXPECT_EQ(after.flags, before.flags);
        EXPECT_EQ(after.zero, before.zero);
        EXPECT_EQ(after.stackPointer, before.stackPointer);
        EXPECT_EQ(after.valueStack, before.valueStack);
    }
}

TEST_F(FieldFrameServicesTest, AnimateTilesIsTheNativeAnimationAlone) {
    // One animated tile group: frame 0 of record 0 (bank 0x7E, address 0x3000) is copied
    // to the animated tiles' VRAM on a frame whose counter bit 0 is clear.
    wram::kFieldFrameCounterA.Set(0);
    EmuMapWrite8(0x0200053B, 1);
    EmuMapWrite16(0x02001069, 0);       // phase
    EmuMapWrite16(0x02001069 + 2, 0);   // speed
    EmuMapWrite8(0x02001069 + 4, 0x7E); // bank
    EmuMapWrite16(0x02001069 + 5, 0x3000);
    for (uint32_t i = 0; i < 128; ++i) EmuMapWrite8(0x02003000 + i, static_cast<uint8_t>(i + 1));
    FldAnimateTiles();
    for (uint32_t i = 0; i < 128; ++i) ASSERT_EQ(EmuMapRead8(0x06005000 + i), i + 1) << i;
}

TEST_F(FieldFrameServicesTest, AfterFrameRunsTheTransfersThenReadsThePadAndTicksTheClock) {
    EmuMapWrite16(kEmuJoy1, 0x0800);  // Up
    FldSetUpButtonMap();
    wram::kPlayTimeClockFrames.Set(7);
    EmuMapWrite16(wram::kPaletteBufferB + 2, 0x1234);  // the fade step's palette copy
    EmuMapWrite8(0x02000585, 2);                        // a listed layer-1 row strip
    EmuMapWrite16(0x02021C00, 0x1000);
    for (uint32_t i = 0; i < 128; ++i) EmuMapWrite8(0x02020800 + i, static_cast<uint8_t>(0x80 + i));
    // Object VRAM slot 0 (upload group 0) holds object 0, sheet 0, pose 0: its first tile
    // comes from the start of sheet 0's tile graphics in the ROM image.
    for (uint32_t n = 0; n < 24; ++n) EmuMapWrite16(0x020010F7 + 2 * n, n == 0 ? 0 : 0x07B0);
    EmuMapWrite8(0x02000047, 0);
    uint8_t* const sheet0 = EmuMemory::Rom() + 0x760000;
    const std::vector<uint8_t> savedRom(sheet0, sheet0 + 32);
    std::memset(sheet0, 0x5C, 32);
    EmuMemory::Vram()[0x10000] = 0;
    FldUpdateAfterFrame();
    EXPECT_EQ(EmuMemory::Vram()[0x10000], 0x5C) << "the object tile upload ran";
    std::memcpy(sheet0, savedRom.data(), savedRom.size());
    EXPECT_EQ(EmuMapRead8(0x02000585), 0);  // the strip transfer took the row
    for (uint32_t i = 0; i < 128; ++i) ASSERT_EQ(EmuMapRead8(0x06002000 + i), 0x80 + i) << i;
    EXPECT_EQ(EmuMapRead16(0x02021E02), 0x1234);
    EXPECT_EQ(wram::kHeldButtons.Get(), 0x0800);
    EXPECT_EQ(wram::kPressedButtons.Get(), 0x0800);
    EXPECT_EQ(wram::kPlayTimeClockFrames.Get(), 8);  // one tick per frame
    FldUpdateAfterFrame();
    EXPECT_EQ(wram::kPressedButtons.Get(), 0);
    EXPECT_EQ(wram::kPlayTimeClockFrames.Get(), 9);
}

TEST_F(FieldFrameServicesTest, AfterFrameKeepsTheCallersRegistersButAsHighByte) {
    struct Case {
        uint32_t flags, zeroSource;
    } const cases[] = {{0, 1}, {1, 0}, {2, 3}, {3, 0}};
    for (const Case& c : cases) {
        SetRegisters(0xBEEF, 0x1234, 0x5678, 0x7E, c.flags, c.zeroSource);
        const Registers before = Snapshot();
        FldUpdateAfterFrame();
        const Registers after = Snapshot();
        EXPECT_EQ(after.a, 0x00EF);  // A = 0 for the clock, then its low byte back
        EXPECT_EQ(after.x, 0x1234);
        EXPECT_EQ(after.y, 0x5678);
        EXPECT_EQ(after.dataBank, 0x7E);
        EXPECT_EQ(after.flags, before.flags);
        EXPECT_EQ(after.zero, before.zero);
        EXPECT_EQ(after.stackPointer, before.stackPointer);
        EXPECT_EQ(after.valueStack, before.valueStack);
    }
    EXPECT_EQ(EmuStackFaults(), 0u);
}

TEST_F(FieldFrameServicesTest, FrameCountersStepOncePerFrameAndWrap) {
    wram::kWavePhase.Set(255);
    wram::kFieldFrameCounterA.Set(254);
    wram::kFieldFrameCounterC.Set(17);
    FldUpdateAfterFrame();
    EXPECT_EQ(wram::kWavePhase.Get(), 0);
    EXPECT_EQ(wram::kFieldFrameCounterA.Get(), 255);
    EXPECT_EQ(wram::kFieldFrameCounterC.Get(), 18);
    FldUpdateAfterFrame();
    EXPECT_EQ(wram::kWavePhase.Get(), 1);
    EXPECT_EQ(wram::kFieldFrameCounterA.Get(), 0);
    EXPECT_EQ(wram::kFieldFrameCounterC.Get(), 19);
}

TEST_F(FieldFrameServicesTest, CircleMaskIsAskedForOnlyWhileItIsNotRunning) {
    // Bit 7 alone is the circle window: no mask.
    wram::kCircleMaskFlags.Set(0x80);
    FldUpdateAfterFrame();
    EXPECT_FALSE(GfxIsCircleMaskEffect());

    wram::kCircleMaskFlags.Set(0x01);
    FldUpdateAfterFrame();
    EXPECT_TRUE(GfxIsCircleMaskEffect());

    // While it runs it is not started again (a start would restart its frame count).
    for (int i = 0; i < 4; ++i) GfxCountEventEffectFrame();
    FldUpdateAfterFrame();
    EXPECT_EQ(GfxGetEventEffectView().frameCount, 4);

    // Once another effect replaced it, the request starts it again.
    GfxStartLightRaysEffect();
    FldUpdateAfterFrame();
    EXPECT_TRUE(GfxIsCircleMaskEffect());
    EXPECT_EQ(GfxGetEventEffectView().frameCount, 0);
}

}  // namespace

}  // namespace field_frame_services_test
