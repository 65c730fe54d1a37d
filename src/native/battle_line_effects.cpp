// The battle screen's per-line effects. The game drove its battle picture with line
// transfers (scroll tables), window shapes and colour maths line by line; here the line
// builder writes the same effects into the machine's line tables once a battle frame,
// after the scroll tables that those transfers read have been refreshed:
//   NBtlBuildScrollTables, then NBtlBuildBattleLines (window, display-control, layer and
//   scroll lines of the buffers being written this frame).
// The screen shows the game's lines 32 and below: battle lines 0-23 hold the message
// band (or the top of the battle area), 24-118 the battle area, 119-159 the bottom area.
#include "native/battle_line_effects.h"

#include <algorithm>
#include <cstdint>

#include "machine/bank.h"
#include "machine/cpu_state.h"
#include "machine/display_regs.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/battle_display.h"
#include "native/byte_sine.h"
#include "ui/mes_line_buffer.h"
#include "wram/battle.h"
#include "wram/native.h"

// Turns the battle's emulated memory, register shadows and effect switches into per-line records
// for the screen. Set-up fills both copies of the line tables, and each frame then rewrites just
// the copy being built, so bottom-area layer words and colour-maths values last until something
// replaces them. Within a frame the window lines come first, because the effect modes applied with
// the layer lines overwrite or add to them. The scroll lines come from walking the game's transfer
// tables into a scratch array shared by the channels. Effect switches change only shared state,
// which takes effect at the next build.
BattleLineEffectStateRecord BattleLineEffectState = {};
BattleColourEffectOverrideRecord BattleColourEffectOverride = {};

namespace {

// Halfword offsets inside a line's layer record (from BG0's control) and window record
// (from window 0's horizontal bounds).
constexpr uint32_t kBg0Cnt = 0, kBg1Cnt = 2, kBg2Cnt = 4, kBg3Cnt = 6;
constexpr uint32_t kBg0X = 8, kBg1X = 12, kBg2X = 16, kBg3X = 20;
constexpr uint32_t kLayerRecordMin = 24;
constexpr uint32_t kWin0H = 0, kWin0V = 4, kWinIn = 8, kWinOut = 10, kMosaic = 12;
constexpr uint32_t kBldCnt = 16, kBldAlpha = 18, kBldY = 20;

constexpr uint32_t kLines = kEmuLineCount;
constexpr uint32_t kBandLines = 24;        // the message band at the top
constexpr uint32_t kBattleLinesEnd = 119;  // the battle area ends above the bottom area
constexpr uint32_t kBottomEdgeLine = 155;
constexpr uint32_t kFirstShownGameLine = 32;
constexpr uint32_t kScrollX = 8, kScrollY = 32;  // the handheld picture inside the game's

// The per-frame builder adds this to BG2 alone; the words written by NBtlFillBattleLineTables do
// not have it.
constexpr uint16_t kMosaicBit = 0x40;
constexpr uint16_t kPriorityBits = 3;
constexpr uint16_t kMode7Bg3 = 0xC280;
constexpr uint8_t kModeOn = 0x80;
constexpr uint8_t kSlidingWindowNone = 255;

// ---- layer words ------------------------------------------------------------------------------

// A layer control word from a map-setting byte, a tile base (0-7) and a priority.
uint16_t LayerWord(uint32_t map, uint32_t tileBase, uint32_t priority) {
    // The low two bits of the map byte move to bits 14-15 and its upper six to bits 8-13; the cast
    // drops what map << 14 pushes higher. Map 0x59, tile base 3 and priority 1 give 0x4000 |
    // 0x1600 | 0x0C | 1 = 0x560D.
    return static_cast<uint16_t>(map << 14 | (map >> 2) << 8 | (tileBase & 7) << 2 | (priority & kPriorityBits));
}
uint16_t WithPriority(uint16_t word, uint32_t priority) {
    return static_cast<uint16_t>((word & ~kPriorityBits) | (priority & kPriorityBits));
}

// The layer priorities: the machine keeps them by handheld background (BG0 first).
uint8_t& Priority(int bg) { return EmuDisplayDefaults.bgPriority[bg]; }
// The arguments run BG1, BG2, BG3, BG0, the order of the fields in the game's packed priority
// byte, not the order of the array.
void SetPriorities(uint32_t bg1, uint32_t bg2, uint32_t bg3, uint32_t bg0) {
    Priority(1) = static_cast<uint8_t>(bg1);
    Priority(2) = static_cast<uint8_t>(bg2);
    Priority(3) = static_cast<uint8_t>(bg3);
    Priority(0) = static_cast<uint8_t>(bg0);
}

uint32_t Bits1To3(const EmuByte& b) { return (b.Get() >> 1) & 7; }
bool Mode7() { return (wram::kBtlShadowBgMode.Get() & 7) == 7; }

// Control words worked out once per build and then written to many lines. bg1Alternate uses the
// bottom area's tile base and serves the message band.
struct LayerWords {
    uint16_t bg1, bg1Alternate, bg2, bg3, bg0;
};

// The battle area's words; bg2 without the mosaic bit (the builder adds it).
LayerWords BattleWords() {
    LayerWords w{};
    // One byte holds two tile bases: bits 1-3 for BG1 and bits 5-7 for BG2.
    const uint32_t tiles = wram::kBattleBg12TileBase.Get();
    w.bg1 = LayerWord(wram::kBtlShadowBg1Map.Get(), (tiles >> 1) & 7, Priority(1));
    w.bg1Alternate = LayerWord(wram::kBtlShadowBg1Map.Get(), Bits1To3(wram::kBtlShadowBottomTileBase), 0);
    w.bg2 = LayerWord(wram::kBtlShadowBg2Map.Get(), tiles >> 5, Priority(2));
    // In mode 7 the fixed word replaces both the map setting and Priority(3); its own priority
    // bits are 0.
    w.bg3 = Mode7() ? kMode7Bg3
                    : LayerWord(wram::kBtlShadowBg3Map.Get(), Bits1To3(wram::kBattleBg34TileBase), Priority(3));
    // BG0 repeats BG3's picture at the front priority, which is why the BG3 scroll writer also
    // fills BG0's scrolls.
    w.bg0 = WithPriority(w.bg3, 0);
    return w;
}

bool MessageShowing() { return UiMesWindowKind() != 0; }
bool SlidingWindow() { return EmuSlidingWindowKind != kSlidingWindowNone; }

// ---- line tables ------------------------------------------------------------------------------

struct Buffers {
    uint32_t layer, window, display, stride;
    // Layer records are spaced by the run-time record size, so this address is valid only after
    // Current or Both has answered true. Window records have a fixed size and do not depend on
    // that answer.
    uint32_t Layer(uint32_t line, uint32_t offset) const { return layer + stride * line + offset; }
    uint32_t Window(uint32_t line, uint32_t offset) const { return window + kEmuWindowRecordSize * line + offset; }
};

// The buffers written this frame; false while the layer records are too short for the
// scrolls (another screen changed the record size).
bool Current(Buffers& b) {
    // Filled in even when the answer is false, so callers that touch only display or window lines
    // may ignore the result.
    b = {EmuLineTables.scrollBuffer, EmuLineTables.windowBuffer, EmuLineTables.dispcntBuffer, EmuLineTables.recordSize};
    return b.stride >= kLayerRecordMin && b.stride <= kEmuScrollRecordMax;
}
// Gives both copies of the tables, for values that must persist whichever copy is built next. As
// with Current, the addresses are set even when the answer is false.
bool Both(Buffers (&b)[2]) {
    const uint32_t stride = EmuLineTables.recordSize;
    b[0] = {kEmuScrollTableA, kEmuWindowTableA, kEmuDispcntTableA, stride};
    b[1] = {kEmuScrollTableB, kEmuWindowTableB, kEmuDispcntTableB, stride};
    return stride >= kLayerRecordMin && stride <= kEmuScrollRecordMax;
}

void Put(uint32_t address, uint32_t value) { EmuMapWrite16(address, value); }
// Reads the halfword back first, so the line's base value must already have been written this
// frame.
void Or(uint32_t address, uint32_t bits) { EmuMapWrite16(address, EmuMapRead16(address) | bits); }

void PutInsideOutside(const Buffers& b, uint32_t line, uint32_t inside, uint32_t outside) {
    Put(b.Window(line, kWinIn), inside);
    Put(b.Window(line, kWinOut), outside);
}

// ---- the window and blend modes on one line -----------------------------------------------------------

void Fade(const Buffers& b, uint32_t line) {
    PutInsideOutside(b, line, 0x3737, 0x1717);
    Put(b.Window(line, kBldCnt), 0x00C5);
    // Only the level goes to the register; bit 7 of the byte is the mode switch and is masked off.
    Put(b.Window(line, kBldY), BattleLineEffectState.fadeByte & 0x1F);
}

void HalfBlend(const Buffers& b, uint32_t line, uint16_t& bg1) {
    // Forces the priority bits to 2 whatever they were: bit 0 is cleared and bit 1 set. The change
    // goes back to the caller through the reference.
    bg1 = static_cast<uint16_t>((bg1 & 0xFFFE) | 2);
    PutInsideOutside(b, line, 0x3D3D, 0x3737);
    Put(b.Window(line, kBldAlpha), 0x0808);
}

// The first matching mode of a line; answers false when none is on.
bool SpecialMode(const Buffers& b, uint32_t line, uint16_t& bg1, uint32_t slidingOutside) {
    const BattleLineEffectStateRecord& st = BattleLineEffectState;
    // The order of the tests is the precedence: fade, wave, half blend, window split, sliding
    // window. Modes do not combine, so a fade hides a wave that is still switched on.
    if (st.fadeByte & kModeOn) {
        Fade(b, line);
    } else if (st.waveFlags & kModeOn) {
        NBtlWaveWindowLine(static_cast<int>(line), &bg1);
    } else if (st.halfBlend) {
        HalfBlend(b, line, bg1);
    } else if (st.windowSplit) {
        PutInsideOutside(b, line, 0x3D3D, 0x3737);
    } else if (SlidingWindow()) {
        // Adds to the outside word instead of replacing it. NBtlBuildWindowLines must have
        // rewritten that word this frame, or bits from an earlier frame would stay set.
        Or(b.Window(line, kWinOut), slidingOutside);
    } else {
        return false;
    }
    return true;
}

// ---- scrolls -------------------------------------------------------------------------------------

constexpr uint32_t kScratchEntries = 240;
// Lies above kLastWalkedLine, so it can never be the start of a real run and also serves as the
// starting value for std::min.
constexpr int kNoStaticRun = 224;
constexpr int kLastWalkedLine = 200;
constexpr uint32_t kScrollChannels = 3;

struct ScrollPair {
    uint16_t x, y;
};
// One (x, y) per line of the game's screen, filled from the line-transfer tables.
ScrollPair g_scratch[kScratchEntries] = {};

// Remembers what the static lines of one buffer already hold, so an unchanged run need not be
// written again. It is valid only while nothing else writes those scroll fields.
struct ScrollCache {
    int first;  // first static line; kNoStaticRun: none
    int count;
    uint16_t x, y;
};
// The static run last written, by layer (BG1, BG2, BG3) and parity.
ScrollCache g_scrollCache[3][2] = {{{kNoStaticRun, 0, 0, 0}, {kNoStaticRun, 0, 0, 0}},
                                   {{kNoStaticRun, 0, 0, 0}, {kNoStaticRun, 0, 0, 0}},
                                   {{kNoStaticRun, 0, 0, 0}, {kNoStaticRun, 0, 0, 0}}};

void StoreScratch(int line, uint32_t from) {
    if (line < 0 || static_cast<uint32_t>(line) >= kScratchEntries) return;
    g_scratch[line] = {EmuMapRead16(from), EmuMapRead16(from + 2)};
}

// Writes the scrolls of one layer (its x field at each offset, y after it) from the
// scratch, with the static run from e over n lines kept while it stays the same.
void WriteScrolls(int layer, const uint32_t* offsets, int fields, int e, int n) {
    Buffers b{};
    if (!Current(b)) return;
    auto put = [&](uint32_t line, uint32_t x, uint32_t y) {
        for (int f = 0; f < fields; ++f) {
            Put(b.Layer(line, offsets[f]), x);
            Put(b.Layer(line, offsets[f] + 2), y);
        }
    };
    auto fromScratch = [&](uint32_t first, uint32_t end) {
        for (uint32_t line = first; line < end; ++line) {
            const ScrollPair& p = g_scratch[line + kFirstShownGameLine];
            put(line, p.x + kScrollX, p.y + kScrollY);
        }
    };
    // The two buffers take turns and each keeps its own old lines, so each needs its own cache
    // entry.
    ScrollCache& cache = g_scrollCache[layer][EmuLineTables.selector & 1];
    const int s = static_cast<int16_t>(e - static_cast<int>(kFirstShownGameLine));
    const int m = s < 0 ? s + n : n;
    // With no visible static run, or a start outside the scratch, every line is written from the
    // scratch. The cache is cleared because those writes replace whatever run the buffer held.
    if (m <= 0 || e < 0 || static_cast<uint32_t>(e) >= kScratchEntries) {
        cache.first = kNoStaticRun;
        fromScratch(0, kLines);
        return;
    }
    const uint32_t start = static_cast<uint32_t>(std::clamp(s, 0, static_cast<int>(kLines)));
    const uint32_t end = static_cast<uint32_t>(std::min<int>(static_cast<int>(start) + m, kLines));
    fromScratch(0, start);
    // The whole run takes its scroll from its first entry; the walk stores no values for the run's
    // other lines.
    const uint16_t x = static_cast<uint16_t>(g_scratch[e].x + kScrollX);
    const uint16_t y = static_cast<uint16_t>(g_scratch[e].y + kScrollY);
    // All four values must match before the writes are skipped: a run that moved or changed length
    // covers different lines even when its scroll is the same.
    if (cache.first != e || cache.count != n || cache.x != x || cache.y != y) {
        cache = {e, n, x, y};
        for (uint32_t line = start; line < end; ++line) put(line, x, y);
    }
    fromScratch(end, kLines);
}

// Walks channel n's table into the scratch and writes the layer it targets.
void ScrollChannel(uint32_t n) {
    const uint32_t descriptor = kEmuDmaChannels + 16 * n;
    // The descriptor holds the target register at byte 1, the table address at bytes 2-3, the
    // table's bank at byte 4 and the bank of the indirect data at byte 7.
    const uint32_t target = EmuMapRead8(descriptor + 1);
    const uint32_t table = (EmuBankToRegionBase(EmuMapRead8(descriptor + 4)) & 0xFFFF0000u) | EmuMapRead16(descriptor + 2);
    const uint32_t indirect = EmuBankToRegionBase(EmuMapRead8(descriptor + 7));
    int line = 0, first = kNoStaticRun, count = 0;
    // An entry is three bytes: a count byte and a 16-bit pointer to scroll data in the indirect
    // bank.
    for (uint32_t entry = table; line <= kLastWalkedLine; entry += 3) {
        const uint32_t c = EmuMapRead8(entry);
        const int lines = static_cast<int>(c & 0x7F);
        // Tests the count without bit 7, so both 0x00 and 0x80 end the table.
        if (lines == 0) break;
        const uint32_t data = indirect + EmuMapRead16(entry + 1);
        // Bit 7 means a separate four-byte (x, y) pair for each line: 0x8A reads ten pairs, while
        // 0x0A reads one pair held for ten lines.
        if (c & 0x80) {
            for (int i = 0; i < lines; ++i) StoreScratch(line + i, data + 4 * static_cast<uint32_t>(i));
        } else {
            StoreScratch(line, data);
            // All held entries are merged into one run starting at the lowest line. Held entries
            // of 127 and 97 lines give first 0 and count 224.
            first = std::min(first, line);
            count += lines;
        }
        line += lines;
    }
    // A table that ends at once leaves the layer as it is.
    if (line == 0 || target < 13) return;
    // Registers come in x and y pairs from 13 up: 13 and 14 select BG1, 15 and 16 BG2, 17 and 18
    // BG3. The write must happen before the next channel is walked, because that walk reuses the
    // scratch.
    switch ((target - 13) >> 1) {
        case 0:
            NBtlWriteScrollLines(0, first, count);
            break;
        case 1:
            NBtlWriteScrollLines(1, first, count);
            break;
        case 2:
            NBtlWriteScrollLinesBg3(first, count);
            break;
        default:
            break;
    }
}

// ---- scroll tables --------------------------------------------------------------------------

constexpr uint32_t kLineTableCount = 4;
constexpr uint32_t kLineTableStride = 0x98;
constexpr uint32_t kLineTableEntries = 38;
constexpr uint32_t kScrollEntries = 16;
constexpr uint32_t kScrollGroupBytes = 64;
constexpr uint32_t kScrollSourceGroupBytes = 32;
constexpr uint32_t kWaveEntries = 32;
constexpr uint8_t kLayerScrollTwoGroups = 6, kLayerScrollFourGroups = 8;
constexpr uint8_t kWaveLand = 46, kWaveLandOwnTable = 55;

// Fills `groups` groups of 16 (x, y) entries: x from bytes 0-1, y from bytes 1-2 of each
// 4-byte source entry, plus the offsets.
void FillScrollGroups(uint32_t table, uint32_t source, uint32_t groups, uint32_t x, uint32_t y) {
    for (uint32_t i = 0; i < groups; ++i) {
        for (uint32_t n = 0; n < kScrollEntries; ++n) {
            // Source groups advance by 32 bytes though each reads 64, so they overlap: entry 0 of
            // group 1 reads the same bytes as entry 8 of group 0.
            const uint32_t from = source + kScrollSourceGroupBytes * i + 4 * n;
            const uint32_t to = table + kScrollGroupBytes * i + 4 * n;
            Put(to, EmuMapRead16(from) + x);
            Put(to + 2, EmuMapRead16(from + 1) + y);
        }
    }
}

// The index wraps at 32 entries, so callers can add a phase to a line number: 31 + 31 = 62 reads
// entry 30.
uint16_t WaveEntry(uint32_t table, uint32_t i) { return EmuMapRead16(table + 2 * (i % kWaveEntries)); }

}  // namespace

extern "C" {

// ---- once a battle frame ----------------------------------------------------------------------

void NBtlBuildScrollTables() {
    // Copies only the first halfword of each four-byte entry; the second halfword in the
    // destination keeps its value.
    if (wram::kBtlLineTableCopy.Get() != 0) {
        for (uint32_t t = 0; t < kLineTableCount; ++t)
            for (uint32_t n = 0; n < kLineTableEntries; ++n)
                Put(wram::kBtlLineTables + kLineTableStride * t + 4 * n,
                    EmuMapRead16(wram::kBtlLineTableSources + kLineTableStride * t + 4 * n));
    }

    const uint8_t modeByte = wram::kBtlLayerScrollMode.Get();
    // Mode byte 0x86 still gives two groups because bit 7 is masked off, but 0x88 gives none.
    const uint32_t mode = modeByte & 0x7F;
    // Two groups for the first kind, four for the second (whose bit 7 must be clear).
    const uint32_t groups = mode == kLayerScrollTwoGroups ? 2 : modeByte == kLayerScrollFourGroups ? 4 : 0;
    uint32_t x = 0, y = 0;
    if (mode != 0) {
        if (wram::kBtlLayerScrollFromBack.Get() != 0) {
            x = wram::kBtlBackScrollX.Get();
            y = wram::kBtlBackScrollY.Get();
        } else {
            x = wram::kEffectLayer1OffsetX.Get();
            // The mask keeps the result a 16-bit value: an offset of 0 becomes 0xFFFF.
            y = (wram::kEffectLayer1OffsetY.Get() - 1u) & 0xFFFF;
        }
        // For modes without groups this single x is all the table receives. With groups,
        // FillScrollGroups then overwrites it with the source value plus x.
        Put(wram::kBtlLayerScrollTable, x);
        wram::kBtlStripReference.Set(y);
    }
    if (groups != 0) FillScrollGroups(wram::kBtlLayerScrollTable, wram::kBtlLayerScrollSource, groups, x, y);

    if (wram::kBtlBackWaveOn.Get() != 0) {
        // The wave moves one entry every four frames and repeats after 128.
        const uint32_t f = (wram::btl::kFrameCounter.Get() >> 2) & 31;
        const uint32_t land = wram::kBattleLand.Get();
        for (uint32_t k = 0; k < kWaveEntries; ++k) {
            const uint32_t to = wram::kBtlBackScrollTable + 4 * k;
            // These two lands wave only vertically and leave each entry's x alone; the others put
            // the same wave value in x and y.
            if (land == kWaveLand) {
                Put(to + 2, WaveEntry(wram::kBtlBackWaveTable46, f + k));
            } else if (land == kWaveLandOwnTable) {
                Put(to + 2, WaveEntry(wram::kBtlBackWaveTable, f + k));
            } else {
                Put(to, WaveEntry(wram::kBtlBackWaveTable, f + k));
                Put(to + 2, WaveEntry(wram::kBtlBackWaveTable, f + k));
            }
        }
        // The wave has filled the same 32 entries that the plain back scroll below would write, so
        // falling through would erase it.
        return;
    }
    const bool still = wram::kBtlBackScrollStill.Get() != 0;
    FillScrollGroups(wram::kBtlBackScrollTable, wram::kBtlBackScrollSource, 2, still ? 0 : wram::kBtlBackScrollX.Get(),
                     still ? 0 : wram::kBtlBackScrollY.Get());
}

void NBtlBuildBattleLines() {
    // Windows must precede layers, since SpecialMode changes the window records line by line. The
    // display lines must be written before the final loop ORs a bit into them.
    NBtlBuildWindowLines();
    NBtlBuildDisplayLines();
    NBtlBuildLayerLines();
    NBtlBuildScrollLines();
    Buffers b{};
    Current(b);
    for (uint32_t line = 117; line <= 118; ++line) Or(b.display + 2 * line, 0x0200);
}

void NBtlBuildWindowLines() {
    Buffers b{};
    if (!Current(b)) return;
    // Both sides start with every bit set, so each exclusive-or below removes one layer.
    uint32_t inside = 0x003F, outside = 0x3F;
    const uint32_t selects[4] = {ppu::kW12Sel.Get() & 0xFu, uint32_t{ppu::kW12Sel.Get()} >> 4, ppu::kW34Sel.Get() & 0xFu,
                                 ppu::kWObjSel.Get() & 0xFu};
    constexpr uint32_t kLayerBits[4] = {2, 4, 8, 16};  // BG1, BG2, BG3, objects
    for (int i = 0; i < 4; ++i) {
        // Bit 3 of a layer's nibble makes it count, and bit 2 chooses the side that loses the
        // layer. With kW12Sel at 0x0C, BG1 is dropped outside and outside becomes 0x3D.
        if ((selects[i] & 8) == 0) continue;
        if (selects[i] & 4)
            outside ^= kLayerBits[i];
        else
            inside ^= kLayerBits[i];
    }
    outside |= uint32_t{BattleDisplayFlags.objectWindowMask} << 8;
    const uint32_t m = ppu::kMosaic.Get();
    // The size in the upper nibble is copied to both directions: 0x35 gives 0x33.
    const uint32_t mosaic = (m & 0xF0) | (m >> 4);
    for (uint32_t line = 0; line < kBattleLinesEnd; ++line) {
        const uint32_t left = EmuMapRead8(wram::kBtlWindowShapes + 4 * line);
        const uint32_t right = EmuMapRead8(wram::kBtlWindowShapes + 4 * line + 1);
        // Moves the edges 8 pixels left to match the handheld picture: 40 and 200 become 32 and
        // 192, stored as 0x20C0. Equal or crossed edges give 0, an empty window.
        Put(b.Window(line, kWin0H), left < right ? ((left - 8) << 8) + (right - 8) : 0);
        Put(b.Window(line, kWin0V), 0x00FF);
        PutInsideOutside(b, line, inside, outside);
        Put(b.Window(line, kMosaic), mosaic);
    }
}

void NBtlBuildDisplayLines() {
    Buffers b{};
    Current(b);
    const BattleDisplayFlagsState& flags = BattleDisplayFlags;
    const uint32_t shown = wram::kBtlShadowMainLayers.Get();
    // Moves the game's layer bits to the handheld positions: BG1-BG3 to bits 9-11 and objects to
    // bit 12. A shown value of 0x17 gives 0x9E00.
    uint32_t c = ((shown & 7) << 9) | ((shown & 0x10) << 8) | 0x8000;
    uint32_t end = kBattleLinesEnd;
    const bool message = MessageShowing();
    if (Mode7()) {
        c = (c & 0xF9FF) | 0x0802;
        end = 117;
    } else if (!message && (flags.window0Request || wram::kBtlWindowRequest.Get() || wram::kBtlLineTableCopy.Get() ||
                            (BattleLineEffectState.waveFlags & kModeOn))) {
        c |= 0x2000;
    }
    uint32_t line = 0;
    // One line counter runs through all the loops, so each band starts where the last ended and no
    // line is written twice.
    if (message)
        for (; line < kBandLines; ++line) Put(b.display + 2 * line, 0x1F00);
    for (; line < end; ++line) Put(b.display + 2 * line, c);
    for (; line < kBottomEdgeLine; ++line) Put(b.display + 2 * line, flags.bottomArea ? 0x1600 : 0x1700);
    const bool edgeShown = !flags.bottomArea && wram::kBtlBottomEdgeShown.Get() != 0;
    for (; line < kLines; ++line) Put(b.display + 2 * line, edgeShown ? 0x1700 : 0x1600);
}

void NBtlBuildLayerLines() {
    Buffers b{};
    if (!Current(b)) return;
    BattleLineEffectStateRecord& st = BattleLineEffectState;
    const LayerWords w = BattleWords();
    const uint16_t bg2 = w.bg2 | kMosaicBit;
    // The phase moves on with every call, so a second call in one frame would double the wobble's
    // speed. The unsigned addition lets it wrap without signed overflow.
    if (st.waveFlags & kModeOn) st.wavePhase = static_cast<int32_t>(static_cast<uint32_t>(st.wavePhase) + 2400u);
    const bool message = MessageShowing();

    uint16_t bg1 = w.bg1;  // the half blend and the wave change it for all lines that follow
    for (uint32_t line = 0; line < kBandLines; ++line) {
        Put(b.Layer(line, kBg0Cnt), w.bg0);
        Put(b.Layer(line, kBg2Cnt), bg2);
        Put(b.Layer(line, kBg3Cnt), w.bg3);
        if (message) {
            Put(b.Layer(line, kBg1Cnt), w.bg1Alternate);
            Put(b.Window(line, kBldCnt), 0x00C2);
            Put(b.Window(line, kBldY), line / 4);
            continue;
        }
        SpecialMode(b, line, bg1, 0x1400);
        Put(b.Layer(line, kBg1Cnt), bg1);
    }

    const BattleDisplayFlagsState& flags = BattleDisplayFlags;
    const uint32_t p1 = Priority(1), p2 = Priority(2);
    const uint32_t splitFrom = static_cast<uint8_t>(flags.splitLine - kBandLines);
    for (uint32_t line = kBandLines; line < kBattleLinesEnd; ++line) {
        uint16_t layer1 = bg1;
        uint16_t layer2 = bg2;
        // Past the split both layers come one priority step forward. If BG2 is already at 0
        // neither moves, which also keeps p2 - 1 from wrapping.
        if (flags.splitActive && line > splitFrom && p2 != 0) {
            layer2 = WithPriority(bg2, p2 - 1);
            layer1 = WithPriority(bg1, p1 == 0 ? 0 : p1 - 1);  // nothing lies below priority 0
        }
        // Runs after the split adjustment, so the half blend and the wave replace the priority
        // chosen above. layer1 is a copy, so nothing carries over to the next line.
        SpecialMode(b, line, layer1, 0x3D00);
        Put(b.Layer(line, kBg1Cnt), layer1);
        Put(b.Layer(line, kBg2Cnt), layer2);
        Put(b.Layer(line, kBg3Cnt), w.bg3);
    }
}

void NBtlWaveWindowLine(int line, uint16_t* layerWord) {
    Buffers b{};
    if (!Current(b) || line < 0 || static_cast<uint32_t>(line) >= kLines) return;
    const BattleLineEffectStateRecord& st = BattleLineEffectState;
    const int8_t* sine = NativeByteSine();
    const uint32_t angle = static_cast<uint32_t>(st.waveAngle) & 255;
    const int sin = sine[angle];
    // A quarter turn is 64 of the 256 steps, so the cosine is the sine read 64 entries ahead.
    const int cos = sine[(angle + 64) & 255];
    const int64_t dy = int64_t{st.waveCentreLine} - line;
    const uint32_t phase = static_cast<uint32_t>(st.wavePhase);
    const uint32_t along = 1600u * static_cast<uint32_t>(line);
    // The phase is added at and above the centre line and subtracted below it, so the ripple
    // travels in opposite directions on the two halves. 1600 a line is 6.25 table steps, about 41
    // lines to a full wave.
    const int s = sine[((dy >= 0 ? phase + along : along - phase) >> 8) & 255];
    // With signed-byte sine values the wobble stays between -2 and 1 pixels.
    const int64_t wob = (3 * s) >> 8;
    const bool right = (st.waveFlags & 1) != 0;

    int64_t x;
    if (cos != 0 && sin == 0 && dy != 0) {
        // A level edge: every line above it lies wholly on one side, every line below on
        // the other (the limit of the slope, where it would divide by a zero tangent).
        x = dy > 0 ? 240 : 0;
    } else {
        int64_t off = 0;  // an upright edge has no slope
        if (cos != 0 && sin != 0) {
            // Cannot be zero: sin is at least 1 in size and cos at most 128, so the quotient is at
            // least 2 in size.
            const int64_t tangent = sin * 256 / cos;
            off = dy * 256 / tangent;
            if (dy < 0) off = -off;
        }
        x = right ? std::min<int64_t>(st.waveBaseX + wob + off, 240) : std::max<int64_t>(st.waveBaseX - wob - off, 0);
    }
    // The bounds are left in the high byte and right in the low byte. The right form runs from x
    // to 255, the left form from 0 to x.
    Put(b.Window(static_cast<uint32_t>(line), kWin0H), right ? static_cast<uint32_t>(x << 8 | 255) : static_cast<uint32_t>(x));
    Put(b.Window(static_cast<uint32_t>(line), kWin0V), 0x00FF);
    PutInsideOutside(b, static_cast<uint32_t>(line), 0x003F, 0x001D);
    // Priority 0 brings the layer to the front; a null pointer skips this and still writes the
    // window.
    if (layerWord) *layerWord &= 0xFFFC;
    const uint32_t control = b.Window(static_cast<uint32_t>(line), kBldCnt);
    // Bits 6-7 survive the mask, so the blend mode set by NBtlSetColourMath stays in force while
    // the wave replaces the target layers.
    Put(control, (EmuMapRead16(control) & 0xFFC2) | 0x3F02);
}

void NBtlBuildScrollLines() {
    const uint32_t enabled = cpureg::kHdmaEnable.Get();
    // A channel that is switched off leaves its layer's scroll lines in the buffer as they were.
    for (uint32_t n = 0; n < kScrollChannels; ++n)
        if (enabled & (1u << n)) ScrollChannel(n);
}

void NBtlWriteScrollLines(int group, int firstStatic, int count) {
    if (group != 0 && group != 1) return;
    const uint32_t offset[1] = {group == 0 ? kBg1X : kBg2X};
    WriteScrolls(group, offset, 1, firstStatic, count);
}

void NBtlWriteScrollLinesBg3(int firstStatic, int count) {
    const uint32_t offsets[2] = {kBg0X, kBg3X};
    // The table targets BG3, but BG0 shows the same map and must move with it.
    WriteScrolls(2, offsets, 2, firstStatic, count);
}

void NBtlInvalidateScrollCaches() {
    // Needed after anything else has written the scroll fields; a matching cache entry would
    // otherwise leave the static lines unwritten.
    for (auto& layer : g_scrollCache)
        for (ScrollCache& cache : layer) cache.first = kNoStaticRun;
}

// ---- set-up -----------------------------------------------------------------------------------

void NBtlSetUpBattleVideo() {
    ppu::kBgMode.Set(wram::kBtlShadowBgMode.Get() & 7);
    ppu::kMosaic.Set(wram::kBtlShadowMosaic.Get());
    ppu::kBg1Sc.Set(wram::kBtlShadowBg1Map.Get());
    ppu::kBg2Sc.Set(wram::kBtlShadowBg2Map.Get());
    // BG3 and BG4 maps, then the two tile-base bytes, in one run.
    for (uint32_t i = 0; i < 4; ++i) EmuMapWrite8(ppu::kBg3Sc.address + i, EmuMapRead8(wram::kBtlShadowBg3Map.address + i));
    ppu::kTm.Set(wram::kBtlShadowMainLayers.Get());
    ppu::kTs.Set(wram::kBtlShadowSubLayers.Get());

    // Must come before the tables are filled, because BattleWords builds the priorities into the
    // layer words.
    NBtlSetLayerPrioritiesC();
    for (uint16_t& scroll : EmuPpuRegisters.scroll) scroll = 0;
    // 0x100 is 1.0 in 8.8 fixed point, so the four values form the identity matrix: no scaling or
    // rotation.
    EmuPpuRegisters.pa = 0x100;
    EmuPpuRegisters.pb = 0;
    EmuPpuRegisters.pc = 0;
    EmuPpuRegisters.pd = 0x100;
    EmuDisplayShadow::Write16(kShadowWin0H, 0xFF00);
    EmuDisplayShadow::Write16(kShadowWin0V, 0xFF00);
    EmuDisplayShadow::Write16(kShadowWinIn, 0x003F);
    EmuDisplayShadow::Write16(kShadowWinOut, 0x0014);

    EmuConvertPpuRegisters();
    NBtlFillBattleLineTables();
    // The tables are marked present only after both copies have been filled.
    EmuLineTables.scrollPresent = 1;
    EmuLineTables.windowPresent = 1;
    EmuLineTables.dispcntPresent = 1;
}

void NBtlFillBattleLineTables() {
    // The general fill comes first; the battle's layer words and the bottom area's blend values
    // then overwrite parts of it.
    EmuFillLineTables();
    Buffers both[2];
    if (!Both(both)) return;
    const LayerWords w = BattleWords();
    const uint32_t bottomTiles = wram::kBtlShadowBottomTileBase.Get();
    const uint16_t bottomBg0 = LayerWord(wram::kBtlShadowBottomBg0Map.Get(), Bits1To3(wram::kBtlShadowBottomBg0TileBase), 0);
    const uint16_t bottomBg1 = LayerWord(wram::kBtlShadowBottomBg1Map.Get(), (bottomTiles >> 1) & 7, 0);
    const uint16_t bottomBg2 = LayerWord(wram::kBtlShadowBottomBg2Map.Get(), bottomTiles >> 5, 0);
    const uint16_t bandBg1 = WithPriority(w.bg1Alternate, Priority(1));
    for (const Buffers& b : both) {
        for (uint32_t line = 0; line < kLines; ++line) {
            uint16_t words[4];
            if (line < kBandLines) {
                words[0] = bottomBg0, words[1] = bandBg1, words[2] = w.bg2, words[3] = w.bg3;
            } else if (line < kBattleLinesEnd) {
                words[0] = w.bg3, words[1] = w.bg1, words[2] = w.bg2, words[3] = w.bg3;
            } else {
                words[0] = bottomBg0, words[1] = bottomBg1, words[2] = bottomBg2, words[3] = bottomBg0;
                Put(b.Window(line, kBldCnt), 0x00C4);
                Put(b.Window(line, kBldY), (line - kBattleLinesEnd) / 4);
            }
            for (uint32_t k = 0; k < 4; ++k) Put(b.Layer(line, 2 * k), words[k]);
        }
    }
}

// ---- switches the game calls --------------------------------------------------------------------

void NBtlSetFadeLevel() { BattleLineEffectState.fadeByte = static_cast<uint8_t>(EmuGetA() | kModeOn); }

void NBtlStepFadeLevel() {
    uint8_t& fade = BattleLineEffectState.fadeByte;
    // The low byte of A is a signed step, so 0xFD lowers the level by 3.
    const int v = (fade & 0x1F) + static_cast<int8_t>(EmuGetA() & 0xFF);
    // Reaching 0 also clears bit 7 and so ends the fade mode; the top is held at 16. From level
    // 14, a step of 4 gives 0x90.
    fade = v <= 0 ? 0 : v > 16 ? 0x90 : static_cast<uint8_t>(v | kModeOn);
}

void NBtlSetWaveMode() {
    uint8_t& flags = BattleLineEffectState.waveFlags;
    // Zero in A switches the mode on and any other value switches it off. The other bits, among
    // them the window's direction in bit 0, are kept.
    flags = static_cast<uint8_t>((EmuGetA() & 0xFF) == 0 ? flags | kModeOn : flags & ~kModeOn);
}

void NBtlRaiseWaveAngle() {
    int32_t& angle = BattleLineEffectState.waveAngle;
    const int32_t a = EmuGetA() & 0xFF;
    // Stops at 255 instead of wrapping: 250 raised by 10 gives 255.
    angle = 255 - angle <= a ? 255 : angle + a;
}

void NBtlLowerWaveAngle() {
    int32_t& angle = BattleLineEffectState.waveAngle;
    const uint32_t a = EmuGetA() & 0xFF;
    // Stops at 1, not 0: 5 lowered by 5 gives 1.
    angle = (static_cast<uint32_t>(angle) & 0xFF) > a ? angle - static_cast<int32_t>(a) : 1;
}

// As with the wave switch, zero in A means on.
void NBtlSetHalfBlendMode() { BattleLineEffectState.halfBlend = (EmuGetA() & 0xFF) == 0 ? 1 : 0; }
void NBtlSetWindowSplitMode() { BattleLineEffectState.windowSplit = (EmuGetA() & 0xFF) == 0 ? 1 : 0; }

void NBtlSetBlendPresetB() { BattleColourEffectOverride = {2, 0x0101, 3}; }

void NBtlSetLayerPrioritiesA() { SetPriorities(1, 3, 2, 3); }
void NBtlSetLayerPrioritiesB() { SetPriorities(2, 1, 1, 3); }
void NBtlSetLayerPrioritiesC() { SetPriorities(1, 2, 0, 3); }

void NBtlSetLayerPriorities(uint32_t priorityByte) {
    const uint32_t b = EmuMapRead8(priorityByte);
    // Byte 0x63 unpacks to 1, 2, 0, 3, the same priorities as NBtlSetLayerPrioritiesC.
    SetPriorities(b >> 6, (b >> 4) & 3, (b >> 2) & 3, b & 3);
}

void NBtlSetColourMath(uint32_t controlByte, uint32_t layersByte) {
    const uint32_t a = EmuMapRead8(controlByte), b = EmuMapRead8(layersByte);
    ppu::kCgwsel.Set(a);
    ppu::kCgadsub.Set(b);
    // Shifts the three background bits up one place to the handheld layout and keeps bits 4-7; bit
    // 3 of the source has no counterpart and is dropped.
    const uint32_t c = ((b & 7) << 1) | (b & 0xF0);
    const uint32_t d = c & 0x3F;
    const uint32_t coefficients = (c & 0x40) ? 0x1F08 : 0x1F1F;
    uint32_t control = 0, alpha = 0;
    const bool withSubScreen = (a & 2) != 0;
    if (d != 0 && withSubScreen) {
        const uint32_t sub = wram::kBtlShadowSubLayers.Get();
        // The sub-screen's layers, in the same layout, become the second blend targets.
        const uint32_t h = ((sub & 7) << 1) | (sub & 0x10);
        // When objects are on the sub-screen and BG2 takes part in the maths, BG2 also becomes a
        // second target and the default coefficients are used.
        if ((h & 0x10) && (c & 4)) {
            control = ((h | 4) << 8) | d | 0x40;
            alpha = BattleDisplayFlags.defaultBlendAlpha;
        } else {
            control = (h << 8) | d | 0x40;
            alpha = coefficients;
        }
    } else if (d != 0) {
        // Without the sub-screen the maths becomes a brightness change, and bit 7 of the layer
        // byte turns brightening into darkening. 0x21 gives 0xA2, while 0xA1 gives 0xE2.
        control = 0x80 | ((b >> 1) & 0x40) | d;
        alpha = coefficients;
    }
    const uint32_t brightness = wram::kBtlShadowFixedColour.Get() & 0x1F;
    Buffers both[2];
    Both(both);
    for (const Buffers& buffer : both) {
        for (uint32_t line = 0; line < kBattleLinesEnd; ++line) {
            Put(buffer.Window(line, kBldCnt), control);
            Put(buffer.Window(line, kBldAlpha), alpha);
            // The brightness level is replaced only when the sub-screen is unused; otherwise the
            // lines keep their earlier value.
            if (!withSubScreen) Put(buffer.Window(line, kBldY), brightness);
        }
    }
}

void NBtlResetBlendAlpha() {
    Buffers both[2];
    Both(both);
    // Covers both copies because the per-frame builder does not restore this field after a half
    // blend has changed it.
    for (const Buffers& b : both)
        for (uint32_t line = 0; line < kBattleLinesEnd; ++line) Put(b.Window(line, kBldAlpha), BattleDisplayFlags.defaultBlendAlpha);
}

void NBtlFillWindowShape(uint32_t leftByte, uint32_t rightByte) {
    const uint32_t left = EmuMapRead8(leftByte), right = EmuMapRead8(rightByte);
    // Gives every battle line the same two edges; NBtlBuildWindowLines picks them up at its next
    // run. The other two bytes of each four-byte entry are untouched.
    for (uint32_t i = 0; i < kBattleLinesEnd; ++i) {
        EmuMapWrite8(wram::kBtlWindowShapes + 4 * i, left);
        EmuMapWrite8(wram::kBtlWindowShapes + 4 * i + 1, right);
    }
}

}  // extern "C"
