// The battle message window over the real message driver: which message a kind and index
// open, where its text area and window go, how it steps and ends, and the values and
// names its texts insert. Texts come from the message fixtures with overrides for the
// battle's message numbers; widths from a small text table and font made here.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bridges/ui_bridges.h"
#include "common/pending_call.h"
#include "store/param_record.h"
#include "machine/memory_map.h"
#include "machine/screen_mode.h"
#include "machine/text_tables.h"
#include "native/battle_display.h"
#include "native/battle_messages.h"
#include "support/memory_snapshot.h"
#include "ui/mes_data.h"
#include "ui/mes_line_buffer.h"
#include "ui/mes_test_support.h"

namespace battle_messages_test {

namespace {

constexpr uint32_t kTextTiles = 0x06004000, kOwnTextTiles = 0x0600E000, kAreaBytes = 8192;
constexpr uint32_t kWindowMap = 0x0600C100, kCentredWindowMap = 0x0600C0F6, kOwnWindowMap = 0x0600B800;
constexpr uint32_t kMapBytes = 2 * 32 * 8;  // the window map the open writes
constexpr uint32_t kSignal = 0x0200E9CA, kReadyBits = 0x02003A74;
constexpr uint32_t kCells = 0x02002F35, kActorSlot = 0x02002F38, kSlotCharacter = 0x02002EC6;
constexpr uint32_t kRecords = 0x02001600, kRecordSize = 37;
constexpr int kBase2 = 3685, kBase6 = 3990, kBase7 = 4014, kBase21 = 5093;

// Texts of the battle's message numbers, as overrides of the fixture texts.
const std::vector<mes_test::OverrideText> kTexts = {
    {kBase2 + 276, "Twenty{C3A8}{C8B5}"},
    {kBase2 + 291, "Twenty-seven{C8B5}"},
    {kBase7, "Own{C8B5}"},
    {kBase7 + 1, "A{0610}B{C8B5}"},
    {kBase2 + 1, "{C488}/{C489} by {C48A}{C3B7}{C3A8}{C8B5}"},
    {kBase2 + 2, "Hit{C3BE}{C8B5}"},
};

// A font whose glyph 'A' is 10 pixels wide and 'B' 1 pixel, '$' ending a text, and a
// one-language text table in which messages 5093 and 5094 measure 100 and 101 pixels.
std::vector<uint8_t> WidthFont() {
    constexpr uint32_t glyphs = 67;
    std::vector<uint8_t> f(kGlyphFontHeaderSize + 4 * glyphs);
    f[8] = 1;
    f[10] = glyphs;
    f[12] = '$';
    for (uint32_t g = 0; g < glyphs; ++g) {
        const uint32_t at = static_cast<uint32_t>(f.size());
        std::memcpy(&f[kGlyphFontHeaderSize + 4 * g], &at, 4);
        f.push_back(g == 'A' ? 10 : g == 'B' ? 1 : 0);
        f.push_back(0);  // no pixel rows
    }
    return f;
}

std::vector<uint8_t> WidthTable() {
    constexpr uint32_t strings = kBase21 + 2;
    const std::string texts[2] = {"AAAAAAAAAA$", "AAAAAAAAAAB$"};
    std::vector<uint8_t> t(kTextTableHeaderSize + 4 * strings);
    t[8] = 1;
    t[9] = strings & 0xFF;
    t[10] = strings >> 8;
    uint32_t at = static_cast<uint32_t>(t.size());
    for (uint32_t s = 0; s < strings; ++s) {
        std::memcpy(&t[kTextTableHeaderSize + 4 * s], &at, 4);
        if (s >= kBase21) {
            const std::string& text = texts[s - kBase21];
            t.insert(t.end(), text.begin(), text.end());
            at += static_cast<uint32_t>(text.size());
        }
    }
    std::memcpy(&t[12], &at, 4);
    return t;
}

class BattleMessages : public mes_test::MesTest {
protected:
    void SetUp() override {
        MesTest::SetUp();
        saved_.assign(g_emuArena, g_emuArena + kEmuArenaFreeOffset);
        flags_ = BattleDisplayFlags;
        mode_ = EmuScreenMode;
        name_ = cMobileAdditionalParam::GetInstance()->Names().GetName(3);
        overrides_ = mes_test::OverrideTable(kTexts);
        ASSERT_EQ(mes_test::RegisterWithOverrides(overrides_), 0);
        font_ = WidthFont();
        table_ = WidthTable();
        EmuSetGlyphFontData(0, font_.data(), static_cast<uint32_t>(font_.size()));
        EmuSetTextTableData(0, table_.data(), static_cast<uint32_t>(table_.size()));
        EmuInitTextTables();
        EmuScreenMode = kScreenModeBattle;
        BattleDisplayFlags = {};
        std::memset(EmuMemory::Host(EmuRegion::Vram), 0xAA, kEmuVramSize);
        PendingReset();
    }
    void TearDown() override {
        UiMesWindowClose();
        UiMesWindowSetKind(0);
        UiMesWindowSetIndex(0);
        EmuSetGlyphFontData(0, nullptr, 0);
        EmuSetTextTableData(0, nullptr, 0);
        EmuInitTextTables();
        cMobileAdditionalParam::GetInstance()->Names().SetName(3, name_.c_str(), 27);
        EmuScreenMode = mode_;
        BattleDisplayFlags = flags_;
        std::memcpy(g_emuArena, saved_.data(), saved_.size());
        MesTest::TearDown();
    }
    static void Start(int kind, int index, int messageKind = 0) {
        UiMesWindowSetKind(kind);
        UiMesWindowSetIndex(index);
        BattleDisplayFlags.messageKind = static_cast<uint16_t>(messageKind);
        NBtlStartBattleMessage();
    }
    static int PenX() {
        int x = 0, y = 0;
        UiMesWindowPen(&x, &y);
        return x;
    }
    static int PenY() {
        int x = 0, y = 0;
        UiMesWindowPen(&x, &y);
        return y;
    }
    // True when the 8 KB text area from `area` is all zeros (nothing was drawn over it).
    static ::testing::AssertionResult AreaCleared(uint32_t area) {
        for (uint32_t a = area; a < area + kAreaBytes; ++a)
            if (EmuMapRead8(a) != 0) return ::testing::AssertionFailure() << std::hex << a << " not cleared";
        return ::testing::AssertionSuccess();
    }
    // True when `map` holds the window map (entries from `first`) and the bytes on either
    // side of it still hold the fill.
    static ::testing::AssertionResult WindowMapAt(uint32_t map, uint32_t first) {
        for (uint32_t e = 0; e < kMapBytes / 2; ++e)
            if (EmuMapRead16(map + 2 * e) != first + e)
                return ::testing::AssertionFailure() << "map entry " << e << " is " << EmuMapRead16(map + 2 * e);
        if (EmuMapRead8(map - 1) != 0xAA || EmuMapRead8(map + kMapBytes) != 0xAA)
            return ::testing::AssertionFailure() << "written outside the map";
        return ::testing::AssertionSuccess();
    }
    static int RunOut(int limit = 200) {
        int updates = 0;
        while (NBtlUpdateBattleMessage() != 0 && updates < limit) ++updates;
        return updates;
    }

    MemorySnapshot saved_;
    BattleDisplayFlagsState flags_{};
    uint8_t mode_ = 0;
    std::string name_;
    std::vector<uint8_t> overrides_, font_, table_;
};

TEST_F(BattleMessages, SecondIndexRangeSkipsEightPastTwoHundredEightyTwo) {
    struct Case {
        int index, messageKind, number;
        const char* firstLine;
    } const cases[] = {
        {20, 2, kBase2 + 276, "Twenty"},
        {27, 2, kBase2 + 291, "Twenty-seven"},
        {20, 0, kBase2 + 20, " "},  // without the request the index stands
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index * 10 + c.messageKind);
        Start(2, c.index, c.messageKind);
        EXPECT_EQ(EmuGetMessageLineOffset(), c.number);
        EXPECT_EQ(BattleDisplayFlags.messageKind, 0);
        NBtlUpdateBattleMessage();
        EXPECT_STREQ(UiMesLineBufferGet(0), c.firstLine);
    }
}

TEST_F(BattleMessages, KindSetsTheWindowPlace) {
    struct Case {
        int kind, index;
        uint32_t map;
        int x, y;
    } const cases[] = {
        {21, 0, kCentredWindowMap, 66, 5},  // centred: 100 pixels wide
        {21, 1, kCentredWindowMap, 65, 5},  // 101 pixels
        {13, 0, kWindowMap, 16, 5},         // the same message in a kind that is not centred
        {1, 4237 - 3262, kWindowMap, 16, 5},  // shown as kind 2 although kind 1 is centred
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 10000 + c.index);
        std::memset(EmuMemory::Host(EmuRegion::Vram), 0xAA, kEmuVramSize);
        Start(c.kind, c.index);
        EXPECT_TRUE(AreaCleared(kTextTiles));
        EXPECT_TRUE(WindowMapAt(c.map, 0x6000));  // palette 6, from the first tile of the area
        EXPECT_EQ(EmuMapRead8(kTextTiles + kAreaBytes), 0xAA);
        EXPECT_EQ(EmuMapRead8(kOwnTextTiles), 0xAA);
        EXPECT_EQ(PenX(), c.x);
        EXPECT_EQ(PenY(), c.y);
    }
    EXPECT_EQ(UiMesWindowKind(), 2);
    EXPECT_EQ(EmuGetMessageLineOffset(), 4237 - 3262 + kBase2);
}

TEST_F(BattleMessages, KindSevenUsesItsOwnAreaTypesAndResetsItsLines) {
    Start(7, 0);
    EXPECT_TRUE(AreaCleared(kOwnTextTiles));
    EXPECT_TRUE(WindowMapAt(kOwnWindowMap, 0x6100));  // palette 6, tile 0x100
    EXPECT_EQ(EmuMapRead8(kOwnTextTiles - 1), 0xAA);
    EXPECT_EQ(EmuMapRead8(kTextTiles), 0xAA);
    EXPECT_EQ(EmuMapRead8(kWindowMap), 0xAA);
    EXPECT_EQ(PenX(), 16);
    EXPECT_EQ(PenY(), 0);
    // Letter by letter; at its end the lines are reset.
    EXPECT_EQ(NBtlUpdateBattleMessage(), 1);
    EXPECT_STREQ(UiMesLineBufferGet(0), "O");
    EXPECT_EQ(RunOut(), 2);
    EXPECT_STREQ(UiMesLineBufferGet(0), " ");

    // Another kind shows its text up to the wait at once and keeps its lines. The fastest
    // message speed (bits 4-6 of the battle settings), whatever an earlier test chose.
    EmuMapWrite8(0x02001D4D, EmuMapRead8(0x02001D4D) & ~0x70u);
    Start(2, 20, 2);
    EXPECT_EQ(NBtlUpdateBattleMessage(), 1);
    EXPECT_STREQ(UiMesLineBufferGet(0), "Twenty");
    EXPECT_EQ(RunOut(), 40);  // the message-speed wait
    EXPECT_STREQ(UiMesLineBufferGet(0), "Twenty");
}

TEST_F(BattleMessages, NoKindOpensNothing) {
    BattleDisplayFlags.messageKind = 2;
    Start(0, 5, 2);
    EXPECT_EQ(BattleDisplayFlags.messageKind, 0);
    EXPECT_EQ(EmuMapRead8(kTextTiles), 0xAA);
    EXPECT_EQ(UiMesWindowIndex(), 5);
    EXPECT_EQ(NBtlUpdateBattleMessage(), 0);
}

TEST_F(BattleMessages, MessageFourThousandThirtyClearsTheReadyBitsAfterOpening) {
    EmuMapWrite8(kReadyBits, 0xFF);
    Start(6, 4031 - kBase6);
    EXPECT_EQ(EmuMapRead8(kReadyBits), 0xFF);
    std::memset(EmuMemory::Host(EmuRegion::Vram), 0xAA, kEmuVramSize);  // the first open's map gone
    Start(6, 4030 - kBase6);
    EXPECT_EQ(EmuMapRead8(kReadyBits), 0xF0);
    EXPECT_EQ(EmuMapRead16(kWindowMap), 0x6000) << "the window opened";
}

TEST_F(BattleMessages, SignalFromCodeWordAndFromTheText) {
    EmuMapWrite8(kSignal, 0);
    Start(7, 1);  // "A", a code 1552, "B"
    EXPECT_EQ(NBtlUpdateBattleMessage(), 1);
    EXPECT_EQ(EmuMapRead8(kSignal), 0);
    EXPECT_EQ(NBtlUpdateBattleMessage(), 1);
    EXPECT_EQ(EmuMapRead8(kSignal), 1);

    EmuMapWrite8(kSignal, 0);
    Start(2, 2);  // the text's own signal code
    EXPECT_EQ(NBtlUpdateBattleMessage(), 1);
    EXPECT_EQ(EmuMapRead8(kSignal), 1);
}

TEST_F(BattleMessages, CellsAndTheActorsName) {
    const uint8_t cells[12] = {0x40, 0xE2, 0x01, 2, 0, 0, 0xFF, 0xFF, 0xFF, 0x01, 0x02, 0x03};
    for (uint32_t i = 0; i < 12; ++i) EmuMapWrite8(kCells + i, cells[i]);
    struct Case {
        int cell;
        int32_t value;
    } const cases[] = {{0, 123456}, {1, 2}, {2, 0xFFFFFF}, {3, 0x030201}, {4, 0}, {-1, 0}, {1000, 0}};
    for (const Case& c : cases) EXPECT_EQ(NBtlReadMessageCell(c.cell), c.value) << c.cell;

    for (uint32_t r = 0; r < 16; ++r) EmuMapWrite8(kRecords + kRecordSize * r, 20 + r);
    EmuMapWrite8(kRecords + kRecordSize * 3, 7);
    EmuMapWrite8(kRecords + kRecordSize * 9, 7);  // a later record of the same character
    cMobileAdditionalParam::GetInstance()->Names().SetName(3, "Mira", 27);
    EmuMapWrite8(kSlotCharacter + 32 * 2, 7);

    // Through the text engine: both numbers and the name of the party slot in cell 1.
    Start(2, 1);
    EXPECT_EQ(NBtlUpdateBattleMessage(), 1);
    EXPECT_STREQ(UiMesLineBufferGet(0), "123456/2 by Mira");

    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    NBtlCopyActorName(buffer, 6);
    EXPECT_EQ(std::string(buffer, 8), std::string("Mira\0\0xx", 8));

    std::memset(buffer, 'x', sizeof buffer);
    EmuMapWrite8(kSlotCharacter + 32 * 2, 99);  // no record holds character 99
    NBtlCopyActorName(buffer, 6);
    EXPECT_EQ(std::string(buffer, 8), std::string(8, 'x'));
}

}  // namespace

}  // namespace battle_messages_test
