// Item, gold, phantom beast and character status commands 0x80, 0x81, 0x83-0x8B.
#include "event_test_support.h"

namespace item_commands_test {

namespace {

constexpr uint32_t kItems = 0x02039010, kCounts = 0x02039130;
constexpr uint32_t kGold = 0x02001860;
constexpr uint32_t kBeasts = 0x02039000;
constexpr uint32_t kFlags440 = 0x02001EB7;  // bit 6: gold shortage
constexpr uint32_t kRecords = 0x02001600, kRecordSize = 37;

class ItemCommands : public EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        std::memset(EmuResolve(kItems), 0xFF, 288);
        std::memset(EmuResolve(kCounts), 0, 288);
    }
    // Runs one command followed by a stop; checks where the pointer went.
    void Run(const std::string& command, uint32_t length) {
        Load(command + "\nFF");
        EvtRunEventScript();
        EXPECT_EQ(Pointer(), kScriptBase + length) << command;
    }
    static void SetSlot(uint32_t s, uint8_t id, uint8_t count) {
        EmuMapWriteByte(kItems + s, id);
        EmuMapWriteByte(kCounts + s, count);
    }
    static uint32_t Gold() { return Byte(kGold + 2) << 16 | EmuMapRead16(kGold); }
    static void SetGold(uint32_t g) {
        EmuMapWrite16(kGold, g & 0xFFFF);
        EmuMapWriteByte(kGold + 2, g >> 16);
    }
    static uint32_t Character(uint32_t c) { return kRecords + kRecordSize * c; }
};

TEST_F(ItemCommands, AddItemsWithEightAndNineBitNumbers) {
    SetSlot(0, 0x10, 3);
    Run("80 10", 2);
    EXPECT_EQ(Byte(kCounts), 4);
    Run("80 22", 2);  // not held: the first empty slot
    EXPECT_EQ(Byte(kItems + 1), 0x22);
    EXPECT_EQ(Byte(kCounts + 1), 1);
    // Item 0x110 is not item 0x10: a slot of its own, bit 7 of the count byte its bit 8.
    Run("83 10 01", 3);
    EXPECT_EQ(Byte(kItems + 2), 0x10);
    EXPECT_EQ(Byte(kCounts + 2), 0x81);
    Run("83 10 01", 3);
    EXPECT_EQ(Byte(kCounts + 2), 0x82);
    EXPECT_EQ(Byte(kCounts), 4);
    SetSlot(0, 0x10, 99);  // held 99 times: no more
    Run("80 10", 2);
    EXPECT_EQ(Byte(kCounts), 99);
}

TEST_F(ItemCommands, RemoveItem) {
    struct Case {
        uint8_t idBefore, countBefore, idAfter, countAfter;
    };
    const Case cases[] = {
        {0x30, 5, 0x30, 4},
        {0x30, 1, 0xFF, 0},
        // Item 0x130 shares the id byte but is another item: left alone.
        {0x30, 0x81, 0x30, 0x81},
        {0x31, 2, 0x31, 2},
    };
    for (const Case& c : cases) {
        SetSlot(3, c.idBefore, c.countBefore);
        Run("81 30", 2);
        EXPECT_EQ(Byte(kItems + 3), c.idAfter) << int(c.countBefore);
        EXPECT_EQ(Byte(kCounts + 3), c.countAfter) << int(c.countBefore);
    }
    // Only the first matching slot, and past a slot of item 0x130.
    SetSlot(3, 0x30, 0x81);
    SetSlot(7, 0x30, 2);
    SetSlot(9, 0x30, 2);
    Run("81 30", 2);
    EXPECT_EQ(Byte(kCounts + 3), 0x81);
    EXPECT_EQ(Byte(kCounts + 7), 1);
    EXPECT_EQ(Byte(kCounts + 9), 2);
    // Slots 256-287 are not searched.
    std::memset(EmuResolve(kItems), 0xFF, 288);
    SetSlot(260, 0x30, 2);
    Run("81 30", 2);
    EXPECT_EQ(Byte(kCounts + 260), 2);
}

TEST_F(ItemCommands, GoldAddsAndSaturatesAsOneNumber) {
    struct Case {
        uint32_t before;
        const char* command;
        uint32_t after;
    };
    const Case cases[] = {
        {0x000010, "84 F0 FF", 0x010000},   // the carry reaches the high byte
        {0x98967F, "84 01 00", 0x98967F},
        {0x989680, "84 FF FF", 0x98967F},
        {0x98967F, "84 FF FF", 0x98967F},   // 0x99967E is above the maximum too
        {0x98967E, "84 01 00", 0x98967F},
        {0x98967E, "84 00 00", 0x98967E},
    };
    for (const Case& c : cases) {
        SetGold(c.before);
        Run(c.command, 3);
        EXPECT_EQ(Gold(), c.after) << std::hex << c.before << " " << c.command;
    }
}

TEST_F(ItemCommands, TakingGoldOrFlaggingTheShortage) {
    struct Case {
        uint32_t before;
        const char* command;
        uint32_t after;
        bool shortage;
    };
    const Case cases[] = {
        {1000, "85 E8 03", 0, false},
        {1000, "85 E9 03", 1000, true},
        {0x010000, "85 01 00", 0x00FFFF, false},  // the borrow reaches the high byte
        {0x98967F, "85 FF FF", 0x979680, false},
        {0, "85 01 00", 0, true},
        {0xA00000, "85 01 00", 0x9FFFFF, false},   // an amount above the maximum is not negative
    };
    for (const Case& c : cases) {
        SetGold(c.before);
        EmuMapWriteByte(kFlags440, c.shortage ? 0x81 : 0xC1);  // the flag is cleared first
        Run(c.command, 3);
        EXPECT_EQ(Gold(), c.after) << c.command;
        EXPECT_EQ(Byte(kFlags440), c.shortage ? 0xC1 : 0x81) << c.command;
    }
}

TEST_F(ItemCommands, PhantomBeastBits) {
    Run("86 36", 2);  // beast 0
    EXPECT_EQ(Byte(kBeasts), 0x01);
    Run("86 3F", 2);  // beast 9
    EXPECT_EQ(Byte(kBeasts + 1), 0x02);
    // Beast 15 also continues at a fixed script.
    ASSERT_TRUE(evtasm::AssembleAndPlant(0xFCEA66, "FF").ok());
    Load("86 45");
    EvtRunEventScript();
    EXPECT_EQ(Byte(kBeasts + 1), 0x82);
    EXPECT_EQ(Pointer(), 0xFCEA66u);
    // Taking one clears its bit and unequips it from every record, any party.
    EmuMapWriteByte(Character(0) + 30, 9);
    EmuMapWriteByte(Character(15) + 30, 9);
    EmuMapWriteByte(Character(4) + 30, 8);
    EmuMapWriteByte(kRecords + 16 * kRecordSize + 30, 9);  // past the records
    Run("87 3F", 2);
    EXPECT_EQ(Byte(kBeasts + 1), 0x80);
    EXPECT_EQ(Byte(Character(0) + 30), 0xFF);
    EXPECT_EQ(Byte(Character(15) + 30), 0xFF);
    EXPECT_EQ(Byte(Character(4) + 30), 8);
    EXPECT_EQ(Byte(kRecords + 16 * kRecordSize + 30), 9);
    // Beasts from 128 (arguments below 0x36 or from 0xB6) would reach the inventory: no
    // change at all.
    SetSlot(0, 0x44, 0x05);
    EmuMapWriteByte(Character(1) + 30, 0xFA);
    for (const char* command : {"86 B6", "86 35", "86 00", "87 B6", "87 30"}) {
        Run(command, 2);
        EXPECT_EQ(Byte(kItems), 0x44) << command;
        EXPECT_EQ(Byte(kCounts), 0x05) << command;
    }
    EXPECT_EQ(Byte(Character(1) + 30), 0xFA);
}

TEST_F(ItemCommands, StatusWords) {
    struct Case {
        const char* command;
        uint16_t after;
    };
    const Case cases[] = {
        {"88 03 0F F0", 0x1004}, {"89 03 0F F0", 0xF23F}, {"8A 03 0F F0", 0xE23B},  // mask 0xF00F
    };
    for (const Case& c : cases) {
        EmuMapWrite16(Character(3) + 20, 0x1234);
        Run(c.command, 4);
        EXPECT_EQ(EmuMapRead16(Character(3) + 20), c.after) << c.command;
    }
    // A list member argument: entry 0 is object 0, so character 0.
    EmuMapWrite16(Character(0) + 20, 0x0001);
    Run("89 31 00 80", 4);
    EXPECT_EQ(EmuMapRead16(Character(0) + 20), 0x8001);
    // An absent member (character 17) and a character beyond 15 change nothing.
    std::vector<uint8_t> before(EmuResolve(kRecords), EmuResolve(kRecords) + 0x300);
    for (const char* command : {"88 32 00 00", "89 32 FF FF", "8A 10 FF FF", "8B 32 7F", "8B 20 87"}) {
        Run(command, command[1] == 'B' ? 3 : 4);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), EmuResolve(kRecords))) << command;
    }
}

TEST_F(ItemCommands, HitPoints) {
    struct Case {
        uint16_t hp;
        const char* command;
        uint16_t after;
    };
    // Maximum 9999 (no boost bits).
    const Case cases[] = {
        {100, "8B 02 87", 1},      // take 128 from 100: 1 left
        {0, "8B 02 87", 0},        // nobody is knocked out further
        {128, "8B 02 87", 1},
        {129, "8B 02 87", 1},
        {130, "8B 02 87", 2},
        {100, "8B 02 83", 92},
        {5, "8B 02 7F", 9999},     // fill
        {9990, "8B 02 06", 9999},  // give 64: capped
        {9000, "8B 02 06", 9064},
        {9998, "8B 02 00", 9999},
        {100, "8B 02 01", 102}, {100, "8B 02 02", 104}, {100, "8B 02 04", 116}, {100, "8B 02 85", 68},
        {100, "8B 02 08", 100},    // indices 8-0x7E name no amount
        {100, "8B 02 FE", 100},
    };
    EmuMapWrite16(Character(2) + 11, 9999);
    for (const Case& c : cases) {
        EmuMapWrite16(Character(2) + 9, c.hp);
        Run(c.command, 3);
        EXPECT_EQ(EmuMapRead16(Character(2) + 9), c.after) << c.hp << " " << c.command;
    }
    // The boost bits raise the maximum that a fill reaches: +1/4.
    EmuMapWrite16(Character(2) + 11, 0x4000 | 400);
    Run("8B 02 FF", 3);
    EXPECT_EQ(EmuMapRead16(Character(2) + 9), 500);
}

}  // namespace

}  // namespace item_commands_test
