// The touch-control layer run before every command: the virtual-pad rules A-E as a table
// of situations and the calls they make, the event-step kind of rule F and the history.
#include <cstring>
#include <tuple>
#include <vector>

#include "bridges/port_bridges.h"
#include "event_test_support.h"

namespace touch_rules_test {

namespace {

// Grows by one mark for each pad action, in call order, so a comparison checks the sequence as
// well as the calls: "AH16" is an allow followed by a hide of 16 frames. The two state queries
// leave no mark.
std::string g_padCalls;
// The pad state the recorder reports. Tests set a starting value, and the suppress and allow
// lambdas then change it, so what a rule reads depends on the calls made before it.
int g_suppressed = 0;
// Answer to the held-off query. None of the recorder's lambdas changes it, so it keeps what SetUp
// or a test stored.
int g_heldOff = 0;

// The entries are positional and must follow the member order of EvtVirtualPadServices: suppressed
// query, suppress, allow, held-off query, hide. The lambdas capture nothing and share their state
// through the globals above, which is why those are not fixture members.
const EvtVirtualPadServices kRecorder = {
    [] { return g_suppressed; },
    [] {
        g_padCalls += "S";
        g_suppressed = 1;
    },
    [] {
        g_padCalls += "A";
        g_suppressed = 0;
    },
    [] { return g_heldOff; },
    [](int frames) {
        // The frame count is part of the mark, so a hide of another length fails the comparison
        // too.
        g_padCalls += "H" + std::to_string(frames);
        return frames;
    },
};

// Turns a command byte into the index form the history holds: 0x35 becomes 0 and 0xFF becomes
// 0xCA. A byte below 0x35 would wrap (0x34 gives 0xFFFF), so pass 0x35 or above.
constexpr uint16_t Idx(uint32_t byte) { return static_cast<uint16_t>(byte - 0x35); }

// One row: the starting state, the command to apply and what must follow. Rows use designated
// initializers, which have to name members in declaration order, so moving a member here can stop
// rows from compiling. Members a row leaves out take the defaults below.
struct PadCase {
    const char* what;
    uint16_t map;
    uint8_t x, y;
    uint32_t c;
    uint32_t h1 = 0x40;          // the last command byte
    int pending = 0, late = 0, skipA = 0, skipB = 0;
    int suppressed = 0, heldOff = 0;
    uint32_t uiFlags = 0;        // the UI request word
    // The default is not the idle position. The 0x181 row gives 0xFA0008 instead and gets an
    // allow, while the 0xA5 row keeps this value and expects no call.
    uint32_t pointer = 0xFA4000;
    uint16_t q = 0;              // the word at 0x02001189
    // There is no default, so a row must give this even when no call is expected: it is compared
    // with a std::string, and a null pointer there is undefined behaviour.
    const char* calls;           // S suppress, A allow, H16 hide
    int pendingAfter;
};

// Fixture that drives the layer directly, one command at a time, without running a script. A test
// places the party, sets the globals or the layer's state, calls Apply and then reads the recorded
// calls, the release mark or the command history.
class TouchRules : public EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        // Installed anew for each test because some tests switch to null services. The globals
        // outlive a test as well, so they are cleared here.
        EvtSetVirtualPadServices(&kRecorder);
        g_padCalls.clear();
        g_suppressed = g_heldOff = 0;
    }
    // Takes the command byte as the tables write it and passes its index, so 0x3A arrives as 5.
    // Apply also shifts the command history, so consecutive calls act like consecutive commands.
    static void Apply(uint32_t c) { EvtApplyTouchRules(static_cast<int>(c - 0x35)); }
    static void Place(uint16_t map, uint8_t x, uint8_t y) {
        wram::kFieldMapNumber.Set(map);
        wram::kPartyTileX.Set(x);
        wram::kPartyTileY.Set(y);
    }
    // The layer's state and the game's places that one situation of the table gives.
    static void Enter(const PadCase& c) {
        // The resets come first because the assignments below plant state that they could
        // otherwise wipe. The row's suppressed and heldOff values are not applied here: the caller
        // sets them in the way that suits the services in use.
        EvtResetTouchRules();
        PendingReset();
        UiFlags = c.uiFlags;
        Place(c.map, c.x, c.y);
        EvtSetScriptPointer(c.pointer);
        wram::kTouchRuleWord.Set(c.q);
        VirtualPadReleasePending = c.pending;
        VirtualPadLateRelease = c.late;
        VirtualPadSkipOnceA = c.skipA;
        VirtualPadSkipOnceB = c.skipB;
        // Only the last command is planted. Apply moves it to entry 1 and puts the new command in
        // entry 0, which the table test checks.
        EventCommandHistory[0] = Idx(c.h1);
    }
};

// Rows come in pairs around a border where a rule has one. On map 0x7E the inner square includes
// (12, 12) but not (13, 12), and the east area includes (30, 15) but neither (30, 16) nor (31,
// 15). The UI flag value 0x1F7 is the low nine bits without 0x08, which shows that only that bit
// silences the suppress. In the row with 0x6A and a release pending, the release ends first and
// rule E then allows and hides, giving "AH16".
const PadCase kPadCases[] = {
    // Rule A.
    {.what = "A 0x181 at the idle position", .map = 0x181, .x = 0, .y = 0, .c = 0x40, .h1 = 0x40, .pending = 1, .pointer = 0xFA0008, .calls = "A", .pendingAfter = 1},
    {.what = "A 0xA5 elsewhere goes to F", .map = 0xA5, .x = 0, .y = 0, .c = 0x40, .h1 = 0x40, .pending = 1, .calls = "", .pendingAfter = 1},
    {.what = "A 0x7E inner square", .map = 0x7E, .x = 6, .y = 6, .c = 0x3A, .calls = "", .pendingAfter = 0},
    {.what = "A 0x7E east, 0x38", .map = 0x7E, .x = 25, .y = 10, .c = 0x38, .h1 = 0x40, .pending = 1, .calls = "S", .pendingAfter = 0},
    {.what = "A 0x7E east, other", .map = 0x7E, .x = 25, .y = 10, .c = 0x39, .h1 = 0x40, .pending = 1, .calls = "", .pendingAfter = 1},
    {.what = "A 0x7E inner square's far corner", .map = 0x7E, .x = 12, .y = 12, .c = 0x3A, .calls = "", .pendingAfter = 0},
    {.what = "A 0x7E right of the inner square", .map = 0x7E, .x = 13, .y = 12, .c = 0x3A, .calls = "A", .pendingAfter = 1},
    {.what = "A 0x7E east's near corner, 0x38", .map = 0x7E, .x = 20, .y = 5, .c = 0x38, .h1 = 0x40, .pending = 1, .calls = "S", .pendingAfter = 0},
    {.what = "A 0x7E east's far corner, 0x38", .map = 0x7E, .x = 30, .y = 15, .c = 0x38, .h1 = 0x40, .pending = 1, .calls = "S", .pendingAfter = 0},
    {.what = "A 0x7E below the east area, 0x38", .map = 0x7E, .x = 30, .y = 16, .c = 0x38, .h1 = 0x40, .pending = 1, .calls = "A", .pendingAfter = 1},
    {.what = "A 0x7E right of the east area, 0x38", .map = 0x7E, .x = 31, .y = 15, .c = 0x38, .h1 = 0x40, .pending = 1, .calls = "A", .pendingAfter = 1},
    {.what = "A 0x6D, 0xD6", .map = 0x6D, .x = 0x0F, .y = 0x16, .c = 0xD6, .h1 = 0x40, .pending = 1, .calls = "S", .pendingAfter = 0},
    {.what = "A 0x75 0x3A marks", .map = 0x75, .x = 0, .y = 0, .c = 0x3A, .calls = "A", .pendingAfter = 1},
    {.what = "A 0x75 0x3A skip once", .map = 0x75, .x = 0, .y = 0, .c = 0x3A, .skipB = 1, .calls = "S", .pendingAfter = 0},
    {.what = "A 0xEC other command", .map = 0xEC, .x = 0, .y = 0, .c = 0x41, .calls = "S", .pendingAfter = 0},
    {.what = "A 0x189 Q 0x12B, 0xA1", .map = 0x189, .x = 0, .y = 0, .c = 0xA1, .q = 0x12B, .calls = "A", .pendingAfter = 1},
    {.what = "A 0x189 Q 0x12D", .map = 0x189, .x = 0, .y = 0, .c = 0xA1, .q = 0x12D, .calls = "S", .pendingAfter = 0},
    {.what = "A 0xF3 0x3A", .map = 0xF3, .x = 0, .y = 0, .c = 0x3A, .calls = "A", .pendingAfter = 1},
    {.what = "A 0x1E 0x3A", .map = 0x1E, .x = 0, .y = 0, .c = 0x3A, .calls = "A", .pendingAfter = 1},
    {.what = "A 0x14 at its place", .map = 0x14, .x = 0x31, .y = 0x25, .c = 0x3A, .calls = "A", .pendingAfter = 1},
    {.what = "A 0x14 elsewhere", .map = 0x14, .x = 0x30, .y = 0x25, .c = 0x3A, .calls = "S", .pendingAfter = 0},
    {.what = "A 0xAF at its place, any command", .map = 0xAF, .x = 0x37, .y = 0x2E, .c = 0x41, .calls = "A", .pendingAfter = 1},
    {.what = "A 0x106 at its place", .map = 0x106, .x = 0x0A, .y = 0x2D, .c = 0x41, .calls = "A", .pendingAfter = 1},
    {.what = "A 0x106 0x3A", .map = 0x106, .x = 0, .y = 0, .c = 0x3A, .calls = "A", .pendingAfter = 1},
    {.what = "A 0x140 0x3A", .map = 0x140, .x = 0, .y = 0, .c = 0x3A, .calls = "A", .pendingAfter = 1},
    {.what = "A 0x140 0x3B", .map = 0x140, .x = 0, .y = 0, .c = 0x3B, .calls = "S", .pendingAfter = 0},
    // Rule B (a release pending).
    {.what = "B 0x12D other command", .map = 0x12D, .x = 0, .y = 0, .c = 0x40, .h1 = 0x40, .pending = 1, .calls = "A", .pendingAfter = 1},
    {.what = "B 0x12D 0x4B after 0x91", .map = 0x12D, .x = 0, .y = 0, .c = 0x4B, .h1 = 0x91, .pending = 1, .calls = "A", .pendingAfter = 1},
    {.what = "B 0x12D 0x4B after 0xFE", .map = 0x12D, .x = 0, .y = 0, .c = 0x4B, .h1 = 0xFE, .pending = 1, .calls = "A", .pendingAfter = 1},
    {.what = "B 0x12D 0x4B after 0x40", .map = 0x12D, .x = 0, .y = 0, .c = 0x4B, .h1 = 0x40, .pending = 1, .calls = "S", .pendingAfter = 0},
    {.what = "B 0x12D 0x4B, UI flag 0x08", .map = 0x12D, .x = 0, .y = 0, .c = 0x4B, .h1 = 0x40, .pending = 1, .uiFlags = 0x08, .calls = "", .pendingAfter = 0},
    {.what = "B 0x12D 0x4B, other UI flags", .map = 0x12D, .x = 0, .y = 0, .c = 0x4B, .h1 = 0x40, .pending = 1, .uiFlags = 0x1F7, .calls = "S", .pendingAfter = 0},
    {.what = "B 0x7D", .map = 0x7D, .x = 0, .y = 0, .c = 0xFF, .h1 = 0x40, .pending = 1, .calls = "A", .pendingAfter = 1},
    {.what = "B 0x1E area", .map = 0x1E, .x = 0x4B, .y = 0x05, .c = 0x41, .h1 = 0x40, .pending = 1, .calls = "A", .pendingAfter = 1},
    {.what = "B 0x1E outside", .map = 0x1E, .x = 0x56, .y = 0x05, .c = 0x41, .h1 = 0x40, .pending = 1, .calls = "A", .pendingAfter = 1},
    {.what = "B 0xFE ends the release", .map = 0x01, .x = 0, .y = 0, .c = 0xFE, .h1 = 0x40, .pending = 1, .calls = "", .pendingAfter = 0},
    {.what = "B 0xFF ends it, then C", .map = 0x01, .x = 0, .y = 0, .c = 0xFF, .h1 = 0x40, .pending = 1, .suppressed = 1, .calls = "A", .pendingAfter = 0},
    {.what = "B 0x6A ends it, then E", .map = 0x01, .x = 0, .y = 0, .c = 0x6A, .h1 = 0x40, .pending = 1, .suppressed = 1, .calls = "AH16", .pendingAfter = 0},
    {.what = "B late release at 0x4B", .map = 0x01, .x = 0, .y = 0, .c = 0x4B, .h1 = 0x40, .pending = 1, .late = 1, .calls = "S", .pendingAfter = 0},
    {.what = "B otherwise allow", .map = 0x01, .x = 0, .y = 0, .c = 0x41, .h1 = 0x40, .pending = 1, .calls = "A", .pendingAfter = 1},
    // Rule C (0xFF).
    {.what = "C pad shown", .map = 0x01, .x = 0, .y = 0, .c = 0xFF, .calls = "", .pendingAfter = 0},
    {.what = "C 0x106 kept", .map = 0x106, .x = 0x16, .y = 0x35, .c = 0xFF, .suppressed = 1, .calls = "", .pendingAfter = 0},
    {.what = "C 0x106 released", .map = 0x106, .x = 0x16, .y = 0x37, .c = 0xFF, .suppressed = 1, .calls = "A", .pendingAfter = 0},
    {.what = "C held off", .map = 0x01, .x = 0, .y = 0, .c = 0xFF, .suppressed = 1, .heldOff = 1, .calls = "", .pendingAfter = 0},
    // Rule D and D2.
    {.what = "D keeps 0xC5", .map = 0x01, .x = 0, .y = 0, .c = 0xC5, .calls = "", .pendingAfter = 0},
    {.what = "D keeps 0xEA", .map = 0x01, .x = 0, .y = 0, .c = 0xEA, .calls = "", .pendingAfter = 0},
    {.what = "D keeps 0xA0", .map = 0x01, .x = 0, .y = 0, .c = 0xA0, .calls = "", .pendingAfter = 0},
    {.what = "D2 suppresses", .map = 0x01, .x = 0, .y = 0, .c = 0x41, .calls = "S", .pendingAfter = 0},
    {.what = "D2 already suppressed", .map = 0x01, .x = 0, .y = 0, .c = 0x41, .suppressed = 1, .calls = "", .pendingAfter = 0},
    {.what = "D2 0x13B place", .map = 0x13B, .x = 0x17, .y = 0x12, .c = 0x41, .calls = "", .pendingAfter = 0},
    {.what = "D2 0xE7", .map = 0x01, .x = 0, .y = 0, .c = 0xE7, .calls = "S", .pendingAfter = 0},
    // Rule E (0x6A, 0x6B).
    {.what = "E pad shown: hide only", .map = 0x01, .x = 0, .y = 0, .c = 0x6A, .calls = "H16", .pendingAfter = 0},
    {.what = "E 0x74 place kept", .map = 0x74, .x = 0x74, .y = 0x0E, .c = 0x6A, .suppressed = 1, .calls = "H16", .pendingAfter = 0},
    {.what = "E 0x19A place kept", .map = 0x19A, .x = 0x1E, .y = 0x2E, .c = 0x6B, .suppressed = 1, .calls = "H16", .pendingAfter = 0},
    {.what = "E skip once A", .map = 0x01, .x = 0, .y = 0, .c = 0x6B, .skipA = 1, .suppressed = 1, .calls = "H16", .pendingAfter = 0},
    {.what = "E allow", .map = 0x01, .x = 0, .y = 0, .c = 0x6B, .suppressed = 1, .calls = "AH16", .pendingAfter = 0},
};

TEST_F(TouchRules, PadRulesAsATable) {
    for (const PadCase& c : kPadCases) {
        g_padCalls.clear();
        // Rules C, D2 and E depend on the starting pad state: 0xFF on map 0x01 allows a suppressed
        // pad but makes no call for a shown one.
        g_suppressed = c.suppressed;
        g_heldOff = c.heldOff;
        Enter(c);
        Apply(c.c);
        EXPECT_EQ(g_padCalls, c.calls) << c.what;
        EXPECT_EQ(VirtualPadReleasePending, c.pendingAfter) << c.what;
        // Both flags must be 0 after each row, including the rows that set one: skipB is used up
        // by 0x3A on map 0x75 and skipA by 0x6B.
        EXPECT_EQ(VirtualPadSkipOnceA, 0) << c.what;
        EXPECT_EQ(VirtualPadSkipOnceB, 0) << c.what;
        EXPECT_EQ(EventCommandHistory[0], Idx(c.c)) << c.what;
        EXPECT_EQ(EventCommandHistory[1], Idx(c.h1)) << c.what;
    }
}

// Applies 0xFF at each place twice, once on its own map and once on map 0x51, which is not in the
// list. For example (0x16, 0x35) gives no call on map 0x106 but "A" on 0x51, while the places
// listed under 0x50 give no call on either.
TEST_F(TouchRules, StepEndKeepsThePadAtEachListedPlace) {
    struct P {
        uint16_t map;
        uint8_t x, y;
    };
    const P kept[] = {
        {0x106, 0x05, 0x0C}, {0x106, 0x0A, 0x2D}, {0x106, 0x16, 0x34}, {0x106, 0x16, 0x35}, {0x106, 0x16, 0x36},
        {0x107, 0x17, 0x11}, {0x50, 0x17, 0x12}, {0x50, 0x24, 0x2B}, {0x50, 0x25, 0x2B}, {0x50, 0x26, 0x2B},
        {0x11F, 0x24, 0x1B}, {0x12F, 0x07, 0x0F}, {0x50, 0x0C, 0x13}, {0x14E, 0x06, 0x13}, {0x50, 0x07, 0x15},
        {0x50, 0x0B, 0x32}, {0x50, 0x10, 0x29}, {0x50, 0x37, 0x17}, {0x50, 0x38, 0x1C}, {0x50, 0x27, 0x2B},
        {0x50, 0x22, 0x33}, {0xDE, 0x08, 0x08}, {0x77, 0x0A, 0x13}, {0x77, 0x09, 0x12}, {0x77, 0x0A, 0x11},
    };
    for (const P& p : kept) {
        for (bool onMap : {true, false}) {
            // The map-bound places release the pad on another map; the others hold anywhere.
            const bool anyMap = p.map == 0x50;
            Place(onMap ? p.map : 0x51, p.x, p.y);
            // Set again for each call, since an allow puts it back to 0. With the pad already
            // shown 0xFF makes no call, and a kept place could not be told from a released one.
            g_suppressed = 1;
            g_padCalls.clear();
            Apply(0xFF);
            EXPECT_EQ(g_padCalls, onMap || anyMap ? "" : "A") << p.map << " " << int(p.x) << "," << int(p.y);
        }
    }
}

// Rule E hides the pad for 16 frames in all these cases; only the allow before it depends on the
// place. Each place is therefore tested with two near misses, one in x and one in the map number.
TEST_F(TouchRules, MapChangeKeepsThePadAtEachListedPlace) {
    struct P {
        uint16_t map;
        uint8_t x, y;
    };
    const P kept[] = {
        {0x19A, 0x08, 0x0A}, {0x19A, 0x24, 0x24}, {0x19A, 0x2B, 0x19}, {0x19A, 0x1E, 0x2E},
        {0x106, 0x10, 0x3C}, {0x107, 0x1E, 0x33}, {0x074, 0x74, 0x0E},
    };
    // The casts in the tuples are needed: p.x - 1 and p.map + 1 are int, and the braced list must
    // hold elements of one type. For the 0x106 place the neighbouring map is 0x107, which is
    // listed as well but at another tile, so "AH16" still holds.
    for (const P& p : kept) {
        // The place itself keeps the pad hidden; the tile to its left and the same tile on
        // another map release it.
        for (auto [map, x, calls] : {std::tuple{p.map, p.x, "H16"}, std::tuple{p.map, uint8_t(p.x - 1), "AH16"},
                                     std::tuple{uint16_t(p.map + 1), p.x, "AH16"}}) {
            Place(map, x, p.y);
            g_suppressed = 1;
            g_padCalls.clear();
            Apply(0x6A);
            EXPECT_EQ(g_padCalls, calls) << map << " " << int(x) << "," << int(p.y);
        }
    }
}

TEST_F(TouchRules, SkipOnceFlagsAreTakenOnce) {
    // Map 0x75, 0x3A with skip B set: the flag is used up and nothing is marked; the same
    // command again marks the release.
    Place(0x75, 0, 0);
    VirtualPadSkipOnceB = 1;
    Apply(0x3A);
    EXPECT_EQ(VirtualPadSkipOnceB, 0);
    EXPECT_EQ(VirtualPadReleasePending, 0);
    // Nothing is reset between the two calls, so the different result can only come from the
    // used-up flag and the state the first call left.
    Apply(0x3A);
    EXPECT_EQ(VirtualPadReleasePending, 1);
}

TEST_F(TouchRules, ReleasePendingAcrossCallsOnMap0x12D) {
    // 0x3A marks the release; each later command allows the pad again, until a 0x4B that
    // does not follow 0xFE, 0x91 or 0x92 drops it and suppresses.
    Place(0x12D, 4, 4);
    Apply(0x3A);
    EXPECT_EQ(g_padCalls, "A");
    // The pad starts this stretch suppressed, but the first allow sets the state back to 0. The
    // following allows are made with the pad already shown, so the string counts calls and not
    // changes of state.
    g_suppressed = 1;
    Apply(0x41);
    Apply(0x91);
    // The last command is 0x91 here, so the release survives. The four marks come from 0x3A, 0x41,
    // 0x91 and this 0x4B.
    Apply(0x4B);
    EXPECT_EQ(g_padCalls, "AAAA");
    EXPECT_EQ(VirtualPadReleasePending, 1);
    // Puts 0x41 into the history ahead of the next 0x4B. It adds the fifth A itself, and the 0x4B
    // then finds no listed command before it and adds the S.
    Apply(0x41);
    Apply(0x4B);
    EXPECT_EQ(g_padCalls, "AAAAAS");
    EXPECT_EQ(VirtualPadReleasePending, 0);
    // Later commands no longer allow it.
    Apply(0x41);
    // The suppress left g_suppressed at 1, so this 0x41 has nothing to suppress either and the
    // string stays as it was.
    EXPECT_EQ(g_padCalls, "AAAAAS");
}

// One step: the map, the command, the command before it (h1), the one before that (h2), and the
// value of EventUiContext before and after.
struct ContextCase {
    uint16_t map;
    uint32_t c, h1, h2;
    uint8_t before, after;
};

TEST_F(TouchRules, EventStepKindAsATable) {
    // The row {0x07, 0x6A, 0xD5, 0xC1, 2, 5} reads: on map 0x07, command 0x6A after 0xD5, itself
    // after 0xC1, turns kind 2 into 5. Neighbouring rows fix the borders of ranges: maps 0x18C to
    // 0x18E turn 1 into 0 after 0xA0 and 0xEA, while 0x18B and 0x18F leave it at 1.
    const ContextCase cases[] = {
        {0x01, 0x40, 0x40, 0x40, 0, 1},
        {0x01, 0xFE, 0xC3, 0x40, 1, 0},    // keep after a flag branch
        {0x01, 0xFE, 0xC0, 0x40, 1, 0},    // the branches are 0xC0-0xC7
        {0x01, 0xFE, 0xC7, 0x40, 1, 0},
        {0x01, 0xFE, 0xBF, 0x40, 1, 1},
        {0x01, 0xFE, 0xC8, 0x40, 1, 1},
        {0xE8, 0xFE, 0xC3, 0x40, 1, 1},    // not on map 0xE8
        {0x01, 0xFE, 0xB7, 0x40, 1, 0},
        {0x01, 0xFE, 0x96, 0x40, 1, 0},
        {0x01, 0xFE, 0x40, 0xFD, 1, 0},
        {0x01, 0xFE, 0xD4, 0xF6, 1, 0},
        {0x01, 0xFE, 0xF6, 0xFE, 1, 0},
        {0x18B, 0xFE, 0xA0, 0xEA, 1, 1},
        {0x18C, 0xFE, 0xA0, 0xEA, 1, 0},
        {0x18D, 0xFE, 0xA0, 0xEA, 1, 0},
        {0x18E, 0xFE, 0xA0, 0xEA, 1, 0},
        {0x18F, 0xFE, 0xA0, 0xEA, 1, 1},
        {0xCF, 0xFE, 0x5C, 0x96, 1, 0},
        {0x01, 0xFE, 0x40, 0x40, 1, 1},    // no keep: unchanged
        {0x01, 0xFE, 0xC3, 0x40, 2, 2},    // keep only turns 1 into 0
        {0x01, 0xFE, 0xC3, 0x40, 0, 1},
        {0x01, 0x4E, 0x40, 0x40, 5, 2},
        {0x01, 0x4D, 0x40, 0x40, 0, 4},
        {0x01, 0x8E, 0x40, 0x40, 1, 4},
        {0x01, 0x98, 0x40, 0x40, 0, 3},
        {0x01, 0x99, 0x40, 0x40, 0, 3},
        {0x01, 0x9B, 0x40, 0x40, 0, 3},
        {0x01, 0xFF, 0x40, 0x40, 3, 3},
        {0x01, 0xFF, 0x40, 0x40, 0, 0},
        {0x37, 0xFE, 0xFE, 0xC0, 3, 0},
        {0x37, 0xFE, 0xFE, 0xC1, 4, 0},
        {0x37, 0xFE, 0xBE, 0xDE, 2, 0},
        {0x38, 0xFE, 0xFE, 0xC0, 3, 3},
        {0x01, 0xFE, 0x6A, 0x40, 0, 0},    // the exception of 0 -> 1
        {0x19A, 0xFE, 0x6A, 0x6A, 0, 1},
        {0x19A, 0xFE, 0x6A, 0x40, 0, 0},
        {0x07, 0x6A, 0xD5, 0xC1, 2, 5},
        {0x195, 0x6B, 0x5C, 0xB4, 1, 5},
        {0x18F, 0xFE, 0xFE, 0xB2, 2, 5},
        {0x18F, 0xFE, 0xFE, 0xB2, 0, 1},
    };
    for (const ContextCase& c : cases) {
        Place(c.map, 0, 0);
        EventUiContext = c.before;
        // Both entries are planted for each row because Apply shifts the history, and the row
        // before would otherwise supply the previous commands.
        EventCommandHistory[0] = Idx(c.h1);
        EventCommandHistory[1] = Idx(c.h2);
        Apply(c.c);
        EXPECT_EQ(EventUiContext, c.after) << std::hex << c.map << " " << c.c << " " << c.h1 << " " << c.h2 << " from "
                                           << int(c.before);
        EXPECT_EQ(FldAutoSaveCause, c.after);  // one byte under both names
    }
}

// Most commands run on maps without a rule A entry; there the layer takes a short way.
// Map 0x189 (with its word outside 0x12B-0x12C) walks every rule and comes to the same
// as a map without rules, so every command, step kind and pad state must agree on both.
TEST_F(TouchRules, MapsWithoutRulesAgreeWithTheFullWalk) {
    // Holds copies of what one run produced, because the next run overwrites the globals. The
    // defaulted comparison covers both members, so a member added here is compared as well.
    struct Outcome {
        std::string calls;
        uint8_t context;
        bool operator==(const Outcome&) const = default;
    };
    // Gives both maps the same starting point apart from the map number: layer state, recorded
    // calls, pad state, tile, rule word, step kind and the two previous commands. A value left
    // over from the first run could make the second differ for no reason of the rules.
    auto run = [](uint16_t map, uint32_t c, uint8_t context, int suppressed) {
        EvtResetTouchRules();
        g_padCalls.clear();
        g_suppressed = suppressed;
        Place(map, 0, 0);
        wram::kTouchRuleWord.Set(0);
        EventUiContext = context;
        EventCommandHistory[0] = Idx(0x40);
        EventCommandHistory[1] = Idx(0x41);
        Apply(c);
        return Outcome{g_padCalls, EventUiContext};
    };
    // Covers 203 commands, 6 step kinds and 2 pad states, 2436 comparisons in all. The counter has
    // to be wider than a byte: a uint8_t would wrap from 0xFF to 0 and the loop would never end.
    for (uint32_t c = 0x35; c <= 0xFF; ++c)
        for (uint8_t context = 0; context <= 5; ++context)
            for (int suppressed = 0; suppressed <= 1; ++suppressed) {
                const Outcome plain = run(0x01, c, context, suppressed);
                EXPECT_EQ(plain, run(0x189, c, context, suppressed))
                    << std::hex << "command " << c << " from " << int(context) << " suppressed " << suppressed;
            }
}

TEST_F(TouchRules, HistoryShiftsWhenACommandStopsInPlace) {
    EvtSetVirtualPadServices(nullptr);
    Load("EC\nFF");
    // Two calls are needed to show the shift. 0xEC leaves the pointer at the script's start, so
    // the second call runs the same command again and both history entries hold it; the 0xFF is
    // never reached.
    EvtRunEventScript();
    EvtRunEventScript();
    EXPECT_EQ(Pointer(), kScriptBase);
    EXPECT_EQ(EventCommandHistory[0], Idx(0xEC));
    EXPECT_EQ(EventCommandHistory[1], Idx(0xEC));
    EXPECT_EQ(EventUiContext, 1);  // a plain command step, kept on the host
}

// The layer keeps its state on the host and never writes emulated memory: with the
// machine's own pad services, for every situation of the rule table, and for every command
// on a map without rules and on map 0x189, which walks every rule, the writable memory
// (all but the ROM image) is the same afterwards.
TEST_F(TouchRules, LayerLeavesEmulatedMemoryAlone) {
    EvtSetVirtualPadServices(nullptr);
    // Two copies, because the ROM image lies between the memory below it and the save RAM. The
    // vectors live outside the lambda so that assign can reuse their storage over hundreds of
    // calls.
    std::vector<uint8_t> below, saveRam;
    auto applyUnchanged = [&](uint32_t c, const char* what) {
        // Taken after Enter, which writes the map, tile and rule word into emulated memory itself.
        // Only writes made by Apply can then make the comparison fail.
        below.assign(g_emuArena, g_emuArena + kEmuRomOffset);
        saveRam.assign(g_emuArena + kEmuSaveRamOffset, g_emuArena + kEmuMemorySize);
        Apply(c);
        const bool same = std::memcmp(below.data(), g_emuArena, below.size()) == 0 &&
                          std::memcmp(saveRam.data(), g_emuArena + kEmuSaveRamOffset, saveRam.size()) == 0;
        EXPECT_TRUE(same) << what << std::hex << ", command " << c;
    };
    for (const PadCase& c : kPadCases) {
        Enter(c);
        // The recorder is not installed here, so setting g_suppressed would have no effect; the
        // machine's own pad is suppressed instead. The heldOff value of a row is not carried over.
        if (c.suppressed != 0) EmuSuppressVirtualPad();
        applyUnchanged(c.c, c.what);
    }
    // The command 0 is never applied: Enter does not read it, and the loop below supplies the
    // command. With the word at 0x12B the release rule for 0xA1 on this map is reached too.
    const PadCase everyRule = {.what = "map 0x189", .map = 0x189, .x = 0, .y = 0, .c = 0, .pending = 1,
                               .q = 0x12B, .calls = "", .pendingAfter = 0};
    const PadCase noRule = {.what = "map 0x01", .map = 0x01, .x = 0, .y = 0, .c = 0, .pending = 1,
                            .calls = "", .pendingAfter = 0};
    for (uint32_t c = 0x35; c <= 0xFF; ++c) {
        for (const PadCase* situation : {&everyRule, &noRule}) {
            // Entered afresh for each command, since Apply can end the pending release and shifts
            // the history. Both situations start with a release pending, so the rule B paths run
            // on map 0x01 as well.
            Enter(*situation);
            applyUnchanged(c, situation->what);
        }
    }
}

}  // namespace

}  // namespace touch_rules_test
