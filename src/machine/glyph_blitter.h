// Handheld-style text: glyphs blitted into 4-bit tiles from a glyph font.
//
// Glyph font blob (little-endian):
//     8   1  glyph height in pixel rows
//    10   2  glyph count
//    12 256  special codes 0..127, 16 bits each (code 0 ends the texts drawn with the font)
//   268 4xN  offset of each glyph from the start of the blob
// Glyph: byte 0 width in pixels, byte 1 bytes per pixel row (at most 4), then one row
// of that many bytes for each of the font's rows. A row is a little-endian value of
// 2-bit pixels, pixel 0 in the lowest bits; pixel value 0 is transparent.
//
// Tile buffer: 8 x 8 tiles of 4 bits a pixel, 32 bytes a tile, tiles in rows of a given
// count; each 32-bit word is one pixel row of a tile with pixel 0 in the lowest nibble.
//
// The font is data of the program: every offset and size in it is checked against the
// blob before use, and a glyph that does not fit is treated as missing. The blitter
// drops every write that would fall outside the tile buffer it is given.
#pragma once

#include <cstdint>
#include <string>

inline constexpr uint32_t kGlyphFontHeaderSize = 268;
inline constexpr int kGlyphSpecialCodeCount = 128;
inline constexpr int kGlyphMaxRowBytes = 4;
inline constexpr uint16_t kGlyphNoSpecialCode = 0xFFFF;

class GlyphFont {
public:
    GlyphFont() = default;
    GlyphFont(const uint8_t* blob, uint32_t size) { Bind(blob, size); }

    // Binds a font blob (null: none). A blob shorter than the header is refused with a
    // message, leaving no font.
    void Bind(const uint8_t* blob, uint32_t size);
    bool IsBound() const { return blob_ != nullptr; }

    // Glyph n (its width byte first), or null when n is not below the count or the
    // glyph does not lie wholly inside the blob.
    const uint8_t* GetGlyph(uint32_t n) const;
    // Its width byte; 0 when out of range or without a font.
    int GetGlyphWidth(uint32_t n) const;
    int GetHeight() const;
    uint32_t GetGlyphCount() const;
    // Special code n (0..127); 0xFFFF for other n or without a font.
    uint16_t GetSpecialCode(int n) const;

    // Draws glyph `code` at pixel (x, y) of a tile buffer of `tileBytes` bytes with
    // `tilesPerRow` tiles a row and answers its width; 0 and nothing drawn without a
    // font or for a missing glyph.
    int DrawGlyph(uint8_t* tiles, uint32_t tileBytes, int tilesPerRow, uint32_t code, int x, int y,
                  int colourSet) const;

private:
    const uint8_t* blob_ = nullptr;
    uint32_t size_ = 0;
    mutable bool reported_ = false;  // one message per bound font for damaged glyphs
};

// Whether `size` bytes hold a whole glyph font: its header, a glyph height of at least
// one row, the offset list and every glyph (width, row bytes of at most 4, its rows) inside
// the bytes. What is wrong goes to *problem.
bool EmuCheckGlyphFont(const uint8_t* blob, uint32_t size, std::string* problem);

// Blits `height` rows of a glyph (width byte, row-bytes byte, rows) at pixel (x, y):
// a set pixel v writes the nibble v + 3 x colourSet (low 4 bits), the other nibbles
// of its byte are kept. The glyph must hold `height` rows (GlyphFont::GetGlyph checks
// that for its font's height). Negative positions draw nothing.
void EmuBlitGlyph(uint8_t* tiles, uint32_t tileBytes, int tilesPerRow, const uint8_t* glyph, int x, int y,
                  int colourSet, int height);
