// The ending's frame step, its frame-interrupt work and the register latch.
#include "game/ending/ending_frame.h"

#include <cstdint>

#include "bridges/screen_setup.h"
#include "game/demos/demo_frame.h"
#include "game/ending/ending_display.h"
#include "game/ending/scene_registers.h"
#include "game/field/field_game.h"
#include "machine/cpu_ops.h"
#include "machine/display_regs.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "machine/wram.h"
#include "wram/ending.h"
#include "wram/events.h"

using namespace wram::end;

namespace {

// Ends one frame of the ending and moves the shadow values kept in work RAM into the emulated
// registers. EndFrameStep raises the pending flag, lets the frame end and then calls
// EndFrameInterrupt as a plain function, which latches the registers while that flag is set and
// clears it afterwards. Brightness, line DMA and mosaic are written by the step itself once the
// interrupt work is over.
constexpr uint32_t kFramePending = 0x81;  // frame interrupt and pad auto-read on
constexpr uint32_t kScrollWords = 6;
constexpr uint32_t kFirstLayerScroll = 2;  // layer 1's horizontal word among the host scrolls
constexpr uint32_t kPaletteBytes = 0x200;

void SendVramTransfer(EmuWord count, EmuWord address, EmuWord source, EmuByte bank) {
    // The port address must be set first, since the DMA writes through the port from wherever it
    // points.
    EmuMapWrite16(kEmuVmadd, address.Get());
    scene::RunDmaChannel0(1, scene::kDmaPortVram, source.Get(), bank.Get(), count.Get());
}

}  // namespace

extern "C" {

void EndFrameStep() {
    EmuMapWrite8(kEmuNmitimen, kFramePending);
    kEndFramePending.Set(kFramePending);
    emu::CallNative(EmuEnableJoypadRead);
    emu::CallNative([] { EmuEndFrame(5); });
    emu::CallNative(EmuSetEndingDisplay);
    EndFrameInterrupt();
    emu::CallNative(EmuDisableJoypadRead);
    ppu::kInidisp.Set(kEndBrightnessShadow.Get());
    // The latch switched line DMA off, so the line effects would stay dark without this write from
    // the shadow.
    cpureg::kHdmaEnable.Set(kEndHdmaShadow.Get());
    emu::CallNative(EmuUpdateEndingFloor);
    ppu::kMosaic.Set(kEndMosaicShadow.Get());
}

void EndFrameInterrupt() {
    scene::PushRegisters();
    scene::SetDataBank(0);
    if (kEndFramePending.Get() != 0) {
        EndLatchFrameRegisters();
        kEndSceneClock.Set(kEndSceneClock.Get() + 1);
        // The wait stops at 0 instead of wrapping, so a scene can test it for 0 at any later
        // frame.
        if (kEndSceneWait.Get() != 0) kEndSceneWait.Set(kEndSceneWait.Get() - 1);
    }
    emu::CallNative(FldUpdateTimerDisplay);
    emu::CallNative(FldTickPlayTime);
    kEndTick.Set(kEndTick.Get() + 1);
    kEndFramePending.Set(0);
    scene::PullRegisters();
}

void EndLatchFrameRegisters() {
    cpureg::kHdmaEnable.Set(0);
    EmuMapWrite8(kEmuMdmaen, 0);
    // Words 0-5 land in host scroll entries 2-7; entries 0 and 1 are not touched here.
    for (uint32_t i = 0; i < kScrollWords; ++i)
        EmuPpuRegisters.scroll[kFirstLayerScroll + i] = EmuMapRead16(kEmuEndingScrollWords + 2 * i);
    EndLatchFloorRegisters();
    SceneSendSpriteTable();
    EndUploadPalette();
    // Both transfers share DMA channel 0 and the video port address, so they run one after the
    // other.
    EndRunVramTransferB();
    EndRunVramTransferA();
}

void EndUploadPalette() {
    if ((kEndUploadFlags.Get() & 0x01) == 0) return;
    // The upload starts at colour 0 because EndRunEnding stored 0 in this word; 0x200 bytes then
    // cover 256 colours of two bytes.
    EmuMapWrite8(kEmuCgadd, wram::kZeroWord.Get() & 0xFF);
    scene::RunDmaChannel0(2, scene::kDmaPortPalette, kEndPaletteBuffer & 0xFFFF, 0x7E, kPaletteBytes);
}

void EndRunVramTransferB() {
    SendVramTransfer(kEndTransferBCount, kEndTransferBAddress, kEndTransferBSource, kEndTransferBBank);
}

void EndRunVramTransferA() {
    // Address 0 doubles as the off switch, so data meant for VRAM word 0 has to go through
    // transfer B.
    if (kEndTransferAAddress.Get() == 0) return;
    SendVramTransfer(kEndTransferACount, kEndTransferAAddress, kEndTransferASource, kEndTransferABank);
}

void EndClearScrollWords() {
    const uint32_t zero = wram::kZeroWord.Get();
    for (uint32_t i = 0; i <= kScrollWords; ++i) EmuMapWrite16(kEmuEndingScrollWords + 2 * i, zero);
}

}  // extern "C"
