// The event script assembler: labels, targets, command lengths, refusals, planting.
#include "event_test_support.h"

namespace assembler_test {

namespace {

using Assembler = EventTest;

TEST_F(Assembler, LabelsTargetsAndLengths) {
    const evtasm::Program p = evtasm::Assemble(0xFB1000,
                                               "start: B0 03  ; a loop\n"
                                               "05 82 AA BB\n"
                                               "B1\n"
                                               "B2 @sub\n"
                                               "B3 02 @FA0010\n"
                                               "B6 @start @sub\n"
                                               "C1 01 00 02 00 @sub\n"
                                               "BE 01 @sub\n"
                                               "74 00 40 02 01 11 22\n"
                                               "sub: FE\n"
                                               "db 01 02 03\n");
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p["start"], 0xFB1000u);
    const uint32_t sub = 0xFB1000 + 2 + 4 + 1 + 4 + 5 + 7 + 8 + 5 + 7;
    EXPECT_EQ(p["sub"], sub);
    const std::vector<uint8_t> call = {0xB2, static_cast<uint8_t>(sub), static_cast<uint8_t>(sub >> 8), 0x01};
    EXPECT_EQ(std::vector<uint8_t>(p.bytes.begin() + 7, p.bytes.begin() + 11), call);
    const std::vector<uint8_t> absolute = {0xB3, 0x02, 0x10, 0x00, 0x00};
    EXPECT_EQ(std::vector<uint8_t>(p.bytes.begin() + 11, p.bytes.begin() + 16), absolute);
    EXPECT_EQ(p.bytes.size(), sub - 0xFB1000 + 1 + 3);
}

TEST_F(Assembler, RefusesLinesThatDisagreeWithTheirCommand) {
    const char* bad[] = {
        "D0",              // 2 bytes
        "D0 01 02",
        "05 83 00",        // object command of 5 bytes
        "B2 @nowhere",     // unknown label
        "B6 @a",           // no whole targets... (label missing too)
        "C0 01 00 @x",     // 0xC0 takes one condition word: 6 bytes, with x missing
        "FE 00",
        "ZZ",
        "x: FF\nx: FF",    // defined twice
        "BE 02 01 00 @FA0000",  // two entries announced, one given
        "74 00 00 02 02 11",    // a 2 x 2 block of one byte
    };
    for (const char* listing : bad) {
        const evtasm::Program p = evtasm::Assemble(kScriptBase, listing);
        EXPECT_FALSE(p.ok()) << listing;
        EXPECT_NE(p.error.find("line"), std::string::npos) << p.error;
    }
    const evtasm::Program p = evtasm::Assemble(kScriptBase, "D0 01\nFF\nD1");
    EXPECT_EQ(p.error.substr(0, 7), "line 3:");
}

TEST_F(Assembler, PlantsIntoTheRomImage) {
    const evtasm::Program p = evtasm::AssembleAndPlant(0xFBFFFF, "D0 01\nFF");
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(EmuMapRead8(0x087BFFFF), 0xD0);
    EXPECT_EQ(EmuMapRead8(0x087C0000), 0x01);  // across the bank line
    EXPECT_EQ(EmuMapRead8(0x087C0001), 0xFF);
    EXPECT_FALSE(evtasm::AssembleAndPlant(0x7E0000, "FF").ok());  // not the ROM image
    EXPECT_FALSE(evtasm::AssembleAndPlant(0xFFFFFF, "D0 01").ok());  // runs off its end
}

}  // namespace

}  // namespace assembler_test
