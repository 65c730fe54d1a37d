// The display command entry: the code's dispatch (bit 7 dropped, codes past the table as the
// last command), the ready queue commands, the gained-item ring (never overwriting a queued
// item), the results and end sequences, the close with the cursor memory saved and handed
// back in the next battle.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "battle_display/frame_loop_harness.h"
#include "battle_display/frame_steps_fixture.h"
#include "battle_display/member_sheet_keeper.h"
#include "common/pending_call.h"
#include "game/battle_display/battle_display_command_entry.h"
#include "game/battle_display/battle_frame_loop.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "native/battle_native.h"
#include "render/battle_drawers.h"
#include "support/battle_display_state.h"
#include "support/rom_image.h"

namespace frame_loop_command_entry_test {

// Drives the command entry through its own interface: the argument goes to kArgument, the code
// into A, and the outcome is read from memory, registers and the count of frames run. A gained
// item travels from kItem to the ring record the write counter names, and from there the merge
// moves it into the battle item list; items that find the ring full wait outside emulated memory.
// Closing copies the cursor bytes to kSave with a check byte per record, and the next battle hands
// each record to the slot where its owner now stands.
constexpr uint32_t kArgument = 0x02000010;
constexpr uint32_t kQueue = 0x02004001;
constexpr uint32_t kMenuOpen = 0x02007B9D;
// The ring holds 16 records of 5 bytes, and 0xFF in a record's first byte marks it free. The
// counters run on past 16; their low four bits name the record.
constexpr uint32_t kRing = 0x02005FFE, kRingWrite = 0x020064AD, kRingRead = 0x020064AE;
constexpr uint32_t kItem = 0x02002E72;
constexpr uint32_t kScript = 0x02002D6E;
constexpr uint32_t kSoundHold = 0x0200E9C2, kHold = 0x0200E9C4, kBrightness = 0x0200E9CE;
// Cursor bytes of the four slots are interleaved, so one slot's bytes lie 4 apart, while the
// identity bytes lie 32 apart.
constexpr uint32_t kSave = 0x02000280, kCursors = 0x020088E3, kIdentity = 0x02002EC6;

// The commands enter the battle screen and switch the drawers: both put back afterwards, and
// so are the party's sheet states, the battle item list (outside the emulated map) and the items left waiting outside
// the ring. The ROM image's action display scripts are all empty (each an end byte at the
// start of its bank), so that the opening and results scripts play no runaway records.
class CommandEntry : public frame_loop_harness::FrameLoopTestOn<frame_steps_test::FrameStepsRomTest> {
protected:
    void SetUp() override {
        FrameLoopTestOn::SetUp();
        RomImageSandbox::At(0x08670000) = 0xFF;
        // Remembered so that the tear-down switches the drawers off only if they were off before
        // the test.
        drawersWereOn_ = GfxIsBattleDrawActive() != 0;
        // The list must be copied before the next call fills it, or the tear-down would put back
        // the test's own bytes.
        for (uint32_t i = 0; i < kItemListBytes; ++i) savedItemList_[i] = EmuRead8(EmuGetWorkArea() + i, 0);
        SetItemList(0xFF);  // every record free
        for (uint32_t m = 0; m < 4; ++m) SetB(kQueue + m, 0xFF);
        Fill(kRing, 80, 0xFF);
    }
    void TearDown() override {
        // Items waiting outside the ring would reach the next test. Each pass frees the whole ring
        // and lets the drain move waiting items into it; carry is set as long as some moved, so
        // the loop ends when none is left.
        do {
            Fill(kRing, 80, 0xFF);
            BGfxDrainItemOverflow();
        } while (EmuFlags & 1);
        for (uint32_t i = 0; i < kItemListBytes; ++i) EmuWrite8(EmuGetWorkArea() + i, savedItemList_[i], 0);
        if (!drawersWereOn_) GfxSetBattleDrawers(0);
        BattleGfxBusyWord = 0;
        FrameLoopTestOn::TearDown();
    }

    static constexpr uint32_t kItemListBytes = 288 * 5;
    static void SetItemList(uint8_t fill) {
        for (uint32_t i = 0; i < kItemListBytes; ++i) EmuWrite8(EmuGetWorkArea() + i, fill, 0);
    }
    static std::vector<uint8_t> ItemListRecord(uint32_t n) {
        std::vector<uint8_t> out(5);
        for (uint32_t i = 0; i < 5; ++i) out[i] = static_cast<uint8_t>(EmuRead8(EmuGetWorkArea() + 5 * n + i, 0));
        return out;
    }

    static void Run(uint32_t code) {
        EmuSetA(code);
        BGfxRunCommand();
    }
    // The filler bytes differ from each other, so a record copied in the wrong order shows. The
    // item number is byte 0, the count byte 3, and command 5 queues the record.
    static void QueueItem(uint8_t id, uint8_t count) {
        const uint8_t record[5] = {id, 0x11, 0x22, count, 0x33};
        for (uint32_t i = 0; i < 5; ++i) SetB(kItem + i, record[i]);
        Run(5);
    }
    static std::vector<uint8_t> RingRecord(uint32_t n) { return Bytes(kRing + 5 * n, 5); }

private:
    BattleDisplayStateKeeper displayState_;
    MemberSheetKeeper memberSheets_;
    bool drawersWereOn_ = false;
    std::array<uint8_t, kItemListBytes> savedItemList_{};
};

TEST_F(CommandEntry, CodesPastTheTableActAsTheLastAndBitSevenIsDropped) {
    struct Case {
        uint32_t code;
        // The number names the command whose effect is expected, and the checks below tell the
        // three apart by frames run, the queue byte and A.
        int acts;  // 1: one frame, 3: member 1 leaves the queue, 13: member 1's position
    };
    // Member 1 heads the queue, which the frame's compaction leaves as it is.
    for (const Case c : {Case{13, 13}, Case{14, 13}, Case{127, 13}, Case{142, 13}, Case{255, 13}, Case{128 + 3, 3},
                         Case{128 + 1, 1}, Case{128 + 13, 13}}) {
        SetB(kArgument, 1);
        SetB(kQueue + 1, 0x00);
        SetB(kHold, 1);
        frames = 0;
        EmuSetA(0xFF);
        Run(c.code);
        EXPECT_EQ(frames, c.acts == 1 ? 1 : 0) << c.code;
        EXPECT_EQ(B(kQueue + 1), c.acts == 3 ? 0xFF : 0x00) << c.code;
        if (c.acts == 13) {
            EXPECT_EQ(EmuGetA(), 0x0000u) << c.code << ": member 1's position, not the code";
        }
    }
}

TEST_F(CommandEntry, CommandSevenDoesNothing) {
    // A non-zero fill over the whole 64 KB makes a stray clear show as well as a stray write.
    Fill(0x02000000, 0x10000, 0x5A);
    const std::vector<uint8_t> before = Bytes(0x02000000, 0x10000);
    Run(7);
    EXPECT_EQ(frames, 0);
    EXPECT_TRUE(Bytes(0x02000000, 0x10000) == before);
}

TEST_F(CommandEntry, StartingTheDisplayEntersTheBattleScreenAndRunsOneFrame) {
    SetB(kHold, 1);
    // Planted so that the 0x7E expected below must come from the command.
    EmuRegisterFileHost()[kEmuRegDataBank] = 0;
    Run(0);
    EXPECT_NE(GfxIsBattleDrawActive(), 0);
    EXPECT_EQ(EmuScreenMode, 6);
    EXPECT_EQ(EmuRegisterFileHost()[kEmuRegDataBank], 0x7E);
    EXPECT_EQ(frames, 2 + 38 + 1) << "the screen set-up's frames (two, then the reveal's 38), then one";
}

TEST_F(CommandEntry, ReadyMemberJoinsTheQueueBehindTheOthers) {
    // Byte m of the queue is member m's position, with 0xFF for a member who is not waiting.
    SetB(kQueue + 0, 0x01);
    SetB(kQueue + 3, 0x04);
    // The low bits name member 2, and bit 7 becomes the value of that member's command window
    // flag.
    SetB(kArgument, 0x82);
    Run(2);
    EXPECT_EQ(B(0x020062A1), 1) << "member 2's command window flag";
    // Positions 1 and 4 close up to 0 and 1. Member 2 is then given 3, which is behind both
    // although 2 is free.
    EXPECT_EQ(Bytes(kQueue, 4), (std::vector<uint8_t>{0x00, 0xFF, 0x03, 0x01})) << "compacted, then member 2 last";

    // Already waiting: only the flag changes.
    SetB(kArgument, 0x02);
    Run(2);
    EXPECT_EQ(B(0x020062A1), 0);
    EXPECT_EQ(Bytes(kQueue, 4), (std::vector<uint8_t>{0x00, 0xFF, 0x03, 0x01}));

    // While an action is being shown nothing changes.
    SetB(0x0200625E, 1);
    SetB(kArgument, 0x81);
    Run(2);
    EXPECT_EQ(B(0x020062A0), 0);
    EXPECT_EQ(B(kQueue + 1), 0xFF);
}

TEST_F(CommandEntry, PositionOfAMemberComesBackInAWithItsSign) {
    for (const uint8_t position : {uint8_t{0xFF}, uint8_t{0x02}}) {
        SetB(kQueue + 1, position);
        // The low two bits pick the member, so 5 means member 1.
        SetB(kArgument, 0x05);  // member 1
        // Only the low byte is the code: 0x13 is 19, past the table, so it runs as command 13, and
        // the 0xAB above it must not disturb that.
        EmuSetA(0xAB13);
        BGfxRunCommand();
        EXPECT_EQ(EmuGetA() & 0xFF, position);
        EXPECT_EQ(emu::Negative(), position == 0xFF) << "N from the position";
    }
}

TEST_F(CommandEntry, AGainedItemGoesIntoTheRingRecordOfTheWriteCounter) {
    // The low four bits of 0x13 name record 3, and the counter then moves on to 0x14 without being
    // cut back to four bits.
    SetB(kRingWrite, 0x13);
    QueueItem(0x34, 0x85);
    EXPECT_EQ(RingRecord(3), (std::vector<uint8_t>{0x34, 0x11, 0x22, 0x85, 0x33}));
    EXPECT_EQ(B(kRingWrite), 0x14);
    EXPECT_EQ(RingRecord(2), std::vector<uint8_t>(5, 0xFF));
    EXPECT_EQ(RingRecord(4), std::vector<uint8_t>(5, 0xFF));
}

// The ring record the write counter names still holds an item the merge has not taken.
TEST_F(CommandEntry, ATakenRingRecordIsMergedFirstAndNeverOverwritten) {
    // The merge takes the queued record into the free item list, which frees it for the new one.
    QueueItem(0x20, 1);
    SetB(kRingWrite, 0x10);  // back onto record 0, not merged yet
    // Record 0 still holds item 0x20, so the merge runs first: it moves 0x20 to the item list and
    // the read counter to 1. Item 0x21 then takes the freed record and the write counter goes to
    // 0x11.
    QueueItem(0x21, 2);
    EXPECT_EQ(ItemListRecord(0), (std::vector<uint8_t>{0x20, 0x11, 0x22, 0x01, 0x33}));
    EXPECT_EQ(ItemListRecord(1), std::vector<uint8_t>(5, 0xFF)) << "the new item waits in the ring";
    EXPECT_EQ(B(kRingRead), 1);
    EXPECT_EQ(RingRecord(0), (std::vector<uint8_t>{0x21, 0x11, 0x22, 0x02, 0x33}));
    EXPECT_EQ(B(kRingWrite), 0x11);
}

TEST_F(CommandEntry, AnItemTheMergeCannotMakeRoomForWaitsAndComesInLaterInOrder) {
    // The merge cannot place anything (the battle item list is full): the ring stays as it is.
    SetItemList(0x00);
    // Sixteen items fill every ring record, so the two queued after them have to wait outside and
    // leave the write counter at 16.
    for (uint32_t n = 0; n < 16; ++n) QueueItem(static_cast<uint8_t>(0x40 + n), 1);
    EXPECT_EQ(B(kRingWrite), 16);
    QueueItem(0x60, 3);
    QueueItem(0x61, 4);
    for (uint32_t n = 0; n < 16; ++n) EXPECT_EQ(B(kRing + 5 * n), 0x40 + n) << "record " << n << " kept";
    EXPECT_EQ(B(kRingWrite), 16);

    BGfxDrainItemOverflow();
    EXPECT_FALSE(EmuFlags & 1) << "no room yet";

    // The merge took records 0 and 1; the waiting items follow in the order they came, and a
    // new item queues behind them.
    SetB(kRing + 0, 0xFF);
    SetB(kRing + 5, 0xFF);
    EmuSetX(0x1234);
    EmuSetY(0x5678);
    BGfxDrainItemOverflow();
    EXPECT_TRUE(EmuFlags & 1) << "the merge reads the ring again";
    EXPECT_EQ(EmuGetX(), 0x1234u);
    EXPECT_EQ(EmuGetY(), 0x5678u);
    EXPECT_EQ(RingRecord(0), (std::vector<uint8_t>{0x60, 0x11, 0x22, 0x03, 0x33}));
    EXPECT_EQ(RingRecord(1), (std::vector<uint8_t>{0x61, 0x11, 0x22, 0x04, 0x33}));
    EXPECT_EQ(B(kRingWrite), 18);
    BGfxDrainItemOverflow();
    EXPECT_FALSE(EmuFlags & 1) << "none waits";

    // A new battle display forgets what waited in the last one.
    QueueItem(0x62, 5);
    SetB(kHold, 1);
    Run(0);
    // The ring is emptied so that an item still waiting would find room and set carry; a clear
    // carry therefore means the start of the display dropped item 0x62.
    Fill(kRing, 80, 0xFF);
    BGfxDrainItemOverflow();
    EXPECT_FALSE(EmuFlags & 1);
}

TEST_F(CommandEntry, ResultsStopAfterTheRedrawWhenAsked) {
    SetB(0x02002F49, 0x02);
    SetB(kHold, 1);
    // A marker: the results script starts with 0x0F, so 0x44 survives only if that script was
    // never written.
    SetB(kScript, 0x44);
    // Member 2 is put in the queue so that the emptying of the queue shows.
    SetB(kQueue + 2, 0x00);
    Run(8);
    EXPECT_EQ(BattleGfxBusyWord, 1);
    EXPECT_EQ(B(0x0200EBE4), 1);
    EXPECT_EQ(B(0x0200626D), 1);
    EXPECT_EQ(Bytes(kQueue, 4), std::vector<uint8_t>(4, 0xFF)) << "no menu opens while they close";
    EXPECT_EQ(frames, 1) << "one frame for the menus, none for an unchanged name list";
    EXPECT_EQ(B(kScript), 0x44) << "no results script";
    EXPECT_EQ(B(0x02006257), 0) << "no music";
    EXPECT_EQ(B(0x02006260), 0);
}

TEST_F(CommandEntry, ResultsChangeTheMusicAndRunTheirDisplayScript) {
    for (const bool quiet : {false, true}) {
        SetB(0x02002F49, 0);
        SetB(0x020011E4, quiet ? 0x08 : 0x00);
        // The first round sets these bytes, so each round plants them again; otherwise the quiet
        // round would see the music change of the round before.
        SetB(0x02006257, 0);
        SetB(0x02006260, 0);
        SetB(kSoundHold, 0);
        SetB(0x02001305, 0x20);
        SetB(kHold, 1);
        frames = 0;
        SetW(0x02000076, 0);
        Run(8);
        EXPECT_EQ(Bytes(kScript, 5), (std::vector<uint8_t>{0x0F, 0x01, 0x00, 0x00, 0xFF}));
        EXPECT_EQ(W(0x02000076), 0x2D6E + 4) << "the script's one display command, then its end byte";
        EXPECT_EQ(B(0x02006260), 1);
        EXPECT_EQ(frames, 1 + 2 + 4 + 4) << "menus, two frames, the action display's opening frames, the script's closing frames";
        if (quiet) {
            EXPECT_EQ(B(0x02006257), 0);
            EXPECT_EQ(B(0x02001305), 0x20) << "no music change";
            continue;
        }
        EXPECT_EQ(B(0x02006257), 1);
        EXPECT_EQ(B(0x02001305), 0x2F) << "the results music";
        EXPECT_EQ(Bytes(0x02001301, 2), (std::vector<uint8_t>{0x2F, 0xFF}));
        EXPECT_EQ(B(kSoundHold), 0);
    }
}

TEST_F(CommandEntry, ClosingRunsTheBrightnessDownThenSwitchesTheMachineOff) {
    SetB(kBrightness, 15);
    SetB(0x03007200, 0xB1);
    SetB(0x0300720B, 0x01);
    SetB(0x0300720C, 0x0F);
    EmuJoypadAutoRead = 1;
    std::vector<int> seen;
    static std::vector<int>* s_seen;
    // The frame hook is a lambda without captures, so it reaches the local vector through a static
    // pointer, which must be set before the command runs.
    s_seen = &seen;
    // One number holds both readings, brightness in the high byte and the byte at 0x03007200 in
    // the low one.
    insideFrame = [] { s_seen->push_back(EmuMapRead8(kBrightness) << 8 | EmuMapRead8(0x03007200)); };
    Run(9);
    ASSERT_EQ(seen.size(), 15u);
    // The frames see brightness 15 down to 1 with 0xB1 still in place, so the registers are
    // cleared only after the last frame, and brightness 0 gets no frame of its own.
    for (int i = 0; i < 15; ++i) EXPECT_EQ(seen[i], (15 - i) << 8 | 0xB1) << "frame " << i;
    EXPECT_EQ(B(kBrightness), 0);
    EXPECT_EQ(B(0x03007200), 0);
    EXPECT_EQ(B(0x0300720B), 0);
    EXPECT_EQ(B(0x0300720C), 0);
    EXPECT_EQ(B(0x03007100), 0x80);
    EXPECT_EQ(B(0x02001500), 0x6B);
    EXPECT_EQ(B(0x02001504), 0x6B);
    EXPECT_EQ(EmuJoypadAutoRead, 0);
    EXPECT_EQ(EmuRegisterFileHost()[kEmuRegDataBank], 0) << "the close leaves data bank 0";
}

TEST_F(CommandEntry, ClosingKeepsTheSoundHoldOnlyWhenTheBattleAsks) {
    struct Case {
        uint8_t flags, sound, resultsMusic;
        bool cleared;
    };
    // Either bit, 0x80 in the battle flags or 0x08 in the sound byte, keeps the hold at 3. Once
    // the results music byte is set the hold is cleared even with both bits on, as the last case
    // shows.
    for (const Case c : {Case{0x00, 0x00, 0, true}, Case{0x80, 0x00, 0, false}, Case{0x00, 0x08, 0, false},
                         Case{0x80, 0x08, 1, true}}) {
        SetB(0x02002F4B, c.flags);
        SetB(0x020011E4, c.sound);
        SetB(0x02006257, c.resultsMusic);
        SetB(kSoundHold, 3);
        EmuRegisterFileHost()[kEmuRegDataBank] = 0x7E;
        Run(9);
        EXPECT_EQ(B(kSoundHold), c.cleared ? 0 : 3) << int{c.flags} << " " << int{c.sound};
    }
}

// Slot m's cursor byte k at 0x020088E3 + 4k + m; byte 23 is the slot's owner.
TEST_F(CommandEntry, CursorMemorySavedAtTheCloseComesBackInTheNextBattle) {
    for (uint32_t m = 0; m < 4; ++m)
        for (uint32_t k = 0; k < 23; ++k) SetB(kCursors + 4 * k + m, 0x10 * m + k);
    const uint8_t owners[4] = {0x0A, 0x0B, 0x0C, 0x0D};
    for (uint32_t m = 0; m < 4; ++m) SetB(kCursors + 4 * 23 + m, owners[m]);
    Run(9);
    for (uint32_t m = 0; m < 4; ++m) {
        // The 24 bytes and the check byte add up to 0 modulo 256. For record 0 the cursor bytes 0
        // to 22 sum to 253, and owner 0x0A makes 263, or 0x07 in a byte, so its check byte is
        // 0xF9.
        uint8_t sum = 0;
        for (uint32_t k = 0; k < 24; ++k) {
            EXPECT_EQ(B(kSave + m + 4 * k), B(kCursors + m + 4 * k)) << m << " " << k;
            sum = static_cast<uint8_t>(sum + B(kSave + m + 4 * k));
        }
        EXPECT_EQ(static_cast<uint8_t>(sum + B(kSave + 0x60 + m)), 0) << "check byte of record " << m;
    }

    // The next battle: members 0x0C and 0x0A have swapped slots 0 and 2.
    Fill(kCursors, 0x60, 0);
    const uint8_t now[4] = {0x0C, 0x0B, 0x0A, 0x0D};
    for (uint32_t s = 0; s < 4; ++s) SetB(kIdentity + 32 * s, now[s]);
    // The close left data bank 0, so 0x7E is put back before the restore runs.
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x7E;
    BGfxRestoreCursorMemory();
    for (uint32_t k = 0; k < 23; ++k) {
        // Slot 0 now holds member 0x0C, whose record was saved from slot 2, so its bytes start at
        // 0x20; slot 2 gets those of old slot 0 in the same way.
        EXPECT_EQ(B(kCursors + 4 * k + 0), 0x20 + k);
        EXPECT_EQ(B(kCursors + 4 * k + 1), 0x10 + k);
        EXPECT_EQ(B(kCursors + 4 * k + 2), 0x00 + k);
    }
}

TEST_F(CommandEntry, CheckByteMakesTheRecordAddUpToZero) {
    // Of these 96 bytes only every fourth belongs to the record: 24 ones make 0x18, and 0x100 -
    // 0x18 is the check byte 0xE8.
    Fill(0x02003000, 0x60, 0x01);
    SetB(0x02003060, 0x05);  // the source's own check place: not summed
    // The source pointer at 0x02000014 and the destination pointer at kArgument are 16-bit
    // offsets; the check byte goes to the destination plus 0x60.
    SetW(0x02000014, 0x3000);
    SetW(kArgument, 0x3100);
    BGfxStoreCursorCheckByte();
    EXPECT_EQ(B(0x02003160), 0xE8);
    BGfxCopyCursorRecord();
    for (uint32_t k = 0; k < 24; ++k) EXPECT_EQ(B(0x02003100 + 4 * k), 1);
    EXPECT_EQ(B(0x02003101), 0) << "only every fourth byte";
}

TEST_F(CommandEntry, EndSequenceHoldsTheBattleAndClearsTheFigureBytes) {
    // The sound hold is cleared for 0x35 alone; 0x34 is the neighbour that must leave it at 2.
    for (const uint8_t land : {uint8_t{0x35}, uint8_t{0x34}}) {
        // The fill covers 0x0200614A to 0x02006209, one byte more on each side than the 190 to be
        // cleared, so clearing too far at either end shows.
        Fill(0x0200614A, 0xC0, 0x77);
        SetB(0x0200EC8D, land);
        SetB(kSoundHold, 2);
        // Another bit is already set in the hold, so 0x11 afterwards shows that the command adds
        // bit 0 and does not overwrite the byte.
        SetB(kHold, 0x10);
        SetB(0x0200EBE4, 0);
        SetB(kQueue, 0x00);
        BattleGfxBusyWord = 1;
        frames = 0;
        Run(12);
        EXPECT_EQ(B(kSoundHold), land == 0x35 ? 0 : 2);
        EXPECT_EQ(B(kHold), 0x11) << "the battle logic stays held";
        EXPECT_EQ(B(0x0200EBE4), 1);
        EXPECT_EQ(B(kQueue), 0xFF);
        EXPECT_EQ(Bytes(0x0200614B, 190), std::vector<uint8_t>(190, 0));
        EXPECT_EQ(B(0x0200614A), 0x77);
        EXPECT_EQ(B(0x02006209), 0x77);
        EXPECT_EQ(BattleGfxBusyWord, 0);
        EXPECT_EQ(frames, 1 + 32 * 4) << "the menus, then the fade's 32 steps of four frames";
    }
}

TEST_F(CommandEntry, MemberCommandsAreRedrawnOnlyForTheOpenMenu) {
    struct Case {
        uint8_t open, member;
        bool redrawn;
    };
    // A redraw needs an open menu and an argument equal to the member number at 0x0200629D, which
    // is 1 here. The first case fails on the closed menu, the second on the member.
    for (const Case c : {Case{0, 1, false}, Case{1, 2, false}, Case{1, 1, true}}) {
        SetB(kMenuOpen, c.open);
        SetW(0x0200629D, 1);
        SetB(kArgument, c.member);
        SetB(0x02007B8E, 0);
        SetW(0x02007B93, 0);
        Run(11);
        EXPECT_EQ(B(0x02007B8E), c.redrawn ? 1 : 0);
        EXPECT_EQ(W(0x02007B93), c.redrawn ? 0x5856u : 0u) << "the window tile map set up to go out";
    }
}

TEST_F(CommandEntry, OneFrameAndTheDisplayScriptAndTheRedraw) {
    SetB(kHold, 1);
    Run(1);
    EXPECT_EQ(frames, 1);

    // An end byte in front leaves the script without commands, so none of the four frames counted
    // below comes from one.
    SetB(kScript, 0xFF);
    frames = 0;
    Run(4);
    EXPECT_EQ(W(0x02000078), 0x2C6Eu) << "the script runner points at the action display queue";
    EXPECT_EQ(frames, 4);

    // The name list is redrawn when this byte differs from the copy at 0x0200EBD4. The redraw
    // updates the copy, so an unchanged list costs no frame.
    SetB(0x0200200D, 0x31);
    frames = 0;
    Run(6);
    EXPECT_EQ(frames, 1) << "the changed name list redrawn";
    EXPECT_EQ(B(0x0200EBD4), 0x31);
}

}  // namespace frame_loop_command_entry_test
