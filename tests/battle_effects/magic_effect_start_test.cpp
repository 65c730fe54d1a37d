// Magic and summon effect starts: the row chosen by number or by offset, what it leaves in
// work RAM, in the host values and in the layout effect, the built-in rows, and rows the
// tables hold no bytes for.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "battle_effects/effect_frames_fixture.h"
#include "game/battle_display/battle_effects.h"
#include "native/flb_effects.h"
#include "render/battle_effect_state.h"
#include "sound/sound_bridge.h"

namespace magic_effect_start_test {

using namespace effect_frames_fixture;

class EffectStart : public EffectFramesTest {
protected:
    static std::vector<uint8_t> RowCopy() { return Bytes(0x02006246, 14); }
    static std::vector<uint8_t> Row(const TellingRow& r) { return std::vector<uint8_t>(r.bytes, r.bytes + 14); }
};

TEST_F(EffectStart, ARowByOffsetStartsMagicRow284OnBothSides) {
    SetW(0x0200001E, 0x10A4);
    SetA(0x7700);
    BFxStartMagicLayout();
    EXPECT_EQ(B(0x0200623D), 0);
    EXPECT_EQ(RowCopy(), Row(kMagicRows[2]));
    EXPECT_EQ(BattleEffectLayerBits, 0x01);
    EXPECT_EQ(MagicLayoutNumber, 284);
    EXPECT_EQ(BattleEffectIsSummon, 0);
    EXPECT_EQ(GfxFlbEffectNumber(), 284);
    EXPECT_STREQ(GfxFlbEffectKind(), "magic");
    EXPECT_EQ(BattleEffectState.effectType, 284);
    EXPECT_EQ(B(0x0200E9BC), 0x01) << "the layer set-up ran on the copied row (byte 9)";
    EXPECT_EQ(B(0x0200613A), 0x08) << "and took its palette number (byte 7)";
}

TEST_F(EffectStart, ARowByNumberIgnoresTheHighByteOfA) {
    SetW(0x0200001E, 0);
    SetA(0xAB01);
    BFxStartMagicLayout();
    EXPECT_EQ(B(0x0200623D), 1);
    EXPECT_EQ(RowCopy(), Row(kMagicRows[1]));
    EXPECT_EQ(BattleEffectLayerBits, 0x02);
    EXPECT_EQ(MagicLayoutNumber, 1);
    EXPECT_EQ(GfxFlbEffectNumber(), 1);
}

TEST_F(EffectStart, ASummonStartKeepsTheMagicNumberAndMarksTheSummon) {
    SetW(0x0200001E, 0x10A4);
    SetA(0);
    BFxStartMagicLayout();
    SetW(0x0200001E, 0);
    SetA(0);
    BFxStartSummonLayout();
    EXPECT_EQ(RowCopy(), Row(kSummonRow0));
    EXPECT_EQ(MagicLayoutNumber, 284);
    EXPECT_EQ(BattleEffectIsSummon, 1);
    EXPECT_EQ(GfxFlbEffectNumber(), 0);
    EXPECT_STREQ(GfxFlbEffectKind(), "summon");
    EXPECT_EQ(BattleEffectState.summonNumber, 0);
    EXPECT_EQ(B(0x0200E9BC), 0x0E);
}

// Magic rows 54 and 55 replace their sound sequence by one sound of the port's own: the
// first request plays the replacement, the rest of the sequence is dropped, and after it
// the ids play as asked. The start ends the effect that was running before.
TEST_F(EffectStart, MagicRows54And55PlayTheirReplacementSound) {
    struct Case {
        uint8_t row;
        int32_t requested;  // the sequence is this id, once or twice
        bool twice;
        int32_t replacement;
    };
    for (const Case& c : {Case{54, 195, true, 373}, Case{55, 131, false, 374}}) {
        SCOPED_TRACE(c.row);
        GfxStartFlbEffect(7, "magic");
        SndResetChannels();
        SetW(0x0200001E, 0);
        SetA(c.row);
        BFxStartMagicLayout();
        SndPlaySoundById(c.requested);
        EXPECT_EQ(SndChannelOfSound(c.replacement)->soundId, c.replacement) << "the replacement plays";
        if (c.twice) {
            SndChannelOfSound(c.requested)->soundId = 0;
            SndPlaySoundById(c.requested);
            EXPECT_EQ(SndChannelOfSound(c.requested)->soundId, 0) << "the rest of the sequence is dropped";
        }
        SndPlaySoundById(c.requested);
        EXPECT_EQ(SndChannelOfSound(c.requested)->soundId, c.requested) << "the sequence is over";
    }
    SndResetChannels();
}

// The layout side, the native hook and the sound replacement need only the row's number:
// a row the tables have no bytes for still starts them; only the copied row is inert.
TEST_F(EffectStart, ARowWithoutDataStillStartsItsLayoutSideAndCopiesAnInertRow) {
    struct Case {
        bool summon;
        uint16_t base;
        uint8_t row;
        int32_t number;
    };
    // Summon row 1 (past the one registered), magic rows 455 and 287, an offset between rows
    // (row 0 by its number).
    for (const Case& c : {Case{true, 0, 1, 1}, Case{false, 15 * 200, 0xFF, 455}, Case{false, 15 * 287, 0, 287},
                          Case{false, 7, 0, 0}}) {
        SCOPED_TRACE(c.number);
        GfxEndFlbEffect();
        MagicLayoutNumber = 5;
        SetW(0x0200001E, c.base);
        SetA(c.row);
        c.summon ? BFxStartSummonLayout() : BFxStartMagicLayout();
        EXPECT_EQ(RowCopy(), (std::vector<uint8_t>{0x11, 0x81, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 13, 0xFF, 0xFF, 0}));
        EXPECT_EQ(BattleEffectLayerBits, 0);
        EXPECT_EQ(B(0x0200623D), c.row);
        EXPECT_EQ(GfxFlbEffectNumber(), c.number) << "the layout effect started under the row's number";
        EXPECT_STREQ(GfxFlbEffectKind(), c.summon ? "summon" : "magic");
        EXPECT_EQ(MagicLayoutNumber, c.summon ? 5 : c.number);
        EXPECT_EQ(c.summon ? BattleEffectState.summonNumber : BattleEffectState.effectType, c.number);
        EXPECT_EQ(BattleEffectIsSummon, c.summon ? 1 : 0);
    }

    // Magic row 54 with no registered bytes still replaces its sound sequence.
    ASSERT_TRUE(BFxSetEffectTableData(nullptr, 0, nullptr, 0));
    SndResetChannels();
    SetW(0x0200001E, 0);
    SetA(54);
    BFxStartMagicLayout();
    EXPECT_EQ(B(0x02006250), 13) << "inert row";
    SndPlaySoundById(195);
    EXPECT_EQ(SndChannelOfSound(373)->soundId, 373) << "the replacement plays";
    SndResetChannels();
}

// Without a registration the program carries the rows the tables' description gives.
TEST_F(EffectStart, WithoutARegistrationTheToldRowsAreBuiltIn) {
    ASSERT_TRUE(BFxSetEffectTableData(nullptr, 0, nullptr, 0));
    for (const TellingRow& r : kMagicRows) {
        SCOPED_TRACE(r.number);
        SetW(0x0200001E, 15 * r.number);
        SetA(0);
        BFxStartMagicLayout();
        EXPECT_EQ(RowCopy(), Row(r));
        EXPECT_EQ(BattleEffectLayerBits, r.bytes[14]);
        EXPECT_EQ(MagicLayoutNumber, static_cast<int32_t>(r.number));
    }
    SetW(0x0200001E, 0);
    SetA(0);
    BFxStartSummonLayout();
    EXPECT_EQ(RowCopy(), Row(kSummonRow0));
    EXPECT_EQ(BattleEffectLayerBits, 0x01);
    EXPECT_EQ(B(0x0200E9BC), 0x0E) << "the layer set-up ran on the built-in row";
}

TEST_F(EffectStart, RegisteredRowsAreCheckedAndWithdrawingThemLeavesTheOthersEmpty) {
    const std::vector<uint8_t> row(15, 0x22);
    EXPECT_FALSE(BFxSetEffectTableData(row.data(), 14, row.data(), 15)) << "not whole rows";
    const std::vector<uint8_t> tooMany(407 * 15, 0x22);
    EXPECT_FALSE(BFxSetEffectTableData(tooMany.data(), tooMany.size(), nullptr, 0));
    const std::vector<uint8_t> summons(36 * 15, 0x22);
    EXPECT_FALSE(BFxSetEffectTableData(nullptr, 0, summons.data(), summons.size()));
    SetW(0x0200001E, 0x10A4);
    SetA(0);
    BFxStartMagicLayout();
    EXPECT_EQ(RowCopy(), Row(kMagicRows[2])) << "refused registrations keep the tables";

    ASSERT_TRUE(BFxSetEffectTableData(nullptr, 0, nullptr, 0));
    SetW(0x0200001E, 0);
    SetA(2);
    BFxStartMagicLayout();
    EXPECT_EQ(W(0x02006250 - 10), 0x8111) << "row 2 is neither registered nor built in";
    EXPECT_EQ(B(0x02006250), 13);
    EXPECT_TRUE(BFxSetEffectTableData(tooMany.data(), 406 * 15, summons.data(), 35 * 15)) << "full tables fit";
}

}  // namespace magic_effect_start_test
