#include "machine/display_regs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/screen_mode.h"
#include "machine/wram.h"

extern "C" {
EmuPpuRegistersState EmuPpuRegisters = {{}, 256, 0, 0, 256, 0, 0};
EmuDisplayDefaultsState EmuDisplayDefaults = {};
uint8_t EmuFixedColorApplied = 0;
uint8_t EmuRememberedCgadsub = 0;
uint32_t EmuObjSizeSelect = 0;
uint8_t PaletteSave[512] = {};
}

namespace {

uint32_t g_shadow = 0;         // raw host address, taken at start-up
uint8_t* g_shadowHost = nullptr;  // its host pointer

// The shadow is taken from the arena before any caller runs and never moves. A program
// whose arena cannot hold it stops here, so every accessor has real storage behind it.
uint32_t ShadowStorage() {
    if (g_shadow == 0) {
        const uint32_t raw = EmuArenaAlloc(kEmuDisplayShadowSize, 16);
        uint8_t* host = EmuHostPtr(raw);
        if (host == nullptr) {
            std::fprintf(stderr, "[emu] no room in the memory arena for the display registers\n");
            std::abort();
        }
        g_shadow = raw;
        g_shadowHost = host;
    }
    return g_shadow;
}

uint8_t* ShadowHost() {
    ShadowStorage();
    return g_shadowHost;
}

[[maybe_unused]] const bool g_shadowReady = [] {
    ShadowStorage();
    return true;
}();

// Blend factors by screen mode when the half-colour bit is set and when it is clear.
uint16_t BlendAlpha(uint8_t mode, bool half) {
    switch (mode) {
        case kScreenModeField:
        case kScreenModeBattle:
            return half ? 0x1F04 : 0x1F1F;
        case kScreenModeWorldGround:
            return half ? 0x050A : 0x1010;
        default:
            return half ? 0x1F0C : 0x1F1F;
    }
}

}  // namespace

namespace EmuDisplayShadow {

uint32_t Address() { return ShadowStorage(); }

uint8_t* Host() { return ShadowHost(); }

uint16_t Read16(uint32_t offset) {
    if (offset >= kEmuDisplayShadowSize - 1) return 0;
    const uint8_t* p = Host() + offset;
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t Read32(uint32_t offset) {
    if (offset >= kEmuDisplayShadowSize - 3) return 0;
    return Read16(offset) | uint32_t{Read16(offset + 2)} << 16;
}

void Write16(uint32_t offset, uint32_t value) {
    if (offset >= kEmuDisplayShadowSize - 1) return;
    uint8_t* p = Host() + offset;
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

void Write32(uint32_t offset, uint32_t value) {
    if (offset >= kEmuDisplayShadowSize - 3) return;
    Write16(offset, value & 0xFFFF);
    Write16(offset + 2, value >> 16);
}

void Clear() { std::memset(Host(), 0, kEmuDisplayShadowSize); }

}  // namespace EmuDisplayShadow

void EmuConvertPpuRegisters() {
    namespace S = EmuDisplayShadow;
    const uint8_t screenMode = EmuScreenMode;
    const uint32_t bgMode = ppu::kBgMode.Get() & 7;
    const uint32_t mosaic = ppu::kMosaic.Get();
    const uint32_t bg1sc = ppu::kBg1Sc.Get(), bg2sc = ppu::kBg2Sc.Get(), bg3sc = ppu::kBg3Sc.Get();
    const uint32_t bg12nba = ppu::kBg12Nba.Get(), bg34nba = ppu::kBg34Nba.Get();
    const uint32_t tm = ppu::kTm.Get(), ts = ppu::kTs.Get();
    const uint8_t* pri = EmuDisplayDefaults.bgPriority;

    // Display control: console layers 1-3 become handheld layers 1-3, the objects stay
    // objects; every mode but 1 is shown as handheld mode 1 with the affine layer 2.
    uint32_t dispcnt;
    if (bgMode != 1) {
        dispcnt = 0x1401;
    } else {
        const uint32_t shown = tm | ts;
        const uint32_t high = ((shown & 7) * 2) | (shown & 0x10) | EmuDisplayDefaults.dispcntExtraBits;
        dispcnt = (high & 0xFF) << 8;
    }
    if (screenMode == kScreenModeField) dispcnt |= 0x8000;
    S::Write16(kShadowDispcnt, dispcnt);

    // Background 0 is the port's own layer on screen base 30.
    S::Write16(kShadowBg0Cnt, (((mosaic & 1) << 4 | ((bg12nba >> 1) & 7) | 0x780) << 2) | pri[0] | bg1sc << 14);
    S::Write16(kShadowBg1Cnt, (((((bg1sc & 0xFC) | (mosaic & 1)) << 4) | ((bg12nba >> 1) & 7)) << 2) | pri[1] | bg1sc << 14);
    if (bgMode != 1) {
        S::Write16(kShadowBg2Cnt, (mosaic & 1) ? 0xE0C7 : 0xE087);
    } else {
        S::Write16(kShadowBg2Cnt,
                   ((((bg2sc << 8) | (bg2sc & 0xFC) | ((mosaic >> 1) & 1)) << 4 | (bg12nba >> 5)) << 2) | pri[2]);
        S::Write16(kShadowBg3Cnt,
                   ((((bg3sc << 8) | (bg3sc & 0xFC) | ((mosaic >> 2) & 1)) << 4 | ((bg34nba >> 1) & 7)) << 2) | pri[3]);
    }

    // Scrolls: the handheld picture is 240 x 160 inside the console's 256 x 224.
    uint32_t hAdd = 8, vAdd = 32;
    if (screenMode == kScreenModeWorldRiding || screenMode == kScreenModeWorldFlight ||
        screenMode == kScreenModeWorldScene9 || screenMode == kScreenModeOpening)
        vAdd = 48;
    if (screenMode == kScreenModeTitleDemo) hAdd = 0, vAdd = 8;
    const uint16_t* scroll = EmuPpuRegisters.scroll;
    for (uint32_t bg = 0; bg < 4; ++bg) {
        S::Write16(kShadowScroll + 4 * bg, scroll[2 * bg] + hAdd);
        S::Write16(kShadowScroll + 4 * bg + 2, scroll[2 * bg + 1] + vAdd);
    }

    // Affine layer 2: the factors as kept, the origin from the centre and layer 1's scroll.
    const int32_t pa = EmuPpuRegisters.pa, pb = EmuPpuRegisters.pb;
    const int32_t pc = EmuPpuRegisters.pc, pd = EmuPpuRegisters.pd;
    S::Write16(kShadowBg2Pa, static_cast<uint16_t>(pa));
    S::Write16(kShadowBg2Pb, static_cast<uint16_t>(pb));
    S::Write16(kShadowBg2Pc, static_cast<uint16_t>(pc));
    S::Write16(kShadowBg2Pd, static_cast<uint16_t>(pd));
    const int32_t bg1hofs = S::Read16(kShadowScroll + 4) & 0x3FF;
    const int32_t bg1vofs = S::Read16(kShadowScroll + 6) & 0x3FF;
    const int32_t h1 = static_cast<int16_t>(scroll[2]), v1 = static_cast<int16_t>(scroll[3]);
    // Done in unsigned arithmetic: the register is 32 bits and wraps like the original.
    const uint32_t bg2x = static_cast<uint32_t>(bg1hofs + (EmuPpuRegisters.centreX - h1)) * 256u -
                          static_cast<uint32_t>(pa) * 124u - static_cast<uint32_t>(pb) * 80u;
    const uint32_t bg2y = static_cast<uint32_t>((EmuPpuRegisters.centreY - v1) + bg1vofs) * 256u -
                          static_cast<uint32_t>(pc) * 124u - static_cast<uint32_t>(pd) * 80u;
    S::Write32(kShadowBg2X, bg2x);
    S::Write32(kShadowBg2Y, bg2y);

    // Windows: window 1 takes the console's third window register; both span all lines.
    const uint32_t w12 = ppu::kW12Sel.Get(), w34 = ppu::kW34Sel.Get(), wobj = ppu::kWObjSel.Get();
    S::Write16(kShadowWin1H, ppu::kWh3.Get());
    S::Write16(kShadowWin0V, 0x00FF);
    S::Write16(kShadowWin1V, 0x00FF);
    const uint32_t inside = (((((w12 >> 3) & 8) | (w12 & 4)) >> 1 | (wobj & 0x40)) >> 1) | ((wobj & 4) << 2) | (w34 & 4);
    S::Write16(kShadowWinIn, ~inside & 0xFF);
    S::Write16(kShadowWinOut, screenMode == kScreenModeField ? 0x2F3F : 0);
    S::Write16(kShadowMosaic, (mosaic >> 4) * 17);

    // Blending, only when the sub-screen shows something.
    if ((ts & 0x1F) == 0) return;
    const uint32_t s = EmuFixedColorApplied ? EmuRememberedCgadsub : ppu::kCgadsub.Get();
    const uint32_t r = ((s & 7) * 2) | (s & 0xF0);
    if ((r & 0x3F) == 0) {
        S::Write16(kShadowBldCnt, 0);
        return;
    }
    S::Write16(kShadowBldCnt, ((((ts & 7) * 2) | (ts & 0x10)) << 8) | (r & 0x3F) | 0x140);
    if (screenMode == kScreenModeWorldSmallMap) {
        S::Write16(kShadowBldCnt, 0x00E4);
        return;
    }
    S::Write16(kShadowBldAlpha, BlendAlpha(screenMode, (r & 0x40) != 0));
}
