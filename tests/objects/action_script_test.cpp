// Action-script commands: one row per command byte on scripts planted in ROM, the places
// the game patches, jumps across banks, the random choices and the visit cap.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/objects/action_script.h"
#include "game/objects/object_pass.h"
#include "game/objects/party_objects.h"
#include "native/random_table.h"
#include "support/field_objects.h"

namespace action_script_test {

namespace {

using W = FieldObjectWorld;
// Jump tests also plant bytes a few addresses before and after this point, such as kAt - 4 for a
// backward jump, so scripts must keep to short distances around it.
constexpr uint32_t kAt = 0xFB2000;
constexpr uint32_t kMarkerFlag = 0xFF;  // event flag 255: set by the marker after each command
// Four bytes long, so a script that runs through the marker leaves its pointer at the end of the
// tested command plus 4. Several pointer checks below rely on that length.
const std::string kMarker = "E1FFE005";  // set flag 255, then wait 5 (ends the visit)

// Holds a small object world with a leader (object 1) and a scripted map object (object 16). Tests
// plant hex bytes with GiveScript, run single visits with Visit, then read the object's fields,
// its script pointer and the event flags. gtest builds a new fixture for each test, but rows
// looped inside one test share its state, so those loops reset what they depend on.
class ActionScript : public ::testing::Test {
protected:
    FieldObjectWorld world_;
    void SetUp() override {
        W::Place(1, 0, 0, 0x00);  // the leader, out of the way
        W::Place(16, 3, 5, 0xC0, obj::kModeScript);
        W::List({W::Offset(1), W::Offset(16)});
    }
    // Runs the interpreter once for one object, without the rest of the object pass. The object's
    // offset goes into both the current-object variable and register Y before the call.
    static void Visit(uint32_t n = 16) {
        wram::kCurrentObject.Set(W::Offset(n));
        EmuSetY(W::Offset(n));
        ObjRunActionScript();
    }
    // Flag 255 lies in byte 255 / 8 = 31 of the flags, at bit 255 & 7 = 7, hence the mask 0x80.
    static bool MarkerSet() { return (EmuMapRead8(kEmuEventFlags + kMarkerFlag / 8) & 0x80) != 0; }
};

// Each row runs its command followed by the marker. If the command lets the visit go on, the
// marker runs too and sets its flag; if the command ends the visit, the flag stays clear and the
// pointer rests right after the command.
TEST_F(ActionScript, EveryCommandByte) {
    struct Row {
        std::string bytes;
        uint32_t length;  // bytes the pointer advances when the visit ends on the command
        // True when the interpreter reads the next command in the same visit.
        bool goesOn;
        std::function<void()> check;
    };
    // Builds a check for a single byte field of object 16. The inner lambda captures by value
    // because it is called long after this call has returned.
    const auto field = [](uint32_t f, uint32_t v) { return [f, v] { EXPECT_EQ(W::Get(16, f), v) << f; }; };
    const Row rows[] = {
        {"00", 1, true, field(obj::kPose, 0x00)},
        {"7F", 1, true, field(obj::kPose, 0x7F)},
        {"80", 1, false, [] {  // up, one tile: the step starts at once
             EXPECT_EQ(W::Get(16, obj::kDirection), 1);
             EXPECT_EQ(W::Get(16, obj::kFacing), 0);
             EXPECT_EQ(W::Get(16, obj::kSteps), 0);
         }},
        {"9F", 1, false, [] {  // left, eight tiles, one started
             // 0x9F has low bits 3, matching facing 3 and direction 4 (directions count from 1).
             // The next three bits hold 7, one less than the eight tiles, and 7 steps remain once
             // the first has started.
             EXPECT_EQ(W::Get(16, obj::kDirection), 4);
             EXPECT_EQ(W::Get(16, obj::kFacing), 3);
             EXPECT_EQ(W::Get(16, obj::kSteps), 7);
         }},
        {"A4", 1, false, [] {  // up, half right: no grid test
             // The bytes from 0xA0 continue the direction codes at 5: 0xA0 gives 5, 0xA4 gives 9
             // and 0xAB gives 16.
             EXPECT_EQ(W::Get(16, obj::kDirection), 9);
             EXPECT_EQ(W::Get(16, obj::kFacing), 0);
             EXPECT_EQ(W::Get(16, obj::kSteps), 0);
         }},
        {"A0", 1, false, [] { EXPECT_EQ(W::Get(16, obj::kDirection), 5); EXPECT_EQ(W::Get(16, obj::kFacing), 1); }},
        {"AB", 1, false, [] { EXPECT_EQ(W::Get(16, obj::kDirection), 16); EXPECT_EQ(W::Get(16, obj::kFacing), 0); }},
        {"AC", 1, true, [] { EXPECT_EQ(W::Get(16, obj::kDirection), 0); EXPECT_EQ(W::Get(16, obj::kSteps), 0); }},
        {"AF", 1, true, [] { EXPECT_EQ(W::Get(16, obj::kDirection), 0); EXPECT_EQ(W::Get(16, obj::kFacing), 3); }},
        {"B0", 1, true, field(obj::kSpeedLevel, 2)},
        {"BF", 1, true, field(obj::kSpeedLevel, 2)},
        {"C0", 1, true, field(obj::kSpeedLevel, 0)},
        {"C5", 1, true, field(obj::kSpeedLevel, 5)},
        {"C6", 1, true, field(obj::kBehaviour, 0x89)},
        {"C7", 1, true, field(obj::kBehaviour, 0x88)},
        {"C803", 2, true, field(obj::kBehaviour, 0x8E)},
        {"C9E3", 2, true, field(obj::kBehaviour, 0xE8)},
        {"CC", 1, true, [] { EXPECT_EQ(W::Get(16, obj::kFacing), 0); EXPECT_EQ(W::Get(16, obj::kPose), 0x04); }},
        {"CD", 1, true, [] { EXPECT_EQ(W::Get(16, obj::kFacing), 1); EXPECT_EQ(W::Get(16, obj::kPose), 0x47); }},
        {"CE", 1, true, [] { EXPECT_EQ(W::Get(16, obj::kFacing), 2); EXPECT_EQ(W::Get(16, obj::kPose), 0x01); }},
        {"CF", 1, true, [] { EXPECT_EQ(W::Get(16, obj::kFacing), 3); EXPECT_EQ(W::Get(16, obj::kPose), 0x07); }},
        {"DC", 1, true, field(obj::kJump, 0x0F)},
        {"DD", 1, true, field(obj::kJump, 0x5F)},
        {"E000", 2, false, [] { EXPECT_EQ(W::Get(16, obj::kWait), 0); EXPECT_EQ(W::Get16(16, obj::kXSpeed), 0); }},
        {"E007", 2, false, field(obj::kWait, 7)},
        {"E10A", 2, true, [] { EXPECT_EQ(EmuMapRead8(0x02001E81), 0x04); }},
        {"E20A", 2, true, [] { EXPECT_EQ(EmuMapRead8(0x02001EA1), 0x04); }},
        {"E30A", 2, true, [] { EXPECT_EQ(EmuMapRead8(0x02001EC1), 0x04); }},
        {"E40A", 2, true, [] { EXPECT_EQ(EmuMapRead8(0x02001E81), 0xFB); }},
        {"E50A", 2, true, [] { EXPECT_EQ(EmuMapRead8(0x02001EA1), 0xFB); }},
        {"E60A", 2, true, [] { EXPECT_EQ(EmuMapRead8(0x02001EC1), 0xFB); }},
        {"F9341202", 4, false, [] {
             EXPECT_EQ(wram::kEventAddressLow.Get(), 0x34);
             EXPECT_EQ(wram::kEventAddressMid.Get(), 0x12);
             // The bank operand counts from 0xFA, so 0x02 becomes 0xFC.
             EXPECT_EQ(wram::kEventAddressHigh.Get(), 0xFC);
             EXPECT_EQ(wram::kEventDepthOffset.Get(), 3);
         }},
        {"FF", 0, false, [] {
             // The end command clears the pointer instead of advancing it, which is why the common
             // pointer check in run leaves this row out.
             EXPECT_EQ(W::Pointer(16), 0u);
             EXPECT_EQ(W::Get(16, obj::kControl) & 0x0F, 0);
             EXPECT_EQ(W::Get16(16, obj::kXSpeed), 0);
         }},
    };
    // Bytes that are stepped over as one-byte commands without changing behaviour or pose. The
    // loop adds the run from 0xE7 to 0xF8.
    std::vector<std::string> nothing = {"CA", "CB", "D2", "D3", "D4", "D6", "D8", "D9", "DA", "DB", "DE", "DF", "FE"};
    for (int b = 0xE7; b <= 0xF8; ++b) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", b);
        nothing.push_back(hex);
    }
    // Puts object 16 into a known state, runs one script for one visit and compares the result.
    // Everything a row may change has to be reset here, or one row would leak into the next.
    auto run = [](const std::string& bytes, uint32_t length, bool goesOn, const std::function<void()>& check) {
        SCOPED_TRACE(bytes);
        // The behaviour rows build on this start value. C803 puts its operand into bits 1 and 2,
        // so 0x88 becomes 0x8E; C9E3 replaces the top three bits, giving 0xE8.
        W::Set(16, obj::kBehaviour, 0x88);
        W::Set(16, obj::kSpeedLevel, 2);
        W::Set(16, obj::kPose, 0x55);
        W::Set(16, obj::kFacing, 3);
        W::Set(16, obj::kDirection, 0);
        // A wait left over from an earlier row would use up the visit before the new command is
        // read.
        W::Set(16, obj::kWait, 0);
        // A nonzero speed, so that the wait and end rows can show that it is cleared.
        W::Set16(16, obj::kXSpeed, 0x40);
        // The clear commands start from set bits, the others from clear ones.
        const bool clears = bytes.size() == 4 && bytes[0] == 'E' && bytes[1] >= '4' && bytes[1] <= '6';
        // Flag 10 is bit 2 of byte 1 in each of the three flag groups. Setting it turns 0x00 into
        // 0x04; clearing it turns 0xFF into 0xFB, which also shows that the neighbouring bits
        // stay.
        for (uint32_t a : {0x02001E81u, 0x02001EA1u, 0x02001EC1u}) EmuMapWrite8(a, clears ? 0xFF : 0x00);
        EmuMapWrite8(kEmuEventFlags + kMarkerFlag / 8, 0);
        // With any other event address the start-event row would wait instead of storing its
        // operands.
        W::StartEvent(0xFA0000);
        PendingReset();
        W::GiveScript(16, kAt, bytes + kMarker);
        Visit();
        EXPECT_EQ(MarkerSet(), goesOn);
        const uint32_t size = static_cast<uint32_t>(bytes.size() / 2);
        if (goesOn) {
            // For C803 this is kAt + 2 + 4: the command's two bytes, then the marker's four.
            EXPECT_EQ(W::Pointer(16), kAt + size + 4);
        } else if (bytes != "FF") {
            EXPECT_EQ(W::Pointer(16), kAt + length);
        }
        check();
    };
    for (const Row& r : rows) run(r.bytes, r.length, r.goesOn, r.check);
    for (const std::string& b : nothing)
        run(b, 1, true, [] { EXPECT_EQ(W::Get(16, obj::kBehaviour), 0x88); EXPECT_EQ(W::Get(16, obj::kPose), 0x55); });
}

// With a wait of 2, the first visit stores the count, the next two use it up without reading a
// command, and the fourth reads 0x12 and then the end.
TEST_F(ActionScript, AWaitCountsVisitsThenTheNextCommandIsRead) {
    W::GiveScript(16, kAt, "E002" "12" "FF");
    Visit();
    EXPECT_EQ(W::Get(16, obj::kWait), 2);
    Visit();
    Visit();
    EXPECT_EQ(W::Get(16, obj::kPose), 0);
    EXPECT_EQ(W::Pointer(16), kAt + 2);
    Visit();
    EXPECT_EQ(W::Get(16, obj::kPose), 0x12);
    EXPECT_EQ(W::Pointer(16), 0u);
}

TEST_F(ActionScript, JumpsCarryAcrossTheBank) {
    // Distances count from the jump command's own address, not from the byte after it: 0xFB1000
    // with FD05 lands on 0xFB1005. The sum runs over the full 24 bits, so 0xFBFFFE + 5 gives
    // 0xFC0003 and 0xFC0001 - 3 gives 0xFBFFFE.
    const struct { uint32_t at; std::string bytes; uint32_t target; } cases[] = {
        {0xFB1000, "FD05", 0xFB1005},
        {0xFB1000, "FC03", 0xFB0FFD},
        {0xFBFFFE, "FD05", 0xFC0003},
        {0xFC0001, "FC03", 0xFBFFFE},
        {0xFBFFFF, "FD", 0xFC0003},  // the operand itself lies in the next bank
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.at);
        EmuMapWrite8(kEmuEventFlags + kMarkerFlag / 8, 0);
        W::GiveScript(16, c.at, c.bytes);
        if (c.bytes == "FD") W::PlantScript(0xFC0000, "04");
        // In the backward bank case the target 0xFBFFFE fills up to 0xFC0000, just before the jump
        // at 0xFC0001. The usual four-byte marker would overwrite that jump.
        W::PlantScript(c.target, "E1FFFF");  // three bytes: clear of the jump itself
        Visit();
        EXPECT_TRUE(MarkerSet());  // the target is read in the same visit
        EXPECT_EQ(W::Get(16, obj::kControl) & 0x0F, 0);
    }
}

TEST_F(ActionScript, RandomJumpsSkipBelow0x80AndJumpFrom0x80) {
    // Finds table positions holding the two values on either side of the threshold, so the draw
    // can be steered to each outcome.
    int index7F = -1, index80 = -1;
    for (int i = 0; i < 256; ++i) {
        if (RandomTable[i] == 0x7F) index7F = i;
        if (RandomTable[i] == 0x80) index80 = i;
    }
    ASSERT_GE(index7F, 0);
    ASSERT_GE(index80, 0);
    // A jump not taken continues behind the two-byte command. A taken one counts from the
    // command's address, back for FA and forward for FB.
    const struct { std::string bytes; int index; uint32_t next; } cases[] = {
        {"FA04", index7F, kAt + 2},
        {"FA04", index80, kAt - 4},
        {"FB06", index7F, kAt + 2},
        {"FB06", index80, kAt + 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes + " " + std::to_string(c.index));
        EmuMapWrite8(kEmuEventFlags + kMarkerFlag / 8, 0);
        // The index is advanced before the table is read, so it starts one below the wanted entry.
        wram::kFieldRandomIndex.Set(c.index - 1);
        W::GiveScript(16, kAt, c.bytes);
        W::PlantScript(c.next, kMarker);
        Visit();
        EXPECT_TRUE(MarkerSet());
        EXPECT_EQ(W::Pointer(16), c.next + 4);
    }
}

TEST_F(ActionScript, StartingAnEventWaitsForAContactOrARunningEvent) {
    const struct { const char* what; uint8_t contact; uint32_t event; } cases[] = {
        {"a contact is pending", 1, 0xFA0000},
        {"an event runs", 0, 0xFA0040},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        wram::kPartyContactRequest.Set(c.contact);
        W::StartEvent(c.event);
        W::GiveScript(16, kAt, "F9341200FF");
        Visit();
        Visit();
        EXPECT_EQ(W::Pointer(16), kAt);  // tried again on every visit
        EXPECT_EQ(wram::kEventAddressLow.Get(), c.event & 0xFF);
        // Both causes are lifted together, after which the same command goes through on the next
        // visit.
        wram::kPartyContactRequest.Set(0);
        W::StartEvent(0xFA0000);
        Visit();
        EXPECT_EQ(W::Pointer(16), kAt + 4);
        EXPECT_EQ(wram::kEventAddressMid.Get(), 0x12);
    }
}

TEST_F(ActionScript, ShowAndHideKeepTheStatusCopy) {
    // A character (object 3) shown, then hidden: the copy follows bit 7.
    W::Place(3, 6, 6, 0x41, obj::kModeScript);
    W::Set(3, obj::kBehaviour, 0x06);
    W::Set(3, obj::kUpperAttribute, 0x3E);
    W::Set(3, obj::kLowerAttribute, 0x3E);
    // The copy starts with low bits that differ from the status byte. Ending at 0x89 rather than
    // 0xC1 proves that only bit 7 is carried over.
    EmuMapWrite8(wram::kCharacterStatusCopy + 3, 0x09);
    W::GiveScript(3, kAt, "D0" "E001");
    Visit(3);
    EXPECT_EQ(W::Get(3, obj::kStatus), 0xC1);
    EXPECT_EQ(W::Get(3, obj::kBehaviour), 0x00);
    EXPECT_EQ(W::Get(3, obj::kUpperAttribute), 0x2E);
    EXPECT_EQ(W::Get(3, obj::kLowerAttribute), 0x2E);
    EXPECT_EQ(EmuMapRead8(wram::kCharacterStatusCopy + 3), 0x89);

    // Hide frees the cell whoever holds it (unlike the pass), ends the script's mode but
    // not the visit.
    W::SetGrid(6, 6, 40);
    W::Set(3, obj::kSavedControl, 0x03);
    W::GiveScript(3, kAt, "D1" "12" "FF");
    Visit(3);
    EXPECT_EQ(W::Get(3, obj::kStatus), 0x41);
    EXPECT_EQ(W::Grid(6, 6), 0xFF);
    EXPECT_EQ(W::Get(3, obj::kControl) & 0x0F, 0);
    EXPECT_EQ(W::Get(3, obj::kSavedControl), 0);
    // The pose command behind the hide command ran, so the visit went on.
    EXPECT_EQ(W::Get(3, obj::kPose), 0x12);
    EXPECT_EQ(EmuMapRead8(wram::kCharacterStatusCopy + 3), 0x09);

    // Show on a shown object changes nothing; a map object has no copy byte.
    W::Set(16, obj::kBehaviour, 0x06);
    W::GiveScript(16, kAt, "D0" "E001");
    Visit();
    EXPECT_EQ(W::Get(16, obj::kBehaviour), 0x06);
}

TEST_F(ActionScript, PlaceCommandsFreeTheOldCellAndEndTheVisit) {
    W::SetGrid(3, 5, 40);  // held by another object: freed all the same
    W::GiveScript(16, kAt, "D50A04" "12");
    Visit();
    EXPECT_EQ(W::Grid(3, 5), 0xFF);
    // Operands are tiles of 16 pixels: 0x0A becomes 0xA0 and 0x04 becomes 0x40.
    EXPECT_EQ(W::Get16(16, obj::kX), 0xA0);
    EXPECT_EQ(W::Get16(16, obj::kY), 0x40);
    EXPECT_EQ(W::Pointer(16), kAt + 3);
    EXPECT_EQ(W::Get(16, obj::kPose), 0);
    EXPECT_EQ(W::Get(16, obj::kTileX), 0x0A);  // the tile follows the new position
    EXPECT_EQ(W::Get(16, obj::kTileY), 0x04);

    W::Set16(1, obj::kX, 0x70);
    W::Set16(1, obj::kY, 0x90);
    W::Set(16, obj::kXFraction, 0x33);
    // The cell to free is found from these tile fields, so they and the grid entry below must name
    // the same cell. The new position is then taken from the leader.
    W::Set(16, obj::kTileX, 0x0A);
    W::Set(16, obj::kTileY, 0x04);
    W::SetGrid(0x0A, 0x04, 32);
    W::GiveScript(16, kAt, "D7" "12");
    Visit();
    EXPECT_EQ(W::Grid(0x0A, 0x04), 0xFF);
    EXPECT_EQ(W::Get16(16, obj::kX), 0x70);
    EXPECT_EQ(W::Get16(16, obj::kY), 0x90);
    EXPECT_EQ(W::Get(16, obj::kXFraction), 0);
    EXPECT_EQ(W::Pointer(16), kAt + 1);
}

// These changes depend on the address a command is read from. Rows one byte further on, at
// 0xFA5726 and 0xFD4508, run the same bytes and must leave the behaviour as it was.
TEST_F(ActionScript, FixesAtTheirScriptAddresses) {
    struct Case {
        uint32_t at;
        std::string bytes;
        std::function<void()> arrange;
        std::function<void()> check;
    };
    const Case cases[] = {
        {0xFA5725, "E001", [] { W::Set(16, obj::kSteps, 4); W::Set(16, obj::kDirection, 0); W::Set(16, obj::kBehaviour, 0x07); },
         [] { EXPECT_EQ(W::Get(16, obj::kBehaviour), 0x01); }},
        {0xFA5726, "E001", [] { W::Set(16, obj::kSteps, 4); W::Set(16, obj::kDirection, 0); W::Set(16, obj::kBehaviour, 0x07); },
         [] { EXPECT_EQ(W::Get(16, obj::kBehaviour), 0x07); }},
        {0xFD453C, "A4", [] { W::Set(16, obj::kBehaviour, 0x03); }, [] { EXPECT_EQ(W::Get(16, obj::kBehaviour), 0x05); }},
        {0xFD4507, "DC", [] { W::Set(16, obj::kBehaviour, 0x03); }, [] { EXPECT_EQ(W::Get(16, obj::kBehaviour), 0x05); }},
        {0xFD4508, "DC", [] { W::Set(16, obj::kBehaviour, 0x03); }, [] { EXPECT_EQ(W::Get(16, obj::kBehaviour), 0x03); }},
        {0xFABE7C, "D50102", [] { W::Set(16, obj::kBehaviour, 0x03); }, [] { EXPECT_EQ(W::Get(16, obj::kBehaviour), 0x05); }},
        {0xFD1189, "D0", [] { W::Set16(16, obj::kY, 0x50); }, [] { EXPECT_EQ(W::Get16(16, obj::kY), 0x60); }},
        {0xFD118F, "D0", [] { W::Set16(16, obj::kY, 0x50); }, [] { EXPECT_EQ(W::Get16(16, obj::kY), 0x60); }},
        {0xFD1258, "D0", [] { W::Set16(16, obj::kY, 0x50); }, [] { EXPECT_EQ(W::Get16(16, obj::kY), 0x60); }},
        {0xFD125E, "D0", [] { W::Set16(16, obj::kY, 0x50); }, [] { EXPECT_EQ(W::Get16(16, obj::kY), 0x60); }},
        {0xFD976D, "D51203", [] {}, [] { EXPECT_EQ(W::Get16(16, obj::kX), 0x150); EXPECT_EQ(W::Get16(16, obj::kY), 0x30); }},
        {0xFD976D, "D51203", [] { EmuMapWrite8(kEmuEventFlags + 0x1A4 / 8, 1 << (0x1A4 & 7)); },
         [] { EXPECT_EQ(W::Get16(16, obj::kX), 0x120); EXPECT_EQ(W::Get16(16, obj::kY), 0x30); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.at << " " << c.bytes);
        // Clears all three groups of 32 flag bytes, so that flag 0x1A4 is set only where a row
        // arranges it. That flag decides whether the object lands at 0x120, as its operand 0x12
        // says, or three tiles further right at 0x150.
        std::memset(EmuMemory::WorkRam() + (kEmuEventFlags - kEmuWorkRamBase), 0, 96);
        W::Place(16, 3, 5, 0xC0, obj::kModeScript);
        W::GiveScript(16, c.at, c.bytes + "E001");
        // Must follow Place and GiveScript, so that the arranged values are the ones the visit
        // sees.
        c.arrange();
        Visit();
        c.check();
    }
}

// Without the cap these scripts would hang the test rather than fail it. The cut leaves the object
// in script mode, so a later visit can carry on.
TEST_F(ActionScript, AVisitThatNeverEndsIsCutShort) {
    W::GiveScript(16, kAt, "FD00");
    Visit();  // returns: at most the capped number of commands
    EXPECT_EQ(W::Pointer(16), kAt);
    W::GiveScript(16, kAt, "12" "FC01");  // a loop of two commands
    Visit();
    EXPECT_EQ(W::Get(16, obj::kPose), 0x12);
    EXPECT_EQ(W::Get(16, obj::kControl) & 0x0F, obj::kModeScript);
}

TEST_F(ActionScript, TheLeaderAndTheCameraMoveTheScrollOnWaitAndEnd) {
    for (uint32_t n : {1u, 48u}) {
        SCOPED_TRACE(n);
        PendingReset();
        W::Place(n, 2, 2, 0xC1, obj::kModeScript);
        // The view follows (to a stop: the scroll limits are 0) on the wait and on the end.
        EmuMapWrite16(0x02000073, 0x5555);
        W::GiveScript(n, kAt, "E001");
        Visit(n);
        EXPECT_EQ(EmuMapRead16(0x02000073), 0);
        // Planted again so that the end command has to clear it by itself, not profit from the
        // wait before.
        EmuMapWrite16(0x02000073, 0x5555);
        W::GiveScript(n, kAt, "FF");
        Visit(n);
        EXPECT_EQ(EmuMapRead16(0x02000073), 0);
    }
}

}  // namespace

}  // namespace action_script_test
