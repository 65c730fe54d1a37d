// A test font and text table for the tile text drawer and the string providers.
//
// Font: every glyph is kGlyphWidth pixels wide and says which it is: a marker pixel
// (value 3) at its top-left corner and, in the column to its right, its code two bits a
// row over the first six rows (low bits first). Special code b is b for the bytes 1-127
// (so "7" draws glyph 55), special code 0 (the terminator) is 0.
// Text table: strings of code points, each ended by the terminator; ScanGlyphs reads back
// what a drawer wrote into a tile buffer.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "store/settings.h"
#include "menus/menu_string.h"

namespace menu_text_font {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphCount = 1900;
inline constexpr int kStringCount = 6200;  // past the bestiary's labels (6093-6095)
// The standard strings: string 0 holds codes 100 + k (the characters from 32 up), string
// 208 codes 290 + k, string 5668 (the name character set) codes 310 + k.
inline constexpr uint32_t kAsciiBase = 100, kTableBase = 290, kNameSetBase = 310;

inline void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}

inline std::vector<uint8_t> BuildFont(int height) {
    std::vector<uint8_t> font(268 + 4 * kGlyphCount);
    font[4] = 'F', font[5] = 'O', font[6] = 'N', font[7] = 'T';
    font[8] = static_cast<uint8_t>(height);
    font[10] = kGlyphCount & 0xFF, font[11] = kGlyphCount >> 8;
    for (int b = 0; b < 128; ++b) font[12 + 2 * b] = static_cast<uint8_t>(b);
    for (int g = 0; g < kGlyphCount; ++g) {
        Put32(font, 268 + 4 * g, static_cast<uint32_t>(font.size()));
        font.push_back(kGlyphWidth);
        font.push_back(1);  // one byte a row: pixels 0-3
        for (int r = 0; r < height; ++r) {
            const int marker = r == 0 ? 3 : 0;
            const int bits = r < 6 ? (g >> (2 * r)) & 3 : 0;
            font.push_back(static_cast<uint8_t>(marker | bits << 2));
        }
    }
    return font;
}

inline void PutUtf8(std::vector<uint8_t>& out, uint32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<uint8_t>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<uint8_t>(0xC0 | c >> 6));
        out.push_back(static_cast<uint8_t>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<uint8_t>(0xE0 | c >> 12));
        out.push_back(static_cast<uint8_t>(0x80 | (c >> 6 & 0x3F)));
        out.push_back(static_cast<uint8_t>(0x80 | (c & 0x3F)));
    }
}

using Strings = std::map<int, std::vector<uint32_t>>;

// The standard strings, then `strings` over them; every string in every language.
inline std::vector<uint8_t> BuildTextTable(const Strings& strings, int languages = 1) {
    Strings all;
    std::vector<uint32_t>& ascii = all[0];
    for (uint32_t k = 0; k < 184; ++k) ascii.push_back(kAsciiBase + k);
    for (uint32_t k = 0; k < 20; ++k) all[208].push_back(kTableBase + k);
    for (uint32_t k = 0; k < 40; ++k) all[5668].push_back(kNameSetBase + k);
    for (const auto& [id, codes] : strings) all[id] = codes;

    const size_t header = 16 + 4u * kStringCount * static_cast<size_t>(languages);
    std::vector<uint8_t> table(header);
    table[4] = 'T', table[5] = 'E', table[6] = 'X', table[7] = 'T';
    table[8] = static_cast<uint8_t>(languages);
    table[9] = kStringCount & 0xFF, table[10] = kStringCount >> 8 & 0xFF;
    for (int s = 0; s < kStringCount; ++s)
        for (int l = 0; l < languages; ++l) {
            Put32(table, 16 + 4 * (static_cast<size_t>(s) * languages + l), static_cast<uint32_t>(table.size()));
            auto it = all.find(s);
            if (it == all.end()) continue;
            for (uint32_t c : it->second) PutUtf8(table, c);
            table.push_back(0);
        }
    Put32(table, 12, static_cast<uint32_t>(table.size()));
    return table;
}

// Registers the standard table (with `strings` over it) as both text blocks and the test
// font in the three sizes the string providers use.
inline bool RegisterTestText(const Strings& strings = {}) {
    static std::vector<uint8_t> text, font8 = BuildFont(8), font12 = BuildFont(12);
    text = BuildTextTable(strings);
    const auto size = [](const std::vector<uint8_t>& v) { return static_cast<uint32_t>(v.size()); };
    return MenuSetTextBlocks(text.data(), size(text), text.data(), size(text), font8.data(), size(font8), font12.data(),
                             size(font12), font8.data(), size(font8));
}

// Sets the settings' language word to `language` for its life (0: name characters are
// drawn, names at the fixed advance).
class LanguageWord {
public:
    explicit LanguageWord(int32_t language) : saved_(AppGetSettings()->words[SettingsBlock::kLanguageWord]) {
        AppGetSettings()->words[SettingsBlock::kLanguageWord] = language;
    }
    ~LanguageWord() { AppGetSettings()->words[SettingsBlock::kLanguageWord] = saved_; }
    LanguageWord(const LanguageWord&) = delete;
    LanguageWord& operator=(const LanguageWord&) = delete;

private:
    int32_t saved_;
};

inline void UnregisterText() { MenuSetTextBlocks(nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0); }

struct Drawn {
    int x, y, code, colourSet;
    bool operator==(const Drawn&) const = default;
};

inline int Nibble(const uint8_t* tiles, int tilesPerRow, int px, int py) {
    const size_t at = (static_cast<size_t>(py / 8) * tilesPerRow + px / 8) * 32 + (py % 8) * 4 + (px % 8) / 2;
    return px & 1 ? tiles[at] >> 4 : tiles[at] & 0xF;
}

// Every glyph in the buffer, in reading order of their top-left corners.
inline std::vector<Drawn> ScanGlyphs(const uint8_t* tiles, int tilesPerRow, int rows) {
    const int width = tilesPerRow * 8, height = rows * 8;
    std::vector<bool> seen(static_cast<size_t>(width) * height);
    std::vector<Drawn> out;
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            const int m = Nibble(tiles, tilesPerRow, px, py);
            if (m == 0 || seen[static_cast<size_t>(py) * width + px]) continue;
            const int set = (m - 3) / 3;
            int code = 0;
            for (int r = 0; r < 6 && py + r < height; ++r) {
                seen[static_cast<size_t>(py + r) * width + px] = true;
                if (px + 1 >= width) continue;
                seen[static_cast<size_t>(py + r) * width + px + 1] = true;
                const int v = Nibble(tiles, tilesPerRow, px + 1, py + r);
                if (v != 0) code |= (v - 3 * set) << (2 * r);
            }
            out.push_back({px, py, code, set});
        }
    return out;
}

}  // namespace menu_text_font
