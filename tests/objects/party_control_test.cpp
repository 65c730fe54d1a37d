// Party control: the contact event with its camera pan, and the switch of the active party.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "fresh_field.h"
#include "machine/line_tables.h"
#include "native/field_display.h"
#include "game/objects/party_objects.h"
#include "support/field_objects.h"
#include "wram/field.h"

namespace party_control_test {

namespace {

using W = FieldObjectWorld;

constexpr uint32_t kLeader = 0;
constexpr uint32_t kCharacter = 2;
constexpr uint32_t kObject = 20;

// Joins the three address bytes, low byte first, into one 24-bit value. While no event has started
// the tests expect 0xFA0000 here, so a different value means that a script took over.
uint32_t EventPointer() {
    return wram::kEventAddressLow.Get() | wram::kEventAddressMid.Get() << 8 | wram::kEventAddressHigh.Get() << 16;
}
// Words run in pairs, X then Y for each layer, so layer 2 has k = 4 and k = 5. 0xFE00 is -0x0200,
// towards smaller tile numbers.
uint16_t Rate(int k) { return EmuMapRead16(wram::kLayerExtraSpeeds + 2 * k); }
uint16_t FollowSpeed(int k) { return EmuMapRead16(wram::kLayerBaseSpeeds + 2 * k); }
uint16_t Slot(int k) { return EmuMapRead16(wram::kPartyObjectSlots + 2 * k); }

// ---- the contact event ------------------------------------------------------------------------

// Character 2 (party 2) stands below object 20, which posted the contact; the leader (party
// 1) stands on a tile; the camera is on tile (0x10, 0x10).
class PartyContactEvent : public ::testing::Test {
protected:
    FieldObjectWorld world_;

    PartyContactEvent() { Arrange(); }
    // Table tests need this for each case: ObjStartPartyContactEvent moves the request from 1 to 2
    // and ignores a 2, so a second call on the same field would do nothing.
    static void Fresh() {
        FreshField();
        Arrange();
    }
    static void Arrange() {
        W::Place(kLeader, 3, 3, 0xC1, 0x02);
        W::List({W::Offset(kLeader), W::Offset(kObject)});
        CharacterAt(0x10, 0x11);
        // The start of the event changes only the low four bits of a control byte, to 4: 0x30
        // becomes 0x34 and the object's 0x61 becomes 0x64.
        W::Set(kCharacter, obj::kControl, 0x30);
        W::Set(kCharacter, obj::kFacing, 1);
        // Bits 3 and 4 hold the resting facing, 0 at first. The old facing 1 goes in as 1 << 3,
        // which turns 0x81 into 0x89.
        W::Set(kCharacter, obj::kBehaviour, 0x81);
        W::Place(kObject, 0x10, 0x10, 0xC0, 0x61);
        W::Set(kObject, obj::kWait, 9);
        // The event address is relative to 0xFA0000: the word 0x1234 with bank byte 2 gives
        // 0xFA0000 + 0x021234 = 0xFC1234.
        W::Set16(kObject, obj::kEventAddress, 0x1234);
        W::Set(kObject, obj::kEventAddress + 2, 2);
        // Slots 1 to 3 start with real record offsets, 41 bytes per record, so that emptying them
        // is visible. Slot 0 gets a marker that must survive the call.
        for (int k = 1; k < 4; ++k) EmuMapWrite16(wram::kPartyObjectSlots + 2 * k, 0x0029 * k);
        EmuMapWrite16(wram::kPartyObjectSlots, 0x1111);
        wram::kLayer1TileX.Set(0x10);
        wram::kLayer1TileY.Set(0x10);
        wram::kPartyContactRequest.Set(1);
        wram::kContactSide.Set(2);
        wram::kContactCharacter.Set(W::Offset(kCharacter));
        wram::kContactObject.Set(W::Offset(kObject));
    }
    static void CharacterAt(uint32_t x, uint32_t y) {
        W::Place(kCharacter, x, y, 0xC2, 0x30);
        W::Set(kCharacter, obj::kTileX, 0);  // the tile comes from the pixel position
        W::Set(kCharacter, obj::kTileY, 0);
    }
    // Rates and follow speeds that a pan would overwrite.
    static void Drift() {
        // Six words are three layers times two axes. The markers equal neither an expected rate
        // nor zero, so a write by the pan shows up.
        for (int k = 0; k < 6; ++k) {
            EmuMapWrite16(wram::kLayerExtraSpeeds + 2 * k, 0x5555);
            EmuMapWrite16(wram::kLayerBaseSpeeds + 2 * k, 0x7777);
        }
    }
};

// The axis with the longer way gets 0x0200 and the other a proportional share. From (0x10, 0x10)
// to (0x14, 0x11) the distances are 4 and 1, so X gets 0x0200 and Y 0x0200 * 1 / 4 = 0x0080. To
// (0x0D, 0x0A) they are -3 and -6, giving -0x0100 and -0x0200. If neither distance is above one
// tile, there is no pan.
TEST_F(PartyContactEvent, ThePanMovesBothAxesToArriveTogether) {
    struct Case {
        uint8_t x, y;            // the character's tile; the camera is on (0x10, 0x10)
        bool pans;
        // A distance of 0x90 - 0x10 = 0x80 is -128 as a signed byte, which is why those cases
        // expect the negative rate 0xFE00.
        uint16_t rateX, rateY;
    } const cases[] = {
        {0x14, 0x11, true, 0x0200, 0x0080},
        {0x0D, 0x0A, true, 0xFF00, 0xFE00},
        {0x13, 0x13, true, 0x0200, 0x0200},  // equal distances
        {0x0E, 0x12, true, 0xFE00, 0x0200},
        {0x10, 0x16, true, 0x0000, 0x0200},
        {0x90, 0x90, true, 0xFE00, 0xFE00},  // 128 tiles on both axes: still the full rate
        {0x90, 0x10, true, 0xFE00, 0x0000},
        {0x11, 0x10, false, 0, 0},
        {0x0F, 0x0F, false, 0, 0},
        {0x10, 0x10, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "tile 0x" << int(c.x) << ", 0x" << int(c.y));
        Fresh();
        CharacterAt(c.x, c.y);
        Drift();
        ObjStartPartyContactEvent();
        // The target is recorded even when the camera is near enough to stay where it is.
        EXPECT_EQ(wram::kCameraPanTargetX.Get(), c.x);
        EXPECT_EQ(wram::kCameraPanTargetY.Get(), c.y);
        for (int layer = 0; layer < 3; ++layer) {
            EXPECT_EQ(Rate(2 * layer), c.pans ? c.rateX : 0x5555) << "layer " << layer;
            EXPECT_EQ(Rate(2 * layer + 1), c.pans ? c.rateY : 0x5555) << "layer " << layer;
        }
        for (int k = 0; k < 6; ++k) EXPECT_EQ(FollowSpeed(k), c.pans ? 0 : 0x7777);
        EXPECT_NE(wram::kEventWaitFlags.Get() & 0x20, 0);  // the camera wait, pan or not
    }
}

// The event needs the leader exactly on a tile. Otherwise the call returns before it changes the
// object or the event pointer, and the request stays 1 for a later call to take up.
TEST_F(PartyContactEvent, ALeaderBetweenTilesKeepsTheRequestPosted) {
    // Each row spoils one field alone. Tile 3 is pixel 0x30, so 0x31 is one pixel off and 0x38
    // half a tile; a fraction of 0x01 is already enough.
    const std::array<std::array<uint32_t, 2>, 4> offsets = {{
        {obj::kXFraction, 0x40}, {obj::kX, 0x31}, {obj::kYFraction, 0x01}, {obj::kY, 0x38}}};
    for (const auto& o : offsets) {
        Fresh();
        W::Set(kLeader, o[0], o[1]);
        ObjStartPartyContactEvent();
        EXPECT_EQ(wram::kPartyContactRequest.Get(), 1);
        EXPECT_EQ(EventPointer(), 0xFA0000u);
        EXPECT_EQ(W::Get(kObject, obj::kControl), 0x61);
    }
    // The leader is aligned again, so the request value 2 is all that holds the event back.
    Fresh();
    wram::kPartyContactRequest.Set(2);  // taken up already
    ObjStartPartyContactEvent();
    EXPECT_EQ(EventPointer(), 0xFA0000u);
}

TEST_F(PartyContactEvent, CharacterAndObjectFaceEachOtherAndTheEventStarts) {
    wram::kMapNameRequest.Set(0x08);
    MessageWindowFlags[0] = 1;
    EmuLineTables.dispcntPresent = 1;
    ObjStartPartyContactEvent();
    EXPECT_EQ(wram::kPartyContactRequest.Get(), 2);
    // The character, below the object, faces up; its old facing (1) is its resting facing.
    EXPECT_EQ(W::Get(kCharacter, obj::kFacing), 0);
    EXPECT_EQ(W::Get(kCharacter, obj::kPose), 0x04);
    EXPECT_EQ(W::Get(kCharacter, obj::kBehaviour), 0x89);
    EXPECT_EQ(W::Get(kCharacter, obj::kControl), 0x34);
    // The character's saved control is the new value, not the old 0x30. The object and the leader
    // keep their old values there, 0x61 and 0x02.
    EXPECT_EQ(W::Get(kCharacter, obj::kSavedControl), 0x34);
    // The object faces the character's side.
    EXPECT_EQ(W::Get(kObject, obj::kFacing), 2);
    EXPECT_EQ(W::Get(kObject, obj::kPose), 0x01);
    EXPECT_EQ(W::Get(kObject, obj::kWait), 0);
    EXPECT_EQ(W::Get(kObject, obj::kSavedControl), 0x61);
    EXPECT_EQ(W::Get(kObject, obj::kControl), 0x64);
    EXPECT_EQ(W::Get(kLeader, obj::kSavedControl), 0x02);
    EXPECT_EQ(W::Get(kLeader, obj::kControl), 0x04);
    // The character's party becomes current, the old one is remembered.
    EXPECT_EQ(wram::kContactPreviousParty.Get(), 1);
    EXPECT_EQ(wram::kCurrentParty.Get(), 2);
    EXPECT_EQ(Slot(0), 0x1111);
    for (int k = 1; k < 4; ++k) EXPECT_EQ(Slot(k), obj::kNullRecord);
    // The list is only marked as stale here; ObjRebuildPartyObjectList rebuilds it and clears this
    // byte.
    EXPECT_EQ(wram::kPartyListRebuildPending.Get(), 1);
    // The object's event at 0xFC1234 from its first call frame.
    EXPECT_EQ(EventPointer(), 0xFC1234u);
    // The first frame loops from the event's own start, with a repeat count of 1, and returns to
    // 0xFA0000, the pointer value of a field without an event.
    EXPECT_EQ(wram::kEventLoopStartOffset1.Get(), 0x1234);
    EXPECT_EQ(wram::kEventLoopStartBank1.Get(), 0xFC);
    EXPECT_EQ(wram::kEventReturnOffset1.Get(), 0);
    EXPECT_EQ(wram::kEventReturnBank1.Get(), 0xFA);
    EXPECT_EQ(wram::kEventRepeatCount1.Get(), 1);
    EXPECT_EQ(wram::kEventDepthOffset.Get(), 3);
    // The map name closes last.
    EXPECT_EQ(wram::kMapNameRequest.Get(), 0);
    // ... and the field window with it: its line-table switches are off and the message
    // window waits its delay again.
    EXPECT_EQ(wram::kMessageWindowDelay.Get(), 9);
    EXPECT_EQ(MessageWindowFlags[0], 0);
    EXPECT_EQ(EmuLineTables.dispcntPresent, 0);
}

TEST_F(PartyContactEvent, EachSideTurnsBothTheOtherWay) {
    constexpr uint8_t kPose[4] = {0x04, 0x47, 0x01, 0x07};
    for (uint8_t side = 0; side < 4; ++side) {
        SCOPED_TRACE(int(side));
        Fresh();
        wram::kContactSide.Set(side);
        ObjStartPartyContactEvent();
        EXPECT_EQ(W::Get(kObject, obj::kFacing), side);
        EXPECT_EQ(W::Get(kObject, obj::kPose), kPose[side]);
        // Adding 2 modulo 4 gives the opposite facing: side 3 leaves the character with (3 + 2) &
        // 3 = 1.
        EXPECT_EQ(W::Get(kCharacter, obj::kFacing), (side + 2) & 3);
        EXPECT_EQ(W::Get(kCharacter, obj::kPose), kPose[(side + 2) & 3]);
    }
}

// One record plays both parts here. As leader its saved control would be the old 0x72, as
// character the new 0x74, and the character's rule has to win.
TEST_F(PartyContactEvent, TheLeaderAsTheCharacterEndsWithOneControlValue) {
    wram::kContactCharacter.Set(W::Offset(kLeader));
    W::Set(kLeader, obj::kControl, 0x72);
    ObjStartPartyContactEvent();
    EXPECT_EQ(W::Get(kLeader, obj::kControl), 0x74);
    EXPECT_EQ(W::Get(kLeader, obj::kSavedControl), 0x74);
    EXPECT_EQ(wram::kCurrentParty.Get(), 1);
}

// ---- the party switch ---------------------------------------------------------------------------

struct SwitchCase {
    const char* what;
    uint8_t partyByte;                 // 0x02001CF5 before the call
    // In a status byte 0x40 means in use, bits 3 and 4 are the rank and the low three bits the
    // party. 0x4A is thus rank 1 in party 2.
    std::array<uint8_t, 6> status;     // characters 0-5
    uint32_t oldLeader;                // character heading the list
    // Indexed by party number. Entry 0 starts at 9 in the cases to show that it is left alone.
    std::array<uint8_t, 4> levels;     // 0x02001FF3-0x02001FF6 before
    uint8_t partyAfter;
    // The cases also use -2, which stands for the marker 0x0ABC: slot 0 holds what it held before
    // the call.
    int newLeader;                     // character in slot 0 after, -1: the null record
    bool reload;
    std::array<uint8_t, 4> levelsAfter;
    uint8_t arrivalLevel;              // 0x02000744 after a reload
};

class PartySwitch : public ::testing::Test {
protected:
    FieldObjectWorld world_;
};

// The search starts one above the party byte and goes round 1, 2, 3. The outgoing level, however,
// is filed under the party in the old leader's own status. With party byte 0 and a leader of
// status 0x42, party 1 is tried first, but level 2 goes into entry 2.
TEST_F(PartySwitch, TheNextPartyWithAMemberTakesOver) {
    // LeaderLevel is 2 in every case.
    const SwitchCase cases[] = {
        {"party 3 moves on to party 1", 3, {0x43, 0x41, 0x42, 0, 0, 0}, 0, {9, 1, 1, 1}, 1, 1, true,
         {9, 1, 1, 2}, 1},
        {"an empty party is passed over; only the outgoing party's level is kept", 1,
         {0x41, 0, 0, 0x43, 0, 0}, 0, {9, 1, 1, 1}, 3, 3, true, {9, 2, 1, 1}, 1},
        {"the level comes back from the new party's byte", 1, {0x41, 0x42, 0, 0, 0, 0}, 0, {9, 1, 2, 1},
         2, 1, true, {9, 2, 2, 1}, 2},
        {"the level byte is read in its low two bits", 1, {0x41, 0x42, 0, 0, 0, 0}, 0, {9, 1, 0xFE, 1},
         2, 1, true, {9, 2, 0xFE, 1}, 2},
        {"the lowest rank leads, whatever the record order", 1, {0x41, 0x4A, 0x5A, 0x42, 0, 0}, 0,
         {9, 1, 1, 1}, 2, 3, true, {9, 2, 1, 1}, 1},
        {"equal ranks: the lower record leads", 1, {0x41, 0, 0x4A, 0x4A, 0, 0}, 0, {9, 1, 1, 1}, 2, 2, true,
         {9, 2, 1, 1}, 1},
        {"characters not in use do not count", 1, {0x41, 0x82, 0x02, 0x43, 0, 0}, 0, {9, 1, 1, 1}, 3, 3,
         true, {9, 2, 1, 1}, 1},
        {"no other party: the current lead stays, nothing reloads", 1, {0x41, 0x49, 0, 0, 0, 0}, 0,
         {9, 1, 1, 1}, 1, 0, false, {9, 2, 1, 1}, 0},
        {"a caller's q - 1 chooses party 1 first; byte 0x2001FF3 keeps its value", 0,
         {0x42, 0x41, 0, 0, 0, 0}, 0, {9, 1, 1, 1}, 1, 1, true, {9, 1, 2, 1}, 1},
        {"a caller's q - 1 of 2 passes over nothing", 2, {0x41, 0x42, 0x43, 0, 0, 0}, 0, {9, 1, 3, 1}, 3,
         2, true, {9, 2, 3, 1}, 1},
        {"an outgoing leader of no party keeps no level", 1, {0x00, 0x42, 0, 0, 0, 0}, 0, {9, 1, 1, 1}, 2,
         1, true, {9, 1, 1, 1}, 1},
        {"no character in use at all: party byte and slot 0 come back", 2, {0x01, 0x02, 0x03, 0, 0, 0}, 0,
         {9, 1, 1, 1}, 2, -2, false, {9, 2, 1, 1}, 0},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.what);
        FreshField();
        for (uint32_t n = 0; n < 6; ++n) {
            W::Place(n, 0x10 + n, 0x08, c.status[n], 0);
            // Map 1 is also what the same-map test below uses, so a newly found leader reloads the
            // field without a change of map.
            W::Set16(n, obj::kMap, 1);
        }
        W::Set(c.oldLeader, obj::kControl, 0x02);
        W::List({W::Offset(c.oldLeader)});
        EmuMapWrite16(wram::kPartyObjectSlots, 0x0ABC);
        wram::kCurrentParty.Set(c.partyByte);
        EmuMapWrite8(wram::kMaskFlagB2, 2);
        for (int p = 0; p < 4; ++p) EmuMapWrite8(wram::kPartyLeaderLevels + p, c.levels[p]);

        ObjSwitchActiveParty();

        EXPECT_EQ(wram::kCurrentParty.Get(), c.partyAfter);
        EXPECT_EQ(Slot(0), c.newLeader == -1 ? obj::kNullRecord
                           : c.newLeader == -2 ? 0x0ABC
                                               : W::Offset(c.newLeader));
        EXPECT_EQ(wram::kMapLoadPending.Get(), c.reload ? 1 : 0);
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(EmuMapRead8(wram::kPartyLeaderLevels + p), c.levelsAfter[p]) << "byte " << p;
        EXPECT_EQ(wram::kArrivalMode.Get(), c.arrivalLevel);
    }
}

TEST_F(PartySwitch, OnTheSameMapTheFieldReloadsAroundTheNewLeader) {
    W::Place(0, 3, 4, 0xC1, 0x92);
    // Saved control differs from control to show which one is handed on: both bytes of the new
    // leader become 0x92, neither 0x11.
    W::Set(0, obj::kSavedControl, 0x11);
    W::Set(0, obj::kFacing, 3);
    W::Set(0, obj::kBehaviour, 0xC0);
    W::Place(5, 0x12, 0x0F, 0xC2, 0x00);
    W::Set16(5, obj::kMap, 1);
    W::List({W::Offset(0)});
    wram::kArrivalFacing.Set(0x33);
    ObjSwitchActiveParty();
    EXPECT_EQ(wram::kCurrentParty.Get(), 2);
    EXPECT_EQ(W::Get(5, obj::kControl), 0x92);
    EXPECT_EQ(W::Get(5, obj::kSavedControl), 0x92);
    EXPECT_EQ(W::Get(0, obj::kControl), 0);
    EXPECT_EQ(W::Get(0, obj::kSavedControl), 0);
    EXPECT_EQ(W::Get(0, obj::kBehaviour), 0xD8);  // resting facing := 3
    for (int k = 1; k < 4; ++k) EXPECT_EQ(Slot(k), obj::kNullRecord);
    EXPECT_EQ(wram::kDestinationTileX.Get(), 0x12);
    EXPECT_EQ(wram::kDestinationTileY.Get(), 0x0F);
    EXPECT_EQ(EmuMapRead8(wram::kMapLoadPosition.address), 0x12);
    EXPECT_EQ(wram::kDestinationMapTileY.Get(), 0x0F);
    // This flag tells the two reload paths apart: 1 on the same map, 0 when another map is loaded.
    EXPECT_EQ(wram::kAfterBattle.Get(), 1);
    EXPECT_EQ(wram::kMapEntryFlags.Get(), 0x80);
    EXPECT_EQ(wram::kArrivalFacing.Get(), 0x33);  // not written on this path
    EXPECT_EQ(wram::kMapLoadPending.Get(), 1);
    EXPECT_EQ(wram::kFadeControl.Get(), 0x90);  // the fade-out of the map change
    // Two bytes per character, X first, so the entry of character 5 starts at offset 10.
    EXPECT_EQ(EmuMapRead8(wram::kStoredTiles + 2 * 5), 0x12);  // positions stored
    // ActiveObjectList still names the old leader until the reload rebuilds it.
    EXPECT_EQ(wram::kActiveLeader.Get(), W::Offset(0));
}

TEST_F(PartySwitch, OnAnotherMapThatMapIsLoaded) {
    W::Place(0, 3, 4, 0xC1, 0x02);
    W::List({W::Offset(0)});
    W::Place(5, 0, 0, 0xC2, 0x00);
    // Only the pixel words are set: 0x0120 / 16 = 0x12 and 0x00F0 / 16 = 0x0F. A destination taken
    // from the tile given to Place would be (0, 0).
    W::Set16(5, obj::kX, 0x0120);
    W::Set16(5, obj::kY, 0x00F0);
    W::Set16(5, obj::kMap, 0x0045);
    ObjSwitchActiveParty();
    EXPECT_EQ(wram::kDestinationMap.Get(), 0x0045);
    EXPECT_EQ(wram::kDestinationTileX.Get(), 0x12);
    EXPECT_EQ(wram::kDestinationTileY.Get(), 0x0F);
    EXPECT_EQ(wram::kArrivalFacing.Get(), 0x80);
    EXPECT_EQ(wram::kMapEntryFlags.Get(), 0x80);
    EXPECT_EQ(wram::kAfterBattle.Get(), 0);
    EXPECT_EQ(wram::kMapLoadPending.Get(), 1);
    EXPECT_EQ(EmuMapRead16(wram::kStoredMapWords + 2 * 5), 0x0045);
}

}  // namespace

}  // namespace party_control_test
