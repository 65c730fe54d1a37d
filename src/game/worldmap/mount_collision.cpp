// The mount's terrain collision in the perspective view: the probe of its box against
// blocking terrain, the saved position put back, and the slide at right angles to the
// heading that lets it move along an obstacle instead of stopping.
#include <cstdint>

#include "game/worldmap/flight_travel.h"
#include "game/worldmap/worldmap_core.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/native.h"
#include "wram/worldmap.h"

namespace {

namespace wm = wram::wm;

struct Point {
    int x, y;
};
// Near these points no corner is probed (the centre still is).
constexpr Point kExemptPoints[2][3] = {
    {{0x790, 0x950}, {0x9C0, 0x530}, {0x1A0, 0x270}},
    {{0x190, 0x350}, {0x6E0, 0xCB0}, {0x200, 0xB70}},
};
// The probe box: corners left, right, top and bottom of the position.
constexpr Point kCorners[4] = {{-4, -2}, {4, -2}, {-4, 6}, {4, 6}};

constexpr uint32_t kPositionWords[7] = {0x02000033, 0x02000035, 0x02000037, 0x02000039,
                                        0x0200003C, 0x0200003E, 0x02000040};

bool SecondWorld() { return wram::kDestinationMap.Low().Get() != 0; }

uint32_t Props(uint32_t column, uint32_t row) {
    const uint32_t tile = EmuMapRead8(wm::kWmMapData + row * 256 + column);
    return WmTerrainTable()[tile + (SecondWorld() ? 256 : 0)];
}

// One side move: answers true when the mount keeps it.
bool TrySide(uint32_t heading) {
    wm::kWmViewHeading.Set(heading);
    WmAdvancePosition();
    WmProbeTerrain();
    if ((EmuGetA() & 1) == 0) return true;
    WmRestorePosition();
    return false;
}

}  // namespace

extern "C" {

int WmIsProbePointUsed(int x, int y) {
    for (const Point& e : kExemptPoints[SecondWorld() ? 1 : 0]) {
        const long dx = x - e.x, dy = y - e.y;
        if (dx * dx < 256 && dy * dy < 256) return 0;
    }
    return 1;
}

void WmProbeTerrain() {
    const int px = wm::kWmPositionX.Get(), py = wm::kWmPositionY.Get();
    for (const Point& c : kCorners) {
        const int x = px + c.x, y = py + c.y;
        if (!WmIsProbePointUsed(x, y)) continue;
        // Division truncates toward zero: a point left of 0 probes column 0.
        const uint32_t a = Props(static_cast<uint32_t>(x / 16) & 0xFF, static_cast<uint32_t>(y / 16) & 0xFF);
        if (a & 1) {
            EmuSetA(a);
            return;
        }
    }
    EmuSetA(Props((px >> 4) & 0xFF, (py >> 4) & 0xFF));
}

void WmRestorePosition() {
    for (uint32_t i = 0; i < 7; ++i) EmuMapWrite16(kPositionWords[i], EmuMapRead16(wm::kWmSavedPosition + 2 * i));
    emu::At(wm::kWmSavedPosition + 14);
    emu::Load<16>(emu::kA);
}

void WmSlideAlongObstacle() {
    const uint32_t h = wm::kWmViewHeading.Get();
    if (h != 0 && h != 90 && h != 180 && h != 270) {
        const bool minusFirst = h >= 315 || (h >= 225 && h < 270) || (h >= 135 && h < 180) || (h >= 45 && h < 90);
        uint32_t plus = h + 90, minus = (h - 90) & 0xFFFF;
        if (plus >= 360) plus -= 360;
        if (minus & 0x8000) minus = (minus + 360) & 0xFFFF;
        const uint32_t first = minusFirst ? minus : plus, second = minusFirst ? plus : minus;
        if (!TrySide(first)) TrySide(second);
    }
    wm::kWmViewHeading.Set(h);
}

}  // extern "C"
