// The battle text buffer and the monster canvas: filled with a blank tile word and sent to
// their fixed places in video memory through the transfer queue; the canvas head blanked
// straight into video memory; the bit masks of bit numbers.
#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle_display/battle_display_services.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "game/battle_display/battle_screen_data.h"
#include "machine/cpu_ops.h"
#include "native/battle_video.h"
#include "wram/battle.h"

using emu::kA;
using emu::kX;
using emu::kY;
using namespace wram;

namespace {

constexpr uint32_t kWorkRamBankByte = 0x7E;
// The text buffer as eight rows of 152 bytes, filled side by side.
constexpr uint32_t kTextRows = 8, kTextRowBytes = 152;
constexpr uint32_t kTextBufferBytes = kTextRows * kTextRowBytes;  // 0x4C0
constexpr uint32_t kTextBufferVram = 0x6000, kTextBufferVramLow = 0x0000;
constexpr uint32_t kCanvasBytes = 0x2000, kCanvasVram = 0x3000;
// The canvas head as four quarters of 512 bytes.
constexpr uint32_t kCanvasHeadQuarters = 4, kCanvasQuarterBytes = 0x200;
constexpr uint32_t kCanvasHeadBytes = kCanvasHeadQuarters * kCanvasQuarterBytes;  // 0x800

constexpr uint8_t kBitTable[8] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};
bool g_saidBitOutside = false;

// The monster mask the map drawing takes (direct page) and the masks of the monsters that
// are shown, alive in the formation, visible and still on screen.
constexpr uint32_t kMonsterMask = 0x02000024;
constexpr uint32_t kShownMonsterMasks[] = {0x0200201E, 0x0200617E, 0x0200E9BB, 0x02006164};

// The native routine's blank word stored at every row base + X, X = 0, 2, ... below `rowBytes`.
void FillRows(void (*blankWord)(), uint32_t first, uint32_t rows, uint32_t rowBytes) {
    emu::LoadImm<16>(kA, 0);
    emu::LoadImm<16>(kX, 0);
    emu::CallNative(blankWord);
    for (uint32_t x = 0; x < rowBytes; x += 2) {
        emu::Put<16>(kX, x);
        for (uint32_t r = 0; r < rows; ++r) EmuMapWrite16(first + r * rowBytes + x, emu::Get<16>(kA));
    }
    emu::LoadImm<16>(kA, 0);
}

void Queue(uint32_t source, uint32_t bytes, uint32_t vramWord) {
    wram::btl::kQueueByteCount.Set(bytes);
    emu::Put<8>(kA, kWorkRamBankByte);
    emu::Put<16>(kX, source & 0xFFFF);
    emu::Put<16>(kY, vramWord);
    BGfxQueueVramTransfer();
}

}  // namespace

extern "C" {

void BGfxClearTextBufferB() { FillRows(NBtlBlankTileWordB, kBattleTextTileBuffer, kTextRows, kTextRowBytes); }

void BGfxUploadTextBuffer() { Queue(kBattleTextTileBuffer, kTextBufferBytes, kTextBufferVram); }

void BGfxUploadTextBufferLow() { Queue(kBattleTextTileBuffer, kTextBufferBytes, kTextBufferVramLow); }

void BGfxClearAndUploadTextBuffer() {
    BGfxClearTextBufferB();
    BGfxUploadTextBuffer();
}

void BGfxUploadMonsterCanvas() { Queue(kMonsterTileCanvas, kCanvasBytes, kCanvasVram); }

void BGfxBlankMonsterCanvasHead() {
    FillRows(NBtlBlankTileWordA, kMonsterTileCanvas, kCanvasHeadQuarters, kCanvasQuarterBytes);
}

void BGfxBlankVramBlock() {
    BGfxBlankMonsterCanvasHead();
    wram::btl::kDmaByteCount.Set(kCanvasHeadBytes);
    emu::Put<16>(kX, kMonsterTileCanvas & 0xFFFF);
    emu::Put<8>(kA, kWorkRamBankByte);
    BGfxDmaToVram();
}

void BGfxBitMaskOf() {
    emu::Transfer<16>(kA, kX);
    const uint32_t bit = emu::Get<16>(kX);
    if (bit >= sizeof kBitTable) {
        // Party codes reach here from the monster masks: no bit of the table stands for them.
        ::btl::LogOnce(g_saidBitOutside, "bit mask of a bit number above 7: none");
        emu::LoadImm<8>(kA, 0);
        return;
    }
    emu::LoadImm<8>(kA, kBitTable[bit]);
}

// The monster palettes and tile maps drawn again for the monsters that are set up, shown
// and still in the battle: the line table reset, the text buffer blanked, the slot mask
// narrowed by every shown-monster mask, then the maps drawn unflipped.
void BGfxRedrawMonsterMaps() {
    BFxResetLineWordTable();
    BFxClearTextBufferA();
    BGfxMonsterFlagMask();
    uint32_t mask = EmuMapRead8(kMonsterMask);
    for (uint32_t shown : kShownMonsterMasks) mask &= EmuMapRead8(shown);
    EmuMapWrite8(kMonsterMask, mask);
    BattleMonsterFlipFlag = 0;
    BFxDrawMonsterImages();
}

}  // extern "C"
