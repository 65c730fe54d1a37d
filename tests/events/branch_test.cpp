// The random branch 0xBD, the conditional call list 0xBE, the world-map scene 0xBF and the
// flag-condition branches 0xC0-0xCF.
#include <algorithm>

#include "event_test_support.h"
#include "game/ending/ending_run.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/screen_mode.h"
#include "machine/vblank.h"
#include "native/random_table.h"
#include "store/event_flags.h"
#include "render/bg_layers.h"
#include "render/mosaic.h"
#include "render/scanline_layers.h"
#include "render/sheet_upload.h"

namespace branch_test {

namespace {

constexpr uint32_t kMaskLow = 0x02001EB4, kMaskHigh = 0x02001EB5;
constexpr uint32_t kRandomIndex = 0x02001F6D;

using Branches = EventTest;

// The random index whose next draw gives the largest value below 0x80 (`high` false) or
// the smallest of 0x80 and above.
uint8_t IndexBeforeDraw(bool high) {
    int best = -1;
    for (int i = 0; i < 256; ++i) {
        const uint8_t v = RandomTable[(i + 1) & 0xFF];
        if ((v >= 0x80) != high) continue;
        if (best < 0 || (high ? v < RandomTable[(best + 1) & 0xFF] : v > RandomTable[(best + 1) & 0xFF])) best = i;
    }
    return static_cast<uint8_t>(best);
}

TEST_F(Branches, RandomBranchSplitsAt0x80AndDrawsOnce) {
    for (bool high : {false, true}) {
        const evtasm::Program p = Load("BD @far\nnext: FF\nfar: FF");
        const uint8_t index = IndexBeforeDraw(high);
        EmuMapWriteByte(kRandomIndex, index);
        EvtRunEventScript();
        EXPECT_EQ(Pointer(), high ? p["far"] : p["next"]) << high;
        EXPECT_EQ(Byte(kRandomIndex), static_cast<uint8_t>(index + 1));
    }
    // The closest draws the table has on either side of the split.
    EXPECT_LE(RandomTable[(IndexBeforeDraw(false) + 1) & 0xFF], 0x7F);
    EXPECT_GE(RandomTable[(IndexBeforeDraw(true) + 1) & 0xFF], 0x80);
}

TEST_F(Branches, RandomBranchTargetsAndTheBankCheck) {
    Load("BD 00 10 05\nFF");
    evtasm::AssembleAndPlant(0xFF1000, "FF");
    EmuMapWriteByte(kRandomIndex, IndexBeforeDraw(true));
    EvtRunEventScript();
    EXPECT_EQ(Pointer(), 0xFF1000u);
    // Bank offset 6 names bank 0x00 (work RAM): the event ends instead.
    Load("BD 00 10 06\nFF");
    EmuMapWriteByte(kRandomIndex, IndexBeforeDraw(true));
    wram::kEventDepthOffset.Set(3);
    EvtRunEventScript();
    EXPECT_EQ(Pointer(), kEvtIdlePosition);
    EXPECT_EQ(Depth(), 0u);
}

// ---- 0xBE -------------------------------------------------------------------------------------

struct ListCase {
    const char* listing;
    uint8_t low, high;  // party-membership bytes
    uint32_t target;    // 0: no entry chosen
};

TEST_F(Branches, CallListCallsTheFirstSetEntry) {
    const ListCase cases[] = {
        {"BE 02 00 50 50 10 50 20", 0x04, 0x00, 0xFA5010},  // entry 1 (bit 2); entry 0 tests bit 5
        {"BE 02 00 50 50 10 50 20", 0x24, 0x00, 0xFA5000},  // both set: entry 0
        {"BE 02 00 50 50 10 50 20", 0x00, 0x00, 0},
        {"BE 01 00 60 F1", 0x00, 0x80, 0xFB6000},            // bit 15, bank offset 1
        {"BE 00", 0xFF, 0xFF, 0},                             // no entries: none tested
    };
    for (uint32_t target : {0xFA5000u, 0xFA5010u, 0xFB6000u}) evtasm::AssembleAndPlant(target, "FF");
    for (const ListCase& c : cases) {
        Load(std::string(c.listing) + "\nFF");
        EmuMapWriteByte(kMaskLow, c.low);
        EmuMapWriteByte(kMaskHigh, c.high);
        wram::kEventDepthOffset.Set(0);
        const uint32_t length = 3 * Byte(wram::kEventArgument1.address) + 2;
        EvtSetScriptPointer(kScriptBase);
        const uint32_t n = EmuMapRead8(evtasm::RomAddress(kScriptBase + 1));
        EvtRunEventScript();
        if (c.target == 0) {
            EXPECT_EQ(Pointer(), kScriptBase + 3 * n + 2) << c.listing;
            EXPECT_EQ(Depth(), 0u) << c.listing;
            continue;
        }
        (void)length;
        EXPECT_EQ(Pointer(), c.target) << c.listing;
        ASSERT_EQ(Depth(), 3u) << c.listing;
        const uint32_t back = kScriptBase + 3 * n + 2;
        EXPECT_EQ(Byte(0x02000594), back & 0xFF);
        EXPECT_EQ(Byte(0x02000595), (back >> 8) & 0xFF);
        EXPECT_EQ(Byte(0x02000596), back >> 16);
        EXPECT_EQ(Byte(0x020005F4), c.target & 0xFF);  // the loop start of the new entry
        EXPECT_EQ(Byte(0x020005F6), c.target >> 16);
        EXPECT_EQ(Byte(0x020005C7), 1);  // repeat count 1: 0xFE returns at once
    }
}

TEST_F(Branches, CallListReturnCarriesIntoTheBankAndComesBack) {
    // n = 1 at 0xFAFFFE: the return address 0xFB0003 lies in the next bank.
    Load("BE 01 00 50 00\nFF", 0xFAFFFE);
    evtasm::AssembleAndPlant(0xFA5000, "D0 07\nFE");
    EmuMapWriteByte(kMaskLow, 0x01);
    EvtRunEventScript();
    EXPECT_EQ(Pointer(), 0xFB0003u);  // the called script ran and 0xFE came back
    EXPECT_NE(EvtTestFlag(7), 0);
    EXPECT_EQ(Depth(), 0u);
}

TEST_F(Branches, CallListLongAndBadLists) {
    // A count above 84 still tests exactly its entries and skips 3n + 2 bytes in 16 bits.
    std::string listing = "BE 64";
    for (int i = 0; i < 100; ++i) listing += " 00 50 F0";  // selection bit 15, clear
    const evtasm::Program p = Load(listing + "\nnext: FF");
    EvtRunEventScript();
    EXPECT_EQ(Pointer(), p["next"]);
    EXPECT_EQ(p["next"], kScriptBase + 302);
    // An entry with byte 2 = 0x3F tests bit 3 and names bank 0x09: the event ends.
    Load("BE 01 00 50 3F\nFF");
    EmuMapWriteByte(kMaskLow, 0x08);
    EvtRunEventScript();
    EXPECT_EQ(Pointer(), kEvtIdlePosition);
    EXPECT_EQ(Depth(), 0u);
}

// ---- 0xBF ---------------------------------------------------------------------------------------

double g_fakeNow = 0;
// The fly-by's set-up puts its rising figure (object type 0x17) into object slot 0; the
// figure would carry the scene word across the screen for a few hundred frames. Parking
// the slot on the idle object type at the set-up's end of frame leaves the word where the
// view reset put it (0), so the fly-by fades out after one pass.
constexpr uint32_t kObjectSlot0 = 0x020000CA;
int g_flybySetUps = 0;
void ParkTheFlybyFigure() {
    if (EmuMapReadByte(kObjectSlot0) != 0x17 || EmuMapReadByte(kObjectSlot0 + 1) != 0) return;
    ++g_flybySetUps;
    EmuMapWriteByte(kObjectSlot0, 25);
}
int ParkOnly() {
    ParkTheFlybyFigure();
    return 1;
}
// Stands in for the scene program scribbling the field's zero page: the first end of frame
// inside 0xBF comes after the zero page was saved, the last after it was restored.
int g_endFrames = 0;
int ScribbleOnFirstEndFrame() {
    if (g_endFrames++ == 0)
        for (uint32_t a = 0x02000000; a < 0x02000100; ++a) EmuMapWriteByte(a, 0xA5);
    ParkTheFlybyFigure();
    return 1;
}
double FakeClock() { return g_fakeNow += 0.5; }  // every read moves half a second on
void NoPump() {}

TEST_F(Branches, WorldMapSceneRestoresTheFieldAroundIt) {
    Load("BF\nFF");
    std::vector<uint8_t> workBlock;
    for (uint32_t i = 0; i < 1760; ++i) workBlock.push_back(Byte(0x02000520 + i));
    EmuSetBridgeClock(FakeClock);
    EmuSetWaitPump(NoPump);
    g_fakeNow = 1000;
    EmuMarkTime();  // 218 s are far off: the wait ends after 10 s of waiting
    const double marked = g_fakeNow;
    const uint32_t stack = EmuStackPointer;
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x7F;
    wram::kEventWaitCounter.Set(0);
    wram::kEventDepthOffset.Set(6);
    g_endFrames = 0;
    g_flybySetUps = 0;
    // The field mode entry asks the renderer for both layer pictures; the scene's first
    // frame clears that request, so a request standing afterwards came after the scene.
    EmuEndFrameHook = [] {
        if (g_endFrames == 0)
            for (FieldAtlasBuffer& b : GfxGetFieldAtlas().buffers) b.stripForce = 0;
        return ScribbleOnFirstEndFrame();
    };
    EndFloorActive = 0;
    EvtRunEventScript();
    EmuEndFrameHook = nullptr;
    // The field's two frames around the scene, and the fly-by's set-up frame and its one
    // pass (the view reset cleared the scene word, so it fades out at once).
    EXPECT_EQ(g_endFrames, 4);
    EXPECT_EQ(g_flybySetUps, 1) << "the fly-by's set-up frame came once";
    EXPECT_GE(g_fakeNow - marked, 10.0);
    EXPECT_LT(g_fakeNow - marked, 230.0);
    EXPECT_EQ(Pointer(), kScriptBase + 1);
    EXPECT_EQ(Depth(), 6u);
    EXPECT_EQ(EmuStackPointer, stack);  // the 4 pushed bytes are pulled again
    EXPECT_EQ(EmuRegisterFileHost()[kEmuRegDataBank], 0x7F);
    // The scene prepares the grassland floor and runs the fly-by (its set-up frame was seen
    // above); the field mode entry follows it.
    EXPECT_EQ(EndFloorActive, 1) << "the grassland floor was set up";
    GfxDestroyMode7Floor();
    GfxSetMode7FloorEnabled(0);
    EndFloorActive = 0;
    EXPECT_NE(GfxGetFieldAtlas().buffers[0].stripForce, 0) << "the field mode came back after the scene";
    EXPECT_EQ(EmuScreenMode, kScreenModeField);
    for (uint32_t i = 0; i < 1760; ++i) ASSERT_EQ(Byte(0x02000520 + i), workBlock[i]) << "the work block came back";
    EXPECT_EQ(EmuMapRead16(0x0200E000), 0) << "the scene's colour 0";
    EmuSetBridgeClock(nullptr);
    EmuSetWaitPump(nullptr);
}

TEST_F(Branches, WorldMapSceneWaitEndsOnceTheClockPassed) {
    Load("BF\nFF");
    EmuSetBridgeClock(FakeClock);
    EmuSetWaitPump(NoPump);
    g_fakeNow = 0;
    EmuMarkTime();
    g_fakeNow = 217.5;  // the next read passes 218 s
    g_flybySetUps = 0;
    EmuEndFrameHook = ParkOnly;
    EvtRunEventScript();
    EmuEndFrameHook = nullptr;
    EXPECT_EQ(g_flybySetUps, 1);
    EXPECT_LE(g_fakeNow, 221.0) << "the wait, then the scene's two frames, each reading the clock";
    EXPECT_EQ(Pointer(), kScriptBase + 1);
    EmuSetBridgeClock(nullptr);
    EmuSetWaitPump(nullptr);
}

// ---- 0xC0-0xCF ----------------------------------------------------------------------------------

struct CondCase {
    const char* command;            // the command with its condition words
    std::vector<uint32_t> flags;    // main flags to set (0x4000 + n: port flag n)
    bool jumps;
};

void SetFlags(const std::vector<uint32_t>& flags) {
    std::memset(EmuResolve(0x02001E80), 0, 224);
    std::memset(EmuResolve(0x02039250), 0, 16);
    for (uint32_t f : flags) {
        if (f & 0x4000) {
            const uint32_t n = f & 0x7F;
            EmuMapWriteByte(0x02039250 + (n >> 3), EmuMapReadByte(0x02039250 + (n >> 3)) | 1u << (n & 7));
        } else {
            EvtSetFlag(f);
        }
    }
}

TEST_F(Branches, ConditionFamiliesAsATable) {
    const CondCase cases[] = {
        {"C0 05 00", {5}, false},  {"C0 05 00", {}, true},
        {"C0 05 80", {}, false},   {"C0 05 80", {5}, true},
        {"C1 01 00 02 00", {1, 2}, false}, {"C1 01 00 02 00", {2}, true}, {"C1 01 00 02 00", {1}, true},
        {"C8 05 00", {5}, false},  {"C8 05 00", {}, true},
        {"C9 01 00 02 00", {2}, false}, {"C9 01 00 02 00", {1}, false}, {"C9 01 00 02 00", {}, true},
        {"C9 01 80 02 00", {1}, true},
        {"C0 03 40", {0x4003}, false}, {"C0 03 40", {3}, true},
        {"C0 03 C0", {}, false},   {"C0 03 C0", {0x4003}, true},
        {"C7 01 00 02 00 03 00 04 00 05 00 06 00 07 00 08 00", {1, 2, 3, 4, 5, 6, 7, 8}, false},
        {"C7 01 00 02 00 03 00 04 00 05 00 06 00 07 00 08 00", {1, 2, 3, 4, 5, 6, 7}, true},
        {"CF 01 00 02 00 03 00 04 00 05 00 06 00 07 00 08 00", {8}, false},
        {"CF 01 00 02 00 03 00 04 00 05 00 06 00 07 00 08 00", {}, true},
    };
    for (const CondCase& c : cases) {
        const evtasm::Program p = Load(std::string(c.command) + " @far\nnext: FF\nfar: FF");
        SetFlags(c.flags);
        EvtRunEventScript();
        EXPECT_EQ(Pointer(), c.jumps ? p["far"] : p["next"]) << c.command;
        const uint32_t k = (p["next"] - kScriptBase - 4) / 2;
        EXPECT_EQ(p["next"] - kScriptBase, 2 * k + 4);
    }
}

TEST_F(Branches, ConditionLoopStopsAtTheDecidingCondition) {
    // The offset of the condition under test stays at the one that decided.
    Load("C1 01 00 02 00 @far\nFF\nfar: FF");
    SetFlags({});
    EvtRunEventScript();
    EXPECT_EQ(wram::kScratch1E.Get(), 1);
    Load("C9 01 00 02 00 @far\nFF\nfar: FF");
    SetFlags({1});
    EvtRunEventScript();
    EXPECT_EQ(wram::kScratch1E.Get(), 1);
    Load("C9 01 00 02 00 @far\nFF\nfar: FF");
    SetFlags({});
    EvtRunEventScript();
    EXPECT_EQ(wram::kScratch1E.Get(), 3);
}

TEST_F(Branches, ConditionTargetOutsideTheScriptBanksEndsTheEvent) {
    Load("C0 05 00 00 10 06\nFF");
    SetFlags({});
    EvtRunEventScript();
    EXPECT_EQ(Pointer(), kEvtIdlePosition);
}

TEST_F(Branches, BlowIconFlagRuleForEachUiFlagCombination) {
    // The command reads the UI word's 0x20 on entry, 0x20 and 0x02 in the condition, 0x20
    // and 0x40 after the loop; the pre-command hook has set 0x80 before it.
    struct Case {
        uint32_t word;
        bool flagSet;
        int mode;  // the blow icon mode after the command
        bool jumps;
        uint32_t after;  // the UI word after the command; 0x02 is the icon request
    };
    const Case cases[] = {
        // Bit 0x20 clear: the flag sets the mode and the condition holds either way; mode 2
        // then turns the advance into the jump, with the icon request unless 0x40 is set.
        {0x00, true, 1, false, 0x80},
        {0x00, false, 2, true, 0x82},
        {0x40, false, 2, true, 0xC0},
        // 0x20 without 0x02: still the rule, but the mode decides no jump.
        {0x20, true, 1, false, 0xA0},
        {0x20, false, 2, false, 0xA0},
        // 0x20 and 0x02: an ordinary flag test, and the mode is left alone.
        {0x22, false, 7, true, 0xA2},
        {0x22, true, 7, false, 0xA2},
    };
    for (const Case& c : cases) {
        // An object command that waits ends the call without another pre-command hook,
        // which would change the word again.
        const evtasm::Program p = Load("C0 B4 01 @far\nnext: 05 80\nfar: 05 80");
        // Flag 0x1B4 is bit 4 of the leader byte, which follows the held buttons' bit 7.
        SetFlags({});
        wram::kHeldButtons.Low().Set(c.flagSet ? 0x80 : 0);
        wram::kEventWaitFlags.Set(0);
        EmuSetBlowIconMode(7);
        UiFlags = c.word;
        EvtRunEventScript();
        const std::string what = std::to_string(c.word) + (c.flagSet ? " set" : " clear");
        EXPECT_EQ(EmuGetBlowIconMode(), c.mode) << what;
        EXPECT_EQ(Pointer(), (c.jumps ? p["far"] : p["next"]) + 2) << what;
        EXPECT_EQ(UiFlags, c.after) << what;
    }
}

TEST_F(Branches, AllHoldStepsResetTheModeAndClearUiFlag0x10) {
    // The object command after the branch ends the call without the stop's own clears.
    Load("C0 05 00 @far\nnext: 05 80\nfar: 05 80");
    SetFlags({5});
    EmuSetBlowIconMode(1);
    UiFlags = 0x10;
    EvtRunEventScript();
    EXPECT_EQ(EmuGetBlowIconMode(), 0);
    EXPECT_EQ(UiFlags, 0x80u);
    // The any-holds family touches neither the port state nor the word.
    Load("C8 05 00 @far\nnext: 05 80\nfar: 05 80");
    wram::kEventWaitFlags.Set(0);
    EmuSetBlowIconMode(1);
    UiFlags = 0x10;
    EvtRunEventScript();
    EXPECT_EQ(EmuGetBlowIconMode(), 1);
    EXPECT_EQ(UiFlags, 0x90u);
}

struct Place {
    uint16_t map;
    uint8_t x, y;
    char action;  // 'S' suppress, 'B' skip once B, 'A' suppress and skip once A, '-' none
};

TEST_F(Branches, PadPlacesOfTheAllHoldFamily) {
    const Place places[] = {
        {0x05A, 0x2F, 0x1D, 'S'}, {0x05A, 0x2F, 0x19, 'S'}, {0x05A, 0x2F, 0x1A, '-'},
        {0x075, 0x24, 0x03, 'S'}, {0x075, 0x25, 0x1B, 'S'}, {0x075, 0x26, 0x1C, 'S'}, {0x075, 0x25, 0x1D, 'S'},
        {0x075, 0x24, 0x1C, 'S'}, {0x075, 0x12, 0x1E, 'S'},
        {0x077, 0x0A, 0x16, 'B'}, {0x077, 0x09, 0x15, 'B'}, {0x077, 0x0A, 0x0A, 'B'},
        {0x077, 0x18, 0x1C, 'S'}, {0x077, 0x18, 0x1F, 'S'}, {0x077, 0x18, 0x20, '-'}, {0x077, 0x24, 0x16, 'S'},
        {0x077, 0x24, 0x17, '-'},
        {0x07B, 0x04, 0x22, 'A'}, {0x07C, 0x1F, 0x1D, 'B'}, {0x085, 0x03, 0x0C, 'S'},
        {0x090, 0x0C, 0x08, 'S'}, {0x090, 0x0F, 0x08, 'S'}, {0x090, 0x10, 0x08, '-'}, {0x090, 0x0D, 0x09, 'S'},
        {0x090, 0x0F, 0x09, 'S'}, {0x090, 0x0E, 0x09, '-'},
        {0x09C, 0x09, 0x0C, 'S'}, {0x09C, 0x11, 0x0C, 'S'}, {0x09C, 0x12, 0x0C, '-'},
        {0x0BB, 0x11, 0x04, 'S'}, {0x0C3, 0x0D, 0x38, 'S'}, {0x0CF, 0x6B, 0x38, 'S'},
        {0x106, 0x04, 0x16, 'S'}, {0x106, 0x09, 0x16, 'S'}, {0x106, 0x13, 0x19, 'S'}, {0x106, 0x15, 0x19, 'S'},
        {0x106, 0x15, 0x1B, 'S'}, {0x112, 0x14, 0x0D, 'S'},
        {0x118, 0x0E, 0x36, 'S'}, {0x118, 0x0A, 0x36, 'S'}, {0x118, 0x08, 0x34, 'S'}, {0x118, 0x08, 0x2E, 'S'},
        {0x118, 0x0A, 0x30, 'S'}, {0x118, 0x06, 0x30, 'S'}, {0x118, 0x01, 0x34, 'S'}, {0x118, 0x01, 0x30, 'S'},
        {0x118, 0x02, 0x36, 'S'}, {0x118, 0x06, 0x36, 'S'},
        {0x163, 0x40, 0x0A, 'S'}, {0x163, 0x40, 0x08, 'S'},
        {0x199, 0x08, 0x0B, 'S'}, {0x199, 0x08, 0x09, 'S'}, {0x199, 0x05, 0x0C, 'S'}, {0x199, 0x05, 0x0A, 'S'},
        {0x19A, 0x08, 0x0E, 'S'}, {0x19A, 0x2B, 0x17, 'S'}, {0x049, 0x2F, 0x21, 'S'}, {0x05E, 0x50, 0x24, 'S'},
        {0x15E, 0x50, 0x24, '-'},  // the map compares in 16 bits
    };
    for (const Place& pl : places) {
        wram::kFieldMapNumber.Set(pl.map);
        wram::kPartyTileX.Set(pl.x);
        wram::kPartyTileY.Set(pl.y);
        for (bool all : {true, false}) {
            EmuAllowVirtualPad();
            EvtResetTouchRules();
            wram::kEventWaitFlags.Set(0);
            // A waiting object command ends the call: a 0xFF would let the touch rules
            // allow the pad again.
            Load(std::string(all ? "C0" : "C8") + " 05 00 @far\n05 80\nfar: 05 80");
            SetFlags({5});
            EvtRunEventScript();
            const char want = all ? pl.action : '-';
            const std::string what = std::to_string(pl.map) + "," + std::to_string(pl.x) + "," + std::to_string(pl.y);
            EXPECT_EQ(EmuIsVirtualPadSuppressed(), want == 'S' || want == 'A') << what << all;
            EXPECT_EQ(VirtualPadSkipOnceB, want == 'B' ? 1 : 0) << what << all;
            EXPECT_EQ(VirtualPadSkipOnceA, want == 'A' ? 1 : 0) << what << all;
        }
    }
    // A failing condition takes the jump before the places.
    wram::kFieldMapNumber.Set(0x118);
    wram::kPartyTileX.Set(0x08);
    wram::kPartyTileY.Set(0x2E);
    EmuAllowVirtualPad();
    wram::kEventWaitFlags.Set(0);
    Load("C0 05 00 @far\n05 80\nfar: 05 80");
    SetFlags({});
    EvtRunEventScript();
    EXPECT_EQ(EmuIsVirtualPadSuppressed(), 0);
}

TEST_F(Branches, JumpFromThreeCommandsMarksThePartyMembers) {
    for (uint32_t at : {0xFE7F24u, 0xFE7F8Du, 0xFE39CAu, 0xFE7F25u}) {
        Load("C0 05 00 @FA6000", at);
        evtasm::AssembleAndPlant(0xFA6000, "FF");
        SetFlags({});
        EvtRunEventScript();
        EXPECT_EQ(Pointer(), 0xFA6000u);
        // Object 0 of party 1 is the only member.
        EXPECT_EQ(Byte(kMaskLow), at == 0xFE7F25u ? 0 : 0x01) << std::hex << at;
    }
}

TEST_F(Branches, SheetSelectionEndsAtThreeCommandsOfMap0x139) {
    struct Case {
        uint16_t map;
        uint32_t at;
        bool ends;
    };
    const Case cases[] = {{0x139, 0xFD3C1A, true}, {0x139, 0xFD3CC0, true}, {0x139, 0xFD3D02, true},
                          {0x139, 0xFD3C1B, false}, {0x138, 0xFD3C1A, false}};
    for (const Case& c : cases) {
        wram::kFieldMapNumber.Set(c.map);
        GfxEnableSheetSelection();
        Load("C0 05 00 @FA6000\nFF", c.at);
        SetFlags({5});
        EvtRunEventScript();
        EXPECT_EQ(Pointer(), c.at + 6);
        EXPECT_EQ(GfxIsSheetSelectionOn(), c.ends ? 0 : 1) << std::hex << c.map << " " << c.at;
    }
    GfxResetSheetSelection();
}

}  // namespace

}  // namespace branch_test
