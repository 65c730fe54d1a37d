// The end of a game frame and the emulated VBlank work.
#include "machine/vblank.h"

#include <algorithm>

#include "machine/bios.h"
#include "machine/cpu_state.h"
#include "machine/display_regs.h"
#include "machine/line_tables.h"
#include "machine/machine_hooks.h"
#include "machine/memory_map.h"
#include "machine/screen_mode.h"
#include "machine/wram.h"

extern "C" {
uint16_t EmuFrameSync = 0;
uint32_t EmuFrameCounter = 0;
uint8_t EmuJoypadAutoRead = 0;
EmuKeyStateRecord EmuKeyState = {0, 0, 0x00F0, 0, 0};
uint16_t EmuFadeControl = 0;
int (*EmuEndFrameHook)() = nullptr;
}

namespace {


constexpr uint32_t kDispcnt = 0x04000000u;
constexpr uint32_t kShadowCopyOffset = 8;      // BG0CNT
constexpr uint32_t kShadowCopyHalfwords = 39;  // 0x04000008-0x04000055

// The colour maths leaves these maps' palettes alone but for game colours 4-15.
constexpr int kFixedColorExemptMapA = 336;
constexpr int kFixedColorExemptMapB = 356;

uint64_t g_missedVBlanks = 0;

// Brightness level of INIDISP: 0 while forced blank (bit 7) is set.
uint32_t BrightnessLevel(uint8_t inidisp) { return (inidisp & 0x80) ? 0 : inidisp & 0x0F; }
uint8_t Inidisp() { return ppu::kInidisp.Get(); }

// ---- BGR555 colours ---------------------------------------------------------------

uint32_t Red(uint16_t c) { return c & 31; }
uint32_t Green(uint16_t c) { return c >> 5 & 31; }
uint32_t Blue(uint16_t c) { return c >> 10 & 31; }
uint16_t Colour(uint32_t r, uint32_t g, uint32_t b) { return static_cast<uint16_t>(r | g << 5 | b << 10); }

uint16_t Load(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
void Store(uint8_t* p, uint16_t c) {
    p[0] = static_cast<uint8_t>(c);
    p[1] = static_cast<uint8_t>(c >> 8);
}

// Runs `op` over `colours` colours from source to destination, both resolved once and
// clamped to the region (or arena storage) they start in.
template <typename Op>
void ForEachColour(uint32_t source, uint32_t destination, uint32_t colours, Op op) {
    uint8_t* s = nullptr;
    uint8_t* d = nullptr;
    const uint32_t sourceRoom = EmuSpan(source, &s);
    const uint32_t destinationRoom = EmuSpan(destination, &d);
    if (s == nullptr || d == nullptr) return;
    const uint32_t n = std::min({colours, sourceRoom / 2, destinationRoom / 2});
    for (uint32_t i = 0; i < n; ++i) Store(d + 2 * i, op(Load(s + 2 * i), i));
}

// The fixed colour of COLDATA: intensity in the channels its bits 5-7 select.
struct FixedColour {
    uint32_t r, g, b;
};

FixedColour DecodeFixedColour(uint32_t value) {
    const uint32_t i = value & 0x1F;
    return {(value & 0x20) ? i : 0, (value & 0x40) ? i : 0, (value & 0x80) ? i : 0};
}

uint16_t ApplyFixed(uint16_t c, const FixedColour& f, bool subtract) {
    auto channel = [subtract](uint32_t ch, uint32_t add) -> uint32_t {
        if (subtract) return ch > add ? ch - add : 0;
        return std::min<uint32_t>(31, ch + add);
    };
    return Colour(channel(Red(c), f.r), channel(Green(c), f.g), channel(Blue(c), f.b));
}

// A black faded palette asks the renderer for a black frame and a black fade colour.
bool BlackTest() { return EmuUpper.fade.blackFrame(); }

// Steps 2-6 of the end of frame: colour work, one host frame, palette upload.
void FinishFrame() {
    if (EmuFadeControl & 0xFF)
        EmuApplyWhiteFade(EmuFadeControl >> 8);
    else
        EmuApplyBrightness();

    const uint8_t coldata = ppu::kColdata.Get();
    const uint8_t cgadsub = ppu::kCgadsub.Get();
    if (EmuScreenMode == kScreenModeField && Inidisp() == 15 && coldata != 0xE0) {
        EmuApplyFixedColor(coldata, cgadsub >> 7 & 1);
        EmuFixedColorApplied = 1;
    } else {
        EmuFixedColorApplied = 0;
        EmuRememberedCgadsub = cgadsub;
    }

    EmuWaitVBlank();
    EmuUploadPalette();
    if (EmuScreenMode == kScreenModeField) EmuUpper.frame.fieldFrameEnd();
}

// Handheld key bit -> console joypad bit.
constexpr uint16_t kJoypadBits[10] = {
    0x0080,  // A
    0x8000,  // B
    0x4000,  // Select
    0x0040,  // Start
    0x0100,  // Right
    0x0200,  // Left
    0x0800,  // Up
    0x0400,  // Down
    0x0010,  // R
    0x0020,  // L
};

}  // namespace

extern "C" {

// ---- end of frame ------------------------------------------------------------------

void EmuEndFrame(int /*unused*/) {
    if (EmuEndFrameHook != nullptr && EmuEndFrameHook() != 0) return;
    if (EmuUpper.frame.hostRunning() == 0) return;
    FinishFrame();
    EmuSwapLineTables();
}

void EmuEndFrameNoSwap() {
    if (EmuEndFrameHook != nullptr && EmuEndFrameHook() != 0) return;
    FinishFrame();
}

void EmuWaitVBlank() {
    EmuFrameSync &= static_cast<uint16_t>(~1u);
    EmuUpper.frame.runHostFrame();
    // The host frame does the VBlank work only while the interrupt gates are open (or on
    // a paused or catch-up frame). With them shut the flag would never come back, so
    // the wait ends with the frame rather than spinning forever.
    if ((EmuFrameSync & 1) == 0) ++g_missedVBlanks;
}

// ---- the VBlank work ----------------------------------------------------------------

void EmuVBlankHandler() {
    ++EmuFrameCounter;
    EmuUpper.frame.soundTick();

    // Keys and display registers change once per game frame: a second VBlank before the
    // game ends its next frame only counts and ticks.
    if ((EmuFrameSync & 1) == 0) {
        EmuUpdateKeys();
        EmuMapWrite16(kDispcnt, EmuDisplayShadow::Read16(kShadowDispcnt));
        const uint32_t mapped = EmuBiosAddrMapped;
        EmuBiosAddrMapped = 0;
        EmuBiosCpuSet(EmuDisplayShadow::Address() + kShadowCopyOffset,
                      EmuHostAddress(EmuMemory::Io() + kShadowCopyOffset), kShadowCopyHalfwords);
        EmuBiosAddrMapped = mapped;
    }

    EmuFrameSync = 1;

    if (IsFrameworkMenuScreenMode(EmuScreenMode)) EmuUpper.frame.menuVBlank();
}

int EmuVBlankGatesOpen() {
    return EmuMapRead16(kEmuIme) != 0 && (EmuMapRead16(kEmuIe) & 1) != 0 && (EmuMapRead16(kEmuDispstat) & 8) != 0
               ? 1
               : 0;
}

void EmuInstallInterrupts() {
    EmuMapWrite16(kEmuIme, 0);
    EmuMapWrite16(kEmuIe, 0);
    EmuMapWrite16(kEmuDispstat, 0);
    EmuFrameSync = 0;
    EmuMapWrite16(kEmuDispstat, EmuMapRead16(kEmuDispstat) | 0xDC00);  // VCount line 220
    EmuMapWrite16(kEmuIe, EmuMapRead16(kEmuIe) | 7);
    EmuMapWrite16(kEmuDispstat, EmuMapRead16(kEmuDispstat) | 0x38);
    EmuMapWrite16(kEmuIme, 1);
    EmuMapWrite16(kEmuTimer3Control, 0x80);
}

uint32_t EmuEnableInterrupts(uint32_t mask, uint32_t on) {
    const uint16_t ime = EmuMapRead16(kEmuIme);
    EmuMapWrite16(kEmuIme, 0);
    const uint16_t ie = EmuMapRead16(kEmuIe);
    EmuMapWrite16(kEmuIe, on ? (ie | mask) : (ie & ~mask));
    EmuMapWrite16(kEmuIme, ime);
    return ie;
}

// ---- keys ---------------------------------------------------------------------------

void EmuUpdateKeys() {
    EmuKeyStateRecord& s = EmuKeyState;
    const uint16_t k = static_cast<uint16_t>(~EmuMapRead16(kEmuKeyInput));

    s.newOrRepeated = static_cast<uint16_t>(k & ~s.held);
    s.held = k;

    // A held direction repeats on the 21st frame after it was pressed, then every 6th.
    const uint16_t c = k & s.repeatMask;
    if (c == 0) {
        s.lastRepeating = 0;
    } else if (c != s.lastRepeating) {
        s.lastRepeating = c;
        s.repeatCounter = 20;
    } else if ((s.repeatMask & s.lastRepeating) != 0) {
        const int16_t old = s.repeatCounter;
        s.repeatCounter = static_cast<int16_t>(old - 1);
        if (old <= 0) {
            s.newOrRepeated |= s.lastRepeating;
            s.repeatCounter = 5;
        }
    }

    if (EmuJoypadAutoRead) {
        EmuMapWrite16(kEmuJoy1, 0);
        if ((EmuMapRead8(kEmuNmitimen) & 0x81) == 0x81) {
            uint16_t joy = 0;
            for (int bit = 0; bit < 10; ++bit)
                if (k >> bit & 1) joy |= kJoypadBits[bit];
            EmuMapWrite16(kEmuJoy1, joy);
            EmuMapWrite16(kEmuJoy2, 0);
        }
    }
}

void EmuSetKeyRepeatMask(uint32_t mask) { EmuKeyState.repeatMask = static_cast<uint16_t>(mask); }
void EmuEnableJoypadRead() { EmuJoypadAutoRead = 1; }
void EmuDisableJoypadRead() { EmuJoypadAutoRead = 0; }

// ---- display state and palette ------------------------------------------------------

void EmuSetWhiteFade(uint32_t on, uint32_t level) {
    EmuFadeControl = static_cast<uint16_t>((level & 0xFF) << 8 | (on & 0xFF));
}

void EmuResetDisplayState() {
    EmuFadeControl = 0;
    EmuPpuRegisters.pa = 256;
    EmuPpuRegisters.pb = 0;
    EmuPpuRegisters.pc = 0;
    EmuPpuRegisters.pd = 256;
    EmuDisplayShadow::Clear();
}

void EmuApplyBrightness() {
    const uint8_t b = Inidisp();
    const uint32_t level = BrightnessLevel(b);
    const bool blanked = (b & 0x80) != 0;

    if (EmuScreenMode == kScreenModeBattle) {
        if (blanked || level != 15) {
            EmuFadePalette(kEmuGameColours, kEmuFadedGameColours, level, kEmuPaletteUploadBytes);
            EmuUpper.fade.cancelCoveringFade();
        }
        if (level == 0) BlackTest();
    } else if (level == 15) {
        EmuCopy(kEmuGameColours, kEmuFadedGameColours, kEmuPaletteUploadBytes);
        BlackTest();
    } else {
        EmuFadePalette(kEmuGameColours, kEmuFadedGameColours, level, kEmuPaletteUploadBytes);
        if (!BlackTest()) EmuUpper.fade.cancelCoveringFade();
    }

    EmuUpper.fade.brightness(b);
}

void EmuApplyWhiteFade(uint32_t level) {
    const int32_t w = EmuBiosDiv(static_cast<int32_t>(std::min<uint32_t>(level, 15)) * 256, 15);
    const uint32_t f = static_cast<uint32_t>(31 * w) >> 8;
    ForEachColour(kEmuPortPalettes, kEmuPortPalettes + kEmuFadedOffset, kEmuPaletteUploadBytes / 2,
                  [f](uint16_t c, uint32_t) {
                      return Colour(std::min<uint32_t>(31, Red(c) + f), std::min<uint32_t>(31, Green(c) + f),
                                    std::min<uint32_t>(31, Blue(c) + f));
                  });
}

void EmuApplyFixedColor(uint32_t value, uint32_t subtract) {
    const FixedColour f = DecodeFixedColour(value);
    const bool sub = subtract != 0;
    auto fixed = [&f, sub](uint16_t c, uint32_t) { return ApplyFixed(c, f, sub); };

    const int map = EmuUpper.frame.fieldMapNumber();
    if (map != kFixedColorExemptMapA && map != kFixedColorExemptMapB) {
        // Port palettes 0-7 and game colours 16-111.
        ForEachColour(kEmuPortPalettes, kEmuPortPalettes + kEmuFadedOffset, 128, fixed);
        ForEachColour(kEmuGameColours + 2 * 16, kEmuGameColours + 2 * 16 + kEmuFadedOffset, 96, fixed);
        // Game colours 112-120 take the colour; 121 is copied as it is.
        ForEachColour(kEmuGameColours + 2 * 112, kEmuGameColours + 2 * 112 + kEmuFadedOffset, 10,
                      [&f, sub](uint16_t c, uint32_t i) { return i < 9 ? ApplyFixed(c, f, sub) : c; });
    }
    // Game colours 4-15.
    ForEachColour(kEmuGameColours + 2 * 4, kEmuGameColours + 2 * 4 + kEmuFadedOffset, 12, fixed);
}

void EmuUploadPalette() {
    const uint32_t level = BrightnessLevel(Inidisp());
    if (EmuScreenMode == kScreenModeBattle && level == 15) {
        EmuMapWrite16(kEmuPortPalettes, EmuMapRead16(kEmuGameColours));
        EmuCopy(kEmuPortPalettes, kEmuPaletteBase, kEmuPaletteUploadBytes);
        BlackTest();
        return;
    }
    EmuMapWrite16(kEmuFadedPortPalettes, EmuMapRead16(kEmuFadedGameColours));
    EmuCopy(kEmuFadedPortPalettes, kEmuPaletteBase, kEmuPaletteUploadBytes);
    if (EmuScreenMode != kScreenModeBattle && level == 0) BlackTest();
}

void EmuFadePalette(uint32_t source, uint32_t destination, uint32_t level, uint32_t bytes) {
    if (level == 0) {
        EmuFillBytes(destination, bytes, 0);
        return;
    }
    // 0, 17, 34, ... 238, 256: level / 15 in 256ths.
    const uint32_t f = static_cast<uint32_t>(EmuBiosDiv(static_cast<int32_t>(std::min<uint32_t>(level, 15)) * 256, 15));
    ForEachColour(source, destination, bytes / 32 * 16, [f](uint16_t c, uint32_t) {
        return Colour(Red(c) * f >> 8, Green(c) * f >> 8, Blue(c) * f >> 8);
    });
}

void EmuLightenPalette(uint32_t source, uint32_t destination, uint32_t level, uint32_t bytes) {
    if (level == 0) return;
    const int32_t a = (15 - static_cast<int32_t>(std::min<uint32_t>(level, 15))) * 8;
    ForEachColour(source, destination, bytes / 32 * 16, [a](uint16_t c, uint32_t) -> uint16_t {
        if (c == 0) return 0;
        auto lighten = [a](uint32_t ch) {
            const int32_t v = static_cast<int32_t>(ch) + ((31 - static_cast<int32_t>(ch)) * a >> 7);
            return static_cast<uint32_t>(std::clamp(v, 0, 31));
        };
        return Colour(lighten(Red(c)), lighten(Green(c)), lighten(Blue(c)));
    });
}

}  // extern "C"

uint64_t EmuMissedVBlankCount() { return g_missedVBlanks; }
void EmuResetMissedVBlankCount() { g_missedVBlanks = 0; }
