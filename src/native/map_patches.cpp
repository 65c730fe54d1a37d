// Map block patches: a block of cell bytes (width, height, then the rows) copied into a
// 256 x 256 byte map, and three built-in blocks that events and native routines put into
// the field's layer map, with the renderer's cells and an optional sound effect.
#include "native/map_patches.h"

#include "machine/dma.h"
#include "machine/memory_map.h"
#include "render/bg_layers.h"
#include "wram/sound.h"

namespace {

constexpr uint32_t kLayerMapOffset = 0x10000;  // 0x02010000, bank 0x7F: 256 x 256 cells
constexpr uint8_t kPatchSound = 0x2C;
constexpr uint8_t kSoundEffectCommand = 0x18;
constexpr uint8_t kSoundEffectVolume = 0x80;

constexpr uint8_t kBlock0[] = {1, 2, 0x04, 0x14};
constexpr uint8_t kBlock1[] = {1, 2, 0x06, 0x16};
constexpr uint8_t kBlock2[] = {3, 2, 0x08, 0x09, 0x0A, 0x18, 0x19, 0x1A};
// The renderer's twins: the same sizes, every cell 0.
constexpr uint8_t kTwin0[] = {1, 2, 0, 0};
constexpr uint8_t kTwin1[] = {1, 2, 0, 0};
constexpr uint8_t kTwin2[] = {3, 2, 0, 0, 0, 0, 0, 0};

}  // namespace

extern "C" {

void EvtCopyTileBlock(uint8_t* destination, const uint8_t* block, int x, int y) {
    if (destination == nullptr || block == nullptr) return;
    const int w = block[0], h = block[1];
    const uint8_t* cell = block + 2;
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) destination[((y + i) & 0xFF) * 256 + ((x + j) & 0xFF)] = *cell++;
}

void EvtPatchMapBlock(int x, int y, int type, int sound) {
    const uint8_t* block = nullptr;
    const uint8_t* twin = nullptr;
    switch (type) {
    case 0: block = kBlock0; twin = kTwin0; break;
    case 1: block = kBlock1; twin = kTwin1; break;
    case 2: block = kBlock2; twin = kTwin2; break;
    default: break;
    }
    EvtCopyTileBlock(block ? EmuMemory::WorkRam() + kLayerMapOffset : nullptr, block, x, y);
    GfxWriteMapCells(0, x, y, twin);
    if (sound != 0) {
        wram::kSoundArgument1.Set(kPatchSound);
        wram::kSoundCommand.Set(kSoundEffectCommand);
        wram::kSoundArgument2.Set(kSoundEffectVolume);
        EmuPostSoundCommand();
    }
}

}  // extern "C"
