// The menus' shared utility functions.
#include "menus/menu_utils.h"

#include <cstdio>

#include "store/buttons.h"
#include "store/settings.h"
#include "machine/memory_map.h"
#include "menus/vblank_tasks.h"

namespace {

// Gives the menus their common arithmetic: list cursor movement, 15-bit colour blending,
// screen-map copies, and small queries on keys, language and screen handles. Colours and the map
// entries it edits are read and written in little-endian order through Load and Store. The fades
// go through MenuBlendToColour to Mix, which works on one colour at a time. Nothing is kept
// between calls; the cursor state belongs to the caller and is changed through pointers.
uint16_t Load(const uint16_t* p) { return EmuLoadLe16(reinterpret_cast<const uint8_t*>(p)); }
void Store(uint16_t* p, uint32_t v) { EmuStoreLe16(reinterpret_cast<uint8_t*>(p), v); }

// Per 5-bit channel: (wa x a + wb x b) / 32.
uint16_t Mix(uint16_t a, int wa, uint16_t b, int wb) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 10; shift += 5) {
        // The weights are meant to add up to 32, which keeps a channel within 0 to 31. The
        // division drops the remainder: 31 at weight 8 against 0 at weight 24 gives 248 / 32 = 7.
        const int c = (wa * (a >> shift & 31) + wb * (b >> shift & 31)) / 32;
        out |= static_cast<uint32_t>(c & 31) << shift;
    }
    return static_cast<uint16_t>(out);
}

}  // namespace

extern "C" {

// With count 5, moving from 4 by 2 stops at 4 without wrap and lands on 1 with it. An empty list
// returns the value untouched.
int MenuWrapIndex(int value, int count, int delta, int wrap) {
    if (count <= 0) return value;
    const int a = value + delta;
    if (wrap == 0) return a < 0 ? 0 : a >= count ? count - 1 : a;
    const int m = a % count;
    // The C++ remainder keeps the sign, so stepping back from 0 gives -1, which becomes count - 1.
    return m < 0 ? m + count : m;
}

int MenuPageListCursor(uint16_t* index, uint16_t* rememberedRow, uint16_t* row, int total, int deltaRows,
                       int columns) {
    if (index == nullptr || rememberedRow == nullptr || row == nullptr || columns <= 0) return 0;
    const uint16_t before = *index;
    int i = *index;
    const int remembered = *rememberedRow;
    const int d = deltaRows;
    if (d > 0) {
        // The top row of the last page, taking the step as the page height: 30 entries in 3
        // columns moved by 5 rows give 10 - 5 = 5.
        const int last = total / columns - d;
        if (remembered == last) {
            // Already on the last page, so the cursor jumps to the final row in its own column:
            // column 1 of 30 entries gives 28.
            i = i % columns + total - columns;
            *rememberedRow = 255;
        } else if (remembered + d < last) {
            i += d * columns;
            *row = static_cast<uint16_t>(*row + d);
        } else {
            // A full step would pass the last page, so the cursor moves only as far as the page
            // does. From row 2 to row 5 that is 9 entries, which keeps its place on the screen.
            i += (last - remembered) * columns;
            *row = static_cast<uint16_t>(last);
        }
    } else if (d < 0) {
        if (remembered == 0) {
            i %= columns;
            *rememberedRow = 255;
        } else if (remembered + d > 0) {
            i += d * columns;
            *row = static_cast<uint16_t>(*row + d);
        } else {
            i -= columns * remembered;
            *row = 0;
        }
    }
    *index = static_cast<uint16_t>(i);
    // When nothing moved, the remembered row is set from the current one, which also replaces a
    // 255 stored by an edge jump above.
    if (*index == before) {
        *rememberedRow = *row;
        return 0;
    }
    return 1;
}

uint32_t MenuKeyFlags() {
    const KeyRepeatState* keys = AppGetKeyRepeatState();
    // Drops bits 4 to 7 and everything above bit 15: 0x1F3 becomes 0x103.
    return keys != nullptr ? keys->held & ~0xF0u & 0xFFFFu : 0;
}

// Weight runs from 0, which keeps the source colour, to 32, which gives the target. Each entry is
// read before it is written, so dst may equal src.
void MenuBlendToColour(uint16_t* dst, uint16_t colour, const uint16_t* src, int count, int weight) {
    for (int i = 0; i < count; ++i) Store(dst + i, Mix(colour, weight, Load(src + i), 32 - weight));
}

// The weight belongs to a: 32 gives a alone, 0 gives b alone.
void MenuBlendColours(uint16_t* dst, const uint16_t* a, const uint16_t* b, int count, int weight) {
    for (int i = 0; i < count; ++i) Store(dst + i, Mix(Load(b + i), 32 - weight, Load(a + i), weight));
}

// Negative levels go towards black and positive ones towards white, with -32 and 32 as the full
// fades. Level 0 copies the colours with bit 15 cleared.
void MenuFadeColours(uint16_t* dst, const uint16_t* src, int count, int level) {
    if (level <= 0)
        MenuBlendToColour(dst, 0, src, count, -level);
    else
        MenuBlendToColour(dst, 0x7FFF, src, count, level);
}

// The loop tests at its end, so the first row is copied whatever rows holds; callers need rows of
// at least 1.
void MenuCopyMapRect(uint16_t* dst, int x, int y, int dstPitch, const uint16_t* src, int sx, int sy, int srcPitch,
                     int width, int rows) {
    int r = 0;
    do {
        MenuHostCpuSet(EmuHostAddress(src + (sy + r) * srcPitch + sx), EmuHostAddress(dst + (y + r) * dstPitch + x),
                       static_cast<uint32_t>(width) & 0xFFFFu);
    } while (++r < rows);
}

void MenuBlitMapEntries(uint16_t* dst, int x, int y, int dstPitch, const uint16_t* src, int sx, int sy,
                        int srcPitch, int width, int rows, int tileOffset, int palette) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < width; ++c) {
            const uint16_t e = Load(src + (sy + r) * srcPitch + sx + c);
            // The sum wraps within 10 bits, so tile 0x3FF plus 1 becomes 0 and does not carry into
            // the flip bits.
            const uint32_t tile = (e + tileOffset) & 0x3FFu;
            const uint32_t pal = ((e >> 12) + palette) & 0xFu;
            Store(dst + (y + r) * dstPitch + x + c, pal << 12 | (e & 0xC00u) | tile);
        }
}

}  // extern "C"

// Only a negative handle is a failure; 0 is valid. On true the caller has no screen and is
// expected to leave its menu.
bool MenuScreenFailed(int handle, const char* menu) {
    if (handle >= 0) return false;
    std::fprintf(stderr, "[menu] the %s screen could not be made (%d); the menu leaves as its cancel would\n", menu,
                 handle);
    return true;
}

int MenuLanguage() {
    const SettingsBlock* settings = AppGetSettings();
    return settings != nullptr ? settings->Language() : 0;
}
