// Figure and sprite-state opcodes: a monster's position taken over, pose flags and image
// state switched with the graphics brought up to date, priorities restacked around a
// figure, the slot lowered for the large picture, the monster mask bit and the party
// priority bits; monster codes that name no monster 0-5 change no monster's bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_anim/anim_command_driver.h"
#include "battle_anim/anim_script_assembler.h"
#include "battle_anim/slot_figure_fixture.h"
#include "battle_display/member_sheet_keeper.h"
#include "game/battle_display/anim_scripts/anim_opcodes.h"
#include "machine/dma.h"
#include "machine/memory_map.h"

namespace figure_sprite_state_opcodes_test {

using namespace slot_figure_fixture;

// The four position tables lie back to back, 12 bytes apart, with room for six words in each of
// them. An index of 6 would therefore land on monster 0 of the table that follows, so a wrong
// index damages a neighbour instead of going unnoticed.
constexpr uint32_t kMonFigDispX = 0x0200807F;  // + 2 m
constexpr uint32_t kMonFigDispY = 0x0200808B;
constexpr uint32_t kMonsterX = 0x02008097;
constexpr uint32_t kMonsterY = 0x020080A3;
constexpr uint32_t kPoseFlags = 0x02002EBD;     // + 32 k
// Sits four bytes above the pose flags in the same 32-byte member record, so one offset of 32 k
// serves both.
constexpr uint32_t kShownStatus = 0x02002EC1;   // + 32 k
constexpr uint32_t kGraphic = 0x02002EAE;       // + 32 k
constexpr uint32_t kLoadedGraphic = 0x02007B3F; // + k
constexpr uint32_t kSheetMember = 0x02007B4B;
constexpr uint32_t kImageToggles = 0x02006295;  // + m
constexpr uint32_t kMonsterMask = 0x02006164;
constexpr uint32_t kPictureHeight = 0x0200613F;
constexpr uint32_t kDrawOrder = 0x020079F4;  // figure of entry k at + 4 k
constexpr uint32_t kMonsterTiles = 0x0200AE14;
constexpr uint32_t kCanvasBytes = 0x2000;
constexpr uint32_t kGraphicsHigh = 0x02002002;  // + 2 slot: 0xFF, no monster in the slot

class FigureSpriteState : public SlotFigureTest {
protected:
    static std::vector<uint8_t> PartyPriorities() {
        std::vector<uint8_t> out;
        for (uint32_t k = 0; k < 4; ++k) out.push_back(B(kFigPriority + 32 * k));
        return out;
    }
    static std::vector<uint8_t> MonsterPriorities() {
        std::vector<uint8_t> out;
        for (uint32_t m = 0; m < 6; ++m) out.push_back(B(kMonsterPriority + 2 * m));
        return out;
    }
    // No monster in any slot, so a reload of the monster images leaves the tile canvas
    // cleared; the canvas and its place in video memory hold marks that no reload makes.
    static void MarkCanvasOfEmptySlots(uint8_t mark) {
        for (uint32_t i = 0; i < 6; ++i) SetB(kGraphicsHigh + 2 * i, 0xFF);
        // The mark must be neither 0 nor the 0xEE put in video memory. Zeros read back there then
        // prove both steps: without the clearing the mark would arrive, and without the sending
        // 0xEE would stay.
        Fill(kMonsterTiles, kCanvasBytes, mark);
        Fill(effect_colour_fixture::Vram(0x3000), kCanvasBytes, 0xEE);
    }
    static std::vector<uint8_t> SentCanvas() { return Bytes(effect_colour_fixture::Vram(0x3000), kCanvasBytes); }
    // The draw order, first drawn first: figures 0-3 party, 4-9 monsters 0-5.
    static void DrawOrder(const std::vector<uint8_t>& figures) {
        // Ten entries are read with no bounds check, so the list passed in must name all ten
        // figures.
        for (uint32_t k = 0; k < 10; ++k) SetB(kDrawOrder + 4 * k, figures[k]);
    }
};

TEST_F(FigureSpriteState, Opcode0ETakesOverAMonsterPositionAndClearsItsDisplacement) {
    for (uint32_t m = 0; m < 6; ++m) {
        // The high byte tells the table and the low digit the monster, so a value taken from the
        // wrong place is recognised at once.
        SetW(kMonsterX + 2 * m, 0x0100 + m);
        SetW(kMonsterY + 2 * m, 0x0200 + m);
        SetW(kMonFigDispX + 2 * m, 0x0300 + m);
        SetW(kMonFigDispY + 2 * m, 0x0400 + m);
    }
    // Bit 7 marks a monster and the rest is its figure number, which starts at 4: 0x84 is monster
    // 0, and 0x89 further down is monster 5.
    SetB(S(kFigure), 0x84);
    EXPECT_EQ(RunOpcode(BAnimOpcode0E, 0x0E), 0u);
    // The displacement is dropped, not added in: monster 0 had 0x0300 waiting, and a sum would
    // give 0x0400 here.
    EXPECT_EQ(W(S(kA0A)), 0x0100);
    EXPECT_EQ(W(S(kA0C)), 0x0200);
    EXPECT_EQ(W(kMonFigDispX), 0);
    EXPECT_EQ(W(kMonFigDispY), 0);
    EXPECT_EQ(W(kMonFigDispX + 2), 0x0301) << "other monsters kept";
    SetB(S(kFigure), 0x89);
    RunOpcode(BAnimOpcode0E, 0x0E);
    EXPECT_EQ(W(S(kA0A)), 0x0105);
    EXPECT_EQ(W(kMonFigDispY + 10), 0);
}

TEST_F(FigureSpriteState, CodesNamingNoMonsterZeroToFiveAndPartyFiguresChangeNoMonsterBytes) {
    const MemberSheetKeeper sheets;
    const effect_colour_fixture::FigurePictures pictures;
    // 0x02 is a party figure, 0x80 and 0x83 fall below figure 4, and 0x8A and 0x8F lie past figure
    // 9. 0x94 has 4 in its low digit, so a check that looked at that digit alone would take it for
    // monster 0.
    for (uint8_t code : {0x02, 0x80, 0x83, 0x8A, 0x8F, 0x94, 0xFF}) {
        // The block starts 15 bytes before the first table and ends one byte past the last, so a
        // write that just misses the tables is caught too.
        Fill(0x02008070, 0x40, 0x5A);  // the monster position tables and their neighbours
        Fill(kImageToggles - 4, 16, 0x5A);
        SetB(kMonsterMask, 0x5A);
        SetW(S(kA0A), 0x1111);
        SetB(S(kFigure), code);
        SetB(S(kTarget), code);
        RunOpcode(BAnimOpcode0E, 0x0E);
        EXPECT_EQ(Bytes(0x02008070, 0x40), std::vector<uint8_t>(0x40, 0x5A)) << int(code);
        EXPECT_EQ(W(S(kA0A)), 0x1111) << int(code);
        // 0x02 is left out because without bit 7 it is a party target, and opcode 0x13 does change
        // a party member's pose flags.
        if (code & 0x80) {
            // No toggle to switch, but the monster images are still reloaded and sent.
            MarkCanvasOfEmptySlots(0x42);
            RunOpcode(BAnimOpcode13, 0x13);
            EXPECT_EQ(Bytes(kImageToggles - 4, 16), std::vector<uint8_t>(16, 0x5A)) << int(code);
            EXPECT_EQ(SentCanvas(), std::vector<uint8_t>(kCanvasBytes, 0)) << "reloaded and sent: " << int(code);
            EXPECT_EQ(emu::Get<16>(emu::kX), kSlot) << int(code);
        }
        // Both flag values are needed. One sets a bit and the other clears it, and 0x5A has set
        // and clear bits among its low six, so a bit wrongly chosen there would change under one
        // of the two.
        for (uint8_t f : {0x00, 0x01}) {
            EXPECT_EQ(RunOpcode(BAnimOpcode1A, 0x1A, {f}), 1u) << "the flag is consumed: " << int(code);
            EXPECT_EQ(B(kMonsterMask), 0x5A) << int(code) << " " << int(f);
        }
    }
}

TEST_F(FigureSpriteState, Opcode13TwiceOnAPartyTargetGivesItsFlagBackAndShowsBothStates) {
    const MemberSheetKeeper sheets;
    // The low two bits pick the member, 0x06 & 3 = 2, and its record then starts at 2 x 32 = 64.
    SetB(S(kTarget), 0x06);  // member 2
    SetB(kGraphic + 64, 0x03);
    SetB(kLoadedGraphic + 2, 0x03);
    SetB(kPoseFlags + 64, 0x41);
    EXPECT_EQ(RunOpcode(BAnimOpcode13, 0x13), 0u);
    // Bit 5 is flipped and the other bits stay: 0x41 ^ 0x20 = 0x61.
    EXPECT_EQ(B(kPoseFlags + 64), 0x61);
    EXPECT_EQ(B(kShownStatus + 64), 0x61) << "the graphic brought up to date";
    EXPECT_EQ(B(kLoadedGraphic + 2), 0x0F);
    // The sheet's owner is stored counting from 1, so member 2 reads as 3.
    EXPECT_EQ(B(kSheetMember), 3);
    // X has to hold the slot offset again on return, even though graphics were loaded in between.
    EXPECT_EQ(emu::Get<16>(emu::kX), kSlot);
    RunOpcode(BAnimOpcode13, 0x13);
    EXPECT_EQ(B(kPoseFlags + 64), 0x41);
    EXPECT_EQ(B(kShownStatus + 64), 0x41);
    EXPECT_EQ(B(kLoadedGraphic + 2), 0x03) << "reloaded again";
    EXPECT_EQ(emu::Get<16>(emu::kX), kSlot);
    // Code 0x01 is member 1, a party figure like every code without bit 7.
    SetB(S(kTarget), 0x01);
    RunOpcode(BAnimOpcode13, 0x13);
    EXPECT_EQ(B(kPoseFlags + 32), 0x20);
    // Members 0 and 2 are checked because their records lie on either side of member 1, where a
    // wrong record offset would show.
    EXPECT_EQ(B(kPoseFlags), 0x00);
    EXPECT_EQ(B(kPoseFlags + 64), 0x41);
}

TEST_F(FigureSpriteState, Opcode13TwiceOnAMonsterTogglesItsImageAndSendsTheTilesEachTime) {
    const effect_colour_fixture::FigurePictures pictures;
    // This state is global and is put back on the last line of the test. The checks in between are
    // EXPECTs, which carry on after a failure; an ASSERT would return early and leave the changed
    // state to later tests.
    const EmuObjVramWindowState window = EmuObjVramWindow;
    // 0x87 is figure 7, so monster 3. Its toggle starts at 0x10 to show that just bit 0 flips,
    // 0x10 to 0x11 and back.
    SetB(S(kTarget), 0x87);
    SetB(kImageToggles + 3, 0x10);
    SetB(kImageToggles + 2, 0x00);
    for (int run = 0; run < 2; ++run) {
        // The marks are laid again before each run, because the first run leaves zeros in video
        // memory and the second would then pass without sending anything.
        MarkCanvasOfEmptySlots(static_cast<uint8_t>(0x41 + run));
        RunOpcode(BAnimOpcode13, 0x13);
        EXPECT_EQ(B(kImageToggles + 3), run == 0 ? 0x11 : 0x10);
        EXPECT_EQ(SentCanvas(), std::vector<uint8_t>(kCanvasBytes, 0)) << "reloaded and sent: " << run;
        EXPECT_EQ(EmuObjVramWindow.exclusive, 1) << "the VRAM window on again: " << run;
        EXPECT_EQ(emu::Get<16>(emu::kX), kSlot);
    }
    EXPECT_EQ(B(kImageToggles + 2), 0x00);
    EXPECT_EQ(B(kPoseFlags), 0x00);
    // Monster 0, the first of the side.
    SetB(S(kTarget), 0x84);
    MarkCanvasOfEmptySlots(0x43);
    RunOpcode(BAnimOpcode13, 0x13);
    EXPECT_EQ(B(kImageToggles), 0x01);
    EXPECT_EQ(B(kImageToggles + 3), 0x10);
    EXPECT_EQ(SentCanvas(), std::vector<uint8_t>(kCanvasBytes, 0));
    EmuObjVramWindow = window;
}

TEST_F(FigureSpriteState, Opcode14SetsBit4OfAPartyTargetOnly) {
    const MemberSheetKeeper sheets;
    SetB(S(kTarget), 0x01);
    // Bit 5 is set beforehand to show that bit 4 is ORed in beside it, 0x20 | 0x10 = 0x30, where
    // opcode 0x13 would flip.
    SetB(kPoseFlags + 32, 0x20);
    RunOpcode(BAnimOpcode14, 0x14);
    EXPECT_EQ(B(kPoseFlags + 32), 0x30);
    EXPECT_EQ(B(kShownStatus + 32), 0x30);
    EXPECT_EQ(B(kSheetMember), 2);
    RunOpcode(BAnimOpcode14, 0x14);
    EXPECT_EQ(B(kPoseFlags + 32), 0x30) << "a second run keeps bit 4 and leaves bit 5";
    SetB(S(kTarget), 0x85);
    // A sheet load would replace this marker with a member number, as the 2 above shows, so 0x77
    // surviving means that none took place.
    SetB(kSheetMember, 0x77);
    RunOpcode(BAnimOpcode14, 0x14);
    EXPECT_EQ(B(kSheetMember), 0x77) << "a monster target changes nothing";
}

TEST_F(FigureSpriteState, Opcode17RestacksThePrioritiesFromTheTarget) {
    // Figure 5 stands fourth. Figures 0, 4 and 2 come before it and get 0x30 or, for monsters,
    // 0x31; the target and those after it get 0x20 or 0x21.
    DrawOrder({0, 4, 2, 5, 1, 6, 7, 3, 8, 9});
    SetB(S(kTarget), 0x85);  // monster 1: figure 5
    RunOpcode(BAnimOpcode17, 0x17);
    EXPECT_EQ(PartyPriorities(), (std::vector<uint8_t>{0x30, 0x20, 0x30, 0x20}));
    EXPECT_EQ(MonsterPriorities(), (std::vector<uint8_t>{0x31, 0x21, 0x21, 0x21, 0x21, 0x21}));
}

TEST_F(FigureSpriteState, Opcode19LowersTheSlotByThePicturesMissingRows) {
    // The slot moves by 8 x the missing rows (an 8-bit difference from 0x10) less a margin
    // of 0x34 for a full-height picture, 0x2C otherwise.
    struct Case {
        uint8_t height;
        uint16_t baseY;
    };
    // Worked through: 0x10 lacks no rows, giving 0x00CC. 0x0F lacks one, 8 - 0x2C, giving 0x00DC.
    // 0x11 wraps to 0xFF rows, 0x07F8, giving 0x08CC. 0x00 lacks sixteen, 0x80, giving 0x0154.
    for (const Case& c : {Case{0x10, 0x0100 - 0x34}, Case{0x0F, 0x0100 + 8 - 0x2C}, Case{0x11, 0x0100 + 0x07F8 - 0x2C},
                          Case{0x00, 0x0100 + 0x80 - 0x2C}}) {
        // Just figure 2 comes before figure 0 here. Figure 0 is expected at 0x30 as well, unlike
        // the target of opcode 0x17, which stays with the lower group.
        DrawOrder({2, 0, 4, 5, 6, 7, 8, 9, 1, 3});
        SetB(kPictureHeight, c.height);
        SetW(S(kBaseY), 0x0100);
        SetB(S(kFigure), 0x00);
        RunOpcode(BAnimOpcode19, 0x19);
        EXPECT_EQ(W(S(kBaseY)), c.baseY) << int(c.height);
        EXPECT_EQ(PartyPriorities(), (std::vector<uint8_t>{0x30, 0x20, 0x30, 0x20})) << "its own record raised";
        EXPECT_EQ(MonsterPriorities(), std::vector<uint8_t>(6, 0x21));
    }
}

TEST_F(FigureSpriteState, Opcode1AKeepsAMonsterTargetsMaskBit) {
    struct Case {
        uint8_t before, f, after;
    };
    SetB(S(kTarget), 0x86);  // monster 2
    // Monster 2 owns bit 2, value 0x04. Bit 0 of the operand alone decides: 0xFE clears like 0x00,
    // and 0xFF sets like 0x01. The neighbouring bits stay, as 0x0F to 0x0B shows.
    for (const Case& c : {Case{0x00, 0x01, 0x04}, Case{0x0F, 0x00, 0x0B}, Case{0xFF, 0xFE, 0xFB}, Case{0x04, 0xFF, 0x04}}) {
        SetB(kMonsterMask, c.before);
        EXPECT_EQ(RunOpcode(BAnimOpcode1A, 0x1A, {c.f}), 1u);
        EXPECT_EQ(B(kMonsterMask), c.after) << int(c.before) << " " << int(c.f);
    }
}

TEST_F(FigureSpriteState, Opcode28OrsTheWholeOperandIntoThePartyPriorities) {
    // Bits 4 and 5 are cleared before the OR, leaving 0x0F of 0x3F. 0x20 then gives 0x2F, and 0x41
    // gives 0x4F, so operand bits outside the priority field get through as well.
    for (uint8_t p : {0x20, 0x41}) {
        for (uint32_t k = 0; k < 4; ++k) SetB(kFigPriority + 32 * k, 0x3F);
        SetB(kMonsterPriority, 0x3F);
        EXPECT_EQ(RunOpcode(BAnimOpcode28, 0x28, {p}), 1u);
        EXPECT_EQ(PartyPriorities(), std::vector<uint8_t>(4, p == 0x20 ? 0x2F : 0x4F));
        EXPECT_EQ(B(kMonsterPriority), 0x3F);
    }
}

TEST_F(FigureSpriteState, AScriptOfTheseOpcodesRunsThroughCommandZero) {
    // A line takes two bytes plus its operand, so the pointer moves on by 2, 3, 3 and 2. An opcode
    // that reported the wrong operand count would make the next command start in the wrong place.
    const auto script = anim_script_assembler::AssembleAnimScript({"op 12", "op 1A 01", "op 28 10", "op 0C"});
    ASSERT_TRUE(script.ok()) << script.error;
    anim_command_driver::PlaceScript(0x2000, script.bytes);
    anim_command_driver::SetPointer(0x2000);
    SetB(S(kAngle), 0x55);
    SetB(S(kTarget), 0x84);
    SetB(kFigPriority, 0xFF);
    SetW(S(kBaseX, 0), 0x4321);
    anim_command_driver::RunCommand0(kSlot);
    EXPECT_EQ(anim_command_driver::PointerOffset(), 0x2002u);
    anim_command_driver::RunCommand0(kSlot);
    EXPECT_EQ(anim_command_driver::PointerOffset(), 0x2005u);
    anim_command_driver::RunCommand0(kSlot);
    EXPECT_EQ(anim_command_driver::PointerOffset(), 0x2008u);
    anim_command_driver::RunCommand0(kSlot);
    EXPECT_EQ(anim_command_driver::PointerOffset(), 0x200Au);
    EXPECT_EQ(B(S(kAngle)), 0);
    EXPECT_EQ(B(kMonsterMask), 0x01);
    // 0xFF loses bits 4 and 5, leaving 0xCF, and the operand 0x10 brings bit 4 back: 0xDF.
    EXPECT_EQ(B(kFigPriority), 0xDF);
    EXPECT_EQ(W(S(kBaseX)), 0x4321);
}

}  // namespace figure_sprite_state_opcodes_test
