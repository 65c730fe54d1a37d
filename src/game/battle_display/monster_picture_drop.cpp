// The monster picture drop: the monsters' picture tiles are emptied row by row and a few
// bits at a time under a mask schedule, the bits going into a background layer that drops
// one pixel row each frame; then the effect's sound fades and the screen goes dark. The
// renderer draws its own drop of the picture, stepped by the native hook with every shift.
#include <cstdint>

#include "game/battle_display/battle_frame_loop.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "game/battle_display/battle_window_shapes.h"
#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "native/battle_video.h"
#include "sound/sound_bridge.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"
#include "wram/sound.h"

namespace {

constexpr uint32_t kTileBytes = 32;
constexpr uint32_t kRowBytes = 0x200;  // 16 tiles
constexpr uint32_t kTileRows = 16;
constexpr uint32_t kEntries = 16;

// Bank 7F: the layer (first its tile map, then its tiles) and the blank rows in front.
constexpr uint8_t kLayerBank = 0x7F;
constexpr uint32_t kLayerAddress = 0xC400;
// This buffer serves twice: BuildLayerMap builds the 4096-byte tile map in it, and once that has
// been sent BGfxPlayPictureDrop zeroes 8192 bytes of it for the layer's tiles.
constexpr uint32_t kLayer = wram::kBattleMapBuffer;
constexpr uint32_t kMapEntries = 2048;
constexpr uint32_t kLayerWords = 4096;
constexpr uint16_t kBlankMapEntry = 0xB000;
constexpr uint32_t kMapRowBytes = 64;
constexpr uint32_t kLayerVram = 0x4000;
// The last of 16 tile rows: 0xC400 + 15 * 0x200 = 0xE200.
constexpr uint16_t kBottomLayerRow = 0xE200;
constexpr uint16_t kAboveBottomLayerRow = 0xE00E;  // word 7 of the tile above

// The picture's bottom row of tiles in the data bank.
constexpr uint16_t kBottomPictureRow = 0xCC14;

// Effect state.
constexpr EmuWord kPassCounter{0x0200ECC1};
constexpr EmuByte kScrollDivider{0x0200ECC3};
constexpr uint32_t kStartDelays = 0x0200EC91;
constexpr uint32_t kMaskSteps = 0x0200ECA1;
constexpr uint32_t kMaskWindow = 0x0200ECB1;
constexpr uint32_t kMaskWindowBytes = 16;
// The top row waits 60 passes and then needs 24 mask steps, so the last bits move in pass 84; the
// remaining six passes just let the layer fall further.
constexpr uint32_t kPasses = 90;
// The last step, 23, reads table bytes 46 to 61, so a window never runs past the 64 bytes.
constexpr uint8_t kMaskStepCount = 24;
constexpr uint32_t kScrollFromPass = 12;
constexpr uint8_t kScrollDividerReload = 4;
constexpr uint32_t kFadeSoundPass = 74;

// Each step s takes 16 bytes from offset 2s: the mask of pixel row j is the word s + j; a 0
// bit moves that plane bit.
constexpr uint8_t kMaskTable[64] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0x7F, 0xFF, 0xFB, 0xFF, 0xEF, 0xFF, 0xDF, 0xFF, 0xFD, 0xFF, 0xF7, 0xFF, 0xFE, 0xFF, 0xBF, 0xFF,
    0xFF, 0xFD, 0xFF, 0xEF, 0xFF, 0xF7, 0xFF, 0xBF, 0xFF, 0xFE, 0xFF, 0x7F, 0xFF, 0xDF, 0xFF, 0xFB,
    0x7F, 0xFF, 0xFB, 0xFF, 0xEF, 0xFF, 0xDF, 0xFF, 0xFD, 0xFF, 0xF7, 0xFF, 0xFE, 0xFF, 0xBF, 0xFF};

// The sound that the drop fades out, and its fade (in 256 ms units).
constexpr uint16_t kDropSound = 0x016D;
constexpr uint16_t kStopSound = 0x8000;
constexpr uint8_t kSoundFade = 0x1E;

// Shared state the effect changes.
constexpr EmuByte kAnimatedTiles = wram::btl::kStreamRequest;
constexpr uint32_t kMenuBytes = wram::kReadyBytes;
constexpr uint32_t kRow3Colours = 0x02007E34;
constexpr uint32_t kRow8Colours = wram::kBtlSpriteColours;
constexpr uint8_t kLayersWithoutBg1 = 0x16;
constexpr uint8_t kLayersWithBg1 = 0x17;
// Clears bits 4 and 6 of the mode register's shadow, the tile size bits of BG1 and BG3, which puts
// both on 8 x 8 tiles.
constexpr uint8_t kBgModeKeep = 0xAF;
constexpr uint8_t kBg1MapAt4000Tall = 0x42;
constexpr uint8_t kBg1TileBase = 0x10;
// As signed values the two starting offsets are -16 and -32.
constexpr uint16_t kLayerStartOffset = 0xFFF0;
constexpr uint16_t kLayerStartY = 0xFFE0;
constexpr EmuWord kMonsterSlot0Y{wram::kMonsterScreenY};

// Direct page.
constexpr EmuWord kPointer10{0x02000010};
constexpr EmuWord kPointer12{0x02000012};
constexpr EmuWord kPointer14{0x02000014};
constexpr EmuWord kRowCounter{0x02000016};
constexpr EmuWord kColumnOffset{0x02000018};
constexpr EmuWord kInvertedMask{0x0200001A};

uint8_t& DataBank() { return EmuRegisterFileHost()[kEmuRegDataBank]; }
uint32_t InBank(uint32_t bank, uint32_t address) { return EmuBankToRegionBase(bank) + (address & 0xFFFF); }
// Resolves against whatever data bank is current: the picture in BGfxMoveMaskedTileRow lies in the
// caller's bank, while BGfxShiftDropLayerDown first switches to the layer's.
uint32_t InDataBank(uint32_t address) { return InBank(DataBank(), address); }

// The old bank goes on the emulated stack, so each call needs its PullDataBank, with anything
// pushed in between pulled first.
void PushDataBankAndSet(uint8_t bank) {
    emu::Push<8>(DataBank());
    DataBank() = bank;
}
void PullDataBank() { DataBank() = static_cast<uint8_t>(emu::PullRaw<8>()); }

void WaitFrames(uint8_t n) {
    emu::Put<8>(emu::kA, n);
    BGfxWaitBattleFrames();
}

void Increment(EmuByte b) { b.Set(b.Get() + 1); }

// Steps 1-10: the menus held, the layer's tile map built and sent, BG1 made the layer.
void BuildLayerMap() {
    Increment(kAnimatedTiles);
    Increment(wram::kActionDisplayBusy);
    EmuMapWrite16(kMenuBytes, 0xFFFF);
    EmuMapWrite16(kMenuBytes + 2, 0xFFFF);
    // At 1, the first counted call of BGfxStepPictureDropScroll reloads the divider instead of
    // moving.
    kScrollDivider.Set(1);
    Increment(wram::kDrawOrdersWaiting);
    // BG1 leaves the main screen while its map and tiles are replaced; BGfxPlayPictureDrop puts it
    // back once the tile buffer is empty.
    wram::kBtlShadowMainLayers.Set(kLayersWithoutBg1);
    for (uint32_t x = 0; x < 32; ++x) EmuMapWrite8(kRow3Colours + x, EmuMapRead8(kRow8Colours + x));

    PushDataBankAndSet(kLayerBank);
    for (uint32_t i = 0; i < kMapEntries; ++i) EmuMapWrite16(kLayer + 2 * i, kBlankMapEntry);
    kPointer12.Set(kBlankMapEntry);
    // Numbers a 16 x 16 block of tiles in the left half of the 32-entry map rows. Row 2, column 3
    // is written at byte 2 * 64 + 6 = 134 with 0xB000 + 35 = 0xB023.
    for (uint32_t x = 0; x < kTileRows * kMapRowBytes; x += kMapRowBytes) {
        for (uint32_t c = 0; c < 16; ++c) {
            kPointer10.Set(16 - c);
            EmuMapWrite16(kLayer + x + 2 * c, kPointer12.Get());
            kPointer12.Set(kPointer12.Get() + 1);
        }
    }
    emu::Put<16>(emu::kX, kTileRows * kMapRowBytes);
    wram::kEffectLayer1OffsetX.Set(kLayerStartOffset);
    wram::kEffectLayer1ReferenceX.Set(kLayerStartOffset);
    wram::kEffectLayer1OffsetY.Set(kLayerStartOffset);
    wram::kEffectLayer1ReferenceY.Set(kLayerStartOffset);
    // Replaces the -16 just stored, so the vertical offset starts at -32 while its reference stays
    // at -16.
    wram::kEffectLayer1OffsetY.Set(kLayerStartY);
    wram::kTargetShiftX.Set(0);
    wram::kTargetShiftY.Set(0);
    PullDataBank();

    kPointer10.Set(2 * kMapEntries);
    emu::Put<16>(emu::kX, kLayerAddress);
    emu::Put<16>(emu::kY, kLayerVram);
    emu::Put<8>(emu::kA, kLayerBank);
    BGfxQueueVramTransfer();
    // The queued map needs its frame here, because the caller overwrites the same buffer with
    // zeros soon after this function returns.
    WaitFrames(1);
    wram::kBtlShadowBgMode.Set(wram::kBtlShadowBgMode.Get() & kBgModeKeep);
    wram::kBtlShadowBg1Map.Set(kBg1MapAt4000Tall);
    wram::kBattleBg12TileBase.Set(kBg1TileBase);
}

// One pass's mask steps, bottom row of tiles first.
void StepMasks() {
    // All three pointers are set anew for each pass, as BGfxShiftDropLayerDown uses the same
    // direct-page words in between.
    kPointer10.Set(kBottomPictureRow);
    kPointer12.Set(kBottomLayerRow);
    kPointer14.Low().Set(kLayerBank);
    for (uint32_t k = 0; k < kEntries; ++k) {
        const EmuByte delay{kStartDelays + k}, step{kMaskSteps + k};
        // An entry first counts down its delay, then takes one mask step a pass until all 24 are
        // done, after which it is left alone.
        if (delay.Get() != 0) {
            delay.Set(delay.Get() - 1);
        } else if (step.Get() < kMaskStepCount) {
            for (uint32_t i = 0; i < kMaskWindowBytes; ++i) EmuMapWrite8(kMaskWindow + i, kMaskTable[2 * step.Get() + i]);
            emu::Put<16>(emu::kX, k);
            BGfxMoveMaskedTileRow();
            Increment(step);
        }
        // Outside the test above, so that rows still waiting or already finished are stepped over
        // too and entry k keeps to its own tile row.
        kPointer10.Set(kPointer10.Get() - kRowBytes);
        kPointer12.Set(kPointer12.Get() - kRowBytes);
    }
}

}  // namespace

extern "C" {

// Each of the 90 passes spans four frames, with the layer shifted down one pixel row in each, two
// scroll steps, and one round of mask steps at the end. The data bank on entry must be the one
// holding the picture tiles, since StepMasks reads them through it.
void BGfxPlayPictureDrop() {
    BuildLayerMap();
    kPassCounter.Set(0);
    PushDataBankAndSet(kLayerBank);
    for (uint32_t i = 0; i < kLayerWords; ++i) EmuMapWrite16(kLayer + 2 * i, 0);
    PullDataBank();
    for (uint32_t k = 0; k < kEntries; ++k) {
        // Delays of 0, 4, 8 up to 60 passes make the picture dissolve from its bottom row upwards.
        EmuMapWrite8(kStartDelays + k, 4 * k);
        EmuMapWrite8(kMaskSteps + k, 0);
    }
    WaitFrames(8);
    wram::kBtlShadowMainLayers.Set(kLayersWithBg1);

    do {
        BGfxWaitFrame();
        BGfxStepPictureDropScroll();
        BGfxShiftDropLayerDown();
        BGfxWaitFrame();
        BGfxShiftDropLayerDown();
        BGfxWaitFrame();
        BGfxStepPictureDropScroll();
        BGfxShiftDropLayerDown();
        BGfxWaitFrame();
        BGfxShiftDropLayerDown();
        StepMasks();
        kPassCounter.Set(kPassCounter.Get() + 1);
        emu::Put<16>(emu::kX, kPassCounter.Get());
        if (kPassCounter.Get() == kFadeSoundPass) {
            // The request hold is raised just around the sound command. X carries the pass count,
            // so it is saved while the command takes its sound number there.
            Increment(wram::kBattleSoundRequestHold);
            emu::PushReg<16>(emu::kX);
            emu::Put<8>(emu::kA, kSoundFade);
            emu::Put<16>(emu::kX, kStopSound | kDropSound);
            emu::CallNative(SndCommandFromRegisters);
            emu::Pull<16>(emu::kX);
            wram::kBattleSoundRequestHold.Set(0);
        }
    } while (kPassCounter.Get() != kPasses);

    WaitFrames(0x80);
    emu::Put<16>(emu::kX, kDropSound);
    emu::CallNative(SndPauseFromRegisters);
    // Brightness drops one level every 16 frames, so a start at 15 takes 240 frames; a screen that
    // is already dark skips the loop.
    while (wram::kBtlShadowBrightness.Get() != 0) {
        WaitFrames(0x10);
        wram::kBtlShadowBrightness.Set(wram::kBtlShadowBrightness.Get() - 1);
    }
}

// Moves the bits that are 0 in the mask from picture to layer across one row of 16 tiles. Picture
// word 0x1234 under mask 0xFF0F adds 0x0030 to the layer and leaves 0x1204 behind. The layer word
// is ORed, so bits already falling there survive. X is preserved.
void BGfxMoveMaskedTileRow() {
    emu::PushReg<16>(emu::kX);
    const uint32_t source = kPointer10.Get();
    const uint32_t destination = InBank(EmuMapRead8(kPointer14.address), kPointer12.Get());
    uint32_t x = 0;
    for (uint32_t y = 0; y < kRowBytes; y += 2) {
        const uint16_t m = EmuMapRead16(kMaskWindow + x);
        kInvertedMask.Set(m ^ 0xFFFF);
        const uint32_t from = InDataBank(source + y);
        const uint16_t picture = EmuMapRead16(from);
        EmuMapWrite16(destination + y, (picture & ~m) | EmuMapRead16(destination + y));
        EmuMapWrite16(from, picture & m);
        // The eight mask words repeat every 16 bytes, so both halves of a 32-byte tile, planes 0-1
        // and planes 2-3, lose the same pixels.
        x = (x + 2) & 0x0F;
    }
    emu::Pull<16>(emu::kX);
    emu::Put<16>(emu::kA, 0);
    emu::Put<16>(emu::kY, kRowBytes);
}

// Shifts the whole 16 x 16 tile layer down one pixel row, column by column. Each column runs from
// the bottom tile up, because a tile takes its new top row from the last row of the tile above,
// which must not have moved yet. The native hook is called before with A = 0 and after with A = 1.
void BGfxShiftDropLayerDown() {
    PushDataBankAndSet(kLayerBank);
    emu::Put<16>(emu::kA, 0);
    emu::Put<16>(emu::kX, 0);
    emu::CallNative(NBtlSaveMaskBuffer);
    kColumnOffset.Set(0);
    for (uint32_t column = 0; column < 16; ++column) {
        kPointer10.Set(kBottomLayerRow + kColumnOffset.Get());
        kPointer14.Set(kAboveBottomLayerRow + kColumnOffset.Get());
        kRowCounter.Set(kTileRows);
        do {
            kPointer12.Set(kPointer10.Get() + 2);
            const uint32_t tile = InDataBank(kPointer10.Get());
            // Copies from the end backwards, since source and destination overlap by all but one
            // word; going forwards would smear the first row over the tile.
            for (int y = 0x1C; y >= 0; y -= 2) EmuMapWrite16(tile + 2 + y, EmuMapRead16(tile + y));
            const uint32_t above = InDataBank(kPointer14.Get());
            EmuMapWrite16(tile, EmuMapRead16(above));
            // The copy above also carried the last row of planes 0-1 into the first row of planes
            // 2-3, at byte 0x10. This store replaces it with the proper row from the tile above.
            EmuMapWrite16(tile + 0x10, EmuMapRead16(above + 0x10));
            kPointer10.Set(kPointer10.Get() - kRowBytes);
            // For the top tile this pointer has reached 0xC20E, in the row in front of the layer,
            // which has to be blank or its contents would be drawn into the picture.
            kPointer14.Set(kPointer14.Get() - kRowBytes);
            kRowCounter.Set(kRowCounter.Get() - 1);
        } while (kRowCounter.Get() != 0);
        kColumnOffset.Set(kColumnOffset.Get() + kTileBytes);
    }
    emu::Put<16>(emu::kA, 1);
    emu::CallNative(NBtlSaveMaskBuffer);
    emu::Put<16>(emu::kA, 0);
    PullDataBank();
}

void BGfxStepPictureDropScroll() {
    emu::Put<16>(emu::kX, kPassCounter.Get());
    if (kPassCounter.Get() < kScrollFromPass) return;
    // From pass 12 on, one call in four reloads the divider and the other three move: 1 drops to 0
    // and becomes 4, then 3, 2 and 1 each move one pixel.
    kScrollDivider.Set(kScrollDivider.Get() - 1);
    if (kScrollDivider.Get() == 0) {
        kScrollDivider.Set(kScrollDividerReload);
        emu::Put<8>(emu::kA, kScrollDividerReload);
        return;
    }
    // The layer offset falls as the first monster slot's Y rises, one pixel each, so the two stay
    // in step.
    wram::kEffectLayer1OffsetY.Set(wram::kEffectLayer1OffsetY.Get() - 1);
    kMonsterSlot0Y.Set(kMonsterSlot0Y.Get() + 1);
    emu::Put<16>(emu::kA, 0);
}

// Waits the number of frames in the low byte of A. The count is tested after the decrement, so 0
// wraps to 255 and waits 256 frames. A is saved around each wait because it holds the count.
void BGfxWaitBattleFrames() {
    do {
        emu::PushReg<16>(emu::kA);
        BGfxWaitFrame();
        emu::Pull<16>(emu::kA);
        emu::Put<8>(emu::kA, (emu::Get<8>(emu::kA) - 1) & 0xFF);
    } while (emu::Get<8>(emu::kA) != 0);
}

}  // extern "C"
