/*
 * Looks glyphs up in a font blob and blits their 2-bit pixels into 4-bit tiles. Binding checks
 * only that the header fits; each lookup then checks that glyph's offset and rows, while
 * EmuCheckGlyphFont walks a whole blob and stops at the first problem. Drawing passes the glyph
 * found and the font's height to EmuBlitGlyph, which is not told the blob's size and so relies on
 * that lookup. The font keeps a pointer, not a copy, so the blob must outlive it.
 */
#include "machine/glyph_blitter.h"

#include <cstdio>

namespace {

constexpr uint32_t kHeightOffset = 8;
constexpr uint32_t kCountOffset = 10;
constexpr uint32_t kSpecialOffset = 12;

// Put together byte by byte, so values may lie at odd addresses and the host's byte order does not
// matter.
uint32_t Read16(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8; }
uint32_t Read32(const uint8_t* p) { return Read16(p) | Read16(p + 2) << 16; }

}  // namespace

void GlyphFont::Bind(const uint8_t* blob, uint32_t size) {
    // Cleared first, so a null or refused blob leaves no font bound instead of the previous one,
    // and each new blob gets its own message.
    blob_ = nullptr;
    size_ = 0;
    reported_ = false;
    if (!blob) return;
    if (size < kGlyphFontHeaderSize) {
        std::fprintf(stderr, "[text] glyph font of %u bytes is shorter than its %u-byte header; no font\n", size,
                     kGlyphFontHeaderSize);
        return;
    }
    blob_ = blob;
    size_ = size;
}

const uint8_t* GlyphFont::GetGlyph(uint32_t n) const {
    if (!blob_ || n >= GetGlyphCount()) return nullptr;
    const uint64_t entry = kGlyphFontHeaderSize + uint64_t{n} * 4;
    const char* problem = nullptr;
    // 64 bits keep the sums below from wrapping: a damaged offset of 0xFFFFFFFF plus 2 would be 1
    // in 32 bits and pass the size check.
    uint64_t offset = 0;
    if (entry + 4 > size_) {
        problem = "its offset lies beyond the font";
    } else {
        offset = Read32(blob_ + entry);
        if (offset + 2 > size_) {
            problem = "it starts beyond the font";
        } else {
            const uint32_t rowBytes = blob_[offset + 1];
            if (rowBytes > kGlyphMaxRowBytes)
                problem = "its rows are wider than 4 bytes";
            else if (offset + 2 + uint64_t{rowBytes} * GetHeight() > size_)
                problem = "its rows run past the end of the font";
        }
    }
    if (problem) {
        if (!reported_) {
            std::fprintf(stderr, "[text] glyph %u of the glyph font is not drawn: %s\n", n, problem);
            reported_ = true;
        }
        return nullptr;
    }
    return blob_ + offset;
}

int GlyphFont::GetGlyphWidth(uint32_t n) const {
    const uint8_t* g = GetGlyph(n);
    return g ? g[0] : 0;
}

int GlyphFont::GetHeight() const { return blob_ ? blob_[kHeightOffset] : 0; }

uint32_t GlyphFont::GetGlyphCount() const { return blob_ ? Read16(blob_ + kCountOffset) : 0; }

uint16_t GlyphFont::GetSpecialCode(int n) const {
    if (!blob_ || n < 0 || n >= kGlyphSpecialCodeCount) return kGlyphNoSpecialCode;
    return static_cast<uint16_t>(Read16(blob_ + kSpecialOffset + 2u * static_cast<uint32_t>(n)));
}

int GlyphFont::DrawGlyph(uint8_t* tiles, uint32_t tileBytes, int tilesPerRow, uint32_t code, int x, int y,
                         int colourSet) const {
    const uint8_t* glyph = GetGlyph(code);
    if (!glyph) return 0;
    EmuBlitGlyph(tiles, tileBytes, tilesPerRow, glyph, x, y, colourSet, GetHeight());
    // The width comes back even if the blitter dropped some or all of the pixels.
    return glyph[0];
}

bool EmuCheckGlyphFont(const uint8_t* blob, uint32_t size, std::string* problem) {
    std::string ignored;
    if (problem == nullptr) problem = &ignored;
    if (blob == nullptr || size < kGlyphFontHeaderSize)
        return *problem = "shorter than a glyph font's " + std::to_string(kGlyphFontHeaderSize) + "-byte header", false;
    const uint32_t height = blob[kHeightOffset];
    const uint32_t count = Read16(blob + kCountOffset);
    if (height == 0) return *problem = "its glyphs are 0 rows high", false;
    const uint64_t list = kGlyphFontHeaderSize + uint64_t{count} * 4;
    // This has to come before the loop, which reads the offset list without further checks.
    if (list > size)
        return *problem = "the offsets of its " + std::to_string(count) + " glyphs need " + std::to_string(list) +
                          " bytes, the font has " + std::to_string(size),
               false;
    for (uint32_t n = 0; n < count; ++n) {
        const uint64_t offset = Read32(blob + kGlyphFontHeaderSize + 4 * n);
        if (offset + 2 > size)
            return *problem = "glyph " + std::to_string(n) + " starts at byte " + std::to_string(offset) +
                              ", past the font's " + std::to_string(size),
                   false;
        const uint32_t rowBytes = blob[offset + 1];
        if (rowBytes > kGlyphMaxRowBytes)
            return *problem = "glyph " + std::to_string(n) + " has rows of " + std::to_string(rowBytes) + " bytes, more than 4",
                   false;
        if (offset + 2 + uint64_t{rowBytes} * height > size)
            return *problem = "the rows of glyph " + std::to_string(n) + " run past the font's " + std::to_string(size) +
                              " bytes",
                   false;
    }
    return true;
}

void EmuBlitGlyph(uint8_t* tiles, uint32_t tileBytes, int tilesPerRow, const uint8_t* glyph, int x, int y,
                  int colourSet, int height) {
    if (!tiles || !glyph || tilesPerRow <= 0 || x < 0 || y < 0 || height <= 0) return;
    const uint32_t rowBytes = glyph[1];
    if (rowBytes > kGlyphMaxRowBytes) return;

    const uint64_t tileRowStride = uint64_t{static_cast<uint32_t>(tilesPerRow)} * 32;
    // With 20 tiles a row, x = 13 and y = 10 give stride 640, tileStart 640 + 32 = 672, row 2 and
    // nibble 5: the first pixel lands in the high nibble of byte 672 + 8 + 2 = 682.
    uint64_t tileStart = uint64_t{static_cast<uint32_t>(y) / 8} * tileRowStride + uint64_t{static_cast<uint32_t>(x) / 8} * 32;
    uint32_t row = static_cast<uint32_t>(y) % 8;
    const uint32_t firstNibble = static_cast<uint32_t>(x) % 8;
    // Pixel values 1 to 3 of set 0 stay 1 to 3, those of set 4 become 13 to 15; from set 5 on the
    // sum wraps in 4 bits.
    const uint32_t colourBase = 3u * static_cast<uint32_t>(colourSet);
    const uint8_t* source = glyph + 2;

    for (int r = 0; r < height; ++r, source += rowBytes) {
        uint32_t bits = 0;
        for (uint32_t b = 0; b < rowBytes; ++b) bits |= uint32_t{source[b]} << (8 * b);

        uint64_t word = tileStart + row * 4;
        uint32_t nibble = firstNibble;
        // Ends once only transparent pixels remain. The glyph's width byte plays no part, so set
        // pixels beyond it are drawn too.
        while (bits != 0) {
            const uint32_t v = bits & 3;
            if (v != 0) {
                const uint64_t at = word + nibble / 2;
                if (at < tileBytes) {
                    const uint32_t shift = (nibble & 1) * 4;
                    const uint32_t value = (v + colourBase) & 0xF;
                    tiles[at] = static_cast<uint8_t>((tiles[at] & ~(0xFu << shift)) | value << shift);
                }
            }
            bits >>= 2;
            if (++nibble == 8) {
                nibble = 0;
                word += 32;  // same row of the tile to the right
            }
        }
        if (++row == 8) {
            row = 0;
            tileStart += tileRowStride;  // first row of the tile below
        }
    }
}
