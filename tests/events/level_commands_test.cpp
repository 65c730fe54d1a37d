// Character level, object and party commands 0x77-0x7F and 0x82 from assembled scripts.
#include "event_test_support.h"
#include "support/character_tables.h"

namespace level_commands_test {

namespace {

// Sixteen 37-byte records take 0x250 bytes, so an index of 16 would land at 0x02001850, directly
// behind the last of them.
constexpr uint32_t kRecords = 0x02001600, kRecordSize = 37;
constexpr uint32_t kMask = 0x02001EDE;
constexpr uint32_t kGrid = 0x02002000;
constexpr uint32_t kMarkedParty = 0x0200055D;

// Fixture for commands run from small assembled scripts. SetUp plants experience steps and HP and
// MP gains by formula, so the tests can work out expected totals by hand instead of depending on
// the game's own tables. Character(c) addresses the 37-byte level records, while Record(n)
// addresses the separate field object records.
class LevelCommands : public EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        // 0xFF marks a free tile. The fill covers 64 rows of 256 cells, so the cells a test plants
        // stand out and a vacated one can be recognised.
        std::memset(EmuResolve(kGrid), 0xFF, 0x4000);
        std::vector<uint16_t> steps(98);
        // The tables hold 98 entries, one for each step from level 1 to level 99. Index 9 gives 19
        // HP and 1 MP, index 10 gives 20 HP and 2 MP.
        for (uint32_t k = 0; k < 98; ++k) steps[k] = static_cast<uint16_t>(50 + k), hp_[k] = 10 + k, mp_[k] = 1 + k % 3;
        chartables::PlantExperienceSteps(steps);
        chartables::PlantHpGains(hp_);
        chartables::PlantMpGains(mp_);
    }
    // The appended FF stops the script and the pointer stays on it, so its distance from the base
    // is the number of bytes the command took. `length` counts the opcode.
    void Run(const std::string& command, uint32_t length) {
        Load(command + "\nFF");
        EvtRunEventScript();
        EXPECT_EQ(Pointer(), kScriptBase + length) << command;
    }
    static uint32_t Character(uint32_t c) { return kRecords + kRecordSize * c; }
    // Total experience for a level is eight times the sum of the steps below it. Level 12 sums
    // indexes 0 to 10, 605 in all, which gives 4840. Levels 0 and 1 both give 0.
    static uint32_t ExperienceAt(uint32_t level) {
        uint32_t sum = 0;
        for (uint32_t k = 0; k + 1 < level; ++k) sum += 50 + k;
        return 8 * sum;
    }
    // Experience is a 24-bit value stored low byte first at record bytes 17 to 19.
    static uint32_t Experience(uint32_t c) {
        return Byte(Character(c) + 17) | Byte(Character(c) + 18) << 8 | Byte(Character(c) + 19) << 16;
    }
    // Mask 0x0003 selects these two characters. With both at the same level the average needs no
    // rounding, and the character being raised stays outside it.
    static void SetAverage(uint8_t level) {  // characters 0 and 1 at `level`
        EmuMapWrite16(kMask, 0x0003);
        EmuMapWriteByte(Character(0) + 8, level);
        EmuMapWriteByte(Character(1) + 8, level);
    }
    std::vector<uint8_t> hp_ = std::vector<uint8_t>(98), mp_ = std::vector<uint8_t>(98);
};

TEST_F(LevelCommands, RaiseToTheAverageLevel) {
    struct Case {
        uint8_t level, average;
        uint16_t maxHp, maxMp;
        uint8_t levelAfter;
        uint16_t maxHpAfter, maxMpAfter;
        // True when the character's level did not exceed the average: current HP and MP are then
        // filled to the new maximums and the ability byte is set to 0xFF. In the capped row, 9000
        // HP plus all 98 gains (5733) would be 14733, so 9999 is stored.
        bool refilled;
    } const cases[] = {
        // Levels 10 -> 12 add the gains at indexes 9 and 10; bits 14-15 end up clear.
        {10, 12, 0xC064, 0x8032, 12, 100 + 19 + 20, 50 + 1 + 2, true},
        {12, 12, 0xC064, 0x8032, 12, 100, 50, true},  // equal: no gain, bits still cleared
        {13, 12, 0xC064, 0x8032, 13, 0xC064, 0x8032, false},  // below: only the experience
        {1, 99, 9000, 900, 99, 9999, 999, true},       // capped
        // Level 0 would start the sum past every index it then runs to; nothing is added.
        {0, 5, 0x4123, 0x4045, 5, 0x0123, 0x0045, true},
    };
    for (const Case& c : cases) {
        SetAverage(c.average);
        const uint32_t r = Character(3);
        EmuMapWriteByte(r, 5);
        EmuMapWriteByte(r + 8, c.level);
        // The current HP of 7 and MP of 3 match no expected maximum, so a refill cannot be
        // mistaken for an untouched value.
        EmuMapWrite16(r + 9, 7);
        EmuMapWrite16(r + 11, c.maxHp);
        EmuMapWrite16(r + 13, 3);
        EmuMapWrite16(r + 15, c.maxMp);
        EmuMapWriteByte(0x02001D28, 0);
        Run("77 03", 2);
        EXPECT_EQ(Byte(r + 8), c.levelAfter) << int(c.level);
        EXPECT_EQ(EmuMapRead16(r + 11), c.maxHpAfter) << int(c.level);
        EXPECT_EQ(EmuMapRead16(r + 15), c.maxMpAfter) << int(c.level);
        EXPECT_EQ(EmuMapRead16(r + 9), c.refilled ? c.maxHpAfter : 7) << int(c.level);
        EXPECT_EQ(EmuMapRead16(r + 13), c.refilled ? c.maxMpAfter : 3) << int(c.level);
        EXPECT_EQ(Byte(0x02001D28), c.refilled ? 0xFF : 0) << "abilities";
        EXPECT_EQ(Experience(3), ExperienceAt(c.levelAfter)) << int(c.level);
    }
}

TEST_F(LevelCommands, NoCharacterNoChange) {
    // An absent list member names a 17th record past the 16: 0x77 and 0x7F write nothing.
    SetAverage(40);
    std::vector<uint8_t> before(0x300);
    // The XOR with the index varies the bytes, so that a stray write of one repeated value would
    // show even over memory that was uniform.
    for (uint32_t i = 0; i < before.size(); ++i) before[i] = Byte(kRecords + 0x250 + i) ^ static_cast<uint8_t>(i);
    for (uint32_t i = 0; i < before.size(); ++i) EmuMapWriteByte(kRecords + 0x250 + i, before[i]);
    // Entry 2 is the one the 0x7F command below asks for. Giving it real letters makes a wrongly
    // stored name visible.
    chartables::PlantName(2, {0x41, 0x42, 0x43, 0x44, 0x45, 0x46});
    Run("77 34", 2);
    Run("7F 34 02", 3);
    for (uint32_t i = 0; i < before.size(); ++i) ASSERT_EQ(Byte(kRecords + 0x250 + i), before[i]) << i;
}

// Commands 0x78 and 0x36 set and clear bit 4 of object byte 21, and 0x7C and 0x7D do the same for
// bit 6. The starting values 0x01 and 0xFF show that the other bits survive.
TEST_F(LevelCommands, ControlByteBits) {
    struct Case {
        const char* command;
        uint8_t before, after;
    } const cases[] = {
        {"78 04", 0x01, 0x11}, {"36 04", 0xFF, 0xEF}, {"7C 04", 0x01, 0x41}, {"7D 04", 0xFF, 0xBF},
    };
    for (const Case& c : cases) {
        EmuMapWriteByte(Record(4) + 21, c.before);
        Run(c.command, 2);
        EXPECT_EQ(Byte(Record(4) + 21), c.after) << c.command;
    }
    // At 0xFD56C3 with flags 418 and 419 clear, 0x78 skips itself and the next 4 bytes.
    struct Port {
        uint8_t flags;  // bits 2 and 3 of 0x02001EB4: flags 418 and 419
        uint8_t after;
        uint32_t next;
    } const ports[] = {{0x00, 0x01, 0xFD56C9}, {0x04, 0x11, 0xFD56C5}, {0x08, 0x11, 0xFD56C5}};
    for (const Port& p : ports) {
        EmuMapWriteByte(Record(4) + 21, 0x01);
        EmuMapWriteByte(0x02001EB4, p.flags);
        // Five stops are needed: the normal path halts on the first at 0xFD56C5, and the skipping
        // path on the fifth at 0xFD56C9.
        evtasm::AssembleAndPlant(0xFD56C3, "78 04\nFF\nFF\nFF\nFF\nFF");
        EvtSetScriptPointer(0xFD56C3);
        EvtRunEventScript();
        EXPECT_EQ(Byte(Record(4) + 21), p.after) << int(p.flags);
        EXPECT_EQ(Pointer(), p.next) << int(p.flags);
    }
}

TEST_F(LevelCommands, PartyMapAndEventBytes) {
    // Bits 0-2 hold the party and bit 6 presence. Object 1 is in party 2 but absent, objects 3 and
    // 4 carry extra bits that must not matter, and object 16 would match but lies past the 16
    // character objects.
    const uint8_t status[16] = {0x42, 0x02, 0x41, 0xC2, 0x4A, 0x43};
    for (uint32_t n = 0; n < 17; ++n) {
        SetObjectParty(n, n < 16 ? status[n] : 0x42);
        EmuMapWrite16(Record(n) + 38, 0x1111);
    }
    Run("79 02 34 12", 4);
    for (uint32_t n = 0; n < 17; ++n) {
        const bool moved = n == 0 || n == 3 || n == 4;
        EXPECT_EQ(EmuMapRead16(Record(n) + 38), moved ? 0x1234 : 0x1111) << n;
    }
    Run("7A 07 A1 B2 C3", 5);
    EXPECT_EQ(Byte(Record(7) + 34), 0xA1);
    EXPECT_EQ(Byte(Record(7) + 35), 0xB2);
    EXPECT_EQ(Byte(Record(7) + 36), 0xC3);
}

TEST_F(LevelCommands, MarkedParty) {
    // The party number stored here is what both 0x7B runs below return to, so this command has to
    // come first.
    Run("82", 1);
    EXPECT_EQ(Byte(kMarkedParty), 1);
    // Party 1 has character 2 in use; party 3 character 5.
    for (uint32_t n = 0; n < 16; ++n) SetObjectParty(n, 0);
    SetObjectParty(2, 0x41);
    SetObjectParty(5, 0x43);
    // The same party: only the split hold ends; no switch touches the leader slot.
    wram::kCurrentParty.Set(1);
    // 0x1234 is a sentinel: a party switch would overwrite this slot with a leader's record
    // offset.
    EmuMapWrite16(wram::kPartyObjectSlots, 0x1234);
    Run("7B", 1);
    EXPECT_EQ(wram::kCurrentParty.Get(), 1);
    EXPECT_EQ(EmuMapRead16(wram::kPartyObjectSlots), 0x1234);
    // Another: the party number before it, then the switch steps to it and its member leads.
    wram::kCurrentParty.Set(3);
    EmuMapWrite16(wram::kPartyObjectSlots, wram::kFieldObjectRecordSize * 5);
    wram::kActiveLeader.Set(wram::kFieldObjectRecordSize * 5);
    Run("7B", 1);
    EXPECT_EQ(wram::kCurrentParty.Get(), 1);
    // Slots hold byte offsets into the object records, so two record sizes means object 2, the
    // member of party 1.
    EXPECT_EQ(EmuMapRead16(wram::kPartyObjectSlots), wram::kFieldObjectRecordSize * 2);
}

TEST_F(LevelCommands, PlaceTheCurrentPartyOnATile) {
    // Objects 0 and 2 are party 1; object 1 is party 2; object 5 is party 1 but absent.
    SetObjectParty(0, 0x41);
    SetObjectParty(1, 0x42);
    SetObjectParty(2, 0xC1);
    SetObjectParty(5, 0x01);
    // An object's own grid cell holds twice its index. The extra 5 in the position puts it off the
    // tile boundary, and byte 2 is made nonzero, so the checks can tell that both were reset.
    auto place = [](uint32_t n, uint8_t x, uint8_t y, uint8_t cell) {
        EmuMapWriteByte(Record(n) + 19, x);
        EmuMapWriteByte(Record(n) + 20, y);
        EmuMapWriteByte(kGrid + x + 256 * y, cell);
        EmuMapWrite16(Record(n) + 3, x * 16 + 5);
        EmuMapWriteByte(Record(n) + 2, 0x80);
    };
    place(0, 3, 4, 0);    // its own cell (2 x 0)
    place(1, 7, 7, 2);
    place(2, 5, 6, 9);    // held by another object: left alone
    place(5, 9, 9, 10);
    Load("7E 20 11\nD0 01\nFF");
    EXPECT_EQ(EvtRunEventScript(), 0);
    EXPECT_EQ(Pointer(), kScriptBase + 3);
    EXPECT_EQ(Byte(0x02001E80), 0) << "the run ends for this frame";
    for (uint32_t n : {0u, 2u}) {
        // Positions are in sixteenths of a tile: column 0x20 becomes 0x200 and row 0x11 becomes
        // 0x110.
        EXPECT_EQ(EmuMapRead16(Record(n) + 3), 0x200) << n;
        EXPECT_EQ(EmuMapRead16(Record(n) + 6), 0x110) << n;
        EXPECT_EQ(Byte(Record(n) + 2), 0);
        EXPECT_EQ(Byte(Record(n) + 5), 0);
        EXPECT_EQ(Byte(Record(n) + 19), 0x20);
        EXPECT_EQ(Byte(Record(n) + 20), 0x11);
    }
    EXPECT_EQ(Byte(kGrid + 3 + 256 * 4), 0xFF);
    EXPECT_EQ(Byte(kGrid + 5 + 256 * 6), 9);
    EXPECT_EQ(Byte(kGrid + 7 + 256 * 7), 2);
    EXPECT_EQ(Byte(Record(1) + 19), 7);
    EXPECT_EQ(Byte(Record(5) + 19), 9);
    EXPECT_EQ(Byte(0x02000058), 1);
    EXPECT_EQ(Byte(0x02001FC0), 0x20);
    EXPECT_EQ(Byte(0x02001FC1), 0x11);
    EXPECT_EQ(Byte(0x02001F66), 0x20);
    EXPECT_EQ(Byte(0x02001F67), 0x11);
    EXPECT_EQ(Byte(0x02000084), 1);
    EXPECT_EQ(Byte(0x0200001B), 32) << "two counts per character object";
}

TEST_F(LevelCommands, NameFromTheTable) {
    struct Case {
        // Trailing 0xFF bytes are stored as 0, but one inside the name is kept, and so is the
        // first byte even when the whole entry is 0xFF.
        std::array<uint8_t, 6> entry, stored;
    } const cases[] = {
        {{0x41, 0x42, 0xFF, 0x43, 0xFF, 0xFF}, {0x41, 0x42, 0xFF, 0x43, 0x00, 0x00}},
        {{0x41, 0x42, 0x43, 0x44, 0x45, 0x46}, {0x41, 0x42, 0x43, 0x44, 0x45, 0x46}},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0x00, 0x00, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        chartables::PlantName(40, c.entry);
        // The name fills record bytes 2 to 7. Bytes 1 and 8 are guards that must still read 0xEE
        // afterwards.
        for (uint32_t i = 0; i < 8; ++i) EmuMapWriteByte(Character(6) + 1 + i, 0xEE);
        Run("7F 06 28", 3);
        for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(Byte(Character(6) + 2 + i), c.stored[i]) << i;
        EXPECT_EQ(Byte(Character(6) + 1), 0xEE);
        EXPECT_EQ(Byte(Character(6) + 8), 0xEE);
    }
}

}  // namespace

}  // namespace level_commands_test
