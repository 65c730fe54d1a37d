// The ending's palette fades: the step timing of a period, the end on the 31st step,
// the two credit-row fades, a target row that changes meanwhile, and the constant rows
// of the host page as targets.
#include "game/ending/ending_palette_fades.h"

#include <vector>

#include "ending_frame_driver.h"
#include "machine/bank.h"
#include "support/scene_animation_rom.h"
#include "wram/ending.h"

namespace ending_palette_fades_test {

namespace {

using namespace endframe;
using namespace wram::end;

constexpr uint32_t kRow1 = kEndPaletteBuffer + 0x20;
constexpr uint32_t kRow2 = kEndPaletteBuffer + 0x40;

class EndFadesTest : public EndingFrameTest {
protected:
    // Passes the arguments the way the routine takes them: period in A, destination in Y and
    // source in X, both as 16-bit addresses, and the source's bank at 0x020000ED. The slot of the
    // new task comes back in X.
    static uint32_t Start(uint32_t period, uint32_t destination, uint32_t bank, uint32_t source) {
        W8(0x020000ED, bank);
        EmuSetA(period);
        EmuSetY(destination & 0xFFFF);
        EmuSetX(source & 0xFFFF);
        EndStartPaletteFade();
        return EmuGetX();
    }
    static std::vector<uint16_t> Row(uint32_t at) {
        std::vector<uint16_t> row;
        for (uint32_t i = 0; i < 16; ++i) row.push_back(R16(at + 2 * i));
        return row;
    }
    static void FillRow(uint32_t at, uint16_t colour) {
        for (uint32_t i = 0; i < 16; ++i) W16(at + 2 * i, colour);
    }
};

// Going from 0 to 0x7FFF moves each colour part by 31, one unit a step, so all 31 steps change the
// row and can be counted. The first call does not step, which puts the steps on calls 2 to 32.
TEST_F(EndFadesTest, PeriodOneStepsOnCallsTwoToThirtyTwoAndEndsInTheThirtySecond) {
    FillRow(kRow2, 0x7FFF);
    const uint32_t slot = Start(1, kRow1, 0x7E, kRow2);
    ASSERT_EQ(slot, 0u);
    EXPECT_EQ(R8(kEndTaskFade + 1), 1);
    EXPECT_EQ(R16(kEndTaskPosX), kRow1 & 0xFFFF);
    EXPECT_EQ(R16(kEndTaskPosY), kRow2 & 0xFFFF);
    // Two banks in one word: the high byte is the source's, and both rows lie in bank 0x7E here.
    EXPECT_EQ(R16(kEndTaskAnimIndex), 0x7E7E);
    std::vector<int> stepped;
    int call = 0;
    while (R16(kEndTaskTag) != 0 && call < 100) {
        const uint16_t before = R16(kRow1);
        EndRunTasks();
        ++call;
        if (R16(kRow1) != before) stepped.push_back(call);
    }
    EXPECT_EQ(call, 32);
    ASSERT_EQ(stepped.size(), 31u);
    EXPECT_EQ(stepped.front(), 2);
    EXPECT_EQ(stepped.back(), 32);
    EXPECT_EQ(Row(kRow1), Row(kRow2));
}

// The period sets the distance between steps, not the delay before the first, which still falls on
// call 2.
TEST_F(EndFadesTest, PeriodFourStepsEveryFourthCall) {
    FillRow(kRow2, 0x001F);
    Start(4, kRow1, 0x7E, kRow2);
    std::vector<int> stepped;
    for (int call = 1; call <= 14; ++call) {
        const uint16_t before = R16(kRow1);
        EndRunTasks();
        if (R16(kRow1) != before) stepped.push_back(call);
    }
    EXPECT_EQ(stepped, (std::vector<int>{2, 6, 10, 14}));
}

// Starting the pair twice puts two tasks on one row. Both work toward the same target, so the row
// still ends exactly on it. 0x304A is row 0, and 0x316A, 0x120 bytes on, is row 9.
TEST_F(EndFadesTest, TwoCreditFadesTwiceMakeFourTasksAndEndOnTheirTargets) {
    std::vector<uint16_t> target;
    for (uint32_t i = 0; i < 16; ++i) target.push_back(static_cast<uint16_t>(i * 0x0421 + 0x0400 * (i & 1)));
    uint8_t* at = &RomImageSandbox::At(scenerom::RomAt(0xF0, 0x0F41));
    for (uint16_t c : target) *at++ = c & 0xFF, *at++ = c >> 8;
    FillRow(kEndPaletteBuffer, 0x7FFF);
    FillRow(kEndPaletteBuffer + 9 * 0x20, 0x1234);
    EndStartRow0And9Fades();
    EndStartRow0And9Fades();
    EXPECT_EQ(kEndLiveTasks.Get(), 4);
    for (uint32_t slot : {0u, 4u}) EXPECT_EQ(R16(kEndTaskPosX + slot), 0x304A);
    for (uint32_t slot : {2u, 6u}) EXPECT_EQ(R16(kEndTaskPosX + slot), 0x316A);
    for (int i = 0; i < 200 && kEndLiveTasks.Get() != 0; ++i) EndRunTasks();
    EXPECT_EQ(kEndLiveTasks.Get(), 0);
    EXPECT_EQ(Row(kEndPaletteBuffer), target);
    EXPECT_EQ(Row(kEndPaletteBuffer + 9 * 0x20), target);
}

// Six runs make five steps, since the first call does not step. The row then ends on 0x0010, a
// colour the target did not hold at the start, so the task must read its target from memory again
// while it runs.
TEST_F(EndFadesTest, AFadeTowardAWorkRamRowFollowsItWhileItChanges) {
    FillRow(kRow2, 0x001F);
    Start(1, kRow1, 0x7E, kRow2);
    for (int i = 0; i < 6; ++i) EndRunTasks();
    EXPECT_EQ(R16(kRow1), 5) << "five steps toward red 31";
    FillRow(kRow2, 0x0010);
    while (R16(kEndTaskTag) != 0) EndRunTasks();
    EXPECT_EQ(Row(kRow1), std::vector<uint16_t>(16, 0x0010));
}

// Turns a raw host address into the bank byte that goes with a 16-bit source address: the store
// helper gets the value through the globals and leaves its result in A.
uint32_t HostPageBank(uint32_t raw) {
    EmuValue = raw;
    EmuAddrMapped = 0;
    EmuDestSelector = kEmuRegA;
    EmuStoreBankByte();
    return EmuGetA() & 0xFF;
}

TEST_F(EndFadesTest, TheConstantRowsOfTheHostPageServeAsTargets) {
    struct Case {
        uint32_t (*row)();
        uint16_t first, rest;
    };
    // The white row keeps colour 0 black and has white in the other 15. Starting from 0x294A, a
    // grey of 10 in each part, the black case has to darken and the white one to brighten.
    for (const Case& c : {Case{&EndBlackRow, 0, 0}, Case{&EndWhiteRow, 0, 0x7FFF}}) {
        EndInitTasks();
        FillRow(kRow1, 0x294A);
        const uint32_t raw = c.row();
        const uint32_t bank = HostPageBank(raw);
        ASSERT_EQ(bank, 0x7Du);
        Start(2, kRow1, bank, raw);
        while (R16(kEndTaskTag) != 0) EndRunTasks();
        std::vector<uint16_t> expected(16, c.rest);
        expected[0] = c.first;
        EXPECT_EQ(Row(kRow1), expected);
    }
}

// A tag other than 0 marks a slot as taken, and 0x80 bytes are 64 slots of two bytes. A fade
// stores its destination in the position word, so a 0 there shows that no slot was overwritten.
TEST_F(EndFadesTest, WithNoFreeSlotNothingIsWritten) {
    for (uint32_t x = 0; x < 0x80; x += 2) W16(kEndTaskTag + x, 1);
    EXPECT_EQ(Start(4, kRow1, 0x7E, kRow2), kNoTaskSlot);
    for (uint32_t x = 0; x < 0x80; x += 2) EXPECT_EQ(R16(kEndTaskPosX + x), 0);
}

}  // namespace

}  // namespace ending_palette_fades_test
