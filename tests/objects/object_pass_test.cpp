// The object pass: which list positions a call visits, the grid bookkeeping of a visit,
// the hand-back after an event, the step start and the contact check.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "../support/navigation_screens.h"
#include "game/objects/action_script.h"
#include "game/objects/object_pass.h"
#include "game/objects/party_objects.h"
#include "native/field_mode.h"
#include "render/battle_state.h"
#include "support/field_objects.h"
#include "wram/maps.h"
#include "wram/native.h"

namespace object_pass_test {

namespace {

// Counts one frame of the navigation hint and lets the host reopen it: true when the
// hint comes back, that is when a frame had been counted before. Forgets the count.
bool HintBackAfterOneMoreFrame() {
    fieldwin::Screens screens;
    navscreens::WriteIconAndHintLayouts(screens.folder);
    UiNaviHintCountFrame();
    UiNaviHintReopen();
    const bool back = UiNaviHintGetState() != 0;
    UiNaviHintClose();  // the count starts again
    return back;
}

using W = FieldObjectWorld;

class ObjectPass : public ::testing::Test {
protected:
    FieldObjectWorld world_;
    static void Pass(uint32_t counter = 0) {
        wram::kEventCallCounter.Set(counter);
        ObjRunObjectScripts();
    }
};

TEST_F(ObjectPass, RecordLayoutSitsAtItsAddresses) {
    EXPECT_EQ(obj::Field(obj::kNullRecord, 0), 0x02001040u);
    EXPECT_EQ(obj::Field(obj::kNullRecord, 40), 0x02001068u);
    EXPECT_EQ(obj::Field(obj::kCameraRecord, 0), 0x02001017u);
    EXPECT_EQ(W::Offset(16), obj::kFirstMapObject);
    // The object's cell as the native tile update derives it: (0x0120, 0x00F0) is 0x0F12.
    wram::kLayer0WidthMask.Set(0xFF);
    wram::kLayer0HeightMask.Set(0x3F);
    W::Set16(16, obj::kX, 0x0120);
    W::Set16(16, obj::kY, 0x00F0);
    EmuSetY(W::Offset(16));
    NFldUpdateObjectTile();
    EXPECT_EQ(W::Get16(16, obj::kTileX), 0x0F12);
    // The null record's 41 bytes lie just below the camera's end: the same update on it
    // changes its own cell and no byte of any object.
    obj::Set16(obj::kNullRecord, obj::kX, 0x0120);
    obj::Set16(obj::kNullRecord, obj::kY, 0x00F0);
    const std::vector<uint8_t> before(EmuMemory::WorkRam() + 0x867, EmuMemory::WorkRam() + 0x1100);
    EmuSetY(obj::kNullRecord);
    NFldUpdateObjectTile();
    std::vector<uint8_t> expected = before;
    const uint32_t cell = obj::Field(obj::kNullRecord, obj::kTileX) - 0x02000867;
    expected[cell] = 0x12;
    expected[cell + 1] = 0x0F;
    EXPECT_EQ(std::vector<uint8_t>(EmuMemory::WorkRam() + 0x867, EmuMemory::WorkRam() + 0x1100), expected);
}

TEST_F(ObjectPass, EachCallVisitsOneGroupOfSixPositions) {
    struct Case {
        uint32_t listLength;
        uint32_t counter;
        std::vector<uint32_t> visited;  // object numbers
    };
    const Case cases[] = {
        {5, 0, {16, 17, 18, 19, 20}},
        {5, 1, {}},
        {5, 2, {}},
        {5, 7, {}},
        {24, 2, {28, 29, 30, 31, 32, 33}},
        {24, 7, {34, 35, 36, 37, 38, 39}},
        {26, 4, {16, 17, 18, 19, 20, 21}},  // positions 24-25 are never visited
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.listLength << " entries, counter " << c.counter);
        PendingReset();
        uint32_t p = 0;
        for (uint32_t n = 16; n < 16 + c.listLength; ++n, ++p) {
            W::Place(n, n - 16, 1, 0xC0, obj::kModeRandomWalk);
            W::Set16(n, obj::kXSpeed, 0x1234);  // a visit's random step sets or clears it
            EmuMapWrite16(wram::kActiveLeader.address + 2 * p, W::Offset(n));
        }
        wram::kActiveListLength.Set(2 * c.listLength);
        wram::kCurrentObject.Set(0x1234);
        Pass(c.counter);
        std::vector<uint32_t> seen;
        for (uint32_t n = 16; n < 16 + c.listLength; ++n)
            if (W::Get16(n, obj::kXSpeed) != 0x1234) seen.push_back(n);
        EXPECT_EQ(seen, c.visited);
        if (c.visited.empty()) {
            EXPECT_EQ(wram::kCurrentObject.Get(), 0x1234);
        }
    }
}

TEST_F(ObjectPass, YAndTheVisitWordHoldTheOffsetAndTheDividerGivesTheNumber) {
    W::Place(20, 3, 3, 0xC0, obj::kModeRandomWalk);
    W::List({W::Offset(20)});
    Pass();
    EXPECT_EQ(wram::kFieldRandomIndex.Get(), 1);  // one random step was tried
    EXPECT_EQ(wram::kCurrentObject.Get(), 820);
    EXPECT_EQ(EmuMapRead16(kEmuQuotient), 20);  // 820 / 41 through the emulated divider
    EXPECT_EQ(W::Grid(3, 3), 40);
}

TEST_F(ObjectPass, ObjectsBetweenTilesAreLeftAlone) {
    const struct { uint32_t field; uint32_t value; } offsets[] = {
        {obj::kXFraction, 0x80}, {obj::kX, 0x24}, {obj::kYFraction, 1}, {obj::kY, 0x38}};
    for (const auto& o : offsets) {
        SCOPED_TRACE(o.field);
        W::Place(16, 2, 2, 0xC0, obj::kModeRandomWalk);
        W::SetGrid(2, 2, 32);
        W::Set(16, o.field, o.value);
        W::List({W::Offset(16)});
        Pass();
        EXPECT_EQ(W::Grid(2, 2), 32);
    }
}

TEST_F(ObjectPass, AVisitFreesItsOwnOldCellButNotAnothersAndMarksItsCell) {
    W::SetTile(4, 4, 9);
    W::SetProperty(9, 0x06);
    // Not present: the old cell is freed when it holds the object's number, kept otherwise.
    W::Place(16, 2, 2, 0x40);
    W::SetGrid(2, 2, 32);
    W::Place(17, 3, 3, 0x40);
    W::SetGrid(3, 3, 40);
    // Present: its cell gets its number and the ground takes the tile's bits 0-1.
    W::Place(18, 4, 4, 0xC0);
    W::Set(18, obj::kTileX, 0);  // the visit finds its tile from the position
    W::Set(18, obj::kTileY, 0);
    W::Set(18, obj::kUpperAttribute, 0x30);
    W::Set(18, obj::kLowerAttribute, 0x30);
    W::List({W::Offset(16), W::Offset(17), W::Offset(18)});
    Pass();
    EXPECT_EQ(W::Grid(2, 2), 0xFF);
    EXPECT_EQ(W::Grid(3, 3), 40);
    EXPECT_EQ(W::Grid(4, 4), 36);
    EXPECT_EQ(W::Get(18, obj::kGround), 0x02);
    EXPECT_EQ(W::Get16(18, obj::kTileX), 0x0404);
    // The tile's bit 2 puts both halves behind.
    EXPECT_EQ(W::Get(18, obj::kUpperAttribute), 0x20);
    EXPECT_EQ(W::Get(18, obj::kLowerAttribute), 0x20);
    // While the encounter cue shows (1), the tile's priority is left alone.
    const int cueBefore = GfxGetEncounterCue();
    for (int cue : {1, 2}) {
        W::Set(18, obj::kUpperAttribute, 0x30);
        W::Set(18, obj::kLowerAttribute, 0x30);
        GfxSetEncounterCue(cue);
        Pass();
        EXPECT_EQ(W::Get(18, obj::kUpperAttribute), cue == 1 ? 0x30 : 0x20) << "cue " << cue;
        EXPECT_EQ(W::Get(18, obj::kLowerAttribute), cue == 1 ? 0x30 : 0x20) << "cue " << cue;
    }
    GfxSetEncounterCue(cueBefore);
}

TEST_F(ObjectPass, ExemptObjectsAndTheCameraNeverWriteTheGrid) {
    const struct { const char* why; uint32_t field; uint32_t value; } cases[] = {
        {"control bit 7", obj::kControl, 0x80},
        {"own images", obj::kBehaviour, 0x80},
        {"idle bits 6-7", obj::kIdleBits, 0x40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        W::Place(16, 5, 5, 0xC0);
        W::Set16(16, obj::kEventAddress, 0x5758);
        wram::kFieldMapNumber.Set(398);
        W::Set(16, c.field, c.value);
        W::SetGrid(5, 5, 32);
        EmuSetObjectScriptMark(0x1111);
        W::List({W::Offset(16)});
        Pass();
        EXPECT_EQ(W::Grid(5, 5), 32);  // not even its own number is freed
        EXPECT_EQ(EmuGetObjectScriptMark(), 0x1111u);
        W::Set(16, c.field, 0);
        W::SetGrid(5, 5, 0xFF);
    }
    // The camera object: never read nor written, though its record names a cell.
    W::Place(48, 6, 6, 0xC0);
    W::Set(48, obj::kTileX, 1);
    W::Set(48, obj::kTileY, 1);
    W::SetGrid(6, 6, 96);
    W::List({obj::kCameraRecord});
    Pass();
    EXPECT_EQ(W::Grid(6, 6), 96);
    EXPECT_EQ(W::Get16(48, obj::kTileX), 0x0101);  // its tile is not updated
}

TEST_F(ObjectPass, OnMap398TheRandomWalkGetsTheEventAddress) {
    wram::kFieldMapNumber.Set(398);
    W::Place(16, 5, 5, 0xC0, obj::kModeRandomWalk);
    W::Set16(16, obj::kEventAddress, 0x5766);
    W::List({W::Offset(16)});
    Pass();
    EXPECT_EQ(EmuGetObjectScriptMark(), 0x5766u);
    W::Set16(16, obj::kEventAddress, 0x0066);  // one byte 0: the mark is cleared
    Pass();
    EXPECT_EQ(EmuGetObjectScriptMark(), 0u);
}

TEST_F(ObjectPass, TheLeaderOnTheUpperLevelOfATwoLevelTileLeavesNoNumber) {
    const struct { uint8_t b8; uint8_t level; uint8_t mode; uint8_t grid; } cases[] = {
        {0x04, 2, obj::kModePlayer, 0xFF},
        {0x04, 1, obj::kModePlayer, 0},
        {0x00, 2, obj::kModePlayer, 0},
        {0x04, 2, obj::kModeRandomWalk, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.b8) << " " << int(c.level) << " " << int(c.mode));
        PendingReset();
        W::Place(0, 7, 7, 0xC1, c.mode);
        // Bit 4 already set: the leader movement's own tile rule leaves the half as it is,
        // the priority step raises it all the same.
        W::Set(0, obj::kUpperAttribute, 0x10);
        W::SetTile(7, 7, 5);
        W::SetProperty(5, 0x08);  // raises the upper half
        wram::kFieldMapNumber.Set(110);  // the map rules patch a tile there
        EmuMapWrite8(0x0201143C, 0);
        W::SetGrid(7, 7, 0xFF);
        EmuMapWrite8(wram::kMaskFlagsB8, c.b8);
        EmuMapWrite8(wram::kMaskFlagB2, c.level);
        W::List({0});
        Pass();
        EXPECT_EQ(W::Grid(7, 7), c.grid);
        EXPECT_EQ(EmuMapRead8(0x0201143C), 146) << "the map rules ran";
        // In player control the leader's visit skips the priority and contact step.
        EXPECT_EQ(W::Get(0, obj::kUpperAttribute), c.mode == obj::kModePlayer ? 0x10 : 0x30);
        // The leader movement counts the navigation hint's frame once a call: with one
        // more count a closed hint comes back.
        EXPECT_EQ(HintBackAfterOneMoreFrame(), c.mode == obj::kModePlayer);
    }
}

TEST_F(ObjectPass, PlayerControlWaitsWhileTheEntranceEventRuns) {
    W::Place(0, 7, 7, 0xC1, obj::kModePlayer);
    W::List({0});
    wram::kEventFlags456.Set(0x80);
    Pass();
    EXPECT_FALSE(HintBackAfterOneMoreFrame()) << "no leader movement";
}

TEST_F(ObjectPass, ModeFourHandsControlBackOnceNoEventRuns) {
    struct Case {
        const char* what;
        uint32_t n;
        uint8_t status;
        uint8_t control;
        uint8_t saved;
        bool event;
        uint8_t mode;
        uint8_t facing;
    };
    const Case cases[] = {
        {"saved mode 2, not the leader", 16, 0xC0, 0x04, 0x02, false, 0, 0},
        {"saved mode 3", 16, 0xC0, 0x04, 0x13, false, 3, 2},
        {"saved mode 3, large images", 16, 0xC0, 0x24, 0x03, false, 3, 0},
        {"an event still runs", 16, 0xC0, 0x04, 0x03, true, 4, 0},
        {"the current party's leader", 0, 0xC1, 0x04, 0x03, false, 2, 0},
        {"the leader in mode 0", 0, 0xC1, 0x00, 0x00, false, 2, 0},
        {"a leader of another party, saved 2", 0, 0xC2, 0x04, 0x02, false, 0, 0},
        {"a map object in mode 7 is left alone", 16, 0xC0, 0x07, 0x03, false, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        W::Place(c.n, 3, 3, c.status, c.control);
        W::Set(c.n, obj::kSavedControl, c.saved);
        W::Set(c.n, obj::kBehaviour, 0x10);  // resting facing 2
        W::Set(c.n, obj::kFacing, 0);
        W::Set(c.n, obj::kPose, 0x55);
        W::Set16(c.n, obj::kXSpeed, 0x40);
        c.event ? W::StartEvent(0xFA1234) : W::StartEvent(0xFA0000);
        if (c.n == 0)
            W::List({0});
        else
            W::List({W::Offset(1), W::Offset(c.n)});  // object 1 leads, unseen
        Pass();
        EXPECT_EQ(W::Get(c.n, obj::kControl) & 0x0F, c.mode);
        EXPECT_EQ(W::Get(c.n, obj::kFacing), c.facing);
        EXPECT_EQ(W::Get(c.n, obj::kPose), c.facing == 2 ? 0x01 : 0x55);
        if ((c.control & 0x0F) != 7) {
            EXPECT_EQ(W::Get16(c.n, obj::kXSpeed), 0);
        }
    }
}

TEST_F(ObjectPass, TwoObjectsSteppingToOneFreeCellTheLowerPositionWins) {
    W::Place(16, 3, 5, 0xC0, obj::kModeScript);
    W::Place(17, 5, 5, 0xC0, obj::kModeScript);
    for (uint32_t n : {16u, 17u}) {
        W::Set(n, obj::kSteps, 1);
        W::Set(n, obj::kDirection, n == 16 ? 2 : 4);
    }
    W::SetTile(4, 5, 0x21);  // both aim at (4, 5)
    for (uint32_t n : {16u, 17u}) {
        W::Set(n, obj::kUpperAttribute, 0x30);
        W::Set(n, obj::kLowerAttribute, 0x30);
    }
    W::List({W::Offset(16), W::Offset(17)});
    Pass();
    EXPECT_EQ(W::Grid(4, 5), 32);
    EXPECT_EQ(W::Get(16, obj::kSteps), 0);
    EXPECT_EQ(W::Get(17, obj::kSteps), 1);  // kept for its next visit
    EXPECT_EQ(W::Get16(17, obj::kXSpeed), 0);
    EXPECT_EQ(W::Get16(16, obj::kXSpeed), 0x40);  // speed level 0, rightward
    // The winner takes the target tile's priorities (tile 0x21 has none: both behind).
    EXPECT_EQ(W::Get(16, obj::kUpperAttribute), 0x20);
    EXPECT_EQ(W::Get(16, obj::kLowerAttribute), 0x20);
    EXPECT_EQ(W::Get(17, obj::kUpperAttribute), 0x30);
    EXPECT_EQ(wram::kLeaderStepDirection.Get(), 4);
}

TEST_F(ObjectPass, StepStartsThatTestNoCell) {
    struct Case {
        const char* what;
        uint32_t n;
        uint8_t direction;
        uint8_t control;
        bool facingTile;
    };
    const Case cases[] = {
        {"diagonal codes never test", 16, 5, obj::kModeScript, false},
        {"control bit 7 reads the cell but does not test it", 16, 2, obj::kModeScript | 0x80, true},
        {"control bit 4 steps onto a taken cell", 16, 2, obj::kModeScript | 0x10, true},
        {"the camera object", 48, 2, obj::kModeScript, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PendingReset();
        W::Place(c.n, 3, 5, 0xC0, c.control);
        W::Set(c.n, obj::kSteps, 2);
        W::Set(c.n, obj::kDirection, c.direction);
        W::SetFacingTile(9, 9);  // left as it is unless the facing tile is read
        W::SetGrid(4, 5, 40);
        EmuMapWrite16(0x02000073, 0x5555);  // layer 1's x scroll speed
        W::List({W::Offset(1), W::Offset(c.n)});  // object 1 leads, unseen
        Pass();
        EXPECT_EQ(W::Get(c.n, obj::kSteps), 1);
        EXPECT_EQ(W::Grid(4, 5), (c.control & 0x10) ? 32 : 40);
        EXPECT_EQ(wram::kScratch1E.Get(), c.facingTile ? 0x0504 : 0x0909);
        // The camera's step makes the view follow (to a stop: the limits are 0).
        EXPECT_EQ(EmuMapRead16(0x02000073), c.n == 48 ? 0 : 0x5555);
    }
}

TEST_F(ObjectPass, ABlockedLeaderStopsAndUpdatesTheScroll) {
    W::Place(0, 3, 5, 0xC1, obj::kModeScript);
    W::Set(0, obj::kSteps, 1);
    W::Set(0, obj::kDirection, 2);
    W::Set16(0, obj::kXSpeed, 0x40);
    W::SetGrid(4, 5, 40);
    EmuMapWrite16(0x02000073, 0x5555);  // layer 1's x scroll speed
    wram::kFieldScrollLimitHighX.Set(0xFF);  // no limits: the view takes the leader's speed
    W::List({0});
    Pass();
    EXPECT_EQ(W::Get(0, obj::kSteps), 1);
    EXPECT_EQ(W::Get16(0, obj::kXSpeed), 0);
    EXPECT_EQ(EmuMapRead16(0x02000073), 0);  // the view followed the stopped leader
}

TEST_F(ObjectPass, AScriptedWalkOfThreeTilesEndsThreeTilesOn) {
    // Object pass and native motion together: "89" walks right three tiles, "FF" ends.
    wram::kOnesWord.Set(0xFFFF);
    W::Place(1, 0, 0, 0x00);  // the leader, out of the way
    W::Place(16, 3, 5, 0xC0, obj::kModeScript);
    W::Set(16, obj::kSpeedLevel, 2);  // one pixel a frame
    W::GiveScript(16, 0xFA2000, "89" "FF");
    W::List({W::Offset(1), W::Offset(16)});
    // Each step reserves the cell ahead with the object's mark (2 x 16) before it moves.
    std::vector<uint32_t> reserved;
    int frames = 0;
    for (; frames < 400 && !(W::Get16(16, obj::kX) == 0x60 && W::Get16(16, obj::kXSpeed) == 0); ++frames) {
        Pass(frames & 0xFF);
        for (uint32_t x = 4; x <= 6; ++x)
            if (W::Grid(x, 5) == 32 && std::find(reserved.begin(), reserved.end(), x) == reserved.end())
                reserved.push_back(x);
        NFldMoveObjects();
    }
    EXPECT_LT(frames, 400);
    EXPECT_EQ(reserved, (std::vector<uint32_t>{4, 5, 6})) << "the cells on the way, in order";
    for (int f = 0; f < 16; ++f) {  // and stays there
        Pass((frames + f) & 0xFF);
        NFldMoveObjects();
    }
    EXPECT_EQ(W::Get16(16, obj::kX), 0x60);
    EXPECT_EQ(W::Get16(16, obj::kY), 0x50);
    EXPECT_EQ(W::Get16(16, obj::kTileX), 0x0506);
    EXPECT_EQ(W::Grid(6, 5), 32);
    for (uint32_t x : {3u, 4u, 5u}) EXPECT_EQ(W::Grid(x, 5), 0xFF) << "left behind: " << x;
    EXPECT_EQ(W::Get(16, obj::kFacing), 1);
    // The script's end hands the object back: control mode 0 and no script pointer.
    EXPECT_EQ(W::Get(16, obj::kControl) & 0x0F, 0);
    EXPECT_EQ(W::Get16(16, obj::kScriptPointer), 0);
    EXPECT_EQ(W::Get(16, obj::kScriptPointer + 2), 0);
}

class PartyContact : public ObjectPass {
protected:
    static void Check(uint32_t r) {
        EmuSetY(r);
        ObjCheckPartyContact();
    }
};

TEST_F(PartyContact, TheFirstCharacterSideInOrderUpRightDownLeftIsPosted) {
    struct Case {
        const char* what;
        std::vector<std::array<uint32_t, 3>> cells;  // x, y, grid value
        int side;
        uint32_t character;
    };
    const Case cases[] = {
        {"above and left", {{5, 4, 4}, {4, 5, 6}}, 0, 82},
        {"left only", {{4, 5, 6}}, 3, 123},
        {"right and below", {{6, 5, 30}, {5, 6, 2}}, 1, 615},
        {"below past a map object to the right", {{6, 5, 0x22}, {5, 6, 2}}, 2, 41},
        {"a map object only", {{5, 4, 0x20}}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(EmuMemory::WorkRam() + (wram::kObjectGrid - kEmuWorkRamBase), 0xFF, wram::kObjectGridSize);
        wram::kPartyContactRequest.Set(0);
        wram::kContactSide.Set(0x99);
        W::Place(16, 5, 5, 0xC0, 0x40);
        for (const auto& cell : c.cells) W::SetGrid(cell[0], cell[1], cell[2]);
        Check(W::Offset(16));
        EXPECT_EQ(wram::kPartyContactRequest.Get(), c.side < 0 ? 0 : 1);
        if (c.side < 0) continue;
        EXPECT_EQ(wram::kContactSide.Get(), c.side);
        EXPECT_EQ(wram::kContactCharacter.Get(), c.character);
        EXPECT_EQ(wram::kContactObject.Get(), W::Offset(16));
    }
    // A map object on the top row sees the bottom row as its upper neighbour.
    std::memset(EmuMemory::WorkRam() + (wram::kObjectGrid - kEmuWorkRamBase), 0xFF, wram::kObjectGridSize);
    wram::kPartyContactRequest.Set(0);
    W::Place(16, 5, 0, 0xC0, 0x40);
    W::SetGrid(5, 15, 8);
    Check(W::Offset(16));
    EXPECT_EQ(wram::kContactSide.Get(), 0);
    EXPECT_EQ(EmuRegisterFileHost()[kEmuRegDataBank], 0);
}

TEST_F(PartyContact, NothingIsPostedUnlessEveryConditionHolds) {
    struct Case {
        const char* what;
        void (*arrange)();
        uint32_t n;
    };
    const Case cases[] = {
        {"a character never posts", [] {}, 5},
        {"main-menu request", [] { wram::kMainMenuRequest.Set(1); }, 16},
        {"map-load request", [] { wram::kMapLoadPending.Set(1); }, 16},
        {"a contact is pending", [] { wram::kPartyContactRequest.Set(2); }, 16},
        {"an event runs", [] { W::StartEvent(0xFA0010); }, 16},
        {"no control bit 6", [] { W::Set(16, obj::kControl, 0); }, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        W::Place(c.n, 5, 5, 0xC0, 0x40);
        W::SetGrid(5, 4, 4);
        c.arrange();
        wram::kContactSide.Set(0x99);
        Check(W::Offset(c.n));
        EXPECT_EQ(wram::kContactSide.Get(), 0x99);
        wram::kMainMenuRequest.Set(0);
        wram::kMapLoadPending.Set(0);
        wram::kPartyContactRequest.Set(0);
        W::StartEvent(0xFA0000);
    }
}

TEST_F(ObjectPass, PriorityFromTheTileByGroundClass) {
    for (uint32_t g = 0; g < 8; ++g) {
        SCOPED_TRACE(g);
        W::Place(16, 2, 3);
        W::SetTile(2, 3, 0x40);
        W::SetProperty(0x40, 0xF8 | g);
        W::Set(16, obj::kUpperAttribute, 0xFF);
        W::Set(16, obj::kLowerAttribute, 0x0E);
        EmuSetY(W::Offset(16));
        ObjSetPriorityFromTile();
        EXPECT_EQ(W::Get(16, obj::kGround), g);
        EXPECT_EQ(W::Get(16, obj::kUpperAttribute), (g >= 1 && g <= 3) ? 0xEF : 0xFF);
        EXPECT_EQ(W::Get(16, obj::kLowerAttribute), 0x2E);
    }
}

TEST_F(ObjectPass, GridIndexesPastTheGridAreRefused) {
    // Tile y 0x45 (a 128-row mask) would reach 0x02006503, behind the grid.
    wram::kLayer0HeightMask.Set(0x7F);
    const uint32_t refused = ObjGridRefusedCount();
    W::Place(16, 3, 0x45, 0xC0);
    EmuMapWrite8(0x02006503, 0x5A);
    W::List({W::Offset(16)});
    Pass();
    EXPECT_EQ(EmuMapRead8(0x02006503), 0x5A);
    EXPECT_GT(ObjGridRefusedCount(), refused);
    EXPECT_EQ(ObjGridGet(0x4000), 0x7E);
    EXPECT_EQ(ObjGridGet(0x3FFF), 0xFF);
}

}  // namespace

}  // namespace object_pass_test
