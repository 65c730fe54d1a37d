// The interpreter's call: entry, the checks before every command, the fetch, the object
// commands, the pre-command hook and the shared ends, one call at a time.
#include <algorithm>

#include "event_test_support.h"
#include "game/events/flow_commands.h"
#include "machine/wram.h"
#include "wram/objects.h"

namespace interpreter_test {

namespace {

constexpr uint32_t kListLengthByte = wram::kActiveListLength.address;

using Interpreter = EventTest;

// ---- entry ------------------------------------------------------------------------------

TEST_F(Interpreter, WaitCounterSkipsTheCallBeforeAnyCheck) {
    Load("D0 00\nFF");
    wram::kEventWaitCounter.Set(3);
    wram::kPartyListRebuildPending.Set(1);  // would stop a command; never looked at
    TapAndHoldUp();
    EXPECT_EQ(EvtRunEventScript(), 0);
    TapRelease();
    EXPECT_EQ(wram::kEventWaitCounter.Get(), 2);
    EXPECT_EQ(Pointer(), kScriptBase);
    EXPECT_EQ(Byte(0x02001E80), 0);
    EXPECT_EQ(wram::kHeldButtons.Get() & 0x80, 0);  // the leader sync of the checks did not run
    EXPECT_EQ(wram::kEventCallCounter.Get(), 2);
}

TEST_F(Interpreter, PartyListRebuildRule) {
    struct Case {
        uint8_t counterBefore, exitLatch, rebuildAlways;
        bool rebuilt;
    };
    const Case cases[] = {
        {3, 0, 0, true},    // the fourth call
        {4, 0, 0, false},
        {4, 0, 1, true},    // after a battle: every call
        {3, 1, 0, false},   // never while a map change is taken
        {4, 1, 1, false},
        {0xFF, 0, 0, true}, // the counter wraps to 0
    };
    for (const Case& c : cases) {
        PendingReset();
        Load("FF");
        wram::kEventCallCounter.Set(c.counterBefore);
        wram::kMapLoadPending.Set(c.exitLatch);
        wram::kAfterBattle.Set(c.rebuildAlways);
        wram::kEventWaitCounter.Set(1);
        EmuMapWriteByte(kListLengthByte, 0xEE);
        EvtRunEventScript();
        // A rebuild writes the list length (object 0 and the camera object here).
        EXPECT_EQ(Byte(kListLengthByte), c.rebuilt ? 4 : 0xEE) << int(c.counterBefore);
        EXPECT_EQ(wram::kEventCallCounter.Get(), static_cast<uint8_t>(c.counterBefore + 1));
    }
}

TEST_F(Interpreter, BusyGameRunsNoCommand) {
    struct Case {
        uint8_t rebuild, l1, l2, l3;
        bool runs;
    };
    const Case cases[] = {
        {0, 0, 0, 0, true}, {0, 0, 5, 0, true}, {0, 5, 5, 5, true}, {0, 0, 0, 4, false},
        {0, 1, 0, 0, false}, {0, 0, 2, 5, false}, {1, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        Load("D0 00\nFF");
        wram::kEventCallCounter.Set(1);  // no party-list rebuild clears the request
        EmuMapWriteByte(0x02001E80, 0);
        wram::kPartyListRebuildPending.Set(c.rebuild);
        EmuMapWriteByte(wram::kLayerRefreshStates, c.l1);
        EmuMapWriteByte(wram::kLayerRefreshStates + 1, c.l2);
        EmuMapWriteByte(wram::kLayerRefreshStates + 2, c.l3);
        EXPECT_EQ(EvtRunEventScript(), 0);
        EXPECT_EQ(Byte(0x02001E80), c.runs ? 1 : 0) << int(c.l1) << int(c.l2) << int(c.l3);
        EXPECT_EQ(Pointer(), c.runs ? kScriptBase + 2 : kScriptBase);
    }
}

// ---- the three waits --------------------------------------------------------------------------

TEST_F(Interpreter, ObjectWaitHoldsUntilTheActionScriptEnds) {
    Load("D0 00\nFF");
    wram::kEventWaitFlags.Set(0xA0);  // bit 7 wins over bit 5
    wram::kCameraPanTargetX.Set(50);      // the scroll target is far
    wram::kAwaitedObject.Set(7);
    EmuMapWriteByte(Record(7) + 21, 0x31);
    EvtRunEventScript();
    EXPECT_EQ(Pointer(), kScriptBase);
    EXPECT_EQ(wram::kEventWaitFlags.Get(), 0xA0);
    EmuMapWriteByte(Record(7) + 21, 0x30);
    EvtRunEventScript();  // cleared, and the command runs in the same call
    EXPECT_EQ(wram::kEventWaitFlags.Get(), 0x20);
    EXPECT_EQ(Pointer(), kScriptBase + 2);  // the scroll wait holds the next one
    EXPECT_EQ(EmuMapRead16(kEmuRemainder), 7 * 41);  // the record through the multiplier
}

TEST_F(Interpreter, MapLoadWaitEndsTheCallThatClearsIt) {
    Load("D0 00\nFF");
    wram::kEventWaitFlags.Set(0x40);
    wram::kFadeControl.Set(0x90);
    EvtRunEventScript();
    EXPECT_EQ(wram::kEventWaitFlags.Get(), 0x40);
    wram::kFadeControl.Set(0);
    EvtRunEventScript();
    EXPECT_EQ(wram::kEventWaitFlags.Get(), 0);
    EXPECT_EQ(Pointer(), kScriptBase);  // no command in the clearing call
    EvtRunEventScript();
    EXPECT_EQ(Pointer(), kScriptBase + 2);
}

TEST_F(Interpreter, ScrollTargetWaitAllowsOneTileEitherSideWithWrap) {
    struct Case {
        uint8_t tileX, tileY, targetX, targetY;
        bool over;
    };
    const Case cases[] = {
        {10, 20, 10, 20, true}, {11, 19, 10, 20, true}, {9, 21, 10, 20, true},
        {12, 20, 10, 20, false}, {10, 18, 10, 20, false},
        {0xFF, 5, 0x00, 5, true},  // target 0, tile 255
        {0x00, 5, 0xFF, 5, true}, {0xFE, 5, 0x00, 5, false},
    };
    for (const Case& c : cases) {
        Load("FF");
        wram::kEventWaitFlags.Set(0x20);
        wram::kLayer1TileX.Set(c.tileX);
        wram::kLayer1TileY.Set(c.tileY);
        wram::kCameraPanTargetX.Set(c.targetX);
        wram::kCameraPanTargetY.Set(c.targetY);
        for (uint32_t i = 0; i < 6; ++i) EmuMapWrite16(wram::kLayerExtraSpeeds + 2 * i, 0x1234);
        EvtRunEventScript();
        EXPECT_EQ(wram::kEventWaitFlags.Get(), c.over ? 0 : 0x20) << int(c.tileX) << " " << int(c.targetX);
        for (uint32_t i = 0; i < 6; ++i)
            EXPECT_EQ(EmuMapRead16(wram::kLayerExtraSpeeds + 2 * i), c.over ? 0 : 0x1234);
    }
}

// ---- fetch, hooks and ends --------------------------------------------------------------------

TEST_F(Interpreter, FetchCopiesSixBytesAndTheHooksSeeEveryCommandAddress) {
    // 0xFA51C0 is a hooked position: its routine clears bits 1-2 of the event state word.
    Load("D0 07\nFD\ndb 11 22 33 44", 0xFA51BE);
    wram::kEventStateWord.Set(0xFFFF);
    EvtRunEventScript();
    EXPECT_EQ(Pointer(), 0xFA51C1);
    EXPECT_EQ(wram::kEventStateWord.Get(), 0xFFF9);  // ran before the 0xFD at 0xFA51C0
    const uint8_t expected[6] = {0xFD, 0x11, 0x22, 0x33, 0x44, 0x00};
    for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(Byte(0x020000EA + i), expected[i]) << i;
    EXPECT_EQ(Byte(0x02001E80), 0x80);
}

TEST_F(Interpreter, HookRunsBeforeAnObjectCommandToo) {
    Load("05 01 00\nFF", 0xFA51C0);
    wram::kEventStateWord.Set(0x0006);
    EvtRunEventScript();
    EXPECT_EQ(wram::kEventStateWord.Get(), 0);
}

TEST_F(Interpreter, SharedEnds) {
    // Advance and continue, then advance and stop.
    Load("D0 01\nD0 02\nFB\nD0 03\nFF");
    EXPECT_EQ(EvtRunEventScript(), 0);
    EXPECT_EQ(Byte(0x02001E80), 0x06);
    EXPECT_EQ(Pointer(), kScriptBase + 5);
    // The stop does not touch the wait counter.
    wram::kEventWaitCounter.Set(0);
    EvtRunEventScript();
    EXPECT_EQ(Byte(0x02001E80), 0x0E);
    EXPECT_EQ(Pointer(), kScriptBase + 7);  // on the 0xFF
    // Stop in place: the pointer stays, every call.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(EvtRunEventScript(), 0);
    EXPECT_EQ(Pointer(), kScriptBase + 7);
}

TEST_F(Interpreter, EveryCommandStartsWithTheScratchWordAndAClear) {
    Load("FF");
    wram::kCommandScratch.Set(0xBEEF);
    EmuSetA(0x1234);
    EvtRunEventScript();
    EXPECT_EQ(wram::kCommandScratch.Get(), 0);
    EXPECT_EQ(EmuGetA(), 0);
}

// The real jump table: every byte 0x35-0xFF has a handler, and the bare stop in place
// serves exactly the bytes that are nothing but it.
TEST_F(Interpreter, EveryCommandByteHasARealHandler) {
    const std::vector<uint32_t> stopOnly = {0x6D, 0x6E, 0x6F, 0x76, 0x9E, 0x9F, 0xA3,
                                            0xA4, 0xA5, 0xEC, 0xED, 0xEE, 0xFC, 0xFF};
    for (uint32_t b = 0x35; b <= 0xFF; ++b) {
        const EvtHandler handler = EvtCommandTable[b - kEvtFirstCommand];
        ASSERT_NE(handler, nullptr) << std::hex << b;
        const bool isStop = std::find(stopOnly.begin(), stopOnly.end(), b) != stopOnly.end();
        EXPECT_EQ(handler == &EvtCmdStopInPlace, isStop) << std::hex << b;
    }
}

TEST_F(Interpreter, CommandsMarkTheUiWordAndTheStopClearsTheEventBits) {
    Load("D0 00\nFF");
    wram::kEventCallCounter.Set(3);
    UiFlags = 0x17F;
    EmuSetBlowIconMode(2);
    EvtRunEventScript();
    // 0xD0 sets 0x80 and clears 0x04 (no diversion test); the stop then finds 0x80 and
    // clears 0x80, 0x08, 0x10, 0x20 and 0x40; 0x01, 0x02 and 0x100 are not the event's.
    EXPECT_EQ(UiFlags, 0x103u);
    EXPECT_EQ(EmuGetBlowIconMode(), 0);
    EXPECT_EQ(EventCommandHistory[0], 0xFF - 0x35);  // the touch rules saw both commands
    EXPECT_EQ(EventCommandHistory[1], 0xD0 - 0x35);
    EXPECT_EQ(Byte(kListLengthByte), 4);  // the party list was rebuilt first
}

TEST_F(Interpreter, RunawayScriptReturnsToTheFrame) {
    // A state-bit branch to itself never waits.
    Load("spin: B7 00 @spin");
    TapAndHoldUp();
    EXPECT_EQ(EvtRunEventScript(), 0);
    TapRelease();
    EXPECT_EQ(Pointer(), kScriptBase);
    EXPECT_EQ(wram::kHeldButtons.Get() & 0x80, 0x80);  // the checks before each command ran
}

// ---- object commands ----------------------------------------------------------------------------

TEST_F(Interpreter, ObjectCommandStartsTheActionScriptAndWaits) {
    Load("05 83 10 20 30\nFF");
    wram::kEventWaitFlags.Set(0x1F);  // bits that no check handles
    EmuMapWriteByte(Record(5) + 21, 0xA4);
    EmuMapWriteByte(Record(5) + 31, 9);
    EvtRunEventScript();
    EXPECT_EQ(Byte(Record(5) + 21), 0xA1);
    EXPECT_EQ(Byte(Record(5) + 31), 0);
    EXPECT_EQ(Byte(Record(5) + 28), 0x02);
    EXPECT_EQ(Byte(Record(5) + 29), 0x40);
    EXPECT_EQ(Byte(Record(5) + 30), 0xFA);
    EXPECT_EQ(wram::kEventWaitFlags.Get(), 0x80);  // the whole byte
    EXPECT_EQ(wram::kAwaitedObject.Get(), 5);
    EXPECT_EQ(Pointer(), kScriptBase + 5);
    EXPECT_EQ(Byte(0x020000EA), 5);
    // The wait holds until the object's script has ended.
    EvtRunEventScript();
    EXPECT_EQ(wram::kEventWaitFlags.Get(), 0x80);
    EmuMapWriteByte(Record(5) + 21, 0xA0);
    EvtRunEventScript();
    EXPECT_EQ(wram::kEventWaitFlags.Get(), 0);
}

TEST_F(Interpreter, ObjectCommandLengthsAndCarry) {
    // Argument 0x7F: 129 bytes; bit 7 clear: no wait, the next command runs at once.
    std::string body = "03 7F";
    for (int i = 0; i < 127; ++i) body += " 00";
    Load(body + "\nD0 04\nFF", 0xFAFFF0);
    EvtRunEventScript();
    EXPECT_EQ(Byte(Record(3) + 28), 0xF2);
    EXPECT_EQ(Byte(Record(3) + 29), 0xFF);
    EXPECT_EQ(Byte(Record(3) + 30), 0xFA);
    EXPECT_EQ(Byte(0x02001E80), 0x10);
    EXPECT_EQ(Pointer(), 0xFAFFF0 + 131);  // crossed into bank 0xFB
    EXPECT_EQ(wram::kEventWaitFlags.Get(), 0);
    // An action script that starts across the bank line carries into the bank.
    Load("07 01 00\nFF", 0xFAFFFF);
    EvtRunEventScript();
    EXPECT_EQ(Byte(Record(7) + 28), 0x01);
    EXPECT_EQ(Byte(Record(7) + 29), 0x00);
    EXPECT_EQ(Byte(Record(7) + 30), 0xFB);
    EXPECT_EQ(Pointer(), 0xFB0002);
}

TEST_F(Interpreter, ListMemberObjectCommands) {
    // List: 0 the leader (object 2, party 1), 1 object 9 of party 2, 2 empty, 3 a bad offset.
    SetObjectParty(2, 0x41);
    SetObjectParty(9, 0x42);
    EmuMapWrite16(wram::kActiveLeader.address + 0, 2 * 41);
    EmuMapWrite16(wram::kActiveLeader.address + 2, 9 * 41);
    EmuMapWrite16(wram::kActiveLeader.address + 4, kEvtEmptyEntry);
    EmuMapWrite16(wram::kActiveLeader.address + 6, 2 * 41 + 1);
    struct Case {
        uint8_t command;
        uint32_t record;  // that gets the action script
        uint8_t copy;
        uint8_t awaited;
    };
    const Case cases[] = {
        {0x31, 2, 2, 2},
        {0x32, 49, 0x31, 2},  // another party: record 49, the wait falls on list entry 0
        {0x33, 49, 0x31, 2},  // empty entry
        {0x34, 49, 0x31, 2},  // not a record's offset
    };
    for (const Case& c : cases) {
        EmuMapWriteByte(Record(c.record) + 21, 0);
        wram::kEventWaitFlags.Set(0);
        wram::kEventCallCounter.Set(1);  // no party-list rebuild rewrites the list
        Load(std::string(1, "0123456789ABCDEF"[c.command >> 4]) + "0123456789ABCDEF"[c.command & 15] + " 81 00\nFF");
        EvtRunEventScript();
        EXPECT_EQ(Byte(Record(c.record) + 21), 1) << std::hex << int(c.command);
        EXPECT_EQ(Byte(0x020000EA), c.copy);
        EXPECT_EQ(wram::kAwaitedObject.Get(), c.awaited);
        EXPECT_EQ(Byte(Record(c.record) + 28), (kScriptBase + 2) & 0xFF);
    }
}

// ---- the pre-command hook ----------------------------------------------------------------------

TEST_F(Interpreter, StopCommandClearsTheEventUiFlagsOnlyWhileRunning) {
    Load("FF");
    EmuSetBlowIconMode(2);
    UiFlags = 0x17F;
    EvtRunEventScript();  // bit 0x80 clear
    EXPECT_EQ(UiFlags, 0x17Fu);
    EXPECT_EQ(EmuGetBlowIconMode(), 2);
    UiFlags = 0x1FF;
    EvtRunEventScript();
    EXPECT_EQ(UiFlags, 0x107u);  // 0x80, 0x08, 0x10, 0x20 and 0x40 cleared
    EXPECT_EQ(EmuGetBlowIconMode(), 0);
    EXPECT_EQ(Pointer(), kScriptBase);
}

TEST_F(Interpreter, HookAnswers) {
    struct Case {
        int index;
        uint32_t uiFlags;
        int blowMode;
        int answer;
        uint32_t after;  // the UI word the hook leaves
    };
    const Case cases[] = {
        {0x40 - 0x35, 0x20, 2, 1, 0xA2},   // diverted: 0x80 and the blow-icon request 0x02 set
        {0x40 - 0x35, 0x36, 1, 0, 0xA0},   // 0x02, 0x04 and 0x10 cleared
        {0x40 - 0x35, 0x16, 2, 0, 0x82},   // without 0x20 the request 0x02 stays
        {0x8B, 0x34, 2, 0, 0xB0},          // 0xC0: no diversion test, 0x10 stays
        {0xAA, 0x20, 2, 0, 0xA0},          // 0xDF
        {0xAB, 0x20, 2, 1, 0xA2},          // 0xE0
        {0xC9, 0x30, 2, 0, 0xB0},          // 0xFE
        {0xCA, 0x7F, 2, 0, 0x7F},          // 0xFF without 0x80: nothing
        {0xCA, 0xFF, 2, 0, 0x07},          // 0xFF with 0x80: the event bits cleared
    };
    for (const Case& c : cases) {
        UiFlags = c.uiFlags;
        EmuSetBlowIconMode(c.blowMode);
        EXPECT_EQ(EvtBeforeCommandHook(c.index), c.answer) << c.index;
        EXPECT_EQ(UiFlags, c.after) << c.index << " " << c.uiFlags;
    }
}

TEST_F(Interpreter, HookDivertsACommandIntoTheReturn) {
    // One call entry with repeat count 1 returning to `back`.
    // The called script ends its first frame (0xFD) just before the command to divert.
    const evtasm::Program p = Load("B2 @sub\nback: D0 05\nFF\nsub: FD\ndiv: 40 00 00\nD0 06\nFE");
    EmuMapWriteByte(Record(0) + 22, 0x55);
    EvtRunEventScript();  // the call itself runs (the hook answers 0 without bit 0x20)
    ASSERT_EQ(Pointer(), p["div"]);
    ASSERT_EQ(Depth(), 3u);
    // An approach is under way (0x20) when the 0x40 comes up.
    UiSetFlags(0x20);
    EmuSetBlowIconMode(2);
    EvtRunEventScript();
    // The 0x40 became the return: neither it nor the rest of the called script ran.
    EXPECT_EQ(Byte(0x02001E80), 0x20);
    EXPECT_EQ(Depth(), 0u);
    EXPECT_EQ(Byte(Record(0) + 21), 0x55);  // the last return restores the leader
    EXPECT_EQ(Pointer(), p["back"] + 2);
    // The diversion's blow-icon request 0x02 outlives the event; the stop cleared the rest.
    EXPECT_EQ(UiFlags, 0x02u);
}

}  // namespace

}  // namespace interpreter_test
