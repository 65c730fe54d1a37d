// The party lists: the active-object list rebuilt from the slots and the records, and the
// refresh that gathers the current party on its leader.
#include <gtest/gtest.h>

#include <vector>

#include "game/objects/party_objects.h"
#include "support/field_objects.h"

namespace party_list_test {

namespace {

using W = FieldObjectWorld;
constexpr uint32_t kNull = obj::kNullRecord;
// The camera is record 48, behind the 48 ordinary ones, so ListedObjects reports it as 48.
constexpr uint32_t kCamera = obj::kCameraRecord;

class PartyList : public ::testing::Test {
protected:
    FieldObjectWorld world_;
    void SetUp() override { wram::kFieldMapNumber.Set(0x0123); }
    // Takes record offsets, not object numbers, and reads four of them, so the vector must hold at
    // least four.
    static void Slots(std::vector<uint32_t> s) {
        for (int k = 0; k < 4; ++k) EmuMapWrite16(wram::kPartyObjectSlots + 2 * k, s[k]);
    }
    static std::vector<uint32_t> SlotWords() {
        std::vector<uint32_t> s;
        for (int k = 0; k < 4; ++k) s.push_back(EmuMapRead16(wram::kPartyObjectSlots + 2 * k));
        return s;
    }
    // The length counts bytes, two per entry. Dividing an offset by the record size of 41 gives
    // the object number back: 205 / 41 = 5.
    static std::vector<uint32_t> ListedObjects() {
        std::vector<uint32_t> out;
        for (uint32_t p = 0; p < wram::kActiveListLength.Get() / 2u; ++p)
            out.push_back(EmuMapRead16(wram::kActiveLeader.address + 2 * p) / 41);
        return out;
    }
};

// The list has a fixed order: current members named by the slots, the other current members by
// number, the camera, then the remaining records that belong here. In the second case 205 and 369
// are objects 5 and 9, so these lead, followed by member 2 and the camera.
TEST_F(PartyList, RebuildCases) {
    struct Case {
        const char* what;
        uint8_t party;
        std::vector<std::pair<uint32_t, uint8_t>> status;  // object, status byte
        std::vector<uint32_t> slots;
        std::vector<uint32_t> listed;
        std::vector<uint32_t> slotsAfter;
    };
    const Case cases[] = {
        {"slots empty: members in character order", 1, {{5, 0x41}, {2, 0x49}, {7, 0x42}, {20, 0x40}},
         {kNull, kNull, kNull, kNull}, {2, 5, 48, 20}, {kNull, kNull, kNull, kNull}},
        {"slots in marching order first", 1, {{5, 0x41}, {2, 0x49}, {9, 0x41}},
         {205, 369, kNull, kNull}, {5, 9, 2, 48}, {205, 369, kNull, kNull}},
        {"a slot not in use empties it and every later slot", 1, {{5, 0x41}, {2, 0x49}, {9, 0x41}, {3, 0x01}},
         {205, 123, 369, 82}, {5, 2, 9, 48}, {205, kNull, kNull, kNull}},
        {"another party's slot stays, unlisted away from this map", 1, {{5, 0x41}, {7, 0x42}},
         {287, 205, kNull, kNull}, {5, 48}, {287, 205, kNull, kNull}},
        {"party 0 characters are always listed", 1, {{5, 0x41}, {11, 0x40}}, {kNull, kNull, kNull, kNull},
         {5, 48, 11}, {kNull, kNull, kNull, kNull}},
        {"nothing in use: the camera object alone", 1, {}, {kNull, kNull, kNull, kNull}, {48},
         {kNull, kNull, kNull, kNull}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The world is kept between cases, so the records go back to unused. Map 0x0777 differs
        // from the current 0x0123, which keeps other parties off the list and shows which records
        // were marked.
        for (uint32_t n = 0; n < 48; ++n) {
            W::Set(n, obj::kStatus, 0);
            W::Set16(n, obj::kMap, 0x0777);
        }
        for (const auto& [n, status] : c.status) W::Set(n, obj::kStatus, status);
        wram::kCurrentParty.Set(c.party);
        wram::kPartyListRebuildPending.Set(1);
        Slots(c.slots);
        ObjRebuildPartyObjectList();
        EXPECT_EQ(ListedObjects(), c.listed);
        EXPECT_EQ(SlotWords(), c.slotsAfter);
        EXPECT_EQ(wram::kPartyListRebuildPending.Get(), 0);
        // Only the listed members of the current party are marked as standing here.
        for (const auto& [n, status] : c.status) {
            // The mask keeps the in-use bit and the party but drops the rank and the top bit: 0x49
            // & 0x47 is 0x41, a member of party 1.
            const bool member = (status & 0x47) == (0x40 | c.party);
            EXPECT_EQ(W::Get16(n, obj::kMap), member ? 0x0123 : 0x0777) << n;
        }
    }
}

// Map 0x0123 is what lists this party 2 character; the same status on map 0x0777 is left out in
// the cases above. Being no member, it comes after the camera.
TEST_F(PartyList, AnotherPartyOnThisMapIsListed) {
    W::Set(7, obj::kStatus, 0x42);
    W::Set16(7, obj::kMap, 0x0123);
    ObjRebuildPartyObjectList();
    EXPECT_EQ(ListedObjects(), (std::vector<uint32_t>{48, 7}));
}

// 16 members, the camera and 32 further records make 49 entries, or 98 bytes. They fill 0x02000803
// to 0x02000864, so the marker at 0x02000865 is the first byte that an extra entry would hit.
TEST_F(PartyList, TheFullestListAndThePortRegistersAfterIt) {
    for (uint32_t n = 0; n < 48; ++n) W::Set(n, obj::kStatus, n < 16 ? 0x41 : 0x40);
    EmuMapWrite8(0x02000865, 0xA5);
    ObjRebuildPartyObjectList();
    EXPECT_EQ(wram::kActiveListLength.Get(), 98);
    EXPECT_EQ(ListedObjects().size(), 49u);
    EXPECT_EQ(EmuMapRead16(0x02000803 + 2 * 16), kCamera);
    EXPECT_EQ(EmuMapRead16(0x02000803 + 2 * 48), 47 * 41);
    EXPECT_EQ(EmuMapRead8(0x02000865), 0xA5);
    // The data port is left after the last byte, holding it.
    EXPECT_EQ(EmuMapRead16(kEmuWramPort + 1), 0x0865);
    EXPECT_EQ(EmuMapRead8(kEmuWramPort + 3), 0x7E);
    EXPECT_EQ(EmuMapRead8(kEmuWramPort), (47 * 41) >> 8);
    EXPECT_EQ(wram::kCharacterCounter.Get(), 49);
}

// With party 0 current, a record qualifies both as a member and as one of party 0, and the slots
// name the first four besides. It must still appear once: 48 records and the camera give 49.
TEST_F(PartyList, PartyZeroListsEachRecordOnceAndStopsAt49) {
    wram::kCurrentParty.Set(0);
    for (uint32_t n = 0; n < 48; ++n) W::Set(n, obj::kStatus, 0x40);
    Slots({0, 41, 82, 123});
    const uint8_t recordBytes[3] = {EmuMapRead8(0x02000865), EmuMapRead8(0x02000866), EmuMapRead8(0x02000867)};
    ObjRebuildPartyObjectList();
    const std::vector<uint32_t> listed = ListedObjects();
    EXPECT_EQ(listed.size(), 49u);
    std::vector<int> seen(50, 0);
    for (uint32_t n : listed) EXPECT_EQ(++seen[n], 1) << n;
    EXPECT_EQ(EmuMapRead8(0x02000865), recordBytes[0]);
    EXPECT_EQ(EmuMapRead8(0x02000866), recordBytes[1]);
    EXPECT_EQ(EmuMapRead8(0x02000867), recordBytes[2]);
}

class PartyRefresh : public PartyList {
protected:
    // Character n of party `party` with rank `rank` (0-3), as the copy and the record say.
    static void Member(uint32_t n, uint8_t party, uint8_t rank, bool shown = false) {
        // Rank 1 in party 1, not shown, gives 0x40 | 1 << 3 | 1 = 0x49; rank 0 and shown gives
        // 0xC1.
        const uint8_t status = (shown ? 0x80 : 0) | 0x40 | rank << 3 | party;
        W::Set(n, obj::kStatus, status);
        EmuMapWrite8(wram::kCharacterStatusCopy + n, status);
    }
};

// The leader stays on tile (4, 6), and members 5 and 8 move onto it at pixel (0x40, 0x60). The
// refresh also clears the X fraction, empties the slots behind the leader and asks for a new list.
TEST_F(PartyRefresh, ALeaderKeepingTheLowestRankGathersItsParty) {
    Member(3, 1, 0, true);
    Member(5, 1, 1);
    Member(8, 1, 2);
    Member(6, 2, 0);
    W::Place(3, 4, 6, 0xC1, obj::kModePlayer);
    W::Set(3, obj::kXFraction, 0x40);
    W::Place(5, 9, 9, 0x49);
    W::Place(8, 1, 2, 0x51);
    W::Place(6, 11, 11, 0x42);
    // A cell holds twice the number of the object on it, so 6 is object 3, and 0xFF is an empty
    // cell. After the gathering even the leader's own cell is empty.
    W::SetGrid(4, 6, 6);
    W::SetGrid(9, 9, 10);
    W::SetGrid(1, 2, 16);
    W::SetGrid(11, 11, 12);
    W::List({3 * 41, kCamera});
    Slots({3 * 41, 5 * 41, 8 * 41, kNull});
    ObjRefreshPartyObjects();
    for (uint32_t n : {3u, 5u, 8u}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(W::Get16(n, obj::kX), 0x40);
        EXPECT_EQ(W::Get16(n, obj::kY), 0x60);
        EXPECT_EQ(W::Get(n, obj::kXFraction), 0);
    }
    EXPECT_EQ(W::Grid(4, 6), 0xFF);
    EXPECT_EQ(W::Grid(9, 9), 0xFF);
    EXPECT_EQ(W::Grid(1, 2), 0xFF);
    EXPECT_EQ(W::Grid(11, 11), 12);  // another party's character stays
    EXPECT_EQ(W::Get16(6, obj::kX), 11 * 16);
    EXPECT_EQ(W::Get(3, obj::kControl), obj::kModePlayer);
    EXPECT_EQ(SlotWords(), (std::vector<uint32_t>{3 * 41, kNull, kNull, kNull}));
    EXPECT_EQ(wram::kPartyListRebuildPending.Get(), 1);
}

// The new leader takes over the old one's tile, stance and control, here 0x22 in both control
// bytes. The top status bit changes hands in the record and the copy alike: 0xC9 becomes 0x49 and
// 0x41 becomes 0xC1.
TEST_F(PartyRefresh, ALowerRankedMemberTakesTheLead) {
    Member(3, 1, 1, true);
    Member(5, 1, 0);
    W::Place(3, 4, 6, 0xC9, 0x22);
    W::Set(3, obj::kSavedControl, 0x03);
    W::Set(3, obj::kBehaviour, 0x19);
    W::Set(3, obj::kDirection, 2);
    W::Set(3, obj::kFacing, 1);
    W::Set(3, obj::kPose, 0x47);
    W::Set(3, obj::kUpperAttribute, 0x3A);
    W::Set(3, obj::kLowerAttribute, 0x2A);
    W::Place(5, 9, 9, 0x41);
    W::Set(5, obj::kUpperAttribute, 0x04);
    W::Set(5, obj::kLowerAttribute, 0x34);
    W::List({3 * 41});
    ObjRefreshPartyObjects();
    EXPECT_EQ(SlotWords()[0], 5 * 41u);
    EXPECT_EQ(W::Get16(5, obj::kTileX), 4 + 256 * 6);
    // Bits 4 and 5 come from the old leader while bits 1 to 3 stay the character's own: 0x30 out
    // of 0x3A with 0x04 gives 0x34. In the lower attribute, 0x20 out of 0x2A with 0x04 gives 0x24.
    EXPECT_EQ(W::Get(5, obj::kUpperAttribute), 0x34);
    EXPECT_EQ(W::Get(5, obj::kLowerAttribute), 0x24);
    EXPECT_EQ(W::Get(5, obj::kBehaviour), 0x19);
    EXPECT_EQ(W::Get(5, obj::kDirection), 2);
    EXPECT_EQ(W::Get(5, obj::kFacing), 1);
    EXPECT_EQ(W::Get(5, obj::kPose), 0x47);
    EXPECT_EQ(W::Get(5, obj::kControl), 0x22);
    EXPECT_EQ(W::Get(5, obj::kSavedControl), 0x22);
    EXPECT_EQ(W::Get(5, obj::kStatus), 0xC1);
    EXPECT_EQ(W::Get(3, obj::kControl), 0);
    EXPECT_EQ(W::Get(3, obj::kSavedControl), 0);
    EXPECT_EQ(W::Get(3, obj::kStatus), 0x49);
    EXPECT_EQ(EmuMapRead8(wram::kCharacterStatusCopy + 3), 0x49);
    EXPECT_EQ(EmuMapRead8(wram::kCharacterStatusCopy + 5), 0xC1);
}

TEST_F(PartyRefresh, TheSelectionReadsTheCopyNotTheRecord) {
    Member(3, 1, 0, true);
    W::Place(3, 4, 6, 0xC1, obj::kModePlayer);
    W::Place(5, 9, 9, 0x41);            // the record says party 1 ...
    EmuMapWrite8(wram::kCharacterStatusCopy + 5, 0x42);  // ... the copy says party 2
    W::List({3 * 41});
    ObjRefreshPartyObjects();
    // Had the record decided, character 5 would now stand with the leader at pixel 0x40.
    EXPECT_EQ(W::Get16(5, obj::kX), 9 * 16);
}

// With nobody to take the lead, the slots stay as they were, even the stray 82 in the last one,
// and so does the camera's control.
TEST_F(PartyRefresh, WithNoMemberOnlyPositionsCouldChange) {
    // Slot 0 still names another party's character; the list is headed by the camera.
    Member(6, 2, 0);
    W::Place(6, 2, 2, 0x42, 0x05);
    W::Place(48, 7, 7, 0xC0, obj::kModePlayer);
    W::List({kCamera});
    Slots({6 * 41, kNull, kNull, 82});
    EmuMapWrite8(wram::kCharacterStatusCopy + 48, 0x5A);  // beyond the 16-byte copy
    ObjRefreshPartyObjects();
    EXPECT_EQ(W::Get(6, obj::kControl), 0x05);
    EXPECT_EQ(W::Get(6, obj::kStatus), 0x42);
    EXPECT_EQ(W::Get(48, obj::kControl), obj::kModePlayer);
    EXPECT_EQ(SlotWords(), (std::vector<uint32_t>{6 * 41, kNull, kNull, 82}));
    EXPECT_EQ(EmuMapRead8(wram::kCharacterStatusCopy + 48), 0x5A);
}

// The camera can head the list and hand over its control, but it is not among the 16 characters
// with a status copy. Its record loses the top bit, 0xC0 to 0x40, while the byte at copy + 48 must
// stay.
TEST_F(PartyRefresh, TheCameraHeadingTheListHasNoCopyByte) {
    Member(5, 1, 0);
    W::Place(48, 7, 7, 0xC0, obj::kModePlayer);
    W::Place(5, 1, 1, 0x41);
    W::List({kCamera});
    EmuMapWrite8(wram::kCharacterStatusCopy + 48, 0x5A);
    ObjRefreshPartyObjects();
    EXPECT_EQ(SlotWords()[0], 5 * 41u);
    EXPECT_EQ(W::Get(5, obj::kControl), obj::kModePlayer);
    EXPECT_EQ(W::Get(48, obj::kStatus), 0x40);
    EXPECT_EQ(EmuMapRead8(wram::kCharacterStatusCopy + 48), 0x5A);
    EXPECT_EQ(EmuMapRead8(wram::kCharacterStatusCopy + 5), 0xC1);
}

}  // namespace

}  // namespace party_list_test
