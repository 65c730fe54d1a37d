// Window pieces and the window transfer: a piece is a rectangle of a window buffer copied
// into a tile map 32 tiles (64 bytes) wide; a window transfer hands 512 bytes of a tile map
// to the per-frame sender, which sends them one 64-byte piece a battle frame. Only one
// transfer can be pending, so a new one waits with reduced battle frames.
#include <cstdint>
#include <iterator>

#include "game/battle/battle_regs.h"
#include "game/battle/battle_window_images.h"
#include "game/battle_display/battle_frame_loop.h"
#include "game/battle_display/battle_frame_steps.h"
#include "game/worldmap/worldmap_graphics.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "native/battle_display.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

// A piece: its first tile word in a window buffer (rows packed), its first tile word in a
// tile map (rows 64 bytes apart), the row width in bytes and the row count; offsets in work
// RAM.
struct WindowPiece {
    uint16_t source;
    uint16_t destination;
    uint16_t rowBytes;
    uint16_t rows;
};

constexpr WindowPiece kWindowPieces[] = {
    {0x5AD6, 0x585A, 24, 8}, {0x5B96, 0x5872, 14, 8}, {0x5C06, 0x5880, 8, 8},  {0x5C46, 0x5888, 12, 8},
    {0x5D32, 0x8CEA, 14, 5}, {0x5D32, 0x8D6A, 14, 5}, {0x5D32, 0x8DEA, 14, 5}, {0x5D32, 0x8E6A, 14, 5},
    {0x5D78, 0x8CF6, 14, 5}, {0x5D78, 0x8D76, 14, 5}, {0x5D78, 0x8DF6, 14, 5}, {0x5D78, 0x8E76, 14, 5},
    {0x5C06, 0x8D52, 8, 8},  {0x5C46, 0x8D5A, 12, 8}, {0x5DBE, 0x8D2C, 24, 6}, {0x5D32, 0x8CEC, 14, 5},
    {0x5D78, 0x8D04, 14, 5}, {0x5ECE, 0x8D2C, 14, 8}, {0x5B96, 0x8D44, 14, 8},
};
constexpr uint32_t kPieceRecordBytes = 8;

// A transfer kind: the byte count it records and the VRAM word address it goes to.
struct TransferKind {
    uint16_t bytes;
    uint16_t vramWord;
};

constexpr TransferKind kTransferKinds[] = {{0x0200, 0x5800}, {0x0200, 0x5900}, {0x0200, 0x5A00}, {0x0280, 0x5C00}};

constexpr EmuWord kRectSource = wram::btl::kSlotArgument.Word();
constexpr uint32_t kTileMapRowBytes = 0x40;

uint32_t WorkRam(uint32_t offset) { return kEmuWorkRamBase + (offset & 0xFFFF); }

// One battle frame without the menu's window modes and the status refresh: the transfer
// pending advances through the sender that the frame update runs.
void RunReducedFrame() {
    emu::CallNative(NBtlLatchVideoRegisters);
    BGfxStepFrameEffects();
    emu::CallNative([] { EmuEndFrame(2); });
    emu::CallNative(NBtlLatchFrameBuffers);
    BGfxFrameUpdate();
    emu::CallNative(EmptyFunction);
}

}  // namespace

extern "C" {

void BMenuCopyWindowPiece() {
    const uint32_t piece = emu::Get<8>(emu::kA);
    if (piece >= std::size(kWindowPieces)) {
        static bool said = false;
        btl::LogOnce(said, "window piece number outside 0-18; nothing copied");
        return;
    }
    emu::PushReg<16>(emu::kA);
    btl::LoadIndex8(emu::kX, piece * kPieceRecordBytes);
    const WindowPiece& p = kWindowPieces[piece];
    kRectSource.Set(p.source);
    wram::btl::kRectDestination.Set(p.destination);
    wram::btl::kRectRowBytes.Set(p.rowBytes);
    wram::btl::kRectRows.Set(p.rows);
    btl::LoadIndex8(emu::kY, kPieceRecordBytes);
    BMenuCopyTileRect();
    emu::Pull<16>(emu::kA);
}

void BMenuCopyTileRect() {
    btl::IndexTo8();
    const uint32_t width = wram::btl::kRectRowBytes.Low().Get();
    uint32_t rows = wram::btl::kRectRows.Low().Get();
    uint32_t y = 0;
    do {
        const uint32_t source = kRectSource.Get();
        const uint32_t destination = wram::btl::kRectDestination.Get();
        y = 0;
        do {
            EmuMapWrite16(WorkRam(destination + y), EmuMapRead16(WorkRam(source + y)));
            y = (y + 2) & 0xFF;
        } while (y != width);
        kRectSource.Set(source + wram::btl::kRectRowBytes.Get());
        wram::btl::kRectDestination.Set(destination + kTileMapRowBytes);
        rows = (rows - 1) & 0xFF;
    } while (rows != 0);
    emu::Put<16>(emu::kX, 0);
    emu::Put<16>(emu::kY, y);
    emu::LoadImm<16>(emu::kA, 0);
}

void BMenuQueueWindowTransfer() {
    const uint32_t kind = emu::Get<8>(emu::kA);
    emu::PushReg<16>(emu::kY);
    emu::PushReg<8>(emu::kA);
    while (wram::kTileAnimBRequest.Get() != 0) RunReducedFrame();
    emu::Pull<8>(emu::kA);
    btl::LoadIndex8(emu::kX, kind * 4);
    // Only the count and the address come from the kind; an unknown kind leaves them as they
    // were, and the source and A = 0 are set all the same.
    if (kind < std::size(kTransferKinds)) {
        wram::kWindowTransferCount.Set(kTransferKinds[kind].bytes);
        wram::kTileAnimBDestination.Set(kTransferKinds[kind].vramWord);
    } else {
        static bool said = false;
        btl::LogOnce(said, "window transfer kind outside 0-3; its count and address are not recorded");
    }
    emu::Pull<16>(emu::kY);
    wram::kTileAnimBSource.Set(emu::Get<16>(emu::kY));
    emu::LoadImm<16>(emu::kA, 0);
}

}  // extern "C"
