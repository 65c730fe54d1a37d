// The fly-by scene of flight-script opcodes 0xE1-0xF2, and the entry through which a
// field event plays it over the ending's grassland floor.
#include <cstdint>

#include "game/ending/ending_run.h"
#include "game/worldmap/scene_frame.h"
#include "game/worldmap/scene_programs.h"
#include "game/worldmap/worldmap_core.h"
#include "game/worldmap/worldmap_draw.h"
#include "game/worldmap/worldmap_graphics.h"
#include "game/worldmap/worldmap_sprites.h"
#include "game/worldmap/worldmap_tilemap.h"
#include "game/worldmap/worldmap_work.h"
#include "machine/memory_map.h"
#include "machine/native_params.h"
#include "machine/vblank.h"
#include "native/worldmap_view.h"
#include "wram/worldmap.h"

namespace wm = wram::wm;
using namespace wmscene;

namespace {

// The object the fly-by waits for brings the first scene word below this.
constexpr uint32_t kFlybyThreshold = 0x3800;

// ROM places of the scene from an event.
constexpr uint32_t kEventSpritePalette = 0x0871D24C;   // 256 bytes
constexpr uint32_t kEventPalettePointer = 0x0873AEDA;  // 3-byte pointer to 256 bytes
constexpr uint32_t kEventTilesPointerA = 0x0873AED7;   // packed, to 0x7E:2800
constexpr uint32_t kEventTilesPointerB = 0x0873AECB;   // packed, to 0x7E:4800

void CopyWords(uint32_t from, uint32_t to, uint32_t bytes) {
    for (uint32_t i = 0; i < bytes; i += 2) EmuMapWrite16(to + i, EmuMapRead16(from + i));
}

void SetParamPointer(uint32_t offset, uint32_t low, uint32_t high, uint32_t bank) {
    EmuNativeParamBlock[offset] = static_cast<uint8_t>(low);
    EmuNativeParamBlock[offset + 1] = static_cast<uint8_t>(high);
    EmuNativeParamBlock[offset + 2] = static_cast<uint8_t>(bank);
}

void SourceFromRom(uint32_t pointer) {
    SetParamPointer(4, EmuMapRead8(pointer), EmuMapRead8(pointer + 1), EmuMapRead8(pointer + 2));
}

void Decompress(uint32_t pointer, uint32_t destinationOffset) {
    SourceFromRom(pointer);
    SetParamPointer(0, destinationOffset & 0xFF, destinationOffset >> 8, 0x7E);
    WmDecompressRelocatedData();
}

}  // namespace

extern "C" {

void WmRunFlybyScene() {
    EmuMapWrite8(kDisplayControl, 0x8F);
    EmuMapWrite8(kInterruptEnable, 0);
    EmuMapWrite8(kHdmaEnable, 0);
    Native(EmuDisableJoypadRead);
    Native([] { NFldSetScreenMode(9); });

    WmSetUpFlightHdma();
    WmSetUpSpriteGrid();
    WmFillWorkBlockPattern();
    WmLoadSceneMetasprites();
    WmClearScreenSprites();
    Native(NFldRefreshMode7Lines);

    wm::kWmTileTransferAddressA.Set(0x8000);
    wm::kWmTileTransferAddressB.Set(0x8000);
    wm::kWmViewHeading.Set(0);
    wm::kWmHorizonBase.Set(0x00E0);
    wm::kWmHorizonLines.Set(0x00E0);
    wm::kWmPerspectiveScale.Set(0x5370);
    wm::kWmNearDistance.Set(0x22CD);
    wm::kWmFarDistance.Set(0xFEFF);
    WmUpdateAerialView();
    wm::kWmMoveHeading.Set(100);
    wm::kWmSpeed.Set(0x0400);
    WmBuildSkyGradient();
    wm::kWmHdmaFlags.Word().Set(wm::kWmHdmaFlags.Word().Get() | 1);
    wm::kWmTargetBrightness.Set(15);
    wm::kWmBrightness.Set(0);

    EmuMapWrite8(kWindowMask12, 0);
    EmuMapWrite8(kSubLayers, 0);
    EmuMapWrite8(kSubWindowMask, 0);
    EmuMapWrite8(kColourMathsControl, 0);
    EmuMapWrite8(kBg2VScrollPort, 0x30);
    EmuMapWrite8(kBg2VScrollPort, 0x00);
    wm::kWmSceneNumber.Set(0x17);
    EmuMapWrite8(kBgMode, 7);
    wm::kWmViewFlags.Set(wm::kWmViewFlags.Get() | 0x20);
    EnableInterrupts(0x81);
    Native(EmuDisableJoypadRead);
    WmWaitFrameTick();

    int frames = 0;
    do {
        EmuMapWrite16(kVerticalTimer, 0x0040);
        EmuMapWrite16(kHorizontalTimer, 0x00DC);
        WmUpdateObjects();
        WmBuildScreenSpritesClipped();
        WmAdvancePosition();
        Native(NFldSetAerialCamera);
        if (wm::kWmSceneWord0.Get() < kFlybyThreshold) wm::kWmTargetBrightness.Set(0);
        // The scene ends only when an object handler moves the scene word; one that never
        // does would hold the picture for ever.
        if (++frames > kWmSceneHoldLimit && wm::kWmTargetBrightness.Get() != 0) {
            static bool said = false;
            LogOnce(said, "the fly-by's scene word never passed its threshold; the scene fades out");
            wm::kWmTargetBrightness.Set(0);
        }
        WmWaitFrameTick();
        WmStepBrightness();
    } while (wm::kWmBrightness.Get() != 0);

    EmuMapWrite8(kDisplayControl, 0x8F);
    EmuMapWrite8(kInterruptEnable, 0);
    EmuMapWrite8(kHdmaEnable, 0);
    Native(EmuDisableJoypadRead);
    WmRestoreWorkBlock();
}

void WmRunSceneFromEvent() {
    Native(EndSetupGrasslandFloor);
    DataBank() = 0;
    EmuMapWrite8(kDisplayControl, 0x80);
    WmResetVideoRegisters();
    WmSaveWorkBlock();
    wm::kWmScreenOriginX.Low().Set(0x80);
    wm::kWmScreenOriginY.Low().Set(0xD0);

    DataBank() = 0x7E;
    CopyWords(kEventSpritePalette, wm::kWmPaletteWork + 0x100, 0x100);
    CopyWords(wm::kWmPaletteWork + 0x1C0, wm::kWmPaletteWork + 0x140, 0x20);
    SourceFromRom(kEventPalettePointer);
    // The pointer comes from the ROM image: a palette that would not lie wholly inside the
    // image after its move is not read, and the work copy keeps its colours.
    const uint32_t palette = NFldReadRelocatedPointer(kEventPalettePointer);
    if (palette != 0 && palette + 0x100 <= kEmuRomBase + kEmuRomSize) {
        Native([] { NFldLoadRelocatedPalette(0); });
    } else {
        static bool said = false;
        LogOnce(said, "the event scene's palette pointer names no palette inside the ROM image; not loaded");
    }
    EmuMapWrite16(wm::kWmPaletteWork, 0x0000);
    CopyWords(wm::kWmPaletteWork + 0x100, wm::kWmPaletteWork + 0x120, 0x20);

    DataBank() = 0;
    Decompress(kEventTilesPointerA, 0x2800);
    Decompress(kEventTilesPointerB, 0x4800);
    WmUploadTileBuffer();
    wm::kWmSecondTransferSelector.Set(5);
    wm::kWmFirstTransferSelector.Set(4);
    EmuSetA(0);
    WmRunFlybyScene();
}

}  // extern "C"
