// The battle screen set-up: run once a battle by the battle graphics entry's command 0. It
// clears and builds every part of the battle screen in a fixed order, gives the video shadow
// registers and the display's tables their start values, plays the opening display script
// and waits the battle frames of the opening reveal out.
#include <cstdint>

#include "bridges/screen_setup.h"
#include "game/battle/battle_menu_targets.h"
#include "game/battle/battle_window_geometry.h"
#include "game/battle/battle_window_images.h"
#include "game/battle/battle_window_text.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_display_scripts.h"
#include "game/battle_display/battle_display_services.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_frame_loop.h"
#include "game/battle_display/battle_frame_steps.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "game/battle_display/battle_screen_data.h"
#include "game/battle_display/battle_screen_setup.h"
#include "game/battle_display/battle_screen_windows.h"
#include "game/battle_display/party_battle_figures.h"
#include "game/field/field_game.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/native_params.h"
#include "machine/vblank.h"
#include "machine/wram.h"
#include "native/battle_display.h"
#include "native/battle_figures.h"
#include "native/battle_line_effects.h"
#include "native/battle_video.h"
#include "native/field_mode.h"
#include "native/worldmap_view.h"
#include "render/battle_overlays.h"
#include "render/char_sheets.h"
#include "render/quads.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"
#include "wram/sound.h"

namespace {

// Direct page of the battle.
constexpr EmuByte kSetUpBusy{0x02000046};
constexpr EmuWord kFillWord{0x02000010};
constexpr EmuByte kRunningValue{0x02000010};
constexpr EmuByte kRunCounter{0x0200001A};
constexpr EmuWord kScaleFirst{0x02000018};
constexpr EmuWord kScaleEnd{0x0200001A};
constexpr EmuWord kDmaCount{0x02000036};

constexpr uint16_t kBlankTile = 0x00BF;
constexpr uint16_t kWindowBlankTile = 0x01EE;

// The sprite buffer and its two-bit extension: all off screen but nine fixed entries.
constexpr uint32_t kSpriteBuffer = wram::btl::kSpriteTable;
constexpr uint32_t kSpriteBufferBytes = 0x200;
constexpr uint32_t kSpriteExtension = wram::btl::kSpriteHighTable;
constexpr uint32_t kSpriteExtensionBytes = 0x20;
constexpr uint32_t kFixedSprites = kSpriteBuffer + 4 * 115;
constexpr uint32_t kFixedSpriteCount = 9;

constexpr uint32_t kPoseStaging = wram::kObjectTileBlockA;
constexpr EmuWord kBattleBackgroundWord{0x020011E2};
constexpr EmuWord kBackgroundNumberWord{wram::kBattleLand.address};

// Four offsets into bank 0x7F for the figure sprites.
constexpr uint8_t kFigureOffsets[] = {0x00, 0xC2, 0x40, 0xC2, 0x80, 0xC2, 0xC0, 0xC2};

constexpr uint32_t kMenuListEntries = 0x02005FFE;
constexpr uint32_t kMenuListBytes = 64;
constexpr uint32_t kCommandQueueBytes = 32;

// The opening tiles: packed at F1:C3E0, unpacked into 7F:A400; 1 KB of them to VRAM.
constexpr uint8_t kOpeningTilesSource[] = {0xE0, 0xC3, 0xF1};
constexpr uint8_t kOpeningTilesDestination[] = {0x00, 0xA4, 0x7F};
constexpr uint32_t kOpeningTiles = 0x0201A400;
constexpr uint32_t kOpeningTilesBytes = 0x2000;

// The video shadow bytes in the order they are written, with their start values.
struct ShadowByte {
    uint8_t low, value;
};
constexpr ShadowByte kShadowStart[] = {
    {0x43, 0x09}, {0x47, 0x09}, {0x4B, 0x02}, {0x44, 0x00}, {0x48, 0x00}, {0x4C, 0x00}, {0x45, 0x00}, {0x46, 0x4C},
    {0x4F, 0x60}, {0x50, 0x60}, {0x49, 0x51}, {0x4D, 0x50}, {0x4A, 0x69}, {0x4E, 0x69}, {0x53, 0x59}, {0x54, 0x59},
    {0x58, 0x59}, {0x57, 0x04}, {0x51, 0x14}, {0x55, 0x44}, {0x59, 0x44}, {0x52, 0x02}, {0x56, 0x77}, {0x5A, 0x77},
    {0x61, 0x17}, {0x65, 0x17}, {0x5D, 0x00}, {0x5E, 0x00}, {0x62, 0x00}, {0x66, 0x00}};
constexpr uint32_t kShadowPage = 0x02008900;
constexpr uint8_t kTileBasesLow = 0x51;
constexpr EmuByte kTileBasesCopy{0x0200604E};
constexpr uint8_t kBrightnessStart = 0x80;  // forced blank; the reveal raises the brightness

// The reveal's line table, the line records and the tables after them.
constexpr uint32_t kRevealLines = wram::kOpeningLinesA + 1;
constexpr uint32_t kRevealLineCount = 224;
constexpr uint16_t kRevealLineStart = 0xFF97;
constexpr uint32_t kLineRecords = wram::kBattleWindowLineRecords;
constexpr uint32_t kScreenLines = 151;
constexpr uint32_t kLineRecordCount = 256;
constexpr uint16_t kLineCopyBytes = 0x260;
constexpr uint32_t kRampRecords = 0x02008BC5;
constexpr uint32_t kRampRecordCount = 72;
constexpr uint32_t kRampPairs = 0x0200EB37;

constexpr EmuByte kAltBg1Map{0x0300712E};
constexpr EmuByte kOpeningDone{0x0200EBE4};
constexpr uint8_t kBattleLayers = 0x17;
constexpr uint8_t kInterruptsAndPad = 0x81;

constexpr uint16_t kDarkFormation = 0x01D7;
constexpr uint16_t kGreyFormation = 0x01E5;
constexpr uint16_t kWholePaletteBytes = 0x0200;
constexpr uint32_t kPartyColourBytes = 128;

// The opening display script: display command 19 with the formation's opening number and
// the monster mask, and display command 15; the formation flags' low nibble decides which
// goes first.
constexpr uint8_t kOpeningScript[] = {0x13, 0x00, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x00, 0xFF};
constexpr uint8_t kCommand15First[16] = {0, 1, 0, 1, 1, 1, 1, 0};
constexpr uint32_t kScript = wram::kDisplayScript.address;

void Fill8(uint32_t address, uint32_t bytes, uint8_t value) {
    for (uint32_t i = 0; i < bytes; ++i) EmuMapWrite8(address + i, value);
}
void Increment(EmuByte b) { b.Set(b.Get() + 1); }

void FillVram(void (*fill)(), uint32_t first, uint32_t words) {
    emu::Put<16>(emu::kX, first);
    emu::Put<16>(emu::kY, words);
    fill();
}

void DmaToVram(uint32_t bank, uint32_t address, uint32_t vramWord, uint32_t bytes) {
    kDmaCount.Set(bytes);
    emu::Put<16>(emu::kX, address);
    emu::Put<16>(emu::kY, vramWord);
    emu::Put<8>(emu::kA, bank);
    BGfxDmaToVram();
}

// Steps 1-7: frame, sprites, video memory, pose staging, background number.
void ClearScreen() {
    GfxResetMonsterImageNumbers();
    emu::CallNative(NBtlClearBattleVram);
    EmuEndFrame();
    FldUpdateTimerDisplay();
    Fill8(kSpriteBuffer, kSpriteBufferBytes, 0xE0);
    Fill8(kSpriteExtension, kSpriteExtensionBytes, 0);
    for (uint32_t k = 0; k < kFixedSpriteCount; ++k) {
        const uint32_t e = kFixedSprites + 4 * k;
        EmuMapWrite8(e, 0xC8);
        EmuMapWrite8(e + 1, 0x97);
        EmuMapWrite8(e + 2, 0);
        EmuMapWrite8(e + 3, 0);
    }
    EmuMapWrite8(kSpriteExtension + 0x1C, 0x80);
    EmuMapWrite8(kSpriteExtension + 0x1D, 0xAA);
    EmuMapWrite8(kSpriteExtension + 0x1E, 0xAA);
    EmuMapWrite8(kSpriteExtension + 0x1F, 0x00);
    FillVram(BGfxFillVram00BF, 0x5000, 0x0800);
    FillVram(BGfxFillVram00BF, 0x6800, 0x0800);
    FillVram(BGfxFillVram00BF, 0x0000, 0x0400);
    FillVram(BAnimClearVramWords, 0x6000, 0x0400);
    FillVram(BGfxFillVram01EE, 0x5800, 0x0800);
    for (uint32_t x = 0; x < 0x100; x += 2)
        for (uint32_t page = 0; page < 0x400; page += 0x100) EmuMapWrite16(kPoseStaging + page + x, 0);
    kBackgroundNumberWord.Set(kBattleBackgroundWord.Get());
}

// Steps 8-13: display state, party records, menu and queue bytes.
void ResetState() {
    kSetUpBusy.Set(0xFF);
    wram::kBattleHoldByte.Set(0);
    BGfxResetDisplayState();
    wram::kMonsterDisplayMask.Set(wram::kMonsterBitSetB.Low().Get() ^ 0xFF);
    BGfxClearPartyDisplayRecords();
    emu::CallNative(NBtlCopyPartyStatus);
    BGfxKeepPartyStatus();
    BGfxBuildPartySlotList();
    wram::kMonsterMaskC.Set(0xFF);
    wram::btl::kMarkCell.Low().Set(0xFF);
    wram::btl::kMarkCell2.Low().Set(0x51);
    wram::btl::kMarkCell3.Low().Set(0x52);
    BGfxBuildStepSumTable();
    for (uint32_t i = 0; i < sizeof kFigureOffsets; ++i) EmuMapWrite8(wram::kPartyTileWords + i, kFigureOffsets[i]);
    EmuMapWrite16(wram::kReadyBytes, 0xFFFF);
    EmuMapWrite16(wram::kReadyBytes + 2, 0xFFFF);
    Fill8(kMenuListEntries, kMenuListBytes, 0xFF);
    wram::kSpriteUploadMark.Set(0xFF);
    Fill8(wram::kCommandInputQueue, kCommandQueueBytes, 0xFF);
    wram::kItemSlotChange.Set(0);
    EmuMapWrite16(wram::kItemSlotChange.address + 2, 0);
}

// Step 14: the loaders, the monster tiles sent with the VRAM port window off.
void Load() {
    BGfxBuildWaveTables();
    BGfxLoadBackground();
    emu::CallNative(NBtlVramWindowOff);
    BGfxLoadMonsterImages();
    BGfxAssignMonsterPalettes();
    BGfxBuildMonsterPieceTables();
    BMenuSetUpTargets();
    BGfxUploadMonsterTiles();
    emu::CallNative(NBtlVramWindowOn);
    BGfxLoadWindowsAndPalettes();
    BMenuLayOutWindows();
    emu::CallNative(NBtlWriteMapBlocks);
    BMenuInitLineTables();
    BMenuRestoreWindowLineTable();
    BGfxInitHdmaChannels();
    BGfxResetAnimationSlotArrays();
    BGfxSetUpFixedWindowMaps();
    BGfxClearWindowMapBuffer();
    BMenuDrawSetUpTexts();
    BGfxRefreshWindowRegions();
    GfxSetUpBattleNumbers();
    GfxResetBattleSheets();
    GfxLoadStatusIcons();
    GfxLoadBattleShadows();
    Increment(wram::kTileAnimBRequest);
    BGfxSetUpPartyFigures();
    BGfxSetColourRamps();
    BGfxInitMenuMarkerBytes();
}

// Steps 16-18: the opening tiles, the first frame, the figure draw order.
void FirstFrame() {
    for (uint32_t i = 0; i < 3; ++i) {
        EmuNativeParamBlock[i] = kOpeningTilesDestination[i];
        EmuNativeParamBlock[4 + i] = kOpeningTilesSource[i];
    }
    // The unpacked block fills the 8 KB in front of the bank's figure tiles: a damaged block
    // stops there rather than running on through work RAM.
    emu::CallNative([] { NFldDecompressLzssWithin(kOpeningTilesBytes, "battle opening tiles"); });
    EmuConvertPlanarTiles(kOpeningTiles, kOpeningTilesBytes);
    DmaToVram(0x7F, 0xB800, 0x2E00, 0x0400);
    emu::CallNative(NBtlExpandBattlePalettes);
    emu::CallNative(NBtlLatchFrameBuffers);
    EmuEndFrame();
    for (uint32_t i = 0; i < 40; ++i) EmuMapWrite8(wram::kDrawOrder + i, EmuMapRead8(wram::kFigureDrawOrder + i));
}

// Steps 19-25: video shadow registers and the display's line tables.
void StartTables() {
    for (const ShadowByte& s : kShadowStart) {
        EmuMapWrite8(kShadowPage + s.low, s.value);
        if (s.low == kTileBasesLow) kTileBasesCopy.Set(s.value);
    }
    wram::kBtlShadowBrightness.Set(kBrightnessStart);
    for (uint32_t i = 0; i < kRevealLineCount; ++i) EmuMapWrite16(kRevealLines + 2 * i, kRevealLineStart);
    for (uint32_t k = 0; k < kLineRecordCount; ++k) {
        const uint32_t r = kLineRecords + 4 * k;
        EmuMapWrite8(r, k < kScreenLines ? 0x08 : 0x00);
        EmuMapWrite8(r + 1, 0xF7);
        EmuMapWrite8(r + 2, 0x00);
        EmuMapWrite8(r + 3, 0xF7);
    }
    uint8_t* bank = EmuRegisterFileHost() + kEmuRegDataBank;
    const uint8_t savedBank = *bank;
    emu::Put<16>(emu::kA, kLineCopyBytes - 1);
    emu::Put<16>(emu::kX, kLineRecords & 0xFFFF);
    emu::Put<16>(emu::kY, wram::kBattleWindowLineCopy & 0xFFFF);
    EmuBlockMove(0x7E, 0x7E);
    *bank = savedBank;
    for (uint32_t k = 0; k < kScreenLines; ++k) EmuMapWrite8(wram::kColourLineTable + 4 * k + 2, 0xE0);  // neutral colour
    kRunningValue.Set(0xE0);
    kRunCounter.Set(0);
    for (uint32_t k = 0; k < kRampRecordCount; ++k) {
        const uint32_t r = kRampRecords + 4 * k;
        EmuMapWrite8(r, 0x02);
        EmuMapWrite8(r + 1, 0x82);
        EmuMapWrite8(r + 2, kRunningValue.Get());
        Increment(kRunCounter);
        if (kRunCounter.Get() == 3) {
            kRunCounter.Set(0);
            if (kRunningValue.Get() != 0xFF) Increment(kRunningValue);
        }
    }
    // Each pair takes the next record's value; the last reads the byte past the table.
    for (uint32_t k = 0; k < kRampRecordCount; ++k) {
        EmuMapWrite8(kRampPairs + 2 * k, 0x82);
        EmuMapWrite8(kRampPairs + 2 * k + 1, EmuMapRead8(kRampRecords + 4 * (k + 1) + 2));
    }
    BGfxFillTextBuffer();
    DmaToVram(0x7E, 0xA954, 0x0000, 0x04C0);
}

// Steps 26-29: the reveal, the party figures, formations 0x01D7 and 0x01E5, the last bytes.
void PrepareOpening() {
    wram::kOpeningUpperEdge.Set(0x4C);
    wram::kOpeningLowerEdge.Set(0x00);
    wram::kOpeningRunning.Set(0x01);
    for (uint32_t i = 0; i < 5; ++i) EmuMapWrite16(wram::kTimerRowTiles + 2 * i, 0x01FF);
    BGfxSetPartyFlagBits();
    BGfxRefreshFigurePositions();
    BAnimUpdateFigureOrder();
    BGfxRestoreCursorMemory();
    const uint16_t formation = wram::kFormationNumber.Get();
    if (formation == kDarkFormation) {
        Increment(wram::kSpecialFormation);
        wram::kMonsterDisplayMask.Set(0);
        wram::kArrangementShown.Set(0);
    } else if (formation == kGreyFormation) {
        kScaleFirst.Set(0);
        kScaleEnd.Set(kWholePaletteBytes);
        BAnimScalePalette();
        Increment(wram::kMonochrome);
        for (uint32_t i = 0; i < kPartyColourBytes; ++i)
            EmuMapWrite8(wram::kMemberBaseColours + i, EmuMapRead8(wram::kMemberSpritePalette + i));
    }
    wram::kSlotGroupCount.Set(1);
    wram::kMonsterSlotCount.Set(1);
    wram::kPartySlotCount.Set(1);
    wram::kShownMaskRule.Set(0);
    wram::kFigureAnchorsCleared.Set(0);
    ppu::kTm.Set(kBattleLayers);
    kAltBg1Map.Set(kBattleLayers);
    kSetUpBusy.Set(0);
    Increment(wram::kBattleWindowLinesChanged);
    BFxResetPaletteEffects();
    BGfxAnimateBackground();
}

// Steps 30-34: interrupts on, the opening script with the monster masks held aside, the
// reveal's frames, and the battle logic let go.
void PlayOpening() {
    emu::Push<8>(wram::kArrangementShown.Get());
    wram::kArrangementShown.Set(0);
    emu::CallNative(NBtlSetUpBattleVideo);
    emu::CallNative(NFldWaitForVBlank);
    EmuMapWrite8(kEmuNmitimen, kInterruptsAndPad);
    EmuEnableJoypadRead();
    Increment(wram::kBattleScreenSetUpActive);
    Increment(wram::kBattleHoldByte);

    for (uint32_t i = 0; i < sizeof kOpeningScript; ++i) EmuMapWrite8(kScript + i, kOpeningScript[i]);
    EmuMapWrite8(kScript + 3, emu::PullRaw<8>());
    emu::Push<8>(wram::kMonsterFigureMask.Get());
    wram::kMonsterFigureMask.Set(0);
    const uint8_t opening = wram::kFormationFlags1.Low().Get() & 0x0F;
    EmuMapWrite8(kScript + 1, opening);
    if (kCommand15First[opening]) {
        for (uint32_t i = 0; i < 4; i += 2) {
            const uint16_t a = EmuMapRead16(kScript + i), b = EmuMapRead16(kScript + 4 + i);
            EmuMapWrite16(kScript + i, b);
            EmuMapWrite16(kScript + 4 + i, a);
        }
    }
    emu::CallNative(NBtlLoadEllipseTiles);
    BGfxRunDisplayScript();
    wram::kMonsterFigureMask.Set(emu::PullRaw<8>());

    do {
        BGfxWaitFrame();
    } while (wram::kOpeningRunning.Get() != 0);

    kFillWord.Set(0);
    emu::Put<16>(emu::kA, 0);
    emu::Put<16>(emu::kX, 0);
    BAnimInitFigureTables();
    Increment(wram::kHdmaReloadChannel5);
    wram::kBattleHoldByte.Set(0);
    wram::kBattleScreenSetUpActive.Set(0);
    kOpeningDone.Set(0);
}

}  // namespace

extern "C" {

void BGfxSetUpScreen() {
    ClearScreen();
    ResetState();
    Load();
    FirstFrame();
    StartTables();
    PrepareOpening();
    PlayOpening();
    emu::Put<16>(emu::kA, 0);
}

void BGfxFillVram00BF() {
    emu::PushReg<16>(emu::kX);
    kFillWord.Set(kBlankTile);
    emu::Pull<16>(emu::kX);
    emu::Put<16>(emu::kA, kFillWord.Get());
    emu::CallNative(NBtlFillVram);
    emu::Put<16>(emu::kA, 0);
}

void BGfxFillVram01EE() {
    emu::Put<16>(emu::kA, kWindowBlankTile);
    emu::CallNative(NBtlFillVram);
    emu::Put<16>(emu::kA, 0);
}

}  // extern "C"
