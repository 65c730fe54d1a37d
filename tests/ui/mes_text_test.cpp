// The message text object: line layout (line elements inspected after each draw), icons,
// arguments in the language's order, the left-to-right mark, quotes, literal texts, and
// plain-text extraction that stays inside its buffers. No font is loaded here, so text
// widths are 0 and only icons move the pen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "store/param_record.h"
#include "mes_test_support.h"
#include "ui/mes_text.h"

namespace mes_text_test {

namespace {

using mes_test::MesTest;

const std::string kMark = "\xE2\x80\x8E";

class MesTextTest : public MesTest {
protected:
    // A message as the manager makes them, in the given language.
    void Make(int language = 1) {
        message_ = std::make_unique<cSpMessage>();
        message_->Bind(UiMesGetTextBlock());
        message_->SetLanguage(language);
        message_->SetFontSize(19);
    }
    void Draw(int index, int x = 10, int y = 20) { message_->Draw(index, x, y, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1); }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (size_t i = 0; i < message_->LineCount(); ++i) out.push_back(message_->Line(i).Text());
        return out;
    }
    std::unique_ptr<cSpMessage> message_;
};

TEST_F(MesTextTest, LineBreaksStepByFontSize) {
    Make();
    Draw(5700);  // "ABC" CR LF CR LF "DEF", size 28: the empty line still steps
    ASSERT_EQ(Lines(), (std::vector<std::string>{"ABC", "DEF"}));
    EXPECT_EQ(message_->Line(0).Y(), 20);
    EXPECT_EQ(message_->Line(1).Y(), 20 + 2 * 16);
    EXPECT_EQ(message_->Line(1).X(), 10);
    EXPECT_EQ(message_->Line(1).FontSize(), 28);

    Draw(12);  // size 19: four lines 12 apart
    ASSERT_EQ(Lines(), (std::vector<std::string>{"L1", "L2", "L3", "L4"}));
    EXPECT_EQ(message_->Line(3).Y(), 20 + 3 * 12);
    EXPECT_EQ(message_->Line(3).FontSize(), 19);

    Draw(6000);  // size 28 range: "Big" CR LF "Text"
    ASSERT_EQ(Lines(), (std::vector<std::string>{"Big", "Text"}));
    EXPECT_EQ(message_->Line(1).Y(), 20 + 16);
    EXPECT_EQ(message_->FontSize(), 28);

    Draw(1);  // one line: the elements beyond it are deleted
    EXPECT_EQ(Lines(), std::vector<std::string>{"Hello"});
    Draw(8837);  // empty: none left
    EXPECT_EQ(message_->LineCount(), 0u);
}

TEST_F(MesTextTest, IconsTakeRoomWithoutPictures) {
    Make();
    Draw(5701);  // an icon alone: no line
    EXPECT_EQ(message_->LineCount(), 0u);
    Draw(5702, 10, 20);  // arrow (12) and icon 0 (16), then "ab"
    ASSERT_EQ(Lines(), std::vector<std::string>{"ab"});
    EXPECT_EQ(message_->Line(0).X(), 10 + 12 + 16);
    int w = -1, h = -1;
    message_->Measure(5702, &w, &h, -1);
    EXPECT_EQ(w, 28);
    int iw = 0, ih = 0;
    UiMesIconSize(41, &iw, &ih);
    EXPECT_EQ(iw, 12);
    UiMesIconSize(33, &iw, &ih);
    EXPECT_EQ(ih, 16);
    UiMesIconSize(42, &iw, &ih);
    EXPECT_EQ(iw, 0);
}

TEST_F(MesTextTest, ArgumentsFollowTheLanguagesOrderAndAreCopied) {
    Make(3);  // German: "{B2}+{B1}" where Japanese has "{B1}-{B2}"
    char a[8] = "A", b[8] = "B";
    message_->PushTextArg(a);
    message_->PushTextArg(b);
    std::strcpy(a, "gone");  // the caller's buffer changes after the push
    Draw(5705);
    EXPECT_EQ(Lines(), std::vector<std::string>{"B+A"});
    message_->SetLanguage(1);
    Draw(5705);
    EXPECT_EQ(Lines(), std::vector<std::string>{"A-B"});

    // German "{B2}/{B1}" over Japanese "{B1}": one position matched (the second), so
    // from position 1 on the arguments are the given ones again.
    message_->SetLanguage(3);
    Draw(5710);
    EXPECT_EQ(Lines(), std::vector<std::string>{"A/B"});
    message_->SetLanguage(1);

    for (int i = 0; i < 4; ++i) message_->PushTextArg("x");
    EXPECT_EQ(message_->ArgCount(), 5);  // a sixth is ignored
    message_->ClearArgs();
    message_->PushMessageArg(1);
    Draw(5708);
    EXPECT_EQ(Lines(), std::vector<std::string>{"[Hello]"});
    message_->ClearArgs();
    Draw(5708);  // an argument code without argument inserts nothing
    EXPECT_EQ(Lines(), std::vector<std::string>{"[]"});

    // A string argument is kept to 252 bytes, whole characters only.
    message_->ClearArgs();
    std::string longArg;
    for (int i = 0; i < 200; ++i) longArg += "\xC3\xA9";
    message_->PushTextArg(longArg.c_str());
    char plain[600];
    message_->GetPlainText(5708, plain, sizeof plain, true);
    EXPECT_EQ(std::strlen(plain), 2u + 252u);
}

TEST_F(MesTextTest, MarkOnlyOnRightToLeftLines) {
    Make();
    Draw(5704);
    ASSERT_EQ(message_->LineCount(), 2u);
    EXPECT_EQ(Lines()[0], "Latin");
    EXPECT_EQ(Lines()[1], kMark + "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D");
    EXPECT_TRUE(UiMesHasRightToLeft("\xEF\xAD\x90", 3));
    EXPECT_FALSE(UiMesHasRightToLeft("\xEF\xB8\x80", 3));
    EXPECT_FALSE(UiMesHasRightToLeft("abc", 3));
}

TEST_F(MesTextTest, QuotesNamesAndLiteralTexts) {
    Make();
    Draw(5707);
    EXPECT_EQ(Lines(), std::vector<std::string>{"It's \"x\" \xE2\x99\xAA"});
    cMobileAdditionalParam::GetInstance()->Names().SetName(0, "Terra", 27);
    Draw(5706);
    EXPECT_EQ(Lines(), std::vector<std::string>{"Hi Terra"});

    message_->DrawText("It\x01\xC8\x85s\r\nok", 5, 6, 0, 0, 0, 0, 0, -1, -1, -1, -1);
    ASSERT_EQ(Lines(), (std::vector<std::string>{"It's", "ok"}));
    EXPECT_EQ(message_->Line(1).X(), 5);  // literal texts return the pen at a line break
    message_->DrawText("a\x01\xC7\xBC" "b", 5, 6, 0, 0, 0, 0, 0, -1, -1, -1, -1);
    ASSERT_EQ(Lines(), (std::vector<std::string>{"a", "b"}));  // text before an icon is drawn first
    EXPECT_EQ(message_->Line(1).X(), 5 + 16);

    message_->DrawTextForMessage(8828, "(c) 2014 Maker", 100, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1);
    EXPECT_EQ(Lines(), std::vector<std::string>{"(c) 2014, 2015 Maker"});
    message_->DrawTextForMessage(1, "(c) 2014", 100, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1);
    EXPECT_EQ(Lines(), std::vector<std::string>{"(c) 2014"});
}

TEST_F(MesTextTest, LineElementsAreReusedAndKeepTheColour) {
    Make();
    message_->SetColour(static_cast<int32_t>(0x80FF0000));
    Draw(5700);
    const UiTextLine* first = &message_->Line(0);
    Draw(5700);
    EXPECT_EQ(&message_->Line(0), first);
    EXPECT_EQ(message_->Line(1).Colour(), static_cast<int32_t>(0x80FF0000));
    // A strip draw turns the element white for later plain draws.
    message_->Draw(1, 0, 0, 0, 0, 2, 480, 2, 1, 1, 1, 1, -1);
    EXPECT_EQ(message_->Line(0).Colour(), -1);
}

TEST_F(MesTextTest, CursorWalksCharactersAndEscapes) {
    Make();
    message_->SetCursor(5707);  // It{C885}s ...
    uint8_t c[6];
    std::string got;
    for (int n; (n = message_->NextChar(c, true)) >= 0;) got.append(reinterpret_cast<char*>(c), size_t(n));
    EXPECT_EQ(got, std::string("It's \"x\" \xE2\x99\xAA") + std::string("\0\xC8\xB5", 3));
    EXPECT_EQ(message_->CursorCharacters(), 11);
    EXPECT_EQ(message_->SeekChars(3), 11);
    EXPECT_EQ(message_->CursorByte(), 5);  // "It", the 3-byte escape
    EXPECT_EQ(message_->NextChar(c, false), 1);
    EXPECT_EQ(c[0], 's');
    EXPECT_EQ(message_->CursorByte(), 5);

    EXPECT_EQ(UiMesCharIndex(0xC380), 0);
    EXPECT_EQ(UiMesCharIndex(0xC37F), -1);
    EXPECT_EQ(UiMesCharIndex(0xC480), 63);
    const uint8_t crlf[] = {'\r', '\n'};
    EXPECT_EQ(UiMesCodeAt(crlf, 2), 0xC3B3);
    const uint8_t zero[] = {0, 0, 0};
    EXPECT_EQ(UiMesCodeAt(zero, 3), 0xC8B5);
}

// Texts whose last character is cut short by the text's end (an override of our own).
TEST_F(MesTextTest, CutCharactersStayInsideTheirBuffers) {
    mes_test::Data d = mes_test::Fixture();
    UiMesOverrideEntry entry{};
    entry.index = 1;
    entry.language = -1;
    std::memcpy(entry.text, "ab\xF4", 3);
    entry.length = 3;
    d.overrides.assign(4, 0);
    d.overrides[0] = 1;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&entry);
    d.overrides.insert(d.overrides.end(), bytes, bytes + sizeof entry);
    ASSERT_EQ(mes_test::Register(d), 0);
    Make();
    char out[16];
    EXPECT_STREQ(message_->GetPlainText(1, out, sizeof out, true), "ab");
    EXPECT_STREQ(message_->GetTextLine(1, out, sizeof out, 0), "ab");
    Draw(1);
    EXPECT_EQ(Lines(), std::vector<std::string>{"ab"});
    message_->SetCursor(1);
    uint8_t c[6];
    std::string got;
    for (int n, guard = 0; (n = message_->NextChar(c, true)) >= 0 && guard < 10; ++guard)
        got.append(reinterpret_cast<char*>(c), size_t(n));
    EXPECT_EQ(got, "ab");
    const uint8_t lead[] = {0xE3, 0x81};
    EXPECT_EQ(UiMesCopyChar(lead, 2, c), 0);
}

}  // namespace

}  // namespace mes_text_test
