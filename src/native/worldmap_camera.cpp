// The world map's cameras, its per-line floor records and the display shadow of its
// frames.
//
// The aerial and ground cameras place the renderer's 3-D camera and write the game's
// perspective floor (one affine transform per screen line, with windows and colour
// effects per line) into the line records of the frame being built. The matrix update
// converts the game's video registers into the display shadow every world-map frame.
#include <algorithm>
#include <cstdio>

#include "bridges/scene_floor.h"
#include "native/field_mode.h"
#include "native/sprite_table.h"
#include "machine/bios.h"
#include "machine/cpu_state.h"
#include "machine/display_regs.h"
#include "machine/dma.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "machine/screen_mode.h"
#include "machine/vblank.h"
#include "native/worldmap_view.h"
#include "render/world_scene.h"
#include "wram/field.h"
#include "wram/native.h"

extern "C" {
// Nonzero makes the matrix update finish with display control 0x0401, over any choice made before
// it.
uint8_t WmFlashActive = 0;
uint8_t WmDisplayOverride = 0;
uint8_t WmHideArmed = 0;
uint8_t WmEntryCountdown = 0;
// NFldRefreshMode7Lines puts these two defaults back, so a scene's own values must be stored after
// it and before the aerial camera copies them into the lines.
uint16_t WmSkyBg1Cnt = 0x1109;
uint16_t WmSkyBg3Cnt = 0xB28D;
}

namespace {

constexpr uint32_t kLines = kEmuLineCount;
constexpr uint32_t kInidisp = 0x03007100, kMosaic = 0x03007106, kColdata = 0x03007132;

// Primary record fields (halfword index from BG0CNT).
enum : uint32_t { kBg1Cnt = 1, kBg2Cnt = 2, kBg3Cnt = 3, kBg1Hofs = 6, kBg1Vofs = 7, kPa = 12, kPb = 13, kPc = 14, kPd = 15, kX = 16, kY = 18 };
// Secondary record fields.
enum : uint32_t { kWin0H = 0, kWin1H = 1, kWinIn = 4, kWinOut = 5, kMosaicField = 6, kBldCnt = 8, kBldY = 10 };

// One buffer of line records: host storage when the whole buffer lies in one region, else
// each store goes through the memory map. Fields past the record size are not written,
// so a record never spills into the next line's.
struct Records {
    uint32_t base;
    uint32_t size;
    uint32_t fields;  // halfword fields a record holds
    uint8_t* host = nullptr;
    Records(uint32_t b, uint32_t recordSize) : base(b), size(recordSize), fields(recordSize / 2) {
        uint8_t* h = nullptr;
        if (EmuSpan(b, &h) >= kLines * recordSize) host = h;
    }
    void Put16(uint32_t line, uint32_t field, uint32_t v) const {
        if (line >= kLines || field >= fields) return;
        const uint32_t at = line * size + 2 * field;
        if (host) [[likely]]
            EmuStoreLe16(host + at, v);
        else
            EmuMapWrite16(base + at, v);
    }
    void Put32(uint32_t line, uint32_t field, uint32_t v) const {
        // Takes two fields, low half first: X fills halfwords 16 and 17, Y 18 and 19.
        Put16(line, field, v & 0xFFFF);
        Put16(line, field + 1, v >> 16);
    }
};

// The buffer address is copied here, so the record set has to be made anew once the buffer
// changes.
Records Primary() { return Records(EmuLineTables.scrollBuffer, std::min<uint32_t>(EmuLineTables.recordSize, kEmuScrollRecordMax)); }
Records Secondary() { return Records(EmuLineTables.windowBuffer, kEmuWindowRecordSize); }

EmuFloorLine* FloorLines() { return reinterpret_cast<EmuFloorLine*>(EmuHostAt(EmuFloorLinesAddress())); }

uint16_t Wram16(uint32_t address) { return EmuLoadLe16(EmuMemory::WorkRam() + (address - kEmuWorkRamBase)); }

// The origin's base from the mode-7 centre and scroll: the same rule for both cameras.
void OriginBases(int32_t* xBase, int32_t* yBase) {
    const EmuPpuRegistersState& p = EmuPpuRegisters;
    // For a scroll of 0 to 1023 the sum is just the centre, as in 512 - 300 + 300. Above that,
    // multiples of 1024 drop out of the added scroll: centre 512 with scroll 1100 gives -588 + 76
    // = -512. The result is in 1/256 pixels.
    const uint16_t sx = p.scroll[2], sy = p.scroll[3];
    *xBase = (static_cast<int16_t>(static_cast<uint16_t>(p.centreX - sx)) + (sx & 0x3FF)) * 256;
    *yBase = (static_cast<int16_t>(static_cast<uint16_t>(p.centreY - sy)) + (sy & 0x3FF)) * 256;
}

// Puts the smaller edge in the high byte, as the window's left, whatever order the table has: 200
// and 40 give 0x28C8.
uint32_t OrderedPair(uint32_t a, uint32_t b) { return std::min(a, b) << 8 | std::max(a, b); }

uint32_t MosaicValue() { return EmuMapRead8(kMosaic) >> 4; }

// Screen mode 5: a darkening below the sky that fades out over 48 lines.
void SmallMapGradient(const Records& sec, uint32_t sky) {
    // The strength is 16 on the sky, drops to 12 on the first floor line and loses 1 every 4
    // lines, reaching 1 on the 48th and 0 after it.
    for (uint32_t line = 0; line < kLines; ++line) {
        uint32_t y = 0;
        if (line < sky)
            y = 16;
        else if (line < sky + 48)
            y = 12 - (line - sky) / 4;
        sec.Put16(line, kBldCnt, 0x00E4);
        sec.Put16(line, kBldY, y);
    }
}

}  // namespace

extern "C" {

void NFldSetAerialCamera() {
    const uint32_t px = uint32_t{wram::wm::kWmPositionXHigh.Get()} << 16 | EmuMapRead16(0x02000033);
    const uint32_t py = uint32_t{wram::wm::kWmPositionYHigh.Get()} << 16 | EmuMapRead16(0x02000037);
    const float h = static_cast<float>(wram::wm::kWmHeight.Get()) * (-1.0f / 128.0f) * 20.0f;
    GfxWorld3dSetTargetAndHeight(3.0f - static_cast<float>(px) * 6.0f / 4096.0f, h - 10.0f,
                                 -(static_cast<float>(py) * 6.0f / 4096.0f), h);
    const float bank = static_cast<float>(static_cast<int32_t>(wram::wm::kWmSpeed.Get()) *
                                          static_cast<int16_t>(wram::wm::kWmTurn.Get())) / 137625.0f;
    GfxWorld3dSetCameraAngles(0.0f, static_cast<float>(wram::wm::kWmViewHeading.Get()), bank);

    const uint32_t mode = EmuScreenMode;
    // A horizon byte below 30 would ask for more sky lines than the screen has.
    const uint32_t sky = static_cast<uint32_t>(std::clamp(190 - int32_t{wram::wm::kWmHorizonLines.Low().Get()}, 0, int32_t{kLines}));
    const Records pri = Primary(), sec = Secondary();
    const uint32_t inidisp = EmuMapRead8(kInidisp), mosaic = MosaicValue();

    if (mode == kScreenModeWorldScene11) {
        // Background 2's vertical scroll: the sky layer the beam scene moves.
        const uint32_t vofs = (EmuPpuRegisters.scroll[5] + 35u) & 0xFFFF;
        // Only the top two brightness steps count: 15 gives 2, 14 gives 1, and lower values give
        // 0.
        const uint32_t bldy = inidisp % 16 >= 13 ? inidisp % 16 - 13 : 0;
        for (uint32_t m = 0; m < sky; ++m) {
            pri.Put16(m, kBg1Cnt, WmSkyBg1Cnt);
            pri.Put16(m, kBg1Hofs, 8);
            pri.Put16(m, kBg1Vofs, vofs);
            const uint32_t w = wram::kWmWindowTableA + 4 * m;
            sec.Put16(m, kWin0H, OrderedPair(EmuMapRead8(w), EmuMapRead8(w + 1)));
            sec.Put16(m, kWin1H, OrderedPair(EmuMapRead8(w + 2), EmuMapRead8(w + 3)));
            sec.Put16(m, kWinIn, 0x3F3F);
            sec.Put16(m, kWinOut, 0x001F);
            sec.Put16(m, kBldCnt, 0x0082);
            sec.Put16(m, kBldY, bldy);
        }
        EmuSetLineDisplayControl(0, 0x7601, kLines, 0x7601);
    } else {
        for (uint32_t m = 0; m < sky; ++m) {
            pri.Put16(m, kBg3Cnt, WmSkyBg3Cnt);
            sec.Put16(m, kMosaicField, mosaic);
        }
        if (mode == kScreenModeWorldSmallMap)
            EmuSetLineDisplayControl(sky, 0x1000, kLines, EmuDisplayShadow::Read16(kShadowDispcnt));
        else if (mode == kScreenModeWorldScene13)
            EmuSetLineDisplayControl(0, 0x5401, kLines, 0x5401);
        else if (mode == kScreenModeWorldScene14)
            EmuSetLineDisplayControl(0, 0x6401, kLines, 0x6401);
    }

    int32_t xBase = 0, yBase = 0;
    OriginBases(&xBase, &yBase);
    int32_t blend;
    // Only scenes 13 and 14 use this strength. Scene 14 takes bits 1 to 3 of the brightness, for 4
    // to 11. Otherwise brightness 15 with a colour value of 8 gives 30 + 8 - 30 = 8, and
    // brightness 10 gives -2, held at 0.
    if (mode == kScreenModeWorldScene14)
        blend = ((inidisp >> 1) & 7) + 4;
    else
        blend = std::max<int32_t>(0, int32_t(inidisp & 15) * 2 + int32_t(EmuMapRead8(kColdata) & 31) - 30);
    uint32_t blendPointer = wram::kWmBlendBytes, win13 = wram::kWmWindowTableB, win14 = wram::kWmWindowTableC;
    const uint32_t bg2cnt = EmuDisplayShadow::Read16(kShadowBg2Cnt);
    EmuFloorLine* floor = FloorLines();

    // m counts from the horizon and indexes the scale tables, so the first floor line takes entry
    // 0 wherever the horizon is. With a full screen of sky the loop does not run.
    for (uint32_t m = 0; sky + m < kLines; ++m) {
        const uint32_t line = sky + m;
        const int32_t l = int32_t(64 + line);
        uint32_t cnt = bg2cnt;
        // The low two bits are the background's priority. These scenes force them, and scene 15
        // changes from 2 to 1 after 100 floor lines.
        if (mode == kScreenModeWorldScene11 || mode == kScreenModeWorldScene13)
            cnt = (bg2cnt & ~3u) | 2;
        else if (mode == kScreenModeWorldScene15)
            cnt = (bg2cnt & ~3u) | (m < 100 ? 2 : 1);
        pri.Put16(line, kBg2Cnt, cnt);
        pri.Put16(line, kBg3Cnt, WmSkyBg3Cnt);
        const uint16_t upa = Wram16(wram::wm::kWmScaleTables.pa + 2 * m), upb = Wram16(wram::wm::kWmScaleTables.pb + 2 * m),
                       upc = Wram16(wram::wm::kWmScaleTables.pc + 2 * m);
        const int32_t pa = static_cast<int16_t>(upa), pb = static_cast<int16_t>(upb), pc = static_cast<int16_t>(upc);
        const int32_t x = pa * -124 + pb * (l - 192) + xBase;
        const int32_t y = pc * -124 + pa * (l - 192) + yBase;
        pri.Put16(line, kPa, upa);
        pri.Put16(line, kPb, upb);
        pri.Put16(line, kPc, upc);
        pri.Put16(line, kPd, upa);
        pri.Put32(line, kX, static_cast<uint32_t>(x));
        pri.Put32(line, kY, static_cast<uint32_t>(y));

        if (mode == kScreenModeWorldScene11) {
            // 0x00F0 spans the whole 240-pixel width, so the blend reaches the full line. Its
            // strength is the low five bits of every other table byte, plus 2.
            sec.Put16(line, kWin0H, 0x00F0);
            sec.Put16(line, kWin1H, 0x00F0);
            sec.Put16(line, kWinIn, 0x3F3F);
            sec.Put16(line, kWinOut, 0x003F);
            sec.Put16(line, kBldCnt, 0x00C6);
            sec.Put16(line, kBldY, (EmuMapRead8(blendPointer) & 31) + 2);
            blendPointer += 2;
        } else if (mode == kScreenModeWorldScene13) {
            // Window records of this mode count from the top of the screen.
            const uint32_t v = EmuMapRead16(win13);
            win13 += 4;
            // The table's mark for an empty line. The window still spans the width, but 0x1F00
            // leaves colour effects off inside it, and the blend fields are not written.
            if (v == 0x00FF) {
                sec.Put16(m, kWin1H, 0x00F0);
                sec.Put16(m, kWinIn, 0x1F00);
                sec.Put16(m, kWinOut, 0x001F);
            } else {
                const uint32_t lo = std::min(v & 0xFF, v >> 8);
                uint32_t hi = std::max(v & 0xFF, v >> 8);
                // Equal edges would make a window with no width, so it is widened to one pixel: 40
                // and 40 give 0x2829.
                if (hi == lo) hi = lo + 1;
                sec.Put16(m, kWin1H, (lo << 8 | hi) & 0xFFFF);
                sec.Put16(m, kWinIn, 0x3F00);
                sec.Put16(m, kWinOut, 0x001F);
                sec.Put16(m, kBldCnt, 0x0086);
                sec.Put16(m, kBldY, static_cast<uint32_t>(blend));
            }
        } else if (mode == kScreenModeWorldScene14) {
            const uint32_t v0 = EmuMapRead16(win14), v1 = EmuMapRead16(win14 + 2);
            win14 += 4;
            uint32_t winIn = 0;
            if (v0 == 0x00FF) {
                sec.Put16(m, kWin0H, 0);
            } else {
                // The left edge is held to 240, the right side of the screen: a pair of 250 and
                // 245 gives 0xF0FA.
                sec.Put16(m, kWin0H, std::min(std::min(v0 & 0xFF, v0 >> 8), 0xF0u) << 8 | std::max(v0 & 0xFF, v0 >> 8));
                winIn = 0x003F;
            }
            if (v1 == 0x00FF) {
                sec.Put16(m, kWin1H, 0);
            } else {
                sec.Put16(m, kWin1H, std::min(std::min(v1 & 0xFF, v1 >> 8), 0xF0u) << 8 | std::max(v1 & 0xFF, v1 >> 8));
                winIn |= 0x3FFF;
            }
            sec.Put16(m, kWinIn, winIn);
            sec.Put16(m, kWinOut, 0x001F);
            sec.Put16(m, kBldCnt, 0x0086);
            sec.Put16(m, kBldY, static_cast<uint32_t>(blend));
        } else if (mode == kScreenModeWorldScene9) {
            // Scene 9 also fills the floor table, indexed from the horizon and not from the top of
            // the screen.
            floor[m] = {static_cast<int16_t>(upa), static_cast<int16_t>(upb), static_cast<int16_t>(upc),
                        static_cast<int16_t>(upa), x, y};
        }
        sec.Put16(line, kMosaicField, mosaic);
    }

    if (mode == kScreenModeWorldSmallMap) SmallMapGradient(sec, sky);
}

void NFldSetGroundCamera() {
    const float gx = wram::wm::kWmGroundX.Get(), gy = wram::wm::kWmGroundY.Get();
    GfxWorld3dSetTarget(-(gx * 6.0f / 256.0f), 0.0f, -(gy * 6.0f / 256.0f - 3.0f));
    int32_t xBase = 0, yBase = 0;
    OriginBases(&xBase, &yBase);
    const Records pri = Primary();
    const uint32_t bg2cnt = EmuDisplayShadow::Read16(kShadowBg2Cnt) | 0x40;
    // The tables hold the game's 224 lines; the screen shows lines 32 to 191.
    for (uint32_t i = 0; i < kLines; ++i) {
        const int32_t a = Wram16(wram::wm::kWmScaleTables.pa + 64 + 2 * i), c = Wram16(wram::wm::kWmScaleTables.pc + 64 + 2 * i);
        const int32_t line = static_cast<int32_t>(i);
        pri.Put16(i, kBg2Cnt, bg2cnt);
        pri.Put16(i, kPa, static_cast<uint32_t>(a));
        pri.Put16(i, kPc, static_cast<uint32_t>(c));
        pri.Put32(i, kX, static_cast<uint32_t>(c * line - a * 124 - c * 80 + xBase));
        pri.Put32(i, kY, static_cast<uint32_t>(a * line - c * 124 - a * 80 + yBase));
    }
}

void NFldUpdateMode7Matrix() {
    const uint32_t mode = EmuScreenMode;
    // Must come before the conversion, which reads these registers; 0x042F is about 4.18 in 8.8.
    if (mode == kScreenModeWorldRailRide) {
        EmuPpuRegisters.pa = 0x042F;
        EmuPpuRegisters.pd = 0x042F;
    }
    EmuConvertPpuRegisters();
    if (WmEntryCountdown != 0) --WmEntryCountdown;
    // From here on the shadow is written after the conversion, so these values win over the
    // converted ones.
    EmuDisplayShadow::Write16(kShadowBldCnt, 0x2440);
    EmuDisplayShadow::Write16(kShadowMosaic, MosaicValue());

    if (mode == kScreenModeWorldRiding || mode == kScreenModeWorldFlight) {
        EmuDisplayShadow::Write16(kShadowDispcnt, 0x1C02);
        // The angle is divided by four and negated, and the table is read by its size: 40 gives a
        // = -10 and index 10. The sine then takes a's sign, while the cosine is the same for both.
        const int32_t a = -(static_cast<int16_t>(wram::wm::kWmRotationAngle.Get()) >> 2);
        const uint32_t index = static_cast<uint32_t>(a < 0 ? -a : a);
        if (index < 180) {
            const int32_t s = a < 0 ? -int32_t{WmSineTable()[index]} : WmSineTable()[index];
            const int32_t c = WmSineTable()[kWmCosineOffset + index];
            EmuDisplayShadow::Write16(kShadowBg2Pa, static_cast<uint32_t>(c));
            EmuDisplayShadow::Write16(kShadowBg2Pb, static_cast<uint32_t>(s));
            EmuDisplayShadow::Write16(kShadowBg2Pc, static_cast<uint32_t>(-s));
            EmuDisplayShadow::Write16(kShadowBg2Pd, static_cast<uint32_t>(c));
            // Keeps the screen point (124, 77) in place as the view turns: adding 124 * c + 77 * s
            // cancels the last two terms and leaves the rotation X plus 80. Y works the same way.
            const int32_t x = (int32_t(wram::wm::kWmRotationX.Get() & 0x1FF) + 80) * 256 - 77 * s - 124 * c;
            const int32_t y = (int32_t((wram::wm::kWmHorizonBase.Low().Get() - 83) & 0x1FF) + 80) * 256 + 124 * s - 77 * c;
            EmuDisplayShadow::Write32(kShadowBg2X, static_cast<uint32_t>(x));
            EmuDisplayShadow::Write32(kShadowBg2Y, static_cast<uint32_t>(y));
            EmuFloorLine* floor = FloorLines();
            // One origin serves every line here; the matrix terms in the floor records are left
            // alone.
            for (uint32_t k = 0; k < kLines; ++k) {
                floor[k].x = x;
                floor[k].y = y;
            }
        } else {
            // The message appears once per run. The angle is not used, so background 2's matrix
            // stays as the conversion left it.
            static bool said = false;
            if (!said) {
                said = true;
                std::fprintf(stderr, "[worldmap] rotation angle %d is outside the sine table; the matrix is kept\n",
                             static_cast<int16_t>(wram::wm::kWmRotationAngle.Get()));
            }
        }
        if (WmDisplayOverride == 24) EmuDisplayShadow::Write16(kShadowDispcnt, 0x1402);
    }
    if (mode == kScreenModeWorldRailRide) EmuDisplayShadow::Write16(kShadowDispcnt, 0x0401);
    // Comes last so that the flash wins over every mode's choice: video mode 1 with background 2
    // alone.
    if (WmFlashActive) EmuDisplayShadow::Write16(kShadowDispcnt, 0x0401);
}

void NFldRefreshMode7Lines() {
    NFldUpdateMode7Matrix();
    EmuFillLineTables();
    for (uint32_t buffer : {kEmuWindowTableA, kEmuWindowTableB}) {
        const Records sec(buffer, kEmuWindowRecordSize);
        for (uint32_t k = 0; k < kLines; ++k) sec.Put16(k, kBldCnt, 0x2440);
    }
    // In the ground mode the flag keeps its earlier value; it is not cleared.
    if (EmuScreenMode != kScreenModeWorldGround) EmuLineTables.windowPresent = 1;
    WmSkyBg1Cnt = 0x1109;
    WmSkyBg3Cnt = 0xB28D;
    EmuLineTables.scrollPresent = 1;
}

void NFldSetUpWorldMapDisplay() {
    WmDisplayOverride = 0;
    WmFlashActive = 0;
    EmuObjSizeSelect = 0;
    EmuDisplayDefaults.dispcntExtraBits = 0;
    WmHideArmed = 1;
    // Counted down by one in each matrix update until it reaches 0.
    WmEntryCountdown = 8;
    BtlEventBattleFlag = 0;
    EmuInitLineTables();
    // 46 bytes hold 23 halfwords, enough for the origin's last one at index 19; a size below 40
    // would make Records drop part of it.
    EmuSetLineRecordSize(46);
    EmuSetObjVramWindow(0x6000, 0x8000, 1);
    wram::kRawPadWord.Set(0);
    EmuMapWrite16(wram::wm::kWmSpriteTableBuffer + 4 * 127, 0xE000);
}

void NFldWaitForVBlank() {
    EmuEnableJoypadRead();
    // There is no loop here. Zeroing this byte also takes the brightness the aerial camera reads
    // to 0, and the blend strengths worked out from it to their lowest.
    EmuMapWrite8(kInidisp, 0);
}

}  // extern "C"
