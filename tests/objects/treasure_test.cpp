// Opening the faced treasure: the lookup in the map's records, what blocks it, the bubble,
// and what each kind gives; the chest tile and the sound.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "../render/render_test_support.h"
#include "../ui/mes_test_support.h"
#include "../ui/screen_layout_builder.h"
#include "game/objects/leader_actions.h"
#include "machine/item_scratch.h"
#include "machine/screen_mode.h"
#include "machine/vblank.h"
#include "store/event_flags.h"
#include "native/field_mode.h"
#include "screens/field_overlay_bridges.h"
#include "ui/flb_layout.h"
#include "ui/flb_player.h"
#include "ui/mes_line_buffer.h"
#include "ui/ui_mgr.h"
#include "fresh_field.h"
#include "support/field_objects.h"
#include "support/treasure_tables.h"
#include "wram/battle.h"
#include "wram/events.h"
#include "wram/sound.h"

namespace treasure_test {

namespace {

using W = FieldObjectWorld;
using T = TreasureTables;

constexpr uint32_t kLeader = 0;
constexpr uint32_t kMap = 7;
constexpr uint32_t kSoundArgument = 0x02001301;  // the effect number of the last sound command

uint32_t EventPointer() {
    return wram::kEventAddressLow.Get() | wram::kEventAddressMid.Get() << 8 | wram::kEventAddressHigh.Get() << 16;
}
// The sum takes 24 bits, a low word and a third byte, because the cap of 9,999,999 is 0x98967F.
uint32_t Gold() { return EmuMapRead16(wram::kGold) | EmuMapRead8(wram::kGold + 2) << 16; }
void SetGold(uint32_t v) {
    EmuMapWrite16(wram::kGold, v & 0xFFFF);
    EmuMapWrite8(wram::kGold + 2, v >> 16);
}
bool BubbleRequested() { return (UiFlags & 0x01) != 0; }

// The leader on (5, 5) facing down at (5, 6) on map 7.
class Treasure : public ::testing::Test {
protected:
    FieldObjectWorld world_;

    Treasure() { Arrange(); }
    // The scene again, for the next case of a table.
    static void Fresh() {
        FreshField();
        Arrange();
    }
    static void Arrange() {
        wram::kFieldMapNumber.Set(kMap);
        W::List({W::Offset(kLeader)});
        W::Place(kLeader, 5, 5, 0xC1, obj::kModePlayer);
        W::Set(kLeader, obj::kFacing, 2);
        W::SetGrid(5, 5, 0);
        // 0xFF leaves the item entries empty, so a found item lands in the first one, where the
        // tests look. The subtraction turns a machine address into an index into the work RAM.
        std::memset(EmuMemory::WorkRam() + (wram::kInventoryItems - kEmuWorkRamBase), 0xFF, 288);
        MessageNumberArg = 0;
        FieldMessageItem = 0;
    }
    static void Press(bool on) { wram::kHeldButtons.Set(on ? 0x0080 : 0); }
    static bool Opened(uint32_t n) { return obj::TreasureOpened(n); }
};

// A record is five bytes: X, Y, a word and a content byte. Only whole records in the span count,
// so 7 bytes hold one and 4 bytes hold none.
TEST_F(Treasure, TheLookupTakesWholeRecordsOfTheMapOnly) {
    struct Case {
        const char* what;
        uint32_t map;
        uint16_t start, end;
        bool found;
    } const cases[] = {
        {"a record in range", kMap, 0, 5, true},
        {"equal index words: no record is read", kMap, 0, 0, false},
        {"an end below the start", kMap, 5, 0, false},
        {"a span that is no multiple of five: the whole record counts", kMap, 0, 7, true},
        {"a span too short for one record", kMap, 0, 4, false},
        {"map 430 still has its own end word", 430, 0, 5, true},
        {"map 431's end word would be record data", 431, 0, 5, false},
        {"no map above the index", 500, 0, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        T::Record(0, {5, 6, 0x0001, 0});
        T::Index(c.map, c.start, c.end);
        obj::TreasureRecord r{};
        EXPECT_EQ(obj::FindTreasureAt(c.map, 5, 6, &r), c.found);
    }
    // Map 431 is past the index: its words are never read, whatever they hold.
    T::Index(431, 0, 10);
    EXPECT_EQ(obj::TreasureSpanOf(431).end, obj::TreasureSpanOf(431).first);
    // A damaged span ends the scan at the last whole record, wherever the end lies.
    RomImageSandbox rom(RomImageSandbox::Fill::Noise);
    // These 14 bytes have room for two whole records. No result is checked; the scan has to end,
    // and it takes a null result pointer.
    T::Index(kMap, 0xFFF0, 0xFFFE);
    obj::FindTreasureAt(kMap, 0, 0, nullptr);
    // The end lies below the start, and the cell asked for is the one that a record at offset 3
    // would name. A scan that read even one record would find it.
    T::Index(kMap, 0x0003, 0x0001);
    EXPECT_FALSE(obj::FindTreasureAt(kMap, RomImageSandbox::At(obj::kTreasureRecords + 3),
                                     RomImageSandbox::At(obj::kTreasureRecords + 4), nullptr));
}

// Word 0x8003 is money with number 3, 0x4004 an item with number 4. Only the first is opened, and
// its content of 1 pays 100.
TEST_F(Treasure, TheFirstOfTwoRecordsOnACellCounts) {
    T::Plant(kMap, 10, {{5, 6, 0x8003, 1}, {5, 6, 0x4004, 0x20}});
    Press(true);
    ObjOpenTreasure();
    EXPECT_TRUE(Opened(3));
    EXPECT_FALSE(Opened(4));
    EXPECT_EQ(Gold(), 100u);
}

// Each obstacle is tried without and with the button, because it has to stop both the bubble and
// the opening.
TEST_F(Treasure, NothingShowsWhereTheTreasureCannotBeReached) {
    struct Case {
        const char* what;
        void (*arrange)();
    } const cases[] = {
        {"an object on the cell", [] { W::SetGrid(5, 6, 0x20); }},
        {"upper level of a two-level tile", [] {
             // The tile bit alone is no obstacle: with the same bit, level 2 is out of reach, but
             // level 1, tried at the end of this test, is not.
             EmuMapWrite8(wram::kMaskFlagsB8, 0x04);
             EmuMapWrite8(wram::kMaskFlagB2, 2);
         }},
        {"already opened", [] { EmuMapWrite8(wram::kTreasureFlagBits, 0x01); }},
        {"an event runs", [] { wram::kEventAddressMid.Set(0x12); }},
        {"a field effect", [] { wram::kWindowAnimState.Set(1); }},
        {"a menu request", [] { wram::kMainMenuRequest.Set(1); }},
        {"a map load", [] { wram::kMapLoadPending.Set(1); }},
        {"another cell", [] { W::Set(kLeader, obj::kFacing, 1); }},
    };
    for (const Case& c : cases) {
        for (bool pressed : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (pressed ? ", pressed" : ""));
            Fresh();
            T::Plant(kMap, 0, {{5, 6, 0x8000, 1}});
            c.arrange();
            // Read after the arrangement because one case sets a flag itself: treasure number 0 is
            // bit 0 of the first byte.
            const uint8_t flags = EmuMapRead8(wram::kTreasureFlagBits);
            Press(pressed);
            ObjOpenTreasure();
            EXPECT_FALSE(BubbleRequested());
            EXPECT_EQ(EmuMapRead8(wram::kTreasureFlagBits), flags);
            EXPECT_EQ(Gold(), 0u);
        }
    }
    // The lower level of a two-level tile reaches it.
    Fresh();
    Press(false);
    T::Plant(kMap, 0, {{5, 6, 0x8000, 1}});
    EmuMapWrite8(wram::kMaskFlagsB8, 0x04);
    EmuMapWrite8(wram::kMaskFlagB2, 1);
    ObjOpenTreasure();
    EXPECT_TRUE(BubbleRequested());
}

// The event blow icon's screen (row 39) over a UI manager, and every trace of it gone after.
class BlowIconScreen {
public:
    static constexpr const char* kImages[3] = {"IMG_Ico_blow_down_00_Ins0000", "IMG_Ico_blow_exclamation_00_Ins0000",
                                               "IMG_Ico_blow_ride_00_Ins0000"};
    BlowIconScreen() {
        EmuResetFieldOverlayBridgeState();
        EXPECT_TRUE(screenlayout::WriteRows(
            folder_, {{39, {{kImages[0], 0, 0}, {kImages[1], 0, 0}, {kImages[2], 0, 0}, {"IMG_Ico_Blow_Pop_00_Ins0000", 0, 0}}}}));
        UiMgrInit();
    }
    // The icon is a screen of the manager, so it has to close while the manager still exists.
    ~BlowIconScreen() {
        EmuCloseEventBlowIcon();
        UiMgrShutdown();
        EmuResetFieldOverlayBridgeState();
    }
    // Which of the three pictures the icon includes (none without the icon).
    static std::vector<int> Shown() {
        std::vector<int> out;
        const cUiFlbBase* icon = UiGetMgr()->Records().empty() ? nullptr : UiGetScreen(UiGetMgr()->Records().back().handle);
        for (const char* name : kImages)
            out.push_back(icon != nullptr && !icon->Layout()->GetRootTimeline().IsExcluded(name) ? 1 : 0);
        return out;
    }

private:
    render_test::DataFolder folder_;
};

// Without the button the treasure is only announced: its flag, the event pointer, the chest tile
// 0x13 and the leader's control must stay as they were.
TEST_F(Treasure, UnpressedItShowsTheBubbleAndStaysClosed) {
    BlowIconScreen blow;
    T::Plant(kMap, 0, {{5, 6, 0x8005, 1}});
    W::SetTile(5, 6, 0x13);
    Press(false);
    ObjOpenTreasure();
    EXPECT_EQ(UiFlags, 0x01u);  // the bubble request only
    EXPECT_FALSE(Opened(5));
    EXPECT_EQ(EventPointer(), 0xFA0000u);
    EXPECT_EQ(EmuMapRead8(wram::kLayerMap0 + 5 + 256 * 6), 0x13);
    EXPECT_EQ(W::Get(kLeader, obj::kControl), obj::kModePlayer);
    EmuUpdateEventBlowIcon();  // the icon opens; its one-frame delay runs
    EmuUpdateEventBlowIcon();
    EXPECT_EQ(BlowIconScreen::Shown(), (std::vector<int>{0, 1, 0})) << "the exclamation";
    UiFlags = 0;
}

// The cap 0x98967F has to be compared over all three bytes. 0x990000 is above it through the third
// byte although its low word is 0, and 0x98FFFF through the low word. 0x980000 is below, so 100
// more simply gives 0x980064.
TEST_F(Treasure, MoneyIsCappedAtTheTopOfTheWholeSum) {
    struct Case {
        uint32_t before;
        uint8_t content;
        uint32_t after;
    } const cases[] = {
        {9990000, 255, 9999999},   // 25,500 more
        {0x00FFFF, 1, 0x010063},   // the carry reaches the third byte
        {9999999, 1, 9999999},
        {9999800, 1, 9999900},
        {0x990000, 1, 9999999},    // above the cap (third byte 0x99, low word small): brought down
        {0x98FFFF, 0, 9999999},    // third byte at 0x98, low word above 0x967F
        {0x980000, 1, 0x980064},   // third byte 0x98, low word below: under the cap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        Fresh();
        T::Plant(kMap, 0, {{5, 6, 0x8009, c.content}});
        SetGold(c.before);
        Press(true);
        ObjOpenTreasure();
        EXPECT_EQ(Gold(), c.after);
        // The amount announced is the content times 100 even when the cap swallows part of it: 255
        // gives 25,500 although 9,990,000 rises by only 9,999.
        EXPECT_EQ(MessageNumberArg, c.content * 100);
        EXPECT_EQ(EmuMapRead16(0x02000022) | EmuMapRead8(0x02000024) << 16, c.content * 100u);
        EXPECT_EQ(EventPointer(), 0xFA0010u);
        EXPECT_TRUE(Opened(9));
    }
}

// The top bits choose the kind, in the order money 0x8000, item 0x4000, monster 0x2000, so 0xE012
// is money and 0x6013 an item. The low nine bits are the treasure number, and bit 10 adds 0x100 to
// the item: 0x4410 with content 0x20 gives item 0x120.
TEST_F(Treasure, EachKindGivesItsContentAndStartsItsScript) {
    struct Case {
        const char* what;
        uint16_t word;
        uint8_t content;
        uint32_t script;
        uint16_t item;     // the item added, or 0
        // Both flags need treasure 0x0B8 together with item 0x0D8. Another item, or bit 10 making
        // it 0x1D8, leaves them clear.
        bool storyFlags;   // flags 730 and 1689
        uint8_t battle;
    } const cases[] = {
        {"an item", 0x4010, 0x20, 0xFA0008, 0x020, false, 0},
        {"an item with bit 10", 0x4410, 0x20, 0xFA0008, 0x120, false, 0},
        {"the special item", 0x40B8, 0xD8, 0xFA0008, 0x0D8, true, 0},
        {"the special flag with bit 10", 0x44B8, 0xD8, 0xFA0008, 0x1D8, false, 0},
        {"the special flag, another item", 0x40B8, 0xD7, 0xFA0008, 0x0D7, false, 0},
        {"a monster", 0x2011, 0x42, 0xFA0040, 0, false, 0x42},
        {"money wins over the other bits", 0xE012, 0x01, 0xFA0010, 0, false, 0},
        {"item before monster", 0x6013, 0x05, 0xFA0008, 0x005, false, 0},
        {"nothing", 0x0014, 0x33, 0xFA0014, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        W::Set(kLeader, obj::kControl, 0x82);
        T::Plant(kMap, 0, {{5, 6, c.word, c.content}});
        Press(true);
        ObjOpenTreasure();

        EXPECT_TRUE(Opened(c.word & 0x1FF));
        EXPECT_EQ(EventPointer(), c.script);
        EXPECT_EQ(wram::kEventLoopStartOffset1.Get(), c.script & 0xFFFF);
        EXPECT_EQ(wram::kEventLoopStartBank1.Get(), 0xFA);
        EXPECT_EQ(wram::kEventReturnBank1.Get(), 0xFA);
        EXPECT_EQ(wram::kEventRepeatCount1.Get(), 1);
        EXPECT_EQ(wram::kEventDepthOffset.Get(), 3);
        EXPECT_EQ(W::Get(kLeader, obj::kSavedControl), 0x82);
        // The whole byte becomes 4, so the high bit of 0x82 survives only in the saved control.
        EXPECT_EQ(W::Get(kLeader, obj::kControl), 4);
        EXPECT_EQ(FieldMessageItem, c.item);
        if (c.item != 0) {
            EXPECT_EQ(ItemNumberArg().Get(), c.item);
            EXPECT_EQ(EmuMapRead8(wram::kInventoryItems), c.item & 0xFF);
            // Item numbers have nine bits. The low byte goes into the item list and bit 8 to the
            // top of the count, so one item 0x120 is stored as 0x20 and 0x81.
            EXPECT_EQ(EmuMapRead8(wram::kInventoryCounts), (c.item >> 8 ? 0x80 : 0) | 1);
        }
        EXPECT_EQ(EvtTestFlag(730) != 0, c.storyFlags);
        EXPECT_EQ(EvtTestFlag(1689) != 0, c.storyFlags);
        EXPECT_EQ(wram::kPartyMovementBattleByte.Get(), c.battle);
        EXPECT_EQ(MessageNumberArg, (c.word & 0x8000) ? 100 : 0);
    }
}

// Tile 0x13 is the closed chest: it becomes 0x12, plays 0xA6 and sets the layer's refresh state to
// 4. The two other tiles keep their number, play 0x1B and need no refresh.
TEST_F(Treasure, AClosedChestOpensWithItsSoundOtherTilesOnlySound) {
    struct Case {
        uint8_t tile;
        uint8_t after;
        uint8_t sound;
    } const cases[] = {{0x13, 0x12, 0xA6}, {0x12, 0x12, 0x1B}, {0x40, 0x40, 0x1B}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tile);
        Fresh();
        W::Place(kLeader, 15, 0, 0xC1, obj::kModePlayer);
        W::Set(kLeader, obj::kFacing, 0);  // up, across the top edge to row 15
        // Word 0x0001 has no kind bit, so the treasure gives nothing, but the chest still opens
        // and flag 1 is set.
        T::Plant(kMap, 0, {{15, 15, 0x0001, 0}});
        W::SetTile(15, 15, c.tile);
        W::SetTile(0, 15, 0x77);  // the next cell of the row stays
        Press(true);
        ObjOpenTreasure();
        EXPECT_EQ(EmuMapRead8(wram::kLayerMap0 + 15 + 256 * 15), c.after);
        EXPECT_EQ(EmuMapRead8(wram::kLayerMap0 + 0 + 256 * 15), 0x77);
        EXPECT_EQ(EmuMapRead8(kSoundArgument), c.sound);
        EXPECT_EQ(EmuMapRead8(wram::kLayerRefreshStates), c.tile == 0x13 ? 4 : 0);
        EXPECT_TRUE(Opened(1));
    }
}

// The money a chest gives is the amount the next message prints: message 19 of the
// message fixture is the amount followed by " gil".
TEST_F(Treasure, TheMoneyFoundIsTheAmountTheMessagePrints) {
    // Deriving from MesTest gives access to its SetUp and TearDown, which are called by hand
    // because the framework runs only those of Treasure. TestBody is pure virtual in the test base
    // class and needs a body before an object can be made.
    struct Messages : mes_test::MesTest {
        void TestBody() override {}
        void Begin() { SetUp(); }
        void End() { TearDown(); }
    } messages;
    messages.Begin();
    const uint8_t mode = EmuScreenMode;
    EmuScreenMode = 1;
    EmuKeyState = {};
    UiMesWindowInit();
    // The two contents should print as "300 gil" and "25500 gil"; both amounts are too large for
    // one byte.
    for (uint8_t content : {uint8_t{3}, uint8_t{255}}) {
        Fresh();
        T::Plant(kMap, 0, {{5, 6, 0x8009, content}});
        SetGold(0);
        Press(true);
        ObjOpenTreasure();
        ASSERT_EQ(Gold(), content * 100u);
        UiMesWindowOpen(19, 0, 0, 0);
        UiMesWindowSkip();
        // The window returns 1 while it is still busy. The limit of 400 rounds keeps a message
        // that does not finish from hanging the test.
        for (int i = 0; i < 400 && UiMesWindowUpdate(0) == 1; ++i) {
        }
        EXPECT_EQ(std::string(UiMesLineBufferGet(0)), std::to_string(content * 100) + " gil");
        UiMesWindowClose();
    }
    EmuScreenMode = mode;
    messages.End();
}

// Both registers start non-zero, so the checks can tell that A is cleared and Y kept. All 16 bits
// of Y reach the message number.
TEST_F(Treasure, TheMessageNumberComesFromY) {
    EmuSetA(0x1234);
    EmuSetY(0xBEEF);
    ObjSetMessageNumber();
    EXPECT_EQ(MessageNumberArg, 0xBEEF);
    EXPECT_EQ(EmuGetA(), 0);
    EXPECT_EQ(EmuGetY(), 0xBEEF);
}

}  // namespace

}  // namespace treasure_test
