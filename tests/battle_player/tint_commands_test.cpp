// The tint records (set and step forms), the brightening of a colour, and the 24 tint
// commands: each command's record, the colours it rebuilds from the base palette, and the
// levels handed on to the battle background and the monster pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_anim/effect_colour_fixture.h"
#include "battle_player/colour_effects_fixture.h"
#include "game/battle_display/battle_animation_player.h"
#include "native/flb_effects.h"
#include "render/battle_bg.h"
#include "render/char_sheets.h"
#include "render/monster_image.h"
#include "render/sheet_upload.h"
#include "wram/battle.h"

namespace tint_commands_test {

using colour_effects_fixture::kScript;

constexpr uint32_t kRecordX = 0x8893;  // record 0 as X addresses it

class TintCommands : public colour_effects_fixture::ColourEffectsTest {
protected:
    static std::vector<uint8_t> Record(uint32_t group) { return Bytes(wram::kAnimTintLevels + 3 * group, 3); }
    static void SetRecord(uint32_t group, std::vector<uint8_t> levels) {
        for (uint32_t i = 0; i < 3; ++i) SetB(wram::kAnimTintLevels + 3 * group + i, levels[i]);
    }
    static std::vector<uint8_t> Amounts() { return {B(0x02000014), B(0x02000016), B(0x02000018)}; }
    // A record routine run on record 0 with `op` under the pointer.
    static void RunRecordRoutine(void (*routine)(), uint8_t op) {
        anim_command_driver::PlaceScript(kScript, {op});
        anim_command_driver::SetPointer(kScript);
        emu::Put<16>(emu::kX, kRecordX);
        routine();
        EXPECT_EQ(anim_command_driver::PointerOffset(), kScript) << "the pointer stays";
    }
    // The colours of the work palette that differ from the base palette's marks.
    static std::vector<uint32_t> Changed() {
        std::vector<uint32_t> out;
        for (uint32_t n = 0; n < 256; ++n)
            if (EmuMapRead16(colour_effects_fixture::WorkColour(n)) != colour_effects_fixture::Mark(n)) out.push_back(n);
        return out;
    }
    static std::vector<uint32_t> Range(std::initializer_list<std::pair<uint32_t, uint32_t>> runs) {
        std::vector<uint32_t> out;
        for (auto [first, count] : runs)
            for (uint32_t n = first; n < first + count; ++n) out.push_back(n);
        return out;
    }
};

TEST_F(TintCommands, RecordRoutinesSetAndStepTheSelectedLevels) {
    struct Case {
        bool step;
        uint8_t op;
        std::vector<uint8_t> before, after;
    };
    const Case cases[] = {
        {false, 0x9F, {5, 6, 7}, {31, 0, 0}},   // components not selected are cleared
        {false, 0xE0, {5, 6, 7}, {0, 0, 0}},
        {false, 0x35, {5, 6, 7}, {0, 0, 21}},
        {true, 0x43, {1, 30, 2}, {1, 31, 2}},   // held at 31
        {true, 0x75, {9, 3, 20}, {9, 0, 0}},    // both take green's level, held at 0
        {true, 0x15, {9, 3, 20}, {9, 3, 20}},   // nothing selected: unchanged
        {true, 0xA2, {4, 8, 16}, {6, 8, 6}},    // red's level for blue too
        {true, 0x43, {0, 4, 0}, {0, 7, 0}},     // odd levels inside 0-31 are kept
        {true, 0x51, {0, 8, 0}, {0, 7, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.step ? "step " : "set ") << std::hex << int(c.op));
        SetRecord(0, c.before);
        RunRecordRoutine(c.step ? BAnimStepTint : BAnimSetTint, c.op);
        EXPECT_EQ(Record(0), c.after);
        EXPECT_EQ(Amounts(), c.after) << "the amounts are the record's levels";
        EXPECT_EQ(W(0x0200001A), kRecordX);
        if (c.step) {
            EXPECT_EQ(B(0x02000012), c.op & 0xE0) << "the select bits, as a work byte";
        }
    }
}

TEST_F(TintCommands, BrighteningHoldsEachComponentAt31AndClearsBit15) {
    SetW(0x02000022, 4);
    SetW(0x02000024, 4 << 5);
    SetW(0x02000026, 4 << 10);
    // 0x8001: red's lowest bit is kept when bit 15 is cleared.
    for (auto [in, out] : {std::pair<uint16_t, uint16_t>{0x7C1F, 0x7C9F}, {0xFC1F, 0x7C9F}, {0x0000, 0x1084}, {0x0001, 0x1085},
                           {0x7FFF, 0x7FFF}, {0x8001, 0x1085}}) {
        emu::Put<16>(emu::kA, in);
        BAnimBrightenColour();
        EXPECT_EQ(emu::Get<16>(emu::kA), out) << std::hex << in;
        EXPECT_EQ(W(0x0200002A), out);
    }
}

// Every command: its group's record, the work colours it rebuilds, brightened or darkened.
TEST_F(TintCommands, EveryCommandTintsItsGroup) {
    struct Case {
        uint8_t command;
        uint32_t group;
        bool brighten;
        std::vector<uint32_t> colours;
    };
    const std::vector<uint32_t> g0 = Range({{16, 16}}), g1 = Range({{80, 48}}), g2 = Range({{48, 16}, {64, 8}}),
                                g3 = Range({{176, 16}}), g4 = Range({{128, 48}}),
                                g5Up = Range({{192, 64}}), g5Down = Range({{192, 12}, {208, 12}, {224, 12}, {240, 12}});
    const Case cases[] = {
        {0xAA, 0, false, g0}, {0xAB, 0, true, g0},  {0xAF, 1, false, g1}, {0xB0, 1, true, g1},
        {0xB1, 3, false, g3}, {0xB2, 3, true, g3},  {0xB3, 0, true, g0},  {0xB4, 0, false, g0},
        {0xB5, 1, true, g1},  {0xB6, 1, false, g1}, {0xB7, 3, true, g3},  {0xB8, 3, false, g3},
        {0xB9, 4, false, g4}, {0xBA, 4, true, g4},  {0xBB, 4, true, g4},  {0xBC, 4, false, g4},
        {0xCC, 2, false, g2}, {0xCD, 2, true, g2},  {0xCE, 2, true, g2},  {0xCF, 2, false, g2},
        {0xFB, 5, false, g5Down}, {0xFC, 5, true, g5Up}, {0xFD, 5, true, g5Up}, {0xFE, 5, false, g5Down},
    };
    const bool sets[] = {true, true, true, true, true, true, false, false, false, false, false, false,
                         true, true, false, false, true, true, false, false, true, true, false, false};
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << int(c.command));
        const bool set = sets[i++];
        for (uint32_t n = 0; n < 256; ++n) {
            SetW(colour_effects_fixture::WorkColour(n), colour_effects_fixture::Mark(n));
            SetW(colour_effects_fixture::BaseColour(n), 0x4210);  // 16, 16, 16
        }
        for (uint32_t g = 0; g < 6; ++g) SetRecord(g, {3, 3, 3});
        // Set form: red 5. Step form: red up or down by 5 from 3.
        const uint8_t op = set ? 0x85 : (c.brighten ? 0x85 : 0x95);
        EXPECT_EQ(Run({c.command, op}), 1u);
        const uint8_t red = set ? 5 : (c.brighten ? 8 : 0);
        const std::vector<uint8_t> record = set ? std::vector<uint8_t>{red, 0, 0} : std::vector<uint8_t>{red, 3, 3};
        EXPECT_EQ(Record(c.group), record);
        for (uint32_t g = 0; g < 6; ++g) {
            if (g != c.group) {
                EXPECT_EQ(Record(g), (std::vector<uint8_t>{3, 3, 3})) << "group " << g;
            }
        }
        std::vector<uint32_t> changed;
        for (uint32_t n = 0; n < 256; ++n)
            if (W(colour_effects_fixture::WorkColour(n)) != colour_effects_fixture::Mark(n)) changed.push_back(n);
        EXPECT_EQ(changed, c.colours);
        const uint16_t g = set ? 16 : (c.brighten ? 19 : 13);
        const uint16_t r = c.brighten ? 16 + red : 16 - red;
        const uint16_t expected = static_cast<uint16_t>(r | g << 5 | g << 10);
        EXPECT_EQ(W(colour_effects_fixture::WorkColour(c.colours.front())), expected);
        EXPECT_EQ(W(colour_effects_fixture::WorkColour(c.colours.back())), expected);
    }
}

// Group 3's levels go to the large monster picture while it is drawn at its sprite, else to
// effect layer 0 (brightening raises its alpha, darkening lowers it from 246).
TEST_F(TintCommands, GroupThreeTintsThePictureAtItsSpriteElseEffectLayer0) {
    const bool savedAddMode = g_monsterPictureAddMode;
    GfxStartFlbEffect(5, "magic");
    GfxClearMonsterImageState();
    auto alphas = [] { return std::vector<int>{GfxFlbEffectLayer(0).alpha, GfxFlbEffectLayer(1).alpha, GfxFlbEffectLayer(2).alpha}; };
    g_monsterPictureAddMode = false;
    Run({0xB2, 0x86});  // red 6
    EXPECT_EQ(alphas(), (std::vector<int>{16, 255, 255})) << "8 x 6 / 3";
    EXPECT_FALSE(g_monsterPictureAddMode) << "the picture was not brightened";
    Run({0xB1, 0x83});  // red 3
    EXPECT_EQ(alphas(), (std::vector<int>{238, 255, 255})) << "246 - 8 x 3 / 3";

    GfxAddMonsterImageState(1);
    Run({0xB2, 0x86});
    EXPECT_TRUE(g_monsterPictureAddMode) << "brightened: the add mode";
    Run({0xB1, 0x83});
    EXPECT_FALSE(g_monsterPictureAddMode) << "darkened: the multiply mode";
    EXPECT_EQ(alphas(), (std::vector<int>{238, 255, 255})) << "the layers kept";

    GfxClearMonsterImageState();
    GfxEndFlbEffect();
    g_monsterPictureAddMode = savedAddMode;
}

TEST_F(TintCommands, SettingNothingRestoresAndAllWhitens) {
    MarkPalettes();
    SetW(colour_effects_fixture::WorkColour(20), 0x0123);
    SetRecord(0, {9, 9, 9});
    Run({0xAA, 0x00});
    EXPECT_EQ(Record(0), (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_EQ(Work(16, 16), Base(16, 16));
    SetB(0x02000015, 0x12);  // the red amount's high byte: cleared by the brightening
    Run({0xAB, 0xFF});
    EXPECT_EQ(B(0x02000015), 0);
    EXPECT_EQ(Record(0), (std::vector<uint8_t>{31, 31, 31}));
    EXPECT_EQ(Work(16, 16), std::vector<uint16_t>(16, 0x7FFF));
    EXPECT_EQ(Changed(), Range({{16, 16}}));
}

TEST_F(TintCommands, TheBackgroundGetsTheLevelsTimesEight) {
    Run({0xB0, 0x9F});  // red 31
    EXPECT_EQ(GfxGetBattleBgManager()->screenMode, 1);
    EXPECT_FLOAT_EQ(GfxGetBattleBgManager()->screenRed, 248 / 255.0f);
    EXPECT_FLOAT_EQ(GfxGetBattleBgManager()->screenGreen, 0);
    Run({0xAF, 0x44});  // green 4, darkened: subtracted
    EXPECT_EQ(GfxGetBattleBgManager()->screenMode, -1);
    EXPECT_FLOAT_EQ(GfxGetBattleBgManager()->screenGreen, 32 / 255.0f);
}

TEST_F(TintCommands, MonsterPicturesTakeGroupFour) {
    effect_colour_fixture::FigurePictures pictures;
    Run({0xB9, 0xFF});
    EXPECT_EQ(pictures.MonsterA(0), (std::vector<uint8_t>{7, 7, 7, 255})) << "255 - 248";
    Run({0xBA, 0x82});
    EXPECT_EQ(pictures.MonsterB(3), (std::vector<uint8_t>{16, 0, 0, 255}));
}

// Groups 0, 2 and 3 brighten or darken the large monster picture while it is in the state
// that shows their colours (64, 8, 1); in any other state it is left alone.
TEST_F(TintCommands, TheMonsterPictureTakesAGroupOnlyInThatGroupsState) {
    const bool savedMode = g_monsterPictureAddMode;
    const struct {
        uint8_t brighten, darken;
        int state;
    } cases[] = {{0xAB, 0xAA, 64}, {0xCD, 0xCC, 8}, {0xB2, 0xB1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        GfxClearMonsterImageState();
        GfxAddMonsterImageState(c.state);
        g_monsterPictureAddMode = false;
        Run({c.brighten, 0x85});
        EXPECT_TRUE(g_monsterPictureAddMode);
        Run({c.darken, 0x85});
        EXPECT_FALSE(g_monsterPictureAddMode);
        GfxClearMonsterImageState();
        Run({c.brighten, 0x85});
        EXPECT_FALSE(g_monsterPictureAddMode);
        g_monsterPictureAddMode = true;
        Run({c.darken, 0x85});
        EXPECT_TRUE(g_monsterPictureAddMode);
    }
    GfxClearMonsterImageState();
    g_monsterPictureAddMode = savedMode;
}

// Group 5's levels go to the battle sprites of palettes 4-7: added when brightening, as a
// multiply colour with a falling alpha (never below 0) when darkening.
TEST_F(TintCommands, SpritePalettesTakeGroupFive) {
    constexpr int kSheet = 100;
    const CharacterSheetState saved = *GfxGetSheetState(kSheet);
    GfxGetSheetState(kSheet)->paramKey = 7;
    Run({0xFC, 0xFF});
    EXPECT_EQ(std::vector<uint8_t>(GfxGetSheetState(kSheet)->addColor, GfxGetSheetState(kSheet)->addColor + 4),
              (std::vector<uint8_t>{248, 248, 248, 255}));
    Run({0xFE, 0xF0});  // lower by 0: still 31s
    EXPECT_EQ(std::vector<uint8_t>(GfxGetSheetState(kSheet)->tintColor, GfxGetSheetState(kSheet)->tintColor + 4),
              (std::vector<uint8_t>{7, 7, 7, 0}));
    Run({0xFB, 0x83});  // red 3: alpha 246 - 24 / 3
    EXPECT_EQ(std::vector<uint8_t>(GfxGetSheetState(kSheet)->tintColor, GfxGetSheetState(kSheet)->tintColor + 4),
              (std::vector<uint8_t>{231, 255, 255, 238}));
    *GfxGetSheetState(kSheet) = saved;
}

// Group 2: only its brightening set and step commands tint the party figures.
TEST_F(TintCommands, OnlyBrighteningGroupTwoTintsThePartyFigures) {
    SheetAnimation& figure = GfxGetPartySheet(0)->animation;
    const SheetAnimation saved = figure;
    figure = SheetAnimation{};
    figure.slot = 18;
    auto corner = [&figure] { return std::vector<uint8_t>(figure.colorB[5], figure.colorB[5] + 4); };
    for (uint8_t command : {0xCC, 0xCF}) {
        Run({command, 0x83});
        EXPECT_EQ(corner(), (std::vector<uint8_t>{0, 0, 0, 0})) << std::hex << int(command);
    }
    Run({0xCD, 0x83});
    EXPECT_EQ(corner(), (std::vector<uint8_t>{24, 0, 0, 255}));
    Run({0xCE, 0x42});
    EXPECT_EQ(corner(), (std::vector<uint8_t>{24, 16, 0, 255}));
    figure = saved;
}

}  // namespace tint_commands_test
