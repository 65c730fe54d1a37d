// The ending's frame step and start-up: counters and the wait, the registers a step
// keeps, the shadows it latches, the palette and the two VRAM transfers, the start
// values, the display register sets and the borrowed work-RAM block.
#include "game/ending/ending_frame.h"

#include <cstring>
#include <vector>

#include "ending_frame_driver.h"
#include "game/ending/ending_startup.h"
#include "machine/display_regs.h"
#include "machine/dma.h"
#include "machine/vblank.h"
#include "machine/wram.h"
#include "wram/ending.h"
#include "wram/field.h"

namespace ending_frame_test {

namespace {

using namespace endframe;
using namespace wram::end;

// The counters start one step short of an edge so the first step crosses it: 0xFFFF and 0xFF both
// come back as 0, while a wait of 3 runs 2, 1, 0 and then stays at 0 instead of wrapping.
TEST_F(EndingFrameTest, CountersWrapTheWaitHoldsAtZeroAndRegistersSurvive) {
    kEndSceneWait.Set(3);
    kEndSceneClock.Set(0xFFFF);
    kEndTick.Set(0xFF);
    // Five different values, set once before the loop, so a lost or swapped register shows and the
    // fourth pass covers four steps in a row.
    EmuSetA(0x1234), EmuSetX(0x5678), EmuSetY(0x9ABC), SetDataBank(0x7E), SetCarry(true);
    std::vector<uint32_t> wait, clock, tick;
    for (int i = 0; i < 4; ++i) {
        EndFrameStep();
        wait.push_back(kEndSceneWait.Get());
        clock.push_back(kEndSceneClock.Get());
        tick.push_back(kEndTick.Get());
        EXPECT_EQ(kEndFramePending.Get(), 0);
        EXPECT_EQ(EmuGetA(), 0x1234);
        EXPECT_EQ(EmuGetX(), 0x5678);
        EXPECT_EQ(EmuGetY(), 0x9ABC);
        EXPECT_EQ(DataBank(), 0x7E);
        EXPECT_TRUE(Carry());
    }
    EXPECT_EQ(wait, (std::vector<uint32_t>{2, 1, 0, 0}));
    EXPECT_EQ(clock, (std::vector<uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(tick, (std::vector<uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(g_hostFrames, 4);
    EXPECT_EQ(wram::kPlayTimeClockFrames.Get(), 4) << "play time runs one frame a step";
}

// Calls the interrupt directly, without the pending mark that a step raises around its host frame.
// The wait, the clock and the latches depend on that mark. The buffer colour 0x7FFF is there so
// that a palette copy would show.
TEST_F(EndingFrameTest, WithoutAPendingFrameOnlyTheTickAndPlayTimeMove) {
    kEndSceneWait.Set(5);
    kEndSceneClock.Set(7);
    W16(kEndPaletteBuffer, 0x7FFF);
    EndFrameInterrupt();
    EXPECT_EQ(kEndSceneWait.Get(), 5);
    EXPECT_EQ(kEndSceneClock.Get(), 7);
    EXPECT_EQ(R16(kEmuGameColours), 0) << "no latch, no palette";
    EXPECT_EQ(kEndTick.Get(), 1);
    EXPECT_EQ(wram::kPlayTimeClockFrames.Get(), 1);
}

// The host-frame hook takes no arguments and returns nothing, so what it reads leaves through
// these globals. The pending mark and the joypad flag are back at 0 once the step returns.
uint32_t g_enableInFrame, g_pendingInFrame, g_autoReadInFrame;
void SeeTheFrame() {
    g_enableInFrame = R8(kEmuNmitimen);
    g_pendingInFrame = kEndFramePending.Get();
    g_autoReadInFrame = EmuJoypadAutoRead;
}

TEST_F(EndingFrameTest, ShadowsReachTheirRegistersAfterTheHostFrame) {
    g_inHostFrame = &SeeTheFrame;
    kEndBrightnessShadow.Set(0x0F);
    kEndHdmaShadow.Set(0x02);
    kEndMosaicShadow.Set(0x31);
    W16(kEmuEndingScrollWords, 0x0105);       // layer-1 horizontal
    // Byte offset 10 is word 5 of the scroll block and arrives in scroll[7], as word 0 arrives in
    // scroll[2]: the register index is the word index plus 2.
    W16(kEmuEndingScrollWords + 10, 0x0033);  // layer-3 vertical
    EndFrameStep();
    EXPECT_EQ(g_enableInFrame, 0x81u);
    EXPECT_EQ(g_pendingInFrame, 0x81u);
    EXPECT_EQ(g_autoReadInFrame, 1u);
    EXPECT_EQ(EmuJoypadAutoRead, 0);
    // Host address 0x03007100 stands for register $2100 and 0x03007200 for $4200, so the next
    // three reads are $2100, $420C and $2106.
    EXPECT_EQ(R8(0x03007100), 0x0F);
    EXPECT_EQ(R8(0x0300720C), 0x02) << "the latch cleared it; the shadow sets it again";
    EXPECT_EQ(R8(0x03007106), 0x31);
    EXPECT_EQ(EmuPpuRegisters.scroll[2], 0x0105) << "scroll written before a step shows in it";
    EXPECT_EQ(EmuPpuRegisters.scroll[7], 0x0033);
}

TEST_F(EndingFrameTest, TransferBRepeatsEveryFrameAndAOnlyWithAnAddress) {
    EmuObjVramWindow = {0, 0, 1};
    uint8_t* vram = EmuMemory::Vram();
    for (uint32_t i = 0; i < 0x1000; ++i) W8(kEndStreamedMap + i, i * 3 + 1);
    EndFrameStep();
    for (uint32_t i = 0; i < 0x1000; ++i) ASSERT_EQ(vram[0xC000 + i], ((i * 3 + 1) & 0xFF)) << i;
    EXPECT_EQ(vram[0xD000], 0);

    // One source byte changes and nothing is set up anew, so 0x5A can only arrive if transfer B
    // keeps its address, source and count.
    W8(kEndStreamedMap, 0x5A);
    EndFrameStep();
    EXPECT_EQ(vram[0xC000], 0x5A) << "transfer B goes out again";

    // Transfer A: a count and a source but no address sends nothing.
    for (uint32_t i = 0; i < 16; ++i) W8(0x02005000 + i, 0xC0 + i);
    kEndTransferASource.Set(0x5000);
    kEndTransferACount.Set(16);
    EndFrameStep();
    for (uint32_t i = 0; i < 0x8000; ++i) ASSERT_EQ(vram[i], 0) << i;
    // Transfer addresses count words: 0x0800 is byte 0x1000 of video memory. Count and source are
    // not written again, so the skipped transfer must have left them as they were.
    kEndTransferAAddress.Set(0x0800);
    EndRunVramTransferA();
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(vram[0x1000 + i], 0xC0 + i);
    EXPECT_EQ(vram[0x1010], 0);
}

TEST_F(EndingFrameTest, ThePaletteGoesOutOnlyWhileItsFlagIsSet) {
    for (uint32_t i = 0; i < 512; ++i) W8(kEndPaletteBuffer + i, i * 5);
    EndFrameStep();
    for (uint32_t i = 0; i < 512; ++i) ASSERT_EQ(R8(kEmuGameColours + i), (i * 5) & 0xFF) << i;
    // 0x04 leaves bit 0 clear. The buffer now starts with 0x1234, but the first colour keeps bytes
    // 0 and 5 from the earlier step, read as the word 0x0500.
    kEndUploadFlags.Set(0x04);
    W16(kEndPaletteBuffer, 0x1234);
    EndFrameStep();
    EXPECT_EQ(R16(kEmuGameColours), 0x0500) << "bit 0 clear: the palette keeps its colours";
}

TEST_F(EndingFrameTest, ResetWorkGivesTheStartValues) {
    for (uint32_t a = 0x02000000; a < 0x02000230; ++a) W8(a, 0xEE);
    for (uint32_t a = 0x0200A200; a < 0x0200AA00; ++a) W8(a, 0xEE);
    W16(0x02000000, 0);
    EndResetWork();
    // One run of work RAM: the first address, the length in bytes, and the value that every byte
    // of the run must hold.
    struct Start {
        uint32_t address, bytes, value;
    };
    const Start starts[] = {
        {0x020000B7, 12, 0}, {0x02000006, 8, 0},   {0x02000097, 2, 0},      {0x0200022B, 2, 0},
        {0x02000043, 1, 0},  {0x02000026, 1, 0},   {0x02000025, 1, 0},      {0x020000B4, 1, 0},
        {0x02000028, 2, 0},  {0x02000046, 1, 0},   {0x02000066, 1, 0},      {0x020000AE, 1, 0},
        {0x020000B5, 1, 0},  {0x02000060, 4, 0},   {0x02000086, 1, 0xFF},   {0x02000088, 1, 0xFF},
        {0x0200008A, 1, 0xFF}, {0x0200008C, 1, 0xFF}, {0x02000045, 1, 5},   {0x020000B6, 1, 0x0C},
        {0x02000035, 14, 0}, {0x0200001F, 1, 0x7E}, {0x02000018, 1, 0x7E},
    };
    for (const Start& s : starts)
        for (uint32_t i = 0; i < s.bytes; ++i) EXPECT_EQ(R8(s.address + i), s.value) << std::hex << s.address + i;
    // Transfer A starts with a count but with address 0, so it sends nothing until it is given
    // one. Transfer B starts complete: word 0x6000 is byte 0xC000 of video memory, and 0x1000
    // bytes go there.
    EXPECT_EQ(kEndTransferAAddress.Get(), 0);
    EXPECT_EQ(kEndTransferBAddress.Get(), 0x6000);
    EXPECT_EQ(kEndTransferBSource.Get(), 0x784A);
    EXPECT_EQ(kEndTransferBCount.Get(), 0x1000);
    EXPECT_EQ(kEndTransferACount.Get(), 0x1000);
    EXPECT_EQ(R8(0x02000043 + 1), 0xEE) << "the brightness shadow is the scenes'";
    // 28 rows of 64 bytes, nothing around them.
    for (uint32_t a = 0x0200A272; a < 0x0200A972; ++a) ASSERT_EQ(R8(a), 0) << std::hex << a;
    // The cleared area is 28 * 64 = 0x700 bytes, 0xA272 to 0xA971, so these two are the bytes just
    // before and just after it.
    EXPECT_EQ(R8(0x0200A271), 0xEE);
    EXPECT_EQ(R8(0x0200A972), 0xEE);
}

struct RegisterSet {
    const char* name;
    void (*routine)();
    std::vector<std::pair<uint32_t, uint32_t>> bytes;  // $21xx / $42xx, value
};

class RegisterSets : public EndingFrameTest, public ::testing::WithParamInterface<RegisterSet> {};

// Memory is compared after the routine has returned, so the test sees the last value of a
// register; the order of the writes and a register written twice do not show.
TEST_P(RegisterSets, WriteTheirValuesAndNothingElse) {
    for (uint32_t a = 0x03007100; a < 0x03007240; ++a) W8(a, 0xAA);
    GetParam().routine();
    std::vector<uint8_t> expected(0x140, 0xAA);
    // Index 0 to 0xFF is $2100 onward and 0x100 to 0x13F is $4200 onward: $420C becomes index
    // 0x10C.
    for (auto [reg, value] : GetParam().bytes) expected[(reg >= 0x4200 ? reg - 0x4200 + 0x100 : reg - 0x2100)] = value;
    for (uint32_t i = 0; i < 0x140; ++i)
        EXPECT_EQ(R8(0x03007100 + i), expected[i]) << std::hex << (i >= 0x100 ? 0x4200 + i - 0x100 : 0x2100 + i);
}

// The window values on their own: the mode 7 set carries the same six, while the start set differs
// in $2123 (0x3F).
const RegisterSet kWindow{"window", &EndSetWindowRegisters,
                          {{0x2123, 0x33}, {0x2124, 0x33}, {0x2126, 8}, {0x2128, 8}, {0x2127, 0xF7}, {0x2129, 0xF7}}};

INSTANTIATE_TEST_SUITE_P(
    Ending, RegisterSets,
    ::testing::Values(
        RegisterSet{"start", &EndSetStartRegisters,
                    {{0x2101, 0x01}, {0x2102, 0}, {0x2103, 0}, {0x2105, 0x09}, {0x2106, 0}, {0x2107, 0x03},
                     {0x2108, 0x13}, {0x2109, 0x43}, {0x210B, 0x65}, {0x210C, 0x66}, {0x420C, 0}, {0x420B, 0},
                     {0x210D, 0}, {0x210E, 0}, {0x210F, 0}, {0x2110, 0}, {0x2111, 0}, {0x2112, 0}, {0x2113, 0},
                     {0x2114, 0}, {0x2115, 0x80}, {0x2116, 0}, {0x2117, 0}, {0x2121, 0}, {0x2123, 0x3F},
                     {0x2124, 0x33}, {0x2125, 0x33}, {0x2126, 8}, {0x2128, 8}, {0x2127, 0xF7}, {0x2129, 0xF7},
                     {0x212F, 0}, {0x2133, 0}, {0x212A, 0}, {0x212B, 0}, {0x212C, 0x1F}, {0x212D, 0x0F},
                     {0x212E, 0x0F}}},
        RegisterSet{"mode7", &EndSetMode7Registers,
                    {{0x2101, 0x03}, {0x2102, 0}, {0x2103, 0}, {0x2105, 0x07}, {0x2107, 0x58}, {0x2108, 0x50},
                     {0x2109, 0x7C}, {0x210A, 0x7C}, {0x210B, 0x44}, {0x210C, 0x77}, {0x2123, 0x33}, {0x2124, 0x33},
                     {0x2126, 8}, {0x2128, 8}, {0x2127, 0xF7}, {0x2129, 0xF7}, {0x211A, 0}, {0x212C, 0x13},
                     {0x212D, 0x10}, {0x2132, 0xE0}, {0x2130, 0x82}, {0x2131, 0x81}}},
        kWindow),
    [](const ::testing::TestParamInfo<RegisterSet>& info) { return std::string(info.param.name); });

TEST_F(EndingFrameTest, TheBorrowedBlockComesBackWholeAndItsTopLinesStartAtZero) {
    for (uint32_t i = 0; i < 0x560; ++i) W8(0x02000600 + i, i * 7 + 3);
    // Taken before the save, because the save itself zeroes four words of the block and a later
    // copy would hold those zeros.
    std::vector<uint8_t> before;
    for (uint32_t i = 0; i < 0x54C; ++i) before.push_back(R8(0x02000600 + i));
    EndSaveWorkBlock();
    for (uint32_t word : {0x02000600u, 0x020007C2u, 0x02000984u, 0x02000B46u})
        EXPECT_EQ(R16(word), 0) << std::hex << word << ": field data is not a horizon value";
    for (uint32_t i = 0; i < 0x560; ++i) W8(0x02000600 + i, 0x99);
    EndRestoreWorkBlock();
    for (uint32_t i = 0; i < 0x54C; ++i) ASSERT_EQ(R8(0x02000600 + i), before[i]) << i;
    // The last 0x14 bytes were overwritten too but lie past the 0x54C bytes of the block, so the
    // restore must leave them.
    for (uint32_t i = 0x54C; i < 0x560; ++i) EXPECT_EQ(R8(0x02000600 + i), 0x99) << i;
    // Source byte 0x54C was 0x17, so a save that ran one byte too far would show here.
    EXPECT_EQ(R8(0x02014000 + 0x54C), 0) << "nothing copied past the block";
}

}  // namespace

}  // namespace ending_frame_test
