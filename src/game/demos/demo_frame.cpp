// The cinematics' frame step, their VBlank transfers and the resets of their set-up.
#include "game/demos/demo_frame.h"

#include <cstdint>
#include <initializer_list>

#include "bridges/screen_setup.h"
#include "game/ending/scene_registers.h"
#include "machine/cpu_ops.h"
#include "machine/display_regs.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "machine/wram.h"
#include "wram/demos.h"
#include "wram/ending.h"
#include "wram/events.h"

using namespace wram::demo;

namespace {

// DMA channel 0's registers.
constexpr uint32_t kDmaControl = kEmuDmaChannels + 0;
constexpr uint32_t kDmaPort = kEmuDmaChannels + 1;
constexpr uint32_t kDmaSource = kEmuDmaChannels + 2;
constexpr uint32_t kDmaSourceBank = kEmuDmaChannels + 4;
constexpr uint32_t kDmaCount = kEmuDmaChannels + 5;
constexpr uint32_t kPortOam = 0x04;
constexpr uint32_t kPortVram = 0x18;
constexpr uint32_t kPortPalette = 0x22;

// Picture registers the demos' frame and set-up reach.
constexpr uint32_t kObjSize = 0x03007101;
constexpr uint32_t kOamAddress = 0x03007102;
constexpr uint32_t kOamData = 0x03007104;
constexpr uint32_t kLayerScroll = 0x0300710D;  // six registers: layers 1-3, horizontal then vertical
constexpr uint32_t kPaletteData = 0x03007122;
constexpr uint32_t kWramPortAddress = 0x03007181;
constexpr uint32_t kWramPortBank = 0x03007183;
constexpr uint32_t kIoPort = 0x03007201;

constexpr uint32_t kLineRecords = 224;
constexpr uint32_t kLineTablesBytes = 0xA80;  // both line tables

// All of the channel's registers are written before the enable, because the call at the end runs
// the transfer from whatever they hold. Enable value 1 selects channel 0 alone. Control 2 sends
// both bytes of a pair to the same port; control 1 alternates between the port and the one after
// it.
void StartDmaChannel0(uint32_t control, uint32_t port, uint32_t source, uint32_t bank, uint32_t count) {
    EmuMapWrite8(kDmaControl, control);
    EmuMapWrite8(kDmaPort, port);
    EmuMapWrite16(kDmaSource, source);
    EmuMapWrite8(kDmaSourceBank, bank);
    EmuMapWrite16(kDmaCount, count);
    EmuMapWrite8(kEmuMdmaen, 1);
    emu::CallNative(EmuRunDmaChannels);
}

void DemoSendPalette() {
    // Starting at colour 0, the 512 bytes cover all 256 two-byte colours.
    EmuMapWrite8(kEmuCgadd, wram::kZeroWord.Get() & 0xFF);
    StartDmaChannel0(2, kPortPalette, kDemoPaletteBuffer & 0xFFFF, 0x7E, 512);
}

// The pending block goes out every frame until a scene routine withdraws it.
void DemoSendVramBlock() {
    // 0xFFFF marks that no block is pending; DemoResetFrameState starts with it.
    if (kDemoVramAddress.Get() == 0xFFFF) return;
    EmuMapWrite16(kEmuVmadd, kDemoVramAddress.Get());
    StartDmaChannel0(1, kPortVram, kDemoVramSource.Get(), kDemoVramSourceBank.Get(), kDemoVramCount.Get());
}

void DemoVBlankTransfers() {
    // Line DMA is stopped before channel 0 is reused for the block transfers. DemoFrameStep turns
    // it on again from kDemoLineDmaEnable.
    cpureg::kHdmaEnable.Set(0);
    EmuMapWrite8(kEmuMdmaen, 0);
    for (uint32_t i = 0; i < 6; ++i) {
        const uint32_t scroll = EmuMapRead16(kEmuDemoScrollWords + 2 * i);
        // A scroll register takes its value as two writes to the same address, low byte first:
        // 0x0123 goes out as 0x23, then 0x01.
        EmuMapWrite8(kLayerScroll + i, scroll & 0xFF);
        EmuMapWrite8(kLayerScroll + i, scroll >> 8);
    }
    emu::CallNative(EmuUpdateDemoFloor);
    SceneSendSpriteTable();
    DemoSendPalette();
    DemoSendVramBlock();
}

void DemoVBlank() {
    scene::PushRegisters();
    scene::SetDataBank(0);
    if (kDemoFramePending.Get() != 0) {
        DemoVBlankTransfers();
        // The timer stops at 0 instead of wrapping, which DemoRunFadeOut relies on to leave its
        // loop. The counter is a byte and wraps from 255 to 0.
        if (kDemoFrameTimer.Get() != 0) kDemoFrameTimer.Set(kDemoFrameTimer.Get() - 1);
        kDemoFrameCounter.Set(kDemoFrameCounter.Get() + 1);
    }
    kDemoFramePending.Set(0);
    scene::PullRegisters();
}

// A button is new one read after the read that first saw it.
void DemoReadPad() {
    // The order matters: the new buttons come from the two older reads before either is replaced.
    // For a button 0x1000 held down, the first read leaves new at 0, the second gives 0x1000 and
    // the third gives 0 again.
    kDemoPadNew.Set(kDemoPadHeld.Get() & ~kDemoPadPrevious.Get());
    kDemoPadPrevious.Set(kDemoPadHeld.Get());
    kDemoPadHeld.Set(EmuMapRead16(kEmuJoy1));
}

void DemoClearLineTable() {
    for (uint32_t i = 0; i < kLineTablesBytes; ++i) EmuMapWrite8(kEmuDemoLineTable + i, 0);
}

void DemoPresetLineTable() {
    for (uint32_t line = 0; line < kLineRecords; ++line) EmuMapWrite16(kEmuDemoLineTable + 4 * line + 2, 0x011F);
    for (uint32_t line = 104; line <= 111; ++line) EmuMapWrite16(kEmuDemoLineTable + 4 * line + 2, 0);
    for (uint32_t line = 63; line <= 111; ++line) EmuMapWrite16(kEmuDemoLineTable + 4 * line, 0x0100);
}

}  // namespace

extern "C" {

void DemoFrameStep() {
    EmuMapWrite8(kEmuNmitimen, 0x81);
    // The flag must be set before DemoVBlank, which skips its transfers, the timer and the frame
    // counter when it is 0.
    kDemoFramePending.Set(0x81);
    EmuEnableJoypadRead();
    EmuEndFrame(5);
    DemoVBlank();
    emu::CallNative(EmuSetDemoDisplay);
    EmuDisableJoypadRead();
    // Brightness and line DMA are applied after the transfers, so what the tasks stored this frame
    // takes effect here.
    ppu::kInidisp.Set(kDemoBrightness.Get());
    cpureg::kHdmaEnable.Set(kDemoLineDmaEnable.Get());
    DemoReadPad();
}

void SceneSendSpriteTable() {
    const uint32_t zero = wram::kZeroWord.Get();
    EmuMapWrite16(kOamAddress, zero);
    // 0x0220 bytes are the 512 of the 128 four-byte sprite entries plus the 32 of the high table.
    // The source bank is the zero word's low byte.
    StartDmaChannel0(2, kPortOam, wram::scene::kSceneSpriteTable & 0xFFFF, zero & 0xFF, 0x0220);
}

void DemoResetVideoRegisters() {
    const uint8_t savedBank = scene::DataBank();
    scene::SetDataBank(0);
    EmuMapWrite16(kWramPortAddress, 0);
    EmuMapWrite16(kOamAddress, 0);
    EmuMapWrite8(kOamData, 0);
    EmuMapWrite8(kOamData, 0);
    ppu::kMosaic.Set(0);
    cpureg::kHdmaEnable.Set(0);
    EmuMapWrite8(kEmuMdmaen, 0);
    for (uint32_t i = 2; i < 8; ++i) EmuPpuRegisters.scroll[i] = 0;  // layers 1-3
    EmuMapWrite16(kEmuVmadd, 0);
    EmuMapWrite16(kEmuVmdata, 0);
    ppu::kM7Sel.Set(0);
    EmuMapWrite8(kEmuCgadd, 0);
    // The palette port takes a colour as two bytes, so this pair makes colour 0 black.
    EmuMapWrite8(kPaletteData, 0);
    EmuMapWrite8(kPaletteData, 0);
    for (uint32_t r = 0x03007123; r <= 0x0300712B; ++r) EmuMapWrite8(r, 0);
    EmuMapWrite8(0x0300712E, 0);
    EmuMapWrite8(0x0300712F, 0);
    ppu::kSetini.Set(0);
    EmuMapWrite8(kEmuNmitimen, 0);
    for (uint32_t r = kEmuMultiplicandA; r <= 0x0300720A; ++r) EmuMapWrite8(r, 0);  // multiplier, divider, timers
    EmuMapWrite8(kEmuMdmaen, 0);
    cpureg::kHdmaEnable.Set(0);

    EmuMapWrite8(kObjSize, 0x63);
    EmuMapWrite16(kOamAddress, wram::kZeroWord.Get());
    ppu::kBgMode.Set(0x01);
    // In the map registers, bits 2 to 7 give the address in steps of 0x400 words and bits 0 and 1
    // the size. 0x03 is a 64 by 64 map at word 0, 0x11 a 64 by 32 map at word 0x1000.
    ppu::kBg1Sc.Set(0x03);
    ppu::kBg2Sc.Set(0x11);
    ppu::kBg3Sc.Set(0x19);
    EmuMapWrite8(0x0300710A, 0x19);  // layer 4's map
    ppu::kBg12Nba.Set(0x24);
    ppu::kBg34Nba.Set(0x22);
    // The video address advances after the high byte is written, as the two-port transfer of
    // DemoSendVramBlock needs.
    EmuMapWrite8(kEmuVmain, 0x80);
    EmuMapWrite8(kIoPort, 0xFF);
    EmuMapWrite8(kWramPortBank, 0x7E);
    // Layers 1 and 2 and the sprites are on the main screen and layer 3 on the sub screen; the
    // colour math below adds the sub screen to layer 2 and halves the sum.
    ppu::kTm.Set(0x13);
    ppu::kTs.Set(0x04);
    ppu::kCgwsel.Set(0x02);
    ppu::kCgadsub.Set(0x42);
    ppu::kColdata.Set(0xE0);
    scene::SetDataBank(savedBank);
}

void DemoResetFrameState() {
    for (uint32_t i = 0; i < 6; ++i) EmuMapWrite16(kEmuDemoScrollWords + 2 * i, 0);
    for (EmuWord w : {kDemoFrameTimer, kDemoPadHeld, kDemoPadNew, kDemoPadPrevious, kDemoVramSource, kDemoVramCount})
        w.Set(0);
    for (EmuByte b : {kDemoControl, kDemoFrameCounter, kDemoSceneState, kDemoScratch1A, kDemoFramePending,
                      kDemoLineDmaEnable, kDemoBrightness, kDemoScratch36})
        b.Set(0);
    kDemoVramSourceBank.Set(0x7E);
    // Without this marker the first DemoVBlank would start a transfer with a count of 0, which the
    // DMA hardware takes as 65536 bytes.
    kDemoVramAddress.Set(0xFFFF);
    DemoClearLineTable();
    DemoPresetLineTable();
}

}  // extern "C"
