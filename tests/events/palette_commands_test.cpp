// The palette and tint commands 0x50-0x57, 0x60 and 0x61 run from assembled scripts: the
// ranges they choose, how their runs end, the records they hand the renderer and the blend
// entries that carry command 0x50's look.
#include <vector>

#include "event_test_support.h"
#include "game/events/palette_commands.h"
#include "render/blend.h"
#include "render/field_picture.h"
#include "support/rom_image.h"

namespace palette_commands_test {

namespace {

// Both palettes hold 256 two-byte colours, so each takes 0x200 bytes and the current one directly
// follows the reference. The first word past both is 0x02007600, which several tests use as a
// guard.
constexpr uint32_t kReference = 0x02007200;
constexpr uint32_t kCurrent = 0x02007400;

// A flat copy of a renderer record that can be compared and printed. What a to e hold depends on
// the type, and fields that a type does not use stay 0.
struct Queued {
    int type, a, b, c, d, e;
    uint32_t source;
    bool operator==(const Queued&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Queued& r) {
    return o << "{" << r.type << "," << r.a << "," << r.b << "," << r.c << "," << r.d << "," << r.e << ",0x"
             << std::hex << r.source << std::dec << "}";
}

// Empties the ring while converting its records, so a second call returns only what was queued
// since. Set-up uses it to throw away leftovers.
std::vector<Queued> Drain(PaletteRing& ring) {
    std::vector<Queued> out;
    PaletteCommand cmd;
    while (GfxTakePaletteCommand(ring, cmd)) {
        // The parameter is one storage read in different ways: type 3 as a single value, type 4 as
        // two halves, and the other types as three bytes. Reading it in the wrong shape would give
        // meaningless fields.
        if (cmd.type == 3)
            out.push_back({3, int(cmd.param.value), 0, 0, cmd.d, cmd.e, cmd.source});
        else if (cmd.type == 4)
            out.push_back({4, cmd.param.halves[0], cmd.param.halves[1], 0, 0, 0, cmd.source});
        else
            out.push_back({cmd.type, cmd.param.bytes[0], cmd.param.bytes[1], cmd.param.bytes[2], cmd.d, cmd.e,
                           cmd.source});
    }
    return out;
}

// Fixture that also resets renderer state: the two palette rings, the blend entries and the screen
// tint. Tests compare whole rings and entry lists, so a leftover from another test would make them
// fail.
class PaletteCommands : public EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        EmuMapWrite16(0x02000002, 0xFFFF);
        Drain(GfxFieldPaletteQueue());
        Drain(GfxSlotPaletteQueue());
        EmuCreateBlendManager();
        EmuGetBlendManager()->Clear();
        SetTintChange(0, 0, 0);
    }
    void TearDown() override {
        EmuGetBlendManager()->Clear();
        SetTintChange(0, 0, 0);
        EventTest::TearDown();
    }
    // What the renderer's screen tint last changed by, per channel.
    static void SetTintChange(int16_t red, int16_t green, int16_t blue) {
        int16_t* previous = GfxScreenTintPrevious();
        FieldTint& tint = GfxScreenTint();
        const int16_t change[3] = {red, green, blue};
        for (int i = 0; i < 3; ++i) {
            // With the previous value at 0, the change the renderer last made equals the delta
            // itself, so the arguments can be read directly as rises and falls.
            previous[i] = 0;
            tint.delta[i] = change[i];
        }
    }
    static uint16_t W(uint32_t a) { return EmuMapRead16(a); }
    static void SetW(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }
    static void FillPalettes(uint16_t reference, uint16_t current) {
        for (uint32_t i = 0; i < 256; ++i) {
            SetW(kReference + 2 * i, reference);
            SetW(kCurrent + 2 * i, current);
        }
    }
    static std::vector<uint16_t> Current() {
        std::vector<uint16_t> out;
        for (uint32_t i = 0; i < 256; ++i) out.push_back(W(kCurrent + 2 * i));
        return out;
    }
    static const std::vector<cBlendSmartPhone*>& Entries() { return EmuGetBlendManager()->Entries(); }
    // The script below ends with a byte that would show if the run went on.
    static void RunOnce() { EXPECT_EQ(EvtRunEventScript(), 0); }
};

// Argument 0x5F splits into 010, 111 and 11: operation 2, all three components, level 3. These are
// the 2, 7 and 3 in the expected record.
TEST_F(PaletteCommands, StepOverColours4To119EndsTheRunAndLeavesARecord) {
    FillPalettes(0, 0x0000);
    Load("50 5F\n5B");  // index 2: fill white
    // A marker: 0x5B sets this byte to 0, so 0x33 surviving means that the run stopped before it.
    wram::kFadeControl.Set(0x33);
    RunOnce();
    EXPECT_EQ(Pointer(), kScriptBase + 2);
    EXPECT_EQ(wram::kFadeControl.Get(), 0x33);  // 0x5B did not run
    const std::vector<uint16_t> c = Current();
    for (uint32_t i = 0; i < 256; ++i) EXPECT_EQ(c[i], i >= 4 && i <= 119 ? 0x7FFF : 0) << i;
    EXPECT_TRUE(Entries().empty());
    // The record holds colour numbers with an exclusive end, 4 and 120, while the two range bytes
    // hold the same limits doubled into byte offsets, 0x08 and 0xF0.
    EXPECT_EQ(Drain(GfxFieldPaletteQueue()), (std::vector<Queued>{{1, 2, 7, 3, 4, 120, kScriptBase}}));
    EXPECT_EQ(Byte(0x020000DF), 0x08);
    EXPECT_EQ(Byte(0x020000E0), 0xF0);
}

TEST_F(PaletteCommands, StepOperationsOneThreeFourAndSixMoveTheLookIntoBlendEntries) {
    // The renderer's tint last rose in red and blue and fell in green.
    SetTintChange(12, -4, 3);
    FillPalettes(0x0C63, 0x1084);  // reference (3,3,3), current (4,4,4)
    // This snapshot must hold after each of the four steps: these operations show their effect
    // through blend entries and leave the current palette as it was.
    const std::vector<uint16_t> before = Current();
    Load("50 3F\n"   // 1: raise to the target -> additive entry, red and blue
         "50 7F\n"   // 3: lower to the reference -> removes it
         "50 9C\n"   // 4: lower to the target -> subtractive entry, green, with the palette
         "50 DF\n"); // 6: raise to the reference -> removes it
    // Command 0x50 ends its run, so each call performs exactly one of the four steps, and the
    // state between them can be checked.
    RunOnce();
    EXPECT_EQ(Current(), before);
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Entries()[0]->type, cBlend::kAdditive);
    // Only the direction of the change counts: red rose by 12 and blue by 3, yet both get the same
    // single colour step. Green fell, so it adds nothing.
    EXPECT_FLOAT_EQ(Entries()[0]->r, kBlendColourStep);
    EXPECT_FLOAT_EQ(Entries()[0]->g, 0.0f);
    EXPECT_FLOAT_EQ(Entries()[0]->b, kBlendColourStep);
    EXPECT_EQ(Entries()[0]->table[7], 0);  // no line table

    RunOnce();
    EXPECT_EQ(Current(), before);
    EXPECT_TRUE(Entries().empty());

    RunOnce();
    EXPECT_EQ(Current(), before);
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Entries()[0]->type, cBlend::kSubtractive);
    EXPECT_FLOAT_EQ(Entries()[0]->r, 0.0f);
    // Green is the only channel that fell, so it is the only one the subtractive entry carries.
    EXPECT_FLOAT_EQ(Entries()[0]->g, kBlendColourStep);
    EXPECT_EQ(Entries()[0]->table[7], 0x1084);  // the palette as restored

    RunOnce();
    EXPECT_EQ(Current(), before);
    EXPECT_TRUE(Entries().empty());
    EXPECT_EQ(Pointer(), kScriptBase + 8);
    // Each step still queues its record, even though no palette colour changed.
    EXPECT_EQ(Drain(GfxFieldPaletteQueue()).size(), 4u);
}

// The operands are first and last colour, both inclusive, within one half. They become byte
// offsets with an exclusive end: last colour 5 gives (5 + 1) * 2 = 0x0C, and 0x7F gives 0x100,
// which wraps to 0 in a byte and still means the end of the half.
TEST_F(PaletteCommands, RangeStepsChooseTheirColoursWithinTheirHalf) {
    struct Case {
        const char* script;
        uint8_t start, end;
        uint32_t first, last;  // colours that change
        Queued record;
        bool slotRing;
    } const cases[] = {
        {"51 5F 00 7F", 0x00, 0x00, 0, 127, {2, 2, 7, 3, 0, 0, kScriptBase}, false},
        {"51 5F 10 7F", 0x20, 0x00, 16, 127, {2, 2, 7, 3, 16, 0, kScriptBase}, false},
        {"51 5F 03 05", 0x06, 0x0C, 3, 5, {2, 2, 7, 3, 3, 6, kScriptBase}, false},
        {"52 5F", 0x00, 0x00, 128, 255, {5, 2, 7, 3, 0, 0, kScriptBase}, true},
        {"53 5F 00 0F", 0x00, 0x20, 128, 143, {6, 2, 7, 3, 0, 16, kScriptBase}, true},
    };
    for (const Case& c : cases) {
        FillPalettes(0, 0);
        Load(std::string(c.script) + "\nFF");
        RunOnce();
        // 0x51 and 0x53 carry two range bytes after the colour byte and are four bytes long; 0x52
        // takes the whole second half and is two.
        EXPECT_EQ(Pointer(), kScriptBase + (c.script[1] == '1' || c.script[1] == '3' ? 4 : 2)) << c.script;
        EXPECT_EQ(Byte(0x020000DF), c.start) << c.script;
        EXPECT_EQ(Byte(0x020000E0), c.end) << c.script;
        const std::vector<uint16_t> colours = Current();
        for (uint32_t i = 0; i < 256; ++i)
            ASSERT_EQ(colours[i], i >= c.first && i <= c.last ? 0x7FFF : 0) << c.script << " colour " << i;
        const std::vector<Queued> field = Drain(GfxFieldPaletteQueue());
        const std::vector<Queued> slot = Drain(GfxSlotPaletteQueue());
        // Record limits count within the half, so 0x53 changing colours 128 to 143 reports 0 to
        // 16. Its records and those of 0x52 go to the slot ring.
        EXPECT_EQ(c.slotRing ? slot : field, std::vector<Queued>{c.record}) << c.script;
        EXPECT_TRUE((c.slotRing ? field : slot).empty()) << c.script;
        EXPECT_TRUE(Entries().empty());  // only 0x50 uses the blend layers
    }
}

// The level byte decides the outcome. At 0 a new tint starts and the current mode and its
// companion byte are saved; otherwise the earlier saves are kept, and 0x56 and 0x57 only make the
// running tint fall.
TEST_F(PaletteCommands, TintCommandsSetTheTintBytes) {
    struct Case {
        const char* what;
        const char* script;
        uint8_t level;  // 0x0200004D before
        // 0x4B speed, 0x4D level, 0x4E mode, 0x4F saved mode, 0x52, 0x53, 0x54 target after
        uint8_t after[7];
    } const cases[] = {
        {"end", "54", 0x40, {0, 0, 0x11, 0x11, 0x22, 0x22, 0x66}},
        {"flash", "55 E7", 0, {8, 0xF8, 0x01, 0x01, 0x02, 0x02, 0xE0}},
        {"flash over a tint keeps the saves", "55 E7", 0x40, {8, 0xF8, 0x01, 0x11, 0x02, 0x22, 0xE0}},
        {"add", "56 47", 0, {0x81, 0, 0x01, 0x01, 0x02, 0x02, 0x5F}},
        {"add over a tint lets it fall", "56 47", 0x40, {0x05, 0x40, 0x01, 0x11, 0x02, 0x22, 0x66}},
        {"subtract", "57 47", 0, {0x81, 0, 0x81, 0x01, 0x02, 0x02, 0x5F}},
        {"subtract over a tint lets it fall", "57 47", 0x40, {0x05, 0x40, 0x01, 0x11, 0x02, 0x22, 0x66}},
    };
    for (const Case& c : cases) {
        // The top bit is set so that its removal can be seen: letting a tint fall turns 0x85 into
        // 0x05 and leaves level and target alone.
        EmuMapWriteByte(0x0200004B, 0x85);
        EmuMapWriteByte(0x0200004D, c.level);
        // Current and saved values differ, 0x01 against 0x11 and 0x02 against 0x22, so a copy in
        // the wrong direction would show.
        EmuMapWriteByte(0x0200004E, 0x01);
        EmuMapWriteByte(0x0200004F, 0x11);
        EmuMapWriteByte(0x02000052, 0x02);
        EmuMapWriteByte(0x02000053, 0x22);
        EmuMapWriteByte(0x02000054, 0x66);
        Load(std::string(c.script) + "\n5B\nFF");
        wram::kFadeControl.Set(0x33);
        RunOnce();
        EXPECT_EQ(wram::kFadeControl.Get(), 0) << c.what;  // the run went on to 0x5B
        const uint32_t at[7] = {0x0200004B, 0x0200004D, 0x0200004E, 0x0200004F, 0x02000052, 0x02000053, 0x02000054};
        for (int i = 0; i < 7; ++i) EXPECT_EQ(Byte(at[i]), c.after[i]) << c.what << " byte " << std::hex << at[i];
    }
}

TEST_F(PaletteCommands, PaletteRowsComeFromTheRomTable) {
    RomImageSandbox rom;
    // Plants the 32 bytes of row 5, sixteen colours of two bytes each, with every byte different
    // so that a shifted copy is caught.
    for (uint32_t i = 0; i < 32; ++i) EmuMemory::Rom()[0x6FD986 + i] = static_cast<uint8_t>(0x40 + i);
    FillPalettes(0x1111, 0x2222);
    Load("60 02 05\n60 10 05\n5B\nFF");
    wram::kFadeControl.Set(0x33);
    RunOnce();
    EXPECT_EQ(wram::kFadeControl.Get(), 0);
    EXPECT_EQ(Pointer(), kScriptBase + 7);
    for (uint32_t i = 0; i < 16; ++i) {
        // Colours are stored low byte first, so the first pair, 0x40 and 0x41, reads as 0x4140.
        const uint16_t word = static_cast<uint16_t>((0x41 + 2 * i) << 8 | (0x40 + 2 * i));
        // Row 2 starts 2 * 32 = 0x40 bytes in, and the command writes it to both the reference and
        // the current palette.
        EXPECT_EQ(W(0x02007240 + 2 * i), word);
        EXPECT_EQ(W(0x02007440 + 2 * i), word);
    }
    // The colours just before and just after the row keep their fill, so exactly sixteen were
    // written.
    EXPECT_EQ(W(0x0200723E), 0x1111);
    EXPECT_EQ(W(0x02007260), 0x1111);
    EXPECT_EQ(W(0x02007460), 0x2222);
    // Row 16 would land past the palettes: no colour and no record.
    EXPECT_EQ(W(0x02007600), 0);
    // Two commands ran but only the valid one left a record, holding destination row 2 and source
    // row 5.
    EXPECT_EQ(Drain(GfxFieldPaletteQueue()), (std::vector<Queued>{{4, 2, 5, 0, 0, 0, 0}}));
}

// The grey is the reference colour's three components summed and divided by 3, then written only
// to the components in the mask. For 0x001F that is 31 / 3 = 10: mask 1 gives 0x000A in red, mask
// 2 gives 0x0140 in green.
TEST_F(PaletteCommands, GreyKeepsTheMaskedComponentsOfTheAverage) {
    struct Case {
        const char* script;
        uint16_t reference;
        uint32_t first, last;
        uint16_t expected;
    } const cases[] = {
        {"61 07 00 00", 0x7FFF, 0, 0, 0x7FFF},
        {"61 01 00 00", 0x001F, 0, 0, 0x000A},
        {"61 02 05 09", 0x001F, 5, 9, 0x0140},
        {"61 06 80 8F", 0x1CE7, 128, 143, 0x1CE0},  // (7 + 7 + 7) / 3 = 7, green and blue
        {"61 09 10 10", 0x001F, 16, 16, 0x000A},    // index 9 reads as 1
        {"61 07 00 FE", 0x0C63, 0, 254, 0x0C63},
    };
    for (const Case& c : cases) {
        // The current palette gets an unrelated 0x5555, so a result computed from it instead of
        // from the reference would be wrong.
        FillPalettes(c.reference, 0x5555);
        Load(std::string(c.script) + "\n5B\nFF");
        RunOnce();
        EXPECT_EQ(Pointer(), kScriptBase + 5) << c.script;
        const std::vector<uint16_t> colours = Current();
        for (uint32_t i = 0; i < 256; ++i)
            ASSERT_EQ(colours[i], i >= c.first && i <= c.last ? c.expected : 0x5555) << c.script << " colour " << i;
        const std::vector<Queued> records = Drain(GfxFieldPaletteQueue());
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].type, 3);
        EXPECT_EQ(records[0].d, int(c.first));
        // Unlike the step records, the end here is the last colour itself, not one past it.
        EXPECT_EQ(records[0].e, int(c.last));
    }
    // The divider holds the last division.
    EXPECT_EQ(W(0x03007214), 3);
}

// A last colour below the first is refused, and so is a last colour of 0xFF, which makes 0xFE the
// highest accepted. A refused command still consumes its operands and the script goes on.
TEST_F(PaletteCommands, GreyRangesThatWouldRunPastThePalettesChangeNothing) {
    for (const char* script : {"61 07 05 04", "61 07 09 02", "61 07 00 FF"}) {
        FillPalettes(0x7FFF, 0x5555);
        // A guard in the first word after the palettes, which a fill that ran too far would
        // overwrite first.
        SetW(0x02007600, 0x5555);
        Load(std::string(script) + "\n5B\nFF");
        wram::kFadeControl.Set(0x33);
        RunOnce();
        EXPECT_EQ(Pointer(), kScriptBase + 5) << script;
        EXPECT_EQ(wram::kFadeControl.Get(), 0) << script;
        const std::vector<uint16_t> colours = Current();
        for (uint32_t i = 0; i < 256; ++i) ASSERT_EQ(colours[i], 0x5555) << script << " colour " << i;
        EXPECT_EQ(W(0x02007600), 0x5555);
        EXPECT_TRUE(Drain(GfxFieldPaletteQueue()).empty()) << script;
    }
}

}  // namespace

}  // namespace palette_commands_test
