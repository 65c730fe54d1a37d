// The battle message window: prepared around a numbered battle window, its two-row text
// band (the message bar) built and sent to video memory with the three text colours, and
// taken down again after the message.
#include <cstdint>

#include "game/battle/battle_window_text.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_display_services.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_frame_loop.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "native/battle_command_port.h"
#include "native/battle_video.h"
#include "wram/battle.h"
#include "wram/field.h"

using emu::kA;
using emu::kX;
using emu::kY;
using namespace wram;

namespace {

constexpr uint32_t kWorkRamBankByte = 0x7E;
constexpr uint32_t kWindowMapVram = 0x2800;
constexpr uint32_t kMessageBarVram = 0x6040;  // two map rows of the text layer
constexpr uint32_t kMessageBarBytes = 0x80;
constexpr uint32_t kMapRowBytes = 64;
constexpr uint16_t kFirstBandTile = 0x3000;  // tile 0 of the text layer, palette 4, priority
constexpr uint8_t kMessageLayers = 0x12;
constexpr uint8_t kPreparedTextMode = 0x01;
constexpr uint8_t kMenuTextMode = 0x81;
constexpr uint32_t kMenuTextVram = 0x7000;
constexpr uint32_t kFramedWindow = 11;
constexpr uint8_t kMostPrepares = 0xFF;
// Colours 17-19 of the work palette: the message text colours.
constexpr uint32_t kTextColour17 = kBattleWorkPalette + 2 * 17;
constexpr uint32_t kTextColour18 = kBattleWorkPalette + 2 * 18;
constexpr uint32_t kTextColour19 = kBattleWorkPalette + 2 * 19;
constexpr uint16_t kTextColour18Value = 0x001F;

// Columns first to last of both rows: tile n over tile n + 1, numbered column by column.
void LayBand(uint32_t first, uint32_t last) {
    uint16_t w = kFirstBandTile;
    for (uint32_t c = first; c <= last; ++c) {
        EmuMapWrite16(kMessageBarMapBuffer + 2 * c, w++);
        EmuMapWrite16(kMessageBarMapBuffer + kMapRowBytes + 2 * c, w++);
    }
}

// The window map buffer (cleared by the caller) to VRAM word 0x2800, with no transfer re-laid
// into object video memory meanwhile.
void UploadWindowMap() {
    kWindowMapVramAddress.Set(kWindowMapVram);
    BFxUploadMessageTileBuffer();
    emu::CallNative(NBtlVramWindowOn);
}

}  // namespace

extern "C" {

void BFxPrepareMessageWindow() {
    BCmdPort().blankMessageLines();
    emu::PushReg<8>(kA);
    // Counted to 255 and held there: a count that wrapped to 0 would leave the window up.
    if (kMessageWindowCounter.Get() != kMostPrepares) kMessageWindowCounter.Set(kMessageWindowCounter.Get() + 1);
    kShownMaskRule.Set(0);
    kTextModeByte.Set(kPreparedTextMode);
    kWindowMapVramAddress.Set(kWindowMapVram);
    BGfxWaitFrame();
    BFxClearTextBuffers();
    BGfxWaitFrame();
    kSavedTileBase.Set(kBattleBg12TileBase.Get());
    BFxSetTopColourRamp();
    BGfxWaitFrame();
    BFxClearMessageTileBuffer();
    emu::CallNative(EmuClearObjVramWindow);
    UploadWindowMap();
    emu::LoadImm<16>(kA, 0);
    emu::Pull<8>(kA);
    BMenuDrawWindowFrameEffect();
}

void BFxDrawMessageFrame() {
    emu::LoadImm<16>(kA, kFramedWindow);
    BFxPrepareMessageWindow();
    BGfxUploadTextBufferLow();
    BFxClearMapBuffer();
    LayBand(3, 28);
    BFxUploadMessageBarMap();
}

void BGfxBuildMessageBarMap() {
    BFxClearMapBuffer();
    LayBand(9, 30);
    BFxUploadMessageBarMap();
}

void BFxUploadMessageBarMap() {
    btl::kDmaByteCount.Set(kMessageBarBytes);
    emu::Put<8>(kA, kWorkRamBankByte);
    emu::Put<16>(kX, kMessageBarMapBuffer & 0xFFFF);
    emu::Put<16>(kY, kMessageBarVram);
    BGfxDmaToVram();
    EmuMapWrite16(kTextColour17, 0);
    EmuMapWrite16(kTextColour18, kTextColour18Value);
    EmuMapWrite16(kTextColour19, kWindowColour.Get());
    BAnimMonochromeEffectColours();
}

void BFxClearMapBuffer() {
    emu::LoadImm<16>(kA, 0);
    emu::LoadImm<16>(kX, 0);
    emu::CallNative(NBtlBlankTileWordB);
    for (uint32_t x = 0; x < kMessageBarBytes; x += 2) EmuMapWrite16(kMessageBarMapBuffer + x, emu::Get<16>(kA));
    emu::Put<16>(kX, kMessageBarBytes);
    emu::LoadImm<16>(kA, 0);
}

void BFxCloseMessageWindow() {
    BCmdPort().restoreMessageLines();
    if (kMessageWindowCounter.Get() == 0) return;
    const uint8_t layers = kDisplayLayerByte.Get();
    emu::Push<8>(layers);
    kDisplayLayerByte.Set(kMessageLayers);
    emu::CallNative(NBtlClearBg3Pages);
    BFxClearMapBuffer();
    BFxUploadMessageBarMap();
    emu::CallNative(EmuClearObjVramWindow);
    BFxClearMessageTileBuffer();
    UploadWindowMap();
    BFxClearTextBuffers();
    BGfxWaitFrame();
    BFxClearTopColourRamp();
    kBattleBg12TileBase.Set(kSavedTileBase.Get());
    kDisplayLayerByte.Set(emu::PullRaw<8>());
}

void BFxSetTextTarget() {
    emu::LoadImm<8>(kA, kMenuTextMode);
    kTextModeByte.Set(kMenuTextMode);
    emu::LoadImm<16>(kX, kMenuTextVram);
    kWindowMapVramAddress.Set(kMenuTextVram);
    kTextStateA.Set(0);
    kTextStateB.Set(0);
    kMessageTextFlag.Set(0);
}

}  // extern "C"
