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
#include "support/command_interface_state.h"

namespace window_images_status_test {

using window_images::Cell;
using window_images::Cells;
using window_images::DrawnLines;
using window_images::Row;
using window_images::TextLines;
using window_images::operator+;

constexpr uint32_t kTemplateNumber = 0x02000010;
constexpr uint32_t kLineOrder = 0x020064A9, kActingMember = 0x0200629D;
constexpr uint32_t kStatus1 = 0x02002022, kStatus2 = 0x02002026, kStatus3 = 0x0200202A;
constexpr uint32_t kCopy1 = 0x02006171, kCopy2 = 0x02006175, kCopy3 = 0x02006179;
constexpr uint32_t kListWindowFlag = 0x02007B6B, kNumberPhase = 0x02007B6C, kGaugePhase = 0x02007B6D;
constexpr uint32_t kLastGauge = 0x02007B6E, kUploadRequest = 0x02007B6F, kNumberLine = 0x02007B70;
constexpr uint32_t kPanelRecords = 0x02002EAE;

// The status window's text lines, one text line each: the numbers of line k (templates
// 14 + k), its gauge (18 + k, or 22 + k for the second status gauge) and the acting
// member's number pair (10 + k).
constexpr uint32_t kStatusFirst = 0x02005C06, kStatusEnd = 0x02005D16;
struct TextPlace {
    uint16_t destination;
    uint32_t width;
};
constexpr TextPlace NumberLine(uint32_t k) { return {static_cast<uint16_t>(0x5C06 + 16 * k), 4}; }
constexpr TextPlace GaugeLine(uint32_t k) { return {static_cast<uint16_t>(0x5C46 + 24 * k), 6}; }
constexpr TextPlace PairLine(uint32_t k) { return {static_cast<uint16_t>(0x5CA6 + 28 * k), 7}; }

bool Drawn(TextPlace p) {
    for (const auto& row : DrawnLines(p.destination, p.width, 1))
        for (uint16_t c : row)
            if (c != window_images::kUntouched) return true;
    return false;
}

// The templates drawn into the status window since it was filled, by number: the number
// step's first, then the gauge. The second status gauge template sets its attribute 0x39
// before its first cell.
std::vector<int> DrawnTemplates() {
    std::vector<int> out;
    for (uint32_t k = 0; k < 4; ++k)
        if (Drawn(PairLine(k))) out.push_back(10 + static_cast<int>(k));
    for (uint32_t k = 0; k < 4; ++k)
        if (Drawn(NumberLine(k))) out.push_back(14 + static_cast<int>(k));
    for (uint32_t k = 0; k < 4; ++k)
        if (Drawn(GaugeLine(k)))
            out.push_back((EmuMapRead16(0x02000000u + GaugeLine(k).destination) == Cell(0xFF, 0x39) ? 22 : 18) +
                          static_cast<int>(k));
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
        for (uint32_t r = 0; r < 4; ++r) SetW(kPanelRecords + 32 * r + 7, 1000 + r);
    }
    // The refresh of one battle frame. Answers the templates it drew.
    std::vector<int> Refresh() {
        FillUntouched(kStatusFirst, kStatusEnd);
        BMenuRefreshWindows();
        return DrawnTemplates();
    }
    // One battle frame: the sender takes a waiting number line (clearing the request), then
    // the refresh runs.
    std::vector<int> Frame() {
        SetB(kUploadRequest, 0);
        return Refresh();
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
        EXPECT_EQ(W(window_images::kDrawDestination), GaugeLine(f % 4).destination) << "the gauge is drawn last";
        EXPECT_EQ(B(kNumberLine), frames[f].numberLine);
        EXPECT_EQ(B(kUploadRequest), frames[f].request);
        EXPECT_EQ(B(kNumberPhase), (f + 1) % 8);
        EXPECT_EQ(B(kGaugePhase), f % 4);
        EXPECT_EQ(B(kLastGauge), f % 4);
        if (f == 0) {
            EXPECT_EQ(DrawnLines(NumberLine(0).destination, 4, 1), TextLines({Cells({0x54, 0x53, 0x53, 0x55})}))
                << "line 0 shows slot 2's number";
        }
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
    SetB(kUploadRequest, 1);
    EXPECT_EQ(Refresh().size(), 1u);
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

// Row width zero puts both rows of a line on one: only the blank marks remain.
TEST_F(StatusRefresh, WhileTheTouchInterfaceRunsEveryTemplateHasRowWidthZero) {
    cmdui::SetActive(true);
    Frame();  // number line 0 and gauge line 0
    EXPECT_EQ(window_cells::CellRow(0x02005C06, 5), Cells({0xFF, 0xFF, 0xFF, 0xFF}) + Row{window_images::kUntouched});
    EXPECT_EQ(window_cells::CellRow(0x02005C46, 7),
              Cells({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}) + Row{window_images::kUntouched});
    EXPECT_EQ(B(window_images::kDrawRowWidth), 0);
    EXPECT_EQ(B(window_images::kDrawAttribute), 0x21);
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
