// Register file, value stack, binary immediates, saved context, work area and the
// machine reset.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/pending_call.h"
#include "game/field/field_game.h"
#include "store/buttons.h"
#include "store/pacing.h"
#include "store/save_image.h"
#include "store/settings.h"
#include "machine/cpu_state.h"
#include "machine/machine_hooks.h"
#include "machine/screen_mode.h"
#include "native/sprite_table.h"
#include "machine/vblank.h"
#include "render/bg_layers.h"
#include "platform/clock.h"
#include "../ui/touch_support.h"
#include "support/hook_screens.h"
#include "support/store_sandbox.h"
#include "battle_ui/battle_command.h"

namespace cpu_state_test {

namespace {

class CpuStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        EmuResetCpuState();
        EmuResetFaultCounts();
        PendingReset();
    }
    void TearDown() override {
        // Leave the value stack balanced for the next test whatever happened here.
        EmuResetCpuState();
        PendingReset();
    }
};

uint16_t RegFile16(uint32_t offset) {
    const uint8_t* p = EmuRegisterFileHost() + offset;
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// ---- registers -------------------------------------------------------------------

TEST_F(CpuStateTest, SettersStoreLow16BitsAtContractOffsets) {
    EXPECT_EQ(EmuSetA(0x1ABCD), 0x1ABCDu);  // answers the value it was given
    EmuSetX(0x2345);
    EmuSetY(0xFFFF8001u);
    EXPECT_EQ(EmuGetA(), 0xABCD);
    EXPECT_EQ(EmuGetX(), 0x2345);
    EXPECT_EQ(EmuGetY(), 0x8001);
    EXPECT_EQ(RegFile16(0), 0xABCD);
    EXPECT_EQ(RegFile16(4), 0x2345);
    EXPECT_EQ(RegFile16(6), 0x8001);
    EXPECT_EQ(RegFile16(2), 0) << "bytes between A and X are not touched";
    EXPECT_EQ(EmuRegisterFilePtr, kEmuRegisterFileAddress);
    EXPECT_EQ(EmuHostPtr(EmuRegisterFilePtr), EmuRegisterFileHost());
}

TEST_F(CpuStateTest, WidthGettersMaskByWidthBits) {
    struct Case {
        uint16_t widthBits;
        uint16_t a, x, y;
    } const cases[] = {
        {0x00, 0x1234, 0xABCD, 0x8001},
        {0x20, 0x0034, 0xABCD, 0x8001},
        {0x10, 0x1234, 0x00CD, 0x0001},
        {0x30, 0x0034, 0x00CD, 0x0001},
        {0xCF, 0x1234, 0xABCD, 0x8001},  // other bits mean nothing
    };
    EmuSetA(0x1234);
    EmuSetX(0xABCD);
    EmuSetY(0x8001);
    for (const Case& c : cases) {
        EmuWrite16(EmuRegisterFilePtr + kEmuRegWidthBits, c.widthBits, 0);
        EXPECT_EQ(EmuGetAWidth(), c.a) << std::hex << c.widthBits;
        EXPECT_EQ(EmuGetXWidth(), c.x) << std::hex << c.widthBits;
        EXPECT_EQ(EmuGetYWidth(), c.y) << std::hex << c.widthBits;
        EXPECT_EQ(EmuGetA(), 0x1234);  // the whole register stays
    }
}

// ---- value stack -----------------------------------------------------------------

TEST_F(CpuStateTest, ValueStackIsLastInFirstOutAndReturnsToEmpty) {
    EXPECT_EQ(EmuValueStackIndex(), 512u);
    EXPECT_EQ(EmuPushValue(7), 7);
    EXPECT_EQ(EmuValueStackIndex(), 511u);
    EXPECT_EQ(EmuPopValue(), 7);
    EXPECT_EQ(EmuValueStackIndex(), 512u);

    EmuPushValue(-1);
    EmuPushValue(0x7FFFFFFF);
    EmuPushValue(-0x7FFFFFFF - 1);
    EXPECT_EQ(EmuPopValue(), -0x7FFFFFFF - 1);
    EXPECT_EQ(EmuPopValue(), 0x7FFFFFFF);
    EXPECT_EQ(EmuPopValue(), -1);
    EXPECT_EQ(EmuValueStackFaults(), 0u);
}

TEST_F(CpuStateTest, ValueStackOverflowDropsThePushAndKeepsTheRest) {
    for (int i = 0; i < 512; ++i) EmuPushValue(i);
    EXPECT_EQ(EmuValueStackIndex(), 0u);
    EXPECT_EQ(EmuValueStackFaults(), 0u);

    EXPECT_EQ(EmuPushValue(999), 999);
    EXPECT_EQ(EmuPushValue(998), 998);
    EXPECT_EQ(EmuValueStackIndex(), 0u);
    EXPECT_EQ(EmuValueStackFaults(), 2u);

    for (int i = 511; i >= 0; --i) ASSERT_EQ(EmuPopValue(), i);
    EXPECT_EQ(EmuValueStackIndex(), 512u);
}

TEST_F(CpuStateTest, ValueStackUnderflowAnswersZero) {
    EmuPushValue(5);
    EXPECT_EQ(EmuPopValue(), 5);
    EXPECT_EQ(EmuPopValue(), 0);
    EXPECT_EQ(EmuPopValue(), 0);
    EXPECT_EQ(EmuValueStackIndex(), 512u);
    EXPECT_EQ(EmuValueStackFaults(), 2u);
    // Still usable afterwards.
    EmuPushValue(42);
    EXPECT_EQ(EmuPopValue(), 42);
    EXPECT_EQ(EmuValueStackFaults(), 2u);
}

// ---- binary immediates -----------------------------------------------------------

TEST(CpuStateParseBinary, ParsesDigitStrings) {
    const std::string ones65(65, '1');
    const std::string oneThen64Zeros = "1" + std::string(64, '0');
    struct Case {
        const char* text;
        uint64_t value;
    } const cases[] = {
        {"0101", 5},
        {"012", 1},
        {"", 0},
        {"00000011", 3},
        {"0000001111100000", 0x03E0},
        {"1x1", 1},
        {" 1", 0},
        {ones65.c_str(), ~uint64_t{0}},             // the 65th digit is not read
        {oneThen64Zeros.c_str(), uint64_t{1} << 63},  // nor here: it would shift the 1 out
    };
    for (const Case& c : cases) EXPECT_EQ(EmuParseBinary(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(EmuParseBinary(nullptr), 0u);
}

// ---- context and stack -------------------------------------------------------------

TEST_F(CpuStateTest, SaveAndRestoreContextKeepTheFourWords) {
    EmuEffectiveAddress = 0x02001234;
    EmuStackBase = 0x11111111;
    EmuRegisterFilePtr = 0x22222222;
    EmuStackPointer = 0x33333333;
    EmuSaveContext();
    EXPECT_EQ(EmuSavedContext.effectiveAddress, 0x02001234u);
    EXPECT_EQ(EmuSavedContext.stackBase, 0x11111111u);
    EXPECT_EQ(EmuSavedContext.registerFilePtr, 0x22222222u);
    EXPECT_EQ(EmuSavedContext.stackPointer, 0x33333333u);

    EmuEffectiveAddress = 1;
    EmuStackBase = 2;
    EmuRegisterFilePtr = 3;
    EmuStackPointer = 4;
    EmuRestoreContext();
    EXPECT_EQ(EmuEffectiveAddress, 0x02001234u);
    EXPECT_EQ(EmuStackBase, 0x11111111u);
    EXPECT_EQ(EmuRegisterFilePtr, 0x22222222u);
    EXPECT_EQ(EmuStackPointer, 0x33333333u);
    EmuRegisterFilePtr = kEmuRegisterFileAddress;
}

TEST_F(CpuStateTest, StackStorageLiesInTheArenaWithSpillBelow) {
    const uint32_t base = EmuStackStorageBase();
    EXPECT_EQ(EmuStackSpillBase() + 256, base);
    EXPECT_GT(base, 0x10000000u);
    ASSERT_NE(EmuHostPtr(EmuStackSpillBase()), nullptr);
    ASSERT_NE(EmuHostPtr(base + 255), nullptr);

    EmuStackPointer = 5;
    EmuStackBase = 6;
    EmuResetStack();
    EXPECT_EQ(EmuStackBase, base);
    EXPECT_EQ(EmuStackPointer, base + 256);
}

// ---- work area ---------------------------------------------------------------------

TEST_F(CpuStateTest, WorkAreaRecordsAreFiveBytesFromOffset1460) {
    const uint32_t area = EmuGetWorkArea();
    ASSERT_NE(EmuHostPtr(area), nullptr);
    ASSERT_NE(EmuHostPtr(area + kEmuWorkAreaSize - 1), nullptr);
    EXPECT_EQ(EmuGetWorkArea(), area) << "one area for the whole process";

    struct Case {
        uint32_t index, offset;
    } const cases[] = {{0, 1460}, {1, 1465}, {3, 1475}, {0x100, 1460}, {0x1FF, 1460 + 255 * 5}};
    for (const Case& c : cases) EXPECT_EQ(EmuGetWorkAreaRecord(c.index), area + c.offset) << c.index;

    // Shares no byte with the register file or the emulated stack.
    const uint32_t stackLo = EmuStackSpillBase(), stackHi = EmuStackStorageBase() + 256;
    EXPECT_TRUE(area >= stackHi || area + kEmuWorkAreaSize <= stackLo);
    EXPECT_TRUE(area >= kEmuRegisterFileAddress + kEmuRegisterFileSize ||
                area + kEmuWorkAreaSize <= kEmuRegisterFileAddress);
}

TEST_F(CpuStateTest, HighRecordNumbersStayInsideTheirOwnStorage) {
    // Record 255 lies far behind the 1480-byte area; writing it must not change the
    // storage of anything allocated after the work area.
    const uint32_t neighbour = EmuArenaAlloc(16);
    ASSERT_NE(neighbour, 0u);
    const uint32_t last = EmuGetWorkAreaRecord(255);
    EXPECT_TRUE(last + 5 <= neighbour || last >= neighbour + 16);
    for (uint32_t i = 0; i < 5; ++i) EmuWrite8(last + i, 0xAA, 0);
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(EmuRead8(neighbour + i, 0), 0) << i;
    EmuResetCpuState();
    EXPECT_EQ(EmuRead8(last, 0), 0) << "the reset clears the padding too";
}

// ---- machine reset -------------------------------------------------------------------

// The reset ends with the start logo, whose frames run through the host frame: a fake
// wall clock, moved on by the pacing's sleeps, keeps them from waiting for real time.
int64_t g_resetClockMs = 0;
platform::WallTime ResetClock() { return {g_resetClockMs / 1000, static_cast<int32_t>(g_resetClockMs % 1000)}; }
void ResetSleep(uint32_t ms) { g_resetClockMs += ms > 0 ? ms : 1; }
// The game's top routine never returns; the reset's tests put this in its place and
// find its call in the call log.
void TopRoutineStandIn() { PendingCall("EmuTopRoutine", 0); }

class EmuResetTest : public CpuStateTest {
protected:
    void SetUp() override {
        CpuStateTest::SetUp();
        g_resetClockMs = 1'800'000'000'000;
        platform::SetWallTimeSource(&ResetClock);
        platform::SetSleepHook(&ResetSleep);
        AppStartFramePacing();
        EmuTopRoutine = &TopRoutineStandIn;
    }
    void TearDown() override {
        EmuTopRoutine = &FldRunGame;
        SaveGetContainer()->loadState = kSaveLoaded;
        platform::SetWallTimeSource(nullptr);
        platform::SetSleepHook(nullptr);
        CpuStateTest::TearDown();
    }
    // The reset's save-state step may write the save image: keep it in a folder of ours.
    StoreSandbox sandbox_{"reset"};

    // Scribbles over everything the reset must put back.
    void Dirty() {
        std::memset(EmuRegisterFileHost(), 0x5A, kEmuRegisterFileSize);
        std::memset(EmuHostPtr(EmuStackSpillBase()), 0x5A, 512);
        std::memset(EmuHostPtr(EmuGetWorkArea()), 0x5A, kEmuWorkAreaSize);
        std::memset(EmuMemory::WorkRam() + 0x2F0, 0x11, 0x220);
        std::memset(EmuMemory::Oam(), 0x11, kEmuOamSize);
        EmuScreenMode = kScreenModeBattle;
        EmuObjSizeSelect = 3;
        EmuPushValue(1);
        EmuPushValue(2);
        EmuZeroSource = 0;
        EmuFlags = 2;
        EmuStackPointer = EmuStackStorageBase() + 17;
        EmuStackBase = 0x12345678;
    }

    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const PendingCallRecord& r : PendingCallLog()) names.push_back(r.name);
        return names;
    }

    static const PendingCallRecord* Find(const char* name) {
        for (const PendingCallRecord& r : PendingCallLog())
            if (r.name == name) return &r;
        return nullptr;
    }

    // The logged calls whose names are in `wanted` (the start logo's host frames make
    // many calls of their own).
    static std::vector<std::string> NamesAmong(const std::vector<std::string>& wanted) {
        std::vector<std::string> names;
        for (const PendingCallRecord& r : PendingCallLog())
            if (std::find(wanted.begin(), wanted.end(), r.name) != wanted.end()) names.push_back(r.name);
        return names;
    }
};

TEST_F(EmuResetTest, LeavesTheResetState) {
    Dirty();
    EmuReset();  // returns: the top routine is a stand-in

    for (uint32_t i = 0; i < kEmuRegisterFileSize; ++i) {
        if (i >= kEmuRegPpuBlock && i < kEmuRegPpuBlock + 8) continue;
        ASSERT_EQ(EmuRegisterFileHost()[i], 0) << "register file byte " << i;
    }
    EXPECT_EQ(EmuRead32(kEmuRegisterFileAddress + kEmuRegPpuBlock, 0), 0x03007100u);
    EXPECT_EQ(EmuRead32(kEmuRegisterFileAddress + kEmuRegCpuBlock, 0), 0x03007200u);

    const uint8_t* stack = EmuHostPtr(EmuStackSpillBase());
    for (int i = 0; i < 512; ++i) ASSERT_EQ(stack[i], 0) << "stack storage byte " << i;
    const uint8_t* area = EmuHostPtr(EmuGetWorkArea());
    for (uint32_t i = 0; i < kEmuWorkAreaSize; ++i) ASSERT_EQ(area[i], 0) << "work area byte " << i;

    // The reset pattern fills the sprite table with 0xEF; the field mode entry that ends
    // the reset then parks it as EF EF 00 00 and clears its 32-byte high table.
    EXPECT_EQ(EmuMapRead8(0x020002FF), 0x11);
    for (uint32_t i = 0x300; i < 0x500; ++i)
        ASSERT_EQ(EmuMemory::WorkRam()[i], (i & 3) < 2 ? 0xEF : 0x00) << std::hex << i;
    for (uint32_t i = 0x500; i < 0x520; ++i) ASSERT_EQ(EmuMemory::WorkRam()[i], 0) << std::hex << i;
    for (uint32_t i = 0; i < kEmuOamSize; ++i) ASSERT_EQ(EmuMemory::Oam()[i], 0xEF) << i;

    EXPECT_EQ(EmuScreenMode, kScreenModeField);
    EXPECT_EQ(EmuObjSizeSelect, 0u);
    EXPECT_EQ(EmuValueStackIndex(), 512u);
    EXPECT_EQ(EmuFlags, 1u);
    EXPECT_EQ(EmuZeroSource, 2u);
    EXPECT_EQ(EmuStackBase, EmuStackStorageBase());
    EXPECT_EQ(EmuStackPointer, EmuStackStorageBase() + 256);
    EXPECT_EQ(EmuRegisterFilePtr, kEmuRegisterFileAddress);
}

// The reset's own calls into neighbours that are still pending in this build, in the
// order it makes them; a neighbour that lands leaves this list.
TEST_F(EmuResetTest, CallsItsNeighboursInOrder) {
    for (FieldAtlasBuffer& b : GfxGetFieldAtlas().buffers) b.stripForce = 0;
    EmuReset();
    const std::vector<std::string> expected = {"GfxClearLayerBuffers", "EmuTopRoutine"};
    EXPECT_EQ(NamesAmong(expected), expected);
    // The field mode entry before the top routine asks for both layer pictures again.
    for (const FieldAtlasBuffer& b : GfxGetFieldAtlas().buffers) EXPECT_EQ(b.stripForce, 1);
    // The default configuration is in place: Wait, battle and message speed 2; remember.
    EXPECT_EQ(EmuMapRead8(0x02001D4D), 0x2A);
    EXPECT_EQ(EmuMapRead8(0x02001D4E), 0x40);
    EXPECT_EQ(EmuKeyState.repeatMask, 0x00F0);  // the four directions repeat
    EXPECT_EQ(EmuVBlankGatesOpen(), 1);          // the emulated interrupts are installed
}

// The start-up notice seen from the host frames' pacing sleeps: the host frames that ran
// (each with the battle interface's update) while the notice's frame screen was up. A
// finger goes down in its 3rd frame.
const hookscreens::Screens* g_noticeScreens = nullptr;
size_t g_noticeFrames = 0;
void NoticeSleep(uint32_t ms) {
    ResetSleep(ms);
    // A frame may sleep more than once; its first sleep counts it.
    if (!g_noticeScreens->Live(hookscreens::kNoticeFrameRow) || BCmdManagerGet()->hasRun == 0) return;
    BCmdManagerGet()->hasRun = 0;
    ++g_noticeFrames;
    if (g_noticeFrames == 3) AppQueueTouchEvent(0, kAppTouchEventDown, 100, 100);
}

TEST_F(EmuResetTest, NoNoticeWhenTheSaveDataLoadedOrWasNew) {
    hookscreens::Screens screens;
    for (int state : {0, 1}) {
        PendingReset();
        SaveGetContainer()->loadState = state;
        g_noticeFrames = 0;
        g_noticeScreens = &screens;
        platform::SetSleepHook(&NoticeSleep);
        EmuReset();
        platform::SetSleepHook(&ResetSleep);
        EXPECT_EQ(g_noticeFrames, 0u) << state;
        EXPECT_EQ(PendingCallCount("EmuTopRoutine"), 1) << state;
    }
}

TEST_F(EmuResetTest, NoticeRunsFramesUntilConfirmed) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    AppInstallDefaultKeyboardMap();
    ASSERT_EQ(AppCreateInputObjects(), 1);
    hookscreens::Screens screens;
    // A finger goes down in the notice's 3rd frame and confirms kinds 0 and 1. Kind 2 (load
    // state 5) takes nothing; only the quit path ends it.
    struct Case {
        int loadState;
        size_t frames;
    } const cases[] = {{3, 4}, {4, 4}};
    for (const Case& c : cases) {
        PendingReset();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SaveGetContainer()->loadState = c.loadState;
        BCmdManagerGet()->hasRun = 0;
        g_noticeFrames = 0;
        g_noticeScreens = &screens;
        platform::SetSleepHook(&NoticeSleep);
        EmuReset();
        platform::SetSleepHook(&ResetSleep);
        touch_test::ClearTouches();

        // The notice stood through host frames until the confirming one, and is gone after it.
        EXPECT_EQ(g_noticeFrames, c.frames) << "load state " << c.loadState;
        EXPECT_FALSE(screens.Live(hookscreens::kNoticeFrameRow));
        EXPECT_EQ(PendingCallCount("EmuTopRoutine"), 1);
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace

}  // namespace cpu_state_test
