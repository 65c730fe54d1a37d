// The field message hooks over the real message driver (fixture texts): opening a field
// message, stepping it to each kind of end, the name plate, tile-block notices, the tap
// that confirms, and the party questions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/pending_call.h"
#include "store/display.h"
#include "machine/display_regs.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "bridges/port_bridges.h"
#include "bridges/ui_bridges.h"
#include "screens/field_overlay_bridges.h"
#include "machine/vblank.h"
#include "machine/wram.h"
#include "store/event_flags.h"
#include "native/field_display.h"
#include "native/field_mode.h"
#include "render/bg_layers.h"
#include "render/texture_slots.h"
#include "support/field_buttons_screens.h"
#include "support/field_map_folder.h"
#include "support/held_keys.h"
#include "support/field_message_sandbox.h"
#include "support/rom_image.h"
#include "support/field_win_screens.h"
#include "support/hook_screens.h"
#include "ui/mes_line_buffer.h"
#include "ui/mes_test_support.h"
#include "wram/events.h"
#include "wram/field.h"

namespace field_message_test {

namespace {

constexpr uint32_t kTiles = 0x06008000, kMap = 0x0600A800;
double g_clock = 0.0;
double Clock() { return g_clock; }

class FieldMessageTest : public mes_test::MesTest {
protected:
    void SetUp() override {
        MesTest::SetUp();
        sandbox_.Start();
        EmuLineTables.scrollPresent = EmuLineTables.windowPresent = EmuLineTables.dispcntPresent = 0;
        PendingReset();
    }
    void TearDown() override {
        sandbox_.Stop();
        MesTest::TearDown();
    }
    void Open(int message) {
        wram::kMessageNumber.Set(message);
        NFldOpenFieldMessage();
    }
    FieldMessageSandbox sandbox_;
};

TEST_F(FieldMessageTest, OpeningClearsTheTextAreaAndSequencesWindowAndScreens) {
    for (uint32_t i = 0; i < 0x2000; i += 2) EmuMapWrite16(kTiles + i, 0xBEEF);
    for (uint32_t i = 0; i < 0x800; i += 2) EmuMapWrite16(kMap + i, 0x1234);
    EmuMapWrite16(0x02000584, 9);
    FieldMessageItem = 7;
    EmuDisplayDefaults.dispcntExtraBits = 0;
    fieldwin::Screens screens;
    EmuLineTables.scrollPresent = 0x0C;
    FieldDisplayModes.fieldLayerPriority[3] = 9;
    Open(15);

    // The window lays its 8 x 32 map over the start of the text map, entries from tile 0x200
    // of palette 8; the rest of the map holds the blank tile, and the text tiles stay clear.
    for (uint32_t e = 0; e < 256; ++e) ASSERT_EQ(EmuMapRead16(kMap + 2 * e), 0x8200u + e) << e;
    for (uint32_t i = 0x200; i < 0x800; i += 2) ASSERT_EQ(EmuMapRead16(kMap + i), 0x82FFu) << i;
    for (uint32_t i = 0; i < 0x2000; i += 2) ASSERT_EQ(EmuMapRead16(kTiles + i), 0u) << i;
    // The field window closed (icons shown), then the message's page set up (icons hidden):
    // its page {0, 0, 0, 2} shows the two-choice window in the frame.
    EXPECT_TRUE(screens.Shown("UI_COMMON_FIELD_WIN_2SELECT"));
    EXPECT_NE(screens.One("UI_COMMON_FIELD_WIN_MES"), nullptr);
    // The display half refreshed the map's display modes: the default layer priorities
    // (layer 0 at 1).
    EXPECT_EQ(FieldDisplayModes.fieldLayerPriority[3], 1);
    EXPECT_EQ(FieldMessageOpen, 1);
    EXPECT_EQ(MessageBandMode, 0x40);  // the driver's state: waits for the player at the end
    EXPECT_EQ(EmuLineTables.scrollPresent, 0x0D);
    EXPECT_EQ(EmuLineTables.windowPresent, 1);
    EXPECT_EQ(EmuLineTables.dispcntPresent, 1);
}

TEST_F(FieldMessageTest, ForcedLayerBitsKeepTheLineDisplayControlSwitch) {
    EmuDisplayDefaults.dispcntExtraBits = 1;
    FieldDisplayModes.fieldLayerPriority[3] = 9;
    Open(10);
    EXPECT_EQ(FieldDisplayModes.fieldLayerPriority[3], 1) << "the map's display modes refreshed";
    EXPECT_EQ(EmuLineTables.dispcntPresent, 0);
    EXPECT_EQ(EmuLineTables.windowPresent, 1);
    // The display half alone leaves the open flag as it is.
    FieldMessageOpen = 0;
    FieldDisplayModes.fieldLayerPriority[3] = 9;
    NFldResumeFieldWindowDisplay();
    EXPECT_EQ(FieldMessageOpen, 0);
    EXPECT_EQ(FieldDisplayModes.fieldLayerPriority[3], 1) << "refreshed again";
}

// While the message runs, the page byte becomes 9 in the frame in which the driver meets
// the code 1550, and only then.
TEST_F(FieldMessageTest, TheDriversCode1550EndsThePageByte) {
    const mes_test::Bytes overrides =
        mes_test::OverrideTable({{11, "A{060E}B{C3AA}{C8B5}"}, {12, "A{060F}B{C3AA}{C8B5}"}});
    ASSERT_EQ(mes_test::RegisterWithOverrides(overrides), 0);
    fieldwin::Screens screens;
    for (const int message : {11, 12}) {
        SCOPED_TRACE(message);
        Open(message);
        wram::kMessageWindowDelay.Set(3);
        NFldStepFieldMessage();  // "A"
        EXPECT_EQ(wram::kMessageWindowDelay.Get(), 3);
        NFldStepFieldMessage();  // the code, then "B"
        EXPECT_EQ(FieldMessageOpen, 1);
        EXPECT_EQ(wram::kMessageWindowDelay.Get(), message == 11 ? 9 : 3);
        UiMesWindowClose();
        FieldMessageOpen = 0;
    }
}

TEST_F(FieldMessageTest, StepRunsUntilTheEndThenClosesEverything) {
    MessageWindowFlags[0] = MessageWindowFlags[1] = MessageWindowFlags[2] = 1;
    fieldwin::Screens screens;
    NFldStepFieldMessage();  // nothing open: only the third flag goes
    EXPECT_EQ(MessageWindowFlags[0], 1);
    EXPECT_EQ(MessageWindowFlags[2], 0);
    EXPECT_TRUE(screens.mgr->Records().empty()) << "no window filled or made";

    Open(10);  // "Hi!" then the wait at the end
    wram::kMessageWindowDelay.Set(3);
    for (int i = 0; i < 4; ++i) NFldStepFieldMessage();
    EXPECT_EQ(FieldMessageOpen, 1);
    EXPECT_EQ(wram::kMessageWindowDelay.Get(), 3) << "only the driver's code 1550 moves the page byte";

    wram::kMessageWindowDelay.Set(0);
    wram::kMessageChoice.Set(0x55);
    PendingReset();
    FieldDisplayModes.fieldLayerPriority[3] = 9;
    EmuKeyState.newOrRepeated = 1;  // the player ends it: r = 0
    NFldStepFieldMessage();
    EmuKeyState.newOrRepeated = 0;
    EXPECT_EQ(FieldMessageOpen, 0);
    EXPECT_EQ(MessageWindowFlags[0], 0);
    EXPECT_EQ(MessageWindowFlags[1], 0);
    EXPECT_EQ(wram::kMessageChoice.Get(), 0x55);  // no choice stored
    EXPECT_EQ(wram::kMessageWindowDelay.Get(), 9);
    EXPECT_EQ(wram::kMessageWindowState.Get(), 0x80);
    EXPECT_EQ(EmuMapRead8(0x020000D3), 1);
    // The window end refreshes the map's display modes (the default layer priorities) and
    // the window is closed.
    EXPECT_EQ(FieldDisplayModes.fieldLayerPriority[3], 1);
    EXPECT_FALSE(screens.Shown("UI_COMMON_FIELD_WIN_3LINE"));
}

TEST_F(FieldMessageTest, ChoicesAreStoredAsTheAnswerLessTwo) {
    fieldwin::Screens screens;
    for (int choice : {0, 1}) {
        wram::kMessageChoice.Set(0x55);
        Open(15);  // "Go?" with two choices
        for (int i = 0; i < 20; ++i) NFldStepFieldMessage();
        ASSERT_EQ(FieldMessageOpen, 1);
        ASSERT_TRUE(screens.TapChoice(6, choice));
        NFldStepFieldMessage();
        EXPECT_EQ(FieldMessageOpen, 0) << choice;
        EXPECT_EQ(wram::kMessageChoice.Get(), choice);
        EXPECT_EQ(EmuMapRead8(0x020000D3), 1);
        PendingReset();
    }
}

// A message whose text asks for four lines a page shows the four-line window (the face
// one with a face), and each of its pages shows all four lines there; a message that asks
// for four lines only from its second page shows its first page in the three-line window.
// Each message is read twice, the player going on with the confirm key.
TEST_F(FieldMessageTest, AFourLineMessageShowsAllFourLinesOfEachPage) {
    const mes_test::Bytes overrides = mes_test::OverrideTable({
        {11, "{C3B5}A1\r\nA2\r\nA3\r\nA4\r\nB1\r\nB2\r\nB3\r\nB4{C8B5}"},
        {12, "{C382}{C3B5}F1\r\nF2\r\nF3\r\nF4\r\nG1\r\nG2\r\nG3\r\nG4{C8B5}"},
        {13, "P1\r\nP2\r\nP3\r\n{C3B5}Q1\r\nQ2\r\nQ3\r\nQ4{C8B5}"},
    });
    ASSERT_EQ(mes_test::RegisterWithOverrides(overrides), 0);
    constexpr SDL_Scancode kConfirm = SDL_SCANCODE_RETURN;
    const KeyboardSlotsInUse keyboard({{0, kConfirm}});
    fieldwin::Screens screens;
    // One field frame: the keys read, then the message stepped.
    auto frame = [](bool confirm) {
        if (confirm) {
            HoldKeys({kConfirm});
        } else {
            HoldKeys({});
        }
        NFldStepFieldMessage();
    };
    auto shownLines = [&](const char* window) {
        std::vector<std::string> out;
        for (int i = 0; i < 4; ++i) {
            const std::string name = "MES_LT_S000M_Ins000" + std::to_string(i);
            out.push_back(fieldbuttons::Buttons::TextOf(screens.One(window), name.c_str()));
        }
        return out;
    };
    struct Page {
        const char* window;
        std::vector<std::string> lines;
    };
    struct Case {
        int message;
        std::vector<Page> pages;
    } const cases[] = {
        {11, {{"UI_COMMON_FIELD_WIN_4LINE", {"A1", "A2", "A3", "A4"}}, {"UI_COMMON_FIELD_WIN_4LINE", {"B1", "B2", "B3", "B4"}}}},
        {12, {{"UI_COMMON_FIELD_WIN_4LINE_FACE", {"F1", "F2", "F3", "F4"}},
              {"UI_COMMON_FIELD_WIN_4LINE_FACE", {"G1", "G2", "G3", "G4"}}}},
        {13, {{"UI_COMMON_FIELD_WIN_3LINE", {"P1", "P2", "P3"}}, {"UI_COMMON_FIELD_WIN_4LINE", {"Q1", "Q2", "Q3", "Q4"}}}},
    };
    for (const Case& c : cases) {
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(testing::Message() << "message " << c.message << ", read " << round + 1);
            Open(c.message);
            for (size_t p = 0; p < c.pages.size(); ++p) {
                SCOPED_TRACE(testing::Message() << "page " << p + 1);
                if (p > 0) frame(true);  // the player goes on
                for (int i = 0; i < 30; ++i) frame(false);
                const Page& page = c.pages[p];
                EXPECT_TRUE(screens.Shown(page.window));
                for (const char* other : {"UI_COMMON_FIELD_WIN_3LINE", "UI_COMMON_FIELD_WIN_3LINE_FACE",
                                          "UI_COMMON_FIELD_WIN_4LINE", "UI_COMMON_FIELD_WIN_4LINE_FACE"})
                    if (std::string(other) != page.window) {
                        EXPECT_FALSE(screens.Shown(other)) << other;
                    }
                std::vector<std::string> lines = shownLines(page.window);
                lines.resize(page.lines.size());
                EXPECT_EQ(lines, page.lines);
                EXPECT_TRUE(screens.Shown("UI_COMMON_ANIME_CUR_PAGE_00")) << "the page waits for the player";
            }
            frame(true);
            EXPECT_EQ(FieldMessageOpen, 0) << "the last page ends the message";
            EXPECT_FALSE(screens.Shown(c.pages.back().window));
            frame(false);
        }
    }
}

TEST_F(FieldMessageTest, NamePlateIsCentredAndRaisesTheWindowLayer) {
    EmuMapWrite8(0x02000520, 12);
    EmuMapWrite16(kMap + 0x7FE, 0);
    NFldShowMapNamePlate();
    EXPECT_EQ(EmuMapRead16(kMap + 0x7FE), 0x82FFu);
    EXPECT_EQ(wram::kMessageWindowState.Get(), 1);
    int x = 0, y = 0;
    UiMesWindowPen(&x, &y);
    const int w = EmuMeasureText(5474 + 12);
    EXPECT_EQ(x, ((240 - w) >> 1) - 8);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(FieldMessageOpen, 0);
}

// The item of the treasure opening is the one whose name the message inserts.
TEST_F(FieldMessageTest, TheMessageNamesTheTreasuresItem) {
    FieldMessageItem = 5;             // game text 4558 + 5 reads "Potion"
    EmuMapWrite16(0x02000584, 0);
    Open(14);                         // "Get " {item} "!"
    UiMesWindowSkip();
    for (int step = 0; step < 16 && std::string(UiMesLineBufferGet(0)) != "Get Potion!"; ++step) UiMesWindowUpdate(0);
    EXPECT_STREQ(UiMesLineBufferGet(0), "Get Potion!");
}

// The placed block lies at ROM 0x087CB004, whose cells the renderer puts back from the map
// file (which holds 0 at the block's cell).
TEST_F(FieldMessageTest, TileBlockNoticesGoToTheRendererForLayersZeroAndOne) {
    RomImageSandbox rom;
    FieldMapFolder maps;
    ASSERT_TRUE(maps.LoadMapSheet(301, "map_picture.bin.gz"));
    RomImageSandbox::At(0x087CB004) = 1;  // a block of one cell
    RomImageSandbox::At(0x087CB005) = 1;
    constexpr int kCell = 6 * 16 + 5;
    for (uint8_t* cells : GfxGetFieldAtlas().pictureMap) cells[kCell] = 0xEE;
    wram::kFieldMapNumber.Set(301);
    EmuMapWrite8(0x0200008C, 0x04);
    EmuMapWrite8(0x0200008D, 0xB0);
    EmuMapWrite8(0x0200008E, 0xFC);
    EmuMapWrite8(0x0200008F, 5);
    EmuMapWrite8(0x02000090, 6);
    NFldNotifyTileBlockPlaced(2);
    EXPECT_EQ(GfxGetFieldAtlas().pictureMap[0][kCell], 0xEE);
    EXPECT_EQ(GfxGetFieldAtlas().pictureMap[1][kCell], 0xEE);
    NFldNotifyTileBlockPlaced(1);
    EXPECT_EQ(GfxGetFieldAtlas().pictureMap[0][kCell], 0xEE);
    EXPECT_EQ(GfxGetFieldAtlas().pictureMap[1][kCell], 0) << "layer 1's cell redrawn";
    GfxReleaseTextureSlot(FieldMapFolder::kMapSheetSlot);
    {
        hookscreens::Screens screens;
        wram::kMapSetupByte.Set(3);
        NFldOpenStaffRollFace();
        EXPECT_TRUE(screens.Live(hookscreens::kStaffrollFaceRow));
    }
}

TEST_F(FieldMessageTest, OnlyAShortTapThatIsUpConfirms) {
    g_clock = 100.0;
    EmuSetBridgeClock(Clock);
    struct Step {
        double t;
        int32_t event;
        uint16_t held;
    };
    // Down then up within a quarter second: the confirm bit; a long touch: nothing.
    const Step steps[] = {{100.0, kAppTouchEventDown, 0}, {100.1, kAppTouchEventUp, 0x80}, {100.2, -1, 0},
                          {101.0, kAppTouchEventDown, 0}, {101.5, kAppTouchEventUp, 0}};
    for (const Step& s : steps) {
        g_clock = s.t;
        if (s.event >= 0) AppQueueTouchEvent(0, s.event, 10.0f, 10.0f);
        AppUpdateTouches();
        EmuUpdateTapDetect();
        wram::kHeldButtons.Set(0x0001);
        NFldTapToConfirm();
        EXPECT_EQ(wram::kHeldButtons.Get(), 0x0001 | s.held) << s.t;
    }
    AppUpdateTouches();
    EmuSetBridgeClock(nullptr);
}

TEST_F(FieldMessageTest, PartyCountAndTheOnlyMemberThreeQuestion) {
    wram::kCurrentParty.Set(2);
    for (uint32_t i = 0; i < 16; ++i) EmuMapWrite8(wram::kFieldObjectRecords + 41 * i, 0xC1);
    EmuMapWrite8(wram::kFieldObjectRecords + 41 * 3, 0xCA);  // order bits set, party 2
    uint32_t bits = 0;
    EXPECT_EQ(NFldCountPartyMembers(&bits), 1);
    EXPECT_EQ(bits, 1u << 3);
    EvtClearFlag(93);
    EXPECT_EQ(NFldIsOnlyMemberThree(), 1);
    EvtSetFlag(93);
    EXPECT_EQ(NFldIsOnlyMemberThree(), 0);
    EvtClearFlag(93);
    EmuMapWrite8(wram::kFieldObjectRecords + 41 * 15, 0x02);
    EXPECT_EQ(NFldCountPartyMembers(&bits), 2);
    EXPECT_EQ(bits, (1u << 3) | (1u << 15));
    EXPECT_EQ(NFldIsOnlyMemberThree(), 0);
}

}  // namespace

}  // namespace field_message_test
