// The battle background's tile sets, tile map and colours, loaded from its record: at once
// for the battle's start, through the per-frame VRAM request on a reload, or into the spare
// areas for an incoming background.
#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "game/battle_display/battle_display_services.h"
#include "game/battle_display/battle_frame_steps.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "game/battle_display/battle_screen_data.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/native_params.h"
#include "native/battle_video.h"
#include "render/battle_bg.h"
#include "wram/native.h"

namespace {

constexpr uint32_t kBackgroundNumber = wram::kBattleLand.address;
constexpr uint32_t kRecordBytes = 6;
constexpr uint8_t kNone = 0xFF;

// Game data: records, then the tables they index; packed blocks lie from kPackedBase,
// raw tile sets from kRawBase.
constexpr uint32_t kPackedBase = 0x085D0000;
constexpr uint32_t kRawBase = 0x08680000;
constexpr uint32_t kRecords = kPackedBase;
constexpr uint32_t kGraphicsPointers = 0x085D1650;  // 3 bytes a set
constexpr uint32_t kMapPointers = 0x085D1848;       // 2 bytes a map
constexpr uint32_t kColourSets = 0x085D0150;        // 96 bytes a set
constexpr uint32_t kColourSetBytes = 96;
constexpr uint32_t kIncomingColourBytes = 64;
constexpr uint32_t kRawSetBytes = 0x2000;
constexpr uint32_t kRomEnd = 0x08800000;

// Where everything passes on its way to VRAM: 7F:C400.
constexpr uint32_t kDecodeBufferBank = 0x7F;
constexpr uint32_t kDecodeBufferAddress = 0xC400;
constexpr uint32_t kTransferSource = 0x0200E9C7;  // word + bank byte

// Load state.
constexpr uint32_t kDeferred = 0x0200E9B1;
constexpr uint32_t kTrim = 0x0200E9B2;
constexpr uint32_t kIncoming = 0x0200E9B3;
constexpr uint32_t kBackgroundFlag = wram::kBtlBackWaveOn.address;

constexpr uint32_t kWorkRows5To7 = 0x02007E74;
constexpr uint32_t kCopyRows5To7 = 0x02007C74;
constexpr uint32_t kWorkRows3To4 = 0x02007E34;
constexpr uint32_t kCopyRows3To4 = 0x02007C34;

// VRAM word addresses.
constexpr uint32_t kSetVram[] = {0x1000, 0x1800, 0x0800};
constexpr uint32_t kMapVram = 0x4C00;
constexpr uint32_t kIncomingSetShift = 0x1010;
constexpr uint32_t kIncomingMapVram = 0x39A0;
constexpr uint32_t kMapBytes = 0x0800;
constexpr uint32_t kIncomingMapBytes = 0x04C0;

// Direct page.
constexpr uint32_t kQueueLength = 0x02000010;
constexpr uint32_t kFactor = 0x02000022;
constexpr uint32_t kMultiplicand = 0x02000024;
constexpr uint32_t kProduct = 0x02000026;
constexpr uint32_t kDmaCount = 0x02000036;

void PointTransferAtDecodeBuffer() {
    EmuMapWrite16(kTransferSource, kDecodeBufferAddress);
    EmuMapWrite8(kTransferSource + 2, kDecodeBufferBank);
}

// The decode buffer to VRAM through `transfer`, which takes its byte count at `countWord`.
void SendDecodeBuffer(void (*transfer)(), uint32_t countWord, uint32_t vramWord, uint32_t bytes) {
    EmuMapWrite16(countWord, bytes);
    emu::Put<8>(emu::kA, kDecodeBufferBank);
    emu::Put<16>(emu::kX, kDecodeBufferAddress);
    emu::Put<16>(emu::kY, vramWord);
    transfer();
}
void DmaFromDecodeBuffer(uint32_t vramWord, uint32_t bytes) { SendDecodeBuffer(BGfxDmaToVram, kDmaCount, vramWord, bytes); }
void QueueFromDecodeBuffer(uint32_t vramWord, uint32_t bytes) {
    SendDecodeBuffer(BGfxQueueVramTransfer, kQueueLength, vramWord, bytes);
}

// The spare areas are written with the VRAM port window out of the way; it is on after.
void DmaIntoIncomingArea(uint32_t vramWord, uint32_t bytes) {
    emu::Put<16>(emu::kA, 0);
    EmuClearObjVramWindow();
    DmaFromDecodeBuffer(vramWord, bytes);
    emu::CallNative(NBtlVramWindowOn);
}

// Fills the decode buffer with the set at `pointer`; false when its data does not lie in
// the image (nothing loaded then).
bool FetchGraphicsSet(uint32_t pointer) {
    const uint32_t bank = EmuMapRead8(pointer + 2);
    const uint32_t offset = EmuMapRead16(pointer) | (bank & 0x7F) << 16;
    const bool raw = bank & 0x80;
    const uint64_t start = uint64_t{raw ? kRawBase : kPackedBase} + offset;
    if (start + (raw ? kRawSetBytes : 1) > kRomEnd) {
        std::fprintf(stderr, "[battle] background tile set at 0x%09" PRIX64 " lies outside the ROM image; not loaded\n",
                     start);
        return false;
    }
    EmuNativeParamBlock[4] = EmuMapRead8(pointer);
    EmuNativeParamBlock[5] = EmuMapRead8(pointer + 1);
    EmuNativeParamBlock[6] = bank;
    if (!raw) {
        PointTransferAtDecodeBuffer();
        BGfxSetDecodeBuffer();
        BGfxDecompressLzssBlock();
        return true;
    }
    EmuNativeParamBlock[6] = bank & 0x7F;
    emu::CallNative(NBtlCopyRelocatedMap);
    emu::Put<16>(emu::kA, 0);
    PointTransferAtDecodeBuffer();
    return true;
}

// The record's background flag, and its colour set into the work palette (and the copy).
void LoadRecordColours(uint32_t record, bool alsoCopy, uint32_t work, uint32_t copy, uint32_t bytes) {
    const uint32_t flags = EmuMapRead8(kRecords + record + 5);
    EmuMapWrite8(kBackgroundFlag, flags & 0x80);
    const uint32_t colours = kColourSets + kColourSetBytes * (flags & 0x7F);
    for (uint32_t y = 0; y < bytes; ++y) {
        const uint8_t b = EmuMapRead8(colours + y);
        EmuMapWrite8(work + y, b);
        if (alsoCopy) EmuMapWrite8(copy + y, b);
    }
}

uint32_t RecordOffset(uint32_t number) {
    EmuMapWrite8(kFactor, number);
    EmuMapWrite8(kMultiplicand, kRecordBytes);
    BGfxMultiply8x8();
    return EmuMapRead16(kProduct);
}

void CallWithXY(void (*routine)(), uint32_t x, uint32_t y) {
    emu::Put<16>(emu::kX, x);
    emu::Put<16>(emu::kY, y);
    routine();
}

// Common part of the three reload entries; the incoming flag is already set.
void ReloadBackground() {
    const uint32_t number = emu::Get<8>(emu::kA);
    EmuMapWrite8(kDeferred, 1);
    EmuMapWrite8(kTrim, 0);
    if (number != kNone) {
        const uint32_t record = RecordOffset(number);
        CallWithXY(BGfxLoadBgGraphicsSet, record, kSetVram[0]);
        CallWithXY(BGfxLoadBgGraphicsSet, record + 1, kSetVram[1]);
        EmuMapWrite8(kTrim, 1);
        CallWithXY(BGfxLoadBgGraphicsSet, record + 2, kSetVram[2]);
        CallWithXY(BGfxLoadBgTilemap, record + 3, kMapVram);
        const bool incoming = EmuMapRead8(kIncoming) != 0;
        if (incoming)
            LoadRecordColours(record, true, kWorkRows3To4, kCopyRows3To4, kIncomingColourBytes);
        else
            LoadRecordColours(record, true, kWorkRows5To7, kCopyRows5To7, kColourSetBytes);
        emu::Put<16>(emu::kA, 0);
        emu::Put<16>(emu::kY, 0);
    }
    BGfxSelectBackgroundHdma();
}

}  // namespace

extern "C" {

void BGfxSetDecodeBuffer() {
    EmuNativeParamBlock[0] = kDecodeBufferAddress & 0xFF;
    EmuNativeParamBlock[1] = kDecodeBufferAddress >> 8;
    EmuNativeParamBlock[2] = kDecodeBufferBank;
}

void BGfxLoadBgGraphicsSet() {
    const uint32_t x = emu::Get<16>(emu::kX), y = emu::Get<16>(emu::kY);
    const uint32_t set = EmuMapRead8(kRecords + x);
    // The table offset is formed in 8 bits: numbers 86-127 wrap.
    if (set != kNone && FetchGraphicsSet(kGraphicsPointers + ((3 * (set & 0x7F)) & 0xFF))) {
        uint32_t length = (set & 0x80) ? 0x2000 : 0x1000;
        if (EmuMapRead8(kTrim)) length -= 0x20;
        if (!EmuMapRead8(kDeferred))
            DmaFromDecodeBuffer(y, length);
        else if (!EmuMapRead8(kIncoming))
            QueueFromDecodeBuffer(y, length);
        else {
            EmuMapWrite16(kQueueLength, length);
            DmaIntoIncomingArea((y + kIncomingSetShift) & 0xFFFF, length);
        }
    }
    emu::Put<16>(emu::kX, x);
    emu::Put<16>(emu::kY, y);
}

void BGfxLoadBgTilemap() {
    const uint32_t x = emu::Get<16>(emu::kX), y = emu::Get<16>(emu::kY);
    const uint32_t map = EmuMapRead8(kRecords + x);
    if (map != kNone) {
        const uint32_t entry = kMapPointers + ((2 * map) & 0xFF);  // numbers 128-254 wrap
        EmuNativeParamBlock[4] = EmuMapRead8(entry);
        EmuNativeParamBlock[5] = EmuMapRead8(entry + 1);
        EmuNativeParamBlock[6] = 0;
        BGfxSetDecodeBuffer();
        BGfxDecompressLzssBlock();
        if (EmuMapRead8(kIncoming)) {
            uint8_t* bank = EmuRegisterFileHost() + kEmuRegDataBank;
            const uint8_t savedBank = *bank;
            *bank = 0x7F;
            emu::Put<16>(emu::kA, 0);
            emu::Put<16>(emu::kX, 0);
            emu::CallNative(NBtlRebaseMaskMap);
            *bank = savedBank;
            DmaIntoIncomingArea(kIncomingMapVram, kIncomingMapBytes);
        } else if (EmuMapRead8(kDeferred)) {
            QueueFromDecodeBuffer(y, kMapBytes);
        } else {
            DmaFromDecodeBuffer(y, kMapBytes);
        }
    }
    emu::Put<16>(emu::kX, x);
    emu::Put<16>(emu::kY, y);
}

void BGfxLoadBackground() {
    EmuMapWrite8(kDeferred, 0);
    EmuMapWrite8(kTrim, 0);
    EmuMapWrite8(kIncoming, 0);
    const uint32_t number = EmuMapRead8(kBackgroundNumber);
    const uint32_t record = RecordOffset(number);
    for (uint32_t i = 0; i < 3; ++i) CallWithXY(BGfxLoadBgGraphicsSet, record + i, kSetVram[i]);
    CallWithXY(BGfxLoadBgTilemap, record + 3, kMapVram);
    GfxPreloadBattleBg(static_cast<int>(number));
    LoadRecordColours(record, false, kWorkRows5To7, kCopyRows5To7, kColourSetBytes);
    emu::CallNative(NBtlFillMapA000);
    emu::Put<16>(emu::kA, 0);
}

void BGfxLoadIncomingBackground() {
    EmuMapWrite8(kIncoming, 1);
    ReloadBackground();
}

void BGfxReloadBackground() {
    EmuMapWrite8(kIncoming, 0);
    ReloadBackground();
}

void BGfxReloadBackgroundAlt() { BGfxReloadBackground(); }

}  // extern "C"
