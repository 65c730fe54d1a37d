// The rail ride of the world map (screen mode 8): its set-up (music, palette, the rail
// pictures, the cleared mode-7 map, the first two track records), the frame loop that
// steps the ride until the track's end event has faded the picture out, the battles at
// fixed points of the track and the way back to the event that started the ride.
#include <cstdio>
#include <cstring>

#include "game/battle/battle_flow.h"
#include "game/field/field_game.h"
#include "game/worldmap/ground_view.h"
#include "game/worldmap/rail_ride.h"
#include "game/worldmap/worldmap_core.h"
#include "game/worldmap/worldmap_entry.h"
#include "game/worldmap/worldmap_exit.h"
#include "game/worldmap/worldmap_graphics.h"
#include "game/worldmap/worldmap_sprites.h"
#include "game/worldmap/worldmap_work.h"
#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/native_params.h"
#include "machine/vblank.h"
#include "machine/wram.h"
#include "native/worldmap_view.h"
#include "wram/field.h"
#include "wram/native.h"
#include "wram/sound.h"
#include "wram/worldmap.h"

uint32_t WmRailRideFrameLimit = 216000;  // an hour of frames

namespace {

using namespace wram::wm;

// Names the rail ride gives to places of the world map's zero page.
constexpr EmuWord kPictureCounter = kWmStreamCount;
constexpr EmuWord kSizeIndex = kWmStreamCount2;
constexpr EmuWord kOddFlag{kWmArgs + 2};

constexpr uint32_t kRailMusic = 0x1A;
constexpr uint32_t kPalettePointer = 0x0873AEA1;
constexpr uint32_t kTilesPointer = 0x0873AE92;
constexpr uint32_t kPicturesPointer = 0x0873AE9B;
constexpr uint32_t kRailRomTable = 0x087FF144;
constexpr uint32_t kVtime = 0x03007209, kHtime = 0x03007207;
constexpr uint32_t kTimeUpFlag = 0x03007210, kIrqFlag = 0x03007212;

constexpr uint32_t kPictures = 29, kMirroredPictures = 12, kPictureBytes = 1097;
constexpr uint32_t kFirstMirrored = 17;
// By size index X = 2k (k = 1-12): pixels of the size and its side length.
constexpr uint16_t kPixelCounts[13] = {0, 9, 16, 25, 36, 49, 64, 81, 100, 121, 144, 196, 256};
constexpr uint16_t kSideLengths[13] = {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16};

void SetDataBank(uint8_t bank) { EmuRegisterFileHost()[kEmuRegDataBank] = bank; }

// The 65816 bank byte of an emulated address (0x7E for work RAM, 0xFA for 0x087A0000).
uint8_t BankByteOf(uint32_t address) { return static_cast<uint8_t>(EmuAddressToBank(address)); }

void SetPortAddress(uint32_t address) {
    EmuMapWrite16(kEmuWramPort + 1, address & 0xFFFF);
    EmuMapWrite8(kEmuWramPort + 3, BankByteOf(address));
}

// One decompression of the packed block named by a ROM pointer into bank 0x7E.
void Decompress(uint32_t pointer, uint16_t destination, uint8_t destinationBank) {
    EmuNativeParamBlock[0] = static_cast<uint8_t>(destination);
    EmuNativeParamBlock[1] = static_cast<uint8_t>(destination >> 8);
    EmuNativeParamBlock[2] = destinationBank;
    for (uint32_t i = 0; i < 3; ++i) EmuNativeParamBlock[4 + i] = EmuMapRead8(pointer + i);
    WmDecompressRelocatedData();
}

// A fixed-source DMA fill of VRAM through channel 0. The machine's fill repeats the four
// bytes at its source; the game means the one byte, so the three after it read as 0 for
// the transfer and are put back.
void FillVram(uint32_t port, uint32_t sourceBank, uint32_t count) {
    const uint32_t source = kWmScratch.address;
    uint8_t kept[3];
    for (uint32_t i = 0; i < 3; ++i) {
        kept[i] = EmuMapRead8(source + 1 + i);
        EmuMapWrite8(source + 1 + i, 0);
    }
    EmuMapWrite8(kEmuDmaChannels + 0, 0x08);
    EmuMapWrite8(kEmuDmaChannels + 1, port);
    EmuMapWrite16(kEmuDmaChannels + 2, source & 0xFFFF);
    EmuMapWrite8(kEmuDmaChannels + 4, sourceBank);
    EmuMapWrite16(kEmuDmaChannels + 5, count);
    EmuMapWrite8(kEmuMdmaen, 1);
    emu::CallNative(EmuRunDmaChannels);
    for (uint32_t i = 0; i < 3; ++i) EmuMapWrite8(source + 1 + i, kept[i]);
}

void LoadRecord(uint32_t half) {
    kWmScratch.Set(half);
    kWmRailRecordArg.Set(kWmRailRecordOffset.Get());
    WmLoadRailTrackRecord();
    kWmRailRecordOffset.Set(kWmRailRecordOffset.Get() + 5);
}

void SetUp() {
    NFldSetScreenMode(8);
    ppu::kInidisp.Set(0x80);
    WmResetVideoRegisters();
    EmuMapWrite8(kWmViewHeading.address, 0);
    EmuMapWrite8(kWmViewHeading.address + 1, 0);
    if (kWmStateFlags.Get() & 0x02) {
        // Back after a battle: the ride goes on from the record at which it stopped.
        WmRestoreZeroPage();
        kWmRailRecordOffset.Low().Set(kWmRailRecordOffset.Low().Get() - 5);
    } else {
        WmSaveWorkBlock();
    }
    wram::kSoundCommand.Set(0x10);
    EmuMapWrite8(wram::kSoundCommand.address + 1, kRailMusic);
    EmuMapWrite8(wram::kSoundCommand.address + 2, 0xFF);
    EmuPostSoundCommand();

    for (uint32_t i = 0; i < 3; ++i) EmuMapWrite8(kWmLongPointer + i, EmuMapRead8(kPalettePointer + i));
    WmLoadRailPalette();
    Decompress(kTilesPointer, 0x2000, 0x7E);
    WmUploadTileBuffer();
    Decompress(kPicturesPointer, kWmRailPictureSource & 0xFFFF, BankByteOf(kWmRailPictureSource));
    WmBuildRailTrackTables();
    EmuMapWrite16(kWmLongPointer, kRailRomTable & 0xFFFF);
    EmuMapWrite8(kWmLongPointer + 2, BankByteOf(kRailRomTable));
    WmLoadRailRomTable();
    WmFillRailTileColours();

    kWmScratch.Set(0);
    EmuMapWrite8(kEmuVmain, 0);
    EmuMapWrite16(kEmuVmadd, 0);
    FillVram(0x18, 0x7E, 0x4000);

    const uint32_t half = kWmRailProgress.Get() & 0x0020;
    EmuPushValue(static_cast<int32_t>(half));
    LoadRecord(half);
    LoadRecord(0x20 - static_cast<uint32_t>(EmuPopValue()));

    emu::CallNative(NFldCopyPaletteBlock);
    SetDataBank(0);
    kWmSecondTransferSelector.Set(4);
    kWmFirstTransferSelector.Set(4);
    WmHideAllSprites();
    WmFillSpriteHighTableRail();
    kWmTargetBrightness.Set(15);
    kWmBrightness.Set(0);
    kWmFrameTick.Set(0);
    kWmStateFlags.Set(kWmStateFlags.Get() & 0xFD);

    EmuMapWrite16(kVtime, 0x00D0);
    EmuMapWrite16(kHtime, 0x0040);
    ppu::kTm.Set(1);
    ppu::kTs.Set(0);
    (void)EmuMapRead8(kTimeUpFlag);
    (void)EmuMapRead8(kIrqFlag);
    ppu::kInidisp.Set(0);
    EmuMapWrite8(kEmuNmitimen, 0xB1);
    EmuEnableJoypadRead();
}

void BlankAndStop() {
    ppu::kInidisp.Set(0x80);
    EmuMapWrite8(kEmuNmitimen, 0);
    cpureg::kHdmaEnable.Set(0);
    EmuDisableJoypadRead();
}

// Answers true when the battle ended the visit (the field takes over).
bool Battle() {
    WmSaveZeroPage();
    BlankAndStop();
    const uint32_t flags = EmuFlags;
    const uint8_t dataBank = EmuRegisterFileHost()[kEmuRegDataBank];
    BtlRunBattle();
    EmuFlags = flags;
    SetDataBank(dataBank);
    BlankAndStop();
    EmuEndFrame();
    if (wram::kGameStatusFlags.Get() & 0x01) {
        WmExitToFieldMap();
        return true;
    }
    return false;
}

// The ride ends only by its track's end event; a ride that runs past its limit is ended
// as that event ends it, said once.
void EndOverlongRide(uint32_t frames) {
    if (frames != WmRailRideFrameLimit) return;
    std::fprintf(stderr, "[worldmap] the rail ride reached no end of its track in %u frames; it ends\n", frames);
    kWmTargetBrightness.Set(0);
    if (kWmExitRequest.Get() == 0) kWmExitRequest.Set(1);
}

}  // namespace

extern "C" {

int WmRunRailRide() {
    uint32_t frames = 0;
    for (;;) {
        SetUp();
        FldReadPad();
        WmUpdateRailRide();
        if (!(kWmStateFlags.Get() & 0x02)) {
            while (!(kWmExitRequest.Get() != 0 && kWmBrightness.Get() == 0)) {
                EmuEndFrame();
                emu::CallNative(NFldUpdateMode7Matrix);
                WmRunFrameInterrupt();
                emu::CallNative(EmptyFunction);
                WmStepBrightness();
                FldReadPad();
                WmUpdateRailRide();
                EndOverlongRide(++frames);
                if (kWmStateFlags.Get() & 0x02) break;
            }
        }
        if (!(kWmStateFlags.Get() & 0x02)) break;
        if (Battle()) return 0;
    }
    SetDataBank(0);
    BlankAndStop();
    SetDataBank(0x7E);
    EmuDisableJoypadRead();
    WmRestoreWorkBlock();
    return 0;
}

void WmBuildRailTrackTables() {
    const uint32_t flags = EmuFlags;
    const uint8_t dataBank = EmuRegisterFileHost()[kEmuRegDataBank];
    SetPortAddress(kWmRailSprites);
    SetDataBank(0x7E);

    // The packed stream: per size a colour base byte, then two pixels a byte (high
    // nibble first); a nibble 0 stays transparent. An odd count takes the high nibble of
    // one more byte. The stream lies inside the 16 KB below the palette work copy, which
    // 29 pictures of at most 563 packed bytes never leave.
    const uint8_t* source = EmuMemory::WorkRam() + (kWmRailPictureSource - kEmuWorkRamBase);
    uint8_t out[256];
    uint32_t y = 0;
    for (uint32_t picture = kPictures; picture != 0; --picture) {
        kPictureCounter.Set(picture);
        for (uint32_t k = 12; k != 0; --k) {
            kSizeIndex.Set(2 * k);
            const uint32_t n = kPixelCounts[k];
            kOddFlag.Set(n & 1);
            const uint8_t base = source[y++];
            kWmScratch.Set(base);
            uint32_t o = 0;
            for (uint32_t i = 0; i < n >> 1; ++i) {
                const uint8_t b = source[y++];
                out[o++] = (b >> 4) ? ((b >> 4) | base) : 0;
                out[o++] = (b & 0x0F) ? ((b & 0x0F) | base) : 0;
            }
            if (n & 1) {
                const uint8_t b = source[y++];
                out[o++] = (b >> 4) ? ((b >> 4) | base) : 0;
            }
            EmuWriteWramPortBytes(out, o);
        }
    }
    kPictureCounter.Set(0);

    // Pictures 17-28 become pictures 0-11 mirrored left to right, row by row.
    SetPortAddress(kWmRailSprites + kFirstMirrored * kPictureBytes);
    const uint8_t* pictures = EmuMemory::WorkRam() + (kWmRailSprites - kEmuWorkRamBase);
    y = 0;
    for (uint32_t picture = kMirroredPictures; picture != 0; --picture) {
        kPictureCounter.Set(picture);
        for (uint32_t k = 12; k != 0; --k) {
            kSizeIndex.Set(2 * k);
            const uint32_t s = kSideLengths[k];
            for (uint32_t row = 0; row < s; ++row) {
                for (uint32_t c = 0; c < s; ++c) out[c] = pictures[y + s - 1 - c];
                y += s;
                EmuWriteWramPortBytes(out, s);
            }
        }
    }
    kPictureCounter.Set(0);
    SetDataBank(dataBank);
    EmuFlags = flags;
}

void WmFillRailTileColours() {
    EmuMapWrite8(kEmuVmain, 0x80);
    EmuMapWrite16(kEmuVmadd, 0x2000);
    for (uint32_t block = 0; block < 256; ++block) {
        kWmScratch.Set(block);
        FillVram(0x19, 0x00, 64);
    }
}

void WmLoadRailPalette() { emu::CallNative(NFldLoadRelocatedFullPalette); }

void WmLoadRailRomTable() { emu::CallNative(NFldCopyFixedRomBlock); }

}  // extern "C"
