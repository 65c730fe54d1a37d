// The beam scene of flight-script opcode 0xFE: four light beams rise from the horizon and
// sweep from side to side while the camera drifts along y, then the picture fades out.
#include <cstdint>

#include "bridges/screen_setup.h"
#include "game/field/field_game.h"
#include "game/worldmap/scene_frame.h"
#include "game/worldmap/scene_programs.h"
#include "game/worldmap/worldmap_core.h"
#include "game/worldmap/worldmap_tilemap.h"
#include "machine/bank.h"
#include "machine/display_regs.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/native_params.h"
#include "machine/tile_map_convert.h"
#include "machine/vblank.h"
#include "machine/wram.h"
#include "native/worldmap_view.h"
#include "render/event_effects.h"
#include "wram/worldmap.h"

namespace wm = wram::wm;
using namespace wmscene;

namespace {

constexpr uint32_t kPalettePointer = 0x0873AEBC;  // 3-byte pointer to 16 colours
constexpr uint32_t kPackedTiles = 0x0879978A;
constexpr uint32_t kPackedTileMap = 0x08799D92;
constexpr uint32_t kLayerScroll = 0x02000064;      // the second layer's scroll, 8.8
// The sky is background 2: its vertical word is the sixth of the eight scroll words
// (H and V of backgrounds 0-3), the one the aerial camera gives the sky lines.
constexpr uint32_t kSkyVScroll = 5;
constexpr uint32_t kSign = 0x02000060;
constexpr uint32_t kFrames = 0x04C0;

struct Beam {
    uint16_t angle, centre, speed, halfWidth;
    uint8_t leftEnd, rightEnd;
};
constexpr Beam kBeams[4] = {
    {0, 0x64, 3, 7, 0x65, 0x67},
    {0x1E, 0x8C, 2, 7, 0x8A, 0x8C},
    {0x28, 0xA0, 4, 4, 0x9A, 0x9B},
    {0x19, 0x6E, 2, 3, 0x70, 0x71},
};

uint32_t Record(uint32_t k) { return wm::kWmSceneRecords + 8 * k; }
uint32_t Edges(uint32_t k) { return wm::kWmBeamEdges + 8 * k; }

// The start x of both edges of beam k from its angle. The angle is a work-RAM word: it is
// brought into 0-359 first, so the sine table is never read past its 181 bytes.
void PlaceBeamTop(uint32_t k, uint32_t angle) {
    angle %= 360;
    uint32_t a = angle;
    bool negative = false;
    if (angle >= 180) {
        a = angle - 180;
        negative = true;
    }
    EmuMapWrite16(kSign, negative ? 0xFFFF : 0);
    uint32_t d = WmSineTable()[a] >> 3;
    if (negative) d = (0x100 - d) & 0xFF;
    const uint32_t m = (EmuMapRead16(Record(k) + 2) + d) & 0xFF;
    const uint32_t half = EmuMapRead16(Record(k) + 6) & 0xFF;
    EmuMapWrite8(Edges(k) + 4, (m + half) & 0xFF);
    EmuMapWrite8(Edges(k) + 0, (m - half) & 0xFF);
}

void MoveBeam(uint32_t k) {
    uint32_t angle = (EmuMapRead16(Record(k)) % 360) + EmuMapRead16(Record(k) + 4);
    if (angle >= 360) angle -= 360;
    EmuMapWrite16(Record(k), angle);
    PlaceBeamTop(k, angle);
}

void DrawBeam(uint32_t k) {
    const uint32_t column = (2 * k) & 2;
    for (uint32_t edge = 0; edge < 2; ++edge) {
        for (uint32_t i = 0; i < 4; ++i) EmuMapWrite8(wm::kWmArgs + i, EmuMapRead8(Edges(k) + 4 * edge + i));
        EmuMapWrite16(wm::kWmArgs + 8, column + edge);
        WmRasteriseWindowEdge();
    }
}

void LoadPalette() {
    for (uint32_t i = 0; i < 3; ++i) EmuNativeParamBlock[4 + i] = EmuMapRead8(kPalettePointer + i);
    // The pointer is read from the ROM image: colours that would not lie inside the image
    // after the move are not read.
    const uint32_t colours = NFldReadRelocatedPointer(kPalettePointer);
    if (colours == 0 || colours + 32 > kEmuRomBase + kEmuRomSize) {
        static bool said = false;
        LogOnce(said, "the beam scene's palette pointer names no colours inside the ROM image; not loaded");
        return;
    }
    Native(NFldRelocateSourcePointer);
    const uint32_t from = EmuNativeParamAddress(4);
    for (uint32_t i = 0; i < 32; i += 2) EmuMapWrite16(wm::kWmPaletteWork + 0xE0 + i, EmuMapRead16(from + i));
}

// Source: the ROM address with its bank byte as the game computes it; destination 0x7E:2000.
void Unpack(uint32_t source) {
    EmuValue = source;
    EmuDestSelector = 0;
    EmuStoreBankByte();
    EmuNativeParamBlock[4] = source & 0xFF;
    EmuNativeParamBlock[5] = (source >> 8) & 0xFF;
    EmuNativeParamBlock[6] = static_cast<uint8_t>(EmuGetA());
    EmuNativeParamBlock[0] = 0x00;
    EmuNativeParamBlock[1] = 0x20;
    EmuNativeParamBlock[2] = 0x7E;
    Native(FldDecompressLzssBlock);
}

void BuildGradient() {
    for (uint32_t line = 0; line < 78; ++line) EmuMapWrite16(wm::kWmColourGradientTable + 2 * line, 0);
    uint32_t r = 0x0700, g = 0x0A00;
    for (uint32_t line = 78; line < 224; ++line) {
        r -= 7;
        g -= 0x0A;
        EmuMapWrite8(wm::kWmColourGradientTable + 2 * line, (r >> 8) | 0x20);
        EmuMapWrite8(wm::kWmColourGradientTable + 2 * line + 1, (g >> 8) | 0xC0);
    }
}

}  // namespace

extern "C" {

void WmRunBeamScene() {
    Native([] { NFldSetScreenMode(11); });
    StartScene();
    DataBank() = 0x7E;
    LoadPalette();
    DataBank() = 0x00;

    Unpack(kPackedTiles);
    Native([] { EmuConvertPlanarTiles(0x02002000, 0x2000); });
    WmDmaSceneBuffer8K();
    Unpack(kPackedTileMap);
    Native([] { EmuConvertTileMap(0x02002000, 0x1000, 0x100); });
    WmDmaSceneBuffer4K();
    EmuMapWrite8(kEmuVmain, 0x80);
    EmuMapWrite16(kEmuVmadd, 0x4800);
    Native(EmuVramAddressToBytes);
    for (uint32_t i = 0; i < 0x400; ++i) {
        EmuMapWrite16(kEmuVmdata, 0);
        Native(EmuWriteVramPort);
    }

    DataBank() = 0x7E;
    WmHideSceneSprites();
    BuildGradient();
    wm::kWmHorizonBase.Set(0x0092);
    wm::kWmViewHeading.Set(0x00B4);
    wm::kWmPerspectiveScale.Set(0x3000);
    wm::kWmPerspectiveScaleB.Set(0x3000);
    wm::kWmNearDistance.Set(0x1800);
    wm::kWmFarDistance.Set(0xFEFF);
    wm::kWmAltitude.Set(0x3300);
    wm::kWmBeamFramesLeft.Set(kFrames);
    EmuMapWrite16(kLayerScroll, 0xF000);
    wm::kWmBeamIndex.Set(0);
    for (uint32_t k = 0; k < 4; ++k) {
        EmuMapWrite16(Record(k) + 0, kBeams[k].angle);
        EmuMapWrite16(Record(k) + 2, kBeams[k].centre);
        EmuMapWrite16(Record(k) + 4, kBeams[k].speed);
        EmuMapWrite16(Record(k) + 6, kBeams[k].halfWidth);
    }
    for (uint32_t k = 0; k < 4; ++k) {
        EmuMapWrite8(Edges(k) + 1, 0);
        EmuMapWrite8(Edges(k) + 5, 0);
        EmuMapWrite8(Edges(k) + 3, 0x4E);
        EmuMapWrite8(Edges(k) + 7, 0x4E);
        EmuMapWrite8(Edges(k) + 2, kBeams[k].leftEnd);
        EmuMapWrite8(Edges(k) + 6, kBeams[k].rightEnd);
        // Each beam's first drawing comes before its first move: its top starts where its
        // start angle puts it instead of on whatever the work RAM held.
        PlaceBeamTop(k, kBeams[k].angle);
    }
    wm::kWmHdmaFlags.Set(wm::kWmHdmaFlags.Get() | 3);

    DataBank() = 0x00;
    EmuMapWrite8(kWindowMask12, 0);
    EmuMapWrite8(kWindowMask34, 0);
    EmuMapWrite8(kColourWindow, 0xA0);
    EmuMapWrite8(kSubLayers, 2);
    EmuMapWrite8(kSubWindowMask, 0);
    EmuMapWrite8(kInterruptEnable, 0xB1);
    wm::kWmFirstTransferSelector.Set(5);
    Native(EmuEnableJoypadRead);
    WmWaitFrameTick();
    Native(GfxStartLightRaysEffect);

    for (;;) {
        EmuMapWrite16(kVerticalTimer, 0x004E);
        EmuMapWrite16(kHorizontalTimer, 0x00C8);
        EmuMapWrite8(kColourMathsControl, 0x12);
        EmuMapWrite8(kBgMode, 7);
        EmuMapWrite8(kColourMathsLayers, 3);

        const uint32_t scroll = EmuMapRead16(kLayerScroll);
        EmuPpuRegisters.scroll[kSkyVScroll] = static_cast<uint16_t>(scroll >> 8);
        const uint32_t next = (scroll + 0x0E) & 0xFFFF;
        if (((next - 0x3000) & 0x8000) != 0) EmuMapWrite16(kLayerScroll, next);

        wm::kWmHorizonLines.Set(wm::kWmHorizonBase.Get());
        const uint32_t low = wm::kWmPositionYFraction.Word().Get() + 0xC0;
        wm::kWmPositionYFraction.Word().Set(low);
        const uint32_t highWord = 0x02000039;
        EmuMapWrite16(highWord, EmuMapRead16(highWord) + (low >> 16));
        wm::kWmPositionY.Set(wm::kWmPositionY.Get() & 0x0FFF);
        wm::kWmScrollAccumulatorY.Set(wm::kWmScrollAccumulatorY.Get() + 0xC0);

        WmUpdateAerialView();
        WmUpdateObjects();
        WmBuildScreenSprites();
        WmStreamMapTiles();

        const uint32_t k = (wm::kWmBeamIndex.Get() + 1) & 3;
        wm::kWmBeamIndex.Set(k);
        DrawBeam(k);
        MoveBeam(k);

        WmWaitFrameTick();
        WmStepBrightness();
        WmShowBrightness();

        const uint32_t left = (wm::kWmBeamFramesLeft.Get() - 1) & 0xFFFF;
        wm::kWmBeamFramesLeft.Set(left);
        if (left == 0) break;
        if (left == 0x80) Native(GfxStopEventEffect);
        if (left >= 0x80) continue;
        wm::kWmTargetBrightness.Set(left >> 4);
    }

    EmuMapWrite8(kDisplayControl, 0x8F);
    EmuMapWrite8(kHdmaEnable, 0);
}

}  // extern "C"
