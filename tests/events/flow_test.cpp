// Script flow end to end on assembled scripts: calls and returns, repeats, loops, the
// choice jump, state bits, the flag loop, the end of a frame's run, and the guards that
// end an event which would leave the script banks or the call stack.
#include "event_test_support.h"
#include "game/events/event_services.h"
#include "machine/cpu_ops.h"
#include "machine/wram.h"
#include "store/event_flags.h"

namespace flow_test {

namespace {

using Flow = EventTest;

// A body of one 0xFB runs once per call: the calls before the last one count the runs.
TEST_F(Flow, CountedLoopRunsItsBody) {
    struct Case {
        const char* count;
        int runs;
    };
    for (const Case c : {Case{"01", 1}, Case{"03", 3}, Case{"00", 256}}) {
        const evtasm::Program p = Load(std::string("B0 ") + c.count + "\nFB\nB1\nend: FF");
        EXPECT_EQ(CallsUntil(p["end"], 300), c.runs + 1) << c.count;
        EXPECT_EQ(Depth(), 0u);
    }
}

TEST_F(Flow, LoopStartOnMap236StartsRealTimeSync) {
    for (uint16_t map : {235, 236}) {
        EmuResetPortBridgeState();
        wram::kFieldMapNumber.Set(map);
        Load("B0 01\nFF");
        EvtRunEventScript();
        // The catch-up services act (answer 1) only while the sync runs.
        EXPECT_EQ(EmuCatchUpWait30(wram::kEventWaitCounter.address), map == 236 ? 1 : 0) << map;
    }
}

TEST_F(Flow, LoopEndDropsTheEntryAndGoesOnInTheSameCall) {
    const evtasm::Program p = Load("B0 01\nD0 00\nB1\nD0 01\nFF");
    EvtRunEventScript();
    EXPECT_EQ(Byte(0x02001E80), 0x03);
    EXPECT_EQ(Depth(), 0u);
    EXPECT_EQ(Pointer(), kScriptBase + 7);
    // The entry's loop start is the address after the 0xB0.
    EXPECT_EQ(Byte(wram::kEventLoopStarts + 3), (kScriptBase + 2) & 0xFF);
    EXPECT_EQ(Byte(wram::kEventLoopStarts + 5), 0xFA);
}

TEST_F(Flow, CallReturnsAfterTheCallingCommand) {
    const evtasm::Program p = Load("B2 @sub\nback: D0 01\nFF\nsub: D0 00\nFE");
    EvtRunEventScript();
    EXPECT_EQ(Byte(0x02001E80), 0x03);
    EXPECT_EQ(Pointer(), p["back"] + 2);
    EXPECT_EQ(Depth(), 0u);
    EXPECT_EQ(Byte(wram::kEventReturnAddresses), p["back"] & 0xFF);
    EXPECT_EQ(Byte(wram::kEventRepeatCounts + 3), 0);  // 1, used up by the return
}

TEST_F(Flow, CallReturnAddressCarriesIntoTheHighByte) {
    const evtasm::Program p = Load("B2 @sub\nback: FF\nsub: FB\nFE", 0xFA00FE);
    EvtRunEventScript();
    EXPECT_EQ(Byte(wram::kEventReturnAddresses + 0), 0x02);
    EXPECT_EQ(Byte(wram::kEventReturnAddresses + 1), 0x01);
    EXPECT_EQ(Byte(wram::kEventReturnAddresses + 2), 0xFA);
    EXPECT_EQ(Depth(), 3u);
    EvtRunEventScript();
    EXPECT_EQ(Pointer(), 0xFA0102u);
    EXPECT_EQ(p["back"], 0xFA0102u);
}

TEST_F(Flow, RepeatedCallRunsItsScriptNTimes) {
    struct Case {
        const char* count;
        int runs;
    };
    for (const Case c : {Case{"01", 1}, Case{"03", 3}, Case{"00", 256}}) {
        const evtasm::Program p = Load(std::string("B3 ") + c.count + " @sub\nend: FF\nsub: FB\nFE");
        EXPECT_EQ(CallsUntil(p["end"], 300), c.runs + 1) << c.count;
        EXPECT_EQ(Depth(), 0u);
    }
}

TEST_F(Flow, LastReturnRestoresTheLeaderNestedOnesDoNot) {
    // Leader: list entry 0 = object 4.
    EmuMapWrite16(wram::kActiveLeader.address, 4 * 41);
    EmuMapWriteByte(Record(4) + 21, 0x02);
    EmuMapWriteByte(Record(4) + 22, 0x77);
    const evtasm::Program p = Load("B2 @outer\nend: FF\nouter: B2 @inner\nFB\nFE\ninner: FB\nFE");
    EvtRunEventScript();  // into inner, stops at its 0xFB
    EXPECT_EQ(Depth(), 6u);
    EvtRunEventScript();  // inner returns (depth 6 -> 3), outer's 0xFB
    EXPECT_EQ(Depth(), 3u);
    EXPECT_EQ(Byte(Record(4) + 21), 0x02);
    wram::kEventCallCounter.Set(1);  // no party-list rebuild rewrites the list
    EvtRunEventScript();  // outer returns: the stack is empty
    EXPECT_EQ(Depth(), 0u);
    EXPECT_EQ(Byte(Record(4) + 21), 0x77);
    EXPECT_EQ(Pointer(), p["end"]);
}

TEST_F(Flow, ObjectEventReturnsToTheIdlePosition) {
    // The object routines start an object's event with one entry returning to 0xFA0000.
    Load("D0 00\nFE");
    EmuMapWriteByte(wram::kEventReturnAddresses + 2, 0xFA);
    EmuMapWriteByte(wram::kEventRepeatCounts + 3, 1);
    wram::kEventDepthOffset.Set(3);
    EvtRunEventScript();
    EXPECT_EQ(Pointer(), kEvtIdlePosition);
    EXPECT_EQ(Depth(), 0u);
}

TEST_F(Flow, PartyMarkRuleOfOneCallTarget) {
    evtasm::AssembleAndPlant(0xFCEAC7, "FF");
    SetObjectParty(3, 0x41);
    SetObjectParty(10, 0x41);
    for (const char* command : {"B2 @FCEAC7", "B3 01 @FCEAC7"}) {
        EmuMapWrite16(0x02001EB4, 0);
        wram::kEventDepthOffset.Set(0);
        Load(command);
        EvtRunEventScript();
        EXPECT_EQ(Pointer(), 0xFCEAC7u);
        const bool marked = command[1] == '2';  // only the single call
        EXPECT_EQ(EmuMapRead16(0x02001EB4), marked ? 0x0409 : 0) << command;
    }
}

TEST_F(Flow, ChoiceJumpTakesTheChosenTarget) {
    const evtasm::Program p = Load("B6 @a @b @c\na: D0 00\nFF\nb: D0 01\nFF\nc: D0 02\nFF");
    wram::kMessageChoice.Set(2);
    EvtRunEventScript();
    EXPECT_EQ(Byte(0x02001E80), 0x04);
    EXPECT_EQ(wram::kMessageChoice.Get(), 0);
    EXPECT_EQ(wram::kScratch1E.Get(), p["c"] & 0xFFFF);
    EXPECT_EQ(Pointer(), p["c"] + 2);
}

TEST_F(Flow, StateBitsBranchSetAndClear) {
    // Bit 65 is bit 1 of 0x02001DD1; the byte's other bits and its neighbours stay.
    const evtasm::Program p =
        Load("B8 41\nFB\nB7 41 @far\nD0 00\nB9 41\nFB\nB7 41 @far\nD0 01\nFF\nfar: D0 02\nFF");
    EmuMapWriteByte(0x02001DD0, 0xAA);
    EmuMapWriteByte(0x02001DD1, 0x51);
    EmuMapWriteByte(0x02001DD2, 0xAA);
    EvtRunEventScript();
    EXPECT_EQ(Byte(0x02001DD1), 0x53);  // set
    EvtRunEventScript();
    EXPECT_EQ(Byte(0x02001DD1), 0x51);  // cleared again
    EvtRunEventScript();
    EXPECT_EQ(Byte(0x02001DD0), 0xAA);
    EXPECT_EQ(Byte(0x02001DD2), 0xAA);
    EXPECT_EQ(Byte(0x02001E80), 0x04 | 0x01);  // passed over once, jumped once
    EXPECT_EQ(Pointer(), p["far"] + 2);
}

TEST_F(Flow, FlagLoopEndRepeatsUntilTheFlagIsSet) {
    // The body's first run sets a state bit and loops; its second run sets flag 0x103 and
    // leaves. The count (1) is never used.
    const evtasm::Program p = Load(
        "B0 01\n"
        "top: FB\n"
        "B7 01 @first\n"
        "D2 03\n"
        "BC 03 01\n"
        "end: FF\n"
        "first: B8 01\n"
        "BC 03 01\n");
    EXPECT_EQ(CallsUntil(p["end"], 10), 3);
    EXPECT_EQ(EvtTestFlag(0x103), 0x08);
    EXPECT_EQ(Depth(), 0u);
    EXPECT_EQ(Byte(wram::kEventRepeatCounts + 3), 1);
}

TEST_F(Flow, EndOfFrameCommands) {
    for (const char* command : {"FB", "FD"}) {
        Load(std::string(command) + "\nD0 00\nFF");
        EmuMapWriteByte(0x02001E80, 0);
        wram::kEventWaitCounter.Set(0);
        EvtRunEventScript();
        EXPECT_EQ(Pointer(), kScriptBase + 1);
        EXPECT_EQ(Byte(0x02001E80), 0);
        EvtRunEventScript();
        EXPECT_EQ(Byte(0x02001E80), 1);
    }
}

// ---- guards: the event ends instead of running other memory as script ------------------------

TEST_F(Flow, JumpOutsideTheScriptBanksEndsTheEvent) {
    EmuMapWrite16(wram::kActiveLeader.address, 6 * 41);
    const char* scripts[] = {"B2 00 00 06", "B3 02 10 00 06", "B7 00 00 00 07", "B6 00 10 FF"};
    for (const char* s : scripts) {
        EmuMapWriteByte(Record(6) + 21, 0x01);
        EmuMapWriteByte(Record(6) + 22, 0x40);
        wram::kEventCallCounter.Set(1);  // no party-list rebuild rewrites the list
        Load(std::string(s) + "\nFF");
        EXPECT_EQ(EvtRunEventScript(), 0);
        EXPECT_EQ(Pointer(), kEvtIdlePosition) << s;
        EXPECT_EQ(Depth(), 0u);
        EXPECT_EQ(Byte(Record(6) + 21), 0x40);
        EXPECT_EQ(EmuStrayReadCount(), 0u);
    }
}

TEST_F(Flow, SixteenthNestedEntryEndsTheEvent) {
    // Every level calls itself one level deeper: 15 entries fit.
    const evtasm::Program p = Load("again: B2 @again");
    EXPECT_EQ(EvtRunEventScript(), 0);
    EXPECT_EQ(Pointer(), kEvtIdlePosition);
    EXPECT_EQ(Depth(), 0u);
    // The 15th entry was made; the overlapping 16th never wrote its count.
    EXPECT_EQ(Byte(wram::kEventReturnAddresses + 42), (p["again"] + 4) & 0xFF);
    EXPECT_EQ(Byte(wram::kEventLoopStarts + 3), p["again"] & 0xFF);
    EXPECT_EQ(Byte(wram::kEventRepeatCounts + 48), p["again"] & 0xFF);
    // Loops the same.
    Load("more: B0 02\nB7 00 @more");
    EvtRunEventScript();
    EXPECT_EQ(Pointer(), kEvtIdlePosition);
}

TEST_F(Flow, PopsOfAnEmptyStackEndTheEvent) {
    // As the last return does: the idle position, no entry, the leader (object 6) back
    // under its saved control.
    EmuMapWrite16(wram::kActiveLeader.address, 6 * 41);
    struct Case {
        const char* command;
        uint16_t depth;
    };
    // Depth offset 7 is not an entry's.
    for (const Case c : {Case{"FE", 0}, Case{"B1", 0}, Case{"BC 00 00", 0}, Case{"FE", 7}}) {
        EmuMapWriteByte(Record(6) + 21, 0x01);
        EmuMapWriteByte(Record(6) + 22, 0x40);
        wram::kEventCallCounter.Set(1);  // no party-list rebuild rewrites the list
        Load(c.command);
        wram::kEventDepthOffset.Set(c.depth);
        EXPECT_EQ(EvtRunEventScript(), 0);
        EXPECT_EQ(Pointer(), kEvtIdlePosition) << c.command << " at " << c.depth;
        EXPECT_EQ(Depth(), 0u) << c.command << " at " << c.depth;
        EXPECT_EQ(Byte(Record(6) + 21), 0x40) << c.command << " at " << c.depth;
    }
}

// The pointer's 24-bit add would carry out of bank 0xFF into bank 0x00, which is work RAM:
// the event ends there as it does at a jump out of the script banks. The command itself
// has run.
TEST_F(Flow, AdvancePastTheLastBankEndsTheEvent) {
    EmuMapWrite16(wram::kActiveLeader.address, 6 * 41);
    struct Case {
        const char* script;
        uint32_t origin;
        uint8_t flags;  // flag byte 0x02001E80 afterwards
        bool ends;
    };
    const Case cases[] = {
        {"D0 01", 0xFFFFFE, 0x02, true},                     // advance and continue
        {"D0 01\nFB", 0xFFFFFD, 0x02, true},                 // advance and stop
        {"C8 00 00 00 00 00", 0xFFFFFA, 0x01, true},         // a branch passing over its list
        {"C8 00 00 00 00 00\nFF", 0xFFFFF9, 0x01, false},    // ... to the last byte
        {"D0 01\nFF", 0xFFFFFD, 0x02, false},                // the last byte is still script
    };
    for (const Case& c : cases) {
        EmuMapWriteByte(Record(6) + 21, 0x01);
        EmuMapWriteByte(Record(6) + 22, 0x40);
        EmuMapWriteByte(0x02001E80, 0x01);  // flag 0 holds for the branch
        wram::kEventCallCounter.Set(1);     // no party-list rebuild rewrites the list
        wram::kEventDepthOffset.Set(3);
        Load(c.script, c.origin);
        EXPECT_EQ(EvtRunEventScript(), 0);
        EXPECT_EQ(Byte(0x02001E80), c.flags | 0x01) << c.script;
        if (c.ends) {
            EXPECT_EQ(Pointer(), kEvtIdlePosition) << c.script;
            EXPECT_EQ(Depth(), 0u) << c.script;
            EXPECT_EQ(Byte(Record(6) + 21), 0x40) << c.script;
        } else {
            EXPECT_EQ(Pointer(), 0xFFFFFFu) << c.script;  // on the 0xFF
            EXPECT_EQ(Depth(), 3u) << c.script;
        }
    }
}

// A call whose return address would lie past bank 0xFF never returns into work RAM: the
// event ends before anything is pushed.
TEST_F(Flow, CallReturningPastTheLastBankEndsTheEvent) {
    evtasm::AssembleAndPlant(kScriptBase, "FB\nFE");
    struct Case {
        const char* command;
        uint32_t origin;
        bool ends;
    };
    const Case cases[] = {
        {"B2 @FA4000", 0xFFFFFC, true},  // would return to 0x1000000
        {"B3 02 @FA4000", 0xFFFFFB, true},
        {"B2 @FA4000\nFF", 0xFFFFFB, false},  // returns to 0xFFFFFF
    };
    for (const Case& c : cases) {
        for (uint32_t i = 0; i < 3; ++i) EmuMapWriteByte(wram::kEventReturnAddresses + i, 0xEE);
        wram::kEventDepthOffset.Set(0);
        Load(c.command, c.origin);
        EXPECT_EQ(EvtRunEventScript(), 0);
        if (c.ends) {
            EXPECT_EQ(Pointer(), kEvtIdlePosition) << c.command;
            EXPECT_EQ(Depth(), 0u) << c.command;
            for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(Byte(wram::kEventReturnAddresses + i), 0xEE) << c.command;
        } else {
            EXPECT_EQ(Pointer(), kScriptBase + 1) << c.command;  // on the called script's 0xFE
            EXPECT_EQ(Depth(), 3u);
            for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(Byte(wram::kEventReturnAddresses + i), 0xFF);
            EvtRunEventScript();
            EXPECT_EQ(Pointer(), 0xFFFFFFu);  // back after the call
        }
    }
}

// ---- service routines of the flow commands ---------------------------------------------------

TEST_F(Flow, PushReturnPositionCarriesThroughTheBank) {
    EvtSetScriptPointer(0xCAFFFF);
    wram::kEventDepthOffset.Set(6);
    EmuSetA(0x0002);
    EvtPushReturnPosition();
    EXPECT_EQ(Pointer(), 0xCB0001u);
    EXPECT_EQ(Byte(0x020005F4 + 6), 0x01);
    EXPECT_EQ(Byte(0x020005F5 + 6), 0x00);
    EXPECT_EQ(Byte(0x020005F6 + 6), 0xCB);
    EXPECT_EQ(EmuGetX(), 9);
    EXPECT_EQ(Depth(), 9u);
}

}  // namespace

}  // namespace flow_test
