// The touch-control layer run before every command of 0x35-0xFF: rule A marks or keeps a
// pending release of the virtual pad, rules B to E allow, suppress or hide the pad, and
// rule F records the kind of event step and the command history. The rules are the
// port's fixed tables of maps, tile positions and commands; nothing here allocates.
#include "game/events/touch_rules.h"

#include <array>
#include <initializer_list>

#include "bridges/port_bridges.h"
#include "game/events/event_script.h"
#include "screens/field_overlays.h"
#include "wram/events.h"

extern "C" {
int32_t VirtualPadReleasePending = 0;
int32_t VirtualPadLateRelease = 0;
int32_t VirtualPadSkipOnceA = 0;
int32_t VirtualPadSkipOnceB = 0;
uint16_t EventCommandHistory[2] = {0, 0};
}

namespace {

constexpr EvtVirtualPadServices kMachinePad = {
    EmuIsVirtualPadSuppressed, EmuSuppressVirtualPad, EmuAllowVirtualPad, EmuIsPartySwitchPending,
    EmuSetVirtualPadDelay,
};
const EvtVirtualPadServices* g_pad = &kMachinePad;

struct Position {
    uint16_t map;  // kAnyMap: every map
    uint8_t x, y;
};
constexpr uint16_t kAnyMap = 0xFFFF;

// Command 0xFF leaves a suppressed pad suppressed at these places.
constexpr Position kKeepSuppressedAtStepEnd[] = {
    {0x106, 0x05, 0x0C}, {0x106, 0x0A, 0x2D}, {0x106, 0x16, 0x34}, {0x106, 0x16, 0x35}, {0x106, 0x16, 0x36},
    {0x107, 0x17, 0x11}, {kAnyMap, 0x17, 0x12}, {kAnyMap, 0x24, 0x2B}, {kAnyMap, 0x25, 0x2B},
    {kAnyMap, 0x26, 0x2B}, {0x11F, 0x24, 0x1B}, {0x12F, 0x07, 0x0F}, {kAnyMap, 0x0C, 0x13},
    {0x14E, 0x06, 0x13}, {kAnyMap, 0x07, 0x15}, {kAnyMap, 0x0B, 0x32}, {kAnyMap, 0x10, 0x29},
    {kAnyMap, 0x37, 0x17}, {kAnyMap, 0x38, 0x1C}, {kAnyMap, 0x27, 0x2B}, {kAnyMap, 0x22, 0x33},
    {0xDE, 0x08, 0x08}, {0x77, 0x0A, 0x13}, {0x77, 0x09, 0x12}, {0x77, 0x0A, 0x11},
};

// A map change with the pad suppressed keeps it suppressed at these places.
constexpr Position kKeepSuppressedAtMapChange[] = {
    {0x19A, 0x08, 0x0A}, {0x19A, 0x24, 0x24}, {0x19A, 0x2B, 0x19}, {0x19A, 0x1E, 0x2E},
    {0x106, 0x10, 0x3C}, {0x107, 0x1E, 0x33}, {0x074, 0x74, 0x0E},
};

struct Inputs {
    uint32_t c;     // command byte
    uint32_t map;   // 16 bits
    uint32_t x, y;  // party tile
    uint32_t h1, h2;
};

constexpr uint32_t Index(uint32_t byte) { return byte - kEvtFirstCommand; }

template <size_t N>
bool At(const Position (&table)[N], const Inputs& in) {
    for (const Position& p : table)
        if ((p.map == kAnyMap || p.map == in.map) && p.x == in.x && p.y == in.y) return true;
    return false;
}

bool OneOf(uint32_t v, std::initializer_list<uint32_t> list) {
    for (uint32_t e : list)
        if (v == e) return true;
    return false;
}

bool InRange(uint32_t v, uint32_t low, uint32_t high) { return v >= low && v <= high; }

enum class Next { T, B, F };

// Every map that rule A names; on any other map it goes on to T. Keep in step with RuleA:
// the layer runs before every command, and most commands run on maps without a rule.
constexpr uint16_t kRuleAMaps[] = {0x181, 0xA5, 0x7E, 0x6D, 0x75, 0x77, 0x7D, 0xEC, 0x12D, 0x189, 0xF3,
                                   0x177, 0x175, 0x0A, 0x1E, 0x14, 0xAF, 0x106, 0x8F, 0x13F, 0x140};
constexpr uint32_t kMapBitWords = 8;  // maps 0-511
struct MapBits {
    uint64_t words[kMapBitWords];
    constexpr bool Has(uint32_t map) const { return map < 64 * kMapBitWords && ((words[map >> 6] >> (map & 63)) & 1); }
};
constexpr MapBits MakeRuleAMapBits() {
    MapBits b{};
    for (uint16_t m : kRuleAMaps) b.words[m >> 6] |= uint64_t{1} << (m & 63);
    return b;
}
constexpr MapBits kRuleAMapBits = MakeRuleAMapBits();
static_assert([] {
    for (uint16_t m : kRuleAMaps)
        if (m >= 64 * kMapBitWords) return false;
    return true;
}());

Next RuleA(const Inputs& in) {
    const uint32_t m = in.map, c = in.c, x = in.x, y = in.y;
    if (!kRuleAMapBits.Has(m)) return Next::T;
    if (m == 0x181 || m == 0xA5) {
        const uint32_t p = static_cast<uint32_t>(EvtGetScriptPointer());
        return InRange(p, 0xFA0000, 0xFA0010) ? Next::T : Next::F;
    }
    if (m == 0x7E && InRange(x, 5, 12) && InRange(y, 5, 12)) return Next::F;
    if (m == 0x7E && InRange(x, 20, 30) && InRange(y, 5, 15)) {
        if (c == 0x38) {
            g_pad->suppress();
            VirtualPadReleasePending = 0;
        }
        return Next::F;
    }
    if (m == 0x6D && x == 0x0F && y == 0x16) {
        if (c == 0xD6) {
            g_pad->suppress();
            VirtualPadReleasePending = 0;
        }
        return Next::F;
    }
    if (OneOf(m, {0x75, 0x77, 0x7D, 0x7E, 0xEC, 0x12D})) {
        if (c != 0x3A) return Next::T;
        if (VirtualPadSkipOnceB == 0) {
            VirtualPadReleasePending = 1;
            return Next::B;
        }
        VirtualPadSkipOnceB = 0;
        return Next::T;
    }
    if (m == 0x189) {
        const uint32_t q = wram::kTouchRuleWord.Get();
        if (InRange(q, 0x12B, 0x12C) && c == 0xA1) {
            VirtualPadReleasePending = 1;
            VirtualPadLateRelease = 1;
            return Next::B;
        }
        return Next::T;
    }
    const bool release = (OneOf(m, {0xF3, 0x177, 0x175, 0x0A, 0x1E}) && c == 0x3A) ||
                         (m == 0x14 && x == 0x31 && y == 0x25 && c == 0x3A) ||
                         (m == 0xAF && x == 0x37 && y == 0x2E) ||
                         (m == 0x106 && (c == 0x3A || (x == 0x0A && y == 0x2D))) ||
                         (OneOf(m, {0x8F, 0x13F, 0x140}) && c == 0x3A);
    if (release) {
        VirtualPadReleasePending = 1;
        return Next::B;
    }
    return Next::T;
}

// D2: suppress unless the pad is already suppressed, one place keeps it, or a UI flag
// does. The tests only ask; the cheap ones come first.
void Suppress(const Inputs& in) {
    if (g_pad->isSuppressed() != 0) return;
    if (in.map == 0x13B && in.x == 0x17 && in.y == 0x12) return;
    if (UiTestFlags(0x08) != 0) return;
    g_pad->suppress();
}

void RuleE(const Inputs& in) {
    if (g_pad->isSuppressed() == 1 && !At(kKeepSuppressedAtMapChange, in)) {
        if (VirtualPadSkipOnceA != 0) {
            VirtualPadSkipOnceA = 0;
        } else {
            g_pad->allow();
            VirtualPadReleasePending = 0;
        }
    }
    g_pad->setHideFrames(16);
}

// The commands before which rule D leaves the pad as it is, one entry per command byte.
constexpr std::array<bool, 256> MakePadKeepers() {
    std::array<bool, 256> t{};
    for (uint32_t c = 0xC0; c <= 0xDD; ++c) t[c] = true;
    for (uint32_t c = 0xE8; c <= 0xEB; ++c) t[c] = true;
    for (uint32_t c : {0x6D, 0x6E, 0x6F, 0x76, 0x9E, 0x9F, 0xA0, 0xA3, 0xA4, 0xA5, 0xEC, 0xED, 0xEE, 0xFC, 0xFE}) t[c] = true;
    return t;
}
constexpr std::array<bool, 256> kPadKeepers = MakePadKeepers();

void RuleD(const Inputs& in) {
    const uint32_t c = in.c;
    if (c == 0x6A || c == 0x6B) return RuleE(in);
    if (kPadKeepers[c & 0xFF]) return;
    Suppress(in);
}

void RuleC(const Inputs& in) {
    if (in.c != 0xFF) return RuleD(in);
    if (g_pad->isSuppressed() != 1) return;
    if (At(kKeepSuppressedAtStepEnd, in) || g_pad->isHeldOff() != 0) return;
    g_pad->allow();
}

void RuleB(const Inputs& in) {
    const uint32_t m = in.map, c = in.c, x = in.x, y = in.y;
    if (m == 0x12D) {
        if (c != 0x4B || OneOf(in.h1, {Index(0xFE), Index(0x91), Index(0x92)})) return g_pad->allow();
        VirtualPadReleasePending = 0;
        return Suppress(in);
    }
    if (m == 0x7E || m == 0x7D || (m == 0x1E && InRange(x, 0x4B, 0x55) && InRange(y, 5, 0x13)) ||
        (m == 0x14 && x == 0x31 && y == 0x25))
        return g_pad->allow();
    if (OneOf(c, {0xFE, 0xFF, 0x6A, 0x6B, 0x4D})) {
        VirtualPadReleasePending = 0;
        return RuleC(in);
    }
    if (VirtualPadLateRelease != 0 && c == 0x4B) {
        VirtualPadReleasePending = 0;
        VirtualPadLateRelease = 0;
        return Suppress(in);
    }
    g_pad->allow();
}

// The commands that rule C, rule E or the step kinds look at: every other command, on a
// map without a rule A entry and with no release pending, only meets rule D's suppression
// and moves the step kind from 0 to 1.
constexpr std::array<bool, 256> MakeStepCommands() {
    std::array<bool, 256> t{};
    for (uint32_t c : {0xFF, 0xFE, 0x6A, 0x6B, 0x4E, 0x4D, 0x8E, 0x98, 0x99, 0x9B}) t[c] = true;
    return t;
}
constexpr std::array<bool, 256> kStepCommands = MakeStepCommands();

// Whether a return (0xFE) ends a step that keeps the context as it was.
bool KeepsContext(const Inputs& in) {
    const uint32_t m = in.map, h1 = in.h1, h2 = in.h2;
    if ((InRange(h1, Index(0xC0), Index(0xC7)) || h1 == Index(0xB7) || h1 == Index(0x96)) && m != 0xE8) return true;
    if (h2 == Index(0xFD)) return true;
    if (h1 == Index(0xD4) && h2 == Index(0xF6)) return true;
    if (h1 == Index(0xF6) && h2 == Index(0xFE)) return true;
    if (InRange(m, 0x18C, 0x18E) && h1 == Index(0xA0) && h2 == Index(0xEA)) return true;
    return m == 0xCF && h1 == Index(0x5C) && h2 == Index(0x96);
}

uint8_t NextContext(const Inputs& in, uint8_t k) {
    const uint32_t m = in.map, c = in.c, h1 = in.h1, h2 = in.h2;
    if (c == 0xFF) return k;
    const bool keep = c == 0xFE && KeepsContext(in);
    if (!keep) {
        if (c == 0x4E) return 2;
        if (c == 0x4D || c == 0x8E) return 4;
        if (OneOf(c, {0x98, 0x99, 0x9B})) return 3;
    }
    if (m == 0x37 && c == 0xFE &&
        ((h1 == Index(0xFE) && (h2 == Index(0xC0) || h2 == Index(0xC1))) || (h1 == Index(0xBE) && h2 == Index(0xDE))))
        return 0;
    if (k == 0 && !(c == 0xFE && h1 == Index(0x6A) && !(m == 0x19A && h2 == Index(0x6A)))) return 1;
    if (k == 1 && keep) return 0;
    if (m == 7 && c == 0x6A && h1 == Index(0xD5) && h2 == Index(0xC1)) return 5;
    if (m == 0x195 && c == 0x6B && h1 == Index(0x5C) && h2 == Index(0xB4)) return 5;
    if (m == 0x18F && c == 0xFE && h1 == Index(0xFE) && h2 == Index(0xB2)) return 5;
    return k;
}

// Every rule in order, then the step kind. Flattened: the calls of the rules into one
// another cost more than the rules themselves; kept out of line so that the short way
// below needs no frame of its own.
[[gnu::flatten, gnu::noinline]] void ApplyRules(const Inputs& in) {
    switch (RuleA(in)) {
    case Next::T:
        if (VirtualPadReleasePending == 0)
            RuleC(in);
        else
            RuleB(in);
        break;
    case Next::B: RuleB(in); break;
    case Next::F: break;
    }
    EventUiContext = NextContext(in, EventUiContext);
}

}  // namespace

void EvtSetVirtualPadServices(const EvtVirtualPadServices* services) {
    g_pad = services != nullptr ? services : &kMachinePad;
}

void EvtResetTouchRules() {
    VirtualPadReleasePending = VirtualPadLateRelease = 0;
    VirtualPadSkipOnceA = VirtualPadSkipOnceB = 0;
    EventCommandHistory[0] = EventCommandHistory[1] = 0;
    EventUiContext = 0;
}

void EvtApplyTouchRules(int index) {
    const Inputs in{(static_cast<uint32_t>(index) + kEvtFirstCommand) & 0xFF,
                    wram::kFieldMapNumber.Get(),
                    wram::kPartyTileX.Get(),
                    wram::kPartyTileY.Get(),
                    EventCommandHistory[0],
                    EventCommandHistory[1]};
    if (!kRuleAMapBits.Has(in.map) && VirtualPadReleasePending == 0 && !kStepCommands[in.c]) {
        // What the rules below come to for these commands, without walking them.
        if (!kPadKeepers[in.c]) Suppress(in);
        if (EventUiContext == 0) EventUiContext = 1;
    } else {
        ApplyRules(in);
    }
    EventCommandHistory[1] = EventCommandHistory[0];
    EventCommandHistory[0] = static_cast<uint16_t>(in.c - kEvtFirstCommand);
}
