// The menus' text layer: the checked registration of its text and font blocks, the map
// and upload it sets up, its window colours, and drawing only with registered blocks.
#include "menus/menu_string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/settings.h"
#include "menu_fixture.h"
#include "menu_text_font.h"

namespace menu_string_test {

namespace {

// A tiny pair of blocks as the program carries them: a prefix, the magic, then a glyph
// height for a font.
std::vector<uint8_t> Block(const char* magic, int height = -1) {
    std::vector<uint8_t> b = {1, 0, 0, 0};
    b.insert(b.end(), magic, magic + 4);
    if (height >= 0) b.push_back(static_cast<uint8_t>(height));
    b.resize(32, 0);
    return b;
}

class MenuStringTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        text_ = Block("TEXT");
        font8_ = Block("FONT", 8);
        font12_ = Block("FONT", 12);
    }
    void TearDown() override {
        MenuSetTextBlocks(nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
        MenuTest::TearDown();
    }
    bool Register() {
        return MenuSetTextBlocks(text_.data(), 32, text_.data(), 32, font8_.data(), 32, font12_.data(), 32, font8_.data(),
                                 32);
    }
    std::vector<uint8_t> text_, font8_, font12_;
};

TEST_F(MenuStringTest, RegistrationChecksEveryBlock) {
    EXPECT_TRUE(Register());
    EXPECT_TRUE(MenuTextBlocksRegistered());
    const std::vector<uint8_t> wrongMagic = Block("TEXS");
    const std::vector<uint8_t> wrongHeight = Block("FONT", 12);
    struct Case {
        const char* what;
        const uint8_t* text;
        uint32_t textSize;
        const uint8_t* font8;
        uint32_t font8Size;
    } const cases[] = {
        {"wrong magic", wrongMagic.data(), 32, font8_.data(), 32},
        {"too short", text_.data(), 7, font8_.data(), 32},
        {"font cut before its height", text_.data(), 32, font8_.data(), 8},
        {"a 12-pixel font as the 8-pixel one", text_.data(), 32, wrongHeight.data(), 32},
        {"missing", nullptr, 32, font8_.data(), 32},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(MenuSetTextBlocks(c.text, c.textSize, text_.data(), 32, c.font8, c.font8Size, font12_.data(), 32,
                                       font8_.data(), 32))
            << c.what;
        EXPECT_FALSE(MenuTextBlocksRegistered()) << c.what << ": none is kept";
        ASSERT_TRUE(Register());
    }
}

TEST_F(MenuStringTest, InitMapsTheBufferAndColoursTheTextWindows) {
    Put16(BlockAt(1877), 0x1357);  // the configured text colour
    // The upload reaches video memory through raw addresses: the buffer is arena storage.
    static uint8_t* const tiles = EmuHostPtr(EmuArenaAlloc(kMenuTextBufferSize));
    cMenuStringUse strings;
    strings.Init(tiles, 30, 2);
    // Screen block 30: 1024 entries, tile i with palette 15.
    for (int i : {0, 1, 511, 1023}) EXPECT_EQ(EmuMapRead16(0x06000000 + 0x800 * 30 + 2 * i), 0xF000 + i) << i;
    EXPECT_EQ(strings.UploadTask().source, EmuHostAddress(tiles));
    EXPECT_EQ(strings.UploadTask().dest, EmuHostAddress(EmuMemory::Vram() + 0x8000));
    EXPECT_EQ(strings.UploadTask().byteCount, 0x5400u);

    std::vector<uint8_t> palette(512, 0xAA);
    strings.SetWindowColors(palette.data());
    auto colour = [&](int k) { return palette[480 + 2 * k] | palette[480 + 2 * k + 1] << 8; };
    EXPECT_EQ(colour(0), 0xAAAA) << "colour 0 is left as it is";
    EXPECT_EQ(colour(1), 0x1357);
    const int frame[14] = {0x0000, 0x41F0, 0x7360, 0x0000, 0x41F0, 0x41F0, 0x0000,
                           0x41F0, 0x03DF, 0x0000, 0x41F0, 0x41F0, 0x3C00, 0x41F0};
    for (int k = 2; k <= 15; ++k) EXPECT_EQ(colour(k), frame[k - 2]) << k;
    EXPECT_EQ(palette[479], 0xAA);
}

TEST_F(MenuStringTest, NamesAndCommandsAreDrawnOnlyWithRegisteredBlocks) {
    cMenuStringUse strings;
    std::vector<uint8_t> tiles(kMenuTextBufferSize);
    strings.Init(tiles.data(), 30, 2);
    std::memcpy(RecordOf(3) + 2, "ABC\x10" "EF", 6);
    const int32_t language = AppGetSettings()->words[SettingsBlock::kLanguageWord];
    AppGetSettings()->words[SettingsBlock::kLanguageWord] = 0;
    strings.DrawCharacterName(3, 20, 4);
    strings.DrawCommandList(3, 0, 0);
    EXPECT_TRUE(menu_text_font::ScanGlyphs(tiles.data(), 32, 21).empty());

    // Registered, with language 0: the name's characters 8 pixels apart, 48 pixels in
    // all; a byte below 32 only advances.
    ASSERT_TRUE(menu_text_font::RegisterTestText({{209, {50}}}));
    strings.Init(tiles.data(), 30, 2);
    strings.DrawCharacterName(3, 20, 4);
    AppGetSettings()->words[SettingsBlock::kLanguageWord] = language;
    const int a = static_cast<int>(menu_text_font::kAsciiBase) + 'A' - 32;
    EXPECT_EQ(menu_text_font::ScanGlyphs(tiles.data(), 32, 21),
              (std::vector<menu_text_font::Drawn>{{20, 4, a, 0}, {28, 4, a + 1, 0}, {36, 4, a + 2, 0},
                                                  {52, 4, a + 4, 0}, {60, 4, a + 5, 0}}));

    // The command list of entry 255 is its header alone, in the label colours.
    tiles.assign(tiles.size(), 0);
    strings.DrawCommandList(255, 5, 6);
    EXPECT_EQ(menu_text_font::ScanGlyphs(tiles.data(), 32, 21), (std::vector<menu_text_font::Drawn>{{5, 6, 50, 1}}));
}

}  // namespace

}  // namespace menu_string_test
