// Text overrides and key-name placeholders, with the host's key-mapping store.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "store/param_record.h"
#include "store/settings.h"
#include "mes_test_support.h"
#include "ui/mes_override.h"

namespace mes_override_test {

namespace {

using mes_test::MesTest;

// Key names are put into a message at its first fetch and then kept, so each test starts from
// fresh registered data and a known keyboard mapping, and any binding it needs must be set before
// that fetch.
class MesOverrideTest : public MesTest {
protected:
    void SetUp() override {
        MesTest::SetUp();
        KeyMapStore* store = AppGetKeyMapStore();
        store->Clear();
        store->AddRecord("pad", kKeyMapKindController);  // not the keyboard: never asked
        store->AddRecord(kKeyboardRecordName, kKeyMapKindKeyboard);
        // The displayed name follows the fourth argument: 57 gives Space both here with 44 and in
        // the rebind test with 41.
        store->SetKeyPair(kKeyboardRecordName, 0, 40, 28, false);  // A: Enter
        store->SetKeyPair(kKeyboardRecordName, 1, 44, 57, false);  // B: Space
        store->SetKeyPair(kKeyboardRecordName, 3, 4, 30, false);   // Y: the A key
        store->SetKeyPair(kKeyboardRecordName, 9, -1, -1, false);  // R1: nothing
    }
    // The key store, shop flag and command layout outlive a test and the base class does not reset
    // them. A layout left at 1 would change which help text the next test gets for 6078.
    void TearDown() override {
        AppGetKeyMapStore()->Clear();
        MenuShopActiveFlag = 0;
        cMobileAdditionalParam::GetInstance()->Options().SetCommandLayout(0);
        MesTest::TearDown();
    }
    // The -7 is a sentinel: it survives when the fetch leaves the length alone. The string ends at
    // the first zero byte, so it can be shorter than the reported length.
    static std::string Fetch(int index, int* length = nullptr) {
        int n = -7;
        const uint8_t* text = UiMesFetchText(index, 0, 0, &n);
        if (length) *length = n;
        return text ? std::string(reinterpret_cast<const char*>(text)) : "<null>";
    }
    static std::string Plain(int index) {
        char buffer[1200];
        UiMesGetText(index, buffer, sizeof buffer);
        return buffer;
    }
};

TEST_F(MesOverrideTest, KeyNamesAtFirstFetchKeptAfterARebind) {
    int length = 0;
    EXPECT_EQ(Fetch(607, &length), "Press Enter to talk, Space to run, A menu.");
    EXPECT_EQ(length, 59);  // the new length (padding included), not the 60 stored
    AppGetKeyMapStore()->SetKeyPair(kKeyboardRecordName, 0, 41, 57, false);
    EXPECT_EQ(Plain(607), "Press Enter to talk, Space to run, A menu.");

    EXPECT_EQ(Plain(55), "R1: (Not bound)");
    char name[64];
    UiMesKeyName(1 << 20, name, sizeof name);  // no logical input
    EXPECT_STREQ(name, "(Not bound)");
    // The argument is a bit mask, so 1 means input 0, which was just rebound to Space. The direct
    // lookup sees the new key while message 607 keeps the old one; a size of 4 leaves three
    // letters and the terminator.
    UiMesKeyName(1, name, 4);
    EXPECT_STREQ(name, "Spa");
}

TEST_F(MesOverrideTest, EachPlaceholderNamesTheKeyOfItsLogicalInput) {
    const struct {
        const char* placeholder;
        int input;
    } cases[] = {{"[%A]", 0},    {"[%B]", 1},     {"[%X]", 2},     {"[%Y]", 3},    {"[%back]", 4},
                 {"[%guide]", 5}, {"[%start]", 6}, {"[%r1]", 9},    {"[%l1]", 10},  {"[%up]", 11},
                 {"[%down]", 12}, {"[%left]", 13}, {"[%right]", 14}};
    for (const auto& c : cases) {
        AppGetKeyMapStore()->SetKeyPair(kKeyboardRecordName, c.input, 40, 28, false);  // Enter
        UiMesOverrideEntry entry{};
        entry.expand = 1;
        // The length must match the unexpanded text: "<[%A]>" is 6 bytes and grows to the 7 of
        // "<Enter>". The angle brackets show that surrounding text is kept.
        entry.length = static_cast<int32_t>(std::snprintf(entry.text, sizeof entry.text, "<%s>", c.placeholder));
        UiMesExpandKeyNames(&entry);
        EXPECT_STREQ(entry.text, "<Enter>") << c.placeholder;
    }
}

TEST_F(MesOverrideTest, KeyNamesInTheSettingsLanguage) {
    mes_test::SetLanguage(3);
    char name[64];
    UiMesKeyName(1, name, sizeof name);
    EXPECT_STREQ(name, "Eingabe");
    AppGetKeyMapStore()->Clear();  // no keyboard record at all
    UiMesKeyName(1, name, sizeof name);
    EXPECT_STREQ(name, "(Not bound)");
}

TEST_F(MesOverrideTest, ShopOverrideOnlyWhileTheShopRuns) {
    EXPECT_EQ(Plain(5670), "Shop block");
    // Unlike key names, this condition is checked again on each fetch, so the flag takes effect
    // after the block text was already read.
    MenuShopActiveFlag = 1;
    EXPECT_EQ(Plain(5670), "Shop override");
}

TEST_F(MesOverrideTest, GermanOverriddenJapaneseNot) {
    // Start registers the data again and makes a new manager, so nothing fetched in one language
    // carries into the next.
    Start(3);
    EXPECT_EQ(Plain(8437), "Deutsch");
    Start(0);
    EXPECT_EQ(Plain(8437), "JP");
    int length = -7;
    UiMesFetchText(8437, 0, 0, &length);
    EXPECT_EQ(length, -7);  // no override: the caller's length stays
}

TEST_F(MesOverrideTest, ExpansionIsBoundedByTheEntry) {
    // 250 placeholders of 4 bytes become 250 names of 5: cut to fit 1024 bytes with the
    // terminating zero.
    int length = 0;
    const std::string text = Fetch(5991, &length);
    EXPECT_EQ(length, 1023);
    EXPECT_EQ(text.size(), 1023u);
    // 1023 bytes hold 204 whole names (1020 bytes) and "Ent"; offset 1015 is where the last whole
    // name begins.
    EXPECT_EQ(text.substr(1015), "EnterEnt");
    int again = 0;
    Fetch(5991, &again);
    EXPECT_EQ(again, 1023);
}

TEST_F(MesOverrideTest, BattleModeHelpChosenAtFirstFetch) {
    cMobileAdditionalParam::GetInstance()->Options().SetCommandLayout(1);
    // Adjacent literals join without a space, so the expected text really contains
    // "anothercharacter" and "fullby".
    EXPECT_EQ(Plain(6078), "In Tab mode, you can switch to another" "character whose turn gauge is full"
                           "by selecting the Switch Command.");
    cMobileAdditionalParam::GetInstance()->Options().SetCommandLayout(0);
    EXPECT_EQ(Plain(6078), "In Tab mode, you can switch to another" "character whose turn gauge is full"
                           "by selecting the Switch Command.");
}

TEST_F(MesOverrideTest, DefaultHelpOutsideTabMode) { EXPECT_EQ(Plain(6078), "Default help Enter"); }

// A plain TEST, because the fixture's SetUp would register the message data.
TEST(MesOverrideUnbound, NoBlockNoText) {
    mes_test::Unregister();
    int length = 3;
    EXPECT_EQ(UiMesFetchText(1, 0, 0, &length), nullptr);
}

}  // namespace

}  // namespace mes_override_test
