// The action display script player: scripts planted by the builder in bank E7, the effect
// neighbours answered by the test, the hold byte seen inside each real battle frame.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "battle_display/action_script_builder.h"
#include "battle_display/display_scripts_fixture.h"
#include "common/pending_call.h"
#include "game/battle_display/battle_display_scripts.h"
#include "machine/memory_map.h"
#include "support/rom_image.h"

namespace display_scripts_action_test {

using action_script_builder::ActionScriptBuilder;

constexpr uint32_t kHold = 0x0200E9C4, kQueue = 0x02002C6E, kRecord = 0x02002EAE;
// A magic effect start: the effect base word it starts from, the row number its layout
// start stores (row 0 of that base) and the step animation flag it clears.
constexpr uint32_t kEffectBase = 0x0200001E, kEffectRow = 0x0200623D, kStepActive = 0x02006293;
bool MagicEffectStarted() { return EmuMapRead8(kEffectRow) == 0 && EmuMapRead8(kStepActive) == 0; }

// An effect slot the script started, read back from the slot blocks (block A from
// 0x02006A01, 16 bytes a slot): position word, script address + 2, its bank, subject and
// target.
struct Layout {
    uint32_t x, subject, effectSubject, parameter, data, bank;
};
constexpr uint32_t kSlotBlockA = 0x02006A01, kSlotBlocks = 0x020064B1, kSlotBlocksBytes = 4 * 1360;
std::vector<Layout> StartedSlots() {
    std::vector<Layout> out;
    for (uint32_t x = 0; x <= 0x540; x += 16) {
        const uint32_t a = kSlotBlockA + x;
        if (EmuMapRead8(a) == 0) continue;
        out.push_back({x, EmuMapRead8(a + 10), EmuMapRead8(a + 11), EmuMapRead16(a + 1),
                       static_cast<uint32_t>(EmuMapRead16(a + 3) - 2), EmuMapRead8(a + 5)});
    }
    return out;
}
std::vector<int> holdAtFrames;

void Frame() { holdAtFrames.push_back(EmuMapRead8(kHold)); }
// Record 17 puts the menu windows away for a message: the windows-away flag goes up after
// battle frames in which the blank rows go out and the menu's states settle. No member
// waits for a command (ready bytes 0xFF), so no command menu holds the hiding up.
constexpr uint32_t kReadyBytes = 0x02004001, kWindowsAway = 0x020064A8;
bool WindowsAway() { return EmuMapRead8(kWindowsAway) == 1; }

class ActionScripts : public display_scripts_test::DisplayScriptsTest {
protected:
    void SetUp() override {
        DisplayScriptsTest::SetUp();
        holdAtFrames.clear();
        insideFrame = Frame;
        Fill(kReadyBytes, 4, 0xFF);
        for (uint32_t i = 0; i < 4; ++i) {
            SetB(kRecord + 32 * i, 0xFF);
            SetB(kRecord + 32 * i + 24, 0xFF);
        }
    }
    static void Member(uint32_t i, uint8_t first, uint8_t character) {
        SetB(kRecord + 32 * i, first);
        SetB(kRecord + 32 * i + 24, character);
    }
    // Display command 15 naming `script`, played.
    static void Play(uint8_t script) {
        SetB(0x02002D6E, 15);
        SetB(0x02002D6F, script);
        SetW(0x02000076, 0x2D6E);
        emu::Put<16>(emu::kA, 15);
        BGfxPlayActionScript();
    }
    // Code 14's palette reset clears these; set before a script to see whether it ran.
    static void ArmPaletteReset() {
        SetB(0x02006283, 0x55);
        SetB(0x020062A3, 0x55);
    }
    static bool PaletteResetRan() { return B(0x02006283) == 0 && B(0x020062A3) == 0; }
};

TEST_F(ActionScripts, TheHoldRisesByTwoOrByOneForScripts27And31AndEndsAtZero) {
    for (uint8_t script : {0, 5, 27, 31}) {
        SCOPED_TRACE(int{script});
        holdAtFrames.clear();
        SetB(kWindowsAway, 0);
        ActionScriptBuilder(script).Record({17}).Plant();
        SetB(kHold, 0);
        Play(script);
        const int opening = (script == 27 || script == 31) ? 0 : 1;
        ASSERT_GT(holdAtFrames.size(), 4u) << "record 17 runs frames of its own";
        EXPECT_EQ(std::vector<int>(holdAtFrames.begin(), holdAtFrames.begin() + 4), std::vector<int>(4, opening));
        for (size_t i = 4; i < holdAtFrames.size(); ++i) ASSERT_EQ(holdAtFrames[i], opening + 1) << "frame " << i;
        EXPECT_TRUE(WindowsAway());
        EXPECT_EQ(B(kHold), 0);
    }
    SetB(kHold, 9);
    ActionScriptBuilder(3).Plant();
    Play(3);
    EXPECT_EQ(B(kHold), 0) << "whatever it was before";
}

TEST_F(ActionScripts, DuringTheScreenSetUpNoOpeningWaitsAndNoValueCopy) {
    SetW(0x02002E78, 0x1234);  // member 0's first display value in the battle logic
    ActionScriptBuilder(0).Plant();
    SetB(0x0200625F, 1);
    Play(0);
    EXPECT_TRUE(holdAtFrames.empty());
    EXPECT_EQ(W(kRecord + 7), 0);
    SetB(0x0200625F, 0);
    Play(0);
    EXPECT_EQ(holdAtFrames.size(), 4u);
    EXPECT_EQ(W(kRecord + 7), 0x1234) << "the values are copied before the opening waits";
}

TEST_F(ActionScripts, TheScriptNumberIsDoubledWithTheAccumulatorsHighByte) {
    // The callers leave A's high byte 0; one left at 1 names the table word 0x100 entries on.
    ActionScriptBuilder(2, 0xA000).Record({17}).Plant();
    ActionScriptBuilder(0x102, 0xB000).Record({17}).Record({17}).Plant();
    SetB(0x0200625F, 1);  // no opening calls between entry and the table read
    SetB(0x02002D6E, 15);
    SetB(0x02002D6F, 2);
    SetW(0x02000076, 0x2D6E);
    emu::Put<16>(emu::kA, 0x010F);
    BGfxPlayActionScript();
    EXPECT_TRUE(WindowsAway());
    EXPECT_EQ(W(0x0200008F), 0xB002);
    EXPECT_EQ(B(0x02000091), 0xE7);
}

TEST_F(ActionScripts, SubjectEffectsInSlotCodeMinus3) {
    Member(0, 0x01, 0x40);
    Member(2, 0x02, 0x42);
    struct Case {
        uint8_t code, who;
        uint32_t slot, subject, effectSubject, queue0, queue1;
    };
    const Case cases[] = {
        {3, 0x40, 0, 0, 0, 0x00, 0},       {6, 0x42, 3, 2, 2, 0x00, 2},
        {7, 0, 4, 0x84, 0x84, 0xC0, 4},    {12, 5, 9, 0x89, 0x89, 0xC0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.code});
        Fill(kSlotBlocks, kSlotBlocksBytes, 0);
        ActionScriptBuilder(1).Effect(c.code, c.who, 0x1234).Plant();
        Play(1);
        const std::vector<Layout> layouts = StartedSlots();
        ASSERT_EQ(layouts.size(), 1u);
        const Layout& l = layouts[0];
        EXPECT_EQ(l.x, c.slot * 128);
        EXPECT_EQ(l.subject, c.subject);
        EXPECT_EQ(l.effectSubject, c.effectSubject);
        EXPECT_EQ(B(kQueue), c.queue0);
        EXPECT_EQ(B(kQueue + 1), c.queue1);
        EXPECT_EQ(l.parameter, 0x0101u);
        EXPECT_EQ(l.data, 0x1234u);
        EXPECT_EQ(l.bank, 0xE7u);
    }
}

TEST_F(ActionScripts, Code3NamingNoMemberTakesFourBytesAndStartsNothing) {
    Member(0, 0x01, 0x40);
    ActionScriptBuilder(1).Effect(3, 0x41, 0xFFFF).Record({17}).Plant();
    Play(1);
    EXPECT_TRUE(StartedSlots().empty());
    EXPECT_TRUE(WindowsAway()) << "the next record runs";
}

TEST_F(ActionScripts, MagicEffects) {
    Member(1, 0x01, 0x41);
    struct Case {
        const char* what;
        uint8_t index, target;
        std::array<uint8_t, 6> queue;
        uint8_t partyTargets, monsterTargets;
        uint16_t offset;
    };
    const Case cases[] = {
        {"on monsters", 0, 0x05, {0x40, 1, 0, 5, 0, 5}, 0, 5, 0x0F0F},
        {"on itself", 15, 0x80, {0x00, 1, 2, 0, 2, 0}, 2, 0, 0x113A},
        {"the first monster on it", 19, 0xFF, {0x80, 4, 2, 0, 2, 0}, 2, 0, 0x0FFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PendingReset();
        SetUp();
        Member(1, 0x01, 0x41);
        Fill(kQueue, 16, 0x77);
        SetB(kEffectRow, 0x77);
        SetB(kStepActive, 0x77);
        SetB(0x02006110, 0x77);  // both target masks are written, the unused one with 0
        SetB(0x02006111, 0x77);
        ActionScriptBuilder(1).Record({13, c.index, 0x41, c.target}).Plant();
        Play(1);
        EXPECT_EQ(Bytes(kQueue, 6), std::vector<uint8_t>(c.queue.begin(), c.queue.end()));
        EXPECT_EQ(B(0x02006110), c.partyTargets);
        EXPECT_EQ(B(0x02006111), c.monsterTargets);
        EXPECT_TRUE(MagicEffectStarted());
        EXPECT_EQ(W(kEffectBase), c.offset);
    }
    // Each index starts from its 15-byte record: 257-271, then 294, 384, 385, 273, 273.
    for (uint8_t index = 0; index < 20; ++index) {
        SCOPED_TRACE(int{index});
        const uint32_t record = index < 15 ? 257 + index : std::array<uint32_t, 5>{294, 384, 385, 273, 273}[index - 15];
        SetW(kEffectBase, 0);
        ActionScriptBuilder(1).Record({13, index, 0x41, 0x05}).Plant();
        Play(1);
        EXPECT_EQ(W(kEffectBase), 15 * record);
    }
}

TEST_F(ActionScripts, AMagicIndexPastTheTableStartsNothingAndTheScriptGoesOn) {
    ActionScriptBuilder(1).Record({13, 20, 0x41, 0x05}).Record({17}).Plant();
    SetB(kEffectRow, 0x77);
    SetB(kStepActive, 0x77);
    Play(1);
    EXPECT_FALSE(MagicEffectStarted());
    EXPECT_TRUE(WindowsAway());
}

TEST_F(ActionScripts, MemberEffectsByKind) {
    std::array<uint16_t, 24> words{};
    for (uint32_t k = 0; k < 24; ++k) words[k] = static_cast<uint16_t>(0x1000 + k);
    struct Case {
        const char* what;
        uint8_t first0, first2, override2, status2, switchByte, bit3;
        std::vector<uint32_t> data;  // members 0 and 2
    };
    const Case cases[] = {
        {"kinds from byte 0", 0x25, 0x03, 0, 0, 0, 0, {0x1005, 0x1003}},
        {"override and status bits give 23", 0x25, 0x03, 1, 0, 0, 0, {0x1005, 0x1017}},
        {"status bit 6", 0x25, 0x03, 0, 0x40, 0, 0, {0x1005, 0x1017}},
        {"the status bit 3 flag gives 22", 0x25, 0x03, 0, 0, 0, 1, {0x1016, 0x1016}},
        {"the switch turns it off", 0x25, 0x03, 0, 0, 1, 1, {0x1005, 0x1003}},
        {"kinds 24-31 start nothing", 0x1E, 0x03, 0, 0, 0, 0, {0x1003}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fill(kSlotBlocks, kSlotBlocksBytes, 0);
        SetB(kWindowsAway, 0);
        Member(0, c.first0, 0x40);
        Member(1, 0x04, 0x41);  // present but not taking part
        Member(2, c.first2, 0x42);
        SetB(kRecord + 64 + 25, c.override2);
        SetB(kRecord + 64 + 15, c.status2);
        SetB(0x02006165, 0x05);
        SetB(0x02006260, c.switchByte);
        SetB(0x0200648D, c.bit3);
        SetB(0x0200625F, 1);  // no copy of the battle logic's status over the records
        ActionScriptBuilder(1).MemberEffects(words).Record({17}).Plant();
        Play(1);
        const std::vector<Layout> layouts = StartedSlots();
        std::vector<uint32_t> data;
        for (const Layout& l : layouts) data.push_back(l.data);
        EXPECT_EQ(data, c.data);
        for (const Layout& l : layouts) {
            EXPECT_EQ(l.x, l.subject * 128) << "member i in slot i";
            EXPECT_EQ(l.bank, 0xE7u);
        }
        ASSERT_FALSE(layouts.empty());
        EXPECT_EQ(B(kQueue + 1), layouts.back().subject) << "the record names the last member";
        EXPECT_EQ(B(kQueue), 0u);
        EXPECT_TRUE(WindowsAway()) << "49 bytes on";
    }
    Fill(kSlotBlocks, kSlotBlocksBytes, 0);
    SetB(kWindowsAway, 0);
    SetB(0x02006165, 0);
    Play(1);
    EXPECT_TRUE(StartedSlots().empty());
    EXPECT_TRUE(WindowsAway()) << "49 bytes on with no member";
}

TEST_F(ActionScripts, HighCodesFoldAndCodes21To127RunTheCode19Handler) {
    Member(1, 0x01, 0x41);
    Member(2, 0x01, 0x42);
    ActionScriptBuilder(1).Record({0x8E}).Record({0x30, 0xC2}).Record({0x93, 0x42}).Record({0x15, 0x41}).Plant();
    ArmPaletteReset();
    Play(1);
    EXPECT_TRUE(PaletteResetRan()) << "0x8E ran code 14";
    EXPECT_EQ(B(0x02002F4C), 0x04) << "0x30 marked member 2 as code 19 does";
    EXPECT_EQ(B(0x02004001 + 2), 0xFF);
    EXPECT_EQ(B(0x02002F4E), 0x04 | 0x02) << "0x93 ran code 19 itself, and so did 21, the first code past the table";
}

TEST_F(ActionScripts, AScriptWithoutItsEndByteStopsAfter4096Records) {
    // 4096 one-byte records of the code that does nothing, then zeros: message records.
    ActionScriptBuilder script(1);
    for (int i = 0; i < 4096; ++i) script.Record({2});
    script.Plant(false);
    SetB(0x0200E9CA, 1);  // a message would ask for no hold
    Play(1);
    EXPECT_EQ(W(0x0200008F), 0xA000 + 4096) << "every one of the 4096 records ran";
    EXPECT_EQ(B(0x0200E9CA), 1) << "the message record after them did not (a message clears the request)";
    EXPECT_EQ(B(kHold), 0);
}

TEST_F(ActionScripts, Codes14To17AndTheNothingCode) {
    ActionScriptBuilder(1).Record({2}).Record({14}).Record({15}).Record({16}).Record({17}).Plant();
    SetB(0x02006250, 5);
    ArmPaletteReset();
    SetB(0x020080AF, 0x44);  // a monster's display flag byte: saved by code 14
    SetB(0x02008951, 0x10);
    // Code 14 empties both sprite tables and all four animation slot blocks.
    SetB(0x0200CE14, 0x12), SetB(0x0200D893 + 0xA80, 0x34);
    for (uint32_t block : {0x020064B1u, 0x02006A01u, 0x02006F51u, 0x020074A1u}) SetB(block + 0x054F, 0x56);
    // Cleared only by the end of the animation player that code 16 runs.
    SetB(0x020062A5, 1);
    Play(1);
    EXPECT_TRUE(PaletteResetRan());
    EXPECT_EQ(B(0x020080DF), 0x44);
    EXPECT_EQ(B(0x0200CE14), 0xFF);
    EXPECT_EQ(B(0x0200D893 + 0xA80), 0xFF);
    for (uint32_t block : {0x020064B1u, 0x02006A01u, 0x02006F51u, 0x020074A1u}) EXPECT_EQ(B(block + 0x054F), 0) << block;
    EXPECT_EQ(B(0x02008951), 0x14) << "code 15 put the screen back at rest";
    EXPECT_EQ(B(0x02008961), 0x17);
    EXPECT_EQ(B(0x020062A5), 0) << "the animation player ran to its end";
    EXPECT_TRUE(WindowsAway()) << "code 16 brought the windows back, code 17 put them away";
    EXPECT_EQ(B(0x02006250), 0);
}

TEST_F(ActionScripts, Code16BringsTheMenuWindowsBackAndCode17PutsThemAway) {
    // The window graphics the message overwrote come back from game address F2:D618 to
    // video memory word 0x7000, also when the windows were not away.
    RomImageSandbox::At(0x0872D618 + 0x1000) = 0xAB;
    RomImageSandbox::At(0x0872D618 + 0x1FFF) = 0xCD;
    for (uint8_t away : {1, 0}) {
        SCOPED_TRACE(int{away});
        std::memset(EmuMemory::Vram(), 0, kEmuVramSize);
        SetB(kWindowsAway, away);
        ActionScriptBuilder(1).Record({16}).Plant();
        frames = 0;
        Play(1);
        EXPECT_EQ(EmuMemory::Vram()[2 * 0x7000 + 0x1000], 0xAB);
        EXPECT_EQ(EmuMemory::Vram()[2 * 0x7000 + 0x1FFF], 0xCD);
        EXPECT_EQ(B(kWindowsAway), 0);
        EXPECT_GT(frames, 4) << "a battle frame of its own after the opening waits";
    }
    ActionScriptBuilder(1).Record({17}).Record({16}).Record({17}).Plant();
    Play(1);
    EXPECT_TRUE(WindowsAway()) << "away, back and away again";
}

TEST_F(ActionScripts, Code20RedrawsTheNameWindowFromItsTemplate) {
    Member(0, 0x01, 0x40);
    for (uint32_t i = 0; i < 6; ++i) SetB(kRecord + 1 + i, 0x80 + i);  // member 0's name
    SetB(0x020064A9, 0);  // the name window's lines: member 0 alone
    Fill(0x020064AA, 3, 0xFF);
    ActionScriptBuilder(1).Record({20, 0x60}).Plant();
    Play(1);
    // The slot list change blanks the name window; name template 1 draws member 0's name
    // on its first line (the second row of seven cells) and blank cells elsewhere.
    std::vector<uint16_t> expected(56, 0x01FF);
    for (uint32_t i = 0; i < 6; ++i) expected[7 + i] = static_cast<uint16_t>(0x0180 + i);
    std::vector<uint16_t> window;
    for (uint32_t w = 0; w < 56; ++w) window.push_back(W(0x02005B96 + 2 * w));
    EXPECT_EQ(window, expected);
}

}  // namespace display_scripts_action_test
