// Waits 0x91-0x95, 0xB4, 0xB5 with their catch-up, fade starts 0x96/0x97 and the state
// bytes of 0x8F/0x90.
#include "event_test_support.h"

#include "bridges/port_bridges.h"

namespace wait_commands_test {

namespace {

constexpr uint32_t kWaitCounter = 0x020000E3;
constexpr uint32_t kFadeControl = 0x0200004A, kFadeLevel = 0x0200004C;
constexpr uint32_t kMap = 0x02000082, kTileX = 0x020000AF, kTileY = 0x020000B0;

double g_now = 0;
double FakeClock() { return g_now; }

class WaitCommands : public EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        g_now = 100;
        EmuSetBridgeClock(FakeClock);
    }
    // Plants `listing` and makes one call, with no wait left from an earlier script.
    void RunOnce(const std::string& listing) {
        Load(listing);
        EmuMapWrite16(kWaitCounter, 0);
        EvtRunEventScript();
    }
    void TearDown() override {
        EmuStopSceneTimer();
        EmuSetBridgeClock(nullptr);
        EventTest::TearDown();
    }
    // Starts the scene timer and lets the host fall `seconds` behind.
    static void FallBehind(double seconds) {
        EmuStartSceneTimer();
        g_now += seconds;
    }
};

TEST_F(WaitCommands, TheNextCommandRunsAfterTheWait) {
    struct Case {
        const char* command;
        uint32_t length;
        int frames;  // calls from the wait's own call until the next command has run
    };
    const Case cases[] = {
        {"91", 1, 15}, {"92", 1, 30}, {"93", 1, 45}, {"94", 1, 60}, {"95", 1, 120},
        {"B4 07", 2, 7}, {"B4 01", 2, 1}, {"B5 02", 2, 30},
        {"B4 00", 2, 0}, {"B5 00", 2, 0},  // no wait at all: the next command runs at once
    };
    for (const Case& c : cases) {
        Load(std::string(c.command) + "\n8F\nFF");
        EmuMapWrite16(kWaitCounter, 0);
        EmuMapWriteByte(0x02001CF7, 0);
        int calls = 0;
        do {
            EvtRunEventScript();
            ++calls;
        } while (Byte(0x02001CF7) != 0xFF && calls < 500);
        EXPECT_EQ(calls - 1, c.frames) << c.command;
        EXPECT_EQ(Pointer(), kScriptBase + c.length + 1) << c.command;
    }
}

TEST_F(WaitCommands, StepWaitCountsFifteenFramesAStep) {
    RunOnce("B5 14\nFF");
    EXPECT_EQ(EmuMapRead16(kWaitCounter), 299);  // 300, less the call that set it
    RunOnce("B5 FF\nFF");
    EXPECT_EQ(EmuMapRead16(kWaitCounter), 255 * 15 - 1);
}

TEST_F(WaitCommands, WaitsCatchUpWithTheHostDownToTheirFloor) {
    struct Case {
        const char* command;
        double behind;   // seconds
        uint16_t map, x, y;
        uint16_t counter;  // after the command's own call
    };
    const Case cases[] = {
        {"B4 C8", 0.0, 1, 0, 0, 199},           // sync on but not behind
        {"B4 C8", 1.0, 1, 0, 0, 141 - 1},       // 60 frames late, one of them counted by this call
        {"B4 C8", 10.0, 1, 0, 0, 40 - 1},       // no lower than 40
        {"B4 20", 10.0, 1, 0, 0, 32 - 1},       // below the floor already: kept
        {"B5 14", 10.0, 1, 0, 0, 30 - 1},       // steps: floor 30
        {"B5 14", 10.0, 236, 3, 12, 300 - 1},   // map 236, rows 10-25: no catch-up
        {"B4 C8", 10.0, 236, 3, 26, 40 - 1},
        {"B5 16", 10.0, 236, 8, 9, 330 - 1},    // map 236 at (8, 9) with 330 frames
        {"B5 14", 10.0, 236, 8, 9, 30 - 1},
    };
    for (const Case& c : cases) {
        EmuStopSceneTimer();
        EmuMapWrite16(kMap, c.map);
        EmuMapWriteByte(kTileX, c.x);
        EmuMapWriteByte(kTileY, c.y);
        FallBehind(c.behind);
        RunOnce(std::string(c.command) + "\nFF");
        EXPECT_EQ(EmuMapRead16(kWaitCounter), c.counter) << c.command << " " << c.behind << " map " << c.map;
    }
    // The fixed waits never catch up.
    EmuStopSceneTimer();
    EmuMapWrite16(kMap, 1);
    FallBehind(10);
    RunOnce("95\nFF");
    EXPECT_EQ(EmuMapRead16(kWaitCounter), 119);
}

TEST_F(WaitCommands, FadesSetTheFieldFadeAndFadeOutEndsTheSync) {
    Load("96\n97\nFF");
    EmuMapWrite16(kMap, 1);
    FallBehind(10);
    EvtRunEventScript();
    EXPECT_EQ(Byte(kFadeControl), 0x90);
    EXPECT_EQ(Byte(kFadeLevel), 0xF0);
    EXPECT_EQ(Pointer(), kScriptBase + 2);
    // The sync is off: a later wait is a plain frame count.
    RunOnce("B4 C8\nFF");
    EXPECT_EQ(EmuMapRead16(kWaitCounter), 199);
    RunOnce("96\nFF");
    EXPECT_EQ(Byte(kFadeControl), 0x10);
    EXPECT_EQ(Byte(kFadeLevel), 0x10);
}

TEST_F(WaitCommands, StateBytes) {
    EmuMapWriteByte(0x02001CF7, 0x03);
    EmuMapWriteByte(0x02001D28, 0x05);
    RunOnce("8F\n90\nFF");
    EXPECT_EQ(Byte(0x02001CF7), 0xFF);
    EXPECT_EQ(Byte(0x02001D28), 0x85);
    EXPECT_EQ(Pointer(), kScriptBase + 2);
}

}  // namespace

}  // namespace wait_commands_test
