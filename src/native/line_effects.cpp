// The field's per-line effects written into the line tables of the frame being built:
// the window copies of the circle, spotlight and beam, the layer waves, mosaic and the
// message band.
#include <cstdint>

#include "machine/bios.h"
#include "machine/display_regs.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/field_display.h"
#include "native/field_mode.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

// Offsets in a line's scroll record (registers from BG0CNT) and window record (from WIN0H).
constexpr uint32_t kBg0Cnt = 0, kBg1Cnt = 2, kBg2Cnt = 4, kBg3Cnt = 6;
constexpr uint32_t kBg0HOfs = 8, kBg0VOfs = 10, kBg1VOfs = 14, kBg2VOfs = 18, kBg3HOfs = 20, kBg3VOfs = 22;
constexpr uint32_t kScrollBytes = 16;
constexpr uint32_t kWin0H = 0, kWin0V = 4, kWinIn = 8, kWinOut = 10, kMosaic = 12, kBldCnt = 16, kBldY = 20;
constexpr uint32_t kFirstVisibleLine = 32;  // of the window buffer's 208 game lines
constexpr uint32_t kMosaicBit = 0x40;

constexpr int8_t kWave8[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int8_t kWave16[16] = {0, 1, 1, 2, 2, 2, 1, 1, 0, -1, -1, -2, -2, -2, -1, -1};

constexpr uint32_t kSwitchWave3 = 0x04, kSwitchWave2 = 0x08, kSwitchWave1 = 0x10;
constexpr uint32_t kBandMessageKeptLow = 2247;
constexpr uint8_t kBandFullBrightness = 15;

// Host pointers of the current tables; every table lies inside one region (checked once).
struct Tables {
    uint8_t* scroll;
    uint32_t scrollStride;
    uint8_t* window;
    uint8_t* dispcnt;
};

uint8_t* HostOf(uint32_t address, uint32_t bytes) {
    uint8_t* host = nullptr;
    return EmuSpan(address, &host) >= bytes ? host : nullptr;
}

bool CurrentTables(Tables& t) {
    t.scrollStride = EmuLineTables.recordSize;
    t.scroll = HostOf(EmuLineTables.scrollBuffer, kEmuLineCount * kEmuScrollRecordMax);
    t.window = HostOf(EmuLineTables.windowBuffer, kEmuLineCount * kEmuWindowRecordSize);
    t.dispcnt = HostOf(EmuLineTables.dispcntBuffer, kEmuLineCount * 2);
    return t.scroll && t.window && t.dispcnt && t.scrollStride >= 24;
}

inline void Put16(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}
inline void Or16(uint8_t* at, uint32_t bits) { at[0] = static_cast<uint8_t>(at[0] | bits); }

// WIN0H of every line from the selected window buffer's visible lines, WIN0V the whole
// screen, and the inside / outside layer sets.
void CopyWindowLines(uint32_t inside, uint32_t outside) {
    Tables t{};
    if (!CurrentTables(t)) return;
    uint8_t* lines = HostOf(wram::SelectedFieldWindowBuffer(), wram::kFieldWindowLines * 2);
    if (!lines) return;
    const uint8_t* from = lines + 2 * kFirstVisibleLine;
    for (uint32_t i = 0; i < kEmuLineCount; ++i) {
        uint8_t* w = t.window + kEmuWindowRecordSize * i;
        w[kWin0H] = from[2 * i];
        w[kWin0H + 1] = from[2 * i + 1];
        Put16(w + kWin0V, 0x00FF);
        Put16(w + kWinIn, inside);
        Put16(w + kWinOut, outside);
    }
}

void Wave(const Tables& t, uint32_t offset, uint32_t base, uint32_t phase, const int8_t* table, uint32_t mask) {
    for (uint32_t i = 0; i < kEmuLineCount; ++i)
        Put16(t.scroll + t.scrollStride * i + offset, (base + static_cast<uint32_t>(table[(phase + i) & mask])) & 0xFFFF);
}

void MessageBand(const Tables& t) {
    const uint32_t mode = MessageBandMode;
    const uint32_t position = wram::kWindowAnimFirstEntry.Get();  // 1: the top of the screen
    const bool atTop = wram::kMessageNumber.Get() != kBandMessageKeptLow && position == 1;
    const uint32_t extra = (!atTop && mode >= 4) ? 1 : 0;
    const uint32_t top = atTop ? 0 : (mode < 4 ? 112 : 95);
    const uint32_t height = (mode < 4 ? 47 : (position == 1 ? 63 : 64)) + extra;
    uint32_t bg3v, bg0v;
    if (mode < 4) {
        bg3v = (0u - top) & 0xFFFF;
        bg0v = (0xFFFBu - top) & 0xFFFF;
    } else {
        bg3v = ((position == 1 ? 97u : 96u) - top) & 0xFFFF;
        bg0v = (0xFFF8u - top) & 0xFFFF;
    }
    if (bg3v != 0) bg3v = (bg3v - 1) & 0xFFFF;
    // Only the brightness bits count: with the forced-blank bit the level would pass 16.
    const int32_t s = EmuBiosDiv(static_cast<int32_t>(ppu::kInidisp.Get() & 0x0F) * 256, 15);
    const uint32_t half = (height + 1) / 2;
    for (uint32_t j = 0; j < height && top + j < kEmuLineCount; ++j) {
        const uint32_t line = top + j;
        const uint32_t d = j < half ? half - j : j - half;
        uint8_t* w = t.window + kEmuWindowRecordSize * line;
        Put16(w + kWin0H, 0);
        Put16(w + kWinIn, 0x001F);
        Put16(w + kWinOut, 0x073F);
        Put16(w + kBldCnt, j < half ? 0x88 : 0xC8);
        Put16(w + kBldY, static_cast<uint32_t>((static_cast<int32_t>(d / 6) * s) >> 8));
        uint8_t* b = t.scroll + t.scrollStride * line;
        Put16(b + kBg0Cnt, 0x1504);
        Put16(b + kBg3Cnt, 0x1400);
        Put16(b + kBg0HOfs, 0xFFF8);
        Put16(b + kBg3HOfs, 8);
        Put16(b + kBg0VOfs, bg0v);
        Put16(b + kBg3VOfs, bg3v);
        Put16(t.dispcnt + 2 * line, 0x1900);
    }
}

}  // namespace

extern "C" {

void NFldWindowHideLayer3Inside() { CopyWindowLines(0x0017, 0x001F); }
void NFldWindowEffectsEverywhere() { CopyWindowLines(0x0037, 0x003F); }
void NFldWindowHideLayer3Outside() { CopyWindowLines(0x003F, 0x0017); }

void NFldApplyMosaicLayers() {
    Tables t{};
    if (!CurrentTables(t)) return;
    const uint32_t m = ppu::kMosaic.Get();
    for (uint32_t i = 0; i < kEmuLineCount; ++i) {
        uint8_t* b = t.scroll + t.scrollStride * i;
        if (m & 1) {
            Or16(b + kBg0Cnt, kMosaicBit);
            Or16(b + kBg1Cnt, kMosaicBit);
        }
        if (m & 2) Or16(b + kBg2Cnt, kMosaicBit);
        if (m & 4) Or16(b + kBg3Cnt, kMosaicBit);
    }
}

void NFldApplyLineEffects() {
    const uint32_t effects = EmuLineTables.scrollPresent;
    if (effects == 0) return;
    Tables t{};
    if (!CurrentTables(t)) return;

    // The shadow's scrolls on every line undo the previous frame's waves.
    const uint8_t* shadow = EmuDisplayShadow::Host() + kShadowScroll;
    for (uint32_t i = 0; i < kEmuLineCount; ++i)
        for (uint32_t k = 0; k < kScrollBytes; ++k) t.scroll[t.scrollStride * i + kBg0HOfs + k] = shadow[k];

    const uint32_t frame = wram::kWavePhase.Get();
    if (effects & kSwitchWave3) {
        const uint32_t y = wram::kLayer2ScrollY.Get();
        Wave(t, kBg3VOfs, y + wram::kShakeOffsetLayer3.Get() + 32, (frame >> 3) + y, kWave8, 7);
    }
    if (effects & kSwitchWave2) {
        const uint32_t y = wram::kLayer1ScrollY.Get();
        Wave(t, kBg2VOfs, y + 32, (frame >> 1) + 8 + y, kWave16, 15);
    }
    if (effects & kSwitchWave1) {
        const uint32_t y = wram::kLayer0ScrollY.Get();
        Wave(t, kBg1VOfs, y + 32, (frame >> 1) + 8 + y, kWave16, 15);
    }

    // Mosaic, written once more in the frame after the request ends.
    const uint8_t request = wram::kFlashSpeed.Get();  // the mosaic request while an effect runs
    if (request != 0 || MosaicLatch != 0) {
        const uint32_t m = ppu::kMosaic.Get();
        const uint32_t sizes = (m & 0xF0) | (m >> 4);
        for (uint32_t i = 0; i < kEmuLineCount; ++i) Put16(t.window + kEmuWindowRecordSize * i + kMosaic, sizes);
        MosaicLatch = request;
    }

    if ((wram::kMessageWindowState.Get() & 0x7F) != 0 && MessageBandOff == 0 && wram::kWindowAnimVariant.Get() == 0 &&
        ppu::kInidisp.Get() != kBandFullBrightness)
        MessageBand(t);
}

}  // extern "C"
