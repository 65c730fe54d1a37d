// Colour cycling: commands 0xA3 and 0xA4 rotate a run of colours of one palette row by one
// place, up or down, every t-th run, in the work palette and in the base palette alike so a
// blend running at the same time keeps the cycle. Each row counts its own runs; the counts
// outlive the animation. 0xA3 also steps the frame cycle of two animated monster pictures.
#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle_display/anim_player/anim_commands.h"
#include "game/battle_display/anim_scripts/anim_script_operands.h"
#include "game/battle_display/battle_animation_player.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/monster_tints.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

using anim_script::Operand;

constexpr EmuWord kRunStart{0x02000022};  // s, then 2s
constexpr EmuWord kRunPasses{0x02000024};  // c, then the passes left
constexpr EmuWord kRowWord{0x02000028};    // b, then 32r
constexpr uint32_t kRowBits = 0x00F0;
constexpr uint32_t kPaletteBytes = 0x200;
constexpr uint32_t kShortestRun = 2;

// The run's byte offsets, or false (logged once) when the operands name no run inside the
// palettes: fewer than two colours would make the pass count wrap and walk far past the run.
bool RunOffsets(uint32_t& first, uint32_t& last) {
    const uint32_t start = kRunStart.Get() & 0xFF;
    const uint32_t count = kRunPasses.Get() & 0xFF;
    const uint32_t row = (kRowWord.Get() & kRowBits) * 2;
    kRunStart.Set(start * 2);
    kRowWord.Set(row);
    kRunPasses.Set(0);
    first = row + start * 2;
    last = first + (count - 1) * 2;
    if (count < kShortestRun || last + 2 > kPaletteBytes) {
        static bool said = false;
        btl::LogOnce(said, "animation: a colour cycle run outside the palette left the palettes alone");
        return false;
    }
    return true;
}

uint16_t Work(uint32_t at) { return EmuMapRead16(wram::kBattleWorkPalette + at); }
uint16_t Base(uint32_t at) { return EmuMapRead16(wram::kBattleSavedPalette + at); }
void Put(uint32_t at, uint16_t work, uint16_t base) {
    EmuMapWrite16(wram::kBattleWorkPalette + at, work);
    EmuMapWrite16(wram::kBattleSavedPalette + at, base);
}

void Cycle(bool up) {
    const uint32_t a = Operand(0);
    const uint32_t b = Operand(1);
    emu::Put<16>(emu::kY, 1);
    BAnimLoadCycleRow();
    const uint32_t row = emu::Get<16>(emu::kX) & 0x0F;
    if (up) emu::CallNative(NBtlStepAnimatedMonsterImage);
    const uint32_t countdown = wram::kAnimationSlotWords + row;
    if (EmuMapRead8(countdown) == 0) {
        kRunStart.Set(a >> 4);
        kRunPasses.Set(a & 0x0F);
        kRowWord.Set(b);
        if (up)
            BAnimRotateColoursUp();
        else
            BAnimRotateColoursDown();
        EmuMapWrite8(countdown, b & 0x0F);
    }
    EmuMapWrite8(countdown, EmuMapRead8(countdown) - 1);
    anim_script::Advance(1);
    emu::Put<16>(emu::kX, wram::kAnimCurrentSlot.Get());
}

}  // namespace

extern "C" {

void BAnimLoadCycleRow() {
    emu::Put<8>(emu::kA, Operand(1) >> 4);
    emu::Put<16>(emu::kX, emu::Get<16>(emu::kA));
}

void BAnimRotateColoursUp() {
    uint32_t first = 0, last = 0;
    if (RunOffsets(first, last)) {
        const uint16_t work = Work(last), base = Base(last);
        for (uint32_t at = last; at > first; at -= 2) Put(at, Work(at - 2), Base(at - 2));
        Put(first, work, base);
    }
    emu::Put<16>(emu::kA, 0);
}

void BAnimRotateColoursDown() {
    uint32_t first = 0, last = 0;
    if (RunOffsets(first, last)) {
        const uint16_t work = Work(first), base = Base(first);
        for (uint32_t at = first; at < last; at += 2) Put(at, Work(at + 2), Base(at + 2));
        Put(last, work, base);
    }
    emu::Put<16>(emu::kA, 0);
}

void BAnimCommandA3() { Cycle(true); }
void BAnimCommandA4() { Cycle(false); }

}  // extern "C"
