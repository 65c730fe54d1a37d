// The field's display-register conversion: the game's picture-register copies turned into
// the handheld display shadow, the blend control chosen from the colour-maths registers,
// layer 3 made a copy of layer 2, and the full refreshes after windows, menus and battles.
#include <cstdint>

#include "machine/bios.h"
#include "machine/display_regs.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "machine/wram.h"
#include "store/event_flags.h"
#include "native/field_display.h"
#include "native/field_mode.h"
#include "render/event_effects.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

namespace S = EmuDisplayShadow;

// Turns the console's picture-register copies into the handheld display shadow and decides when
// the per-line window tables are in use. NFldRefreshFieldDisplay and NFldRestoreFieldDisplay share
// one order: reload register copies from the values saved in work RAM, let
// NFldRefreshMapDisplayModes set priorities and adjust those copies for the map, then call
// NFldConvertFieldDisplay, which reads both. Changing a register copy after the conversion has no
// effect on the shadow until the next one. The window effects come last because they replace the
// display control value that the conversion wrote.
constexpr uint32_t kAllLayersAndWindows = 0xBF00;
// Map blocks are 0x800 bytes each: 30 x 0x800 = 0xF000.
constexpr uint32_t kPriorityMapBlock = 30;  // the layer-1 priority map at 0x0600F000
constexpr uint8_t kCircleOn = 0x80, kBeamOn = 0x20;
constexpr uint32_t kEndWindowKeptFlag = 637, kEndWindowReleaseFlag = 650;
// Text VRAM cleared by a restore, by message page 1-8.
constexpr uint32_t kPageVram[8] = {0x9C00, 0x9800, 0x9400, 0x9000, 0x8C00, 0x8800, 0x8400, 0x8000};

// Priorities of the handheld layers in FieldDisplayModes order: BG1, BG2, BG3, BG0.
enum { kPriBg1, kPriBg2, kPriBg3, kPriBg0 };

// A console layer set as handheld blend targets: BG1-BG3 one bit up, objects and
// backdrop kept, BG0 joining whenever BG1 or BG2 does.
uint32_t Targets(uint32_t v) {
    // Example: 0x13 gives 3 << 1 = 6, with 0x10 kept 0x16, and BG0 joins to make 0x17. Bit 3 of
    // the input is dropped.
    uint32_t t = ((v & 7) << 1) | (v & 0x30);
    if (t & 6) t |= 1;
    return t;
}

bool WindowShapeOn() { return wram::kEventFlash.Get() != 0 || (wram::kCircleMaskFlags.Get() & kCircleOn) != 0; }
bool BeamOn() { return (wram::kWaveMode.Get() & kBeamOn) != 0; }

void FillAndCopyWindows() {
    EmuFillCurrentLineTables();
    // Any flag counts here, while WindowShapeOn looks at bit 0x80 alone.
    if (wram::kCircleMaskFlags.Get() != 0) NFldWindowHideLayer3Inside();
    if (wram::kEventFlash.Get() != 0) NFldWindowHideLayer3Outside();
    if (BeamOn()) NFldWindowEffectsEverywhere();
}

bool OnKeptMap() {
    const uint32_t map = wram::kFieldMapNumber.Get();
    return (map >= 307 && map <= 310) || map == 312;
}

}  // namespace

extern "C" {

// Picks two layer sets to blend. Layers on the sub screen (s) but not on the main screen (m) come
// first; without such layers, the colour-maths layers (c) missing from the sub screen do. Example:
// c 0x04, m 0x17, s 0x13 gives first 0x04 and second 0x33, as handheld targets 0x08 and 0x37, so
// the result is 0x3748. If neither rule finds a layer the answer is 0, no blending.
uint32_t NFldComputeBlendControl(uint32_t c, uint32_t m, uint32_t s) {
    m = (m | 0x20) & 0xFF;
    c &= 0x3F;
    s &= 0xFF;
    uint32_t first, second;
    if ((s & ~m & 0xFF) != 0) {
        first = s & ~m & 0xFF;
        second = c & ~first;
        if (second == 0) second = m;
    } else {
        first = c & ~s & 0xFF;
        if (first != 0) {
            second = m & ~first;
            if (second == 0) second = s;
        } else {
            second = 0;
        }
    }
    first = Targets(first);
    second = Targets(second);
    uint32_t result;
    // When BG3 is in the first set, the sets change places unless the second holds objects or is
    // the backdrop alone. Example: c 0x03, m 0x03, s 0x04 gives 0x08 and 0x07, stored as 0x0847
    // with BG3 as the second target.
    if ((first & 0x08) && !(second & 0x10) && (second & 0x3F) != 0x20) result = first << 8 | second;
    else result = second << 8 | first;
    return result == 0 ? 0 : result | 0x40;
}

void NFldSetDefaultLayerPriorities() {
    const uint32_t b = NFldComputeBlendControl(wram::kColourMathA.Get(), wram::kColourMathC.Get(), wram::kColourMathD.Get());
    uint8_t* p = FieldDisplayModes.fieldLayerPriority;
    // Priority 0 is the front and 3 the back. BG3 as first target goes to the front, except when
    // it blends with the backdrop alone (0x2000).
    if (b & 0x08) p[kPriBg3] = (b & 0x3F00) == 0x2000 ? 3 : 0;
    else p[kPriBg3] = ((wram::kMapBattleBackground.Get() & 0x80) && b == 0) ? 0 : 3;
    p[kPriBg1] = 2;
    p[kPriBg2] = 2;
    // BG0 carries the layer-1 priority map, so it has to stand in front of BG1 and BG2 at 2.
    p[kPriBg0] = 1;
}

void NFldConvertFieldDisplay() {
    const uint32_t tm = ppu::kTm.Get(), ts = ppu::kTs.Get(), mosaic = ppu::kMosaic.Get();
    const uint32_t layers = tm | ts;
    // The handheld has no sub screen, so a layer on either console screen is switched on. With tm
    // 0x17, ts 0x13 and extra bits 1 the value is 0x9F00.
    S::Write16(kShadowDispcnt, (((layers & 7) << 1 | (layers & 0x10) | EmuDisplayDefaults.dispcntExtraBits | 0x80) & 0xFF) << 8);
    // The console has one mosaic size in the high nibble; it is used for both width and height, so
    // 0x37 becomes 0x33.
    S::Write16(kShadowMosaic, (mosaic & 0xF0) | (mosaic >> 4));

    const uint8_t* pri = FieldDisplayModes.fieldLayerPriority;
    const uint32_t bg12 = ppu::kBg12Nba.Get(), bg34 = ppu::kBg34Nba.Get();
    const uint32_t sc1 = ppu::kBg1Sc.Get(), sc2 = ppu::kBg2Sc.Get(), sc3 = ppu::kBg3Sc.Get();
    // The console counts tile bases in steps of 0x2000 bytes and the handheld in 0x4000, hence the
    // shift by one. Map blocks are 0x800 bytes on both, so that number carries over unchanged.
    S::Write16(kShadowBg1Cnt, (pri[kPriBg1] & 3) | ((bg12 >> 1) & 7) << 2 | (mosaic & 1) << 6 | (sc1 >> 2) << 8 | (sc1 & 3) << 14);
    // BG0 shares layer 1's tiles, mosaic and map size; the map block and the priority are its own.
    S::Write16(kShadowBg0Cnt, (pri[kPriBg0] & 3) | ((bg12 >> 1) & 7) << 2 | (mosaic & 1) << 6 | kPriorityMapBlock << 8 |
                                  (sc1 & 3) << 14);
    S::Write16(kShadowBg2Cnt, (pri[kPriBg2] & 3) | (bg12 >> 5) << 2 | ((mosaic >> 1) & 1) << 6 | (sc2 >> 2) << 8 | (sc2 & 3) << 14);
    S::Write16(kShadowBg3Cnt,
               (pri[kPriBg3] & 3) | ((bg34 >> 1) & 7) << 2 | ((mosaic >> 2) & 1) << 6 | (sc3 >> 2) << 8 | (sc3 & 3) << 14);

    const uint32_t c = EmuFixedColorApplied ? EmuRememberedCgadsub : ppu::kCgadsub.Get();
    S::Write16(kShadowBldCnt, NFldComputeBlendControl(c, tm, ts));
    // Weights are sixteenths: 0x0808 is half of each layer, 0x1010 the full sum.
    S::Write16(kShadowBldAlpha, (c & 0xC0) ? 0x0808 : 0x1010);

    for (uint32_t bg = 0; bg < 4; ++bg) {
        // Centres the 240 x 160 view in the console's 256 x 224 picture: (256 - 240) / 2 = 8 and
        // (224 - 160) / 2 = 32.
        S::Write16(kShadowScroll + 4 * bg, EmuPpuRegisters.scroll[2 * bg] + 8);
        S::Write16(kShadowScroll + 4 * bg + 2, EmuPpuRegisters.scroll[2 * bg + 1] + 0x20);
    }
    S::Write16(kShadowWin0V, 0x00FF);
    S::Write16(kShadowWin1V, 0x00FF);
    const uint32_t w12 = ppu::kW12Sel.Get(), w34 = ppu::kW34Sel.Get(), wobj = ppu::kWObjSel.Get();
    const uint32_t enabled = ((w12 >> 2) & 1) | ((w12 >> 6) & 1) << 1 | ((w34 >> 2) & 1) << 2 | ((wobj >> 2) & 1) << 4 |
                             ((wobj >> 6) & 1) << 5;
    S::Write16(kShadowWinIn, ~enabled & 0xFF);
    S::Write16(kShadowWin1H, ppu::kWh3.Get());
    // Outside the windows everything shows (0x3F); inside the object window everything but the
    // objects (0x2F).
    S::Write16(kShadowWinOut, 0x2F3F);
}

// Works on the register copies alone, so a conversion must follow. Layer 3 takes layer 2's on/off
// bit, window selection, tile base and map size.
void NFldCopyLayer2ToLayer3() {
    const uint32_t tm = ppu::kTm.Get();
    ppu::kTm.Set((tm & ~4u) | (tm & 2) << 1);
    ppu::kTs.Set(0);
    ppu::kCgadsub.Set(0);
    ppu::kW34Sel.Set((ppu::kW34Sel.Get() & 0xF0) | (ppu::kW12Sel.Get() >> 4));
    ppu::kBg34Nba.Set((ppu::kBg34Nba.Get() & 0xF0) | (ppu::kBg12Nba.Get() >> 4));
    // The map itself is not shared: 0x7C >> 2 is block 31, at 0xF800, just after the priority map.
    ppu::kBg3Sc.Set((ppu::kBg2Sc.Get() & 3) | 0x7C);
}

void NFldRefreshFieldDisplay() {
    ppu::kCgwsel.Set(wram::kColourMathB.Get());
    ppu::kCgadsub.Set(wram::kColourMathA.Get());
    EmuRememberedCgadsub = wram::kColourMathA.Get();
    ppu::kTs.Set(wram::kColourMathD.Get());
    ppu::kMosaic.Set(EmuMapRead8(wram::kMosaicLineBytes));
    ppu::kBg1Sc.Set(EmuMapRead8(wram::kMosaicLineBytes + 1));
    ppu::kBg2Sc.Set(EmuMapRead8(wram::kMosaicLineBytes + 2));
    ppu::kBg3Sc.Set(EmuMapRead8(wram::kMosaicLineBytes + 3));
    NFldRefreshMapDisplayModes();
    NFldConvertFieldDisplay();
    // The conversion sets window 0's bit (0x2000) only if the extra bits hold it, and these
    // effects need that window.
    if (WindowShapeOn() || BeamOn()) S::Write16(kShadowDispcnt, kAllLayersAndWindows);
    FillAndCopyWindows();
    EmuEndFrame(1);
    // Fills again after the frame end, so that the tables current by then are filled too.
    FillAndCopyWindows();
}

void NFldSelectWindowEffects() {
    if (WindowShapeOn()) {
        S::Write16(kShadowDispcnt, kAllLayersAndWindows);
        EmuLineTables.windowPresent = 1;
    } else if (BeamOn()) {
        S::Write16(kShadowDispcnt, kAllLayersAndWindows);
        EmuLineTables.windowPresent = 1;
        if (!GfxIsSpotlightEffect()) GfxStartSpotlightEffect();
    } else {
        // Bit 7 of the message state does not count: a state of 0x80 without a running transition
        // gives 0.
        EmuLineTables.windowPresent = static_cast<uint8_t>((wram::kMessageWindowState.Get() & 0x7F) | FieldTransitionState.active);
        if (GfxIsSpotlightEffect()) GfxStopEventEffect();
    }
}

void NFldRestoreFieldDisplay() {
    uint16_t* scroll = EmuPpuRegisters.scroll;
    // BG0 must scroll with the layer whose priority map it shows: layer 1 normally, layer 2 when
    // layer 1's priority is off.
    const int from = FieldDisplayModes.layer1PriorityOn ? 1 : 2;
    scroll[0] = scroll[2 * from];
    scroll[1] = scroll[2 * from + 1];
    // On these maps layer 3 is a copy of layer 2 and has to move with it.
    if (FieldDisplayModes.separatePriorityMaps) {
        scroll[6] = scroll[4];
        scroll[7] = scroll[5];
    }
    ppu::kMosaic.Set(EmuMapRead8(wram::kMosaicLineBytes));
    ppu::kCgwsel.Set(wram::kColourMathB.Get());
    ppu::kCgadsub.Set(wram::kColourMathA.Get());
    NFldRefreshMapDisplayModes();
    NFldConvertFieldDisplay();
    NFldSelectWindowEffects();
    const uint32_t page = wram::kMessageWindowDelay.Get();
    // The range check keeps the table index within 0-7; other values clear nothing.
    if (page >= 1 && page <= 8) EmuFill(0, 0x06000000 + kPageVram[page - 1], 0x400);
    if (wram::kBattleOptions.Get() < 0x80) S::Write16(kShadowDispcnt, kAllLayersAndWindows);
}

void NFldEndFieldWindow() {
    if (OnKeptMap() && EvtTestFlag(kEndWindowKeptFlag) != 0 && EvtTestFlag(kEndWindowReleaseFlag) == 0) return;
    NFldRefreshFieldDisplay();
    // Clears bit 0 alone; the other bits belong to line effects that may still be running.
    EmuLineTables.scrollPresent &= static_cast<uint8_t>(~1u);
    for (uint8_t& flag : MessageWindowFlags) flag = 0;
    EmuLineTables.dispcntPresent = 0;
    // The window tables stay in use while a circle, flash or beam still needs them.
    if (wram::kCircleMaskFlags.Get() == 0 && wram::kEventFlash.Get() == 0 && !BeamOn()) EmuLineTables.windowPresent = 0;
}

}  // extern "C"
