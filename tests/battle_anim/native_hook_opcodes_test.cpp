// The opcodes that hand work to the native battle routines: what each passes (registers,
// direct-page bytes, native state), that the value stack, the zero source and the flags come
// back as they were, and the wait for a new press of B driven frame by frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "battle_anim/anim_command_driver.h"
#include "battle_anim/anim_script_assembler.h"
#include "native/sprite_table.h"
#include "common/pending_call.h"
#include "machine/cpu_state.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "native/battle_display.h"
#include "native/battle_effect_hook_state.h"
#include "native/battle_video.h"
#include "native/battle_sprites.h"
#include "native/battle_window_hooks.h"
#include "native/monster_figures.h"
#include "support/battle_display_state.h"
#include "support/held_keys.h"

namespace native_hook_opcodes_test {

using namespace anim_command_driver;
using anim_script_assembler::AssembleAnimScript;

constexpr uint32_t kSlot = 0x40;  // slot 4
constexpr uint32_t kScript = 0x2000;
constexpr uint32_t kSecondWindowBuffer = 0x02009EF4;  // 4 bytes a line: edges at +2, +3

// What a native routine saw when it was called.
struct Seen {
    uint16_t a = 0, x = 0;
    uint32_t stackDepth = 0;
    int calls = 0;
};
Seen g_seen;
void Record() {
    g_seen.a = EmuGetA();
    g_seen.x = EmuGetX();
    g_seen.stackDepth = EmuValueStackIndex();
    ++g_seen.calls;
}

class NativeHookOpcodes : public AnimOpcodeTest {
protected:
    void SetUp() override {
        AnimOpcodeTest::SetUp();
        savedGroup_ = EmuSpriteGroupRun;
        savedStrip_ = WindowStrip;
        savedKeys_ = EmuKeyState;
        savedKeyInput_ = EmuMapRead16(kEmuKeyInput);
        savedVideo_ = BattleVideoState;
        savedVram_.assign(EmuMemory::Vram(), EmuMemory::Vram() + kEmuVramSize);
        NBtlClearEffectHookState();
        g_seen = {};
    }
    void TearDown() override {
        EmuSpriteGroupRun = savedGroup_;
        WindowStrip = savedStrip_;
        EmuKeyState = savedKeys_;
        EmuMapWrite16(kEmuKeyInput, savedKeyInput_);
        BattleVideoState = savedVideo_;
        std::memcpy(EmuMemory::Vram(), savedVram_.data(), kEmuVramSize);
        EmuEndFrameHook = nullptr;
        EmuSetSpriteGroupTable(nullptr, 0);
        NBtlClearEffectHookState();
        AnimOpcodeTest::TearDown();
    }
    void Run(std::initializer_list<std::string_view> lines) {
        const auto script = AssembleAnimScript(lines);
        ASSERT_TRUE(script.ok()) << script.error;
        PlaceScript(kScript, script.bytes);
        SetPointer(kScript);
        RunCommand0(kSlot);
    }
    // Runs one opcode line (`length` bytes with its operands) with known flags and zero
    // source; checks that they and the value stack come back as they were and that the
    // pointer ends on the next command.
    void RunKeepingFlags(std::string_view line, uint32_t length) {
        EmuFlags = 3;
        EmuZeroSource = 0x1234;
        const uint32_t depth = EmuValueStackIndex();
        Run({line});
        EXPECT_EQ(EmuFlags, 3u) << line;
        EXPECT_EQ(EmuZeroSource, 0x1234u) << line;
        EXPECT_EQ(EmuValueStackIndex(), depth) << line;
        EXPECT_EQ(PointerOffset(), kScript + 1 + length) << line;  // after the command byte
    }

private:
    EmuSpriteGroupState savedGroup_{};
    WindowStripState savedStrip_{};
    EmuKeyStateRecord savedKeys_{};
    uint16_t savedKeyInput_ = 0;
    BattleVideoStateRecord savedVideo_{};
    std::vector<uint8_t> savedVram_;
};

// 0x98 writes its edges into lines 32-150 of the second window buffer; lines 0-31 keep theirs.
TEST_F(NativeHookOpcodes, WindowEdgesOnTheLowerLinesOfTheSecondBuffer) {
    for (uint32_t k = 0; k < 151; ++k) SetW(kSecondWindowBuffer + 4 * k + 2, 0x5A5A);
    RunKeepingFlags("op 98 00 FF", 3);
    EXPECT_EQ(B(0x02000010), 0x00);
    EXPECT_EQ(B(0x02000011), 0xFF);
    for (uint32_t k = 0; k < 151; ++k)
        EXPECT_EQ(W(kSecondWindowBuffer + 4 * k + 2), k < 32 ? 0x5A5A : 0xFF00) << "line " << k;
}

// 0x8F copies the saved character tiles back into video memory once, only while a copy is
// saved.
TEST_F(NativeHookOpcodes, CharacterTilesComeBackOnlyWhileSaved) {
    constexpr uint32_t kBgTiles = 0x06001000, kObjectTiles = 0x06010000;
    constexpr uint32_t kSavedBgTiles = 0x0202B900, kSavedObjectTiles = 0x0202D900;
    SetB(kSavedBgTiles, 0xA1);
    SetB(kSavedObjectTiles, 0xB2);
    SetB(kBgTiles, 0x11);
    SetB(kObjectTiles, 0x22);
    BattleVideoState.tilesSaved = 0;
    RunKeepingFlags("op 8F", 1);
    EXPECT_EQ(B(kBgTiles), 0x11) << "nothing saved, nothing copied";
    EXPECT_EQ(B(kObjectTiles), 0x22);

    BattleVideoState.tilesSaved = 1;
    RunKeepingFlags("op 8F", 1);
    EXPECT_EQ(B(kBgTiles), 0xA1);
    EXPECT_EQ(B(kObjectTiles), 0xB2);
    EXPECT_EQ(BattleVideoState.tilesSaved, 0);
}

// 0x9E splits the object tile rows: for half h and row r the four 64-byte pieces 128 bytes
// apart from 0x06010000 + 64h + 1024r land side by side from 0x06010200 + 2048h + 1024r.
TEST_F(NativeHookOpcodes, ObjectTileRowsSplit) {
    struct Piece {
        uint32_t from, to;
    };
    const Piece pieces[] = {{0x06010000, 0x06010200},
                            {0x06010000 + 128 * 3 + 63, 0x06010200 + 64 * 3 + 63},
                            {0x06010000 + 64 + 1024 + 128 * 2, 0x06010200 + 2048 + 1024 + 64 * 2}};
    uint8_t mark = 0xC0;
    for (const Piece& p : pieces) SetB(p.from, mark++);
    RunKeepingFlags("op 9E", 1);
    mark = 0xC0;
    for (const Piece& p : pieces) EXPECT_EQ(B(p.to), mark++) << p.from;
}

// 0x9D: the effect's blend coefficients into battle lines 0-118 of both window buffers, and
// kept for the colour maths (the end of the effect puts the usual word back).
TEST_F(NativeHookOpcodes, BlendCoefficientsIntoEveryBattleLineOfBothBuffers) {
    const uint16_t saved = BattleDisplayFlags.defaultBlendAlpha;
    constexpr uint32_t kBlendCoefficients = 18;  // byte offset in a 24-byte window line record
    for (uint32_t buffer : {kEmuWindowTableA, kEmuWindowTableB})
        for (uint32_t line = 0; line < kEmuLineCount; ++line) EmuMapWrite16(buffer + 24 * line + kBlendCoefficients, 0x5A5A);
    RunKeepingFlags("op 9D BEEF", 3);
    EXPECT_EQ(BattleDisplayFlags.defaultBlendAlpha, 0xBEEF);
    for (uint32_t buffer : {kEmuWindowTableA, kEmuWindowTableB}) {
        for (uint32_t line = 0; line < kEmuLineCount; ++line)
            ASSERT_EQ(EmuMapRead16(buffer + 24 * line + kBlendCoefficients), line < 119 ? 0xBEEF : 0x5A5A) << line;
    }
    BattleDisplayFlags.defaultBlendAlpha = saved;
}

// The routine not built natively yet sees its operand in A, with the zero source and the
// flags pushed (two more values on the stack) while it runs.
TEST_F(NativeHookOpcodes, OperandsReachTheNativeRoutinesInsideTheValueStackBrackets) {
    PendingSetAction("NBtlSelectLineEffect", Record);
    EmuPushValue(0);
    EmuPushValue(0);
    const uint32_t inside = EmuValueStackIndex();  // two values deeper
    EmuPopValue();
    EmuPopValue();

    RunKeepingFlags("op 9F 00", 2);
    EXPECT_EQ(g_seen.a, 0x0000);
    EXPECT_EQ(g_seen.stackDepth, inside);
    RunKeepingFlags("op 9F 83", 2);
    EXPECT_EQ(g_seen.a, 0x0083);
    EXPECT_EQ(g_seen.calls, 2);
}

// The state bytes: 0xA1 stops the mode-7 strip, 0xA3 counts with wrap.
TEST_F(NativeHookOpcodes, StateBytes) {
    WindowStrip.enabled = 1;
    RunKeepingFlags("op A1", 1);
    EXPECT_EQ(WindowStrip.enabled, 0);

    NBtlEffectCounter = 0xFF;
    RunKeepingFlags("op A3", 1);
    EXPECT_EQ(NBtlEffectCounter, 0x00);
    RunKeepingFlags("op A3", 1);
    EXPECT_EQ(NBtlEffectCounter, 0x01);
}

// 0xA7's byte puts the figures at fixed priorities over an effect: while it is non-zero the
// party figures take priority 3 and the monster pieces priority 2; 0 gives them their own
// again, and so does the battle display's entry.
TEST_F(NativeHookOpcodes, A7SetsTheFiguresPriorities) {
    BattleDisplayStateKeeper display;
    const BattleSpriteListState list = BattleSpriteList;
    const uint8_t override = figurePriorityOverride;
    figurePriorityOverride = 0;
    // Party member 0: own attribute bits 0x02, shadow attribute priority 1.
    SetB(0x0200618F, 0x02);
    SetB(0x02006190, 0x10);
    // Monster 0: raised (priority 3), one piece.
    SetB(0x020080B0, 0x31);
    SetB(0x020080BC, 0xFF);
    SetB(0x0200888D, 1);
    SetB(0x020088A6, 0);
    // Sprite priorities of the party figure's first piece and the monster's piece.
    auto priorities = [] {
        BattleSpriteList.count = 0;
        SetB(0x02000071, 16);
        EmuSetA(0);
        NBtlEmitPartyFigure();
        SetB(0x02000060, 20);
        NBtlEmitMonsterPieces();
        return std::vector<int>{B(0x02000300 + 4 * 16 + 3) >> 4 & 3, B(0x02000300 + 4 * 20 + 3) >> 4 & 3};
    };
    ASSERT_EQ(priorities(), (std::vector<int>{1, 3})) << "their own";
    RunKeepingFlags("op A7 42", 2);
    EXPECT_EQ(priorities(), (std::vector<int>{3, 2}));
    RunKeepingFlags("op A7 00", 2);
    EXPECT_EQ(priorities(), (std::vector<int>{1, 3}));
    RunKeepingFlags("op A7 01", 2);
    EXPECT_EQ(priorities(), (std::vector<int>{3, 2}));
    NBtlEnterBattleDisplay();
    EXPECT_EQ(priorities(), (std::vector<int>{1, 3})) << "a new battle starts without it";
    BattleSpriteList = list;
    figurePriorityOverride = override;
}

// 0xA0 starts the strip on the subject with the operand as its form byte.
TEST_F(NativeHookOpcodes, ModeSevenStripOnTheSubject) {
    SetB(0x02002C6E, 0x80);  // the action display record: a monster subject ...
    SetB(0x02002C6F, 0x05);  // ... figure 5
    Run({"op A0 01"});
    EXPECT_EQ(WindowStrip.figure, 0x85);
    EXPECT_EQ(WindowStrip.isStatic, 1);
    EXPECT_EQ(WindowStrip.enabled, 1);
    EXPECT_EQ(NBtlLineEffectParam, 0x3C);
    EXPECT_EQ(B(0x02000010), 0x85);
    EXPECT_EQ(B(0x02000011), 0x01);
    EXPECT_EQ(PointerOffset(), kScript + 3);
}

// 0xA5 starts the special effect of its operand for the current slot and keeps Y; 0xA6
// steps it and 255 ends it.
TEST_F(NativeHookOpcodes, SpecialEffectStartsStepsAndEnds) {
    static const EmuSpriteGroup groups[3] = {};
    EmuSetSpriteGroupTable(groups, 3);
    EmuSpriteGroupRun.kind = kEmuSpriteGroupNone;
    const uint32_t depth = EmuValueStackIndex();
    Run({"op A5 82"});
    EXPECT_EQ(EmuValueStackIndex(), depth);
    EXPECT_EQ(EmuGetY(), 1);
    EXPECT_EQ(EmuSpriteGroupRun.kind, 2);
    EXPECT_EQ(EmuSpriteGroupRun.mirror, 1);
    EXPECT_EQ(PointerOffset(), kScript + 3);

    RunKeepingFlags("op A6 05", 2);
    EXPECT_EQ(EmuSpriteGroupRun.offset, 5);
    RunKeepingFlags("op A6 FF", 2);
    EXPECT_EQ(EmuSpriteGroupRun.kind, kEmuSpriteGroupNone);
}

// 0x9C ends frames until B is newly pressed: a B held from before does not count, a release
// and a new press does, and the opcode returns on that frame. The frames come from a source
// that treats input as a battle host frame does: the VBlank work converts the key register,
// which stays released, and the keys reach the logical buttons (Backspace is cancel, the
// B button; Return is confirm, the A button).
std::vector<std::vector<SDL_Scancode>> g_keysByFrame;
size_t g_frame = 0;
int BattleInputFrame() {
    if (g_frame >= g_keysByFrame.size()) throw std::runtime_error("the wait did not end");
    EmuUpdateKeys();
    EmuMapWrite16(kEmuKeyInput, 0xFFFF);
    HoldKeys(g_keysByFrame[g_frame++]);
    return 1;
}

TEST_F(NativeHookOpcodes, WaitForANewPressOfB) {
    constexpr SDL_Scancode kB = SDL_SCANCODE_BACKSPACE, kA = SDL_SCANCODE_RETURN;
    const KeyboardSlotsInUse keyboard({{0, kA}, {1, kB}});
    HoldKeys({kB});  // pressed on the frame before the wait
    g_keysByFrame = {{kB}, {kB, kA}, {}, {kA}, {kB, kA}, {kB}};
    g_frame = 0;
    EmuEndFrameHook = &BattleInputFrame;
    RunKeepingFlags("op 9C 5A", 2);
    EXPECT_EQ(g_frame, 5u);
}

}  // namespace native_hook_opcodes_test
