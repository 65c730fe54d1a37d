// A character's MP (0x8C) and the return of its equipment to the inventory (0x8D).
#include "event_test_support.h"

namespace equipment_commands_test {

namespace {

constexpr uint32_t kItems = 0x02039010, kCounts = 0x02039130;
constexpr uint32_t kRecords = 0x02001600, kRecordSize = 37;

class EquipmentCommands : public EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        std::memset(EmuResolve(kItems), 0xFF, 288);
        std::memset(EmuResolve(kCounts), 0, 288);
    }
    void Run(const std::string& command, uint32_t length) {
        Load(command + "\nFF");
        EvtRunEventScript();
        EXPECT_EQ(Pointer(), kScriptBase + length) << command;
    }
    static uint32_t Character(uint32_t c) { return kRecords + kRecordSize * c; }
    static void SetSlot(uint32_t s, uint8_t id, uint8_t count) {
        EmuMapWriteByte(kItems + s, id);
        EmuMapWriteByte(kCounts + s, count);
    }
    static void Wear(uint32_t c, std::array<uint8_t, 6> codes) {
        for (uint32_t i = 0; i < 6; ++i) EmuMapWriteByte(Character(c) + 31 + i, codes[i]);
    }
};

TEST_F(EquipmentCommands, ChangeMp) {
    struct Case {
        uint8_t code;
        uint16_t before, after;
    } const cases[] = {
        {0xFF, 100, 600}, {0x7F, 0, 600},   // refill
        {0x07, 100, 600}, {0x87, 500, 0},   // entry 7: to either end
        {0x00, 100, 100}, {0x06, 100, 100}, {0x80, 100, 100}, {0x86, 100, 100},
        // Codes 8-0x7E lie past the table and change nothing.
        {0x08, 100, 100}, {0x7E, 100, 100}, {0x88, 100, 100}, {0xFE, 100, 100},
    };
    EmuMapWrite16(Character(2) + 15, 0x8190);  // a maximum of 600
    for (const Case& c : cases) {
        EmuMapWrite16(Character(2) + 13, c.before);
        char command[16];
        std::snprintf(command, sizeof command, "8C 02 %02X", c.code);
        Run(command, 3);
        EXPECT_EQ(EmuMapRead16(Character(2) + 13), c.after) << std::hex << int(c.code);
    }
    // An object that is no character: nothing, 3 bytes.
    EmuMapWrite16(Character(0x20) + 13, 5);
    Run("8C 20 FF", 3);
    EXPECT_EQ(EmuMapRead16(Character(0x20) + 13), 5);
}

TEST_F(EquipmentCommands, TakeOffEquipment) {
    SetSlot(0, 0x10, 3);      // held: one more
    SetSlot(1, 0x11, 99);     // held 99 times: the worn one is lost
    SetSlot(2, 0x00, 0x81);   // item 0x100 is held: 0xE7 goes there
    SetSlot(4, 0x12, 0x81);   // item 0x112, not item 0x12
    EmuMapWriteByte(Character(4) + 30, 7);
    Wear(4, {0x10, 0x11, 0xE7, 0x12, 0xFF, 0xFE});
    Run("8D 04", 2);
    EXPECT_EQ(Byte(Character(4) + 30), 0xFF);
    for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(Byte(Character(4) + 31 + i), 0xFF) << i;
    EXPECT_EQ(Byte(kCounts + 0), 4);
    EXPECT_EQ(Byte(kCounts + 1), 99);
    EXPECT_EQ(Byte(kCounts + 2), 0x82);
    EXPECT_EQ(Byte(kCounts + 4), 0x81);
    // Item 0x12 and item 0xFE + 25 = 0x117 take the first empty slots, 3 and 5.
    EXPECT_EQ(Byte(kItems + 3), 0x12);
    EXPECT_EQ(Byte(kCounts + 3), 1);
    EXPECT_EQ(Byte(kItems + 5), 0x17);
    EXPECT_EQ(Byte(kCounts + 5), 0x81);
    EXPECT_EQ(Byte(kItems + 6), 0xFF);
}

TEST_F(EquipmentCommands, TakeOffEquipmentEdges) {
    // 0xE7 alone comes back as item 0x100: id byte 0 with bit 7 of the count byte.
    Wear(1, {0xE7, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    Run("8D 01", 2);
    EXPECT_EQ(Byte(kItems), 0x00);
    EXPECT_EQ(Byte(kCounts), 0x81);

    // Character 13 gives back bytes 35 and 36 only, but loses its beast.
    std::memset(EmuResolve(kItems), 0xFF, 288);
    std::memset(EmuResolve(kCounts), 0, 288);
    EmuMapWriteByte(Character(13) + 30, 3);
    Wear(13, {0x21, 0x22, 0x23, 0x24, 0x25, 0x26});
    Run("8D 0D", 2);
    EXPECT_EQ(Byte(Character(13) + 30), 0xFF);
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(Byte(Character(13) + 31 + i), 0x21 + i) << i;
    EXPECT_EQ(Byte(Character(13) + 35), 0xFF);
    EXPECT_EQ(Byte(Character(13) + 36), 0xFF);
    EXPECT_EQ(Byte(kItems + 0), 0x25);
    EXPECT_EQ(Byte(kItems + 1), 0x26);
    EXPECT_EQ(Byte(kItems + 2), 0xFF);

    // A full inventory loses an item it does not hold, and still clears the byte.
    for (uint32_t s = 0; s < 288; ++s) SetSlot(s, 0x40, 1);
    Wear(2, {0x41, 0x40, 0xFF, 0xFF, 0xFF, 0xFF});
    Run("8D 02", 2);
    EXPECT_EQ(Byte(Character(2) + 31), 0xFF);
    EXPECT_EQ(Byte(Character(2) + 32), 0xFF);
    EXPECT_EQ(Byte(kCounts + 0), 2);
    for (uint32_t s = 0; s < 288; ++s) ASSERT_EQ(Byte(kItems + s), 0x40) << s;

    // Character numbers of 16 and more name no record: nothing changes.
    std::vector<uint8_t> block(2560);
    for (uint32_t i = 0; i < 2560; ++i) block[i] = Byte(kRecords + i);
    for (uint8_t c : {0x10, 0x40, 0xFF}) {
        char command[16];
        std::snprintf(command, sizeof command, "8D %02X", c);
        Run(command, 2);
    }
    for (uint32_t i = 0; i < 2560; ++i) ASSERT_EQ(Byte(kRecords + i), block[i]) << i;
    for (uint32_t s = 0; s < 288; ++s) ASSERT_EQ(Byte(kCounts + s), s == 0 ? 2 : 1) << s;
}

}  // namespace

}  // namespace equipment_commands_test
