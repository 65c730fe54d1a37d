// The effect start: the first combatant mask into the effect parameters, the acting figure
// turned towards its target (ties turn it; 9-bit positions for party members, 16-bit for
// monsters), party subjects marked, a monster subject's first start flashing 16 frames in
// palette 3 with the flash palette cleared to one lit colour.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_effects/effect_playback_fixture.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace effect_start_test {

constexpr uint32_t kRecord = 0x02002C6E;
constexpr uint32_t kPartyTargets = 0x02006110, kMonsterTargets = 0x02006111;
constexpr uint32_t kFacing = 0x02007AE3, kPartyX = 0x02008007, kMonsterX = 0x02007FE3;
constexpr uint32_t kMonsterFacing = 0x020080C7, kDisplayFlags = 0x020080AF;
constexpr uint32_t kMarks = 0x02006273, kFigureMarks = 0x020061A4, kAttribute = 0x02006191;
constexpr uint32_t kStepMarks = 0x02006181, kStepDirections = 0x02006185, kMarksHeld = 0x02006277;
constexpr uint32_t kFlashed = 0x0200615E, kKeptFlags = 0x02007AC3;
constexpr uint32_t kFlashPalette = 0x02007F34;

class EffectStartFigures : public effect_playback_fixture::EffectPlaybackTest {
protected:
    // Subject and first mask in the head record (the fixture's current subject reads it).
    static void Action(uint8_t subject, uint8_t partyMask, uint8_t monsterMask) {
        SetB(kRecord, subject & 0x80);
        SetB(kRecord + 1, subject & 0x7F);
        SetB(kRecord + 2, partyMask);
        SetB(kRecord + 3, monsterMask);
        BGfxFetchScriptParams();
    }
};

TEST_F(EffectStartFigures, FetchCopiesTheFirstMaskFromTheCurrentRecord) {
    SetW(0x02000078, (kRecord + 16) & 0xFFFF);
    SetB(kRecord + 16 + 2, 0x35);
    SetB(kRecord + 16 + 3, 0x12);
    EmuSetA(0xAB00);
    BGfxFetchScriptParams();
    EXPECT_EQ(B(kPartyTargets), 0x35);
    EXPECT_EQ(B(kMonsterTargets), 0x12);
    EXPECT_EQ(EmuGetY(), 3u);
    EXPECT_EQ(EmuGetA(), 0xAB12u);
}

TEST_F(EffectStartFigures, MonsterFirstStartFlashesTwiceThenNeverAgain) {
    Action(0x85, 0, 0);  // monster 1, no targets: not turned, still flashes
    SetB(kMonsterFacing + 2, 0);
    SetB(kDisplayFlags + 2, 0x33);
    Fill(kFlashPalette, 32, 0x77);
    std::vector<uint8_t> flags;
    static std::vector<uint8_t>* seen;
    seen = &flags;
    insideFrame = [] { seen->push_back(B(kDisplayFlags + 2)); };
    BGfxStartEffect();

    // 0x33 with palette bits 3 (0x06): 0x37; the kept byte restores it.
    std::vector<uint8_t> expected;
    for (uint8_t v : {0x37, 0x33, 0x37, 0x33}) expected.insert(expected.end(), 4, v);
    EXPECT_EQ(flags, expected);
    EXPECT_EQ(B(kDisplayFlags + 2), 0x33);
    EXPECT_EQ(B(kKeptFlags), 0x33);
    EXPECT_EQ(B(kFlashed + 1), 1);
    EXPECT_EQ(B(kMonsterFacing + 2), 0);
    std::vector<uint8_t> palette(32, 0);
    palette[2] = palette[3] = 0xFF;
    EXPECT_EQ(Bytes(kFlashPalette, 32), palette);

    // Until the flashed bytes are cleared, no further flash and the palette stays.
    Fill(kFlashPalette, 32, 0x55);
    frames = 0;
    BGfxStartEffect();
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(Bytes(kFlashPalette, 32), std::vector<uint8_t>(32, 0x55));
}

TEST_F(EffectStartFigures, MonsterTurnsTowardItsPartyTarget) {
    struct Case {
        uint16_t monsterX, memberX;
        uint8_t facing, after;
    };
    const Case cases[] = {
        {0x80, 0x40, 0xF0, 0xF1},  {0x40, 0x80, 0xF0, 0xF0},  {0x60, 0x60, 0xF0, 0xF1},  {0x40, 0x80, 0xF1, 0xF0},
        {0x80, 0x40, 0xF1, 0xF1},  {0x60, 0x60, 0xF1, 0xF0},
        {0x0210, 0x0020, 0x00, 0x01},  // whole words: 0x210 is right of 0x20
        {0x0010, 0x0120, 0x01, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.monsterX << " " << c.memberX << " " << int(c.facing));
        Restart();
        Action(0x86, 0x04, 0);  // monster 2 acts on member 2
        SetB(kFlashed + 2, 1);
        SetW(kMonsterX + 4, c.monsterX);
        SetW(kPartyX + 4, c.memberX);
        SetB(kMonsterFacing + 4, c.facing);
        BGfxStartEffect();
        EXPECT_EQ(B(kMonsterFacing + 4), c.after);
        EXPECT_EQ(frames, 0);
    }
    // A monster target never turns the monster.
    Restart();
    Action(0x86, 0x04, 0x01);
    SetB(kFlashed + 2, 1);
    SetW(kMonsterX + 4, 0x80);
    SetB(kMonsterFacing + 4, 0);
    BGfxStartEffect();
    EXPECT_EQ(B(kMonsterFacing + 4), 0);
}

TEST_F(EffectStartFigures, PartyMemberIsMarkedAndTurnsTowardAMonster) {
    struct Case {
        uint16_t memberX, monsterX;
        uint8_t facing, after;
        bool flipped;
    };
    const Case cases[] = {
        {0x40, 0x80, 0, 1, true},   {0x80, 0x40, 0, 0, false}, {0x60, 0x60, 0, 1, true},
        {0x80, 0x40, 1, 0, true},   {0x40, 0x80, 1, 1, false}, {0x60, 0x60, 2, 0, true},
        {0x0230, 0x0040, 0, 1, true},  // low nine bits: 0x030 is left of 0x040
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.memberX << " " << c.monsterX << " " << int(c.facing));
        Restart();
        Action(0x01, 0, 0x08);  // member 1 acts on monster 3
        SetW(kPartyX + 2, c.memberX);
        SetW(kMonsterX + 6, c.monsterX);
        SetB(kFacing + 1, c.facing);
        SetB(kAttribute + 32, 0x20);
        SetB(kStepDirections + 1, 0x77);
        BGfxStartEffect();
        EXPECT_EQ(B(kFacing + 1), c.after);
        EXPECT_EQ(B(kAttribute + 32), c.flipped ? 0x60 : 0x20);
        EXPECT_EQ(B(kMarks + 1), 1);
        EXPECT_EQ(B(kFigureMarks + 32), 1);
        EXPECT_EQ(B(kStepDirections + 1), c.after);  // not marked to step: the facing copied
    }
}

TEST_F(EffectStartFigures, PartyMarksAndTurnsNeedTargetsAndNoHold) {
    struct Case {
        uint8_t partyMask, monsterMask, held, stepMark;
        bool marked, turned;
    };
    const Case cases[] = {
        {0, 0, 0, 0, false, false},     // no targets
        {0, 0x01, 1, 0, false, false},  // figures held
        {0x02, 0, 0, 0, true, false},   // a party target: marks, no turn
        {0, 0x01, 0, 1, true, true},    // marked to step: direction kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.partyMask) << " " << int(c.monsterMask) << " " << int(c.held));
        Restart();
        Action(0x03, c.partyMask, c.monsterMask);
        SetB(kMarksHeld, c.held);
        SetB(kStepMarks + 3, c.stepMark);
        SetB(kStepDirections + 3, 0x77);
        SetW(kPartyX + 6, 0x40);
        SetW(kMonsterX, 0x80);
        BGfxStartEffect();
        EXPECT_EQ(B(kMarks + 3), c.marked ? 1 : 0);
        EXPECT_EQ(B(kFigureMarks + 96), c.marked ? 1 : 0);
        EXPECT_EQ(B(kFacing + 3), c.turned ? 1 : 0);
        EXPECT_EQ(B(kStepDirections + 3), c.stepMark ? 0x77 : B(kFacing + 3));
    }
}

TEST_F(EffectStartFigures, FlbFacingComesFromTheTargetsByte) {
    for (uint8_t code : {0x02, 0x85}) {
        SCOPED_TRACE(int(code));
        Restart();
        FlbEffectSubjectFacing = 0xEE;
        if (code & 0x80)
            Action(0x00, 0, 0x02);
        else
            Action(0x00, 0x04, 0);
        SetB(kFacing + code, 0x5C);
        BGfxStartEffect();
        EXPECT_EQ(FlbEffectSubjectFacing, 0x5C);
    }
}

TEST_F(EffectStartFigures, HelperContracts) {
    Fill(kFlashPalette - 2, 36, 0x11);
    BGfxClearFlashPalette();
    EXPECT_EQ(EmuGetX(), 0xFFFFu);
    EXPECT_EQ(W(kFlashPalette - 2), 0x1111);
    EXPECT_EQ(W(kFlashPalette + 32), 0x1111);
    EXPECT_EQ(W(kFlashPalette + 2), 0xFFFF);

    // Bits 1-3 replaced, the value's other bits ORed in; four frames; A = 0, X kept.
    SetB(kDisplayFlags + 8, 0xAE);
    EmuSetA(0x0007);
    EmuSetX(8);
    frames = 0;
    static uint8_t bitsAtFirstFrame;
    insideFrame = [] {
        if (frames == 1) bitsAtFirstFrame = B(0x02000010);  // later battle frames reuse it
    };
    BGfxSetMonsterPaletteBits();
    EXPECT_EQ(B(kDisplayFlags + 8), 0xA7);
    EXPECT_EQ(bitsAtFirstFrame, 0x07);
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(EmuGetA(), 0u);
    EXPECT_EQ(EmuGetX(), 8u);
}

}  // namespace effect_start_test
