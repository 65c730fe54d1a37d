// The animation player's frame: BAnimPlay over all 85 slots, each stepping once through a
// loop start, a loop end, a jump and a frame byte (one sprite record rebuilt per slot), then
// ending on the end byte the next frame; three frame waits and the end's reset in all.
//
// The baseline makes the same work-RAM traffic through the same accessors by hand: the slot
// walk's reads and writes, each command's operand reads, slot writes and pointer steps, the
// command log, the sprite records, and the same frame waits, figure-order updates and end
// services. A third run calls only those services, so that the player's own share can be
// compared too: (player - services) against (baseline - services). The target is within
// 20x; the player must allocate nothing. After the benchmarks, prints both ratios.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "allocation_counter.h"
#include "collecting_reporter.h"
#include "common/pending_call.h"
#include "game/battle_display/battle_animation_player.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_frame_loop.h"
#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "machine/wram.h"
#include "native/battle_display.h"
#include "native/battle_figures.h"
#include "native/battle_line_effects.h"
#include "native/flb_effects.h"
#include "render/battle_bg.h"
#include "render/monster_image.h"
#include "render/programmed_effects.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "../tools/anim_script_asm.h"

namespace {

constexpr uint32_t kSlots = 85;
constexpr uint32_t kStride = 16;
constexpr uint32_t kBank = 0x7F;
constexpr uint32_t kScript = 0x2000;

animasm::Program g_script;

int SkipHostFrame() { return 1; }

void Prepare() {
    std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
    std::memset(EmuMemory::InternalRam(), 0, kEmuInternalRamSize);
    EmuResetCpuState();
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x7E;
    EmuEndFrameHook = &SkipHostFrame;
    g_script = animasm::AssembleAndPlant(kBank, kScript, {
        "      cmd 89 00",    // loop start, no pass after the first
        "      cmd 8A",       // loop end: the count is 0, go on
        "      cmd FA @show", // jump
        "show: db 05",        // frame byte
        "      db FF",
    });
}

// Every slot running the script from its start, stepping in the next frame.
void StartSlots() {
    for (uint32_t n = 0; n < kSlots; ++n) {
        const uint32_t x = n * kStride;
        EmuMapWrite8(wram::kAnimSlotKind + x, 1);
        EmuMapWrite16(wram::kAnimSlotScriptAddr + x, kScript);
        EmuMapWrite8(wram::kAnimSlotScriptBank + x, kBank);
        EmuMapWrite8(wram::kAnimSlotFrameTime + x, 1);
        EmuMapWrite8(wram::kAnimSlotWait + x, 1);
    }
}

// Every slot showed frame 5 and ended.
bool Played() {
    for (uint32_t x = 0; x < kSlots * kStride; x += kStride)
        if (EmuMapRead8(wram::kAnimSprFrame + x) != 5 || EmuMapRead8(wram::kAnimSlotKind + x) != 0) return false;
    return true;
}

// Services not built yet answer through the pending call log, which allocates until it is
// full: the warm-up fills it.
void WarmUp() {
    for (int i = 0; i < 100000 && PendingCallLog().size() < 65536; ++i) {
        StartSlots();
        BAnimPlay();
    }
}

void Player(benchmark::State& state) {
    Prepare();
    WarmUp();
    const long before = g_allocations.load();
    for (auto _ : state) {
        StartSlots();
        BAnimPlay();
        benchmark::ClobberMemory();
    }
    if (g_allocations.load() != before) state.SkipWithError("the player allocated memory");
    if (!Played()) state.SkipWithError("the slots did not play the script");
}

// The services the player calls around its slot walk, in its order.
void FrameServices() {
    BGfxWaitFrame();
    if (wram::kAnimKeepFigureOrder.Get() == 0) BAnimUpdateFigureOrder();
}

void EndServices() {
    wram::kAnimKeepFigureOrder.Set(0);
    wram::kMonstersAlwaysDrawn.Set(0);
    BAnimUpdateFigureOrder();
    for (uint32_t i = 0; i < 12; ++i) {
        EmuMapWrite8(wram::kEffectLayer1Request.address + i, 0);
        if ((GfxGetMonsterImageState() & 0x08) != 0) GfxHideMonsterImage();
        EmuMapWrite8(wram::kEffectLayer2Request.address + i, 0);
        if ((GfxGetMonsterImageState() & 0x40) != 0) GfxHideMonsterImage();
        GfxEndBattleBgRasterOverride();
    }
    EmuMapWrite16(wram::kBtlLayerScrollTable, 0x0100);
    wram::kEffectLayer1OffsetX.Set(0x0100);
    wram::kEffectLayer2OffsetX.Set(0x0100);
    wram::kEffectLayer1OffsetY.Set(0);
    wram::kEffectLayer2OffsetY.Set(0);
    emu::CallNative(NBtlSetLayerPrioritiesC);
    BattleDisplayFlags.window0Request = 0;
    BattleDisplayFlags.effectFlagA = 0;
    GfxEndFlbEffect();
    GfxResetMonsterImage();
}

uint32_t Ptr() { return wram::btl::kAnimScriptPtr.Get(); }
void SetPtr(uint32_t v) { wram::btl::kAnimScriptPtr.Set(v & 0xFFFF); }
uint8_t ScriptByte(uint32_t at) { return EmuMapRead8(EmuBankToRegionBase(wram::btl::kAnimScriptBank.Get()) + (at & 0xFFFF)); }

// One command's fetch: the log, the pointer past the command byte, the entry registers.
void Fetch(uint32_t x, uint8_t command) {
    wram::kAnimCurrentSlot.Set(x);
    const uint32_t index = (command & 0x7F) * 2;
    emu::Put<16>(emu::kA, index);
    emu::Put<16>(emu::kX, index);
    GfxPostEffectCue(static_cast<int>(index >> 1));
    SetPtr(Ptr() + 1);
    emu::Put<16>(emu::kY, Ptr());
}

// The slot walk's per-slot traffic up to the step; false when the slot does not step.
bool CountDown(uint32_t x) {
    wram::btl::kAnimYieldFlag.Set(0);
    if (EmuMapRead8(wram::kAnimSlotKind + x) == 0) return false;
    if (wram::btl::kAnimHoldNormalSlots.Get() != 0 && x < 0x0500) return false;
    wram::kAnimActiveCount.Set((wram::kAnimActiveCount.Get() + 1) & 0xFF);
    const uint8_t wait = static_cast<uint8_t>(EmuMapRead8(wram::kAnimSlotWait + x) - 1);
    EmuMapWrite8(wram::kAnimSlotWait + x, wait);
    if (wait != 0) return false;
    EmuMapWrite8(wram::kAnimSlotWait + x, EmuMapRead8(wram::kAnimSlotFrameTime + x));
    wram::btl::kAnimScriptPtr.Set(EmuMapRead16(wram::kAnimSlotScriptAddr + x));
    wram::btl::kAnimScriptBank.Set(EmuMapRead8(wram::kAnimSlotScriptBank + x));
    return true;
}

// The step of the script above by hand: 0x89 00, 0x8A, 0xFA show, frame 5; or the end byte.
void StepByHand(uint32_t x) {
    auto modeAndYield = [x] {
        (void)(EmuMapRead8(wram::kAnimSlotMode + x) & 0x03);
        (void)wram::btl::kAnimYieldFlag.Get();
    };
    modeAndYield();
    uint8_t b = ScriptByte(Ptr());
    if (b == 0xFF) {
        EmuMapWrite8(wram::kAnimSlotKind + x, 0);
        EmuMapWrite8(wram::kAnimSprShown + x, 0);
        return;
    }
    Fetch(x, b);  // 0x89: the mark and the count
    EmuMapWrite16(wram::kAnimSlotVar5C + wram::kAnimCurrentSlot.Get(), Ptr());
    EmuMapWrite8(wram::kAnimSlotVar5E + wram::kAnimCurrentSlot.Get(), ScriptByte(Ptr()));
    emu::Put<16>(emu::kX, wram::kAnimCurrentSlot.Get());
    SetPtr(Ptr() + 1);
    modeAndYield();
    Fetch(x, ScriptByte(Ptr()));  // 0x8A: the count is 0, back over the missing operand
    if (EmuMapRead8(wram::kAnimSlotVar5E + wram::kAnimCurrentSlot.Get()) == 0) SetPtr(Ptr() - 1);
    emu::Put<16>(emu::kX, wram::kAnimCurrentSlot.Get());
    SetPtr(Ptr() + 1);
    modeAndYield();
    Fetch(x, ScriptByte(Ptr()));  // 0xFA: the jump
    SetPtr((ScriptByte(Ptr()) | ScriptByte(Ptr() + 1) << 8) - 1);
    emu::Put<16>(emu::kX, wram::kAnimCurrentSlot.Get());
    emu::Put<16>(emu::kA, 0);
    SetPtr(Ptr() + 1);
    modeAndYield();
    b = ScriptByte(Ptr());  // the frame byte and the sprite record
    emu::Put<8>(emu::kA, b);
    wram::btl::kAnimYieldFlag.Set(0);
    EmuMapWrite8(wram::kAnimSprFrame + x, (b + EmuMapRead8(wram::kAnimSlotFrameBase + x)) & 0x7F);
    EmuMapWrite8(wram::kAnimSprTileBase + x, EmuMapRead8(wram::kAnimSlotTileBase + x));
    EmuMapWrite16(wram::kAnimSprX + x, (EmuMapRead16(wram::kAnimSlotX + x) + EmuMapRead16(wram::kAnimSlotOffsetX + x)) & 0xFFFF);
    EmuMapWrite16(wram::kAnimSprY + x, (EmuMapRead16(wram::kAnimSlotY + x) + EmuMapRead16(wram::kAnimSlotOffsetY + x)) & 0xFFFF);
    EmuMapWrite8(wram::kAnimSprFlip + x, EmuMapRead8(wram::kAnimSlotFlip + x));
    EmuMapWrite8(wram::kAnimSprPrioPal + x, (EmuMapRead8(wram::kAnimSlotMode + x) & 0x30) | EmuMapRead8(wram::kAnimSlotPalette + x));
    EmuMapWrite8(wram::kAnimSprShown + x, 1);
    EmuMapWrite16(wram::kAnimSlotScriptAddr + x, (Ptr() + 1) & 0xFFFF);
}

template <bool kTraffic>
void ByHand(benchmark::State& state) {
    Prepare();
    WarmUp();
    for (auto _ : state) {
        StartSlots();
        emu::CallNative(NBtlResetAnimationFigures);
        do {
            emu::Put<16>(emu::kA, 0);
            emu::Put<16>(emu::kX, 0);
            wram::kAnimActiveCount.Set(0);
            for (uint32_t x = 0; x < kSlots * kStride; x += kStride) {
                emu::Put<16>(emu::kX, x);
                if (kTraffic) {
                    if (CountDown(x)) StepByHand(x);
                } else if (EmuMapRead8(wram::kAnimSlotKind + x) != 0) {
                    // Only the services: the slots end as the player would end them.
                    wram::kAnimActiveCount.Set(1);
                    EmuMapWrite8(wram::kAnimSlotWait + x, EmuMapRead8(wram::kAnimSlotWait + x) + 1);
                    if (EmuMapRead8(wram::kAnimSlotWait + x) == 3) EmuMapWrite8(wram::kAnimSlotKind + x, 0);
                }
            }
            FrameServices();
        } while (wram::kAnimActiveCount.Get() != 0);
        EndServices();
        benchmark::ClobberMemory();
    }
    if (kTraffic && !Played()) state.SkipWithError("the walk did not play the script");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("BAnimPlay 85 slots", Player);
    benchmark::RegisterBenchmark("BAnimPlay 85 slots/baseline", ByHand<true>);
    benchmark::RegisterBenchmark("BAnimPlay 85 slots/services only", ByHand<false>);
    CollectingReporter reporter;
    if (!RunCollecting(&argc, argv, reporter)) return 1;
    reporter.PrintRatio("BAnimPlay", "BAnimPlay 85 slots", "BAnimPlay 85 slots/baseline");
    const auto& best = reporter.best;
    const auto p = best.find("BAnimPlay 85 slots"), b = best.find("BAnimPlay 85 slots/baseline"),
               s = best.find("BAnimPlay 85 slots/services only");
    if (p != best.end() && b != best.end() && s != best.end() && b->second > s->second)
        std::printf("slot walk alone: %.1fx baseline (player %.1f us, baseline %.1f us, services %.1f us)\n",
                    (p->second - s->second) / (b->second - s->second), p->second / 1e3, b->second / 1e3,
                    s->second / 1e3);
    return 0;
}
