// Talking to the faced object: the preconditions, the level rule, the counter path, the
// talk start, and the per-script prompt rules with their UiFlags handshake.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/events/event_script.h"
#include "game/objects/leader_actions.h"
#include "game/objects/object_pass.h"
#include "game/objects/party_objects.h"
#include "bridges/port_bridges.h"
#include "screens/field_overlay_bridges.h"
#include "store/display.h"
#include "fresh_field.h"
#include "machine/line_tables.h"
#include "store/event_flags.h"
#include "native/field_display.h"
#include "support/field_objects.h"
#include "wram/field.h"

namespace leader_talk_test {

namespace {

using W = FieldObjectWorld;

// Drives ObjLeaderTalk, which decides whether the leader may talk to the object it faces, and the
// two routines that choose between starting, showing a bubble and staying mute. A scene puts the
// leader and one target on a 16 by 16 grid; the cases disturb it, set or release the button and
// then read the event pointer, the control bytes and UiFlags. ObjTalkScriptRules has to run before
// ObjTalkPrompt, because it leaves bits in UiFlags for the prompt, which is given only the press.
constexpr uint32_t kLeader = 0;
constexpr uint32_t kTarget = 16;
// The grid stores twice the object number: 16 becomes 0x20, the leader's own mark is 0, and 0xFF
// stands for an empty cell.
constexpr uint8_t kTargetMark = 2 * kTarget;

// The talk's bubble request (UI word bit 0x01).
bool BubbleRequested() { return (UiFlags & 0x01) != 0; }

uint32_t EventPointer() {
    return wram::kEventAddressLow.Get() | wram::kEventAddressMid.Get() << 8 | wram::kEventAddressHigh.Get() << 16;
}

// The leader on (5, 5) facing right at the object on (6, 5), both on the lower level.
struct TalkScene {
    static void Arrange() {
        W::List({W::Offset(kLeader), W::Offset(kTarget)});
        wram::kCurrentObject.Set(W::Offset(kLeader));
        wram::kBrightness.Set(0xF0);
        Leader(5, 5, 1);
        W::Place(kTarget, 6, 5, 0xC0, 0x01);
        W::SetGrid(6, 5, kTargetMark);
        W::Set(kTarget, obj::kFacing, 2);
        W::Set(kTarget, obj::kBehaviour, 0x00);
        W::Set(kTarget, obj::kGround, 1);
        // The script address is an offset plus a bank counted from 0xFA: 0x1234 with bank byte 1
        // is script 0xFB1234.
        W::Set16(kTarget, obj::kEventAddress, 0x1234);
        W::Set(kTarget, obj::kEventAddress + 2, 1);
        EmuMapWrite8(wram::kMaskFlagsB8, 0);
        EmuMapWrite8(wram::kMaskFlagB2, 1);
    }
    // The leader on (x, y) facing f under player control, and the faced cell as the native
    // facing-tile routine would leave it.
    static void Leader(uint32_t x, uint32_t y, uint8_t f) {
        W::Place(kLeader, x, y, 0xC1, obj::kModePlayer);
        W::SetGrid(x, y, 2 * kLeader);
        W::Set(kLeader, obj::kFacing, f);
        // Facings run 0 up, 1 right, 2 down, 3 left, so the opposite one is two steps away.
        // Masking with 0x0F wraps the faced cell around the grid: x is unsigned, yet 0 - 1 still
        // masks to 15.
        static constexpr int dx[4] = {0, 1, 0, -1}, dy[4] = {-1, 0, 1, 0};
        W::SetFacingTile((x + dx[f]) & 0x0F, (y + dy[f]) & 0x0F);
    }
};

class LeaderTalk : public ::testing::Test {
protected:
    FieldObjectWorld world_;

    LeaderTalk() { TalkScene::Arrange(); }
    // A new scene for the next case of a table.
    static void Fresh() {
        // Reset first, then arrange: a talk started by an earlier case leaves the event pointer,
        // the control modes and UI bits changed, and the next case must not inherit them.
        FreshField();
        TalkScene::Arrange();
    }
    static void Leader(uint32_t x, uint32_t y, uint8_t f) { TalkScene::Leader(x, y, f); }
    static void Press(bool on) { wram::kHeldButtons.Set(on ? 0x0080 : 0); }
    static bool Started() { return EventPointer() != 0xFA0000; }
};

TEST_F(LeaderTalk, AFailingPreconditionShowsNothingNotEvenTheBubble) {
    struct Case {
        const char* what;
        uint32_t address;
        uint8_t value;
    } const cases[] = {
        {"a fade in progress", wram::kBrightness.address, 0xE0},
        {"a menu request", wram::kMainMenuRequest.address, 1},
        {"a map load", wram::kMapLoadPending.address, 1},
        {"an event runs", wram::kEventAddressLow.address, 0x10},
        {"an event runs in another bank", wram::kEventAddressHigh.address, 0xFB},
        {"a field effect", wram::kWindowAnimState.address, 1},
        {"the leader not under player control", W::Offset(kLeader) + wram::kFieldObjectRecords + obj::kControl, 0x04},
    };
    for (const Case& c : cases) {
        for (bool pressed : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (pressed ? ", pressed" : ""));
            Fresh();
            EmuMapWrite8(c.address, c.value);
            Press(pressed);
            // Two of the cases alter the event pointer themselves, so Started() would report a
            // talk; comparing with the value before the call tells whether the call touched it.
            const uint32_t pointer = EventPointer();
            ObjLeaderTalk();
            EXPECT_EQ(UiFlags, 0u);
            EXPECT_EQ(W::Get(kTarget, obj::kSavedControl), 0);
            EXPECT_EQ(EventPointer(), pointer);
        }
    }
}

// Bits 0-2 of the leader's tile come first. With c 0 the level decides: ground 1 passes at level 1
// and is refused at level 2. With c 1, ground 0x0A is refused just as 2 is. With c 2, grounds 2
// and 3 pass but 1 and 4 do not.
TEST_F(LeaderTalk, TheLevelRuleComparesTheLeadersTileWithTheObjectsGround) {
    struct Case {
        uint8_t c;      // first property byte of the leader's tile, bits 0-2
        uint8_t level;  // LeaderLevel
        uint8_t v;      // the object's ground
        bool talk;
    } const cases[] = {
        {1, 1, 1, true},  {1, 1, 2, false}, {1, 1, 0x0A, false}, {1, 2, 6, true},
        {2, 1, 2, true},  {2, 1, 3, true},  {2, 1, 1, false},    {2, 1, 4, false},
        {3, 1, 3, true},  {3, 1, 4, false}, {3, 2, 5, false},    {3, 2, 0, true},
        {0, 1, 1, true},  {0, 2, 1, false}, {0, 1, 5, true},     {0, 2, 2, true},
        {0, 2, 6, false}, {4, 2, 2, true},  {5, 1, 4, true},     {7, 1, 2, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "c " << int(k.c) << " level " << int(k.level) << " v " << int(k.v));
        Fresh();
        EmuMapWrite8(wram::kMaskFlagsB8, 0xF0 | k.c);  // only bits 0-2 count
        EmuMapWrite8(wram::kMaskFlagB2, k.level);
        W::Set(kTarget, obj::kGround, k.v);
        Press(true);
        ObjLeaderTalk();
        EXPECT_EQ(Started(), k.talk);
    }
}

// The property byte marks a counter when its bits 0-2 are all set, except for the value 0xF7: 0x07
// and 0x3F pass, 0x06 does not. The target is then looked up one more cell along the facing, with
// wrapping: from x 14 facing right the faced cell is 15 and the one beyond is 0.
TEST_F(LeaderTalk, AcrossACounterTheObjectTwoCellsAheadIsTalkedToWhateverItsLevel) {
    constexpr uint8_t kCounter = 0x30;
    struct Case {
        const char* what;
        uint32_t x, y;
        uint8_t facing;
        uint8_t facedGrid;  // grid byte of the faced cell
        uint8_t property;   // first property byte of the faced tile
        uint32_t beyondX, beyondY;
        bool talk;
    } const cases[] = {
        {"an empty counter cell", 5, 5, 1, 0xFF, 0x07, 7, 5, true},
        {"other bits of the wall byte do not matter", 5, 5, 1, 0xFF, 0x3F, 7, 5, true},
        {"0xF7 is no wall", 5, 5, 1, 0xFF, 0xF7, 7, 5, false},
        {"bits 0-2 not all set", 5, 5, 1, 0xFF, 0x06, 7, 5, false},
        {"the leader's own mark counts as empty", 5, 5, 1, 2 * kLeader, 0x07, 7, 5, true},
        {"a grid byte past the object table names nobody", 5, 5, 1, 0x60, 0x07, 7, 5, true},
        {"wraps past the right edge", 14, 3, 1, 0xFF, 0x07, 0, 3, true},
        {"wraps past the top edge", 4, 0, 0, 0xFF, 0x07, 4, 14, true},
        {"wraps past the left edge", 0, 9, 3, 0xFF, 0x07, 14, 9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // Clears the mark the scene left at (6, 5), since the target moves to the far side of the
        // counter; a leftover mark would name it in its old place.
        W::SetGrid(6, 5, 0xFF);
        Leader(c.x, c.y, c.facing);
        // Taken before the call, because ObjLeaderTalk moves this word on to the cell beyond, as
        // checked below. The low byte is the column and the high byte the row.
        const uint32_t cell = wram::kScratch1E.Get();
        W::SetGrid(cell & 0xFF, cell >> 8, c.facedGrid);
        W::SetTile(cell & 0xFF, cell >> 8, kCounter);
        W::SetProperty(kCounter, c.property);
        // Across the counter neither the level nor the touch bit is tested.
        W::Place(kTarget, c.beyondX, c.beyondY, 0xC0, 0x41);
        W::SetGrid(c.beyondX, c.beyondY, kTargetMark);
        W::Set(kTarget, obj::kGround, 2);
        Press(true);
        ObjLeaderTalk();
        EXPECT_EQ(Started(), c.talk);
        if (c.talk) {
            EXPECT_EQ(wram::kScratch1E.Get(), c.beyondX | c.beyondY << 8);
        }
    }
}

TEST_F(LeaderTalk, NothingHappensWithoutATalkableTarget) {
    struct Case {
        const char* what;
        void (*arrange)();
    } const cases[] = {
        {"the direct target is a touch object", [] { W::Set(kTarget, obj::kControl, 0x41); }},
        {"the target still returns from an event", [] { W::Set(kTarget, obj::kControl, 0x04); }},
        {"the level rule refuses and the cell is no counter", [] { W::Set(kTarget, obj::kGround, 2); }},
        {"a counter with nobody beyond", [] {
             W::SetGrid(6, 5, 0xFF);
             W::SetTile(6, 5, 0x30);
             W::SetProperty(0x30, 0x07);
         }},
        {"a counter with a grid byte past the table beyond", [] {
             W::SetGrid(6, 5, 0xFF);
             W::SetTile(6, 5, 0x30);
             W::SetProperty(0x30, 0x07);
             W::SetGrid(7, 5, 0x62);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        c.arrange();
        const uint8_t control = W::Get(kTarget, obj::kControl);
        Press(false);
        ObjLeaderTalk();
        Press(true);
        ObjLeaderTalk();
        EXPECT_FALSE(Started());
        EXPECT_FALSE(BubbleRequested());
        EXPECT_EQ(W::Get(kTarget, obj::kControl), control);
    }
}

TEST_F(LeaderTalk, UnpressedTheBubbleShowsAndTheSavedBytesAreWrittenAnyway) {
    // With all bits set, the change to the two facing bits stands out: 0xFF & ~0x18 is 0xE7, and
    // facing 2 shifted left by 3 adds 0x10, giving 0xF7.
    W::Set(kTarget, obj::kBehaviour, 0xFF);
    Press(false);
    ObjLeaderTalk();
    EXPECT_FALSE(Started());
    EXPECT_TRUE(BubbleRequested());
    EXPECT_EQ(W::Get(kTarget, obj::kSavedControl), 0x01);
    EXPECT_EQ(W::Get(kTarget, obj::kBehaviour), 0xF7);  // resting facing := facing 2
    EXPECT_EQ(W::Get(kTarget, obj::kFacing), 2);     // not turned
    EXPECT_EQ(W::Get(kTarget, obj::kControl), 0x01);
    EXPECT_EQ(W::Get(kLeader, obj::kControl), obj::kModePlayer);
}

TEST_F(LeaderTalk, StartingTheTalkTurnsTheObjectAndHandsBothToTheEvent) {
    wram::kMapNameRequest.Set(0x08);  // the map name is up
    // 0x81 is saved as 0x01, without its high bit, and becomes 0x84: the target keeps bit 7 while
    // its mode changes to 4. The leader is treated differently, with 0xA2 saved whole and a plain
    // 0x04 put in its place.
    W::Set(kTarget, obj::kControl, 0x81);
    W::Set(kTarget, obj::kBehaviour, 0x41);
    W::Set(kLeader, obj::kControl, 0xA2);
    Press(true);
    // Both switches are turned on beforehand, otherwise the zeros expected at the end would prove
    // nothing.
    MessageWindowFlags[0] = 1;
    EmuLineTables.dispcntPresent = 1;
    ObjLeaderTalk();

    EXPECT_EQ(W::Get(kTarget, obj::kSavedControl), 0x01);
    EXPECT_EQ(W::Get(kTarget, obj::kControl), 0x84);
    EXPECT_EQ(W::Get(kTarget, obj::kBehaviour), 0x51);  // bits 3-4: its facing (2) before the turn
    EXPECT_EQ(W::Get(kTarget, obj::kFacing), 3);       // towards the leader, who faces right
    EXPECT_EQ(W::Get(kTarget, obj::kPose), 0x07);
    EXPECT_EQ(EventPointer(), 0xFB1234u);
    EXPECT_EQ(wram::kEventLoopStartOffset1.Get(), 0x1234);
    EXPECT_EQ(wram::kEventLoopStartBank1.Get(), 0xFB);
    // The return address is 0xFA0000, the value Started() treats as no event, so a script that
    // returns lands at rest.
    EXPECT_EQ(wram::kEventReturnOffset1.Get(), 0);
    EXPECT_EQ(wram::kEventReturnBank1.Get(), 0xFA);
    EXPECT_EQ(wram::kEventRepeatCount1.Get(), 1);
    EXPECT_EQ(wram::kEventDepthOffset.Get(), 3);
    EXPECT_EQ(W::Get(kLeader, obj::kSavedControl), 0xA2);
    EXPECT_EQ(W::Get(kLeader, obj::kControl), 0x04);  // the whole byte
    // The map name is closed, last.
    EXPECT_EQ(wram::kMapNameRequest.Get(), 0);
    // ... and the field window with it: its line-table switches are off and the message
    // window waits its delay again.
    EXPECT_EQ(wram::kMessageWindowDelay.Get(), 9);
    EXPECT_EQ(MessageWindowFlags[0], 0);
    EXPECT_EQ(EmuLineTables.dispcntPresent, 0);
}

TEST_F(LeaderTalk, AnObjectWithControlBitFiveKeepsItsFacingAndPose) {
    // Bit 5 is 0x20, so the two values differ in that bit alone. The talk starts in both cases;
    // only the turn and the pose depend on it.
    for (uint8_t control : {0x01, 0x21}) {
        SCOPED_TRACE(control);
        Fresh();
        W::Set(kTarget, obj::kControl, control);
        W::Set(kTarget, obj::kPose, 0x55);
        Press(true);
        ObjLeaderTalk();
        ASSERT_TRUE(Started());
        const bool turns = control == 0x01;
        EXPECT_EQ(W::Get(kTarget, obj::kFacing), turns ? 3 : 2);
        EXPECT_EQ(W::Get(kTarget, obj::kPose), turns ? 0x07 : 0x55);
    }
}

TEST_F(LeaderTalk, AnApproachObjectTurnsOnlyWhenTheTalkStartsWithAPress) {
    // With the approach flag up the prompt sets mode 1 (pressed) or 2 (not), and mode 2
    // keeps the object's facing while the event waits for the press.
    for (bool pressed : {true, false}) {
        SCOPED_TRACE(pressed ? "pressed" : "not pressed");
        Fresh();
        W::Set(kTarget, obj::kPose, 0x55);
        W::Set16(kTarget, obj::kEventAddress, 0x4CF0);  // a script that starts on approach
        Press(pressed);
        ObjLeaderTalk();
        // Unlike an ordinary script, this one starts even unpressed. The blow-icon mode is what
        // separates the two outcomes, so it must be set before the object is turned.
        ASSERT_TRUE(Started());
        EXPECT_EQ(EmuGetBlowIconMode(), pressed ? 1 : 2);
        EXPECT_EQ(W::Get(kTarget, obj::kFacing), pressed ? 3 : 2);
        EXPECT_EQ(W::Get(kTarget, obj::kPose), pressed ? 0x07 : 0x55);
    }
}

TEST_F(LeaderTalk, ScriptFA78D2PutsTheLeadersSpriteSlotBack) {
    struct Case {
        uint16_t address;
        uint8_t bank;
        uint16_t slot;
    } const cases[] = {{0x78D2, 0, 0x00F8}, {0x78D2, 1, 0x01B8}, {0x78D3, 0, 0x01B8}};
    // The match needs both parts of the address: the same offset in bank 0xFB and the next offset
    // in bank 0xFA both leave the slot at 0x01B8.
    for (const Case& c : cases) {
        Fresh();
        wram::kLeaderSpriteSlot.Set(0x01B8);
        W::Set16(kTarget, obj::kEventAddress, c.address);
        W::Set(kTarget, obj::kEventAddress + 2, c.bank);
        Press(true);
        ObjLeaderTalk();
        ASSERT_TRUE(Started());
        EXPECT_EQ(wram::kLeaderSpriteSlot.Get(), c.slot) << std::hex << c.address << " bank +" << int(c.bank);
    }
}

TEST_F(LeaderTalk, ATapCountsAsThePressAndIsUsedUp) {
    // Static, so the lambda handed over as the clock can read it without a capture.
    static double now = 500.0;
    EmuSetBridgeClock([] { return now; });
    // One frame in order: queue the touch, update the touches, then look for a tap. Down and up
    // come 0.1 apart on this clock and at the same point, which counts as a tap.
    auto frame = [](int32_t event) {
        if (event != kAppTouchEventNone) AppQueueTouchEvent(0, event, 10.0f, 10.0f);
        AppUpdateTouches();
        EmuUpdateTapDetect();
    };
    frame(kAppTouchEventDown);
    now += 0.1;
    frame(kAppTouchEventUp);
    ASSERT_EQ(EmuWasTapped(), 1);
    Press(false);
    ObjLeaderTalk();
    EXPECT_TRUE(Started());
    // The talk consumes the tap, so a second call would not see it.
    EXPECT_EQ(EmuWasTapped(), 0);
    EmuSetBridgeClock(nullptr);
}

TEST_F(LeaderTalk, AScriptThatOnlyReturnsGivesControlBackWithinFourFrames) {
    // The planted script has to sit at the address the scene gives the target, 0x1234 in bank
    // 0xFB; 0xFE is its one byte.
    W::PlantScript(0xFB1234, "FE");
    W::Set(kTarget, obj::kControl, 0x03);
    Press(true);
    ObjLeaderTalk();
    ASSERT_TRUE(Started());
    Press(false);
    int frames = 0;
    // Stops early once both have their modes back; the cap of four ends the loop if they never do,
    // and the control checks after it then fail.
    while (frames < 4 && !(W::Get(kLeader, obj::kControl) == obj::kModePlayer &&
                           (W::Get(kTarget, obj::kControl) & 0x0F) == 0x03)) {
        EvtRunEventScript();
        ObjRunObjectScripts();
        ++frames;
    }
    EXPECT_EQ(EventPointer(), 0xFA0000u);
    EXPECT_EQ(W::Get(kLeader, obj::kControl), obj::kModePlayer);
    EXPECT_EQ(W::Get(kTarget, obj::kControl) & 0x0F, 0x03);
    EXPECT_LE(frames, 4);
}

// ---- the prompt rules ----------------------------------------------------------------------

class TalkPromptRules : public ::testing::Test {
protected:
    FieldObjectWorld world_;
};

TEST_F(TalkPromptRules, EveryRuleGivesItsResultFlagsModeAndBubble) {
    struct Case {
        uint16_t script;
        std::initializer_list<uint32_t> flags;      // event flags set
        std::initializer_list<uint32_t> portFlags;  // port flags set
        int pressed;
        // 1 refuses the talk and leaves UiFlags untouched; 0 goes on to the prompt.
        int rules;        // ObjTalkScriptRules
        // 0x08 marks a press, 0x10 a pending talk, 0x20 an approach script and 0x40 mute, so 0x58
        // is a muted, pressed, pending talk.
        uint32_t ui;      // UiFlags 0x08/0x10/0x20/0x40 after the rules
        // 0 starts the talk, 1 holds it back. An approach script gives 0 with or without a press.
        int prompt;       // ObjTalkPrompt (when the rules went on)
        int blowMode;     // after both (starts at 9)
        // True just where the prompt holds the talk back and the mute bit is clear: 0x7CF7
        // unpressed has no bubble without flags, and gets one with flag 11 set.
        bool bubble;
    } const cases[] = {
        {0x0000, {}, {}, 1, 1, 0, 0, 9, false},
        {0x5EA9, {}, {}, 1, 1, 0, 0, 9, false},
        // Vetoes.
        {0x6EF8, {}, {}, 1, 1, 0, 0, 9, false},
        {0x6EF8, {496}, {}, 1, 1, 0, 0, 9, false},
        {0x6EF8, {496, 497}, {}, 0, 0, 0x10, 1, 9, true},
        {0x6EF8, {504}, {}, 1, 0, 0x10, 0, 9, false},
        {0x6F56, {}, {}, 1, 1, 0, 0, 9, false},
        {0x6F56, {6, 511}, {}, 1, 1, 0, 0, 9, false},
        {0x6F56, {6}, {}, 1, 0, 0x10, 0, 9, false},
        {0x3DC1, {122}, {}, 1, 1, 0, 0, 9, false},
        {0x3DC1, {122, 131}, {}, 0, 0, 0x10, 1, 9, true},
        {0x3DC1, {}, {}, 0, 0, 0x10, 1, 9, true},
        // Mute rules: no bubble, yet a press talks.
        {0x7CF7, {}, {}, 0, 0, 0x50, 1, 9, false},
        {0x7CF7, {}, {}, 1, 0, 0x50, 0, 9, false},
        {0x7CF7, {11}, {}, 0, 0, 0x10, 1, 9, true},
        {0x7D09, {}, {}, 0, 0, 0x50, 1, 9, false},
        {0x7D09, {164}, {}, 0, 0, 0x10, 1, 9, true},
        {0x5366, {}, {}, 0, 0, 0x50, 1, 9, false},
        {0x5366, {180}, {}, 0, 0, 0x10, 1, 9, true},
        {0x743C, {506}, {}, 0, 0, 0x50, 1, 9, false},
        {0x7488, {510}, {}, 0, 0, 0x50, 1, 9, false},
        {0x7462, {506, 507, 509, 510}, {}, 0, 0, 0x10, 1, 9, true},
        {0x0DA9, {437}, {}, 0, 0, 0x50, 1, 9, false},
        {0x0DA9, {}, {}, 0, 0, 0x10, 1, 9, true},
        {0x0807, {}, {104, 105}, 0, 0, 0x50, 1, 9, false},
        {0x0807, {}, {104, 105, 106}, 0, 0, 0x10, 1, 9, true},
        {0x1065, {}, {109, 111}, 0, 0, 0x50, 1, 9, false},
        {0x1065, {}, {109, 110, 111}, 0, 0, 0x10, 1, 9, true},
        {0xF6E1, {}, {}, 0, 0, 0x50, 1, 9, false},
        {0xF6E1, {}, {}, 1, 0, 0x50, 0, 9, false},
        // Press-marked scripts.
        {0x19A5, {}, {}, 1, 0, 0x58, 0, 9, false},
        {0x19A5, {}, {}, 0, 0, 0x50, 1, 9, false},
        {0xAAA9, {}, {}, 1, 0, 0x58, 0, 9, false},
        // Scripts that start on approach: mode 0 from the rules, then 1 or 2.
        {0x4CF0, {}, {}, 0, 0, 0x30, 0, 2, false},
        {0x1F3F, {}, {}, 0, 0, 0x30, 0, 2, false},
        {0x197B, {}, {}, 0, 0, 0x30, 0, 2, false},
        {0x675E, {}, {}, 0, 0, 0x30, 0, 2, false},
        {0x6D87, {}, {}, 0, 0, 0x30, 0, 2, false},
        {0xD6E1, {}, {}, 0, 0, 0x30, 0, 2, false},
        {0x7988, {}, {}, 1, 0, 0x30, 0, 1, false},
        // Anything else: the bubble until pressed.
        {0x1234, {}, {}, 0, 0, 0x10, 1, 9, true},
        {0x1234, {}, {}, 1, 0, 0x10, 0, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "script 0x" << c.script << " pressed " << c.pressed);
        PendingReset();
        std::memset(EmuMemory::WorkRam() + (kEmuEventFlags - kEmuWorkRamBase), 0, 224);
        std::memset(EmuMemory::WorkRam() + (kEmuPortFlagArray - kEmuWorkRamBase), 0, 16);
        for (uint32_t n : c.flags) EvtSetFlag(n);
        for (uint32_t n : c.portFlags) {
            // Eight flags to a byte, lowest bit first: port flag 106 is bit 2 of byte 13.
            const uint32_t byte = kEmuPortFlagArray + n / 8;
            EmuMapWrite8(byte, EmuMapRead8(byte) | 1 << (n % 8));
        }
        // 9 is none of the modes the table expects to be chosen, so a 9 left at the end means that
        // neither routine set one.
        EmuSetBlowIconMode(9);
        // Bits of an earlier talk that the rules must clear.
        const uint32_t before = 0x68;

        // Bit 0x10 is not among the old ones, so seeing it after the rules means that they set it.
        // A refusal has to keep the whole word, old bits included.
        UiFlags = before;
        ASSERT_EQ(ObjTalkScriptRules(c.script, c.pressed), c.rules);
        if (c.rules == 1) {
            EXPECT_EQ(UiFlags, before);
            continue;
        }
        EXPECT_EQ(UiFlags & 0x78, c.ui);
        EXPECT_EQ(ObjTalkPrompt(c.pressed), c.prompt);
        EXPECT_EQ(EmuGetBlowIconMode(), c.blowMode);
        EXPECT_EQ(BubbleRequested(), c.bubble);
        // The talk-pending bit stays only when the talk starts.
        EXPECT_EQ((UiFlags & 0x10) != 0, c.prompt == 0);
    }
}

TEST_F(TalkPromptRules, TheRulesLeaveTheOtherBitsOfTheWordAlone) {
    // 0x187 shares no bit with 0x58, so the union, 0x1DF, shows both that the old bits stay and
    // that the three new ones arrive.
    UiFlags = 0x187;  // the blow-icon requests, the closed menu icon, the event's 0x80 and 0x100
    ObjTalkScriptRules(0x19A5, 1);
    EXPECT_EQ(UiFlags, 0x187u | 0x58u);  // muted, press-marked, talk pending
}

}  // namespace

}  // namespace leader_talk_test
