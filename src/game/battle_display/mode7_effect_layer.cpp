// The rotating (mode-7) effect layer: the video memory it overwrites saved, its image
// blanked, BG1 taken off the main screen and the matrix reset, and the effect pictures of
// the ROM loaded into it.
#include <cstdint>

#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "native/battle_video.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

constexpr uint32_t kImageBank = 0x7F;
// The image buffer (bank 0x7F offset 0xC400) in four quarters of 0x800 bytes.
constexpr uint32_t kQuarters[] = {0x0201C400, 0x0201CC00, 0x0201D400, 0x0201DC00};
constexpr uint32_t kQuarterBytes = 0x800;
constexpr uint32_t kBlankImageWord = 0x003F;  // map byte 0x3F, pixel byte 0
constexpr uint32_t kOne = 0x0100;

uint8_t& DataBank() { return EmuRegisterFileHost()[kEmuRegDataBank]; }

}  // namespace

extern "C" {

void BGfxSetUpMode7Layer() {
    emu::CallNative(NBtlSaveTiles);
    emu::Push<8>(DataBank());
    DataBank() = kImageBank;
    emu::Put<16>(emu::kA, kBlankImageWord);
    for (uint32_t x = 0; x < kQuarterBytes; x += 2)
        for (uint32_t quarter : kQuarters) EmuMapWrite16(quarter + x, kBlankImageWord);
    emu::Put<16>(emu::kX, kQuarterBytes);
    DataBank() = static_cast<uint8_t>(emu::PullRaw<8>());
    wram::kBtlShadowMainLayers.Set(wram::kBtlShadowMainLayers.Get() & 0xFE);
    wram::kBtlMode7MatrixA.Set(kOne);
    wram::kBtlMode7MatrixD.Set(kOne);
    wram::kBtlMode7MatrixB.Set(0);
    wram::kBtlMode7MatrixC.Set(0);
    wram::kBtlMode7ScaleA.Set(0);
    wram::kBtlMode7ScaleB.Set(0);
}

void BGfxLoadMode7EffectPicture() {
    emu::CallNative(NBtlBuildMode7Background);
    wram::kEffectMatrixRadius.Set(0xFF);
    wram::kSkipSlotTrim.Set((wram::kSkipSlotTrim.Get() + 1) & 0xFF);
    BGfxSetTwoFigureLayers();
}

}  // extern "C"
