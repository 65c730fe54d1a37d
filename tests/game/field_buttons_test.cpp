// The game's button map and pad reads: mapping of raw pad words, the pressed word, the pad
// of each party slot, battle auto-repeat and the battle input word, and the zero-page words
// the reads borrow.
#include <cstring>
#include <vector>

#include "field_frame_test_support.h"

namespace field_buttons_test {

namespace {

using field_frame_test::FieldTest;

void SetCustomMap(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
    const uint8_t bytes[4] = {b0, b1, b2, b3};
    for (uint32_t i = 0; i < 4; ++i) EmuMapWrite8(wram::kCustomButtonMap + i, bytes[i]);
    wram::kPadConfig.Set(0x40);
    FldSetUpButtonMap();
}

uint16_t ReadField(uint16_t pad1) {
    EmuMapWrite16(kEmuJoy1, pad1);
    FldReadFieldPad();
    return wram::kHeldButtons.Get();
}

class FieldButtonsTest : public FieldTest {};

TEST_F(FieldButtonsTest, SetUpChoosesTheMapAndTheRepeatTimings) {
    FldSetUpButtonMap();
    EXPECT_EQ(EmuMapRead32(wram::kButtonMap), 0x06563412u);
    EXPECT_EQ(wram::kRepeatDelay.Get(), 8);
    EXPECT_EQ(wram::kRepeatRate.Get(), 3);
    EXPECT_EQ(wram::kSlowRepeatRateCounter.Get(), 3);
    EXPECT_EQ(wram::kSlowRepeatDelayCounter.Get(), 32);

    SetCustomMap(0x21, 0x43, 0x65, 0x70);
    EXPECT_EQ(EmuMapRead32(wram::kButtonMap), 0x70654321u);
    wram::kPadConfig.Set(0x80);  // two pads, no custom map: the default again
    FldSetUpButtonMap();
    EXPECT_EQ(EmuMapRead32(wram::kButtonMap), 0x06563412u);
}

TEST_F(FieldButtonsTest, RawWordsThroughTheDefaultAndACustomMap) {
    struct Case {
        bool custom;
        uint16_t raw, held;
    } const cases[] = {
        // Default: every button keeps its bit but raw 0x2000, which gives 0x0010.
        {false, 0x0080, 0x0080}, {false, 0x8000, 0x8000}, {false, 0x0040, 0x0040}, {false, 0x4000, 0x4000},
        {false, 0x0020, 0x0020}, {false, 0x0010, 0x0010}, {false, 0x1000, 0x1000}, {false, 0x2000, 0x0010},
        {false, 0x0900, 0x0900}, {false, 0x000F, 0x0000}, {false, 0xFFFF, 0xFFF0 & ~0x2000},
        // Custom 0x21 0x43 0x65 0x70: the buttons of each byte trade places.
        {true, 0x0080, 0x8000}, {true, 0x8000, 0x0080}, {true, 0x1000, 0x2000}, {true, 0x2000, 0x1000},
        {true, 0x0040, 0x4000}, {true, 0x4000, 0x0040}, {true, 0x0020, 0x0010}, {true, 0x0010, 0x0020},
        {true, 0x0600, 0x0600},
    };
    for (const Case& c : cases) {
        if (c.custom)
            SetCustomMap(0x21, 0x43, 0x65, 0x70);
        else {
            wram::kPadConfig.Set(0);
            FldSetUpButtonMap();
        }
        EXPECT_EQ(ReadField(c.raw), c.held) << std::hex << "raw " << c.raw << (c.custom ? " custom" : " default");
        EXPECT_EQ(EmuGetA(), 0);
    }
}

TEST_F(FieldButtonsTest, TwoButtonsOnOneActionSetItsBitOnce) {
    SetCustomMap(0x11, 0x11, 0x11, 0x11);  // all eight buttons are action 1 (0x0080)
    EXPECT_EQ(ReadField(0xF0F0), 0x0080);
    EXPECT_EQ(ReadField(0x8000), 0x0080);
}

TEST_F(FieldButtonsTest, ActionNumbersPastTheTableGiveNoButtonAndTheSavedBytesStay) {
    SetCustomMap(0x8F, 0x9A, 0xB2, 0xC1);
    EXPECT_EQ(ReadField(0x0080), 0);       // 8
    EXPECT_EQ(ReadField(0x8000), 0);       // 15
    EXPECT_EQ(ReadField(0x0040 | 0x4000 | 0x0020 | 0x1000), 0);
    EXPECT_EQ(ReadField(0x0010), 0x8000);  // 2: the valid nibble still maps
    EXPECT_EQ(ReadField(0x2000), 0x0080);  // 1
    EXPECT_EQ(EmuMapRead32(wram::kCustomButtonMap), 0xC1B29A8Fu);
}

TEST_F(FieldButtonsTest, PressedIsHeldNowAndNotBefore) {
    FldSetUpButtonMap();
    struct Step {
        uint16_t raw, held, pressed;
    } const steps[] = {
        {0x0080, 0x0080, 0x0080}, {0x0080, 0x0080, 0}, {0x0880, 0x0880, 0x0800}, {0x0800, 0x0800, 0}, {0, 0, 0},
        {0x0800, 0x0800, 0x0800},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(ReadField(s.raw), s.held);
        EXPECT_EQ(wram::kPressedButtons.Get(), s.pressed);
        EXPECT_EQ(wram::kPreviousHeld.Get(), s.held);
    }
}

TEST_F(FieldButtonsTest, FieldReadLeavesTheRepeatWordAndStoresBothPads) {
    FldSetUpButtonMap();
    wram::kRepeatButtons.Set(0x4242);
    EmuMapWrite16(kEmuJoy2, 0x0100);
    ReadField(0x0080);
    EXPECT_EQ(wram::kRepeatButtons.Get(), 0x4242);
    EXPECT_EQ(wram::kRawPadWord.Get(), 0x0180);
}

TEST_F(FieldButtonsTest, EachPartySlotReadsItsPad) {
    FldSetUpButtonMap();
    EmuMapWrite16(kEmuJoy1, 0x0080);
    EmuMapWrite16(kEmuJoy2, 0x0000);
    struct Case {
        uint8_t config, slots, slot;
        uint16_t held;
    } const cases[] = {
        {0x80, 0x04, 2, 0x0000},  // slot 2 uses pad 2, which stays 0
        {0x80, 0x03, 2, 0x0080},
        {0x80, 0x0F, 0, 0x0000},
        {0x00, 0x0F, 1, 0x0080},  // one pad: always pad 1
        {0x80, 0xFF, 4, 0x0080},  // no bit for a slot past 3
        {0x80, 0xFF, 200, 0x0080},
    };
    for (const Case& c : cases) {
        wram::kPadConfig.Set(c.config);
        wram::kPad2Slots.Set(c.slots);
        wram::kMenuOperand.Set(c.slot);
        wram::kPreviousHeld.Set(0);
        FldReadPad();
        EXPECT_EQ(wram::kHeldButtons.Get(), c.held) << "slot " << int(c.slot) << " slots " << int(c.slots);
        EXPECT_EQ(EmuGetA(), 0);
    }
}

// Frames (from 0) in which a button held alone shows in the battle repeat word (0x02000004
// after the battle read's swap).
std::vector<int> RepeatFrames(uint16_t raw, int frames) {
    std::vector<int> shown;
    EmuMapWrite16(kEmuJoy1, raw);
    for (int f = 0; f < frames; ++f) {
        FldReadBattlePad();
        if ((wram::kRawPadWord.Get() & raw) != 0) shown.push_back(f);
    }
    return shown;
}

TEST_F(FieldButtonsTest, BattleRepeatsDirectionsAfterTenFramesAndButtonAAfterThirtyThree) {
    FldSetUpButtonMap();
    EXPECT_EQ(RepeatFrames(0x0800, 20), (std::vector<int>{0, 10, 13, 16, 19}));

    EmuMapWrite16(kEmuJoy1, 0);
    FldReadBattlePad();
    EXPECT_EQ(RepeatFrames(0x0080, 40), (std::vector<int>{0, 33, 36, 39}));

    // Other low-byte buttons never repeat; high-byte buttons repeat as directions do.
    EmuMapWrite16(kEmuJoy1, 0);
    FldReadBattlePad();
    EXPECT_EQ(RepeatFrames(0x0040, 40), (std::vector<int>{0}));
    EmuMapWrite16(kEmuJoy1, 0);
    FldReadBattlePad();
    EXPECT_EQ(RepeatFrames(0x8000, 14), (std::vector<int>{0, 10, 13}));
}

TEST_F(FieldButtonsTest, AChangeOfTheHeldSetRestartsTheDelays) {
    FldSetUpButtonMap();
    EXPECT_EQ(RepeatFrames(0x0800, 12), (std::vector<int>{0, 10}));
    // Adding Right changes the held set: the delay starts again.
    EXPECT_EQ(RepeatFrames(0x0900, 12), (std::vector<int>{0, 10}));

    // Releasing button 0x0080 for one frame restarts its slow delay.
    EXPECT_EQ(RepeatFrames(0x0080, 30), (std::vector<int>{0}));
    EmuMapWrite16(kEmuJoy1, 0);
    FldReadBattlePad();
    EXPECT_EQ(RepeatFrames(0x0080, 34), (std::vector<int>{0, 33}));
}

TEST_F(FieldButtonsTest, BattleReadSwapsTheWordsAndBuildsTheInputWord) {
    FldSetUpButtonMap();
    wram::kBattleSlotByte.Set(0xFE);  // slot 2 from bits 0-1
    wram::kPadConfig.Set(0);
    struct Step {
        uint16_t raw, input;
    } const steps[] = {
        {0x0880, 0x0880},  // new: directions and buttons
        {0x0880, 0x0800},  // held: directions only
        {0x0881, 0x0801},  // bits 0-3 while held
        {0x8080, 0x8000},  // 0x8000 newly pressed
        {0x0000, 0x0000},
    };
    for (const Step& s : steps) {
        EmuMapWrite16(kEmuJoy1, s.raw);
        FldReadBattlePad();
        EXPECT_EQ(wram::kMenuOperand.Get(), 2);
        EXPECT_EQ(wram::kRepeatButtons.Get(), s.raw);  // the raw word after the swap
        EXPECT_EQ(wram::kBattleInputWord.Get(), s.input) << std::hex << s.raw;
        EXPECT_EQ(wram::kBattlePreviousRaw.Get(), s.raw);
        EXPECT_EQ(EmuGetA(), 0);
    }
}

TEST_F(FieldButtonsTest, ReadsLeaveTheEventInterpretersZeroPageAsTheyFoundIt) {
    FldSetUpButtonMap();
    uint8_t* zp = EmuMemory::WorkRam();
    for (uint32_t i = 0xE0; i < 0x100; ++i) zp[i] = static_cast<uint8_t>(i * 37 + 11);
    std::vector<uint8_t> before(zp + 0xE0, zp + 0x100);
    EmuMapWrite16(kEmuJoy1, 0xFFFF);
    FldReadFieldPad();
    FldReadBattlePad();
    wram::kMenuOperand.Set(1);
    FldReadPad();
    EXPECT_EQ(std::vector<uint8_t>(zp + 0xE0, zp + 0x100), before);
}

}  // namespace

}  // namespace field_buttons_test
