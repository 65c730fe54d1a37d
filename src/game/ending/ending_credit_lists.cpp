// The ending's credit lists and their spawners.
#include "game/ending/ending_credit_lists.h"

#include <cstddef>

#include "game/ending/ending_task_kinds.h"
#include "game/ending/scene_registers.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "wram/ending.h"
#include "wram/events.h"

using namespace wram::end;

// Starts the credit names in timed waves. A spawner compares the scene clock with its wave table
// and, on an exact match, passes a list number to EndSpawnCreditList, which walks that list and
// starts one credit per entry. The lists sit back to back: the first, at 0x0870111D with 32 bytes,
// holds 8 credits and ends where the second begins. Wave tables refer to lists by position, so the
// order here must not change.
const EndCreditList kEndCreditLists[kEndCreditListCount] = {
    {0x0870111D, 32}, {0x0870113D, 24}, {0x08701155, 24}, {0x0870116D, 16}, {0x0870117D, 16},
    {0x0870118D, 20}, {0x087011A1, 36}, {0x087011C5, 36}, {0x087011E9, 36}, {0x0870120D, 20},
    {0x08701221, 20}, {0x08701235, 16}, {0x08701245, 24}, {0x0870125D, 24}, {0x08701275, 24},
    {0x0870128D, 24}, {0x087012A5, 24}, {0x087012BD, 24}, {0x087012D5, 40}, {0x087012FD, 40},
    {0x08701325, 36}, {0x08701349, 32}, {0x08701369, 24}, {0x08701381, 20}, {0x08701395, 40},
};

namespace {

constexpr uint32_t kListBank = 0xF0;

// The member is an index into kEndCreditLists, the clock the exact scene time that starts it.
struct Wave {
    uint32_t clock, member;
};
constexpr Wave kWavesA[] = {{10, 0}, {430, 1}, {850, 2}, {1270, 3}};
constexpr Wave kWavesB[] = {{10, 4}, {430, 5}, {850, 6}, {1270, 7}, {1690, 8}, {2110, 9}, {2530, 10}};
constexpr Wave kWavesC[] = {{10, 11}, {430, 12}, {850, 13}, {1270, 14}, {1690, 15}, {2110, 16}, {2530, 17}};
constexpr Wave kWavesD[] = {{240, 18}, {720, 19}, {1200, 20}, {1680, 21}, {2160, 22}, {2640, 23}, {3120, 24}};

// Keeps no record of waves already started. It relies on the clock showing each time for a single
// call: a repeated value would start the wave again, a skipped one would lose it.
template <size_t N>
void RunSpawner(const Wave (&waves)[N]) {
    const uint32_t clock = kEndSceneClock.Get();
    for (const Wave& w : waves)
        if (w.clock == clock) EndSpawnCreditList(w.member);
    scene::SetCarry(true);
}

}  // namespace

// The loop runs while Y is below the length, so that a length that is not a multiple of
// four cannot run on; a credit the engine refuses (no free slot) writes nothing.
void EndSpawnCreditList(uint32_t member) {
    // A member outside the table starts nothing and leaves the work RAM words alone.
    if (member >= kEndCreditListCount) return;
    const EndCreditList& list = kEndCreditLists[member];
    kEndCreditListBytes.Set(list.bytes);
    kEndBlockList.Set(list.address & 0xFFFF);
    kEndBlockListBank.Set(kListBank);
    uint32_t y = wram::kZeroWord.Get();
    while (y < kEndCreditListBytes.Get()) {
        const uint32_t script = scene::ReadLong16(kEndBlockListBank.Get(), kEndBlockList.Get() + y);
        y += 2;
        // The second word packs the position, column in the low byte and row in the high byte:
        // 0x1205 gives column 5, row 0x12.
        const uint32_t place = scene::ReadLong16(kEndBlockListBank.Get(), kEndBlockList.Get() + y);
        kEndCreditColumn.Set(place & 0xFF);
        kEndCreditRow.Set(place >> 8);
        EmuSetY(script);
        EndSpawnCredit();
        y += 2;
    }
    EmuSetY(y);
}

extern "C" {

void EndCreditSpawnerA() { RunSpawner(kWavesA); }
void EndCreditSpawnerB() { RunSpawner(kWavesB); }
void EndCreditSpawnerC() { RunSpawner(kWavesC); }
void EndCreditSpawnerD() { RunSpawner(kWavesD); }

}  // extern "C"
