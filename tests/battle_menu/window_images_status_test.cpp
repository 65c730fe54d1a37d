// The window text template loader and the status window refresh: which template each
// battle frame draws, the status copies it takes, and the number cycle's hand-shake with
// the sender.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_menu/window_images_fixture.h"
#include "common/pending_call.h"
#include "game/battle/battle_window_images.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"

namespace window_images_status_test {

using window_images::Draw;
using window_images::DrawLog;

constexpr uint32_t kTemplateNumber = 0x02000010;
constexpr uint32_t kLineOrder = 0x020064A9, kActingMember = 0x0200629D;
constexpr uint32_t kStatus1 = 0x02002022, kStatus2 = 0x02002026, kStatus3 = 0x0200202A;
constexpr uint32_t kCopy1 = 0x02006171, kCopy2 = 0x02006175, kCopy3 = 0x02006179;
constexpr uint32_t kListWindowFlag = 0x02007B6B, kNumberPhase = 0x02007B6C, kGaugePhase = 0x02007B6D;
constexpr uint32_t kLastGauge = 0x02007B6E, kUploadRequest = 0x02007B6F, kNumberLine = 0x02007B70;

// The status window's templates as the drawer gets them: destination and text.
struct Template {
    uint16_t destination;
    std::vector<uint8_t> text;
};
const Template& StatusTemplate(int n) {
    static const Template kTemplates[] = {
        {0x5CA6, {0x07, 0x03, 0x03, 0x15, 0x07, 0x04, 0x00}},  // 10: pair of line 0
        {0x5CC2, {0x08, 0x03, 0x03, 0x15, 0x08, 0x04, 0x00}},
        {0x5CDE, {0x09, 0x03, 0x03, 0x15, 0x09, 0x04, 0x00}},
        {0x5CFA, {0x0A, 0x03, 0x03, 0x15, 0x0A, 0x04, 0x00}},
        {0x5C06, {0x07, 0x01, 0x00}},  // 14: number of line 0
        {0x5C16, {0x08, 0x01, 0x00}},
        {0x5C26, {0x09, 0x01, 0x00}},
        {0x5C36, {0x0A, 0x01, 0x00}},
        {0x5C46, {0x07, 0x02, 0x00}},  // 18: gauge of line 0
        {0x5C5E, {0x08, 0x02, 0x00}},
        {0x5C76, {0x09, 0x02, 0x00}},
        {0x5C8E, {0x0A, 0x02, 0x00}},
        {0x5C46, {0x04, 0x39, 0x07, 0x05, 0x00}},  // 22: second gauge of line 0
        {0x5C5E, {0x04, 0x39, 0x08, 0x05, 0x00}},
        {0x5C76, {0x04, 0x39, 0x09, 0x05, 0x00}},
        {0x5C8E, {0x04, 0x39, 0x0A, 0x05, 0x00}},
    };
    return kTemplates[n - 10];
}

// The templates the draws of a frame were handed, by number (0 for one not listed).
std::vector<int> DrawnTemplates() {
    std::vector<int> out;
    for (const Draw& d : DrawLog()) {
        int found = 0;
        for (int n = 10; n <= 25 && !found; ++n)
            if (StatusTemplate(n).destination == d.destination && StatusTemplate(n).text == window_images::Text(d, StatusTemplate(n).text.size())) found = n;
        out.push_back(found);
    }
    return out;
}

class StatusRefresh : public window_images::WindowImagesTest {
protected:
    void SetUp() override {
        WindowImagesTest::SetUp();
        // Lines 0-3 show slots 2, nobody, 0 and 1; slot 1's second status byte is set.
        const uint8_t order[4] = {2, 0xFF, 0, 1};
        for (uint32_t k = 0; k < 4; ++k) SetB(kLineOrder + k, order[k]);
        for (uint32_t s = 0; s < 4; ++s) {
            SetB(kStatus1 + s, 0x10 + s);
            SetB(kStatus2 + s, s == 1 ? 0x33 : 0);
            SetB(kStatus3 + s, 0x20 + s);
            SetB(kCopy1 + s, 0xEE);
            SetB(kCopy2 + s, 0xEE);
            SetB(kCopy3 + s, 0xEE);
        }
        SetB(kGaugePhase, 3);  // the first frame draws line 0
        SetW(kActingMember, 1);
    }
    // One battle frame: the sender takes a waiting number line (clearing the request), then
    // the refresh runs. Answers the templates the refresh drew.
    std::vector<int> Frame() {
        SetB(kUploadRequest, 0);
        DrawLog().clear();
        BMenuRefreshWindows();
        return DrawnTemplates();
    }
};

TEST_F(StatusRefresh, EightFramesRunTheNumberCycleBesideOneGaugeLineAFrame) {
    struct Expect {
        std::vector<int> templates;  // number step's draw first, then the gauge
        uint8_t numberLine, request;
    };
    // Line 1 is empty: plain gauge template; line 3 shows slot 1: second gauge; phase 7
    // draws the acting member's (slot 1, line 3) number pair.
    const Expect frames[] = {
        {{14, 18}, 0, 0}, {{19}, 0, 1}, {{15, 20}, 1, 0}, {{25}, 1, 1},
        {{16, 18}, 2, 0}, {{19}, 2, 1}, {{17, 20}, 3, 0}, {{13, 25}, 3, 1},
        {{14, 18}, 0, 0},
    };
    for (size_t f = 0; f < std::size(frames); ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(Frame(), frames[f].templates);
        EXPECT_EQ(B(kNumberLine), frames[f].numberLine);
        EXPECT_EQ(B(kUploadRequest), frames[f].request);
        EXPECT_EQ(B(kNumberPhase), (f + 1) % 8);
        EXPECT_EQ(B(kGaugePhase), f % 4);
        EXPECT_EQ(B(kLastGauge), f % 4);
    }
}

TEST_F(StatusRefresh, GaugeLineCopiesItsSlotsStatusBytesAndAnEmptyLineNone) {
    SetB(kListWindowFlag, 1);
    Frame();  // line 0: slot 2
    EXPECT_EQ(B(kCopy1 + 2), 0x12);
    EXPECT_EQ(B(kCopy2 + 2), 0x00);
    EXPECT_EQ(B(kCopy3 + 2), 0x22);
    for (uint32_t s : {0u, 1u, 3u}) EXPECT_EQ(B(kCopy1 + s), 0xEE) << s;
    Frame();  // line 1: empty, copies nothing (its slot bits would name slot 3)
    for (uint32_t c : {kCopy1, kCopy2, kCopy3}) EXPECT_EQ(B(c + 3), 0xEE);
    Frame();
    Frame();  // line 3: slot 1
    EXPECT_EQ(B(kCopy1 + 1), 0x11);
    EXPECT_EQ(B(kCopy2 + 1), 0x33);
    EXPECT_EQ(B(kCopy3 + 1), 0x21);
}

TEST_F(StatusRefresh, NumberCycleStandsWhileAListOpensOrALineWaitsAndResumesWhereItStopped) {
    Frame();
    Frame();
    Frame();  // phase 2 drew line 1; phase now 3
    SetB(kListWindowFlag, 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Frame().size(), 1u) << "gauges keep refreshing, numbers do not";
        EXPECT_EQ(B(kNumberPhase), 3);
    }
    SetB(kListWindowFlag, 0);
    // A drawn line not yet sent holds the cycle as well.
    DrawLog().clear();
    SetB(kUploadRequest, 1);
    BMenuRefreshWindows();
    EXPECT_EQ(DrawLog().size(), 1u);
    EXPECT_EQ(B(kNumberPhase), 3);
    EXPECT_EQ(B(kUploadRequest), 1);
    Frame();  // phase 3 raises the request
    EXPECT_EQ(B(kUploadRequest), 1);
    EXPECT_EQ(Frame().front(), 16) << "phase 4 draws line 2";
}

TEST_F(StatusRefresh, PhaseSevenDrawsLineZerosPairWhenTheMemberIsOnNoLine) {
    SetW(kActingMember, 3);
    SetB(kNumberPhase, 7);
    EXPECT_EQ(Frame().front(), 10);
    EXPECT_EQ(B(kUploadRequest), 1);
    EXPECT_EQ(B(kNumberPhase), 0);
}

TEST_F(StatusRefresh, WhileTheTouchInterfaceRunsEveryTemplateHasRowWidthZero) {
    PendingSetAnswer("BCmdIsActive", 1);
    Frame();
    ASSERT_EQ(DrawLog().size(), 2u);
    for (const Draw& d : DrawLog()) {
        EXPECT_EQ(d.rowWidth, 0);
        EXPECT_EQ(d.attribute, 0x21);
    }
}

TEST_F(StatusRefresh, SlotStatusAnswersFourOrZeroInAllOfA) {
    struct Case {
        uint8_t shown;
        uint16_t answer;
        bool copies;
    };
    // Slot 1 has the second status byte, slot 0 not; any line byte with bit 7 is empty.
    const Case cases[] = {{1, 4, true}, {0, 0, true}, {0x81, 0, false}, {0xFF, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        SetB(kLineOrder + 2, c.shown);
        SetB(kCopy2 + (c.shown & 3), 0xEE);
        emu::Put<16>(emu::kA, 2);
        BMenuRefreshSlotStatus();
        EXPECT_EQ(EmuGetA(), c.answer);
        EXPECT_EQ(B(kCopy2 + (c.shown & 3)), c.copies ? B(kStatus2 + (c.shown & 3)) : 0xEE);
    }
}

TEST_F(StatusRefresh, LoadingATemplateKeepsEveryRegisterAndFlag) {
    for (const bool carry : {false, true}) {
        SCOPED_TRACE(carry);
        EmuSetA(0xA512);  // template 18 with junk in the high byte
        EmuSetX(0x96E1);
        EmuSetY(0x7B4D);
        EmuFlags = carry ? 3u : 0u;
        EmuZeroSource = carry ? 0 : 0x55;
        const uint32_t sp = EmuStackPointer;
        BMenuLoadTextTemplate();
        EXPECT_EQ(EmuGetA(), 0xA512);
        EXPECT_EQ(EmuGetX(), 0x96E1);
        EXPECT_EQ(EmuGetY(), 0x7B4D);
        EXPECT_EQ(EmuFlags, carry ? 3u : 0u);
        EXPECT_EQ(EmuZeroSource == 0, carry);
        EXPECT_EQ(EmuStackPointer, sp);
        EXPECT_EQ(B(kTemplateNumber), 0x12);
        EXPECT_EQ(Bytes(window_images::kTemplateCopy, 3), (std::vector<uint8_t>{0x07, 0x02, 0x00}));
        EXPECT_EQ(W(window_images::kDrawTextAddress), 0x56D6);
        EXPECT_EQ(W(window_images::kDrawDestination), 0x5C46);
        EXPECT_EQ(B(window_images::kDrawRowWidth), 6);
        EXPECT_EQ(B(window_images::kDrawAttribute), 0x21);
    }
}

}  // namespace window_images_status_test
