// The main attack animation: the swing and hit slots as the player's first frame leaves them
// (by the subject's side and hand, party or monster subject and target, special hits, no
// hit, raised hit animations, the extra effect), the mode byte after a special hit, the
// state after the call (figures back, shadows, flags, the step count, the lingering
// frames), figures without slots, and the special hit set-up's register exit.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "battle_effects/main_attack_fixture.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_frame_loop.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "native/flb_effects.h"

namespace main_attack_animation_test {

using namespace main_attack_fixture;

// The planes lie 1360 bytes apart, which is 85 slots of 16 bytes. One offset names the same slot
// in all four: figure n swings at 0x80 * n, and a hit slot of its own is 0x10 further on.
constexpr uint32_t kPlaneA = 0x020064B1, kPlaneB = 0x02006A01, kPlaneC = 0x02006F51, kPlaneD = 0x020074A1;
// Ten figures of 0x80 bytes end at 0x500, so the shared hit slot is slot 80 and the extra effect's
// is slot 81.
constexpr uint32_t kSharedHit = 0x0500, kExtra = 0x0510;
constexpr uint32_t kHitParam = 0x0200E9BC;
constexpr uint32_t kCurrentSlot = 0x02007AC9;
constexpr uint32_t kHitCodes = 0x02006278;
constexpr uint32_t kSpecialColours = 0x02007F44;
// Must equal the byte MarkSlots fills the planes with. A field expected as this value was left
// alone, while a field expected as 0 must really have been written.
constexpr uint8_t kUnwritten = 0xEE;

// Every field the routine writes, of one slot.
struct Slot {
    // The order of the fields matters: SeenSlot fills them by position, so a field added or moved
    // here has to move there too. Single bytes and words are both held as int.
    int active, b01, b02, script, bank, delay, counter, b08, flags, figure, target, baseX, baseY;
    int c00, c02, anchorX, anchorY, runMode, c09, c0a, frameAdd, c0f;
    int offsetX, offsetY, d04, d05, d07, angle, a09;
    bool operator==(const Slot&) const = default;
};
// googletest finds this by argument-dependent lookup and prints named fields in hex when a
// comparison fails, instead of raw bytes.
void PrintTo(const Slot& s, std::ostream* os) {
    *os << std::hex << "{active " << s.active << " origin " << s.b01 << "," << s.b02 << " script " << s.script << ":"
        << s.bank << " delay " << s.delay << " counter " << s.counter << " b08 " << s.b08 << " flags " << s.flags
        << " figures " << s.figure << "," << s.target << " base " << s.baseX << "," << s.baseY << " start " << s.c00
        << "," << s.c02 << " anchor " << s.anchorX << "," << s.anchorY << " run " << s.runMode << " c09 " << s.c09
        << " c0a " << s.c0a << " add " << s.frameAdd << " c0f " << s.c0f << " offset " << s.offsetX << ","
        << s.offsetY << " d04 " << s.d04 << " d05 " << s.d05 << " d07 " << s.d07 << " angle " << s.angle << " a09 "
        << s.a09 << "}";
}

// Reads the snapshot taken in the player's first frame, not live memory, so it is valid only after
// Play. Before that the snapshot is empty and Seen's bounds check throws.
Slot SeenSlot(uint32_t x) {
    auto b = [x](uint32_t plane, uint32_t k) { return int(Seen(plane + x + k)); };
    auto w = [x](uint32_t plane, uint32_t k) { return int(SeenW(plane + x + k)); };
    return {b(kPlaneB, 0),  b(kPlaneB, 1),  b(kPlaneB, 2),  w(kPlaneB, 3),  b(kPlaneB, 5),  b(kPlaneB, 6),
            b(kPlaneB, 7),  b(kPlaneB, 8),  b(kPlaneB, 9),  b(kPlaneB, 10), b(kPlaneB, 11), w(kPlaneB, 12),
            w(kPlaneB, 14), w(kPlaneC, 0),  w(kPlaneC, 2),  w(kPlaneC, 4),  w(kPlaneC, 6),  b(kPlaneC, 8),
            b(kPlaneC, 9),  b(kPlaneC, 10), b(kPlaneC, 14), b(kPlaneC, 15), w(kPlaneD, 0),  w(kPlaneD, 2),
            b(kPlaneD, 4),  b(kPlaneD, 5),  b(kPlaneD, 7),  b(kPlaneD, 10), b(kPlaneA, 9)};
}

// Where the stand-ins place figures: party member i at (0xC0 + 8 i, 0x50 + i), monster k at
// (0x20 + 16 k, 0x30 + k).
int FigureX(uint32_t code) { return code & 0x80 ? 0x20 + 16 * int((code & 0x7F) - 4) : 0xC0 + 8 * int(code); }
// Bit 7 marks a monster, whose number is the low bits less 4, as figures 0-3 are the party. Code
// 0x85 is monster 1 at (0x30, 0x31); code 2 is party member 2 at (0xD0, 0x52).
int FigureY(uint32_t code) { return code & 0x80 ? 0x30 + int((code & 0x7F) - 4) : 0x50 + int(code); }

// A slot programmed with animation n for subject s and target t, its origin word from map
// record `picture`; the base at the subject (swing) or the target (hit).
Slot Expected(uint32_t n, uint32_t picture, uint32_t s, uint32_t t, bool hit) {
    // Fields not set below are expected to be zero, which differs from the mark, so the comparison
    // also proves that the routine clears them.
    Slot e{};
    e.active = 1;
    e.b01 = picture & 0xFF;
    // Mirrors the rows PlantMapRecord gave the map records: picture 0x263 has column 0x63 and row
    // 0x12.
    e.b02 = 0x10 + (picture >> 8);
    // Animation n is planted at 0x1000 + 16 n and its script follows two header bytes. Animation
    // 0x33 therefore starts at 0x1332, and its delay nibble 3 gives a delay of 4.
    e.script = 0x1000 + 16 * int(n) + 2;
    e.bank = 0xE2;
    e.delay = int(n & 0x0F) + 1;
    e.counter = 1;
    e.flags = 0x60;
    e.figure = int(s);
    e.target = int(t);
    e.baseX = hit ? FigureX(t) : FigureX(s);
    e.baseY = hit ? FigureY(t) : FigureY(s);
    e.c00 = FigureX(s);
    e.c02 = FigureY(s);
    e.anchorX = FigureX(t);
    e.anchorY = FigureY(t);
    e.runMode = hit ? 0x31 : 0x30;
    e.c0f = 1;
    // The values for a party target. A test with a monster target replaces them with that
    // monster's two size bytes. A swing leaves both fields, and d07 apart, unwritten.
    e.d04 = hit ? 2 : kUnwritten;
    e.d05 = hit ? 3 : kUnwritten;
    e.d07 = 6;
    return e;
}

// A programmed slot as the animation player's first frame leaves it: its wait (1) runs out,
// so it shows the frame byte its script starts with (a zero in this ROM), its script moves
// past that byte and it waits its delay again. A slot left inactive is not stepped.
Slot FirstFrame(Slot s) {
    // For animation 0x33 the script goes from 0x1332 to 0x1333 and the counter from 1 to 4.
    // Expected slots describe the programmed state, so tests pass them through here before
    // comparing with the snapshot.
    if (s.active != 0 && s.counter == 1) {
        s.script += 1;
        s.counter = s.delay;
    }
    return s;
}

class MainAttack : public MainAttackTest {
protected:
    // Work RAM as a new case starts: slot planes marked, party member i on side sides[i].
    void Begin(std::initializer_list<uint8_t> record, uint8_t layout, uint8_t hand = 0, std::vector<uint8_t> sides = {}) {
        // Has to come first, since it clears work RAM and the old snapshot. Figures beyond the end
        // of sides thus keep side 0.
        NewCase();
        SetRecord(record);
        Command(hand, layout);
        for (uint32_t i = 0; i < sides.size(); ++i) SetB(kSideFlags + i, sides[i]);
        MarkSlots();
    }
    static void Play() {
        // The snapshot hook runs inside this call. NewCase emptied the snapshot, so a run that
        // never reaches the player fails here rather than passing on the previous case's bytes.
        BFxPlayAttackAnimation();
        ASSERT_FALSE(seen.empty()) << "the slots were handed to the animation player";
    }
    // The 16 bytes of colour set n, as the special hit colour loader copies them.
    static std::vector<uint8_t> ColourSet(uint8_t n) {
        // The current colours are put back before returning. Callers pass this call and a read of
        // the same bytes to one EXPECT_EQ, whose arguments may be evaluated in either order.
        // Register A is not restored and holds n afterwards.
        const std::vector<uint8_t> kept = Bytes(kSpecialColours, 16);
        emu::Put<8>(emu::kA, n);
        BFxLoadEffectSpriteColours();
        const std::vector<uint8_t> set = Bytes(kSpecialColours, 16);
        for (uint32_t i = 0; i < 16; ++i) SetB(kSpecialColours + i, kept[i]);
        return set;
    }
};

// Record: party member 2 targeted (byte 2), a hit (byte 4), no hit codes.
TEST_F(MainAttack, APartySwingTakesItsHandAndSideAndTheHitPlaysInTheSharedSlot) {
    struct Case {
        uint8_t side, hand;
        uint32_t swing;
        int c09, c0a;
    };
    // Weapon row 88 starts with 0x33, 0x32. Side 0 with hand 0 and side 1 with hand 0x80 take the
    // first; the mixed pairs take the second. Independently, c09 follows the side and c0a the
    // hand.
    const Case cases[] = {{0, 0x00, 0x33, 0, 0}, {1, 0x00, 0x32, 0x40, 0}, {0, 0x80, 0x32, 0, 1}, {1, 0x80, 0x33, 0x40, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.side) << " " << int(c.hand));
        Begin({0x00, 0x00, 0x04, 0x00, 0x01}, 88, c.hand, {c.side, 0, 1});
        // Starting values that differ from all the expected ones, so the actor checks below show
        // that the call set them.
        emu::CallNative([] { GfxSetFlbEffectActor(-1, 5, 5); });
        Play();
        Slot swing = Expected(c.swing, c.swing, 0, 2, false);
        swing.c09 = c.c09;
        swing.c0a = c.c0a;
        EXPECT_EQ(SeenSlot(0x0000), FirstFrame(swing));
        Slot hit = Expected(0x3D, 0x3D, 0, 2, true);
        // The hit shares the subject's side bit, but c0a stays 0 even with hand 0x80.
        hit.c09 = c.c09;
        EXPECT_EQ(SeenSlot(kSharedHit), FirstFrame(hit));
        EXPECT_EQ(SeenW(kCurrentSlot), kSharedHit);
        EXPECT_EQ(Seen(kHitParam), 0x8B) << "record byte 6";
        EXPECT_EQ(Seen(kHitCodes + 2), 0);
        const FlbEffectActorState actor = GfxFlbEffectActor();
        EXPECT_EQ(actor.member, 0);
        EXPECT_EQ(actor.facing, c.side);
        EXPECT_EQ(actor.secondFacing, 1) << "the party target's side";
    }
}

TEST_F(MainAttack, AMonsterSwingsAnimation62WithItsOwnMirrorAndNoRunModeAndNoAttacker) {
    for (uint8_t flip : {0, 1}) {
        SCOPED_TRACE(int(flip));
        // Byte 0 bit 7 with byte 1 = 5 makes the subject figure 5, code 0x85, which is monster 1.
        Begin({0x80, 0x05, 0x04, 0x00, 0x01}, 88, 0x80, {1, 1, 0});
        SetB(0x02006151 + 2, flip);  // monster 1's two mirror bytes
        SetB(0x020080C7 + 2, 0x02);
        emu::CallNative([] { GfxSetFlbEffectActor(3, 1, 7); });
        Play();
        // The animation number is fixed at 0x62, while the origin still comes from the weapon
        // row's picture 0x33.
        Slot swing = Expected(0x62, 0x33, 0x85, 2, false);
        swing.runMode = kUnwritten;
        // The sense is inverted: a mirror byte of 0 gives 0x40 and a byte of 1 gives 0.
        swing.c09 = flip ? 0 : 0x40;
        swing.c0a = 1;
        EXPECT_EQ(SeenSlot(5 * 0x80), FirstFrame(swing));
        const FlbEffectActorState actor = GfxFlbEffectActor();
        EXPECT_EQ(actor.member, -1);
        EXPECT_EQ(actor.facing, 1) << "kept";
        EXPECT_EQ(actor.secondFacing, 0) << "party member 2's side";
    }
}

TEST_F(MainAttack, APartyTargetsHitCodeMakesASpecialHitInItsOwnSlotAndCodesPast7ArePlainHits) {
    // Both tables are indexed by code - 1: code 1 plays animation 0x45 with colour set 2, code 7
    // plays 0x43 with set 3.
    const uint8_t anims[] = {0x45, 0x46, 0x48, 0x47, 0x40, 0x44, 0x43};
    const uint8_t sets[] = {2, 2, 1, 0, 0, 1, 3};
    for (uint8_t code = 1; code <= 9; ++code) {
        SCOPED_TRACE(int(code));
        // A party member's hit code is record byte 10 + member, so byte 12 belongs to target 2.
        Begin({0x00, 0x00, 0x04, 0x00, 0x01, 0x00, 0, 0, 0, 0, 0, 0, code}, 88);
        Play();
        const bool special = code <= 7;
        // Target 2's own hit slot is 2 * 0x80 + 0x10 = 0x110. Codes 8 and 9 fall back to the
        // shared slot.
        const uint32_t h = special ? 2 * 0x80 + 0x10 : kSharedHit;
        const uint32_t n = special ? anims[code - 1] : 0x3D;
        // A special hit replaces the animation but keeps the origin of the row's picture 0x3D.
        Slot hit = Expected(n, 0x3D, 0, 2, true);
        if (special) hit.flags = 0x40, hit.runMode = 0x30;
        EXPECT_EQ(SeenSlot(h), FirstFrame(hit));
        EXPECT_EQ(Seen(kPlaneB + (special ? kSharedHit : 0x110)), kUnwritten) << "the other hit slot";
        EXPECT_EQ(SeenW(kCurrentSlot), h);
        EXPECT_EQ(Seen(kHitCodes + 2), code);
        EXPECT_EQ(Seen(kWeaponRecord + 3), n);
        EXPECT_EQ(Seen(kHitParam), special ? 0xA0 : 0x8B);
        if (special) { EXPECT_EQ(Bytes(kSpecialColours, 16), ColourSet(sets[code - 1])); }
        EXPECT_EQ(seenLayer0Mode, special && code != 5 ? 1 : 0) << "layer 0 held except for 0x40";
        EXPECT_EQ(SeenSlot(0).active, 1) << "a party subject's swing plays";
    }
}

TEST_F(MainAttack, AMonstersSpecialHitStopsItsSwing) {
    Begin({0x80, 0x05, 0x04, 0x00, 0x01, 0x00, 0, 0, 0, 0, 0, 0, 3}, 88);
    Play();
    // Zero here is a written value, since an untouched slot would read 0xEE.
    EXPECT_EQ(SeenSlot(5 * 0x80).active, 0);
    EXPECT_EQ(SeenSlot(0x110).active, 1);
}

TEST_F(MainAttack, AMonsterTargetIgnoresHitCodesAndTakesItsSizeInTheSharedOrItsOwnSlot) {
    const struct {
        uint8_t layout;
        uint32_t swing, hitAnim, slot;
        // Layout 241 resolves to the fixture's row 9, with swing 0x10 and hit 0x0A. That hit goes
        // to figure 5's own slot, 0x290, with the run mode a special hit also has.
        int runMode;
    } cases[] = {{88, 0x33, 0x3D, kSharedHit, 0x31}, {241, 0x10, 0x0A, 5 * 0x80 + 0x10, 0x30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.layout));
        // Byte 3 is the monster target mask, so 0x02 is monster 1. Bytes 10-13 hold hit codes that
        // would make special hits on party targets.
        Begin({0x00, 0x00, 0x00, 0x02, 0x01, 0x00, 0, 0, 0, 0, 5, 5, 5, 5}, c.layout);
        SetB(0x02008103 + 2, 0x0A);
        SetB(0x02008104 + 2, 0x0C);
        // Positions depend on the sizes just set, so they are placed again. With size 0x0A,
        // monster 1's first position becomes 0x30 - 4 * 0x0A = 0x08 and its coordinate stays 0x30.
        PlaceFigures();
        Fill(kHitCodes, 4, 0x77);
        Play();
        Slot hit = Expected(c.hitAnim, c.hitAnim, 0, 0x85, true);
        hit.runMode = c.runMode;
        hit.d04 = 0x0A;
        hit.d05 = 0x0C;
        EXPECT_EQ(SeenSlot(c.slot), FirstFrame(hit));
        EXPECT_EQ(Bytes(kHitCodes, 4), std::vector<uint8_t>(4, 0x77));
        EXPECT_EQ(Seen(kHitParam), B(kWeaponRecord + 6));
    }
}

TEST_F(MainAttack, WithoutHitBytesOrCodeTheHitSlotWaitsInactiveWithParameter0D) {
    const struct {
        // Any one of byte 4, byte 5 or the hit code is enough for a hit, even code 9, which is too
        // high for a special one.
        uint8_t b4, b5, code;
        int active, param;
    } cases[] = {{0, 0, 0, 0, 0x0D}, {0, 1, 0, 1, 0x8B}, {1, 0, 0, 1, 0x8B}, {0, 0, 9, 1, 0x8B}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.b4) << " " << int(c.b5) << " " << int(c.code));
        Begin({0x00, 0x00, 0x04, 0x00, c.b4, c.b5, 0, 0, 0, 0, 0, 0, c.code}, 88);
        Play();
        Slot hit = Expected(0x3D, 0x3D, 0, 2, true);
        // The slot is still fully programmed. Being inactive it is not stepped, so FirstFrame
        // leaves its counter at 1.
        hit.active = c.active;
        EXPECT_EQ(SeenSlot(kSharedHit), FirstFrame(hit));
        EXPECT_EQ(Seen(kHitParam), c.param);
    }
}

TEST_F(MainAttack, TheAttack2SetRaisesHitAnimationsFrom60ButNotASpecialHits) {
    Begin({0x01, 0x00, 0x04, 0x00, 0x01}, 15);
    Play();
    // Bit 0 of record byte 0 selects the attack rows. Row 15 names hit 0x63, which is raised by
    // 0x200 to 0x263 for both the animation and the picture.
    EXPECT_EQ(SeenSlot(kSharedHit), FirstFrame(Expected(0x263, 0x263, 0, 2, true)));
    EXPECT_EQ(Seen(0x0200615D), 1);
    EXPECT_EQ(Seen(0x0200EC90), 1);

    Begin({0x01, 0x00, 0x04, 0x00, 0x01, 0x00, 0, 0, 0, 0, 0, 0, 2}, 15);
    Play();
    // The special animation 0x46 is used as it is, while the origin still comes from the raised
    // picture 0x263.
    Slot hit = Expected(0x46, 0x263, 0, 2, true);
    hit.flags = 0x40, hit.runMode = 0x30;
    EXPECT_EQ(SeenSlot(0x110), FirstFrame(hit));
    EXPECT_EQ(Seen(0x0200615D), 0) << "a special hit ends the attack2 set";
}

TEST_F(MainAttack, ASpecialHitTurnsMode1IntoMode0AndKeepsTheOthers) {
    std::vector<uint8_t> rows = ToldWeaponRows();
    SetRow(rows, kWeaponTable + 1, {0x24, 0x24, 0, 0x08, 0, 0x81, 0x20, 0});
    SetRow(rows, kWeaponTable + 2, {0x24, 0x24, 0, 0x08, 0, 0x01, 0x20, 0});
    SetRow(rows, kWeaponTable + 3, {0x24, 0x24, 0, 0x08, 0, 0x02, 0x20, 0});
    // Replaces the rows registered in SetUp; TearDown unregisters whichever set is current.
    ASSERT_TRUE(BFxSetWeaponEffectTables(rows.data(), rows.size()));
    const struct {
        // The low seven bits are the mode and bit 7 is carried along: 0x81 becomes 0x80 and 0x01
        // becomes 0x00, but 0x02 is kept. With code 0 nothing changes.
        uint8_t layout, code, mode;
    } cases[] = {{1, 1, 0x80}, {2, 1, 0x00}, {3, 1, 0x02}, {1, 0, 0x81}, {2, 0, 0x01}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.layout) << " " << int(c.code));
        Begin({0x00, 0x00, 0x04, 0x00, 0x01, 0x00, 0, 0, 0, 0, 0, 0, c.code}, c.layout);
        Play();
        EXPECT_EQ(Seen(kWeaponRecord + 5), c.mode);
        EXPECT_EQ(B(kWeaponRecord + 5), c.mode);
    }
}

TEST_F(MainAttack, TheExtraEffectRunsInSlot81WithRunModeBit1AndTheHitSlotStaysCurrent) {
    Begin({0x20, 0x00, 0x04, 0x00, 0x01}, 88);
    Play();
    const Slot extra = SeenSlot(kExtra);
    EXPECT_EQ(extra.active, 1);
    EXPECT_EQ(extra.script, 0x1000 + 16 * 0x1A8 + 2 + 1) << "past its first frame byte";
    EXPECT_EQ(extra.bank, 0xE2) << "the bank the table and its animations live in";
    EXPECT_EQ(extra.figure, 0);
    // Tests the one bit, leaving the other run mode bits open.
    EXPECT_EQ(extra.runMode & 0x02, 0x02);
    EXPECT_EQ(SeenW(kCurrentSlot), kSharedHit);
    EXPECT_EQ(SeenSlot(kSharedHit), FirstFrame(Expected(0x3D, 0x3D, 0, 2, true)));

    Begin({0x00, 0x00, 0x04, 0x00, 0x01}, 88);
    Play();
    EXPECT_EQ(Seen(kPlaneB + kExtra), kUnwritten) << "no extra effect without record bit 5";
}

TEST_F(MainAttack, AfterwardsTheFiguresShadowsAndFlagsAreBackAndTheStepIsCountedOnce) {
    struct Case {
        uint8_t flags, code;
        // With bit 0 of the flags set, the step is not yet counted in the first frame but is
        // afterwards, unless a special hit stops it. The extra effect in the last case adds no
        // second count.
        int countDuring, countAfter;
    };
    for (const Case& c : {Case{0x00, 0, 1, 1}, Case{0x01, 0, 0, 1}, Case{0x01, 4, 0, 0}, Case{0x21, 0, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << int(c.flags) << " " << int(c.code));
        Begin({c.flags, 0x00, 0x04, 0x00, 0x01, 0x00, 0x05, 0x03, 0x00, 0, 0, 0, c.code}, 88);
        for (uint32_t i = 0; i < 4; ++i) SetW(0x0200618A + 32 * i, 0x100 + i), SetW(0x0200618C + 32 * i, 0x200 + i);
        for (uint32_t k = 0; k < 6; ++k) SetW(0x02008097 + 2 * k, 0x300 + k), SetW(0x020080A3 + 2 * k, 0x400 + k);
        BGfxWaitFrame();  // the coordinate block as the positions give it
        // Sixty bytes from here cover the monsters' and the party's coordinate words.
        const std::vector<uint8_t> figures = Bytes(0x02007FE3, 60);
        SetB(0x02008945, 0xFE);
        SetB(0x02008943, 0xFF);
        Fill(0x02006487, 4, 0x55);
        SetB(0x02007AE1, 9), SetB(0x02007AE2, 9);
        Play();
        bool moved = false;  // the gathering moves the record's figures 0 and 2 next to the subject
        // Without proof that something moved, the position checks after the call would also pass
        // if nothing had been saved or restored.
        for (uint32_t i = 0; i < 4; ++i) moved = moved || SeenW(0x0200618A + 32 * i) != 0x100 + i;
        EXPECT_TRUE(moved);
        EXPECT_EQ(Seen(0x02008945), 0xFD) << "map bits 01 while playing";
        EXPECT_EQ(Seen(0x02008943), 0xFF);
        // B reads memory after the call, Seen the first frame. The low two bits go from 10 to 01
        // while playing and end as 00; the other byte loses bits 4 and 6.
        EXPECT_EQ(B(0x02008945), 0xFC);
        EXPECT_EQ(B(0x02008943), 0xAF);
        for (uint32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(W(0x0200618A + 32 * i), 0x100 + i);
            EXPECT_EQ(W(0x0200618C + 32 * i), 0x200 + i);
        }
        for (uint32_t k = 0; k < 6; ++k) {
            EXPECT_EQ(W(0x02008097 + 2 * k), 0x300 + k);
            EXPECT_EQ(W(0x020080A3 + 2 * k), 0x400 + k);
        }
        EXPECT_EQ(Bytes(0x02007FE3, 60), figures);
        EXPECT_EQ(Bytes(0x02006487, 4), std::vector<uint8_t>(4, 0));
        EXPECT_EQ(B(0x02007AE1), 1);
        EXPECT_EQ(B(0x02007AE2), 1);
        EXPECT_EQ(B(0x0200615D), 0);
        EXPECT_EQ(B(0x02006169), 0);
        EXPECT_EQ(W(0x02000010), 0);
        EXPECT_EQ(Seen(kStepCounts), c.countDuring);
        EXPECT_EQ(B(kStepCounts), c.countAfter);
    }
}

TEST_F(MainAttack, SavedPositionsOfAllTenFiguresComeBack) {
    // Party figure i's words at 0x0200618A/C + 32 i, monster k's at 0x02008097/0x020080A3 + 2 k.
    std::vector<uint32_t> words;
    for (uint32_t i = 0; i < 4; ++i) words.push_back(0x0200618A + 32 * i), words.push_back(0x0200618C + 32 * i);
    for (uint32_t k = 0; k < 6; ++k) words.push_back(0x02008097 + 2 * k), words.push_back(0x020080A3 + 2 * k);
    // The twenty words get distinct values, 0x100 to 0x113, so a swapped pair would show. The
    // 0x7777 written between saving and restoring makes a restore that does nothing fail.
    for (uint32_t n = 0; n < words.size(); ++n) SetW(words[n], 0x100 + n);
    BFxSaveFigurePositions();
    for (uint32_t w : words) SetW(w, 0x7777);
    BFxRestoreFigurePositions();
    for (uint32_t n = 0; n < words.size(); ++n) EXPECT_EQ(W(words[n]), 0x100 + n) << std::hex << words[n];
}

TEST_F(MainAttack, ThirtyTwoFramesLingerOnlyWithoutByte4AndWithByte6) {
    const struct {
        uint8_t b4, b6;
        int extra;
    } cases[] = {{0, 1, 32}, {1, 1, 0}, {0, 0, 0}, {1, 0, 0}};
    std::vector<int> counts;
    for (const auto& c : cases) {
        // Byte 5 is 1 throughout, so all four cases have a hit and byte 4 can vary without
        // changing that.
        Begin({0x00, 0x00, 0x04, 0x00, c.b4, 0x01, c.b6}, 88);
        frames = 0;
        Play();
        // Taking off the expected extra frames should leave four equal counts, so the test does
        // not depend on the animation's own length.
        counts.push_back(frames - c.extra);
    }
    EXPECT_EQ(counts, std::vector<int>(4, counts[0]));
}

TEST_F(MainAttack, AFigurePast11GetsNoSlot) {
    Begin({0x00, 0x0C, 0x04, 0x00, 0x01}, 88);
    Play();
    // A marked slot's state byte reads as running, so the player's first frame counts its
    // wait byte (control + 7) down once; nothing else of it is written.
    for (uint32_t plane : {kPlaneA, kPlaneB, kPlaneC, kPlaneD})
        for (uint32_t x = 0; x < 1360; ++x) {
            // The shared hit slot is skipped because the hit is still programmed there, with the
            // figure number 0x0C as given.
            if (x >= kSharedHit && x < kSharedHit + 16) continue;
            const uint8_t mark = plane == kPlaneB && x % 16 == 7 ? kUnwritten - 1 : kUnwritten;
            ASSERT_EQ(Seen(plane + x), mark) << std::hex << plane << " + " << x;
        }
    EXPECT_EQ(SeenSlot(kSharedHit).figure, 0x0C);
}

TEST_F(MainAttack, TheSpecialHitSetUpKeepsAAndX) {
    // A holds the hit code less one, so 4 and 6 are codes 5 and 7, and 7 is the first value past
    // the special hits. It must leave the parameter at 0x33.
    for (uint32_t k : {4u, 6u, 7u}) {
        SCOPED_TRACE(k);
        NewCase();
        SetB(kHitParam, 0x33);
        // The high byte 0xAB shows that all 16 bits of A survive, not just the code.
        emu::Put<16>(emu::kA, 0xAB00 | k);
        emu::Put<16>(emu::kX, 0x1234);
        BFxSetUpSpecialHit();
        EXPECT_EQ(A(), 0xAB00 | k);
        EXPECT_EQ(X(), 0x1234u);
        EXPECT_EQ(B(kHitParam), k < 7 ? 0xA0 : 0x33);
        // Comes after the register checks because ColourSet overwrites A.
        if (k < 7) { EXPECT_EQ(Bytes(kSpecialColours, 16), ColourSet(k == 4 ? 0 : 3)); }
    }
}

}  // namespace main_attack_animation_test
