// The ground view: its opening (music, graphics by map, the keep bits, facing, leader,
// scripts, the entry sequence), its frame loop (input settling, global saves, special
// places, bestiary tests, the menu delay) and its four ways out, with the entry and exit
// sequences. The travel update and the object walk run for real: the tests plant what
// they need at the end of a frame and read what a frame left.
#include <filesystem>
#include <utility>
#include <vector>

#include "../support/navigation_screens.h"
#include "store/controllers.h"
#include "../support/store_sandbox.h"
#include "support/main_menu_answer.h"
#include "game/field/field_game.h"
#include "game/worldmap/worldmap_draw.h"
#include "game/worldmap/worldmap_entry.h"
#include "game/worldmap/worldmap_work.h"
#include "bridges/ui_bridges.h"
#include "store/param_record.h"
#include "store/save_device.h"
#include "store/save_image.h"
#include "machine/wram.h"
#include "platform/store_client.h"
#include "worldmap_ground_view_test_support.h"
#include "store/menu_game_data.h"

namespace worldmap_ground_view_test {

namespace {

using namespace wmview;

constexpr uint32_t kDestination = 0x02001F64, kWorldPosition = 0x02001F60, kPartyFacing = 0x02001F68;
constexpr uint32_t kState = 0x020011F6, kPendingScript = 0x020011FD, kCurrentMusic = 0x02001F80;
constexpr uint32_t kSoundId = 0x02001301, kExitRequest = 0x02000019, kExitMap = 0x020000F4;
constexpr uint32_t kExitVehicle = 0x020000F1, kSpecialExitMap = 0x02001F69;
constexpr uint32_t kScriptOffset = 0x020000EA, kScriptBank = 0x020000EC, kScriptBase = 0x020000ED;
constexpr uint32_t kScriptFlags = 0x020000E7, kGroundRequests = 0x020000E8, kHdmaFlags = 0x020000E9;
constexpr uint32_t kTarget = 0x02000022, kBrightness = 0x02000023;
constexpr uint32_t kTileColumn = 0x020000E0, kTileRow = 0x020000E2, kGroundFacing = 0x020000F6;
constexpr uint32_t kLeaderFrame = 0x020000F7, kLeaderGraphics = 0x020011FB, kLeaderPalette = 0x020011FC;
constexpr uint32_t kGameStatus = 0x02001DD1, kMenuType = 0x02000200, kMenuOperand = 0x02000201;
// The menus' answer while they run: their result word, handed back in kMenuExit.
uint8_t g_menuAnswer = 0;
// The touch overlay's state when the menus ran and when the navigation hint closed.
int g_overlayAtMenu = -1;
void AnswerTheMenus() {
    g_overlayAtMenu = UiTouchMoveState();
    MenuGameData::Get()->SetResultWord(0, g_menuAnswer);
}

constexpr uint32_t kMenuExit = 0x02000205, kPortFlags96 = 0x0203925C, kBestiary = 0x02039800;
constexpr uint32_t kFormation = 0x020011E0, kSceneNumber = 0x020000CA, kSceneWord12 = 0x0200B662;
constexpr uint32_t kInidisp = 0x03007100, kNmitimen = 0x03007200, kHdmaEnable = 0x0300720C;
constexpr uint32_t kEventFlags440 = 0x02001EB7, kEventFlags456 = 0x02001EB9, kEventFlags200 = 0x02001E99;
constexpr int kStillRunning = -100;

class GroundViewTest : public WorldMapViewTest {
protected:
    void TearDown() override {
        WmGroundSequenceFrameLimit = 18000;
        EmuSetProgressFlag(0x807C, 0);
        EmuSetProgressFlag(0x807D, 0);
        WorldMapViewTest::TearDown();
    }
    // What the entry's opening of the ground view leaves: the world position (x 0x40,
    // y 0x30) and the display reset.
    static void Enter(uint16_t destination = 0) {
        SetW(kDestination, destination);
        SetW(kWorldPosition, 0x3040);
        WmResetVideoRegisters();
    }
    // The view until it leaves, or kStillRunning after the opening's frame and `loopFrames`
    // frames of its loop.
    static int Run(int loopFrames) {
        g_frameLimit = 1 + loopFrames;
        g_frames = 0;
        try {
            return WmRunGroundView();
        } catch (const LeftTheView&) {
            return kStillRunning;
        }
    }
    static void SetFlag(uint32_t byte, uint32_t mask) { SetB(byte, B(byte) | mask); }
};

// ---- opening ------------------------------------------------------------------------------

TEST_F(GroundViewTest, MusicFollowsTheKeepAndEventFlagsThenTheMapRow) {
    struct Case {
        uint16_t map;
        bool keep460, event443, second440;
        uint8_t posted, kept;
    } const cases[] = {
        {0, false, false, false, 0x06, 0x06}, {0, false, false, true, 0x19, 0x19},
        {1, false, false, false, 0x4F, 0x4F}, {1, false, false, true, 0x4C, 0x4C},
        {1, false, true, false, 0x19, 0x19},  {1, false, true, true, 0x19, 0x19},
        {1, true, true, true, 0x33, 0x33},    {0, true, false, false, 0x33, 0x33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "map " << c.map << " 460 " << c.keep460 << " 443 " << c.event443
                                        << " 440 " << c.second440);
        Enter(c.map);
        SetB(kCurrentMusic, 0x33);
        SetB(kEventFlags456, c.keep460 ? 0x10 : 0);
        SetB(kEventFlags440, (c.event443 ? 0x08 : 0) | (c.second440 ? 0x01 : 0));
        SetB(kSoundId + 1, 0x11);
        ASSERT_EQ(Run(0), kStillRunning);
        EXPECT_EQ(B(kSoundId), c.posted);
        EXPECT_EQ(B(kSoundId + 1), 0xFF) << "full volume";
        EXPECT_EQ(B(kCurrentMusic), c.kept);
    }
}

TEST_F(GroundViewTest, EachLoopFrameSetsColourMathsByTheViewKind) {
    for (const auto& [kind, colourMaths] : {std::pair<uint8_t, uint8_t>{4, 0xA3}, {5, 0x63}, {3, 0x63}}) {
        SCOPED_TRACE(int(kind));
        Enter();
        int seen = -1;
        // The opening sets the view kind; the test's is planted as its frame ends.
        g_onFrame = [&](int frame) {
            if (frame == 1) SetB(0x02000020, kind);
            if (frame == 2) seen = B(0x03007131);
        };
        ASSERT_EQ(Run(1), kStillRunning);
        EXPECT_EQ(seen, colourMaths);
    }
}

TEST_F(GroundViewTest, GraphicsComeFromTheMapsEntriesAndTheKeepBitsSkipTwoLoads) {
    // Each entry's block: eight bytes of 0x10 + its number.
    for (uint32_t entry : {2u, 3u, 4u, 8u, 10u, 20u, 21u, 23u, 24u, 25u})
        PlantPacked(0x300000 + 0x100 * entry, std::vector<uint8_t>(8, 0x10 + entry), 0x0873AE8C + 3 * entry);
    // The tile buffer goes to VRAM word 0x6000, inside the sprite window of the display reset.
    auto uploaded = [](uint32_t i) {
        const uint32_t word = i >> 1;
        return B(kEmuObjVram + (word >> 8) * 1024 + (word & 0xFF) * 2 + (i & 1));
    };
    struct Case {
        uint16_t map;
        uint8_t state;
        uint8_t a, b, c, d, metatiles, mapData;  // 0: not loaded
    } const cases[] = {
        {0, 0x00, 20, 2, 23, 21, 4, 3},
        {1, 0x00, 20, 25, 24, 21, 8, 10},
        {1, 0x0C, 20, 25, 24, 21, 0, 0},
        {0, 0x08, 20, 2, 23, 21, 0, 3},
        {0, 0x04, 20, 2, 23, 21, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "map " << c.map << " state " << int(c.state));
        Enter(c.map);
        SetB(kState, c.state);
        std::memset(EmuMemory::WorkRam() + 0x6F50, 0xEE, 8);
        std::memset(EmuMemory::WorkRam() + 0x10000, 0xEE, 8);
        PendingReset();
        ASSERT_EQ(Run(0), kStillRunning);
        EXPECT_EQ(uploaded(0x0000), 0x10 + c.a);
        EXPECT_EQ(uploaded(0x0800), 0x10 + c.b);
        EXPECT_EQ(uploaded(0x2000), 0x10 + c.c);
        EXPECT_EQ(uploaded(0x2800), 0x10 + c.d);
        EXPECT_EQ(B(0x02006F50), c.metatiles ? 0x10 + c.metatiles : 0xEE);
        EXPECT_EQ(B(0x02010000), c.mapData ? 0x10 + c.mapData : 0xEE);
        EXPECT_EQ(B(kState) & 0x0C, 0);
    }
}

TEST_F(GroundViewTest, ColoursComeFromTheMapsBlocksAndTheFirstSpriteRowIsRepeated) {
    for (uint32_t i = 0; i < 0x400; ++i) EmuMemory::Rom()[0x71CF4C + i] = static_cast<uint8_t>(i * 5 + (i >> 8));
    for (uint16_t map : {0, 1}) {
        Enter(map);
        // The party object copies its own colours over the first sprite rows once the
        // objects run: the colours are read as the opening's frame leaves them.
        std::vector<uint8_t> colours;
        g_onFrame = [&](int frame) {
            if (frame == 1)
                for (uint32_t i = 0; i < 0x200; ++i) colours.push_back(B(0x0200E000 + i));
        };
        ASSERT_EQ(Run(0), kStillRunning);
        ASSERT_EQ(colours.size(), 0x200u);
        auto B = [&](uint32_t a) { return colours[a - 0x0200E000]; };
        for (uint32_t i = 0; i < 0x100; ++i) {
            ASSERT_EQ(B(0x0200E000 + i), EmuMemory::Rom()[0x71CF4C + 0x100 * map + i]) << map << " " << i;
            ASSERT_EQ(B(0x0200E100 + i), i < 0x20 || i >= 0x40 ? EmuMemory::Rom()[0x71D14C + 0x100 * map + i]
                                                               : EmuMemory::Rom()[0x71D14C + 0x100 * map + i - 0x20])
                << map << " " << i;
        }
    }
}

TEST_F(GroundViewTest, FacingGivesTheLeadersFirstFrameAndTheLowestPositionLeads) {
    struct Case {
        uint8_t facing, frame;
    } const cases[] = {{0, 0x04}, {1, 0x47}, {2, 0x01}, {3, 0x07}, {0x85, 0x47}};
    for (const Case& c : cases) {
        Enter();
        SetB(kPartyFacing, c.facing);
        ASSERT_EQ(Run(0), kStillRunning);
        EXPECT_EQ(B(kGroundFacing), c.facing);
        EXPECT_EQ(B(kLeaderFrame), c.frame) << "facing " << int(c.facing);
    }
    // Party 2: character 3 at position 1 comes first in the table, character 9 at
    // position 0 leads; character 5 at position 0 is in another party.
    Enter();
    SetB(0x02001CF5, 2);
    SetB(0x02001850 + 3, 0x40 | 0x08 | 2);
    SetB(0x02001850 + 5, 0x40 | 0x00 | 1);
    SetB(0x02001850 + 9, 0x40 | 0x00 | 2);
    SetB(0x02001850 + 12, 0x00 | 2);  // not in a party
    for (uint32_t c = 0; c < 16; ++c) {
        SetB(0x02001600 + 37 * c + 1, 0x30 + c);
        SetB(0x02001F70 + c, 2 * c + 1);
    }
    ASSERT_EQ(Run(0), kStillRunning);
    EXPECT_EQ(B(kLeaderGraphics), 0x39);
    EXPECT_EQ(B(kLeaderPalette), 9);
    EXPECT_EQ(B(kTileColumn), 0x40);
    EXPECT_EQ(B(kTileRow), 0x30);
    EXPECT_EQ(W(0x02000034), 0x400);
    EXPECT_EQ(W(0x02000038), 0x300);
    EXPECT_EQ(B(kSceneNumber), 3);
    EXPECT_EQ(B(0x02000020), 3);
    EXPECT_EQ(B(kTarget), 15);
}

TEST_F(GroundViewTest, APendingScriptStartsAndMenuExitCodeTwoReplacesIt) {
    struct Case {
        uint8_t low, high, bank, menuExit;
        uint16_t offset;
        uint8_t runBank, flags;
        uint16_t base;
    } const cases[] = {
        {0x34, 0x12, 0x05, 0, 0x1234, 0x85, 0x41, 0x0000},
        {0x34, 0x12, 0xC5, 0, 0x1234, 0xC5, 0x01, 0x0000},
        {0x00, 0x00, 0x00, 0, 0x0000, 0x00, 0x40, 0x5555},
        // The menu's script (ROM 0x875BDE9: 0x10, 0x20, 0x05) replaces the pending one.
        {0x34, 0x12, 0x05, 2, 0x2010, 0xFF, 0x41, 0x0000},
    };
    std::memcpy(EmuMemory::Rom() + 0x75BDE9, "\x10\x20\x05", 3);
    for (const Case& c : cases) {
        Enter();
        SetB(kPendingScript, c.low);
        SetB(kPendingScript + 1, c.high);
        SetB(kPendingScript + 2, c.bank);
        SetB(kMenuExit, c.menuExit);
        SetB(kScriptFlags, 0x40);
        SetW(kScriptBase, 0x5555);
        // The travel update runs the started script from the loop's first frame on: the
        // start is read as the opening's frame leaves it.
        uint16_t offset = 0, base = 0;
        uint8_t bank = 0, flags = 0, menuExit = 0xEE;
        g_onFrame = [&](int frame) {
            if (frame != 1) return;
            offset = W(kScriptOffset), bank = B(kScriptBank), flags = B(kScriptFlags);
            base = W(kScriptBase), menuExit = B(kMenuExit);
        };
        ASSERT_EQ(Run(0), kStillRunning);
        EXPECT_EQ(offset, c.offset);
        EXPECT_EQ(bank, c.runBank);
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(base, c.base);
        EXPECT_EQ(menuExit, 0);
    }
}

TEST_F(GroundViewTest, TheEntrySequenceRunsBetweenClosingAndReopeningTheNavigationMap) {
    navscreens::Screens screens;
    std::vector<int> mapAt(9, -1);
    Enter();
    SetB(kState, 0x10);
    // Frame 1 is the opening's, frame 2 the sequence's first wait, frames 3 on its passes:
    // the objects put the list back to 3 in the fourth pass.
    // The object walk is real: the touch-down object (type 9) in slot 0 changes its scene
    // word every pass, which shows each pass walked the objects. Whether the navigation
    // map is up at each frame places its close and its reopening between the frames.
    int brightnessAfter = -1;
    std::vector<uint16_t> sceneWord(9, 0), perspective;
    g_onFrame = [&](int frame) {
        if (frame < 9) {
            mapAt[frame] = UiNaviMapIsActive();
            sceneWord[frame] = W(kSceneWord12);
        }
        if (frame == 2) {
            // Scale, near and far distances, horizon height, screen origin y, horizon base and lines.
            for (uint32_t a : {0x0200008B, 0x0200008D, 0x0200008F, 0x02000062, 0x0200007D, 0x02000085, 0x02000087})
                perspective.push_back(W(a));
        }
        if (frame == 6) SetB(kSceneNumber, 3);
        if (frame == 7) brightnessAfter = B(kBrightness);
    };
    ASSERT_EQ(Run(8), kStillRunning);
    for (int f = 2; f <= 6; ++f) EXPECT_EQ(mapAt[f], 0) << "closed through the sequence, frame " << f;
    EXPECT_EQ(mapAt[7], 1) << "reopened and shown after the fourth pass, before the loop's first frame ends";
    EXPECT_EQ(sceneWord[2], 0x02C8) << "the sequence's set-up";
    EXPECT_EQ(perspective, (std::vector<uint16_t>{0x9000, 0x8FFF, 0xFFFF, 0x00F2, 0x0070, 0x00E0, 0x00E0}));
    for (int f = 3; f <= 6; ++f) EXPECT_NE(sceneWord[f], sceneWord[f - 1]) << "pass in frame " << f;
    EXPECT_EQ(B(kState) & 0x10, 0);
    EXPECT_EQ(brightnessAfter, 4);  // one step a pass
}

TEST_F(GroundViewTest, TheEntrySequenceEndsAfterOnePassWhenTheObjectsAnswerAtOnce) {
    SetB(kSceneNumber, 0);
    g_onFrame = [](int frame) {
        if (frame == 2) SetB(kSceneNumber, 3);
    };
    g_frameLimit = 100;
    // Each pass ends with a frame; the first frame is the set-up's wait.
    WmRunGroundEntrySequence();
    EXPECT_EQ(g_frames - 1, 1) << "passes";
    EXPECT_EQ(W(kSceneNumber), 3);

    // Objects that never answer: the sequence gives up at its limit and ends as if they had.
    PendingReset();
    SetB(kState, 0x10);
    WmGroundSequenceFrameLimit = 40;
    g_onFrame = nullptr;
    g_frames = 0;
    WmRunGroundEntrySequence();
    EXPECT_EQ(g_frames - 1, 40) << "passes";
    EXPECT_EQ(B(kSceneNumber), 3);
    EXPECT_EQ(B(kState) & 0x10, 0);
}

// ---- the frame loop -------------------------------------------------------------------------

TEST_F(GroundViewTest, WhileInputSettlesOnlyTheLowByteOfNewPressesIsDropped) {
    FldSetUpButtonMap();
    Enter();
    std::vector<uint16_t> seen;
    g_onFrame = [&](int frame) {
        if (frame > 1) seen.push_back(W(0x02000008));
        EmuMapWrite16(kEmuJoy1, frame % 2 ? 0x0FFF : 0);  // pressed anew every second frame
    };
    ASSERT_EQ(Run(12), kStillRunning);
    ASSERT_GE(seen.size(), 12u);
    seen.resize(12);
    // The counter of eight: the line refresh and the opening's frame took two; six loop
    // frames drop the low byte.
    for (size_t k = 0; k < seen.size(); k += 2) {
        SCOPED_TRACE(k);
        EXPECT_NE(seen[k] & 0xFF00, 0);
        if (k < 6) {
            EXPECT_EQ(seen[k] & 0x00FF, 0);
        } else {
            EXPECT_NE(seen[k] & 0x00FF, 0);
        }
    }
    EXPECT_EQ(WmEntryCountdown, 0);
}

TEST_F(GroundViewTest, GlobalSavesAreServedByStageAndKindAndCleared) {
    StoreSandbox sandbox("ground_save");
    ASSERT_TRUE(sandbox.Ok());
    namespace fs = std::filesystem;
    SaveDeviceKind = 1;
    cMobileAdditionalParam::GetInstance()->Reset();
    SaveContainer::Instance().Reset(false);
    struct Case {
        uint8_t stage, kind;
        bool written;
    } const cases[] = {
        {3, 0, true}, {3, 2, true}, {3, 1, false}, {3, 5, false},
        {2, 0, true}, {2, 5, true}, {2, 1, false}, {1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << int(c.stage) << " kind " << int(c.kind));
        fs::remove(fs::path(sandbox.Folder()) / "data");
        Enter();
        GlobalSaveRequest = 1;
        GlobalSaveStage = c.stage;
        GlobalSaveKind = c.kind;
        ASSERT_EQ(Run(1), kStillRunning);
        EXPECT_EQ(fs::exists(fs::path(sandbox.Folder()) / "data"), c.written);
        const bool served = c.stage == 2 || c.stage == 3;
        EXPECT_EQ(GlobalSaveRequest, served ? 0 : 1);
        EXPECT_EQ(GlobalSaveStage, served ? 0 : c.stage);
        GlobalSaveRequest = GlobalSaveStage = GlobalSaveKind = 0;
    }

    // A device that refuses the write: said once with its code, and not tried again.
    store::SetRemoteWritesFail(true);
    fs::remove(fs::path(sandbox.Folder()) / "data");
    fs::create_directory(fs::path(sandbox.Folder()) / "data");
    Enter();
    GlobalSaveRequest = 1;
    GlobalSaveStage = 3;
    testing::internal::CaptureStderr();
    ASSERT_EQ(Run(3), kStillRunning);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("the global save could not be written (code"), std::string::npos) << said;
    EXPECT_EQ(GlobalSaveRequest + GlobalSaveStage + GlobalSaveKind, 0);
    // The global block saved here stays in the container: later tests find none.
    SaveContainer::Instance().Reset(false);
    cMobileAdditionalParam::GetInstance()->Reset();
}

TEST_F(GroundViewTest, TheTwoSpecialPlacesLeaveForMap228AfterTheirFrames) {
    struct Case {
        uint8_t column, row;
        bool flag205, portFlag100;
        bool leaves, flag101;
    } const cases[] = {
        {0x71, 0x50, true, false, true, false}, {0x7C, 0x4C, true, false, true, true},
        {0x71, 0x50, true, true, false, false}, {0x7C, 0x4C, false, false, false, false},
        {0x71, 0x51, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.column) << "," << int(c.row));
        Enter();
        SetW(kWorldPosition, c.row << 8 | c.column);
        SetB(kEventFlags200, c.flag205 ? 0x20 : 0);
        SetB(kPortFlags96, (c.portFlag100 ? 0x10 : 0) | 0x20);
        g_onFrame = [](int frame) {
            if (frame == 1) SetB(kBrightness, 4);  // the fade that follows starts from 4
        };
        g_frames = 0;
        const int result = Run(200);
        if (!c.leaves) {
            EXPECT_EQ(result, kStillRunning);
            EXPECT_EQ(B(kPortFlags96) & 0x20, c.portFlag100 || !c.flag205 ? 0x20 : 0);
            continue;
        }
        EXPECT_EQ(result, kWmViewLeaveForField);
        EXPECT_EQ(g_frames, 1 + 120 + 4);  // the opening's frame, 120 frames, a slow fade from 4
        EXPECT_EQ(W(kExitMap), 228);
        EXPECT_EQ(W(kSpecialExitMap), 228);
        EXPECT_EQ(W(kExitVehicle), 0x0080);
        EXPECT_EQ(B(kExitRequest), 0xFF);
        EXPECT_EQ(W(kScriptOffset), 0);
        EXPECT_EQ(B(kScriptBank), 0xFA);
        EXPECT_EQ((B(kPortFlags96) & 0x20) != 0, c.flag101);
        EXPECT_EQ(B(kInidisp), 0x80);
    }
}

TEST_F(GroundViewTest, TheGuardedFormationAndTheCountedMonsterAreTestedEveryFrame) {
    Enter();
    SetW(kFormation, 639);
    ASSERT_EQ(Run(3), kStillRunning);  // monster 417 never defeated: nothing
    EXPECT_EQ(W(kFormation), 639);

    Enter();
    SetW(kFormation, 639);
    SetW(kBestiary + 2 * 417, 0x8001);
    g_frames = 0;
    g_onFrame = [](int frame) {
        if (frame == 1) SetB(kBrightness, 3);
    };
    EXPECT_EQ(Run(50), kWmViewLeaveForField);
    EXPECT_EQ(g_frames, 1 + 3);  // no sequence, the slow fade from 3
    EXPECT_EQ(W(kFormation), 0);
    EXPECT_EQ(W(kExitMap), 431);
    EXPECT_EQ(W(kSpecialExitMap), 431);

    for (uint16_t count : {9, 10}) {
        Enter();
        SetW(kBestiary + 2 * 76, 0x8000 | count);
        SetB(kPortFlags96, 0);
        g_frames = 0;
        g_onFrame = [](int frame) {
            if (frame == 3) SetB(kPortFlags96, 0);  // cleared between frames: set again
        };
        ASSERT_EQ(Run(3), kStillRunning);
        EXPECT_EQ(B(kPortFlags96) & 0x04, count >= 10 ? 0x04 : 0) << count;
    }
}

TEST_F(GroundViewTest, TheMenuWaitsAFrameWhileBitFourHoldsItAndTouchesAreClearedAfter) {
    Enter();
    SetB(kGroundRequests, 0x01);
    SetB(kHdmaFlags, 0x10);
    g_frames = 0;
    int menusAtFirstLoopFrame = -1;
    mainmenuanswer::MainMenuAnswer mainMenu;
    g_onFrame = [&](int frame) {
        if (frame == 2) menusAtFirstLoopFrame = mainMenu.Openings();
    };
    EXPECT_EQ(Run(10), kWmViewChooseAgain);
    EXPECT_EQ(menusAtFirstLoopFrame, 0);
    EXPECT_EQ(mainMenu.Openings(), 1);
    EXPECT_EQ(B(kHdmaFlags) & 0x10, 0);
    EXPECT_EQ(WmTouchResetRequest, 1);

    // The next opening's first frame clears the touch queues.
    Enter();
    ASSERT_EQ(Run(1), kStillRunning);
    EXPECT_EQ(WmTouchResetRequest, 0);
}

// ---- the ways out -------------------------------------------------------------------------

TEST_F(GroundViewTest, TheMenuHandOffClosesInOrderAndHandsPositionAndFacingOn) {
    struct Case {
        uint8_t exitCode, restart;
        int result;
        uint8_t restartAfter;
    } const cases[] = {
        {0xFF, 1, kWmViewRestart, 0},
        {0xFF, 0, kWmViewChooseAgain, 0},
        {0x01, 1, kWmViewChooseAgain, 1},
    };
    mainmenuanswer::MainMenuAnswer mainMenu(AnswerTheMenus);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "exit " << int(c.exitCode) << " restart " << int(c.restart));
        Enter();
        PendingReset();
        SetB(kPartyFacing, 1);
        SetB(kPendingScript, 0x12);
        SetB(kPendingScript + 2, 0x85);
        EmuSetProgressFlag(0x807C, 0);
        EmuSetProgressFlag(0x807D, 0);
        g_frames = 0;
        g_onFrame = [&](int frame) {
            if (frame == 2) {
                SetB(kGroundFacing, 2);
                SetB(kTileColumn, 0x55);
                SetB(kTileRow, 0x66);
                // The travel update raises the menu request itself from a touch of the icon.
                // The log starts here: the real travel's calls of earlier frames would fill it.
                UiTouchMoveOpen();  // the hand-off closes an open touch overlay too
                PendingReset();
                InputDevicesGet()->Keyboard().State().Set(3, true);  // the menu icon's button
                g_menuAnswer = c.exitCode;  // what the main menu will answer
                g_overlayAtMenu = -1;
            }
        };
        SaveQuickSaved = c.restart;
        EXPECT_EQ(Run(20), c.result);
        EXPECT_EQ(SaveQuickSaved, c.restartAfter);
        InputDevicesGet()->Keyboard().State().Clear();
        const std::vector<std::string> expected = {mainmenuanswer::kOpenedMark};  // the overlays' calls are built
        // The travel's own icon calls of the frame may come first: the hand-off is the tail.
        std::vector<std::string> names = Names(expected);
        ASSERT_GE(names.size(), expected.size());
        names.erase(names.begin(), names.end() - static_cast<std::ptrdiff_t>(expected.size()));
        EXPECT_EQ(names, expected);
        EXPECT_EQ(PendingCallCount(mainmenuanswer::kOpenedMark), 1);
        EXPECT_EQ(g_overlayAtMenu, 0) << "the touch overlay closes before the menus";
        EXPECT_EQ(W(kWorldPosition), 0x6655);
        EXPECT_EQ(B(kPartyFacing), 2);
        EXPECT_EQ(B(kPendingScript) + B(kPendingScript + 1) + B(kPendingScript + 2), 0);
        EXPECT_EQ(B(kMenuType), 0);
        EXPECT_EQ(B(kMenuOperand), 0x80);
        // Rows without conditions count as met.
        EXPECT_TRUE(EmuTestHintCondition(0x807C));
        EXPECT_TRUE(EmuTestHintCondition(0x807D));
        EXPECT_EQ(B(kInidisp), c.result == kWmViewRestart ? 0x8F : 0x80);
        EXPECT_EQ(WmTouchResetRequest, 1);
    }
}

TEST_F(GroundViewTest, TakeOffPlaysTheExitSequenceAndOpensTheFlightViewDirectly) {
    SetW(kDestination, 0x1000);  // world map 0, arriving with facing 1
    SetW(kWorldPosition, 0x3040);
    SetB(kPartyFacing, 0x01);
    SetB(0x020011FA, 0x00);  // on foot
    SetB(kPendingScript + 2, 0x85);
    int boardedAt = -1;
    // The flight view is real and flies on: its first frame is where the take-off handed
    // over; the hook reads the hand-over there and leaves.
    int flightAt = -1;
    uint16_t position = 0;
    uint8_t groundInidisp = 0, facing = 0, scriptBank = 0xEE, state = 0;
    std::vector<int> modes;  // the screen modes of the frames, each run of one mode once
    g_onFrame = [&](int frame) {
        if (modes.empty() || modes.back() != EmuScreenMode) modes.push_back(EmuScreenMode);
        if (EmuScreenMode == 4 && flightAt < 0) {
            flightAt = frame;
            position = W(kWorldPosition), facing = B(kPartyFacing);
            scriptBank = B(kPendingScript + 2), state = B(kState);
            throw LeftTheView{};
        }
        if (EmuScreenMode != 2) return;
        groundInidisp = B(kInidisp);
        if (frame == 2) {
            SetB(kGroundFacing, 2);
            SetB(kTileColumn, 0x41);
            SetB(kGroundRequests, 0x40);
        }
        // The boarding objects signal after a few frames of the exit sequence.
        // (the real lift-off object runs meanwhile and changes the sequence's other words)
        if (B(kSceneNumber) == 6 && W(kSceneWord12) != 0x3C0 && boardedAt < 0 && frame > 6) {
            SetW(kSceneWord12, 0x3C0);
            boardedAt = frame;
        }
    };
    g_frameLimit = 400;
    EXPECT_THROW(WmRunWorldMap(0), LeftTheView);
    ASSERT_GT(flightAt, 0) << "the flight view opened";
    EXPECT_EQ(modes, (std::vector<int>{2, 4})) << "from the ground view straight into the flight view";
    EXPECT_EQ(position, 0x3041);
    // The flight view resets the display registers before its first frame: what is seen
    // is the ground view's last frame, blanked by the exit sequence's fade.
    EXPECT_EQ(groundInidisp, 0x80);
    EXPECT_EQ(facing, 0x01);  // not written back by the take-off
    EXPECT_EQ(scriptBank, 0);
    EXPECT_NE(state & 0x10, 0);    // for the flight view's opening sequence
    EXPECT_GT(boardedAt, 0);
    EXPECT_LT(boardedAt, flightAt);
}

TEST_F(GroundViewTest, TheExitSequenceFadesOnceTheSignalComes) {
    struct Case {
        uint8_t brightness, target;
        int signalPass;
        int passes;
    } const cases[] = {{15, 15, 3, 3 + 15 - 1}, {0, 0, 100, 1}, {6, 15, 2, 8}};
    for (const Case& c : cases) {
        SetB(kBrightness, c.brightness);
        SetB(kTarget, c.target);
        PendingReset();
        int passes = 0;
        g_frames = 0;
        g_onFrame = [&](int) {
            if (++passes == c.signalPass - 1) SetW(kSceneWord12, 0x3C0);
        };
        WmRunGroundExitSequence();
        // Each pass ends with a frame, and one more frame follows the fade.
        EXPECT_EQ(passes - 1, c.passes) << int(c.brightness);
        EXPECT_EQ(B(kBrightness), 0);
        EXPECT_EQ(B(kInidisp), 0x80);
        EXPECT_EQ(B(kSceneNumber), 6);
    }
    // Objects that never signal: at the limit the sequence fades as if they had.
    SetB(kBrightness, 2);
    SetB(kTarget, 15);
    PendingReset();
    WmGroundSequenceFrameLimit = 30;
    // The real lift-off object would reach the signal's speed by itself: held back.
    g_onFrame = [](int) { SetW(kSceneWord12, 0x0100); };
    g_frames = 0;
    WmRunGroundExitSequence();
    EXPECT_EQ(g_frames - 1, 30 + 15) << "passes";  // risen to 15 by then, then the fade
}

TEST_F(GroundViewTest, AfterABattleTheFieldTakesOverOrAFollowUpScriptWaits) {
    std::memcpy(EmuMemory::Rom() + 0x75BDF5, "\x10\x20\x00", 3);
    struct Case {
        uint8_t status;
        int result;
        uint8_t low, high, bank;
    } const cases[] = {
        {0x01, kWmViewReturned, 0x2E, 0x00, 0xFA},
        {0x81, kWmViewReturned, 0x2E, 0x00, 0xFA},
        {0x00, kWmViewChooseAgain, 0x00, 0x00, 0x00},
        {0x80, kWmViewChooseAgain, 0x10, 0x20, 0x7A},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.status));
        Enter();
        for (uint32_t i = 0; i < 3; ++i) SetB(kPendingScript + i, 0);
        SetB(kGameStatus, c.status);
        g_frames = 0;
        g_onFrame = [](int frame) {
            if (frame == 2) SetB(kGroundRequests, 0x10);
        };
        EXPECT_EQ(Run(10), c.result);
        EXPECT_EQ(B(kPendingScript), c.low);
        EXPECT_EQ(B(kPendingScript + 1), c.high);
        EXPECT_EQ(B(kPendingScript + 2), c.bank);
        if (c.result == kWmViewReturned) {
            EXPECT_EQ(W(kDestination), 3);
        }
    }
    // The re-opened view starts the follow-up script with bank bit 7 given back.
    // Read as the opening's frame leaves it: the travel update runs the script after it.
    Enter();
    g_frames = 0;
    uint16_t offset = 0;
    uint8_t bank = 0, flags = 0;
    g_onFrame = [&](int frame) {
        if (frame == 1) offset = W(kScriptOffset), bank = B(kScriptBank), flags = B(kScriptFlags);
    };
    ASSERT_EQ(Run(0), kStillRunning);
    EXPECT_EQ(offset, 0x2010);
    EXPECT_EQ(bank, 0xFA);
    EXPECT_EQ(flags & 0x41, 0x41);
}

TEST_F(GroundViewTest, TheClosingFadesSlowlyForBitSevenAndBlanksTheScreen) {
    struct Case {
        uint8_t request;
        int fadeFrames;
    } const cases[] = {{0x04, 3}, {0x80, 6}, {0xFF, 6}, {0x01, 3}};
    for (const Case& c : cases) {
        Enter();
        g_frames = 0;
        g_onFrame = [&](int frame) {
            if (frame == 2) {
                SetB(kBrightness, 6);
                SetB(kTarget, 6);
                SetB(kExitRequest, c.request);
            }
        };
        EXPECT_EQ(Run(50), kWmViewLeaveForField);
        EXPECT_EQ(g_frames, 2 + c.fadeFrames) << int(c.request);
        EXPECT_EQ(B(kInidisp), 0x80);
        EXPECT_EQ(B(kNmitimen), 0);
        EXPECT_EQ(B(kHdmaEnable), 0);
        EXPECT_EQ(B(kGroundRequests) & 0x80, 0);
    }
}

}  // namespace

}  // namespace worldmap_ground_view_test
