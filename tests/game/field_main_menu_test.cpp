// The main menu hand-off: what the field keeps for its return, the loading some menu ids
// ask for, and the zero page the caller finds afterwards.
#include "field_test_support.h"
#include "app/frame.h"
#include "game/field/field_game.h"
#include "game/save/save_packing.h"
#include "store/save_image.h"
#include "machine/cpu_ops.h"
#include "render/bg_layers.h"
#include "render/fade_controls.h"
#include "menus/menu_entry.h"
#include "store/menu_game_data.h"
#include "support/main_menu_answer.h"
#include "support/title_screens.h"

namespace field_main_menu_test {

namespace {

using namespace fieldtest;

// The field mode entry asks the renderer to compose both layer pictures again; the menus'
// run clears that request, so a request standing later shows that the field mode came back
// after the menus.
void ClearLayerRequests() {
    for (FieldAtlasBuffer& b : GfxGetFieldAtlas().buffers) b.stripForce = 0;
}
bool FieldModeBack() { return GfxGetFieldAtlas().buffers[0].stripForce != 0; }
// What the menus answer (their result word, handed back in 0x02000205) from the main
// menu, which then leaves the menu system.
uint8_t g_exitCode = 0;
void RunTheMenus() {
    ClearLayerRequests();
    MenuGameData::Get()->SetResultWord(0, g_exitCode);
}

class MainMenuTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        // No global block stored: one an earlier test saved would come back with its own
        // timer block when a menu asks for the global data.
        SaveContainer::Instance().Reset(false);
        // Opened by touch: every menu of these requests is a touch menu (the key-opened
        // handheld-style ones read keys this test does not give).
        touchUi_ = MenuUseTouchUi;
        MenuUseTouchUi = 1;
        PlaceLeader(82, 0x21, 0x0C);  // object 2
        W8(Obj(82, 24), 0x03);        // its facing
        W8(Obj(82, 25), 0x0B);        // graphic bits 0x0A, stored on the way in
        W16(0x02000541, 0x1A2B);      // the layer-1 tile position
        W8(0x020000B2, 0x44);
        W8(0x02001D4E, 0x1D);         // configuration: window colour 5
        W8(0x020000C0, 0x5A);         // a zero-page byte the menus must not change
        W8(0x02000084, 0);
        SaveLoadPending = 1;
        // The game-state backup differs from the live block, so a restore shows.
        for (uint32_t i = 0; i < 2560; ++i) W8(0x0200AC8E + i, 0xC0 | (i & 0x0F));
        W8(0x02001600, 0x11);
        W8(0x02001188, 0x77);         // the timer block
        // Every end of frame after the first (the menus run between the two blankings)
        // scribbles over the zero page, as a menu using it would.
        g_onFrame = [] {
            if (g_frames >= 2)
                for (uint32_t a = 0x02000000; a < 0x02000100; ++a) W8(a, 0xEE);
        };
    }
    // The pending-load flag is a host byte that outlives the test: leave it as a fresh
    // program has it, or a later test's game start would load instead of starting anew.
    void TearDown() override {
        SaveLoadPending = 0;
        MenuUseTouchUi = touchUi_;
        // A load that ends without a result holds the last picture (the screen stays
        // frozen until the game draws again); a later test's menu would wait for ever on
        // a fade that is never drawn.
        GfxUnfreezeScreen();
        AppSetPacingWaitObserver(nullptr);
        FieldTest::TearDown();
    }
    int touchUi_ = 1;
    mainmenuanswer::MainMenuAnswer mainMenu_{RunTheMenus};
    static void Open(uint8_t id, uint8_t exitCode) {
        W8(0x02000200, id);
        g_exitCode = exitCode;  // what the menus leave
        FldOpenMainMenu();
    }
};

TEST_F(MainMenuTest, KeepsTheFieldsReturnAndGivesBackTheSavedZeroPage) {
    EmuFlags = 3;
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x7F;
    const uint32_t stack = EmuStackPointer;
    const Bytes before = Read(0x02000000, 0x100);
    Open(0, 0);
    EXPECT_EQ(R16(0x02001F66), 0x1A2B);
    EXPECT_EQ(R16(0x02001FC0), 0x0C21);
    EXPECT_EQ(R16(0x02001FA6), 82);
    EXPECT_EQ(R8(0x02001F68), 0x03);
    EXPECT_EQ(R8(0x02001F72), 0x0A) << "character 2's graphic bits";
    EXPECT_EQ(R8(0x02000744), 0x44);
    EXPECT_EQ(R8(0x02000565), 0x05);
    EXPECT_EQ(R8(0x020011FA), 0x80);
    EXPECT_EQ(R8(0x02000058), 1);
    EXPECT_EQ(FldMainMenuVisited, 0) << "nothing was loaded";
    EXPECT_EQ(SaveLoadPending, 1);
    EXPECT_EQ(R8(0x02001600), 0x11) << "the game state stays";
    // The zero page is the copy saved before the menus, whatever they wrote, but for the
    // two bytes written after the restore: the fade level starts from black and the
    // party rebuild request is set.
    Bytes after = Read(0x02000000, 0x100);
    Bytes expected = before;
    expected[0x4C] = 0;
    expected[0x58] = 1;
    for (uint32_t i = 0; i < 0x100; ++i) EXPECT_EQ(after[i], expected[i]) << std::hex << i;
    EXPECT_EQ(EmuStackPointer, stack);
    EXPECT_EQ(EmuFlags, 3u);
    EXPECT_EQ(EmuRegisterFileHost()[kEmuRegDataBank], 0x7F);
    // Blanked before and after; the menus run in between and the field mode comes back.
    const Names order = {"EmuEndFrame", mainmenuanswer::kOpenedMark, "EmuEndFrame"};
    EXPECT_EQ(NamesAmong(order), order);
    EXPECT_TRUE(FieldModeBack());
}

TEST_F(MainMenuTest, LoadingByMenuId) {
    struct Case {
        uint8_t id, exitCode;
        bool restored;     // the game-state backup comes back
        bool timersClear;  // the timer block is cleared
        bool loaded;       // the game-loaded flag
        bool pendingKept;  // the pending-load flag stays
        uint8_t rebuild;   // 0x02000058
        bool overlaysClosed;
    };
    const Case cases[] = {
        {0, 0x00, false, false, false, true, 1, false},
        {2, 0x00, false, false, true, true, 1, true},
        {9, 0x00, true, false, true, false, 1, false},
        {9, 0x80, true, false, true, false, 1, false},  // the early load alone
        {12, 0x00, false, false, false, true, 0, false},
        {14, 0x00, true, true, true, false, 1, false},
        {5, 0x00, false, false, false, true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "menu id " << int(c.id) << " exit " << int(c.exitCode));
        W8(0x02001600, 0x11);
        W8(0x02001188, 0x77);
        W8(0x02000058, 0x99);
        FldMainMenuVisited = 0;
        SaveLoadPending = 1;
        g_frames = 0;
        PendingReset();
        GfxUnfreezeScreen();  // an earlier case's load may have left the picture held
        // Id 12's title: its first entry shown, and decided in its first frame. The seam
        // runs once a host frame, on the main menu helper's clock, which stays installed
        // for every case.
        titlescreens::Screens titles;
        AppSetPacingWaitObserver([](int waiting) {
            if (waiting != 0) titlescreens::AnswerTitle();
        });
        titlescreens::DecideState(1);
        if (c.id == 12) W8(0x02000201, 0x02);
        Open(c.id, c.exitCode);
        if (c.id == 12) {
            EXPECT_EQ(titlescreens::TitlesSeen(), 1);
        }
        EXPECT_EQ(R8(0x02001600), c.restored ? 0xC0 : 0x11);
        EXPECT_EQ(R8(0x02001188), c.timersClear ? 0 : 0x77);
        EXPECT_EQ(FldMainMenuVisited, c.loaded ? 1 : 0);
        EXPECT_EQ(SaveLoadPending, c.pendingKept ? 1 : 0);
        EXPECT_EQ(R8(0x02000058), c.rebuild);
        // The overlays' closes are all built now: the screens' own tests see them.
        EXPECT_EQ(R8(0x020000C0), 0x5A);
    }
}

}  // namespace

}  // namespace field_main_menu_test
