// The message manager: lookups on a full-size generated block, live messages with their
// handles and eviction, the creators' fallbacks, plain text, and damaged data.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mes_test_support.h"
#include "render/fade_controls.h"
#include "ui/hash_container.h"
#include "ui/mes_text.h"

namespace mes_mgr_test {

namespace {

using mes_test::MesTest;

// The buffer is filled with 0x55 first, so characters or a closing zero that UiMesGetText fails to
// write show up as a wrong string instead of passing as an empty one. Call this only while a
// manager with a bound text block exists: otherwise UiMesGetText leaves the buffer untouched, no
// zero is in it, and building the string would read past its end.
std::string Text(int index) {
    char buffer[256];
    std::memset(buffer, 0x55, sizeof buffer);
    UiMesGetText(index, buffer, sizeof buffer);
    return buffer;
}

std::string TemplateText(int handle) {
    cSpMessage* m = UiMesPeekMessage(handle);
    return m ? m->Template().Text() : "<none>";
}

// The fixture has 8838 labels, 0 to 8837, so 8838 is the first index past the end and must answer
// null, as -1 does.
TEST_F(MesTest, LabelsAndBothIdTables) {
    EXPECT_STREQ(UiMesLabelByIndex(0), "SNONE");
    EXPECT_STREQ(UiMesLabelByIndex(1), "S000M00");
    EXPECT_EQ(UiMesLabelByIndex(8838), nullptr);
    EXPECT_EQ(UiMesLabelByIndex(-1), nullptr);

    // Flag 0 looks in the game id table, flag 1 in the menu id table. Id 3262 shows the
    // difference: it maps to 3277 with flag 0, but is absent with flag 1 and so comes back as
    // 3262. An id whose own value is no valid index either, such as 9000, ends as -1.
    struct Case {
        int id, flag, index;
    } cases[] = {
        {3262, 0, 3277}, {3263, 0, 3278}, {0, 1, 8837}, {1, 1, 5660},
        {4000, 0, 4000},  // absent: the id is its own index
        {9000, 0, -1},    // absent and too large
        {-3, 0, -1},      // negative ids name nothing
        {-3, 1, -1},
        {6000, 0, 6000},  // the table's index 9000 is out of range: the id itself
        {6001, 0, 6001},  // likewise a negative index in the table
        {3262, 1, 3262},  // the game table is not the menu table
    };
    for (const Case& c : cases) EXPECT_EQ(UiMesRemapId(c.id, c.flag), c.index) << c.id << " flag " << c.flag;
    EXPECT_STREQ(UiMesLabelById(3262, 0), "at2_mes000");
    EXPECT_EQ(UiMesLabelById(9000, 0), nullptr);
    EXPECT_EQ(UiMesLabelById(-1, 1), nullptr);

    // A table entry naming label index 0 is found like any other.
    const mes_test::Data& d = mes_test::Fixture();
    // An entry is four bytes, id then index, both 16-bit with the low byte first.
    const uint8_t toFirst[] = {7, 0, 0, 0};  // id 7 -> index 0
    // Only the menu id table is replaced here; the other parts are the fixture's own. The manager
    // that is already running must answer from the new table.
    ASSERT_EQ(UiMesRegisterData(d.block.data(), d.block.size(), d.labels.data(), d.labels.size(), d.gameIds.data(),
                                d.gameIds.size(), toFirst, sizeof toFirst, d.overrides.data(), d.overrides.size()),
              0);
    // An absent id 7 would come back as 7, so the answer 0 proves that the entry was found and
    // that index 0 is not taken for a miss.
    EXPECT_EQ(UiMesRemapId(7, 1), 0);
    EXPECT_STREQ(UiMesLabelById(7, 1), "SNONE");
}

// A lookup that trusted the CRC alone would give both labels the same index. Getting 5700 and 5701
// shows that the label text is compared as well.
TEST_F(MesTest, TwoLabelsWithOneCrcAreBothFound) {
    // The test means nothing unless the two labels really collide, so this stops it if the CRC
    // function changes.
    ASSERT_EQ(UiCrc32(0, "hx_l98cu", 0), UiCrc32(0, "hx_pvdba", 0));
    EXPECT_EQ(UiMesFindLabel("hx_l98cu"), 5700);
    EXPECT_EQ(UiMesFindLabel("hx_pvdba"), 5701);
    EXPECT_EQ(UiMesCheckLabel("MES_LC_hx_pvdba"), 0);
    // One character short of a known label: a match must cover the whole text, not just its
    // beginning.
    EXPECT_EQ(UiMesFindLabel("hx_l98c"), -1);
}

// The prefix is case sensitive and the label must match in full, so a trailing underscore is
// enough to miss. "MES_LC" has 6 characters and is too short; "MES_LC_" has exactly 7, so length
// alone does not rule it out and it has to fail for want of a label.
TEST_F(MesTest, CheckLabelTestsLengthPrefixAndLabel) {
    struct Case {
        const char* name;
        int result;
    } cases[] = {
        {"MES_LC_num2", 0},
        {"MES_num2", 0},  // no anchor code: the label follows "MES_"
        {"MES_CC_num2", 0},  // an anchor field that names no corner is centred, still 3 characters
        {"MES_XX_num2", 0},
        {"MES_RB_S000M00", 0},
        {"MES_LC", kUiMesUnknownLabel},  // shorter than 7
        {"MES_LC_", kUiMesUnknownLabel},
        {"XES_LC_num2", kUiMesUnknownLabel},
        {"mes_LC_num2", kUiMesUnknownLabel},
        {"MES_LC_nope", kUiMesUnknownLabel},
        {"MES_LC_num2_", kUiMesUnknownLabel},
        {nullptr, kUiMesUnknownLabel},
    };
    for (const Case& c : cases) EXPECT_EQ(UiMesCheckLabel(c.name), c.result) << (c.name ? c.name : "null");
}

// The pairs sit on both sides of each edge: 5657 gives 19 and 5658 gives 28, 7999 gives 28 and
// 8000 gives 19. Indexes outside the block, 9000 and -1, get the ordinary size 19, while -1 as a
// size is the answer when no block is bound.
TEST_F(MesTest, FontSizeRule) {
    cSpMessage m;
    EXPECT_EQ(m.GetFontSize(100), -1);  // no block bound
    m.Bind(UiMesGetTextBlock());
    struct Case {
        int index, size;
    } cases[] = {{0, 19},    {5657, 19}, {5658, 28}, {7999, 28}, {8000, 19}, {8837, 19},
                 {8520, 16}, {8616, 16}, {8828, 19}, {9000, 19}, {-1, 19}};
    for (const Case& c : cases) EXPECT_EQ(m.GetFontSize(c.index), c.size) << c.index;
}

// Creating a message when 512 are live drops the 128 least recently used in one go, then adds the
// new one: 512 - 128 + 1 = 385.
TEST_F(MesTest, FullManagerDropsTheLeastRecentlyUsed) {
    int handles[513];
    for (int i = 0; i < 512; ++i) {
        // The clock moves on for each message so that their times of use differ; with equal times
        // the order of eviction would not be determined.
        GfxSetFrameClock(1000.0 + i);
        handles[i] = UiMesCreateByIndex(1);
        ASSERT_GE(handles[i], 0);
    }
    EXPECT_EQ(UiMesLiveCount(), 512);
    // Drawing and measuring count as uses: the first two become the most recent.
    GfxSetFrameClock(5000.0);
    EXPECT_EQ(UiMesDrawAt(handles[0], 0, 0, 0), 0);
    int w = 0, h = 0;
    EXPECT_EQ(UiMesGetSize(handles[1], &w, &h), 0);
    GfxSetFrameClock(6000.0);
    // Handles 0 and 1 were last used at 5000 and the others between 1002 and 1511, so the 128
    // oldest are now handles 2 to 129.
    handles[512] = UiMesCreateByIndex(1);
    EXPECT_EQ(UiMesLiveCount(), 385);

    // UiMesSetColour serves as a probe for life: it answers 0 for a live handle and
    // kUiMesUnknownHandle for a dropped one.
    EXPECT_EQ(UiMesSetColour(handles[0], -1), 0);
    EXPECT_EQ(UiMesSetColour(handles[1], -1), 0);
    EXPECT_EQ(UiMesSetColour(handles[512], -1), 0);
    for (int i = 2; i < 130; ++i) EXPECT_EQ(UiMesSetColour(handles[i], -1), kUiMesUnknownHandle) << i;
    // The first survivor after the dropped run; together with the loop above it pins the count at
    // exactly 128.
    EXPECT_EQ(UiMesSetColour(handles[130], -1), 0);
    EXPECT_EQ(UiMesDrawAt(handles[2], 0, 0, 0), kUiMesDrawUnknownHandle);
    // The sizes start at 7 so that the zeros checked below must have been written by the failing
    // call.
    w = h = 7;
    EXPECT_EQ(UiMesGetSize(handles[2], &w, &h), kUiMesUnknownHandle);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(UiMesDestroy(handles[512]), 0);
    EXPECT_EQ(UiMesDestroy(handles[512]), kUiMesUnknownHandle);
    EXPECT_EQ(UiMesLiveCount(), 384);
}

// The counter holds the last handle given out, and creation steps it on before use. After 0xFFFFFE
// comes 0: the value 0xFFFFFF is passed over.
TEST_F(MesTest, HandlesWrapToZeroAndSkipLiveOnes) {
    UiMesSetHandleCounter(0xFFFFFD);
    EXPECT_EQ(UiMesCreateByIndex(1), 0xFFFFFE);
    EXPECT_EQ(UiMesCreateByIndex(1), 0);
    EXPECT_EQ(UiMesCreateByIndex(1), 1);
    // Winding the counter back makes creation run into handles still in use, which must not be
    // given out twice.
    UiMesSetHandleCounter(0xFFFFFD);
    EXPECT_EQ(UiMesCreateByIndex(1), 2);  // 0xFFFFFE, 0 and 1 are still live
    EXPECT_EQ(UiMesLiveCount(), 4);
}

TEST_F(MesTest, CreatorsFallBackToNotFoundLabel) {
    // The counter is compared as a difference, since earlier tests may already have raised it.
    const unsigned long notFoundBefore = UiMesNotFoundLabels();
    const int byLabel = UiMesCreateByLabel("MES_LC_nope");
    EXPECT_EQ(TemplateText(byLabel), "Not Found Label");
    const int notMes = UiMesCreateByLabel("TAP_LC_num2");
    EXPECT_EQ(TemplateText(notMes), "Not Found Label");

    // The caller's text replaces an unknown label only when the name has the MES_ prefix; with the
    // wrong prefix, on the next line, the text is ignored.
    EXPECT_EQ(TemplateText(UiMesCreateByLabelText("MES_LC_nope", "Mine")), "Mine");
    EXPECT_EQ(TemplateText(UiMesCreateByLabelText("XES_LC_nope", "Mine")), "Not Found Label");
    const int known = UiMesCreateByLabelText("MES_LC_hcamp_str_table1", "Camp");
    EXPECT_EQ(TemplateText(known), "Camp");
    EXPECT_EQ(UiMesPeekMessage(known)->FontSize(), 28);  // its label index sets the size
    EXPECT_EQ(TemplateText(UiMesCreateByLabelValue("MES_LC_nope", 3)), "Not Found Label");
    // Each of the four "Not Found Label" texts is counted, the found ones are not.
    EXPECT_EQ(UiMesNotFoundLabels() - notFoundBefore, 4u);

    // Out-of-range indexes and ids still answer handles, and read as empty texts.
    EXPECT_GE(UiMesCreateByIndex(99999), 0);
    EXPECT_GE(UiMesCreateByIndex(-4), 0);
    EXPECT_GE(UiMesCreateById(-5), 0);
    EXPECT_GE(UiMesCreateById(3262), 0);
    // Six creations by label and four by index or id: the failed lookups take up live messages
    // too.
    EXPECT_EQ(UiMesLiveCount(), 10);
}

TEST_F(MesTest, PlainTextLinesAndSmallBuffers) {
    EXPECT_EQ(Text(1), "Hello");
    EXPECT_EQ(Text(5707), "It's \"x\" \xE2\x99\xAA");
    EXPECT_EQ(Text(5700), "ABCDEF");
    char buffer[64];
    UiMesGetTextLines(5700, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "ABC\r\n\r\nDEF");
    UiMesGetTextLine(5700, buffer, sizeof buffer, 2);
    EXPECT_STREQ(buffer, "DEF");
    UiMesGetTextLine(5700, buffer, sizeof buffer, 5);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(Text(99999), "");
    EXPECT_EQ(Text(-1), "");

    // Characters are copied while they end below size - 2; the zero always fits.
    char small[8];
    for (int size : {0, 1, 2, 3, 5}) {
        std::memset(small, 'Z', sizeof small);
        UiMesGetText(1, small, size);
        // With size 0 not even the closing zero may be written. The array then holds no zero at
        // all, so the loop must move on before the string is built from it below.
        if (size == 0) {
            EXPECT_EQ(small[0], 'Z');
            continue;
        }
        // For size 5 a character must end below 3, which leaves "He"; for size 3 the limit is 1
        // and not even the first fits.
        EXPECT_EQ(std::string(small), std::string("Hello").substr(0, size > 3 ? size - 3 : 0)) << size;
        EXPECT_EQ(small[size], 'Z') << size;  // nothing written past the buffer
    }
}

TEST_F(MesTest, LanguageIsFixedAtCreationAndClamped) {
    EXPECT_EQ(UiMesLanguage(), 1);
    // Changing the setting alone must not reach the running manager; the Start calls below are
    // what bring a new language in.
    mes_test::SetLanguage(0);
    EXPECT_EQ(UiMesLanguage(), 1);
    EXPECT_EQ(Text(1), "Hello");
    Start(99);
    // The block has 13 languages, so valid numbers are 0 to 12 and requests outside are brought to
    // the nearer end.
    EXPECT_EQ(UiMesLanguage(), 12);
    EXPECT_EQ(Text(8837), "last");  // the very last text ends at the block size
    Start(-4);
    EXPECT_EQ(UiMesLanguage(), 0);
    EXPECT_EQ(Text(1), "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF");
}

// This uses TEST rather than the fixture, whose tests run with a manager, and shuts down whatever
// manager an earlier test may have left.
TEST(MesNoManager, EveryEntryAnswersNoManager) {
    UiMesMgrShutdown();
    EXPECT_EQ(UiMesRemapId(0, 1), kUiMesNoManager);
    EXPECT_EQ(UiMesLabelById(0, 1), nullptr);
    EXPECT_EQ(UiMesLabelByIndex(0), nullptr);
    EXPECT_EQ(UiMesCheckLabel("MES_LC_num2"), kUiMesNoManager);
    EXPECT_EQ(UiMesLanguage(), kUiMesNoManager);
    EXPECT_EQ(UiMesCreateByIndex(1), kUiMesNoManager);
    EXPECT_EQ(UiMesCreateById(1), kUiMesNoManager);
    EXPECT_EQ(UiMesCreateByLabel("MES_LC_num2"), kUiMesNoManager);
    EXPECT_EQ(UiMesCreateByLabelText("MES_LC_num2", "x"), kUiMesNoManager);
    EXPECT_EQ(UiMesCreateByLabelValue("MES_LC_num2", 1), kUiMesNoManager);
    EXPECT_EQ(UiMesDestroy(0), kUiMesNoManager);
    EXPECT_EQ(UiMesPushTextArg(0, "x"), kUiMesNoManager);
    EXPECT_EQ(UiMesPushMessageArg(0, 1), kUiMesNoManager);
    EXPECT_EQ(UiMesClearArgs(0), kUiMesNoManager);
    EXPECT_EQ(UiMesSetColour(0, 0), kUiMesNoManager);
    EXPECT_EQ(UiMesDrawAt(0, 0, 0, 0), kUiMesNoManager);
    EXPECT_EQ(UiMesDraw(0), kUiMesNoManager);
    int w = 3, h = 3;
    EXPECT_EQ(UiMesGetSize(0, &w, &h), kUiMesNoManager);
    EXPECT_EQ(UiMesGetTextBlock(), nullptr);
    char buffer[4] = "abc";
    UiMesGetText(1, buffer, sizeof buffer);
    // Without a manager the caller's buffer keeps its old content, so callers cannot count on an
    // empty string.
    EXPECT_STREQ(buffer, "abc");
    // There is no answer to check; the call only has to return without a manager.
    UiMesUploadIcons();
}

// The data is unregistered before the manager is created, so the manager starts with no block,
// labels or id tables.
TEST(MesNoData, UnregisteredTextsAreEmptyAndLabelsUnknown) {
    mes_test::Unregister();
    UiMesMgrInit();
    EXPECT_EQ(UiMesCheckLabel("MES_LC_num2"), kUiMesUnknownLabel);
    EXPECT_EQ(TemplateText(UiMesCreateByLabel("MES_LC_num2")), "Not Found Label");
    char buffer[8] = "abc";
    UiMesGetText(1, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "abc");  // no block bound: untouched
    // With no id table to look in, the id is its own index; with the fixture's data the same call
    // gives 3277.
    EXPECT_EQ(UiMesRemapId(3262, 0), 3262);
    // Registering later makes the labels known to the manager that exists.
    ASSERT_EQ(mes_test::Register(mes_test::Fixture()), 0);
    EXPECT_EQ(UiMesCheckLabel("MES_LC_num2"), 0);
    // Neither the manager nor the data is left behind for the tests that follow.
    UiMesMgrShutdown();
    mes_test::Unregister();
}

// Damaged data is refused as a whole with a clear message; the texts stay empty.
TEST(MesData, DamagedDataIsRefused) {
    using mes_test::Bytes;
    const mes_test::Data& good = mes_test::Fixture();
    // Overwrites four bytes with a 32-bit value, low byte first, as the block and the overrides
    // store their numbers.
    auto put32 = [](Bytes& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    // The text offsets follow a 24-byte header and 54 range words of 4 bytes, so they begin at
    // byte 240. There is one for each of 8838 messages in 13 languages, which puts the last at 240
    // + 4 x 114893 = 459812.
    const size_t offsets = 24 + 4 * 54;
    // The damage functions are plain function pointers, so their lambdas cannot capture anything;
    // that is why put32 is handed in as a parameter. Most wrong values lie just past a limit: 12
    // languages instead of 13, 8839 messages instead of 8838, override language 13 where 12 is the
    // highest.
    struct Case {
        const char* what;
        void (*damage)(mes_test::Data&, decltype(put32)&);
        int code;
    } cases[] = {
        {"magic", [](mes_test::Data& d, decltype(put32)&) { d.block[4] = 'X'; }, kUiMesDataBadBlock},
        {"languages", [](mes_test::Data& d, decltype(put32)& p) { p(d.block, 8, 12); }, kUiMesDataBadBlock},
        {"messages", [](mes_test::Data& d, decltype(put32)& p) { p(d.block, 12, 8839); }, kUiMesDataBadBlock},
        {"size field", [](mes_test::Data& d, decltype(put32)& p) { p(d.block, 16, 10); }, kUiMesDataBadBlock},
        {"ranges", [](mes_test::Data& d, decltype(put32)& p) { p(d.block, 20, 55); }, kUiMesDataBadBlock},
        {"range order", [](mes_test::Data& d, decltype(put32)& p) { p(d.block, 32, 9); }, kUiMesDataBadBlock},
        {"sentinel", [](mes_test::Data& d, decltype(put32)& p) { p(d.block, 24 + 4 * 53, 8837); }, kUiMesDataBadBlock},
        {"offset past end",
         [](mes_test::Data& d, decltype(put32)& p) { p(d.block, offsets + 4 * (8838 * 13 - 1), 0x7FFFFFFF); },
         kUiMesDataBadBlock},
        {"offsets decrease", [](mes_test::Data& d, decltype(put32)& p) { p(d.block, offsets + 4 * 20, 0); },
         kUiMesDataBadBlock},
        {"truncated block", [](mes_test::Data& d, decltype(put32)&) { d.block.resize(1000); }, kUiMesDataBadBlock},
        {"labels cut", [](mes_test::Data& d, decltype(put32)&) { d.labels.resize(d.labels.size() - 1); },
         kUiMesDataBadLabels},
        {"bytes after the labels", [](mes_test::Data& d, decltype(put32)&) { d.labels.push_back('x'); },
         kUiMesDataBadLabels},
        {"id order",
         [](mes_test::Data& d, decltype(put32)&) { std::swap(d.gameIds[0], d.gameIds[4]); std::swap(d.gameIds[1], d.gameIds[5]); },
         kUiMesDataBadIdTable},
        {"id pairs", [](mes_test::Data& d, decltype(put32)&) { d.menuIds.pop_back(); }, kUiMesDataBadIdTable},
        {"override count", [](mes_test::Data& d, decltype(put32)& p) { p(d.overrides, 0, 0x10000000); },
         kUiMesDataBadOverrides},
        {"override length", [](mes_test::Data& d, decltype(put32)& p) { p(d.overrides, 4 + 4, 2000); },
         kUiMesDataBadOverrides},
        {"override language", [](mes_test::Data& d, decltype(put32)& p) { p(d.overrides, 4 + 8, 13); },
         kUiMesDataBadOverrides},
    };
    mes_test::Unregister();
    for (const Case& c : cases) {
        // Starting with nothing registered makes the null block below meaningful: refused data
        // must not be left partly installed.
        mes_test::Unregister();
        // Damage goes into a fresh copy, so cases do not add up and the shared fixture stays
        // whole.
        mes_test::Data d = good;
        c.damage(d, put32);
        // The capture must begin before Register, which prints the refusal, and is ended by
        // GetCapturedStderr below; googletest allows only one stderr capture at a time.
        testing::internal::CaptureStderr();
        EXPECT_EQ(mes_test::Register(d), c.code) << c.what;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("message data refused"), std::string::npos) << c.what;
        EXPECT_EQ(mesdata::Block(), nullptr) << c.what;
    }
    // The undamaged data still registers after all the refusals, so the codes above came from the
    // damage and a refusal does not block a later attempt.
    EXPECT_EQ(mes_test::Register(good), 0);
    mes_test::Unregister();
}

}  // namespace

}  // namespace mes_mgr_test
