// Effect playback: the set-up's target loop over the record's three masks (markers, the
// follow-up override, the skipped loop), the layer slots seeing bit 10 of the second mask,
// the sprite-group forms, the masks the effect routine sees, the emulated stack kept
// balanced, and the playback's order around the animation player.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_effects/effect_playback_fixture.h"
#include "common/pending_call.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace effect_playback_test {

using effect_slots_fixture::kBlockA;
using effect_slots_fixture::kBlockC;
using effect_slots_fixture::kQueue;

constexpr uint32_t kTargetAnimation = 0x02006246, kLayer1Animation = 0x02006248, kLayer2Animation = 0x0200624A;
constexpr uint32_t kEffectNumber = 0x02006250, kSpriteGroup = 0x02006251;
constexpr uint32_t kTargetPosition = 0x02007B08, kGroupPosition = 0x02007B0A;
constexpr uint32_t kSecondMask = 0x0200604F, kThirdMask = 0x02006051, kFollowUp = 0x02006293;
constexpr uint32_t kSkipTrim = 0x0200E9C3;
// Script addresses of the planted animations (a slot's block A +3 holds the address + 2).
constexpr uint16_t kScript5 = 0x9000, kScript42 = 0x9100, kScript7 = 0x9200, kScript7FFF = 0x9300;

// The animation player's answer: what it finds when it starts, and the frames around it.
struct AtPlay {
    std::vector<uint32_t> slots;
    uint8_t flags;
    int framesBefore, framesAfter;
};
inline AtPlay atPlay;

class EffectPlayback : public effect_playback_fixture::EffectPlaybackTest {
protected:
    void SetUp() override {
        EffectPlaybackTest::SetUp();
        Plant();
    }
    static void Plant() {
        PlantScript(5, kScript5, 0);
        PlantScript(0x42, kScript42, 0);
        PlantScript(7, kScript7, 0);
        PlantScript(0x7FFF, kScript7FFF, 0);
        SetW(kTargetAnimation, 5);
        SetW(kLayer1Animation, 0xFFFF);
        SetW(kLayer2Animation, 0xFFFF);
        SetW(kSpriteGroup, 0xFFFF);
        SetB(kEffectNumber, 0x01);
        SetW(kTargetPosition, 0x0604);
        SetW(kGroupPosition, 0x0907);
    }
    void Fresh() {
        Restart();
        Plant();
    }
    static void Record(std::vector<uint8_t> bytes) {
        for (uint32_t i = 0; i < bytes.size(); ++i) SetB(kQueue + i, bytes[i]);
    }
    // Position word and script of the slot at x.
    static uint16_t Position(uint32_t x) { return SlotAW(x, 1); }
    static uint16_t Script(uint32_t x) { return SlotAW(x, 3) - 2; }
    static void SeePlay() {
        for (uint32_t x = 0; x <= 0x540; x += 16)
            if (B(kBlockA + x)) atPlay.slots.push_back(x);
        atPlay.flags = B(0x020080AF);
        atPlay.framesBefore = frames;
        effect_playback_fixture::Play();
        atPlay.framesAfter = frames;
    }
};

TEST_F(EffectPlayback, FirstMaskStartsTheTargetAnimationOnItsCombatants) {
    // 0x35, 0x12: mask 0x125 (the high nibble of byte 2 ignored): members 0 and 2, monsters 1 and 4.
    Record({0x00, 0x00, 0x35, 0x12});
    const uint32_t stack = EmuStackPointer;
    BFxSetUpEffect();
    EXPECT_EQ(ActiveSlots(), (std::vector<uint32_t>{0x000, 0x100, 0x280, 0x400}));
    for (uint32_t x : ActiveSlots()) {
        SCOPED_TRACE(x);
        EXPECT_EQ(Position(x), 0x0604);
        EXPECT_EQ(Script(x), kScript5);
    }
    EXPECT_EQ(EmuStackPointer, stack);
    EXPECT_EQ(B(0x02006282), 0x00);
    // The other six combatants: members 1 and 3, monsters 0, 2, 3 and 5, each in its block.
    Fresh();
    Record({0x00, 0x00, 0x0A, 0x2D, 0, 0, 0, 0, 0, 0, 0x11, 0x22, 0x33, 0x44});
    Fill(0x02006278, 4, 0x55);
    BFxSetUpEffect();
    EXPECT_EQ(ActiveSlots(), (std::vector<uint32_t>{0x080, 0x180, 0x200, 0x300, 0x380, 0x480}));
    // The set-up's finish keeps the record's member bytes 10-13.
    EXPECT_EQ(Bytes(0x02006278, 4), (std::vector<uint8_t>{0x11, 0x22, 0x33, 0x44}));
}

TEST_F(EffectPlayback, MarkersAndTheThirdMaskUnlessAFollowUp) {
    // Member 2's byte 12 = 3: the marker with neither mask bit; byte 14 = 3 is no marker for
    // monster 0. Third mask bit 1 (member 1) and bit 9 (monster 5).
    for (uint8_t followUp : {0, 1}) {
        SCOPED_TRACE(int(followUp));
        Fresh();
        SetB(kFollowUp, followUp);
        Record({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x20, 0, 0, 0, 0, 3, 0, 3, 0});
        BFxSetUpEffect();
        if (followUp) {
            EXPECT_TRUE(ActiveSlots().empty());
            continue;
        }
        EXPECT_EQ(ActiveSlots(), (std::vector<uint32_t>{0x080, 0x100, 0x480}));
        EXPECT_EQ(Position(0x100), 0x0101);
        EXPECT_EQ(Script(0x100), kScript42);
        EXPECT_EQ(Position(0x080), 0x0202);
        EXPECT_EQ(Script(0x080), kScript42);
        EXPECT_EQ(Position(0x480), 0x0202);
    }
}

TEST_F(EffectPlayback, TargetLoopSkippedByItsAnimationWord) {
    struct Case {
        uint16_t animation;
        uint8_t thirdMonsters;
        std::vector<uint32_t> slots;
    };
    const Case cases[] = {
        {0x8111, 0x01, {}},             // never a target loop
        {0x8005, 0x00, {}},             // bit 15 and nothing in 0x02006051-0x02006054
        {0x8005, 0x01, {0x000, 0x200}}, // bit 15 but a third mask: the loop runs
        {0x0005, 0x00, {0x000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animation);
        Fresh();
        SetW(kTargetAnimation, c.animation);
        Record({0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, c.thirdMonsters});
        BFxSetUpEffect();
        EXPECT_EQ(ActiveSlots(), c.slots);
    }
}

TEST_F(EffectPlayback, LayerSlotsSeeBitTenOfTheSecondMask) {
    for (uint8_t byte5 : {0x40, 0x20}) {
        SCOPED_TRACE(int(byte5));
        Fresh();
        SetW(kLayer1Animation, 7);
        Record({0x00, 0x00, 0x00, 0x00, 0x00, byte5});
        BFxSetUpEffect();
        EXPECT_EQ(Script(0x500), kScript7);
        EXPECT_EQ(B(kBlockC + 0x500 + 6), byte5 == 0x40 ? 1 : 0);
        EXPECT_EQ(B(0x02006282), byte5);
    }
}

TEST_F(EffectPlayback, SpriteGroupForms) {
    struct Case {
        uint16_t group;
        uint8_t effect;
        std::vector<uint32_t> slots;
        uint16_t script;
    };
    // Subject: party member 1 (block 0x080); no masks, so the trim keeps every slot.
    const Case cases[] = {
        {0xFFFF, 0x01, {}, 0},
        {0x8005, 0x01, {0x520}, kScript5},
        {0x7FFF, 0x01, {0x520}, kScript7FFF},
        {0x0005, 0x01, {0x090}, kScript5},
        {0x0005, 0x12, {0x090, 0x0A0, 0x0B0}, kScript5},
        {0x0005, 0x92, {0x090, 0x0A0, 0x0B0}, kScript5},
        {0x0005, 0x11, {0x090, 0x0A0, 0x0B0, 0x0C0, 0x0D0, 0x0E0}, kScript5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.group << " effect " << int(c.effect));
        Fresh();
        SetW(kSpriteGroup, c.group);
        SetB(kEffectNumber, c.effect);
        Record({0x00, 0x01});
        BFxSetUpEffect();
        ASSERT_EQ(ActiveSlots(), c.slots);
        for (uint32_t x : c.slots) {
            EXPECT_EQ(Script(x), c.script) << x;
            EXPECT_EQ(Position(x), 0x0907) << x;
            EXPECT_EQ(SlotA(x, 0), c.group >= 0x7FFF ? 1 : 3) << x;
        }
    }
}

// Inside the effect routine (the first battle frame it passes, sending the blanked text
// layer): the two mask words and the stack depth; the routine asks for no trim so the
// restored masks stay to be seen.
struct Inside {
    uint16_t second, third;
    uint32_t stack;
    bool seen;
};
Inside inside;
void SeeInsideRoutine() {
    if (inside.seen) return;
    inside = {EmuMapRead16(kSecondMask), EmuMapRead16(kThirdMask), EmuStackPointer, true};
    EmuMapWrite8(kSkipTrim, 1);
}

TEST_F(EffectPlayback, EffectRoutineSeesTheRecordsThirdMaskTimesSixteen) {
    for (uint8_t followUp : {0, 1}) {
        SCOPED_TRACE(int(followUp));
        Fresh();
        // How deep the text buffer's upload stands in the stack at its first frame, alone.
        inside = {};
        insideFrame = SeeInsideRoutine;
        const uint32_t before = EmuStackPointer;
        BGfxUploadTextBufferLow();
        const uint32_t uploadDepth = before - inside.stack;
        Fresh();
        inside = {};
        SetB(kFollowUp, followUp);
        Record({0x00, 0x00, 0x00, 0x00, 0x0C, 0x34, 0x1B, 0x56});
        const uint32_t stack = EmuStackPointer;
        BFxSetUpEffect();
        EXPECT_EQ(inside.third, 0x56B0);
        EXPECT_EQ(inside.second, followUp ? 0xFFFF : 0x034C);
        EXPECT_EQ(inside.stack, stack - 4 - uploadDepth);
        EXPECT_EQ(W(kSecondMask), followUp ? 0xFFFF : 0x034C);
        EXPECT_EQ(W(kThirdMask), followUp ? 0x0000 : 0x056B);
        EXPECT_EQ(EmuStackPointer, stack);
    }
}

TEST_F(EffectPlayback, SubjectCodeAndFacingForTheHost) {
    for (uint8_t code : {0x02, 0x86}) {
        SCOPED_TRACE(int(code));
        Fresh();
        Record({static_cast<uint8_t>(code & 0x80), static_cast<uint8_t>(code & 0x7F)});
        SetB(0x02007AE3 + code, 0x3C);
        BFxSetUpEffect();
        EXPECT_EQ(B(0x02006113), code);
        EXPECT_EQ(EffectSubjectCode, code);
        EXPECT_EQ(FlbEffectSubjectFacing, 0x3C);
    }
}

TEST_F(EffectPlayback, PlaybackSetsUpPlaysThenRestoresTheFlagsAndKeepsThePointer) {
    atPlay = {};
    OnAnimPlay(&EffectPlayback::SeePlay);
    effect_playback_fixture::playFrames = 5;
    Record({0x00, 0x00, 0x01, 0x02});
    SetB(0x020080AF, 0x44);  // display flags as the effect changed them
    SetB(0x020080DF, 0x22);  // as saved before it
    const uint32_t stack = EmuStackPointer;
    BGfxPlayEffect();
    EXPECT_EQ(atPlay.slots, (std::vector<uint32_t>{0x000, 0x280}));
    EXPECT_EQ(atPlay.flags, 0x44);
    EXPECT_EQ(B(0x020080AF), 0x22);
    EXPECT_TRUE(ActiveSlots().empty());
    EXPECT_EQ(atPlay.framesAfter - atPlay.framesBefore, 5);
    EXPECT_EQ(W(0x02000078), kQueue & 0xFFFF);
    EXPECT_EQ(EmuStackPointer, stack);
}

}  // namespace effect_playback_test
