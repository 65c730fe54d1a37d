// The handheld edition's character codes: the table, the conversion of one name and of
// the 16 names of a game block.
#include "store/char_code_map.h"

#include "common/pending_call.h"
#include "store/param_record.h"
#include "store/menu_game_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace char_code_map_test {

namespace {

class CharCodeMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppBuildCharMap();
        PendingReset();
    }
    void TearDown() override { AppBuildCharMap(); }

    // Converts a game text of up to 6 codes into a 27-byte entry and answers the text.
    static std::string Convert(std::vector<uint8_t> codes, int length = 27) {
        codes.resize(8, 0);
        std::vector<char> out(static_cast<size_t>(length) + 1, 'X');
        AppGameTextToUtf8(out.data(), length, codes.data());
        EXPECT_EQ(out[static_cast<size_t>(length)], 'X') << "wrote past the length";
        return std::string(out.data(), strnlen(out.data(), static_cast<size_t>(length)));
    }
};

TEST_F(CharCodeMapTest, TableHoldsTheCodesOfTheHandheldEdition) {
    EXPECT_EQ(CharCodeMap().size(), static_cast<size_t>(kCharCodeMapEntries));
    struct Case {
        uint8_t code;
        const char* text;
    };
    const Case cases[] = {
        {0x8B, "あ"}, {0x8A, "ア"}, {0x60, "ハ"}, {0x61, "は"}, {0x49, "パ"}, {0x4A, "ぱ"},
        {0xBC, "ッ"}, {0xBD, "っ"}, {0xB9, "ん"}, {0xB8, "ン"}, {0xBB, "を"}, {0x48, "ヴ"},
        {0xC4, "ァ"}, {0xCC, "ォ"}, {0x53, "０"}, {0x5C, "９"}, {0xC7, "…"}, {0xC9, "！"},
        {0xD0, "「"}, {0xD7, "・"}, {0xFF, "\u3000"}, {0x21, "ば"}, {0x20, "バ"}, {0xC3, "ょ"},
    };
    for (const Case& c : cases) EXPECT_EQ(Convert({c.code}), c.text) << std::hex << int(c.code);
    EXPECT_EQ(CharCodeLookup(0x8B), 0x00E38182u);
}

TEST_F(CharCodeMapTest, ConvertsOneName) {
    // A terminator stops the name; unknown codes become the closing mark; six codes at most.
    EXPECT_EQ(Convert({0x8B, 0x6B, 0x00, 0x8D}), "あか");
    EXPECT_EQ(Convert({0x01}), "〆");
    EXPECT_EQ(Convert({0x8B, 0x8D, 0x89, 0x8F, 0x91, 0x6B, 0x6D, 0x6F}), "あいうえおか");
    EXPECT_EQ(Convert({}), "");
}

TEST_F(CharCodeMapTest, ShortDestinationCutsInsideACharacterWithoutOverrun) {
    // Two kana need 6 bytes; with 4 the second is cut after its first byte.
    char out[5] = {'X', 'X', 'X', 'X', 'X'};
    const uint8_t codes[6] = {0x8B, 0x6B, 0, 0, 0, 0};
    AppGameTextToUtf8(out, 4, codes);
    EXPECT_EQ(std::memcmp(out, "\xE3\x81\x82\xE3", 4), 0);
    EXPECT_EQ(out[4], 'X');
}

TEST_F(CharCodeMapTest, EmptiedMapTurnsEveryCodeIntoTheClosingMark) {
    AppReleaseCharMap();
    EXPECT_TRUE(CharCodeMap().empty());
    EXPECT_EQ(Convert({0x8B}), "〆");
}

TEST_F(CharCodeMapTest, ImportsTheSixteenNamesOfAGameBlock) {
    std::vector<uint8_t> block(2560, 0);
    for (int c = 0; c < 16; ++c) {
        uint8_t* name = &block[37 * c + 2];
        name[0] = static_cast<uint8_t>(0x53 + c % 10);  // a digit
        name[1] = 0x8B;                                  // あ
        for (int i = 2; i < 6; ++i) name[i] = 0x8A;      // ア, filling all six codes
        block[37 * c + 8] = 0x8D;                        // record byte 8 is not part of the name
    }
    uint8_t record[kParamRecordSize];
    AppResetParamRecord(record);
    std::memset(record + kParamNameAreaOffset, 0x7F, kParamNameAreaSize);
    ASSERT_NE(MenuGameData::Get(), nullptr);
    AppImportCharacterNames(record + kParamNameAreaOffset, block.data());

    const char* digits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    for (int c = 0; c < 16; ++c) {
        const char* entry = reinterpret_cast<const char*>(record + kParamNameAreaOffset + kParamNameEntrySize * c);
        EXPECT_EQ(std::string(entry), std::string(digits[c % 10]) + "あアアアア") << c;
        for (int i = 18; i < kParamNameEntrySize; ++i) EXPECT_EQ(entry[i], 0) << c;
    }
    // The bytes behind the 16 entries are not touched.
    EXPECT_EQ(record[kParamNameAreaOffset + 16 * kParamNameEntrySize], 0x7F);
    // The menus' game-data view is released afterwards so that it is rebuilt.
    EXPECT_EQ(MenuGameData::PeekByte(776), -1);
}

}  // namespace

}  // namespace char_code_map_test
