// The world map's frame interrupt: after each host frame, a line pass and a VBlank pass
// move what the frame prepared (tile rows, colours, sprites, scroll, animated tiles,
// brightness) into the emulated machine. Each pass is a state machine on a selector byte
// that the views and scenes set when they start.
#include "game/worldmap/worldmap_frame.h"

#include <cstdint>

#include "game/field/field_game.h"
#include "game/worldmap/worldmap_core.h"
#include "game/worldmap/worldmap_sprites.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/display_regs.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/worldmap_view.h"
#include "wram/native.h"

namespace {

constexpr uint32_t kInidisp = 0x03007100, kBgMode = 0x03007105, kCgadsub = 0x03007131;
constexpr uint32_t kVerticalCounter = 0x0300713D, kIrqLine = 0x03007209;
constexpr uint32_t kLeaderTilesVram = 0x6F00;
constexpr uint32_t kRowBuffer = 0x6D50, kColumnBuffer = 0x6E50, kPaletteWork = 0xE000, kSpriteTable = 0x6B30;
constexpr uint32_t kWorkRamBank = 0x7E;
constexpr uint32_t kNoTransfer = 0x8000;
// The mode-7 layer is background 1: its scroll pair is the second of the four pairs,
// which the display conversion and the floor take with the centre for the layer's origin.
constexpr uint32_t kBg1HScroll = 2, kBg1VScroll = 3;

// DMA channel 0 from work RAM to a port, then the enable bit of channel 0.
void SetUpChannel0(uint32_t port, uint32_t source, uint32_t count) {
    EmuMapWrite8(kEmuDmaChannels + 0, 0x00);
    EmuMapWrite8(kEmuDmaChannels + 1, port);
    EmuMapWrite16(kEmuDmaChannels + 2, source);
    EmuMapWrite8(kEmuDmaChannels + 4, kWorkRamBank);
    EmuMapWrite16(kEmuDmaChannels + 5, count);
    EmuMapWrite8(kEmuMdmaen, 1);
}

void Tick() {
    wram::wm::kWmFrameTick.Set((wram::wm::kWmFrameTick.Get() + 1) & 0xFF);
    emu::CallNative(FldTickPlayTime);
}

void LeaderTiles() {
    emu::LoadImm<16>(emu::kA, wram::wm::kWmLeaderSpriteFrame.Get());
    emu::LoadImm<16>(emu::kX, kLeaderTilesVram);
    WmUploadCharacterPoseTiles();
}

// A pending row transfer wins over a column transfer; neither address is cleared here.
void TileMapStream() {
    const uint32_t row = wram::wm::kWmTileTransferAddressA.Get();
    const uint32_t column = wram::wm::kWmTileTransferAddressB.Get();
    if ((row & kNoTransfer) == 0) {
        EmuMapWrite16(kEmuVmadd, row);
        SetUpChannel0(0x18, kRowBuffer, 0x100);
        EmuMapWrite8(kEmuVmain, 0);
    } else if ((column & kNoTransfer) == 0) {
        EmuMapWrite16(kEmuVmadd, column);
        SetUpChannel0(0x18, kColumnBuffer, 0x80);
        EmuMapWrite8(kEmuVmain, 2);
    } else {
        return;
    }
    EmuRunMode7MapDma();
}

void Palette() {
    EmuMapWrite8(kEmuCgadd, 0);
    SetUpChannel0(0x22, kPaletteWork, 0x200);
    EmuRunDmaChannels();
}

void ScrollAndCentre(uint32_t x, uint32_t y) {
    const uint32_t sx = (x - wram::wm::kWmScreenOriginX.Get()) & 0x1FFF;
    const uint32_t sy = (y - wram::wm::kWmScreenOriginY.Get()) & 0x1FFF;
    wram::wm::kWmScrollX.Set(sx);
    wram::wm::kWmScrollY.Set(sy);
    EmuPpuRegisters.scroll[kBg1HScroll] = static_cast<uint16_t>(sx);
    EmuPpuRegisters.scroll[kBg1VScroll] = static_cast<uint16_t>(sy);
    EmuPpuRegisters.centreX = static_cast<int16_t>(x & 0xFFFF);
    EmuPpuRegisters.centreY = static_cast<int16_t>(y & 0xFFFF);
}

void SpriteTable() {
    SetUpChannel0(0x04, kSpriteTable, 0x220);
    EmuRunDmaChannels();
}

void WriteBack() { emu::CallNative(NFldRestoreVramPatches); }

void Brightness() {
    const uint32_t b = wram::wm::kWmBrightness.Get();
    EmuMapWrite8(kInidisp, b == 0 ? 0x80 : b);
}

void Hdma() {
    uint32_t bits = 0;
    const uint32_t flags = wram::wm::kWmHdmaFlags.Get();
    if (flags & 1) bits |= 4;
    if (flags & 2) bits |= 8;
    wram::wm::kWmFrameScratchA.Set(bits);
    cpureg::kHdmaEnable.Set(0xF2 | bits);
}

bool WorldMapTwo() { return wram::kDestinationMap.Low().Get() == 2; }

void LinePass(uint32_t state) {
    switch (state) {
        case 0:
        case 1:
            EmuMapWrite8(kBgMode, 7);
            break;
        case 3:
            // Nothing in the system writes the counter port, so the first branch is the
            // one taken; the colour-maths branch is kept as the game has it.
            if (EmuMapRead8(kVerticalCounter) < 0x90) {
                EmuMapWrite8(kIrqLine, 0x9C);
                EmuMapWrite8(kBgMode, 7);
            } else {
                EmuMapWrite8(kCgadsub, 0x63);
            }
            break;
        default:
            break;
    }
}

void VBlankPass(uint32_t state) {
    switch (state) {
        case 0:
        case 1:
        case 3:
            Tick();
            LeaderTiles();
            TileMapStream();
            Palette();
            ScrollAndCentre(wram::wm::kWmPositionX.Get(), wram::wm::kWmPositionY.Get());
            SpriteTable();
            if (!WorldMapTwo()) WriteBack();
            Brightness();
            Hdma();
            break;
        case 2: {
            Tick();
            LeaderTiles();
            TileMapStream();
            Palette();
            wram::wm::kWmFrameScratchA.Set((wram::wm::kWmPositionX.Get() + 8) & 0xFFF);
            wram::wm::kWmFrameScratchB.Set((wram::wm::kWmPositionY.Get() - 2) & 0xFFF);
            ScrollAndCentre(wram::wm::kWmFrameScratchA.Get(), wram::wm::kWmFrameScratchB.Get());
            SpriteTable();
            WriteBack();
            cpureg::kHdmaEnable.Set(0xF0);
            Brightness();
            break;
        }
        case 4: {
            const uint32_t scratch = wram::wm::kWmFrameScratchA.Get();
            wram::wm::kWmFrameScratchA.Set((scratch & 0xFF00) | ((scratch + 1) & 0xFF));
            emu::CallNative(FldTickPlayTime);
            EmuPpuRegisters.centreX = 0x200;
            EmuPpuRegisters.centreY = 0x1E0;
            EmuPpuRegisters.pa = static_cast<int16_t>(wram::wm::kWmMatrixA.Get());
            EmuPpuRegisters.pb = static_cast<int16_t>(wram::wm::kWmMatrixB.Get());
            EmuPpuRegisters.pc = static_cast<int16_t>(wram::wm::kWmMatrixC.Get());
            EmuPpuRegisters.pd = static_cast<int16_t>(wram::wm::kWmMatrixA.Get());
            if (wram::wm::kWmFrameTick.Get() != 0) {
                emu::CallNative(NFldCopyMapRowsToVram);
            } else {
                Palette();
                EmuPpuRegisters.scroll[kBg1HScroll] = 0x180;
                EmuPpuRegisters.scroll[kBg1VScroll] = 0x170;
            }
            EmuMapWrite8(0x020000FE, 0);
            EmuMapWrite8(kIrqLine, 0x10);
            EmuMapWrite8(kEmuNmitimen, 0xB1);
            EmuMapWrite8(kInidisp, wram::wm::kWmBrightness.Get());
            break;
        }
        case 5:
            wram::wm::kWmFrameTick.Set((wram::wm::kWmFrameTick.Get() + 1) & 0xFF);
            Palette();
            ScrollAndCentre(wram::wm::kWmPositionX.Get(), wram::wm::kWmPositionY.Get());
            SpriteTable();
            Brightness();
            Hdma();
            break;
        default:
            break;
    }
}

}  // namespace

extern "C" {

void WmFrameTransfers(int pass) {
    const uint32_t x = emu::Get<16>(emu::kX);
    if (x > 11) return;
    const uint32_t state = x / 2;
    if (pass == 1) {
        LinePass(state);
    } else if (pass == 0) {
        VBlankPass(state);
    }
}

void WmRunFrameInterrupt() {
    // The caller sees no register change: A, X, Y, the data bank and the flags come back.
    uint8_t* registers = EmuRegisterFileHost();
    const uint16_t a = EmuGetA(), x = EmuGetX(), y = EmuGetY();
    const uint8_t dataBank = registers[kEmuRegDataBank];
    const uint32_t flags = EmuFlags, zeroSource = EmuZeroSource;
    EmuSetA(0);
    registers[kEmuRegDataBank] = 0;
    emu::LoadImm<16>(emu::kX, (wram::wm::kWmFirstTransferSelector.Get() * 2) & 0xFF);
    WmFrameTransfers(1);
    emu::LoadImm<16>(emu::kX, (wram::wm::kWmSecondTransferSelector.Get() * 2) & 0xFF);
    WmFrameTransfers(0);
    EmuSetA(a);
    EmuSetX(x);
    EmuSetY(y);
    registers[kEmuRegDataBank] = dataBank;
    EmuFlags = flags;
    EmuZeroSource = zeroSource;
}

}  // extern "C"
