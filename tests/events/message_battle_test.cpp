// Messages and their waits (0x48-0x4B), the battle commands 0x4C-0x4E and the slot
// reload 0x4F.
#include "event_test_support.h"
#include "battle_ui/battle_command.h"
#include "game/events/handoff_commands.h"
#include "support/field_buttons_screens.h"

namespace message_battle_test {

namespace {

// Fixture for the message and battle commands. It adds only a way to restart the environment
// inside a test, which the table-driven tests below rely on.
class MessageBattle : public EventTest {
protected:
    // Repeats the per-test teardown and set-up, so that a loop over cases starts each one without
    // the memory or pending calls of the case before. It must come before a case's own writes,
    // which it would otherwise undo.
    void Fresh() {
        TearDown();
        SetUp();
    }
};

// The cases show the split: bit 15 picks window byte 0x12 instead of 1, and bit 14 becomes the
// option byte. So 0xC123 has both bits set and leaves message number 0x0123, while 0x1FFF has
// neither and is a number throughout.
TEST_F(MessageBattle, StartMessageSplitsTheMessageWord) {
    struct Case {
        uint16_t word, number;
        uint8_t windowByte, option;
    };
    for (const Case& c : {Case{0xC123, 0x0123, 0x12, 1}, Case{0x1FFF, 0x1FFF, 1, 0}, Case{0x4006, 0x0006, 1, 1},
                          Case{0x8000, 0x0000, 0x12, 0}}) {
        Fresh();
        char listing[32];
        // The operand is stored low byte first, so 0xC123 is assembled as "48 23 C1".
        std::snprintf(listing, sizeof listing, "48 %02X %02X\nFF", c.word & 0xFF, c.word >> 8);
        Load(listing);
        EXPECT_EQ(EvtRunEventScript(), 0);
        EXPECT_EQ(Pointer(), kScriptBase + 3);
        EXPECT_EQ(EmuMapRead16(0x020000D0), c.number);
        EXPECT_EQ(Byte(0x020000BC), c.windowByte);
        EXPECT_EQ(Byte(0x02000564), c.option);
        EXPECT_EQ(Byte(0x020000BA), 1);
        EXPECT_EQ(Byte(0x02000568), 1);
        // The field message opens (its window set up once, hiding the overlay icons).
        EXPECT_EQ(PendingCallCount("UiFieldMenuIconHide"), 1);
    }
}

TEST_F(MessageBattle, WaitsStopInPlaceUntilReleased) {
    // 0x49 waits for the busy byte, 0x4A for a reply of exactly 1.
    Load("49\n4A\nD0 01\nFF");
    wram::kWindowAnimState.Set(1);
    // A reply of 2 is set beforehand, so that once 0x49 passes, 0x4A still has to refuse a value
    // that is nonzero but not 1.
    wram::kMessageReply.Set(2);
    // Running the script repeatedly shows that a blocked wait leaves the pointer on its own byte
    // and is simply tried again on the next call.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(EvtRunEventScript(), 0);
        EXPECT_EQ(Pointer(), kScriptBase);
    }
    wram::kWindowAnimState.Set(0);
    EvtRunEventScript();
    EXPECT_EQ(Pointer(), kScriptBase + 1) << "0x49 passed, 0x4A waits in the same call";
    wram::kMessageReply.Set(0);
    EvtRunEventScript();
    EXPECT_EQ(Pointer(), kScriptBase + 1);
    wram::kMessageReply.Set(1);
    EvtRunEventScript();
    EXPECT_EQ(Pointer(), kScriptBase + 4) << "then the flag command runs in the same call";
    EXPECT_EQ(Byte(0x02001E80) & 0x02, 0x02);
}

// Of the four combinations only message 0x140 with the busy byte at 0 clears the object's byte: a
// wait that is still blocked must not release it early, and message 0x141 must not release it at
// all.
TEST_F(MessageBattle, WaitForMessage0x140ReleasesObject18) {
    for (uint16_t message : {0x0140, 0x0141}) {
        for (uint8_t busy : {0, 1}) {
            Fresh();
            wram::kMessageNumber.Set(message);
            wram::kWindowAnimState.Set(busy);
            EmuMapWriteByte(0x02000B5E, 0x21);
            Load("49\nFF");
            EvtRunEventScript();
            EXPECT_EQ(Byte(0x02000B5E), message == 0x0140 && busy == 0 ? 0 : 0x21);
        }
    }
}

TEST_F(MessageBattle, MessageThenCallRunsTheSharedScriptAndComesBack) {
    // The shared script at 0xFA0001 sets flag 1 and returns.
    evtasm::AssembleAndPlant(0xFA0001, "D0 01\nFE");
    // The operand is message 0x0123, low byte first. The three-byte command is followed by a flag
    // command that can run only if the call returns to the right place.
    Load("4B 23 01\nD0 02\nFF");
    wram::kEventDepthOffset.Set(3);  // the event's own level
    EXPECT_EQ(EvtRunEventScript(), 0);
    EXPECT_EQ(EmuMapRead16(0x020000D0), 0x0123);
    EXPECT_EQ(Byte(0x02001E80) & 0x06, 0x06) << "the shared script ran, then the command after 0x4B";
    // Three bytes for 0x4B and two for the flag command leave the pointer on the closing FF.
    EXPECT_EQ(Pointer(), kScriptBase + 5);
    // The shared script's return has undone the level that the call pushed, so the depth is back
    // at the event's own 3.
    EXPECT_EQ(Depth(), 3u);
    // The return address pushed was the command after the 0x4B.
    EXPECT_EQ(Byte(0x02000594 + 3), (kScriptBase + 3) & 0xFF);
}

TEST_F(MessageBattle, MessageThenCallPutsBackObjectsOffTheirTiles) {
    evtasm::AssembleAndPlant(0xFA0001, "FE");
    // 0x34 * 16 + 5 is 837, which divided by 16 is still tile 0x34. The five extra pixels show
    // that the comparison is made on tiles and not on exact positions.
    EmuMapWrite16(Record(23) + 3, 0x34 * 16 + 5);  // on tile (0x34, 13), a few pixels in
    EmuMapWrite16(Record(23) + 6, 13 * 16);
    EmuMapWrite16(Record(24) + 3, 0x39 * 16);      // elsewhere
    EmuMapWrite16(Record(24) + 6, 13 * 16);
    EmuMapWriteByte(0x02001E80 + (0x1F0 >> 3), 0x03);  // flags 0x1F0 and 0x1F1
    Load("4B BB 06\nFF");
    wram::kEventDepthOffset.Set(3);
    EvtRunEventScript();
    EXPECT_EQ(Byte(0x02001E80 + (0x1F0 >> 3)), 0x01) << "only flag 0x1F1 cleared";
    EXPECT_EQ(Byte(Record(23) + 21) & 0x0F, 0);
    EXPECT_EQ(Byte(Record(24) + 21) & 0x0F, 1);
    EXPECT_EQ(Byte(Record(24) + 28) | Byte(Record(24) + 29) << 8 | Byte(Record(24) + 30) << 16, 0xFE9106);
}

// Each listing has a flag command after the battle command, and flag 1 staying clear proves that
// the run ended there. The 0xEE fillers tell a field that the command left alone from one that it
// wrote.
TEST_F(MessageBattle, BattleCommandsEndTheRunWithTheirRequest) {
    struct Case {
        const char* listing;
        uint32_t length;
        uint16_t mapLoadPosition, arrival;
        uint8_t entry;
        bool setUp;      // the scripted battle set-up ran (background bits from argument 2)
        uint8_t request;
        int tutorial;
    };
    const Case cases[] = {
        {"4C 00 45\nD0 01", 3, 0x0C0B, 0x0C0B, 0xC0, true, 1, 0},
        {"4D 00 45\nD0 01", 3, 0x0605, 0x0807, 0xE0, true, 1, 0},
        {"4E\nD0 01", 1, 0xEEEE, 0xEEEE, 0xEE, false, 2, 1},
    };
    fieldbuttons::Buttons buttons;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listing);
        Fresh();
        UiDashShoesOpen();
        EmuMapWrite16(0x02000557, 0x0C0B);
        EmuMapWrite16(0x02000541, 0x0605);
        // X and Y are separate bytes that read together as the word 0x0807, the arrival expected
        // of 0x4D. 0x4C instead takes both positions from the word at 0x02000557.
        wram::kPartyTileX.Set(0x07);
        wram::kPartyTileY.Set(0x08);
        EmuMapWrite16(0x02001F66, 0xEEEE);
        EmuMapWrite16(0x02001FC0, 0xEEEE);
        EmuMapWriteByte(0x020011FA, 0xEE);
        EmuMapWriteByte(0x02000056, 1);
        // A filler that every case must replace: the set-up turns argument 0x45 into 0x40, and
        // 0x4E leaves 0.
        EmuMapWriteByte(0x0200078A, 0x77);
        Load(c.listing);
        // Starts from the opposite of the expected value, so a command that failed to set or clear
        // the request would be noticed.
        BCmdSetTutorialRequest(1 - c.tutorial);
        EXPECT_EQ(EvtRunEventScript(), 0);
        EXPECT_EQ(Pointer(), kScriptBase + c.length) << "the run ends even with the wait counter 0";
        EXPECT_EQ(Byte(0x02001E80) & 0x02, 0);
        EXPECT_EQ(Byte(0x02000056), c.request);
        EXPECT_EQ(EmuMapRead16(0x02001F66), c.mapLoadPosition);
        EXPECT_EQ(EmuMapRead16(0x02001FC0), c.arrival);
        EXPECT_EQ(Byte(0x020011FA), c.entry);
        EXPECT_EQ(Byte(0x0200078A), c.setUp ? 0x40 : 0);
        EXPECT_EQ(BCmdGetTutorialRequest(), c.tutorial);
        EXPECT_EQ(buttons.Dash(), nullptr) << "the dash-shoes button is closed";
    }
    // The last case leaves the request at 1, so it is put back for whatever test runs next.
    BCmdSetTutorialRequest(0);
}

// The command takes no operand, raises the reload byte and ends the run before the flag command
// behind it.
TEST_F(MessageBattle, SlotReloadRequest) {
    Load("4F\nD0 01");
    EXPECT_EQ(EvtRunEventScript(), 0);
    EXPECT_EQ(Pointer(), kScriptBase + 1);
    EXPECT_EQ(Byte(0x020011F1), 1);
    EXPECT_EQ(Byte(0x02001E80) & 0x02, 0);
}

}  // namespace

}  // namespace message_battle_test
