// One event script over many field frames: the title, a message and its wait, an event
// battle and a map change, played by the field frame with the menus, the battle and the
// map loading as stubs; and an event restart through the whole top loop.
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "../../tools/event_script_asm.h"
#include "field_test_support.h"
#include "game/battle/battle_flow.h"
#include "game/events/handoff_commands.h"
#include "store/save_image.h"
#include "support/rom_image.h"
#include "support/battle_set_ups.h"
#include "support/title_screens.h"
#include "store/virtual_pad.h"
#include "render/opening_layers.h"

namespace field_handoff_test {

namespace {

using namespace fieldtest;

constexpr uint32_t kScript = 0xFA4000;

class HandOffTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        // A game without saves: a slot an earlier test saved would add entries to the
        // title menu.
        SaveContainer::Instance().Reset(false);
        rom_ = std::make_unique<RomImageSandbox>();
        RomImageSandbox::At(evtasm::RomAddress(0xFA0000)) = 0xFF;
        // A field frame on map 0x0010 with nothing pending.
        W16(0x02000082, 0x0010);
        W8(0x02000084, 0);
        W8(0x0200004A, 0);
        PlaceLeader(41, 5, 6);
        W8(Obj(41, 21), 0);
        EvtGameStartDone = 1;  // the title was shown once: the title menu opens
        BtlEventBattleFlag = 0;
    }
    void TearDown() override {
        rom_.reset();
        EvtGameStartDone = 0;
        BtlEventBattleFlag = 0;
        FieldTest::TearDown();
    }
    std::unique_ptr<RomImageSandbox> rom_;
};

TEST_F(HandOffTest, TitleMessageBattleAndMapChangeOverManyFrames) {
    const evtasm::Program p = evtasm::AssembleAndPlant(kScript, R"(
            A9                  ; the title
            48 23 81            ; a message, then wait for it
    wait:   49
            69 02 05 34 12      ; an event battle of formation 0x1234
    after:  6A 45 08 08 09 00   ; to map 0x45 at (8, 9), facing from bits 12-13
    done:   FF
    )");
    ASSERT_TRUE(p.ok()) << p.error;
    SetEvent(kScript & 0xFFFF, kScript >> 16);
    g_onFrame = [] { FrameProbeMarks(); };
    // The title menu shows its two entries of a game without saves; a finger takes the
    // new game in its first frame.
    std::optional<titlescreens::Screens> titles(std::in_place);
    std::optional<titlescreens::AnswerAtSleeps> paced(std::in_place);
    titlescreens::DecideState(2);

    // Frame 1: the title runs inside 0xA9; the message starts; the wait holds.
    EXPECT_EQ(FldRunFieldFrame(), FldNext::Frame);
    EXPECT_EQ(titlescreens::TitlesSeen(), 1);
    EXPECT_EQ(titlescreens::OpenTitle(), nullptr) << "and closed it";
    paced.reset();
    titles.reset();
    GfxClearOpeningFromTitle();  // what the new game's choice set up for the opening
    GfxDisableTapToAdvance();
    AppEnableVirtualPad();
    EXPECT_NE(R8(0x02001EDF) & 0x80, 0) << "a choice past the title";
    EXPECT_EQ(R16(0x020000D0), 0x0123);
    EXPECT_EQ(R16(0x020000E5), p["wait"] & 0xFFFF);

    // The message stays up for three frames.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(FldRunFieldFrame(), FldNext::Frame);
        EXPECT_EQ(R16(0x020000E5), p["wait"] & 0xFFFF);
    }
    W8(0x020000BA, 0);  // the message window closed

    // The wait ends and the battle is asked for: the frame hands off to it.
    EXPECT_EQ(FldRunFieldFrame(), FldNext::MapCycle);
    EXPECT_EQ(battletrace::BattleSetUps(), 1);
    EXPECT_EQ(R16(0x020011E0), 0x1234);
    EXPECT_EQ(BtlEventBattleFlag, 1);
    EXPECT_EQ(R16(0x020000E5), p["after"] & 0xFFFF) << "the event resumes after the battle";

    // The next frame asks for the map change and waits for its fade.
    // (The battle asked for a reload of the map, which the map load ends by clearing.)
    EXPECT_EQ(R8(0x02000058), 1);
    FldMapCycleStart();
    W8(0x02000084, 0);
    W8(0x02000058, 0);
    W8(0x0200004A, 0);
    EXPECT_EQ(FldRunFieldFrame(), FldNext::Frame);
    EXPECT_EQ(R16(0x020000E5), p["done"] & 0xFFFF);
    EXPECT_EQ(R16(0x02001F64), 0x0845);
    EXPECT_EQ(R8(0x02001FC0), 8);
    EXPECT_EQ(R8(0x02001FC1), 9);
    EXPECT_EQ(R8(0x02000745), 0x08);
    EXPECT_EQ(R8(0x0200004A), 0x90);
    // No map load yet: none of its frames ended, the map stays.
    EXPECT_EQ(PendingCallCount(kMapLoadMark), 0);
    EXPECT_EQ(R16(0x02000082), 0x0010);

    // The fade has run: the next frame loads the map.
    W8(0x0200004A, 0);
    PendingReset();
    FldRunFieldFrame();
    // The map load ran: it blanked first, ended its second frame once, and left the new map
    // current with no load pending.
    EXPECT_EQ(IndexOf("EmuEndFrame"), 0);
    EXPECT_EQ(PendingCallCount(kMapLoadMark), 1);
    EXPECT_EQ(R16(0x02000082), 0x0045);
    EXPECT_EQ(R8(0x02000084), 0);
}

TEST_F(HandOffTest, AnEventRestartStartsTheGameAgainAndTheTitleLogoPlaysFirst) {
    // The new game's event (offset 3) asks for a restart at once.
    ASSERT_TRUE(evtasm::AssembleAndPlant(0xFA0003, "66").ok());
    g_frameLimit = 4;  // the map load ends two frames, the field frame one
    EvtGameStartDone = 1;
    // Each new game leaves the default configuration (0x2A in its first byte); every
    // frame notes the byte and spoils it.
    static std::vector<int> seen;
    seen.clear();
    g_onFrame = [] {
        seen.push_back(R8(0x02001D4D));
        W8(0x02001D4D, 0xFF);
    };
    EXPECT_THROW(FldRunGame(), LeaveLoop);
    EXPECT_GE(std::count(seen.begin(), seen.end(), 0x2A), 2) << "the game started again";
    EXPECT_EQ(EvtGameStartDone, 0) << "the next title begins with the title-logo scene";
}

}  // namespace

}  // namespace field_handoff_test
