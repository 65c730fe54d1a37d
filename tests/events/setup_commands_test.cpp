// Character and object set-up commands 0x40-0x47 from assembled scripts, 0x40 on planted
// start data and level tables.
#include "event_test_support.h"
#include "support/character_tables.h"

namespace setup_commands_test {

namespace {

constexpr uint32_t kCharacterStatusCopy = 0x02001850;
constexpr uint32_t kRecords = 0x02001600, kRecordSize = 37;
constexpr uint32_t kMask = 0x02001EDE;
constexpr uint32_t kSlots = 0x020007FB;
constexpr uint32_t kGrid = 0x02002000;
constexpr uint32_t kRebuild = 0x02000798;
constexpr uint32_t kLayerMap = 0x02010000;

class SetupCommands : public EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        std::memset(EmuResolve(kGrid), 0xFF, 0x4000);
        std::vector<uint16_t> steps(98);
        std::vector<uint8_t> hp(98), mp(98);
        for (uint32_t k = 0; k < 98; ++k) steps[k] = static_cast<uint16_t>(100 + k), hp[k] = 20 + k % 7, mp[k] = 3 + k % 2;
        chartables::PlantExperienceSteps(steps);
        chartables::PlantHpGains(hp);
        chartables::PlantMpGains(mp);
    }
    void Run(const std::string& command, uint32_t length) {
        Load(command + "\nFF");
        EvtRunEventScript();
        EXPECT_EQ(Pointer(), kScriptBase + length) << command;
    }
    static uint32_t Character(uint32_t c) { return kRecords + kRecordSize * c; }
    // The values a character of `level` has with start bytes hp and mp.
    static uint16_t HpAt(uint32_t level, uint16_t hp) {
        for (uint32_t k = 0; k + 1 < level; ++k) hp += 20 + k % 7;
        return hp;
    }
    static uint16_t MpAt(uint32_t level, uint16_t mp) {
        for (uint32_t k = 0; k + 1 < level; ++k) mp += 3 + k % 2;
        return mp;
    }
    static uint32_t ExperienceAt(uint32_t level) {
        uint32_t sum = 0;
        for (uint32_t k = 0; k + 1 < level; ++k) sum += 100 + k;
        return 8 * sum;
    }
};

TEST_F(SetupCommands, SetUpACharacterFromStartData) {
    chartables::StartEntry e;
    e.hpBase = 45;
    e.mpBase = 9;
    e.copied = {1, 2, 3, 4, 5, 6, 7, 8};
    e.unread = {0xE1, 0xE2, 0xE3, 0xE4, 0xE5};
    e.equipment = {0x10, 0x11, 0x12, 0x13, 0xE7, 0xFF};
    struct Case {
        uint8_t levelCode;
        std::vector<std::pair<uint32_t, uint8_t>> maskLevels;  // characters in the mask
        uint8_t level;
    } const cases[] = {
        {0x00, {{0, 10}, {1, 13}}, 11},
        {0x04, {{0, 10}, {1, 13}}, 13},
        {0x08, {{0, 10}, {1, 13}}, 16},
        {0xF3, {{0, 10}, {1, 13}}, 11},  // bits 2-3 = 0: only they count
        {0x0C, {{0, 10}, {1, 13}}, 8},
        {0x0C, {{0, 2}}, 1},    // 2 - 3 wraps to 0xFF, which reads as negative
        {0x0C, {}, 1},          // an empty mask averages 3: 3 - 3 = 0
        {0x08, {{0, 97}}, 99},  // 102
    };
    for (const Case& c : cases) {
        e.levelCode = c.levelCode;
        chartables::PlantStartEntry(5, e);
        std::memset(EmuResolve(kRecords), 0, 16 * kRecordSize);
        uint16_t mask = 0;
        for (auto [n, level] : c.maskLevels) {
            EmuMapWriteByte(Character(n) + 8, level);
            mask |= 1u << n;
        }
        EmuMapWrite16(kMask, mask);
        for (uint32_t i = 0; i < kRecordSize; ++i) EmuMapWriteByte(Character(3) + i, 0xA0 + i);
        EmuMapWriteByte(Record(3), 0xC9);
        EmuMapWriteByte(Record(3) + 1, 0x40);
        EmuMapWriteByte(Record(3) + 21, 0x34);
        EmuMapWriteByte(0x02001D28, 0);

        Run("40 03 05", 3);
        const uint32_t r = Character(3);
        EXPECT_EQ(Byte(r + 0), 5);
        EXPECT_EQ(Byte(r + 8), c.level) << std::hex << int(c.levelCode);
        for (uint32_t i = 1; i < 8; ++i) EXPECT_EQ(Byte(r + i), 0xA0 + i) << "name and byte 1 kept";
        EXPECT_EQ(EmuMapRead16(r + 11), HpAt(c.level, 45));
        EXPECT_EQ(EmuMapRead16(r + 9), HpAt(c.level, 45)) << "HP := the new maximum";
        EXPECT_EQ(EmuMapRead16(r + 15), MpAt(c.level, 9));
        EXPECT_EQ(EmuMapRead16(r + 13), MpAt(c.level, 9));
        EXPECT_EQ(Byte(r + 17) | Byte(r + 18) << 8 | Byte(r + 19) << 16, ExperienceAt(c.level));
        EXPECT_EQ(Byte(r + 20), 0xA0 + 20) << "the status word is kept";
        EXPECT_EQ(Byte(r + 21), 0xA0 + 21);
        for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(Byte(r + 0x16 + i), e.copied[i]);
        EXPECT_EQ(Byte(r + 0x1E), 0xFF);
        for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(Byte(r + 0x1F + i), e.equipment[i]);
        EXPECT_EQ(Byte(Character(4)), 0) << "nothing past the record";
        // The object: a fresh member with its control nibble at 1.
        EXPECT_EQ(Byte(Record(3)), 0);
        EXPECT_EQ(Byte(Record(3) + 1), 0x41);
        EXPECT_EQ(Byte(Record(3) + 21), 0x31);
        // The abilities were learned for the record (start index 5 names the character
        // with the ability mask at 0x02001D28; the zero table teaches everything).
        EXPECT_EQ(Byte(0x02001D28), 0xFF);
    }
}

TEST_F(SetupCommands, ShowAnObject) {
    struct Case {
        const char* command;
        uint32_t object;
        uint8_t before, after;
        int partyByte;  // the character party byte that gains bit 7; -1 none
    } const cases[] = {
        {"41 03", 3, 0x41, 0xC1, 3},
        {"41 03", 3, 0x01, 0x01, -1},  // not present
        {"41 03", 3, 0xC1, 0xC1, -1},  // already shown
        {"41 20", 0x20, 0x40, 0xC0, -1},
        {"41 33", 3, 0x41, 0xC1, 3},   // list entry 2 is character 3: argument 1 becomes 3
        {"41 34", 49, 0x41, 0xC1, -1}, // absent: the spare record, no party byte
    };
    for (const Case& c : cases) {
        std::memset(EmuResolve(kCharacterStatusCopy), 0x10, 0x30);
        EmuMapWrite16(wram::kActiveLeader.address + 4, 123);
        EmuMapWriteByte(Record(c.object), c.before);
        EmuMapWriteByte(Record(c.object) + 25, 0xFF);
        EmuMapWriteByte(Record(c.object) + 26, 0x00);
        Run(c.command, 2);
        EXPECT_EQ(Byte(Record(c.object)), c.after) << c.command;
        const bool shown = c.after != c.before;
        EXPECT_EQ(Byte(Record(c.object) + 25), shown ? 0xEF : 0xFF) << c.command;
        EXPECT_EQ(Byte(Record(c.object) + 26), shown ? 0x20 : 0x00) << c.command;
        for (uint32_t i = 0; i < 0x30; ++i)
            EXPECT_EQ(Byte(kCharacterStatusCopy + i), static_cast<int>(i) == c.partyByte ? 0x90 : 0x10) << c.command << " " << i;
    }
}

TEST_F(SetupCommands, ShowAnObjectsPortPatches) {
    // At 0xFA7180 a map block is patched first.
    EmuMapWriteByte(Record(3), 0x41);
    evtasm::AssembleAndPlant(0xFA7180, "41 03\nFF");
    EvtSetScriptPointer(0xFA7180);
    EvtRunEventScript();
    EXPECT_EQ(Byte(kLayerMap + 0x1B + 256 * 0x26), 0x08);
    EXPECT_EQ(Byte(Record(3)), 0xC1);
    EXPECT_EQ(Pointer(), 0xFA7182u);

    // At 0xFD565E, with flags 0x1A2 and 0x1A3 clear, the command and the 6 bytes after it
    // are skipped; with either set the command works as anywhere.
    struct Case {
        uint8_t flags;  // bits 2 and 3 of 0x02001EB4 are flags 0x1A2 and 0x1A3
        uint8_t after;
        uint32_t next;
    } const cases[] = {{0x00, 0x41, 0xFD5666}, {0x04, 0xC1, 0xFD5660}, {0x08, 0xC1, 0xFD5660}};
    for (const Case& c : cases) {
        EmuMapWriteByte(Record(3), 0x41);
        EmuMapWriteByte(0x02001EB4, c.flags);
        evtasm::AssembleAndPlant(0xFD565E, "41 03\nFF\nFF\nFF\nFF\nFF\nFF\nFF\nFF");
        EvtSetScriptPointer(0xFD565E);
        EvtRunEventScript();
        EXPECT_EQ(Byte(Record(3)), c.after) << int(c.flags);
        EXPECT_EQ(Pointer(), c.next) << int(c.flags);
    }
}

TEST_F(SetupCommands, HideAnObject) {
    for (uint8_t before : {0xC1, 0x41}) {  // shown, and already hidden
        EmuMapWriteByte(Record(4), before);
        EmuMapWriteByte(Record(4) + 19, 0x21);
        EmuMapWriteByte(Record(4) + 20, 0x05);
        EmuMapWriteByte(kGrid + 0x21 + 256 * 5, 0x08);
        EmuMapWriteByte(Record(4) + 21, 0x73);
        EmuMapWriteByte(Record(4) + 22, 0x05);
        EmuMapWriteByte(kCharacterStatusCopy + 4, 0xC1);
        Run("42 04", 2);
        EXPECT_EQ(Byte(Record(4)), 0x41);
        EXPECT_EQ(Byte(Record(4) + 21), 0x70);
        EXPECT_EQ(Byte(Record(4) + 22), 0);
        EXPECT_EQ(Byte(kGrid + 0x21 + 256 * 5), 0xFF);
        EXPECT_EQ(Byte(kCharacterStatusCopy + 4), 0x41);
    }
    EmuMapWriteByte(kCharacterStatusCopy + 0x20, 0xC1);
    Run("42 20", 2);
    EXPECT_EQ(Byte(kCharacterStatusCopy + 0x20), 0xC1);
}

TEST_F(SetupCommands, GraphicsAndKindBits) {
    struct Case {
        const char* command;
        uint32_t length, field;
        uint8_t before, after;
    } const cases[] = {
        {"43 06 03", 3, 25, 0xFF, 0xF7}, {"43 06 03", 3, 26, 0x00, 0x06},
        {"43 06 08", 3, 25, 0x00, 0x10},  // 8 and more reach bits 4-7
        {"43 06 FF", 3, 26, 0x0E, 0xFE},
        {"44 06 A5", 3, 1, 0x3F, 0xBF},   {"44 06 1F", 3, 1, 0xFF, 0x1F},
    };
    for (const Case& c : cases) {
        EmuMapWriteByte(Record(6) + c.field, c.before);
        Run(c.command, c.length);
        EXPECT_EQ(Byte(Record(6) + c.field), c.after) << c.command << " +" << c.field;
    }
}

TEST_F(SetupCommands, PartyNumberRebuildAndRefresh) {
    EmuMapWrite16(kSlots, 0);
    Run("46 03", 2);
    EXPECT_EQ(wram::kCurrentParty.Get(), 3);
    for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(EmuMapRead16(kSlots + 2 * k), 0x07D9) << k;

    // 0x45 is the last command before the party rebuild.
    wram::kCurrentParty.Set(1);
    Load("45\nD0 01\nFF");
    EvtRunEventScript();
    EXPECT_EQ(Byte(kRebuild), 1);
    EXPECT_EQ(Pointer(), kScriptBase + 1);
    EXPECT_EQ(Byte(0x02001E80), 0);

    // 0x47: the party's objects gather at the leader, and the party bytes take the objects'
    // bits but 3-4.
    EmuMapWriteByte(kRebuild, 0);
    EmuMapWrite16(Record(0) + 3, 0x0120);
    EmuMapWrite16(Record(0) + 6, 0x0088);
    EmuMapWriteByte(kCharacterStatusCopy + 0, 0x41);
    EmuMapWriteByte(kCharacterStatusCopy + 2, 0x49);
    EmuMapWriteByte(Record(2), 0xC1);
    EmuMapWriteByte(Record(9), 0xFF);
    EmuMapWriteByte(kCharacterStatusCopy + 9, 0x00);
    Run("47", 1);
    EXPECT_EQ(EmuMapRead16(Record(2) + 3), 0x0120);
    EXPECT_EQ(EmuMapRead16(Record(2) + 6), 0x0088);
    EXPECT_EQ(Byte(kCharacterStatusCopy + 2), 0xC9);
    EXPECT_EQ(Byte(kCharacterStatusCopy + 9), 0xE7);
}

}  // namespace

}  // namespace setup_commands_test
