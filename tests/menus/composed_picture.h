// What the player sees of a menu: the emulated picture as the frame draw composes it
// (GfxComposeEmulatedPicture over the emulated memories), read back pixel by pixel. The
// display's rules (maps, tiles, scroll, windows, priorities, sprites, colour effects) are
// the composer's alone; this reader knows only the colours the test fixtures give what
// they draw, and tells the things apart by them:
// - text: the glyphs of the test font (menu_text_font.h). The menus draw text in
//   background palette 15, whose colours the menus set themselves, with several values in
//   one colour (and some black). So that a glyph's code can be read off the picture, the
//   picture is composed with colours 1-15 of that palette replaced by `TextColour(n)`:
//   only the colours change, where and whether text shows stays the composer's. The
//   colours the menu set are kept beside it (`PaletteEntry`);
// - window-style colours: a fixture that wants its window pixels told apart under the
//   menus' gradation (which darkens the window layer line by line) gives them the colours
//   of `kWindowMaskColours`: each lit channel at full strength, so a darkened pixel still
//   says which it is by the channels it lights (`WindowMaskAt`);
// - anything else (sprite tiles, figures, pictures): blocks of colours the fixture knows
//   (`ShowsBlock`, `ShowsSolid`, `ShowsNowhere`).
// Coordinates are emulated picture pixels (240 x 160).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "machine/memory_map.h"
#include "render/emulated_picture.h"

namespace composed_picture {

using Rgb = std::array<int, 3>;
inline constexpr int kWidth = kEmuPictureWidth, kHeight = kEmuPictureHeight;
inline constexpr Rgb kNothing = {-1, -1, -1};

// A 15-bit colour as the composed picture shows it (each 5-bit channel as c x 255 / 31).
inline Rgb Shown(uint16_t c) { return {(c & 31) * 255 / 31, (c >> 5 & 31) * 255 / 31, (c >> 10 & 31) * 255 / 31}; }

// The background palette the menus draw their text in, and the colours the reader gives
// its values 1-15: full red, green 2n, no blue, so no other fixture colour (and no
// darkened window colour) is one of them.
inline constexpr int kTextPalette = 15;
inline constexpr uint16_t TextColour(int n) { return static_cast<uint16_t>(31 | (2 * n) << 5); }

// Window colours by channel mask m = 1-7 (bit 0 red, bit 1 green, bit 2 blue), each lit
// channel full: kWindowMaskColours[m - 1].
inline constexpr uint16_t kWindowMaskColours[7] = {0x001F, 0x03E0, 0x03FF, 0x7C00, 0x7C1F, 0x7FE0, 0x7FFF};

// A glyph of the test font read off the picture: its top-left corner, code and colour set.
struct Glyph {
    int x, y, code, colourSet;
    bool operator==(const Glyph&) const = default;
};

class Picture {
public:
    // The picture composed from the emulated memories now (DMA0's BLDY table included),
    // with the text palette in the reader's colours.
    static Picture Compose() {
        Picture p;
        const EmuPictureSources real = GfxCurrentPictureSources();
        p.io_.assign(real.io, real.io + EmuMemory::Size(EmuRegion::Io));
        p.palette_.assign(real.palette, real.palette + kEmuPaletteSize);
        std::vector<uint8_t> telling = p.palette_;
        for (int n = 1; n < 16; ++n) {
            const uint16_t c = TextColour(n);
            telling[2 * (16 * kTextPalette + n)] = static_cast<uint8_t>(c);
            telling[2 * (16 * kTextPalette + n) + 1] = static_cast<uint8_t>(c >> 8);
        }
        EmuPictureSources sources = real;
        sources.palette = telling.data();
        p.rgba_.assign(kEmuPictureBytes, 0);
        p.drawn_ = GfxComposeEmulatedPicture(sources, p.rgba_.data()) != 0;
        p.text_.assign(static_cast<size_t>(kWidth) * kHeight, 0);
        std::array<Rgb, 16> text;
        for (int n = 1; n < 16; ++n) text[static_cast<size_t>(n)] = Shown(TextColour(n));
        for (size_t i = 0; p.drawn_ && i < p.text_.size(); ++i) {
            const Rgb c = {p.rgba_[4 * i], p.rgba_[4 * i + 1], p.rgba_[4 * i + 2]};
            // The text colours are full red with green 2n: the green says which.
            if (c[0] != 255 || c[2] != 0) continue;
            for (int n = 1; n < 16; ++n)
                if (c == text[static_cast<size_t>(n)]) p.text_[i] = static_cast<uint8_t>(n);
        }
        return p;
    }

    bool Drawn() const { return drawn_; }

    // The colour of pixel (x, y); kNothing outside the picture or where none is drawn.
    Rgb At(int x, int y) const {
        if (!drawn_ || x < 0 || y < 0 || x >= kWidth || y >= kHeight) return kNothing;
        const uint8_t* p = &rgba_[(static_cast<size_t>(y) * kWidth + x) * 4];
        return {p[0], p[1], p[2]};
    }
    bool Is(int x, int y, uint16_t colour) const { return At(x, y) == Shown(colour); }

    // The text value (1-15) pixel (x, y) shows, 0 where it shows no text.
    int TextValueAt(int x, int y) const {
        if (!drawn_ || x < 0 || y < 0 || x >= kWidth || y >= kHeight) return 0;
        return text_[static_cast<size_t>(y) * kWidth + x];
    }

    // The window colour (its channel mask, 1-7) pixel (x, y) shows, darkened or not; 0
    // for any other colour (black included).
    int WindowMaskAt(int x, int y) const {
        const Rgb c = At(x, y);
        int level = 0, mask = 0;
        for (int i = 0; i < 3; ++i) {
            if (c[i] <= 0) continue;
            if (level != 0 && c[i] != level) return 0;
            level = c[i];
            mask |= 1 << i;
        }
        return mask;
    }

    // Every glyph of the test font the picture shows, in reading order of their corners:
    // a glyph's corner is its marker (value 3 of its colour set), the column to its right
    // holds its code two bits a row (menu_text_font.h).
    std::vector<Glyph> Glyphs() const {
        if (glyphs_.has_value()) return *glyphs_;
        glyphs_.emplace();
        if (!drawn_) return *glyphs_;
        std::vector<bool> seen(text_.size());
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const int marker = TextValueAt(x, y);
                if (marker == 0 || seen[static_cast<size_t>(y) * kWidth + x]) continue;
                const int set = (marker - 3) / 3;
                int code = 0;
                for (int r = 0; r < 6 && y + r < kHeight; ++r) {
                    seen[static_cast<size_t>(y + r) * kWidth + x] = true;
                    if (x + 1 >= kWidth) continue;
                    seen[static_cast<size_t>(y + r) * kWidth + x + 1] = true;
                    const int v = TextValueAt(x + 1, y + r);
                    if (v != 0) code |= (v - 3 * set) << (2 * r);
                }
                glyphs_->push_back({x, y, code, set});
            }
        return *glyphs_;
    }

    // Glyph `code` in colour set `colourSet` (any for -1) with its corner at (x, y), its
    // colours set in palette memory (a text the menu left black would not be seen).
    ::testing::AssertionResult ShowsGlyph(int x, int y, int code, int colourSet = 0) const {
        if (!drawn_) return ::testing::AssertionFailure() << "the picture draws nothing";
        const std::vector<Glyph> glyphs = Glyphs();
        for (const Glyph& g : glyphs) {
            if (g.x != x || g.y != y) continue;
            if (g.code != code || (colourSet >= 0 && g.colourSet != colourSet))
                return ::testing::AssertionFailure() << "the picture shows glyph " << g.code << " in colour set "
                                                     << g.colourSet << " at (" << x << ", " << y << "), not " << code
                                                     << " in " << colourSet;
            if (PaletteEntry(16 * kTextPalette + 3 + 3 * g.colourSet) == 0)
                return ::testing::AssertionFailure() << "the glyph at (" << x << ", " << y << ") is black in palette memory";
            return ::testing::AssertionSuccess();
        }
        ::testing::AssertionResult failure = ::testing::AssertionFailure();
        failure << "the picture shows no glyph at (" << x << ", " << y << "); it shows";
        for (const Glyph& g : glyphs) failure << " " << g.code << "@(" << g.x << "," << g.y << ")";
        return failure;
    }
    bool ShowsCode(int code) const {
        for (const Glyph& g : Glyphs())
            if (g.code == code) return true;
        return false;
    }
    // The glyphs with their corner on line y, left to right.
    std::vector<Glyph> GlyphsOnLine(int y) const {
        std::vector<Glyph> out;
        for (const Glyph& g : Glyphs())
            if (g.y == y) out.push_back(g);
        return out;
    }

    // The glyphs with their corner in [x0, x1) x [y0, y1).
    std::vector<Glyph> GlyphsIn(int x0, int y0, int x1, int y1) const {
        std::vector<Glyph> out;
        for (const Glyph& g : Glyphs())
            if (g.x >= x0 && g.x < x1 && g.y >= y0 && g.y < y1) out.push_back(g);
        return out;
    }
    static std::string Text(const std::vector<Glyph>& glyphs) {
        std::string out;
        for (const Glyph& g : glyphs)
            out += " " + std::to_string(g.code) + "/" + std::to_string(g.colourSet) + "@(" + std::to_string(g.x) + "," +
                   std::to_string(g.y) + ")";
        return out;
    }

    // A block of `width` x `height` pixels with its top-left at (x, y) whose pixel (i, j)
    // is look(i, j).
    ::testing::AssertionResult ShowsBlock(int x, int y, int width, int height,
                                          const std::function<Rgb(int, int)>& look) const {
        if (!drawn_) return ::testing::AssertionFailure() << "the picture draws nothing";
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i) {
                const Rgb got = At(x + i, y + j), want = look(i, j);
                if (got != want)
                    return ::testing::AssertionFailure()
                           << "pixel (" << x + i << ", " << y + j << ") is " << Text(got) << ", not " << Text(want);
            }
        return ::testing::AssertionSuccess();
    }
    // A block of one colour with its top-left at (x, y): the pixels left of it and above
    // it are of another colour, so that the block starts there.
    ::testing::AssertionResult ShowsSolid(int x, int y, int width, int height, uint16_t colour) const {
        const Rgb c = Shown(colour);
        ::testing::AssertionResult inside = ShowsBlock(x, y, width, height, [&](int, int) { return c; });
        if (!inside) return inside;
        for (int j = 0; j < height; ++j)
            if (At(x - 1, y + j) == c)
                return ::testing::AssertionFailure() << "the colour goes on left of (" << x << ", " << y + j << ")";
        for (int i = 0; i < width; ++i)
            if (At(x + i, y - 1) == c)
                return ::testing::AssertionFailure() << "the colour goes on above (" << x + i << ", " << y << ")";
        return ::testing::AssertionSuccess();
    }
    // No whole block of the look anywhere in the picture.
    ::testing::AssertionResult ShowsNowhere(int width, int height, const std::function<Rgb(int, int)>& look) const {
        for (int y = 0; y + height <= kHeight; ++y)
            for (int x = 0; x + width <= kWidth; ++x) {
                if (At(x, y) != look(0, 0)) continue;
                if (ShowsBlock(x, y, width, height, look))
                    return ::testing::AssertionFailure() << "the block shows at (" << x << ", " << y << ")";
            }
        return ::testing::AssertionSuccess();
    }
    // Whether any pixel shows the colour.
    bool ShowsColour(uint16_t colour) const {
        const Rgb c = Shown(colour);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (At(x, y) == c) return true;
        return false;
    }

    // The I/O register at `offset` of 0x04000000 and palette memory entry n (0-255
    // backgrounds, 256-511 sprites) as they were when the picture was composed.
    uint16_t Register(uint32_t offset) const {
        return io_.empty() ? 0 : static_cast<uint16_t>(io_[offset] | io_[offset + 1] << 8);
    }
    uint16_t PaletteEntry(int n) const {
        return palette_.empty() ? 0 : static_cast<uint16_t>(palette_[2 * n] | palette_[2 * n + 1] << 8);
    }

    static std::string Text(const Rgb& c) {
        return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
    }

private:
    std::vector<uint8_t> rgba_, io_, palette_;
    std::vector<uint8_t> text_;  // the text value of each pixel
    mutable std::optional<std::vector<Glyph>> glyphs_;
    bool drawn_ = false;
};

}  // namespace composed_picture
