// Graphics loaders of the world-map views.
#include "game/worldmap/worldmap_graphics.h"

#include <array>
#include <cstdio>

#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/bios.h"
#include "machine/native_params.h"
#include "machine/wram.h"

namespace {


// Fills the work RAM and VRAM that the world-map views draw from. Packed blocks are decoded into
// one of a few fixed areas, and a separate routine sends the tile buffer on to VRAM by DMA. The
// metasprite tables take two steps: the host registers them, they are checked and kept in
// g_metasprites, and the scene loader copies them to work RAM from there. Registration has to come
// before the load, which otherwise copies zeros.
struct Metasprites {
    bool registered = false;
    std::array<uint8_t, wram::wm::kWmMetaspriteIndexBytes> index{};
    std::array<uint8_t, wram::wm::kWmMetaspriteDataBytes> data{};
};
Metasprites g_metasprites;

// Offsets are little-endian. Each must lie inside the data before its count byte is read, and a
// record takes 1 + 4 * count bytes: a one-piece record at 5073 ends exactly at 5078 and passes,
// while at 5074 it fails.
bool RecordsFit(const uint8_t* index, const uint8_t* data) {
    for (size_t n = 0; n < wram::wm::kWmMetaspriteIndexBytes / 2; ++n) {
        const size_t offset = index[2 * n] | (index[2 * n + 1] << 8);
        if (offset >= wram::wm::kWmMetaspriteDataBytes) return false;
        if (offset + 1 + 4 * size_t{data[offset]} > wram::wm::kWmMetaspriteDataBytes) return false;
    }
    return true;
}

// The places a world-map decompression may fill, each to its end; the first that holds
// the destination bounds the output.
struct Area {
    uint32_t start, end;
};
// Order matters where areas overlap: 0x0200A000 lies in both the second and the third, and the
// second wins, giving 0x4000 bytes instead of 0x1350.
constexpr Area kDecodeAreas[] = {
    {0x02002000, 0x02006000},  // the tile buffer
    {0x0200A000, 0x0200E000},  // 0x7E:A000 up to the palette work copy
    {0x02006F50, 0x0200B350},  // metatiles and the tile block
    {0x0200E000, 0x0200E200},  // the palette work copy
    {0x02010000, 0x02020000},  // bank 0x7F
};
constexpr uint32_t kRelocationShift = 0xE81B2;

uint32_t AreaCapacity(uint32_t destination) {
    for (const Area& a : kDecodeAreas)
        if (destination >= a.start && destination < a.end) return a.end - destination;
    return 0;
}

}  // namespace

extern "C" {

void WmDecompressRelocatedData() {
    const uint32_t destination = EmuNativeParamAddress(0);
    const uint32_t source = EmuNativeParamAddress(4) - kRelocationShift;
    const uint32_t capacity = AreaCapacity(destination);
    if (source < kEmuRomBase || source >= kEmuRomBase + kEmuRomSize) {
        std::fprintf(stderr, "[worldmap] packed block at 0x%08X lies outside the ROM image; nothing decoded\n",
                     static_cast<unsigned>(source));
    } else if (capacity == 0) {
        std::fprintf(stderr, "[worldmap] packed block for 0x%08X: no world-map area there; nothing decoded\n",
                     static_cast<unsigned>(destination));
    } else {
        // A block that fills its area to the last byte (the 64 KB map in bank 0x7F) lost
        // nothing: only one the decoder had to stop there was cut.
        bool cut = false;
        EmuLzssDecode(source, destination, capacity, &cut);
        if (cut)
            std::fprintf(stderr, "[worldmap] packed block at 0x%08X kept to the 0x%X bytes of its area\n",
                         static_cast<unsigned>(source), static_cast<unsigned>(capacity));
    }
    // Refused blocks come through here too, so these registers don't tell the caller whether
    // anything was decoded.
    EmuSetA(0);
    EmuFlags &= ~2u;
    EmuZeroSource = 0;
}

void EmptyFunction() {}

void WmUploadTileBuffer() {
    // With 0x80 the VRAM address steps after the high byte, which suits DMA mode 1 writing low and
    // high bytes in turn: 0x4000 bytes fill words 0x6000 to 0x7FFF.
    EmuMapWrite8(kEmuVmain, 0x80);
    EmuMapWrite16(kEmuVmadd, 0x6000);
    EmuMapWrite8(kEmuDmaChannels + 0, 0x01);
    EmuMapWrite8(kEmuDmaChannels + 1, 0x18);
    EmuMapWrite16(kEmuDmaChannels + 2, 0x2000);
    EmuMapWrite8(kEmuDmaChannels + 4, 0x7E);
    EmuMapWrite16(kEmuDmaChannels + 5, 0x4000);
    EmuMapWrite8(kEmuMdmaen, 1);
    emu::LoadImm<16>(emu::kA, 1);
    emu::LoadImm<16>(emu::kX, 0x4000);
    emu::CallNative(EmuRunDmaChannels);
}

int WmRegisterSceneMetasprites(const uint8_t* index, size_t indexBytes, const uint8_t* data, size_t dataBytes) {
    if (index == nullptr && data == nullptr) {
        g_metasprites = {};
        return 1;
    }
    // The sizes are tested before RecordsFit, which reads the full fixed lengths whatever it is
    // handed. A single null table is refused here as well.
    if (!index || !data || indexBytes != wram::wm::kWmMetaspriteIndexBytes || dataBytes != wram::wm::kWmMetaspriteDataBytes ||
        !RecordsFit(index, data)) {
        std::fprintf(stderr, "[worldmap] scene metasprite tables refused: wrong size or a record out of range\n");
        return 0;
    }
    // The bytes are copied, so the caller may release its tables after the call.
    std::copy(index, index + indexBytes, g_metasprites.index.begin());
    std::copy(data, data + dataBytes, g_metasprites.data.begin());
    g_metasprites.registered = true;
    return 1;
}

void WmLoadSceneMetasprites() {
    // There is no early return: the zeros are still copied, which wipes older tables in work RAM
    // and leaves every offset pointing at a record of count 0.
    if (!g_metasprites.registered) {
        static bool said = false;
        if (!said) {
            said = true;
            std::fprintf(stderr, "[worldmap] no scene metasprite tables registered; the scenes draw no sprites\n");
        }
    }
    for (uint32_t i = 0; i < wram::wm::kWmMetaspriteIndexBytes; ++i) EmuMapWrite8(wram::wm::kWmMetaspriteIndex + i, g_metasprites.index[i]);
    for (uint32_t i = 0; i < wram::wm::kWmMetaspriteDataBytes; ++i) EmuMapWrite8(wram::wm::kWmMetaspriteData + i, g_metasprites.data[i]);
    EmuSetX(wram::wm::kWmMetaspriteDataBytes);
}

}  // extern "C"
