// Display commands 11, 18 and 19: one number drawn into a number slot and its tiles
// requested to video memory, the monster set replaced, a monster sequence with the named
// monsters' picture state cleared.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "battle_effects/damage_numbers_fixture.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace monster_change_commands_test {

using damage_numbers_fixture::Digit;
using damage_numbers_fixture::kMissByte;
using display_commands_fixture::kScript;
using Commands = damage_numbers_fixture::DamageNumbersTest;
using Tiles4 = std::vector<uint8_t>;

// Five arrays of four bytes, one byte for each number slot, lying back to back. The next-slot byte
// after them is a running counter, and its low two bits pick the slot.
constexpr uint32_t kActive = 0x020062ED, kCombatant = 0x020062F1, kCounter = 0x020062F5, kWidth = 0x020062F9,
                   kOffset = 0x020062FD, kNextSlot = 0x02006301;
// The buffer holds four tiles of 32 bytes. A nonzero request byte asks for an upload, and the word
// right after it names the VRAM target.
constexpr uint32_t kBuffer = 0x02006084, kRequest = 0x020062E9, kRequestVram = 0x020062EA;
constexpr uint32_t kPresent = 0x0200201E, kDisplayed = 0x0200617E, kOwnPresence = 0x02002F2F, kReveal = 0x02006164;
constexpr uint32_t kFormationFlags = 0x02002F48, kSharedPicture = 0x02006295, kMonsterBytes = 0x0200615E;
constexpr uint32_t kKeepPictures = 0x0200648D;
constexpr uint32_t kPartyPresent = 0x0200201D, kSheetShown = 0x0200617F;

// The VRAM word each upload request of a run names, in order.
std::vector<uint16_t> g_uploads;
// Plays the part of the upload step from inside the frame. Clearing the request byte marks it as
// served; left set, the same request would be noted again in the next frame.
void NoteUploads() {
    if (EmuMapRead8(kRequest) == 0) return;
    g_uploads.push_back(EmuMapRead16(kRequestVram));
    EmuMapWrite8(kRequest, 0);
}

class NumberCommand : public Commands {
protected:
    void SetUp() override {
        Commands::SetUp();
        g_uploads.clear();
        insideFrame = &NoteUploads;
        // The party is on screen: the frame's figure mask step keeps the numbers over it.
        SetB(kPartyPresent, 0x0F);
        SetB(kSheetShown, 0x0F);
    }
};

TEST_F(NumberCommand, DrawsTheDigitsInTheCountersSlotAndUploadsClearedThenDrawnTiles) {
    struct Case {
        uint8_t low, high;
        Tiles4 tiles;
        uint8_t width, active;
    };
    // The operands form one word: the number in the low bits, 0x4000 for the miss mark, 0x8000 for
    // the second colour, which comes back as bit 7 of the active byte. Digits start at the left
    // without leading zeros, unused tiles are blank, and the width is 4 for each digit, so 205
    // gives 12.
    const Case cases[] = {
        {57, 0x00, {Digit(5), Digit(7), 0, 0}, 8, 1},
        {7, 0x00, {Digit(7), 0, 0, 0}, 4, 1},
        {205, 0x00, {Digit(2), Digit(0), Digit(5), 0}, 12, 1},
        {0x1A, 0x04, {Digit(1), Digit(0), Digit(5), Digit(0)}, 16, 1},       // 1050
        {0x39, 0x80, {Digit(5), Digit(7), 0, 0}, 8, 0x81},                     // second colour
        {0xE0, 0x2E, {Digit(9), Digit(9), Digit(9), Digit(9)}, 16, 1},        // 12000 shows as 9999
        {0x39, 0x40, {0, kMissByte, kMissByte, 0}, 8, 1},                       // the miss mark
    };
    // Starting past 3 shows that the counter is masked only when it picks a slot: 5 means slot 1,
    // and 6 is stored back. The seven cases go through slots 1, 2, 3, 0, 1, 2, 3.
    uint8_t counter = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "operands " << int(c.low) << ", " << int(c.high));
        g_uploads.clear();
        SetB(kNextSlot, counter);
        const uint32_t n = counter & 3;
        SetB(kCounter + n, 0x55);
        SetB(kOffset + n, 0x55);
        SetW(damage_numbers_fixture::kNumberCopy + 64, 0);
        // Stale bytes in all four tiles, so the blank tiles after a short number must really have
        // been cleared.
        for (uint32_t i = 0; i < 128; ++i) SetB(kBuffer + i, 0x33);
        Run(11, 2, c.low, c.high);
        EXPECT_EQ(Tiles(kBuffer, 4), c.tiles);
        EXPECT_EQ(B(kWidth + n), c.width);
        EXPECT_EQ(B(kActive + n), c.active);
        EXPECT_EQ(B(kCombatant + n), 2);
        EXPECT_EQ(B(kCounter + n), 0);
        EXPECT_EQ(B(kOffset + n), 0);
        EXPECT_EQ(B(kNextSlot), counter + 1);
        // Two requests in a fixed order, with 0x40 words between slots: for counter 5 they are
        // 0x0D40 and then 0x0C40.
        EXPECT_EQ(g_uploads, (std::vector<uint16_t>{uint16_t(0x0D00 + 0x40 * n), uint16_t(0x0C00 + 0x40 * n)}));
        EXPECT_TRUE(HookCalledFor(2));
        // The slot stays active: a finished number would have freed it.
        SetB(kActive + n, 0);
        ++counter;
    }
}

// The digit tiles lie 32 bytes apart, so digit 9 is 6 x 32 = 0xC0 bytes after digit 3. Code 12
// must be held at 9, or the copy would read beyond the digits.
TEST_F(NumberCommand, TheDigitCopyMovesOneTileAndLeavesYOnTheNextTile) {
    // Digit 3's tile at 7F:BCA0; codes past 9 take digit 9's at 7F:BD60.
    for (const auto& [code, from] : {std::pair<uint8_t, uint32_t>{3, 0xBCA0}, {12, 0xBD60}}) {
        SCOPED_TRACE(int{code});
        for (uint32_t i = 0; i < 32; ++i) SetB(0x02010000 + from + i, static_cast<uint8_t>(i * 5 + code));
        // Eight bytes more than a tile, to catch a copy that runs on into the next digit's place.
        Fill(kBuffer, 40, 0x33);
        emu::Put<16>(emu::kA, code);
        emu::Put<16>(emu::kY, kBuffer & 0xFFFF);
        BGfxCopyDigitToNumberBuffer();
        EXPECT_EQ(Bytes(kBuffer, 32), Bytes(0x02010000 + from, 32));
        EXPECT_EQ(Bytes(kBuffer + 32, 8), std::vector<uint8_t>(8, 0x33));
        EXPECT_EQ(emu::Get<16>(emu::kY), (kBuffer & 0xFFFF) + 32) << "where the next digit goes";
    }
}

// A last operand of 0xFF stops the command after the first of its two uploads. The slot's old
// active byte 0x81 is dropped, and the counter stays at 2, so the next number takes this same
// slot.
TEST_F(NumberCommand, ClearOnlyOperandUploadsBlankTilesAndKeepsTheSlotFree) {
    SetB(kNextSlot, 2);
    SetB(kActive + 2, 0x81);
    for (uint32_t i = 0; i < 128; ++i) SetB(kBuffer + i, 0x33);
    Run(11, 1, 0x10, 0xFF);
    EXPECT_EQ(B(kActive + 2), 0);
    EXPECT_EQ(B(kNextSlot), 2);
    EXPECT_EQ(Tiles(kBuffer, 4), Tiles4(4, 0));
    EXPECT_EQ(g_uploads, std::vector<uint16_t>{0x0D80});
    EXPECT_FALSE(HookCalledFor(1));
}

TEST_F(NumberCommand, ASecondNumberForAShownCombatantWaitsEightFrames) {
    // The first run measures the command with no other number showing, so the test depends only on
    // the eight extra frames and not on the command's own length.
    Run(11, 1, 3, 0);
    const int alone = frames;
    for (uint8_t shown : {1, 3}) {
        SCOPED_TRACE(int(shown));
        SetB(kNextSlot, 0);
        // The run before left its own number active for combatant 1, which would bring on the wait
        // in both cases. Only the number planted in slot 3 may count, and it must be found
        // although the new number goes to slot 0.
        for (uint32_t k = 0; k < 4; ++k) SetB(kActive + k, 0);
        SetB(kActive + 3, 1);
        SetB(kCombatant + 3, shown);
        frames = 0;
        Run(11, 1, 3, 0);
        EXPECT_EQ(frames, shown == 1 ? alone + 8 : alone);
    }
}

TEST_F(Commands, MonsterChangeLeavesTheNewSetPresentAndTheRecordRewritten) {
    SetB(kPresent, 0x03);
    SetB(kDisplayed, 0x03);
    SetB(kOwnPresence, 0x03);
    SetB(kReveal, 0x00);
    // The sequence number checked at the end comes from this byte: 0x37 gives 0x07, so the upper
    // bits must not reach the record.
    SetB(kFormationFlags, 0x37);
    for (uint32_t m = 0; m < 6; ++m) {
        // Set for all six monsters, because this command clears every one of them, in the new set
        // or not. Command 19 below clears only those it names.
        SetB(kSharedPicture + m, 1);
        SetB(kMonsterBytes + m, 1);
    }
    // The zero ROM image's sequence tables all name the bank's first byte: an end byte that
    // reveals every monster there makes the appearing sequence end at once.
    constexpr uint32_t kSequenceBank = 0x08620000;
    EmuMapWrite8(kSequenceBank, 0xFF);
    Run(18, 5, 0x11, 0x0B);
    // Put back at once, so that nothing read later from the zero image meets the end byte.
    EmuMapWrite8(kSequenceBank, 0x00);
    EXPECT_EQ(B(kPresent), 0x0B);
    EXPECT_EQ(B(kDisplayed), 0x0B);
    EXPECT_EQ(B(kOwnPresence), 0x0B);
    EXPECT_EQ(B(kReveal), 0xFF);
    for (uint32_t m = 0; m < 6; ++m) {
        EXPECT_EQ(B(kSharedPicture + m), 0) << m;
        EXPECT_EQ(B(kMonsterBytes + m), 0) << m;
    }
    // The appearing sequence's record: its number from the formation, no monster leaving.
    EXPECT_EQ(B(kScript + 1), 0x07);
    EXPECT_EQ(B(kScript + 2), 0x00);
    EXPECT_EQ(B(kScript + 3), 0x0B);
}

TEST_F(Commands, MonsterSequenceClearsTheNamedMonstersAndReloadsPicturesUnlessKept) {
    struct Case {
        uint8_t sequence, keep;
        bool reload;
    };
    // Pictures are reloaded only when the sequence is not 14 and the keep byte is zero. The second
    // and third cases each break one of these conditions, and the named monsters are cleared all
    // the same.
    const Case cases[] = {{3, 0, true}, {14, 0, false}, {3, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sequence " << int(c.sequence) << " keep " << int(c.keep));
        for (uint32_t m = 0; m < 6; ++m) {
            SetB(kSharedPicture + m, 1);
            SetB(kMonsterBytes + m, 1);
        }
        SetB(kKeepPictures, c.keep);
        frames = 0;
        Run(19, c.sequence, 0, 0x05);
        for (uint32_t m = 0; m < 6; ++m) {
            // 0x05 names monsters 0 and 2, so their bytes become 0 and those of monsters 1, 3, 4
            // and 5 stay 1.
            const uint8_t left = (0x05 >> m) & 1 ? 0 : 1;
            EXPECT_EQ(B(kSharedPicture + m), left) << m;
            EXPECT_EQ(B(kMonsterBytes + m), left) << m;
        }
        // The canvas upload takes battle frames; nothing else here does.
        EXPECT_EQ(frames > 0, c.reload);
    }
}

// The last operand, the set of monsters to clear, is empty. Sequence 3 reloads the pictures in the
// test above, but here it must take no frame, and the 0x03 in the operand before must not be taken
// for the set.
TEST_F(Commands, MonsterSequenceWithoutMonstersToClearTouchesNothing) {
    SetB(kPresent, 0x01);
    SetB(kDisplayed, 0x02);
    for (uint32_t m = 0; m < 6; ++m) SetB(kSharedPicture + m, 1);
    Run(19, 3, 0x03, 0);
    for (uint32_t m = 0; m < 6; ++m) EXPECT_EQ(B(kSharedPicture + m), 1) << m;
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(B(kScript + 3), 0);
}

}  // namespace monster_change_commands_test
