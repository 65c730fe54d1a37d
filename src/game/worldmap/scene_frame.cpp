// What the world map's scene programs share: how a scene starts, and three small
// routines (the sprite hide, the window edge and the vehicle picture flag).
#include "game/worldmap/scene_frame.h"

#include <cstdio>

#include "game/worldmap/scene_programs.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "sound/sound_bridge.h"
#include "wram/worldmap.h"

namespace wm = wram::wm;

namespace wmscene {

// The flag decides, not the text: each caller passes its own static bool, so a condition met on
// every frame prints a single line.
void LogOnce(bool& said, const char* text) {
    if (said) return;
    said = true;
    std::fprintf(stderr, "[worldmap] %s\n", text);
}

// Bit 7 of 0x8F blanks the picture, so a scene can fill video memory right after this call.
void StartScene() {
    EmuMapWrite8(kDisplayControl, 0x8F);
    EmuMapWrite8(kInterruptEnable, 0);
    EmuMapWrite8(kHdmaEnable, 0);
    Native(EmuDisableJoypadRead);
}

void EnableInterrupts(uint32_t value) {
    (void)EmuMapRead8(kInterruptStatus1);
    (void)EmuMapRead8(kInterruptStatus2);
    EmuMapWrite8(kInterruptEnable, value);
}

// The command byte 0x18 goes last, when its two operands are already in place, and the handler
// runs after all three.
void PlaySoundEffect(uint32_t effect) {
    EmuMapWrite8(0x2142, 0x80);
    EmuMapWrite8(0x02001302, 0x80);
    EmuMapWrite8(0x2141, effect);
    EmuMapWrite8(0x02001301, effect);
    EmuMapWrite8(0x2140, 0x18);
    EmuMapWrite8(0x02001300, 0x18);
    Native(SndProcessSoundCommand);
}

// The low byte lands in the even columns (left edges) and the high byte in the odd ones (right
// edges).
void FillWindowTables(uint32_t word) {
    for (uint32_t i = 0; i < 2 * wm::kWmWindowTableBytes; i += 2) EmuMapWrite16(wm::kWmWindowTable + i, word);
}

}  // namespace wmscene

extern "C" {

int32_t WmVehicleVariantFlag = 0;

void WmSetVehicleVariantFlag(int value) { WmVehicleVariantFlag = value; }

void WmHideSceneSprites() {
    const uint8_t bank = wmscene::DataBank();
    wmscene::DataBank() = 0x7E;
    for (uint32_t n = 52; n <= 126; ++n) EmuMapWrite8(wm::kWmSpriteTableBuffer + 4 * n + 1, 0xE0);
    wmscene::DataBank() = bank;
}

void WmRasteriseWindowEdge() {
    const uint32_t args = wm::kWmArgs;
    const uint32_t x1 = EmuMapRead8(args + 0), y1 = EmuMapRead8(args + 1);
    const uint32_t x2 = EmuMapRead8(args + 2), y2 = EmuMapRead8(args + 3);
    // Only the four byte columns of a line entry exist, and only lines 0-223: whatever the
    // arguments, nothing is written outside the table.
    const uint32_t column = EmuMapRead16(args + 8) & 3;
    auto store = [column](uint32_t line, uint32_t value) {
        if (line < 224) EmuMapWrite8(wm::kWmWindowTable + 4 * line + column, value);
    };

    // Steps are bytes, so 0xFF moves x left by one modulo 256.
    uint32_t xStep = 0xFF, dx = (x1 - x2) & 0xFF;
    if (x1 < x2) {
        xStep = 1;
        dx = x2 - x1;
    }
    uint32_t yStep = 0xFF, dy = (y1 - y2) & 0xFF;
    if (y1 < y2) {
        yStep = 1;
        dy = y2 - y1;
    }
    EmuMapWrite8(args + 4, xStep);
    EmuMapWrite8(args + 5, yStep);
    EmuMapWrite8(args + 6, dx);
    EmuMapWrite8(args + 7, dy);

    uint32_t x = x1, line = y1;
    // Steep edge: each pass stores one line, and x steps when the error borrows. With dx 2 and dy
    // 4, the lines get x1, x1+1, x1+1, x1+2.
    if (dy >= dx) {
        uint32_t e = dy >> 1;
        for (uint32_t n = dy; n != 0; --n) {
            const bool borrow = e < dx;
            e = (e - dx) & 0xFF;
            if (borrow) {
                e = (e + dy) & 0xFF;
                x = (x + xStep) & 0xFF;
            }
            store(line, x);
            line = (line + 1) & 0xFFFF;
        }
    } else {
        // Flat edge: x steps on each pass, and a line is stored only on a borrow. With dx 4 and dy
        // 2, the lines get x1+1 and x1+3.
        uint32_t e = dx >> 1;
        for (uint32_t n = dx; n != 0; --n) {
            const bool borrow = e < dy;
            e = (e - dy) & 0xFF;
            if (borrow) {
                e = (e + dx) & 0xFF;
                store(line, x);
                line = (line + 1) & 0xFFFF;
            }
            x = (x + xStep) & 0xFF;
        }
    }
    EmuMapWrite16(args + 10, line * 4);

    // Left 0xFF with right 0x00 is an empty window, so lines beyond the edge show none. The walk
    // stores y1 to y2 - 1, so line y2 keeps its earlier byte.
    const uint32_t closed = (column & 1) ? 0x00 : 0xFF;
    for (uint32_t l = 0; l < y1 && l < 224; ++l) store(l, closed);
    for (uint32_t l = y2 + 1; l < 224; ++l) store(l, closed);
}

}  // extern "C"
