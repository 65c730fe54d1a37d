// The touch party menu over planted party bytes and small layouts (10 x 10 squares): what
// it loads, its check and write-back (the order mode's result words too), the warning of
// an empty party, the visit of the status menu and back, the tutorial of the first
// opening, the drop rules (nearer centre, swap, pool, locked characters, order-mode
// candidates), a touch drag, and the key grid with its carry.
#include "menus/party_menu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../ui/touch_support.h"
#include "store/param_record.h"
#include "store/menu_game_data.h"
#include "menus/menu_runners.h"
#include "menus/status_menu.h"
#include "sound/sound_bridge.h"
#include "touch_menu_fixture.h"

namespace party_menu_test {
namespace {

using screenlayout::Instance;

constexpr uint32_t kRunning = 0x01000000;
constexpr uint32_t kTimer0 = 0x02001188;
constexpr int kPoolY = 250;
constexpr int kBoardX[3] = {0, 100, 200};
constexpr int kBoardY = 100;
// Party positions on a board: 0 and 1 above 2 and 3.
constexpr int kPosX[4] = {0, 20, 0, 20};
constexpr int kPosY[4] = {0, 0, 20, 20};
constexpr const char* kTitle = "MES_LC_hcamp_str_table756_Ins0000";

int PoolX(int i) { return 10 + 30 * i; }

// A tap to be decided in the next host frame, after its tap pass (as a finger or the key
// grid would decide it), for the menu to read after its frame wait.
int g_decideScreen = -1;
int g_decideTap = -1;
// Keys the key grid reads in the next host frame, after the tap pass.
uint32_t g_frameKeys = 0;

class PartyMenuTest : public MenuTouchTest {
protected:
    void SetUp() override {
        MenuTouchTest::SetUp();
        cPartyMenu::ResetKeptMenu();
        std::vector<Instance> main = {{"TAP_Ins0000", 440, 300},
                                      {"TAP_Ins0030", 400, 300},
                                      {"AREA_Ins0000", 460, 0},
                                      {kTitle, 300, 0},
                                      {"MES_CC_hcamp_str_table555_Ins0000", 320, 0},
                                      {"NULL_FACE_M_Ins0000", 340, 0},
                                      {"COMMON_Common_Bg_Ins0000", 0, 300},
                                      {"COMMON_Common_PartyOrder_Ins0000", 0, kBoardY},
                                      {"COMMON_Common_Status_Ins0000", 360, 0},
                                      {"COMMON_Common_BtmPanel_Ins0000", 380, 300},
                                      {"COMMON_Common_anime_Btn_004_On_Ins0000", 440, 300},
                                      {"COMMON_Common_Tutorial_PartyEdit_Ins0000", 0, 0},
                                      {"IMG_Win_Vertical_00_Ins0000", 420, 0}};
        for (int p = 0; p < 3; ++p) main.push_back({Ins("COMMON_Common_PartySet", p), kBoardX[p], kBoardY});
        for (int i = 0; i < 14; ++i) main.push_back({Ins("COMMON_Common_PartyEditChara", i), PoolX(i), kPoolY});
        std::vector<Instance> partyBoard = {{"MES_CC_hcamp_str_table852_Ins0000", 60, 60}};
        const int frames[4] = {0, 1, 7, 8};
        for (int j = 0; j < 4; ++j) {
            partyBoard.push_back({Ins("IMG_Btn_018_Flame", frames[j]), kPosX[j], kPosY[j]});
            partyBoard.push_back({Ins("AREA", j), kPosX[j], kPosY[j]});
        }
        // The order board: places 0-5 in the first row, 6-11 in the second, 15 apart.
        std::vector<Instance> orderBoard;
        for (int s = 0; s < 12; ++s) {
            orderBoard.push_back({Ins("IMG_Btn_018_Flame", s), 15 * (s % 6), 20 * (s / 6)});
            orderBoard.push_back({Ins("AREA", s), 15 * (s % 6), 20 * (s / 6)});
        }
        Layouts({{103, main},
                 {48, partyBoard},
                 {49, orderBoard},
                 {50, {{"TAP_Ins0000", 0, 0}, {"AREA_Ins0000", 0, 0}, {"NULL_SDCHARA_Ins0000", 0, 0},
                       {"COMMON_Common_anime_Btn_018_On_Ins0000", 0, 0}}},
                 {59, Named({"NULL_IMG_Tutorial_PartyEdit_00_Ins0000", "NULL_IMG_Tutorial_PartyEdit_01_Ins0000",
                             "COMMON_Common_anime_Btn_008_On_Ins0000"})},
                 {7, {}},
                 {8, {}},
                 {10, {}},
                 {181, {}},
                 {185, {}},
                 {195, {}},
                 {204, {}},
                 {216, {}}});
        // The tutorial was seen: most tests start without it.
        cMobileAdditionalParam::GetInstance()->Flags().area[kFlagFirstShowing] = 1;
        SetFrameAction(EachFrame);
        touch_test::ClearTouches();
    }
    static void EachFrame() {
        FinishFade();
        if (g_decideScreen >= 0) UiGetMgr()->DecideTap(g_decideScreen, g_decideTap);
        g_decideScreen = g_decideTap = -1;
        if (g_frameKeys != 0 && UiGetTapGroupCtrl() != nullptr) {
            Buttons(g_frameKeys, 0);
            UiGetTapGroupCtrl()->UpdateGroup(cPartyMenu::kGridGroup);
            Buttons(0, 0);
        }
        g_frameKeys = 0;
    }
    static void DecideNext(int screen, int tap) {
        g_decideScreen = screen;
        g_decideTap = tap;
    }
    void TearDown() override {
        SetFrameAction(nullptr);
        menu.reset();
        cPartyMenu::ResetKeptMenu();
        touch_test::ClearTouches();
        MenuTouchTest::TearDown();
    }

    static void Party(int c, int party, int position, uint8_t extra = 0) {
        RecordOf(c)[0] = static_cast<uint8_t>(c);
        *BlockAt(592 + c) = static_cast<uint8_t>(0x40 | extra | position << 3 | party);
    }
    static std::vector<int> Bytes(int n, const uint8_t* p) { return std::vector<int>(p, p + n); }
    static int LastEffect() { return SndGetChannel(2)->soundId; }
    static void ClearEffect() { SndGetChannel(2)->soundId = 0; }

    cPartyMenu& Open(uint32_t argument) {
        menu = std::make_unique<cPartyMenu>(argument);
        last = menu->Step(record);
        return *menu;
    }
    uint32_t Step() { return last = menu->Step(record); }
    cUiFlbBase* Chip(int i) const { return UiGetScreen(menu->chipScreens[i]); }
    // Pool character i's chip moved by (dx, dy) from where it stands, then the frame that
    // finds no finger drops it.
    void DropAt(int i, int x, int y) {
        menu->PickUp(i);
        int ax = 0, ay = 0;
        cUiFlbBase* chip = Chip(i);
        ASSERT_NE(chip, nullptr);
        ASSERT_TRUE(chip->GetInstancePos("AREA_Ins0000", &ax, &ay));
        chip->SetPosition(x - (ax - chip->offsetX), y - (ay - chip->offsetY));
        Step();
        EXPECT_EQ(menu->dragged, -1);
        Step();  // the chips take their new anchors
    }
    void DropOnParty(int i, int p, int j, int dx = 0, int dy = 0) {
        DropAt(i, kBoardX[p] + kPosX[j] + dx, kBoardY + kPosY[j] + dy);
    }

    std::unique_ptr<cPartyMenu> menu;
    PartyRunRecord record;
    uint32_t last = 0;
};

TEST_F(PartyMenuTest, LoadsThePoolAndThePlacesByModeAndOperand) {
    Party(0, 1, 0);
    Party(1, 3, 0);  // a party two parties do not show
    Party(2, 2, 3);
    Party(4, 4, 1);  // party number 4 is party 3
    Party(6, 0, 0);  // with the group, in no party
    *BlockAt(592 + 5) = 0x01;  // not with the group
    struct Case {
        uint32_t argument;
        std::vector<int> pool, places;
        int count;
    };
    const std::vector<int> none(12, 255);
    auto placed = [&](std::vector<std::pair<int, int>> at) {
        std::vector<int> p = none;
        for (auto [k, c] : at) p[k] = c;
        return p;
    };
    for (const Case& c : {Case{1, {1, 4, 6, 0, 2, 255}, placed({{0, 0}, {7, 2}}), 5},
                          Case{2, {6, 0, 2, 1, 4, 255}, placed({{0, 0}, {7, 2}, {8, 1}, {9, 4}}), 5},
                          Case{0x82, {0, 1, 2, 4, 6, 255}, none, 5},
                          Case{3, {0, 1, 2, 4, 255}, none, 4}}) {
        cPartyMenu& m = Open(c.argument);
        EXPECT_EQ(last, kRunning);
        EXPECT_EQ(Bytes(static_cast<int>(c.pool.size()), m.pool), c.pool) << c.argument;
        EXPECT_EQ(Bytes(12, m.places), c.places) << c.argument;
        EXPECT_EQ(m.poolCount, c.count) << c.argument;
        EXPECT_EQ(m.orderMode, c.argument == 3 ? 1 : 0);
        EXPECT_FALSE(m.IsLocked(15)) << "bit 15 starts everyone unplaced and locks nobody";
        for (int i = 0; i < m.poolCount; ++i) EXPECT_GE(m.chipScreens[i], 0) << i;
        EXPECT_EQ(m.chipScreens[m.poolCount], -1);
        menu.reset();
    }
}

TEST_F(PartyMenuTest, CharactersFromGameDataStayInsideThePlacesAndNoneIsLost) {
    // Two characters claim party 1 position 2; a party number of 7 (bits 0-2) is no party
    // this menu shows; positions are two bits.
    Party(3, 1, 2);
    Party(9, 1, 2);
    *BlockAt(592 + 11) = 0x47;
    *BlockAt(592 + 12) = 0x5F;  // party 7, position 3
    cPartyMenu& m = Open(2);
    EXPECT_EQ(m.places[2], 3);
    EXPECT_EQ(m.poolCount, 4) << "every character with the group is in the pool";
    EXPECT_NE(m.PoolIndexOf(9), -1) << "the second claimant waits unplaced";
    for (int k = 0; k < 14; ++k) EXPECT_TRUE(m.places[k] == 255 || m.places[k] == 3) << k;
}

TEST_F(PartyMenuTest, OkWithAnEmptyPartyWarnsUntilTheNextTouchDownThenWritesBack) {
    Party(0, 1, 0);
    Party(1, 1, 1, 0x20);  // bit 5 is kept
    Party(2, 0, 0);
    *BlockAt(1781) = 3;
    cPartyMenu& m = Open(1);  // two parties: party 2 is empty
    EXPECT_EQ(m.Check(), 5);
    ClearEffect();
    DecideNext(m.mainScreen, m.okTap);
    EXPECT_EQ(Step(), kRunning);
    EXPECT_EQ(LastEffect(), 358);
    EXPECT_EQ(m.warningShown, 1);
    Step();
    EXPECT_EQ(m.warningShown, 1) << "the warning stays until a touch";
    touch_test::Queue(0, touch_test::Ev::kDown, 470, 5);
    Step();
    EXPECT_EQ(m.warningShown, 0) << "a touch-down puts the title back";
    touch_test::Queue(0, touch_test::Ev::kUp, 470, 5);
    Step();
    Step();

    // Character 2 (pool index 0) into party 2 position 3: the parties may be kept.
    DropOnParty(0, 1, 3);
    EXPECT_EQ(m.places[7], 2);
    EXPECT_EQ(m.Check(), 0);
    DecideNext(m.mainScreen, m.okTap);
    EXPECT_EQ(Step(), 0x02000000u);
    EXPECT_EQ(Bytes(3, BlockAt(592)), (std::vector<int>{0x41, 0x69, 0x5A}));
    EXPECT_EQ(*BlockAt(1781), 1);
}

TEST_F(PartyMenuTest, TheOrderModeCountsPlacesZeroToTwelveAndFillsGapsFromThePool) {
    for (int c : {1, 3, 5, 7}) Party(c, 1, 0);
    cPartyMenu& m = Open(3);
    ASSERT_EQ(m.poolCount, 4);
    EXPECT_EQ(m.Check(), 5);
    m.places[0] = 7;
    m.places[2] = 3;
    EXPECT_EQ(m.Check(), 5);
    m.places[12] = 1;  // never a place of the board, still counted
    m.places[5] = 5;
    EXPECT_EQ(m.Check(), 0);
    m.places[12] = 255;
    // The countdown leaves without the check: the gaps come from the pool in pool order.
    EmuMapWrite8(kTimer0, 0x10);
    EXPECT_EQ(Step(), 0x02000000u);
    std::vector<int> want = {7, 1, 3, 255, 255, 5};
    want.resize(12, 255);
    std::vector<int> got;
    for (int k = 0; k < 12; ++k) got.push_back(MenuGameData::Get()->GetResultWord(k));
    EXPECT_EQ(got, want);
    EXPECT_EQ(Bytes(8, BlockAt(592)), (std::vector<int>{0, 0x41, 0, 0x41, 0, 0x41, 0, 0x41})) << "bytes kept";
}

TEST_F(PartyMenuTest, TheStatusMenuShowsTheShownCharacterAndThePartiesComeBackIntact) {
    for (int mode : {0, 3}) {
        std::memset(BlockAt(592), 0, 16);
        *BlockAt(1781) = 0;
        Party(2, 1, 0);
        Party(5, 1, 1);
        Party(8, mode == 3 ? 2 : 0, 0);
        const std::vector<int> before = Bytes(9, BlockAt(592));
        // The status button decided once the menu runs.
        SetFrameAction([] {
            FinishFade();
            auto* m = dynamic_cast<cPartyMenu*>(cInterrupt::Current());
            if (m != nullptr && m->setupDone == 1 && m->auxWord1 != cPartyMenu::kExitStatus)
                UiGetMgr()->DecideTap(m->mainScreen, m->statusTap);
        });
        const uint32_t toStatus = MenuRunParty(mode == 3 ? 3 : 0x100000);
        SetFrameAction(EachFrame);
        EXPECT_EQ(toStatus, 0x02060080u) << mode;
        cPartyMenu* kept = cPartyMenu::KeptMenu();
        ASSERT_NE(kept, nullptr);
        const int shown = kept->shownCharacter;
        EXPECT_EQ(shown, kept->pool[0]);
        for (int c = 0; c < 9; ++c) EXPECT_EQ(*BlockAt(592 + c), c == shown ? 0x41 : (before[c] & 0x60)) << mode << " " << c;
        EXPECT_EQ(*BlockAt(1781), mode == 3 ? 0 : 1);
        EXPECT_EQ(UiIsScreenShown(kept->mainScreen), 0);

        // The status menu ends on the countdown and goes back to the party menu, which
        // takes up its kept self and leaves the menus with its places.
        EmuMapWrite8(kTimer0, 0x10);
        const uint32_t back = MenuRunStatus(toStatus);
        EXPECT_EQ(back, 0x02100000u);
        EXPECT_EQ(MenuRunParty(back), 0x02000000u);
        EXPECT_EQ(cPartyMenu::KeptMenu(), nullptr);
        EmuMapWrite8(kTimer0, 0);
        if (mode == 3) {
            EXPECT_EQ(Bytes(9, BlockAt(592)), before) << "the saved bytes are back";
            EXPECT_EQ(MenuGameData::Get()->GetResultWord(0), 2);
            EXPECT_EQ(MenuGameData::Get()->GetResultWord(2), 8);
        } else {
            EXPECT_EQ(*BlockAt(592 + 2), 0x41);
            EXPECT_EQ(*BlockAt(592 + 5), 0x49);
            EXPECT_EQ(*BlockAt(592 + 8), 0x40);
        }
        MenuGameData::Release();
    }
}

TEST_F(PartyMenuTest, TheTutorialShowsOnTheFirstOpeningOnly) {
    Party(0, 1, 0);
    uint8_t* flags = cMobileAdditionalParam::GetInstance()->Flags().area;
    flags[kFlagFirstShowing] = 0;
    cPartyMenu& m = Open(0);
    EXPECT_EQ(flags[kFlagFirstShowing], 1);
    ASSERT_GE(m.tutorialScreen, 0);
    EXPECT_EQ(UiIsTapEnabled(m.mainScreen, m.okTap), 0);
    EXPECT_EQ(UiIsTapEnabled(m.chipScreens[0], m.chipTaps[0]), 0);
    EXPECT_FALSE(UiGetTapGroupCtrl()->IsGroupEnabled(cPartyMenu::kStatusGroup));
    DecideNext(m.tutorialScreen, m.tutorialTap);
    EXPECT_EQ(Step(), kRunning);
    EXPECT_EQ(m.tutorialScreen, -1);
    EXPECT_EQ(UiIsTapEnabled(m.mainScreen, m.okTap), 1);
    EXPECT_EQ(UiGetTapGroupCtrl()->GetCurrentGroup(), cPartyMenu::kGridGroup);
    EXPECT_TRUE(UiGetTapGroupCtrl()->IsGroupEnabled(cPartyMenu::kStatusGroup));
    menu.reset();
    Open(0);
    EXPECT_EQ(menu->tutorialScreen, -1) << "seen once";
}

TEST_F(PartyMenuTest, ADropGoesToTheNearerCentreSwapsFromAPlaceAndSendsTheOccupantHomeFromThePool) {
    Party(0, 0, 0);
    Party(1, 0, 0);
    Party(2, 1, 0);
    cPartyMenu& m = Open(1);  // pool: 0, 1, then 2 (party 1 position 0)
    ASSERT_EQ(Bytes(3, m.pool), (std::vector<int>{0, 1, 2}));
    // Over positions 0 and 1 of party 1 (20 apart), 6 from position 1: position 1.
    ClearEffect();
    DropOnParty(0, 0, 1, -6, 0);
    EXPECT_EQ(m.places[1], 0);
    EXPECT_EQ(LastEffect(), 356);
    // 4 from position 0 and 16 from position 1: position 0, whose occupant (2) goes to
    // the pool, as the dropped character came from the pool.
    DropOnParty(1, 0, 0, 4, 0);
    EXPECT_EQ(m.places[0], 1);
    EXPECT_EQ(m.PlaceOf(2), -1);
    // From a place onto a place: the two change places.
    DropOnParty(0, 0, 0);
    EXPECT_EQ(m.places[0], 0);
    EXPECT_EQ(m.places[1], 1);
    // Nowhere: back to the pool.
    DropAt(0, 60, 200);
    EXPECT_EQ(m.PlaceOf(0), -1);
    EXPECT_EQ(m.places[0], 255);
    // The key grid followed every move.
    cTapGroupParty* grid = m.partyGroup;
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->CharacterInCell(0), 0);
    EXPECT_EQ(grid->CharacterInCell(cTapGroupParty::PartyCell(0, 1)), 1);
    EXPECT_EQ(grid->CharacterInCell(2), 2);
    EXPECT_EQ(grid->CharacterInCell(cTapGroupParty::PartyCell(0, 0)), -1);
    EXPECT_EQ(grid->entries[cTapGroupParty::PartyCell(0, 1)].screen, m.chipScreens[1]);
}

TEST_F(PartyMenuTest, LockedCharactersKeepTheirPlacesAndRefuseOthers) {
    Party(0, 1, 0);
    Party(1, 0, 0);
    Party(2, 1, 1);
    MenuGameData::Get()->SetResultWord(0, 1 << 0);  // character 0 locked (a type 4 request)
    cPartyMenu& m = Open(0);  // pool: 1, then 0 (place 0), 2 (place 1)
    const int locked = m.PoolIndexOf(0), free = m.PoolIndexOf(1), placed = m.PoolIndexOf(2);
    ClearEffect();
    DropAt(locked, 60, 200);  // a locked character dropped nowhere
    EXPECT_EQ(LastEffect(), 358);
    EXPECT_EQ(m.places[0], 0);
    ClearEffect();
    DropOnParty(locked, 0, 2);  // onto an empty place
    EXPECT_EQ(LastEffect(), 358);
    EXPECT_EQ(m.places[0], 0);
    EXPECT_EQ(m.places[2], 255);
    ClearEffect();
    DropOnParty(free, 0, 0);  // onto the locked one, from the pool
    EXPECT_EQ(LastEffect(), 358);
    EXPECT_EQ(m.places[0], 0);
    EXPECT_EQ(m.PlaceOf(free), -1);
    ClearEffect();
    DropOnParty(placed, 0, 0);  // onto the locked one, from a place: back to its place
    EXPECT_EQ(LastEffect(), 358);
    EXPECT_EQ(m.places[1], 2);
}

TEST_F(PartyMenuTest, InOrderModeOnlyPlacesBelowThePoolCountTakeADrop) {
    for (int c : {0, 1, 2, 3, 4}) Party(c, 1, 0);
    cPartyMenu& m = Open(3);
    ASSERT_NE(UiGetScreen(m.boardScreens[0]), nullptr);
    ClearEffect();
    DropAt(0, 15 * 5, kBoardY);  // place 5: not a candidate with five characters
    EXPECT_EQ(LastEffect(), 356);
    EXPECT_EQ(m.PlaceOf(0), -1);
    DropAt(0, 15 * 4, kBoardY);
    EXPECT_EQ(m.places[4], 0);
    // Onto an occupied place from the pool: the occupant goes home; from a place: swap.
    DropAt(1, 15 * 4, kBoardY);
    EXPECT_EQ(m.places[4], 1);
    EXPECT_EQ(m.PlaceOf(0), -1);
    DropAt(0, 0, kBoardY);
    DropAt(0, 15 * 4, kBoardY);
    EXPECT_EQ(m.places[4], 0);
    EXPECT_EQ(m.places[0], 1);
}

TEST_F(PartyMenuTest, ATouchDragMovesTheChipAndDropsItWhereTheFingerLeaves) {
    Party(0, 0, 0);
    Party(1, 1, 0);
    cPartyMenu& m = Open(0);
    int x = 0, y = 0;
    ASSERT_TRUE(Chip(0)->GetInstancePos("TAP_Ins0000", &x, &y));
    touch_test::Queue(0, touch_test::Ev::kDown, static_cast<float>(x + 5), static_cast<float>(y + 5));
    Step();
    touch_test::Queue(0, touch_test::Ev::kMove, static_cast<float>(x + 6), static_cast<float>(y + 5));
    Step();
    ASSERT_EQ(m.dragged, 0) << "the pressed chip is picked up";
    EXPECT_EQ(UiIsTapEnabled(m.mainScreen, m.okTap), 0);
    const int tx = kBoardX[0] + kPosX[1] + 5, ty = kBoardY + kPosY[1] + 5;
    touch_test::Queue(0, touch_test::Ev::kMove, static_cast<float>(tx + 1), static_cast<float>(ty));
    Step();
    EXPECT_EQ(Chip(0)->offsetX, tx + 1 - (x + 6));
    touch_test::Queue(0, touch_test::Ev::kUp, static_cast<float>(tx + 1), static_cast<float>(ty));
    Step();
    EXPECT_EQ(m.dragged, -1);
    EXPECT_EQ(m.places[1], 0);
    EXPECT_EQ(Chip(0)->offsetX, 0);
    EXPECT_EQ(UiIsTapEnabled(m.mainScreen, m.okTap), 1);
}

TEST_F(PartyMenuTest, PlaceCellsFollowTheGridFormulaAndTheModesValidCells) {
    for (int p = 0; p < 3; ++p)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(cTapGroupParty::PartyCell(p, j), 14 + 7 * (j / 2) + 2 * p + j % 2) << p << " " << j;
    EXPECT_EQ(cTapGroupParty::OrderCell(5), 19);
    EXPECT_EQ(cTapGroupParty::OrderCell(6), 21);
    Party(0, 0, 0);
    cPartyMenu& m = Open(0);
    std::vector<int> valid;
    for (int c = 0; c < 35; ++c)
        if (m.partyGroup->IsValidPlaceCell(c)) valid.push_back(c);
    EXPECT_EQ(valid, (std::vector<int>{14, 15, 21, 22}));
}

class PartyKeysTest : public PartyMenuTest {
protected:
    cTapGroupParty* grid = nullptr;
    void Press(uint32_t pressed, uint32_t repeat) {
        Buttons(pressed, repeat);
        grid->Update();
        Buttons(0, 0);
    }
    // Pool character a picked up with the decide key from its cell.
    void PickUp(int a) {
        grid->cursor = grid->CellOfCharacter(a);
        grid->ready = 1;
        Press(kButtonConfirm, 0);
        ASSERT_EQ(menu->keyHolding, 1);
        ASSERT_EQ(menu->dragged, a);
    }
};

TEST_F(PartyKeysTest, CarryingWrapsOverValidPlacesAndLeavesDownToThePool) {
    Party(0, 0, 0);
    Party(1, 1, 1);
    cPartyMenu& m = Open(0);  // pool: 0, then 1 (party 1 position 1)
    grid = m.partyGroup;
    ASSERT_NE(grid, nullptr);
    PickUp(0);
    EXPECT_EQ(grid->pendingCursor, 0);
    Press(kButtonDown, kButtonDown);
    EXPECT_EQ(grid->cursor, 14) << "the first free place of party 1";
    struct Move {
        uint32_t key;
        int to;
    };
    for (const Move& mv : {Move{kButtonRight, 15}, Move{kButtonRight, 21}, Move{kButtonRight, 22},
                           Move{kButtonRight, 14}, Move{kButtonLeft, 22}, Move{kButtonUp, 15}, Move{kButtonDown, 22},
                           Move{kButtonDown, 0}}) {
        const int from = grid->cursor;
        Press(0, mv.key);
        EXPECT_EQ(grid->cursor, mv.to) << from << " key " << mv.key;
    }
    // Cancel: the chip at rest, the cursor back on the pick-up cell; the next frame's drop
    // puts the character back into the pool.
    Press(kButtonDown, kButtonDown);
    Press(kButtonCancel, 0);
    EXPECT_EQ(m.keyHolding, 0);
    EXPECT_EQ(grid->cursor, 0);
    EXPECT_EQ(Chip(0)->offsetX, 0);
    Step();
    EXPECT_EQ(m.dragged, -1);
    EXPECT_EQ(m.PlaceOf(0), -1);

    // Decide over place 2 of party 1: the chip floats there and the drop places it.
    PickUp(0);
    Press(kButtonDown, kButtonDown);
    Press(0, kButtonDown);
    EXPECT_EQ(grid->cursor, 21);
    Press(kButtonConfirm, 0);
    EXPECT_EQ(m.keyHolding, 0);
    Step();
    Step();
    EXPECT_EQ(m.places[2], 0);
    EXPECT_EQ(grid->CharacterInCell(21), 0);
}

TEST_F(PartyKeysTest, TheOrderModeCarryTargetsTheFirstFreePlace) {
    for (int c : {0, 1}) Party(c, 1, 0);
    cPartyMenu& m = Open(3);
    grid = m.partyGroup;
    m.places[0] = 1;
    EXPECT_EQ(grid->FirstTarget(0), 15);
    for (int s = 0; s < 12; ++s) m.places[s] = 1;
    EXPECT_EQ(grid->FirstTarget(0), 13) << "no free place";
    EXPECT_EQ(grid->FirstTarget(1), 14) << "its own place counts as free";
}

TEST_F(PartyKeysTest, TheGridMovesByRowsIntoOccupiedCellsAndTheOkButton) {
    for (int c : {0, 1, 2}) Party(c, 0, 0);
    cPartyMenu& m = Open(0);
    grid = m.partyGroup;
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    EXPECT_EQ(ctrl->GetCurrentGroup(), cPartyMenu::kGridGroup);
    grid->cursor = 2;
    grid->ready = 1;
    Press(0, kButtonDown);
    EXPECT_EQ(grid->cursor, cTapGroupParty::kOkCell) << "no one placed: down reaches the button";
    Press(0, kButtonDown);
    EXPECT_EQ(grid->cursor, 0) << "down wraps within the column into the pool row";
    Press(0, kButtonRight);
    EXPECT_EQ(m.shownCharacter, 1);
    grid->cursor = cTapGroupParty::kOkCell;
    Press(0, kButtonUp);
    EXPECT_EQ(grid->cursor, 0) << "up past the empty places to the nearest occupied pool cell";
    // Button 0x08 switches to the status button.
    Press(kButtonFourth, 0);
    EXPECT_EQ(ctrl->GetCurrentGroup(), cPartyMenu::kStatusGroup);
    EXPECT_EQ(m.groupSwitchLock, 0);
    // Decide on the OK cell decides the OK tap: the party is empty, so the warning.
    ctrl->SelectGroup(cPartyMenu::kGridGroup, cTapGroupParty::kOkCell);
    g_frameKeys = kButtonConfirm;
    Step();
    EXPECT_EQ(m.warningShown, 1);
}

TEST_F(PartyKeysTest, UpAndDownLeaveTheStatusButtonForTheGridUnlessTheGridJustMoved) {
    Party(0, 1, 2);
    Party(1, 1, 0);
    cPartyMenu& m = Open(0);  // every character placed: pool 1 (place 0), then 0 (place 2)
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    auto onStatus = [&](int lock) {
        ctrl->SetGroupEnabled(cPartyMenu::kStatusGroup, true);
        ctrl->SelectGroup(cPartyMenu::kStatusGroup, 0);
        m.groupSwitchLock = static_cast<uint8_t>(lock);
    };
    onStatus(0);
    Buttons(0, kButtonUp);
    Step();
    EXPECT_EQ(ctrl->GetCurrentGroup(), cPartyMenu::kGridGroup);
    EXPECT_EQ(m.partyGroup->cursor, cTapGroupParty::kOkCell);
    EXPECT_FALSE(ctrl->IsGroupEnabled(cPartyMenu::kStatusGroup));
    onStatus(0);
    m.ShowCharacter(1);
    Buttons(0, kButtonDown);
    Step();
    EXPECT_EQ(m.partyGroup->cursor, cTapGroupParty::PartyCell(0, 0)) << "pool character 0 stands in place 0";
    EXPECT_EQ(m.shownCharacter, 1);
    onStatus(1);
    Buttons(0, kButtonDown);
    Step();
    EXPECT_EQ(ctrl->GetCurrentGroup(), cPartyMenu::kStatusGroup);
    EXPECT_EQ(m.groupSwitchLock, 0);
}

TEST_F(PartyKeysTest, LeavingKeyModeWhileCarryingCallsTheCarryOff) {
    Party(0, 1, 0);
    Party(1, 0, 0);
    cPartyMenu& m = Open(0);  // pool: 1, then 0 (place 0)
    grid = m.partyGroup;
    PickUp(0);
    Press(kButtonDown, kButtonDown);
    EXPECT_EQ(grid->cursor, cTapGroupParty::PartyCell(0, 1)) << "the first free place";
    EXPECT_NE(Chip(0)->offsetX, 0) << "the chip floats over it";
    Step();
    EXPECT_EQ(m.keyHolding, 1) << "in key mode the frame's other input waits";
    AppSetKeyInputMode(0);
    Step();
    EXPECT_EQ(m.keyHolding, 0);
    EXPECT_EQ(m.dragged, -1);
    EXPECT_EQ(Chip(0)->offsetX, 0);
    EXPECT_EQ(m.PlaceOf(0), -1) << "dropped where it rests: back in the pool";
    EXPECT_EQ(m.places[1], 255);
}

}  // namespace
}  // namespace party_menu_test
