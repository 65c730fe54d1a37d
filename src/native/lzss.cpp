// Unpacking of the game's compressed graphics and tables through the machine's LZSS
// decoder, and the clean-up of transparent pixels in unpacked map graphics.
#include <cinttypes>
#include <cstdio>

#include "machine/bios.h"
#include "machine/memory_map.h"
#include "machine/native_params.h"
#include "machine/wram.h"
#include "native/field_mode.h"

namespace {

// Relocated streams are addressed as if the packed data still sat where it was first
// placed in the image.
constexpr uint32_t kRelocationShift = 0xE81B2u;
// The first bytes of unpacked layer-3 graphics are its palette, not pixels.
constexpr uint32_t kBg3PaletteBytes = 64;

// Decodes into the destination of the block; with a capacity the output stops there
// and the cut is logged. A block that fills the capacity exactly loses nothing: only a
// stream the decoder had to stop was cut. Answers the bytes written.
uint32_t DecodeBlock(uint32_t source, uint32_t capacity, const char* what) {
    const uint32_t destination = EmuNativeParamAddress(0);
    bool cut = false;
    const uint32_t n = capacity ? EmuLzssDecode(source, destination, capacity, &cut) : EmuLzssDecodeTo(source, destination);
    if (cut)
        std::fprintf(stderr, "[field] %s at 0x%08" PRIX32 ": unpacked data kept to its 0x%" PRIX32 " bytes\n", what,
                     source, capacity);
    return n;
}

bool PixelFillMap(uint32_t map) {
    return map == 336 || map == 356 || map == 404 || map == 405 || map == 411;
}

}  // namespace

extern "C" {

void NFldDecompressLzss() { DecodeBlock(EmuNativeParamAddress(4), 0, "packed block"); }

void NFldDecompressRelocatedLzss() {
    DecodeBlock(EmuNativeParamAddress(4) - kRelocationShift, 0, "packed block");
}

void NFldFixTransparentPixels(uint32_t destination, uint32_t length) {
    const uint8_t fill = PixelFillMap(wram::kFieldMapNumber.Get()) ? 0x0C : 0x00;
    for (uint32_t i = 0; i < length; ++i) {
        const uint32_t at = destination + i;
        uint8_t b = static_cast<uint8_t>(EmuMapRead8(at));
        if ((b & 0x30) == 0) b = static_cast<uint8_t>((b & 0x0F) | fill << 4);
        if ((b & 0x03) == 0) b = static_cast<uint8_t>((b & 0xF0) | fill);
        EmuMapWrite8(at, b);
    }
}

void NFldDecompressBg3Graphics() {
    const uint32_t n = DecodeBlock(EmuNativeParamAddress(4), kNFldBg3GraphicsCapacity, "layer-3 graphics");
    // A block shorter than its palette has no pixels to clean.
    if (n > kBg3PaletteBytes)
        NFldFixTransparentPixels(EmuNativeParamAddress(0) + kBg3PaletteBytes, n - kBg3PaletteBytes);
}

void NFldDecompressBgAnimation() {
    const uint32_t n = DecodeBlock(EmuNativeParamAddress(4), kNFldBgAnimationCapacity, "layer-3 animation graphics");
    NFldFixTransparentPixels(EmuNativeParamAddress(0), n);
}

}  // extern "C"

uint32_t NFldDecompressLzssWithin(uint32_t capacity, const char* what) {
    return DecodeBlock(EmuNativeParamAddress(4), capacity, what);
}
