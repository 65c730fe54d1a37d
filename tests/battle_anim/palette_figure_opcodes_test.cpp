// Palette and figure display opcodes: ROM palettes into sprite colours, the monsters' palette
// switch, the target figure's tint and its undoing (monster codes outside 0-5 change
// nothing), the monster mask bit, the random palette and the party flags.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_anim/effect_colour_fixture.h"
#include "game/battle_display/anim_scripts/anim_opcodes.h"

namespace palette_figure_opcodes_test {

using namespace effect_colour_fixture;

// Every second byte belongs to a monster, so monster 5 sits at + 10. Bits 1-3 hold the palette
// number: 0x21 is palette 0, 0x23 palette 1 and 0x27 palette 3.
constexpr uint32_t kMonsterAttr = 0x020080AF;  // + 2 m
constexpr uint32_t kPartyAttr = 0x0200618F;    // + 32 f
// One index runs over both sides: party figure f uses byte f and monster m uses byte 4 + m. The
// target code without its top bit is that index, so code 0x85 restores from byte 5.
constexpr uint32_t kBaseAttr = 0x02006141;     // + figure
constexpr uint32_t kTintColour = 0x02007F38;
// Bit m stands for monster m, so six monsters use 0x3F.
constexpr uint32_t kMonsterMask = 0x0200E9BB;

class PaletteFigure : public EffectColourTest {
protected:
    // Bit 7 marks a monster and the numbering continues after the four party figures: 0x84 to 0x89
    // are monsters 0 to 5, and 0x02 is party figure 2. Set the code before each opcode that works
    // on the target.
    static void Target(uint8_t code) { SetB(kSlotTargetFigure + kSlot, code); }
    static std::vector<uint8_t> MonsterAttributes() {
        std::vector<uint8_t> out;
        for (uint32_t m = 0; m < 6; ++m) out.push_back(B(kMonsterAttr + 2 * m));
        return out;
    }
    // Needs at least six values, because the index is not checked. The byte after each attribute
    // is left as it was.
    static void SetMonsterAttributes(const std::vector<uint8_t>& values) {
        for (uint32_t m = 0; m < 6; ++m) SetB(kMonsterAttr + 2 * m, values[m]);
    }
};

TEST_F(PaletteFigure, Opcode30LoadsEntryNIntoColours192To199) {
    // Both ends of the operand's range. The first colour carries the low digit of n, 0x0040 for
    // 0x00 and 0x0F40 for 0xFF, so a load from the wrong entry shows in the value.
    for (uint32_t n : {0x00u, 0xFFu}) {
        MarkPalettes();
        PlantEffectPalette(n, static_cast<uint16_t>(0x0100 * (n & 0x0F) + 0x40));
        // The result is how far the script pointer moved past the opcode's start position: 1 for
        // an operand byte, 0 for an opcode without operands.
        EXPECT_EQ(RunOpcode(BAnimOpcode30, 0x30, {static_cast<uint8_t>(n)}), 1u);
        EXPECT_EQ(Changed(kWork), Range(192, 199)) << n;
        EXPECT_EQ(W(WorkColour(199)), 0x0100 * (n & 0x0F) + 0x47) << n;
        // The load reaches the work palette alone, so a later blend that starts from the copy
        // would not see these colours.
        EXPECT_TRUE(Changed(kCopy).empty());
    }
}

TEST_F(PaletteFigure, Opcode34CopiesSpritePalettes0To2To5To7) {
    MarkPalettes();
    EXPECT_EQ(RunOpcode(BAnimOpcode34, 0x34), 0u);
    EXPECT_EQ(Changed(kWork), Range(208, 255));
    // Sprite palette p begins at colour 128 + 16p, so palettes 0-2 are colours 128-175 and
    // palettes 5-7 are 208-255, a distance of 80. The sources are intact, since only the
    // destination counts as changed.
    for (uint32_t n = 208; n <= 255; ++n) EXPECT_EQ(W(WorkColour(n)), W(WorkColour(n - 80))) << n;
}

TEST_F(PaletteFigure, Opcodes35And36ShiftTheMonsterPalettesAndBack) {
    // The shift adds 0x0A to the whole byte, which moves the palette field up by 5: 0x21 (palette
    // 0) becomes 0x2B (palette 5), matching the copies opcode 0x34 makes. The last three values
    // test the byte arithmetic: 0xF7 + 0x0A wraps to 0x01, and subtracting 0x0A brings 0xF7 back.
    const std::vector<uint8_t> start = {0x21, 0x23, 0x25, 0xF7, 0xFF, 0x00};
    SetMonsterAttributes(start);
    SetB(kMonsterAttr + 1, 0x31);
    RunOpcode(BAnimOpcode35, 0x35);
    EXPECT_EQ(MonsterAttributes(), (std::vector<uint8_t>{0x2B, 0x2D, 0x2F, 0x01, 0x09, 0x0A}));
    EXPECT_EQ(B(kMonsterAttr + 1), 0x31) << "the sprite attribute byte between is kept";
    EXPECT_EQ(RunOpcode(BAnimOpcode36, 0x36), 0u);
    EXPECT_EQ(MonsterAttributes(), start);
}

TEST_F(PaletteFigure, Opcode3BPutsThePartyTargetOnPalette3AndTintsItsSheet) {
    const FigurePictures pictures;
    SetW(kTintColour, 31 | 10 << 5 | 1 << 10);
    SetB(kPartyAttr + 64, 0xFF);
    Target(2);
    EXPECT_EQ(RunOpcode(BAnimOpcode3B, 0x3B), 0u);
    // Only the palette field changes, from 7 to 3: 0xFF without 0x0E, plus 0x06, is 0xF7. The
    // other bits of the attribute survive.
    EXPECT_EQ(B(kPartyAttr + 64), 0xF7);
    // Each five-bit field is multiplied by 8: 31, 10 and 1 give 248, 80 and 8. The fourth value is
    // 255 while a tint is on and 0 when there is none.
    EXPECT_EQ(FigurePictures::MemberAdd(2), (std::vector<uint8_t>{248, 80, 8, 255}));
    // The base byte differs from the 0xFF held before the tint, which proves that the undoing
    // reads the base attribute and does not remember the old value.
    SetB(kBaseAttr + 2, 0x21);
    RunOpcode(BAnimOpcode3C, 0x3C);
    EXPECT_EQ(B(kPartyAttr + 64), 0x21);
    EXPECT_EQ(FigurePictures::MemberAdd(2)[3], 0) << "the sheet's tint cleared";
}

TEST_F(PaletteFigure, Opcode3BTintsAMonsterTargetAnd3CRestoresItAndClearsEveryTint) {
    const FigurePictures pictures;
    SetW(kTintColour, 2 | 4 << 5 | 6 << 10);
    // Monster 1 is the target and starts on palette 1. Monster 2 is on palette 3 before the opcode
    // runs, so it shares the palette that gets tinted.
    SetMonsterAttributes({0x21, 0x23, 0x27, 0x21, 0x21, 0x21});
    Target(0x85);
    RunOpcode(BAnimOpcode3B, 0x3B);
    EXPECT_EQ(MonsterAttributes(), (std::vector<uint8_t>{0x21, 0x27, 0x27, 0x21, 0x21, 0x21}));
    EXPECT_EQ(FigurePictures::MonsterB(1), (std::vector<uint8_t>{16, 32, 48, 255}));
    // The tint goes to the pictures of all monsters whose attribute selects palette 3, not just to
    // the target's.
    EXPECT_EQ(FigurePictures::MonsterB(2), (std::vector<uint8_t>{16, 32, 48, 255})) << "palette 3 already";
    EXPECT_EQ(FigurePictures::MonsterB(0)[3], 0);
    SetB(kBaseAttr + 5, 0x23);
    RunOpcode(BAnimOpcode3C, 0x3C);
    // Only the target's attribute is restored. Monster 2 stays on palette 3 with 0x27, yet its
    // picture loses the tint as well.
    EXPECT_EQ(MonsterAttributes(), (std::vector<uint8_t>{0x21, 0x23, 0x27, 0x21, 0x21, 0x21}));
    for (int m = 0; m < 6; ++m) EXPECT_EQ(FigurePictures::MonsterB(m)[3], 0) << m;
}

// The first figure of each side: party figure 0 (code 0) and monster 0 (code 0x84).
TEST_F(PaletteFigure, Opcode3BTintsTheFirstFigureOfEachSideAnd3CRestoresIt) {
    const FigurePictures pictures;
    SetW(kTintColour, 2 | 4 << 5 | 6 << 10);
    const std::vector<uint8_t> tint = {16, 32, 48, 255};

    // Party figures 0 and 1 (an odd code is a party figure too).
    for (uint8_t f : {0, 1}) {
        // Both attributes are reset on each pass, because the 0x3C of the pass before leaves 0x23
        // in its figure.
        SetB(kPartyAttr, 0x21);
        SetB(kPartyAttr + 32, 0x21);
        Target(f);
        RunOpcode(BAnimOpcode3B, 0x3B);
        EXPECT_EQ(B(kPartyAttr + 32 * f), 0x27) << int(f);
        EXPECT_EQ(B(kPartyAttr + 32 * (1 - f)), 0x21) << int(f);
        EXPECT_EQ(FigurePictures::MemberAdd(f), tint) << int(f);
        EXPECT_EQ(FigurePictures::MemberAdd(1 - f)[3], 0) << int(f);
        SetB(kBaseAttr + f, 0x23);
        RunOpcode(BAnimOpcode3C, 0x3C);
        EXPECT_EQ(B(kPartyAttr + 32 * f), 0x23) << int(f);
        EXPECT_EQ(FigurePictures::MemberAdd(f)[3], 0) << int(f);
    }

    // With no other monster on palette 3, the target's picture is the only one that may be tinted.
    SetMonsterAttributes({0x21, 0x21, 0x21, 0x21, 0x21, 0x21});
    Target(0x84);
    RunOpcode(BAnimOpcode3B, 0x3B);
    EXPECT_EQ(MonsterAttributes(), (std::vector<uint8_t>{0x27, 0x21, 0x21, 0x21, 0x21, 0x21}));
    EXPECT_EQ(FigurePictures::MonsterB(0), tint);
    for (int m = 1; m < 6; ++m) EXPECT_EQ(FigurePictures::MonsterB(m)[3], 0) << m;
    SetB(kBaseAttr + 4, 0x25);
    RunOpcode(BAnimOpcode3C, 0x3C);
    EXPECT_EQ(MonsterAttributes(), (std::vector<uint8_t>{0x25, 0x21, 0x21, 0x21, 0x21, 0x21}));
    EXPECT_EQ(FigurePictures::MonsterB(0)[3], 0);
}

TEST_F(PaletteFigure, MonsterCodesOutsideZeroToFiveKeepTheAttributesButStillTintAndClear) {
    const FigurePictures pictures;
    SetW(kTintColour, 2 | 4 << 5 | 6 << 10);
    const std::vector<uint8_t> attributes = {0x21, 0x23, 0x27, 0x21, 0x23, 0x25};  // monster 2 on palette 3
    // Less 0x84, these codes give monster indexes -4, -1, 6, 11 and 123: two below the table and
    // three above it.
    for (uint8_t code : {0x80, 0x83, 0x8A, 0x8F, 0xFF}) {
        SetMonsterAttributes(attributes);
        // A value found in none of the attributes, so a restore from the base bytes would show at
        // once.
        Fill(kBaseAttr, 16, 0x77);
        // At two bytes a monster, the eight bytes on each side catch writes for indexes -4 to -1
        // and 6 to 9.
        Fill(kMonsterAttr - 8, 8, 0x33);
        Fill(kMonsterAttr + 12, 8, 0x33);
        SetB(kMonsterMask, 0xFF);
        Target(code);
        struct Opcode {
            void (*handler)();
            uint8_t opcode;
        };
        // The order matters: 0x3B must run first so that 0x3C has a tint on monster 2 to clear.
        // 0x48 then has to leave both the pictures and the full mask alone.
        for (const Opcode& o : {Opcode{BAnimOpcode3B, 0x3B}, Opcode{BAnimOpcode3C, 0x3C}, Opcode{BAnimOpcode48, 0x48}}) {
            const int opcode = o.opcode;
            RunOpcode(o.handler, o.opcode);
            EXPECT_EQ(MonsterAttributes(), attributes) << int(code) << " " << opcode;
            EXPECT_EQ(Bytes(kMonsterAttr - 8, 8), std::vector<uint8_t>(8, 0x33)) << int(code);
            EXPECT_EQ(Bytes(kMonsterAttr + 12, 8), std::vector<uint8_t>(8, 0x33)) << int(code);
            EXPECT_EQ(B(kMonsterMask), 0xFF) << int(code);
            if (o.opcode == 0x3B) {
                EXPECT_EQ(FigurePictures::MonsterB(2), (std::vector<uint8_t>{16, 32, 48, 255}))
                    << "the monster already on palette 3 tinted: " << int(code);
                EXPECT_EQ(FigurePictures::MonsterB(1)[3], 0) << int(code);
            } else {
                for (int m = 0; m < 6; ++m) EXPECT_EQ(FigurePictures::MonsterB(m)[3], 0) << "cleared: " << int(code) << " " << m;
            }
        }
    }
}

TEST_F(PaletteFigure, Opcode48ClearsAMonsterTargetsMaskBitOnly) {
    struct Case {
        uint8_t code, mask;
    };
    // The bit number is the code less 0x84: 0x86 gives bit 2, and 0x3F without 0x04 is 0x3B. Codes
    // 0x84 and 0x89 take the lowest and highest bits, while party code 0x02 clears nothing.
    for (const Case& c : {Case{0x84, 0x3E}, Case{0x86, 0x3B}, Case{0x89, 0x1F}, Case{0x02, 0x3F}}) {
        SetB(kMonsterMask, 0x3F);
        Target(c.code);
        EXPECT_EQ(RunOpcode(BAnimOpcode48, 0x48), 0u);
        EXPECT_EQ(B(kMonsterMask), c.mask) << int(c.code);
    }
}

TEST_F(PaletteFigure, Opcode49LoadsOneOfItsEightPalettesAtRandom) {
    // Six different palettes fill eight places, so 0x39 and 0x3B come up twice as often as the
    // others.
    const uint8_t table[8] = {0x39, 0x3B, 0x3C, 0x56, 0x78, 0x65, 0x39, 0x3B};
    for (uint32_t e : {0x39u, 0x3Bu, 0x3Cu, 0x56u, 0x78u, 0x65u}) PlantEffectPalette(e, static_cast<uint16_t>(e << 8));
    for (uint8_t r = 0; r < 8; ++r) {
        MarkPalettes();
        // The low three bits of the drawn number choose the place in the table. 0x28 has them
        // clear, so 0x28 + r selects entry r, and the higher bits show that they are ignored.
        const uint8_t index = IndexGiving(static_cast<uint8_t>(0x28 + r));
        SetB(0x02000072, index);
        EXPECT_EQ(RunOpcode(BAnimOpcode49, 0x49), 0u);
        // The random index is a single byte, so the expected value wraps from 255 to 0.
        EXPECT_EQ(B(0x02000072), static_cast<uint8_t>(index + 1)) << "one number drawn";
        EXPECT_EQ(Changed(kWork), Range(176, 191));
        EXPECT_EQ(W(WorkColour(176)), table[(0x28 + r) & 7] << 8) << int(r);
    }
}

TEST_F(PaletteFigure, Opcode4AClearsTheFourPartyFlags) {
    Fill(0x02006181, 5, 0x5A);
    EXPECT_EQ(RunOpcode(BAnimOpcode4A, 0x4A), 0u);
    // The fifth byte keeps its mark, which shows that the clearing stops after four.
    EXPECT_EQ(Bytes(0x02006181, 5), (std::vector<uint8_t>{0, 0, 0, 0, 0x5A}));
}

}  // namespace palette_figure_opcodes_test
