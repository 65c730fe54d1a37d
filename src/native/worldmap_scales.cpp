// The world map's perspective scale tables and its byte sine table.
//
// Every line below the horizon gets an affine transform whose scale shrinks with the
// distance of that line (q = t / distance) and which is turned by the heading. The tables
// live in work RAM where the game's indirect line tables point; the pointers are rewritten
// with the tables so that entry 0 falls on the first line below the horizon.
#include <cmath>
#include <cstdio>

#include "machine/memory_map.h"
#include "native/worldmap_view.h"
#include "wram/native.h"

namespace {

struct SineTable {
    uint8_t bytes[kWmSineTableBytes] = {};
    SineTable() {
        for (int i = 0; i < 180; ++i) {
            const double r = i * (3.14159265358979323846 / 180.0);
            bytes[i] = static_cast<uint8_t>(std::floor(255.0 * std::sin(r)));
            bytes[kWmCosineOffset + i] = static_cast<uint8_t>(std::floor(255.0 * std::fabs(std::cos(r))));
        }
    }
};

void PutWord(uint32_t address, uint32_t value) { EmuMapWrite16(address, value & 0xFFFF); }

// First pointer in the two bytes after the table's control byte, second pointer 248
// bytes (124 lines) further in the word at +4.
void PointLineTable(uint32_t table, uint32_t first) {
    PutWord(table + 1, first);
    PutWord(table + 4, first + 248);
}

// n lines below the horizon, and the horizon line the pointers use; false when there are
// no lines (a horizon of 0, or 448 and above), which would divide by zero.
bool LineSplit(uint32_t farHorizon, int32_t* n, uint32_t* horizon) {
    const uint32_t h = wram::wm::kWmHorizonLines.Get();
    if (h >= 225) {
        *n = 448 - static_cast<int32_t>(h);
        *horizon = farHorizon;
    } else {
        *n = static_cast<int32_t>(h);
        *horizon = h;
    }
    return *n > 0;
}

void WarnOnce(bool* said, const char* what, uint32_t value) {
    if (*said) return;
    *said = true;
    std::fprintf(stderr, "[worldmap] %s %u is outside the sine table; the scale tables are kept\n", what, value);
}

// The step of the distance per line (signed, truncated toward zero, kept to 16 bits).
uint16_t DistanceStep(int32_t n) {
    const int32_t span = static_cast<int32_t>(wram::wm::kWmFarDistance.Get()) - wram::wm::kWmNearDistance.Get();
    return static_cast<uint16_t>(span / n);
}

}  // namespace

extern "C" {

const uint8_t* WmSineTable() {
    static const SineTable table;
    return table.bytes;
}

void NFldBuildPerspectiveScales() {
    static bool headingSaid = false;
    int32_t n = 0;
    uint32_t horizon = 0;
    const uint32_t heading = wram::wm::kWmViewHeading.Get();
    if (heading >= 360) {
        WarnOnce(&headingSaid, "heading", heading);
        return;
    }
    if (!LineSplit(224, &n, &horizon)) return;

    PointLineTable(wram::wm::kWmLineTableM7A, 2 * horizon + 320);
    PointLineTable(wram::wm::kWmLineTableM7D, 2 * horizon + 320);
    PointLineTable(wram::wm::kWmLineTableM7B, 2 * horizon + 0x300);
    PointLineTable(wram::wm::kWmLineTableM7C, 2 * horizon + 0x4C0);

    const uint32_t idx = heading < 180 ? heading : heading - 180;
    const uint32_t m = WmSineTable()[idx], u = WmSineTable()[kWmCosineOffset + idx];
    const uint32_t t = wram::wm::kWmPerspectiveScale.Get();
    const uint16_t step = DistanceStep(n);
    uint16_t o = wram::wm::kWmNearDistance.Get();

    uint8_t* wr = EmuMemory::WorkRam();
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t d = o >> 8;
        o = static_cast<uint16_t>(o + step);
        if (d == 0) continue;  // no distance: the line keeps its entries
        const uint32_t q = (t / d) & 0xFFFF;
        const uint16_t s = static_cast<uint16_t>((m * q) >> 8), c = static_cast<uint16_t>((u * q) >> 8);
        uint16_t pa, pb, pc;
        if (heading < 90) {
            pa = c, pb = s, pc = static_cast<uint16_t>(-s);
        } else if (heading < 180) {
            pa = static_cast<uint16_t>(-c), pb = s, pc = static_cast<uint16_t>(-s);
        } else if (heading < 270) {
            pa = static_cast<uint16_t>(-c), pb = static_cast<uint16_t>(-s), pc = s;
        } else {
            pa = c, pb = static_cast<uint16_t>(-s), pc = s;
        }
        const uint32_t at = 2 * static_cast<uint32_t>(i);
        EmuStoreLe16(wr + (wram::wm::kWmScaleTables.pa - kEmuWorkRamBase) + at, pa);
        EmuStoreLe16(wr + (wram::wm::kWmScaleTables.pb - kEmuWorkRamBase) + at, pb);
        EmuStoreLe16(wr + (wram::wm::kWmScaleTables.pc - kEmuWorkRamBase) + at, pc);
    }
}

void NFldBuildFlatScales() {
    int32_t n = 0;
    uint32_t horizon = 0;
    if (!LineSplit(192, &n, &horizon)) return;
    PointLineTable(wram::wm::kWmLineTableM7A, 2 * horizon + 320);
    PointLineTable(wram::wm::kWmLineTableM7C, 2 * horizon + 0x4C0);

    const uint32_t t = wram::wm::kWmPerspectiveScale.Get();
    const uint16_t step = DistanceStep(n);
    uint16_t o = wram::wm::kWmNearDistance.Get();
    uint8_t* wr = EmuMemory::WorkRam();
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t d = o >> 8;
        o = static_cast<uint16_t>(o + step);
        if (d == 0) continue;
        const uint32_t at = 2 * static_cast<uint32_t>(i);
        EmuStoreLe16(wr + (wram::wm::kWmScaleTables.pa - kEmuWorkRamBase) + at, static_cast<uint16_t>(t / d));
        EmuStoreLe16(wr + (wram::wm::kWmScaleTables.pc - kEmuWorkRamBase) + at, 0);
    }
}

}  // extern "C"
