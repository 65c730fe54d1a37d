// Per-line floor tables and the scene routines of the ending, the cinematics and the
// opening, the opening's credit text and the final picture.
#include "bridges/scene_floor.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "store/run_state.h"
#include "bridges/port_bridges.h"
#include "bridges/screen_setup.h"
#include "bridges/ui_bridges.h"
#include "store/buttons.h"
#include "store/display.h"
#include "store/pacing.h"
#include "machine/bank.h"
#include "machine/bios.h"
#include "machine/cpu_state.h"
#include "machine/display_regs.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "machine/screen_mode.h"
#include "machine/text_tables.h"
#include "machine/vblank.h"
#include "machine/wram.h"
#include "bridges/screen_services.h"
#include "ui/opening_credits.h"

extern "C" {
EmuSceneFloorState EmuEndingFloor = {};
EmuSceneFloorState EmuDemoFloor = {};
}

namespace {

constexpr uint16_t kBackdropBg0Control = 0x0F04;  // the mode-7 backdrop on background 0

constexpr uint32_t kChannelCount = 8;

// Register offsets inside the line-table records.
constexpr uint32_t kRecordBg0H = 0x10 - 8;
constexpr uint32_t kRecordBg1H = 0x14 - 8;
constexpr uint32_t kWindowBldCnt = kShadowBldCnt - kShadowWin0H;
constexpr uint32_t kWindowBldAlpha = kShadowBldAlpha - kShadowWin0H;

// ---- arena storage, taken once at start-up -------------------------------------------------

constexpr uint32_t kCodeCapacity = 128;  // codes of one credit line (plus the terminator)

uint32_t g_creditCodes = 0;
uint32_t g_finalPacked = 0;  // kEmuFinalBlockCount slices of kEmuFinalStagingBytes

[[maybe_unused]] const bool g_storageReady = [] {
    g_creditCodes = EmuArenaAlloc(2 * (kCodeCapacity + 1), 4);
    g_finalPacked = EmuArenaAlloc(kEmuFinalPackedCapacity, 16);
    return true;
}();

static_assert(kEmuFinalBlockCount * kEmuFinalStagingBytes <= kEmuFinalPackedCapacity);
static_assert(kEmuFinalStaging + kEmuFinalStagingBytes <= kEmuLzssRing);

// ---- the display conversion's rules, per line ------------------------------------------------

// What the conversion adds to the horizontal and vertical scroll in a screen mode.
void ScrollAdds(uint32_t* h, uint32_t* v) {
    const uint8_t mode = EmuScreenMode;
    *h = 8;
    *v = 32;
    if (mode == kScreenModeWorldRiding || mode == kScreenModeWorldFlight || mode == kScreenModeWorldScene9 ||
        mode == kScreenModeOpening)
        *v = 48;
    if (mode == kScreenModeTitleDemo) *h = 0, *v = 8;
}

uint16_t DisplayControlFor(uint32_t bgMode, uint32_t tm, uint32_t ts) {
    uint32_t d;
    if ((bgMode & 7) != 1) {
        d = 0x1401;
    } else {
        const uint32_t shown = tm | ts;
        d = ((((shown & 7) * 2) | (shown & 0x10) | EmuDisplayDefaults.dispcntExtraBits) & 0xFF) << 8;
    }
    if (EmuScreenMode == kScreenModeField) d |= 0x8000;
    return static_cast<uint16_t>(d);
}

// The origin of line k for a matrix, the layer-1 scroll and the rotation centre, by the
// display conversion's formula for the whole frame plus the line's own advance.
void OriginOfLine(int16_t pa, int16_t pb, int16_t pc, int16_t pd, uint16_t h1, uint16_t v1, int16_t cx, int16_t cy,
                  uint32_t k, int32_t* x, int32_t* y) {
    uint32_t hAdd = 0, vAdd = 0;
    ScrollAdds(&hAdd, &vAdd);
    const int32_t hofs = static_cast<uint16_t>(h1 + hAdd) & 0x3FF;
    const int32_t vofs = static_cast<uint16_t>(v1 + vAdd) & 0x3FF;
    const int32_t sh = static_cast<int16_t>(h1), sv = static_cast<int16_t>(v1);
    // Unsigned arithmetic: the registers are 32 bits and wrap as the conversion's do.
    const uint32_t bx = static_cast<uint32_t>(hofs + (cx - sh)) * 256u - static_cast<uint32_t>(pa) * 124u -
                        static_cast<uint32_t>(pb) * 80u + static_cast<uint32_t>(pb) * k;
    const uint32_t by = static_cast<uint32_t>((cy - sv) + vofs) * 256u - static_cast<uint32_t>(pc) * 124u -
                        static_cast<uint32_t>(pd) * 80u + static_cast<uint32_t>(pd) * k;
    *x = static_cast<int32_t>(bx);
    *y = static_cast<int32_t>(by);
}

// ---- writing the line tables ---------------------------------------------------------------

uint32_t OtherBuffer(uint32_t current, uint32_t a, uint32_t b) { return current == a ? b : a; }

void Put16(uint32_t address, uint32_t value) { EmuMapWrite16(address, value); }
void Put32(uint32_t address, uint32_t value) { EmuMapWrite32(address, value); }

// A halfword column of the scroll records, on line k of the current buffer (and of the
// other one when `both`); nothing when the record does not reach the column.
void PutScrollColumn(uint32_t k, uint32_t offset, uint32_t value, bool both) {
    const uint32_t size = std::min<uint32_t>(EmuLineTables.recordSize, kEmuScrollRecordMax);
    if (offset + 2 > size) return;
    Put16(EmuLineTables.scrollBuffer + k * size + offset, value);
    if (both) Put16(OtherBuffer(EmuLineTables.scrollBuffer, kEmuScrollTableA, kEmuScrollTableB) + k * size + offset, value);
}

void PutWindowColumn(uint32_t k, uint32_t offset, uint32_t value, bool both) {
    Put16(EmuLineTables.windowBuffer + k * kEmuWindowRecordSize + offset, value);
    if (both)
        Put16(OtherBuffer(EmuLineTables.windowBuffer, kEmuWindowTableA, kEmuWindowTableB) + k * kEmuWindowRecordSize + offset,
              value);
}

void PutDisplayControl(uint32_t k, uint32_t value, bool both) {
    Put16(EmuLineTables.dispcntBuffer + 2 * k, value);
    if (both) Put16(OtherBuffer(EmuLineTables.dispcntBuffer, kEmuDispcntTableA, kEmuDispcntTableB) + 2 * k, value);
}

// One floor line: the arena record and the affine words of the scroll record.
void PutFloorLine(uint32_t k, int16_t pa, int16_t pb, int16_t pc, int16_t pd, int32_t x, int32_t y, bool both) {
    EmuFloorLineStorage()[k] = {pa, pb, pc, pd, x, y};
    const uint32_t size = std::min<uint32_t>(EmuLineTables.recordSize, kEmuScrollRecordMax);
    const uint32_t buffers[2] = {EmuLineTables.scrollBuffer,
                                 OtherBuffer(EmuLineTables.scrollBuffer, kEmuScrollTableA, kEmuScrollTableB)};
    for (uint32_t b = 0; b < (both ? 2u : 1u); ++b) {
        const uint32_t record = buffers[b] + k * size;
        const int16_t words[4] = {pa, pb, pc, pd};
        for (uint32_t i = 0; i < 4; ++i)
            if (kEmuRecordPa + 2 * i + 2 <= size) Put16(record + kEmuRecordPa + 2 * i, static_cast<uint16_t>(words[i]));
        if (kEmuRecordX + 4 <= size) Put32(record + kEmuRecordX, static_cast<uint32_t>(x));
        if (kEmuRecordY + 4 <= size) Put32(record + kEmuRecordY, static_cast<uint32_t>(y));
    }
}

// ---- line DMA -------------------------------------------------------------------------------

// The console registers a line sees after the line DMA of that line.
struct ConsoleLine {
    uint16_t bg1h, bg1v;
    int16_t m7[4];  // A, B, C, D
    int16_t m7x, m7y;
    uint8_t bgMode, tm, ts, cgwsel, cgadsub, coldata, setini;
};

std::array<ConsoleLine, kEmuConsoleLineCount> g_lines;

struct LineDmaChannel {
    bool active;
    bool indirect;
    bool repeat;
    bool transfer;  // write on the coming line
    uint8_t pattern;
    uint8_t port;
    uint8_t tableBank;
    uint8_t dataBank;
    uint16_t table;
    uint16_t data;
    uint32_t linesLeft;
};

uint8_t ReadBanked(uint8_t bank, uint16_t* offset) {
    const uint8_t v = EmuMapRead8(EmuBankToRegionBase(bank) + *offset);
    *offset = static_cast<uint16_t>(*offset + 1);  // wraps inside the bank
    return v;
}

void LoadEntry(LineDmaChannel& c) {
    const uint8_t head = ReadBanked(c.tableBank, &c.table);
    if (head == 0) {
        c.active = false;
        return;
    }
    c.repeat = (head & 0x80) != 0;
    c.linesLeft = (head & 0x7F) != 0 ? (head & 0x7F) : 128;
    if (c.indirect) {
        const uint16_t low = ReadBanked(c.tableBank, &c.table);
        const uint16_t high = ReadBanked(c.tableBank, &c.table);
        c.data = static_cast<uint16_t>(low | high << 8);
    }
    c.transfer = true;
}

// One byte to a console register; the two-write registers take the byte as their high
// half and the byte before as their low half.
struct Latches {
    uint8_t scroll = 0;
    uint8_t mode7 = 0;
};

void WriteRegister(ConsoleLine& r, Latches& l, uint8_t port, uint8_t v) {
    const auto pair = [](uint8_t& latch, uint8_t byte) {
        const uint16_t value = static_cast<uint16_t>(byte << 8 | latch);
        latch = byte;
        return value;
    };
    switch (port) {
        case 0x05: r.bgMode = v; break;
        case 0x0D: r.bg1h = pair(l.scroll, v); break;
        case 0x0E: r.bg1v = pair(l.scroll, v); break;
        case 0x0F: case 0x10: case 0x11: case 0x12: case 0x13: case 0x14: pair(l.scroll, v); break;
        case 0x1B: case 0x1C: case 0x1D: case 0x1E: r.m7[port - 0x1B] = static_cast<int16_t>(pair(l.mode7, v)); break;
        case 0x1F: r.m7x = static_cast<int16_t>(pair(l.mode7, v)); break;
        case 0x20: r.m7y = static_cast<int16_t>(pair(l.mode7, v)); break;
        case 0x2C: r.tm = v; break;
        case 0x2D: r.ts = v; break;
        case 0x30: r.cgwsel = v; break;
        case 0x31: r.cgadsub = v; break;
        case 0x32: r.coldata = v; break;
        case 0x33: r.setini = v; break;
        default: break;  // registers the line tables do not carry
    }
}

// Register offsets of each byte of a transfer, by the channel's pattern.
constexpr uint8_t kPatternBytes[8] = {1, 2, 2, 4, 4, 4, 2, 4};
constexpr uint8_t kPatternPort[8][4] = {{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 1, 1},
                                        {0, 1, 2, 3}, {0, 1, 0, 1}, {0, 0, 0, 0}, {0, 0, 1, 1}};

// The frame's register values, then every enabled channel's writes, line by line.
void WalkLineDma(uint8_t enable) {
    ConsoleLine r{};
    r.bg1h = EmuPpuRegisters.scroll[2];
    r.bg1v = EmuPpuRegisters.scroll[3];
    r.m7[0] = EmuPpuRegisters.pa;
    r.m7[1] = EmuPpuRegisters.pb;
    r.m7[2] = EmuPpuRegisters.pc;
    r.m7[3] = EmuPpuRegisters.pd;
    r.m7x = EmuPpuRegisters.centreX;
    r.m7y = EmuPpuRegisters.centreY;
    r.bgMode = ppu::kBgMode.Get();
    r.tm = ppu::kTm.Get();
    r.ts = ppu::kTs.Get();
    r.cgwsel = ppu::kCgwsel.Get();
    r.cgadsub = EmuFixedColorApplied ? EmuRememberedCgadsub : ppu::kCgadsub.Get();
    r.coldata = ppu::kColdata.Get();
    r.setini = ppu::kSetini.Get();

    LineDmaChannel channels[kChannelCount] = {};
    for (uint32_t n = 0; n < kChannelCount; ++n) {
        if ((enable >> n & 1) == 0) continue;
        const uint32_t regs = kEmuDmaChannels + 16 * n;
        LineDmaChannel& c = channels[n];
        const uint8_t control = EmuMapRead8(regs);
        c.active = true;
        c.indirect = (control & 0x40) != 0;
        c.pattern = control & 7;
        c.port = EmuMapRead8(regs + 1);
        c.table = EmuMapRead16(regs + 2);
        c.tableBank = EmuMapRead8(regs + 4);
        c.dataBank = EmuMapRead8(regs + 7);
        LoadEntry(c);
    }

    Latches latches;
    for (uint32_t line = 0; line < kEmuConsoleLineCount; ++line) {
        for (LineDmaChannel& c : channels) {
            if (!c.active || !c.transfer) continue;
            for (uint32_t i = 0; i < kPatternBytes[c.pattern]; ++i) {
                const uint8_t v = c.indirect ? ReadBanked(c.dataBank, &c.data) : ReadBanked(c.tableBank, &c.table);
                WriteRegister(r, latches, static_cast<uint8_t>(c.port + kPatternPort[c.pattern][i]), v);
            }
        }
        g_lines[line] = r;
        for (LineDmaChannel& c : channels) {
            if (!c.active) continue;
            if (--c.linesLeft == 0)
                LoadEntry(c);
            else
                c.transfer = c.repeat;
        }
    }
}

// ---- the ending's forms -----------------------------------------------------------------------

uint16_t Word(uint32_t address) { return EmuMapRead16(address); }

// The matrix of a console line from the perspective tables; lines above the horizon take
// the words in front of the tables.
void MatrixFromTables(uint32_t line, uint32_t horizon, int16_t m[4]) {
    const bool above = line < horizon;
    const uint32_t at = above ? 0 : 2 + 2 * line;
    m[0] = m[3] = static_cast<int16_t>(Word(kEmuEndingMatrixAD + at));
    m[1] = static_cast<int16_t>(Word(kEmuEndingMatrixB + at));
    m[2] = static_cast<int16_t>(Word(kEmuEndingMatrixC + at));
}

void EmitEndingLines(bool fromTables, bool windowAndControl) {
    const bool both = EmuEndingFloor.countdown != 0;
    for (uint32_t k = 0; k < kEmuFloorLineCount; ++k) {
        const uint32_t line = k + kEmuFirstShownConsoleLine;
        const ConsoleLine& r = g_lines[line];
        int16_t m[4] = {r.m7[0], r.m7[1], r.m7[2], r.m7[3]};
        if (fromTables) MatrixFromTables(line, EmuEndingFloor.horizon, m);
        int32_t x = 0, y = 0;
        OriginOfLine(m[0], m[1], m[2], m[3], r.bg1h, r.bg1v, r.m7x, r.m7y, k, &x, &y);
        PutFloorLine(k, m[0], m[1], m[2], m[3], x, y, both);
        if (!windowAndControl) continue;

        PutDisplayControl(k, DisplayControlFor(r.bgMode, r.tm, r.ts), both);
        // Blending by the conversion's rule, with the line's colour-maths registers.
        if ((r.ts & 0x1F) == 0) continue;
        const uint32_t s = r.cgadsub;
        const uint32_t blend = ((s & 7) * 2) | (s & 0xF0);
        if ((blend & 0x3F) == 0) {
            PutWindowColumn(k, kWindowBldCnt, 0, both);
        } else if (EmuScreenMode == kScreenModeWorldSmallMap) {
            PutWindowColumn(k, kWindowBldCnt, 0x00E4, both);
        } else {
            PutWindowColumn(k, kWindowBldCnt, ((((r.ts & 7) * 2) | (r.ts & 0x10)) << 8) | (blend & 0x3F) | 0x140, both);
            const bool half = (blend & 0x40) != 0;
            uint32_t alpha = half ? 0x1F0C : 0x1F1F;
            if (EmuScreenMode == kScreenModeField || EmuScreenMode == kScreenModeBattle) alpha = half ? 0x1F04 : 0x1F1F;
            if (EmuScreenMode == kScreenModeWorldGround) alpha = half ? 0x050A : 0x1010;
            PutWindowColumn(k, kWindowBldAlpha, alpha, both);
        }
    }
    if (windowAndControl) {
        EmuLineTables.windowPresent = 1;
        EmuLineTables.dispcntPresent = 1;
    }
}

// ---- the opening's credit strips ----------------------------------------------------------------

constexpr int kStripTravel = 256;
int g_stripOffset = 0;  // pixels the strips of the credit layer stand apart

void StepCreditStrips(bool both) {
    EmuSceneFloorState& s = EmuDemoFloor;
    if (s.subState != 0) {
        ++s.step;
        const int moved = kStripTravel * s.step / kEmuCreditSlideFrames;
        g_stripOffset = s.subState == 1 ? kStripTravel - moved : moved;
        if (s.step >= kEmuCreditSlideFrames) s.subState = 0;
    }
    // Even lines come from the left, odd lines from the right; written every frame so
    // that both buffers settle on the resting offset.
    const uint16_t base = EmuDisplayShadow::Read16(kShadowScroll);
    for (uint32_t k = 0; k < kEmuFloorLineCount; ++k) {
        const int offset = (k & 1) ? -g_stripOffset : g_stripOffset;
        PutScrollColumn(k, kRecordBg0H, static_cast<uint16_t>(base + offset), both);
    }
}

// ---- credit pages -------------------------------------------------------------------------------

constexpr uint32_t kCreditWordCapacity = 256;
constexpr uint32_t kByIndexWords[] = {26, 30};
constexpr int kCreditLineY[kEmuCreditLinesPerPage] = {0, 16, 28, 40};

std::array<uint16_t, kCreditWordCapacity> g_creditWords{};
uint32_t g_creditWordCount = 0;

enum class Credits : uint8_t { Start, SlideIn, Hold, SlideOut, Done };
struct CreditsState {
    Credits state = Credits::Start;
    uint32_t next = 0;  // word index of the next group
    int frames = 0;
};
CreditsState g_credits;

// Decodes string n of text table 0 into the code buffer; answers false for no string.
bool DecodeCreditString(int n) {
    TextTableReader reader;
    const EmuTextTableBlob table = EmuTextTableData(0);
    reader.Bind(table.data, table.size);
    const uint16_t terminator = EmuGlyphFont(0).GetSpecialCode(0);
    uint8_t* out = EmuHostPtr(g_creditCodes);
    if (out == nullptr) return false;
    uint32_t count = 0;
    if (reader.Select(n, EmuCurrentTextLanguage()) != 0) {
        while (count < kCodeCapacity) {
            const bool last = reader.Exhausted();
            const uint32_t c = reader.NextChar(true);
            if (c == terminator || last) break;
            out[2 * count] = static_cast<uint8_t>(c);
            out[2 * count + 1] = static_cast<uint8_t>(c >> 8);
            ++count;
        }
    }
    out[2 * count] = static_cast<uint8_t>(terminator);
    out[2 * count + 1] = static_cast<uint8_t>(terminator >> 8);
    return count != 0;
}

// Draws the next group into the credit layer and hands its lines to the credits object;
// false when the pages are exhausted.
bool StartNextGroup() {
    if (g_credits.next >= g_creditWordCount) return false;
    const uint32_t count = g_creditWords[g_credits.next];
    const uint32_t first = g_credits.next + 1;
    g_credits.next = first + count;

    EmuFill(0, kEmuCreditTextVram, kEmuCreditTextBytes);
    EmuFill(0, kEmuGlyphTileBuffer, kEmuCreditTextBytes);
    GfxClearOpeningCredits();
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t word = first + i;
        const int id = g_creditWords[word];
        const bool byIndex = std::find(std::begin(kByIndexWords), std::end(kByIndexWords), word) != std::end(kByIndexWords);
        GfxSetOpeningCreditsLine(static_cast<int>(i), byIndex ? 1 : 0, id);
        // A label index names no string of the handheld text table: only message ids are
        // drawn into the emulated layer.
        if (byIndex || !DecodeCreditString(id)) continue;
        int x = std::max(0, (240 - EmuMeasureText(id)) / 2);
        EmuDrawCodes(g_creditCodes, &x, kCreditLineY[i], 0);
    }
    EmuCopy(kEmuGlyphTileBuffer, kEmuCreditTextVram, kEmuCreditTextBytes);

    GfxOpeningCreditsSlideIn();
    EmuDemoFloor.subState = 1;
    EmuDemoFloor.step = 0;
    g_credits.state = Credits::SlideIn;
    g_credits.frames = kEmuCreditSlideFrames;
    return true;
}

uint32_t FinishCredits() {
    EmuFill(0, kEmuCreditTextVram, kEmuCreditTextBytes);
    GfxDestroyOpeningCredits();
    g_credits.state = Credits::Done;
    return 0;
}

// ---- the final picture ---------------------------------------------------------------------------

constexpr int8_t kWave[16] = {0, 1, 1, 2, 2, 2, 1, 1, 0, -1, -1, -2, -2, -2, -1, -1};
constexpr uint32_t kFinalDestinations[kEmuFinalBlockCount] = {0x06000000, 0x06010000};
constexpr uint32_t kFinalMap = 0x0600F000;  // screen base 30, the port's own layer
constexpr uint32_t kFinalMapColumns = 32;
constexpr uint32_t kFinalMapRows = 20;
constexpr uint16_t kFinalDisplayControl = 0x0100;  // mode 0, background 0
constexpr uint16_t kFinalBg0Control = 0x1E00;      // screen base 30, tiles from 0x06000000
constexpr int kStaffrollTheEnd = 14;
constexpr int kNoCharacter = 255;
constexpr int kFinalWaitSeconds = 8;

uint32_t g_finalPackedSize[kEmuFinalBlockCount] = {};

}  // namespace

// ---- registrations and accessors ------------------------------------------------------------------

int EmuSetCreditPageData(const uint8_t* words, uint32_t size) {
    if (words == nullptr) {
        g_creditWordCount = 0;
        return 1;
    }
    const uint32_t n = size / 2;
    if (size % 2 != 0 || n > kCreditWordCapacity) {
        std::fprintf(stderr, "[emu] credit pages of %u bytes refused (whole words, at most %u)\n", size,
                     kCreditWordCapacity);
        return 0;
    }
    std::array<uint16_t, kCreditWordCapacity> copy{};
    for (uint32_t i = 0; i < n; ++i) copy[i] = static_cast<uint16_t>(words[2 * i] | words[2 * i + 1] << 8);
    // Every group must hold 1 to 4 lines and end inside the data.
    for (uint32_t at = 0; at < n;) {
        const uint32_t count = copy[at];
        if (count == 0 || count > kEmuCreditLinesPerPage || at + 1 + count > n) {
            std::fprintf(stderr, "[emu] credit pages refused: group at word %u has %u lines\n", at, count);
            return 0;
        }
        at += 1 + count;
    }
    g_creditWords = copy;
    g_creditWordCount = n;
    return 1;
}

int EmuSetFinalScreenData(int block, const uint8_t* packed, uint32_t size) {
    if (block < 0 || block >= kEmuFinalBlockCount) {
        std::fprintf(stderr, "[emu] final picture block %d refused (0 to %d)\n", block, kEmuFinalBlockCount - 1);
        return 0;
    }
    if (packed == nullptr) {
        g_finalPackedSize[block] = 0;
        return 1;
    }
    uint8_t* slice = EmuHostPtr(g_finalPacked + block * kEmuFinalStagingBytes);
    if (size < 2 || size > kEmuFinalStagingBytes || slice == nullptr) {
        std::fprintf(stderr, "[emu] final picture block %d of %u bytes refused (2 to %u)\n", block, size,
                     kEmuFinalStagingBytes);
        return 0;
    }
    std::memcpy(slice, packed, size);
    g_finalPackedSize[block] = size;
    return 1;
}

void EmuResetCreditsText() {
    g_credits = {};
    g_stripOffset = 0;
}

extern "C" {

// ---- the ending ------------------------------------------------------------------------------------

void EmuSetupEndingFloor() {
    EmuConvertPpuRegisters();
    EmuEndingFloor.state = 0;
    EmuEndingFloor.countdown = 2;
    EmuFillLineTables();
    EmuLineTables.scrollPresent = 1;
    EmuLineTables.windowPresent = 1;
}

void EmuUpdateEndingFloor() {
    if (cpureg::kHdmaEnable.Get() == 0) return;
    switch (EmuEndingFloor.state) {
        case 0:
        case 16: EmuBuildFloorLinesA(); break;
        case 1: EmuBuildFloorLinesB(); break;
        default: break;  // line kind 2 takes its one matrix from the display routine
    }
    if (EmuEndingFloor.countdown != 0) --EmuEndingFloor.countdown;
}

void EmuBuildFloorLinesA() {
    WalkLineDma(cpureg::kHdmaEnable.Get());
    EmitEndingLines(false, EmuEndingFloor.state == 16);
}

void EmuBuildFloorLinesB() {
    WalkLineDma(cpureg::kHdmaEnable.Get());
    EmitEndingLines(true, false);
}

void EmuSetEndingDisplay() {
    EmuPpuRegisters.scroll[0] = 0;
    EmuPpuRegisters.scroll[1] = 0;
    for (uint32_t i = 0; i < 6; ++i) EmuPpuRegisters.scroll[2 + i] = Word(kEmuEndingScrollWords + 2 * i);
    EmuConvertPpuRegisters();

    if (EmuEndingFloor.state == 2) {
        const bool both = EmuEndingFloor.countdown != 0;
        const EmuPpuRegistersState& p = EmuPpuRegisters;
        for (uint32_t k = 0; k < kEmuFloorLineCount; ++k) {
            int32_t x = 0, y = 0;
            OriginOfLine(p.pa, p.pb, p.pc, p.pd, p.scroll[2], p.scroll[3], p.centreX, p.centreY, k, &x, &y);
            PutFloorLine(k, p.pa, p.pb, p.pc, p.pd, x, y, both);
        }
    }

    // The credit shots lay the sub screen over the picture.
    if (EmuDisplayDefaults.mode7Backdrop != 0 && EmuMapRead8(wram::kMenuOperand.address) >= 40) {
        EmuDisplayShadow::Write16(kShadowBldCnt, 0x1244);
        EmuDisplayShadow::Write16(kShadowBldAlpha, 0x0801);
        if (EmuLineTables.windowPresent) {
            for (uint32_t k = 0; k < kEmuFloorLineCount; ++k) {
                PutWindowColumn(k, kWindowBldCnt, 0x1244, false);
                PutWindowColumn(k, kWindowBldAlpha, 0x0801, false);
            }
        }
    }
}

// Perspective model. The floor is seen at a slant: the lower a screen line, the nearer
// the floor it shows, so the fewer texels one of its pixels covers. As the opening's
// perspective does, an 8.8 accumulator (the scene code's "distance", which grows toward
// the eye) starts at the start distance on the bottom line (223) and loses the step,
// (slope AND 0x7FFF) / 2, on every line going up, wrapping at 16 bits; a line's scale
// (texels a pixel, 8.8) is 0x4000 / (the accumulator's integer part), 0xFFFF when that
// part is 0 (the divider's answer for 0). The
// matrix rotates the scale by the angle (256 units a turn, sine table of 256):
//   A = D = scale x cos >> 8, B = scale x sin >> 8, C = -B.
// Going up, the floor ends at the first line whose distance has no integer part or
// which the accumulator reached by wrapping: the horizon is the line below it (0 when the
// floor fills the picture). The lines above the horizon are sky: the perspective form
// and the floor lines give them the words in front of the tables. At angle 0, start
// 0x100 and step 0 every line gets the flat scale 0x4000; start 0xF000 and step 0x100
// (the cloud floor) run from 0x44 at the bottom to 0x3C3 at the top, with no horizon;
// start 0x8000 and step 0x100 put the horizon at line 96.
void EmuBuildEndingFloorLines() {
    const uint32_t angle = EmuMapRead8(kEmuEndingFloorAngle);
    const int32_t sine = EmuSineTable(angle), cosine = EmuSineTable(angle + 64);
    const uint32_t step = (Word(kEmuEndingFloorSlope) & 0x7FFF) >> 1;
    uint32_t distance = Word(kEmuEndingFloorScale);
    uint32_t horizon = 0;
    bool wrapped = false;
    for (int32_t line = kEmuConsoleLineCount - 1; line >= 0; --line) {
        const uint32_t whole = distance >> 8;
        if ((wrapped || whole == 0) && horizon == 0) horizon = static_cast<uint32_t>(line) + 1;
        const int32_t scale = whole != 0 ? static_cast<int32_t>(0x4000 / whole) : 0xFFFF;
        const int32_t a = (scale * cosine) >> 8;
        const int32_t b = (scale * sine) >> 8;
        const uint32_t at = 2 + 2 * static_cast<uint32_t>(line);
        Put16(kEmuEndingMatrixAD + at, static_cast<uint16_t>(a));
        Put16(kEmuEndingMatrixB + at, static_cast<uint16_t>(b));
        Put16(kEmuEndingMatrixC + at, static_cast<uint16_t>(-b));
        if (distance < step) wrapped = true;
        distance = (distance - step) & 0xFFFF;
    }
    EmuEndingFloor.horizon = static_cast<uint8_t>(horizon);

    const EmuPpuRegistersState& p = EmuPpuRegisters;
    for (uint32_t k = 0; k < kEmuFloorLineCount; ++k) {
        int16_t m[4];
        MatrixFromTables(k + kEmuFirstShownConsoleLine, horizon, m);
        int32_t x = 0, y = 0;
        OriginOfLine(m[0], m[1], m[2], m[3], p.scroll[2], p.scroll[3], p.centreX, p.centreY, k, &x, &y);
        PutFloorLine(k, m[0], m[1], m[2], m[3], x, y, false);
    }
}

// ---- the cinematics --------------------------------------------------------------------------------

void EmuSetupDemoFloor(uint32_t type) {
    EmuConvertPpuRegisters();
    EmuDemoFloor.countdown = 2;
    if (EmuDisplayDefaults.mode7Backdrop != 0) EmuDisplayShadow::Write16(kShadowBg0Cnt, kBackdropBg0Control);
    EmuFillLineTables();
    EmuLineTables.scrollPresent = 1;
    EmuDemoFloor.state = static_cast<uint8_t>(type);
    EmuDemoFloor.subState = 0;
    EmuDemoFloor.step = 0;
    EmuResetCreditsText();
}

void EmuUpdateDemoFloor() {
    if (EmuLineTables.scrollPresent == 0) return;
    switch (EmuDemoFloor.state) {
        case 0: EmuBuildDemoScrollLines(); break;
        case 1:
            EmuBuildDemoFloorLines();
            EmuLineTables.windowPresent = 1;
            EmuLineTables.dispcntPresent = 1;
            StepCreditStrips(EmuDemoFloor.countdown != 0);
            break;
        default: break;
    }
    if (EmuDemoFloor.countdown != 0) --EmuDemoFloor.countdown;
}

// Two work-RAM line tables of {horizontal, vertical} scroll words, one record per
// console line: the first for layer 1, the second for layer 2. The conversion's screen
// offsets are added as for the whole-frame scroll.
void EmuBuildDemoScrollLines() {
    const bool both = EmuDemoFloor.countdown != 0;
    uint32_t hAdd = 0, vAdd = 0;
    ScrollAdds(&hAdd, &vAdd);
    const uint32_t tables[2] = {kEmuDemoLineTable, kEmuDemoLineTable2};
    for (uint32_t k = 0; k < kEmuFloorLineCount; ++k) {
        const uint32_t line = k + kEmuFirstShownConsoleLine;
        for (uint32_t layer = 0; layer < 2; ++layer) {
            const uint32_t record = tables[layer] + 4 * line;
            PutScrollColumn(k, kRecordBg1H + 4 * layer, Word(record) + hAdd, both);
            PutScrollColumn(k, kRecordBg1H + 4 * layer + 2, Word(record + 2) + vAdd, both);
        }
    }
}

// The opening's floor: per line the four perspective tables (entries 32 to 191, as the
// ground camera takes them), the origin from the rotation centre and layer 1's scroll
// by the ground camera's rule, so that the floor moves on smoothly from the records the
// camera wrote when the scene started.
void EmuBuildDemoFloorLines() {
    const bool both = EmuDemoFloor.countdown != 0;
    const EmuPpuRegistersState& p = EmuPpuRegisters;
    const int32_t h1 = p.scroll[2], v1 = p.scroll[3];
    const uint32_t xBase = static_cast<uint32_t>(static_cast<int16_t>(p.centreX - h1) + (h1 & 0x3FF)) * 256u;
    const uint32_t yBase = static_cast<uint32_t>(static_cast<int16_t>(p.centreY - v1) + (v1 & 0x3FF)) * 256u;
    for (uint32_t k = 0; k < kEmuFloorLineCount; ++k) {
        const uint32_t at = 2 * (k + kEmuFirstShownConsoleLine);
        const int16_t a = static_cast<int16_t>(Word(wram::kSpriteTable + at));
        const int16_t b = static_cast<int16_t>(Word(kEmuDemoPerspectiveB + at));
        const int16_t c = static_cast<int16_t>(Word(kEmuDemoPerspectiveC + at));
        const int16_t d = static_cast<int16_t>(Word(kEmuDemoPerspectiveD + at));
        const uint32_t ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b);
        const uint32_t uc = static_cast<uint32_t>(c), ud = static_cast<uint32_t>(d);
        const uint32_t x = xBase - ua * 124u - ub * 80u + ub * k;
        const uint32_t y = yBase - uc * 124u - ud * 80u + ud * k;
        PutFloorLine(k, a, b, c, d, static_cast<int32_t>(x), static_cast<int32_t>(y), both);
    }
}

void EmuSetDemoDisplay() {
    EmuPpuRegisters.scroll[0] = 0;
    EmuPpuRegisters.scroll[1] = 0;
    for (uint32_t i = 0; i < 6; ++i) EmuPpuRegisters.scroll[2 + i] = Word(kEmuDemoScrollWords + 2 * i);
    EmuConvertPpuRegisters();
    if (EmuDisplayDefaults.mode7Backdrop != 0) {
        EmuDisplayShadow::Write16(kShadowBg0Cnt, kBackdropBg0Control);
        EmuDisplayShadow::Write16(kShadowDispcnt, EmuDisplayShadow::Read16(kShadowDispcnt) | 0x0100);
    }
}

// ---- the opening's credits -------------------------------------------------------------------------

uint32_t EmuRunCreditsText() {
    uint32_t running = 1;
    switch (g_credits.state) {
        case Credits::Start:
            GfxCreateOpeningCredits();
            if (!StartNextGroup()) running = FinishCredits();
            break;
        case Credits::SlideIn:
            GfxStepOpeningCredits();
            if (--g_credits.frames <= 0) {
                g_credits.state = Credits::Hold;
                g_credits.frames = kEmuCreditHoldFrames;
            }
            break;
        case Credits::Hold:
            GfxStepOpeningCredits();
            if (--g_credits.frames <= 0) {
                GfxOpeningCreditsSlideOut();
                EmuDemoFloor.subState = 2;
                EmuDemoFloor.step = 0;
                g_credits.state = Credits::SlideOut;
                g_credits.frames = kEmuCreditSlideFrames;
            }
            break;
        case Credits::SlideOut:
            GfxStepOpeningCredits();
            if (--g_credits.frames <= 0 && !StartNextGroup()) running = FinishCredits();
            break;
        case Credits::Done: running = 0; break;
    }
    EmuSetA(running);
    return running;
}

// ---- the final picture -----------------------------------------------------------------------------

void EmuRunFinalScreen() {
    EmuWaitVBlank();
    // The colour buffer as well: the next upload would bring the old colours back.
    EmuFill(0, kEmuPaletteBase, kEmuPaletteSize);
    EmuFill(0, kEmuGameColours, kEmuPaletteUploadBytes);

    for (int b = 0; b < kEmuFinalBlockCount; ++b) {
        if (g_finalPackedSize[b] == 0) continue;
        const uint32_t got = EmuLzssDecode(g_finalPacked + b * kEmuFinalStagingBytes, kEmuFinalStaging,
                                           kEmuFinalStagingBytes);
        EmuCopy(kEmuFinalStaging, kFinalDestinations[b], got);
    }
    // The picture's map: its tiles in reading order, 32 a row.
    for (uint32_t cell = 0; cell < kFinalMapColumns * kFinalMapRows; ++cell) Put16(kFinalMap + 2 * cell, cell);

    EmuDisplayShadow::Write16(kShadowDispcnt, kFinalDisplayControl);
    EmuDisplayShadow::Write16(kShadowBg0Cnt, kFinalBg0Control);
    EmuFillLineTables();
    EmuLineTables.scrollPresent = 1;

    EmuWaitSinceMark(kFinalWaitSeconds);
    EmuOpenStaffrollFlash(kStaffrollTheEnd, kNoCharacter);

    const uint16_t base = EmuDisplayShadow::Read16(kShadowScroll);
    uint32_t level = 0;
    uint32_t phase = 0;
    for (;;) {
        ppu::kInidisp.Set(level);
        if (level < 15) ++level;
        for (uint32_t j = 0; j < kEmuFinalWaveLines; ++j)
            PutScrollColumn(kEmuFinalWaveFirstLine + j, kRecordBg0H,
                            static_cast<uint16_t>(base + kWave[(phase + j) & 15]), false);
        EmuEndFrame();
        phase = (phase + 1) & 15;
        // Without a running host no frame passes and no input comes: leave rather than spin.
        if (AppRunningFlag == 0) break;
        if (AppGetTouchState(0) != 0) break;
        const ButtonState* buttons = AppGetButtonState();
        if (buttons != nullptr && (buttons->held & kButtonConfirm) != 0) break;
    }
    EmuCloseStaffrollFlash();
    AppSetFrameRate(kAppFrameRate60, 2);
}

}  // extern "C"
