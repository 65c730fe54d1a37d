// Harness of the effect routine tests: runs one effect number through the effect command and
// reports what it left: battle frames (split into frames that carried a queued VRAM piece
// and the routine's own waits), the emulated and value stack depths before and after, the
// effect byte, the video shadows, the window bytes and the figure layer counts.
#pragma once

#include <cstdint>

#include "battle_effects/effect_slots_fixture.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "native/battle_display.h"
#include "native/battle_video.h"
#include "wram/battle.h"

namespace effect_routine_harness {

inline constexpr uint32_t kEffectByte = 0x02006250;
inline constexpr uint32_t kBgMode = 0x02008943, kMainLayers = 0x02008961, kSubLayers = 0x02008962;
inline constexpr uint32_t kTileBases = 0x02008951, kColourWord = 0x02008BC1;
inline constexpr uint32_t kWindowMask12 = 0x03007123, kWindowMask34 = 0x03007124, kWindowMode = 0x020095F0;
inline constexpr uint32_t kMonsterLayers = 0x02007AE1, kPartyLayers = 0x02007AE2;
// The cleared-screen preparation waits two frames of its own (the normal one none).
inline constexpr int kClearedPreparationWaits = 2;

struct EffectRun {
    int frames = 0;
    int transferFrames = 0;  // frames during which a queued VRAM piece was waiting
    uint32_t stackBefore = 0, stackAfter = 0;
    uint32_t valuesBefore = 0, valuesAfter = 0;
    uint8_t effectByte = 0;
    uint8_t bgMode = 0, mainLayers = 0, subLayers = 0, tileBases = 0;
    uint16_t colourWord = 0;
    uint8_t windowMask12 = 0, windowMask34 = 0, windowMode = 0, windowFlag = 0;
    uint8_t monsterLayers = 0, partyLayers = 0;
    // Frames waited by the routines themselves, outside the queued transfers.
    int Waits() const { return frames - transferFrames; }
    bool StackBalanced() const { return stackBefore == stackAfter && valuesBefore == valuesAfter; }
};

inline int transferFrames = 0;
inline void CountTransferFrame() {
    if (wram::kVramRequestFlag.Get() != 0) ++transferFrames;
}

class EffectRoutineTest : public effect_slots_fixture::EffectSlotsTest {
protected:
    void SetUp() override {
        EffectSlotsTest::SetUp();
        savedVideo_ = BattleVideoState;
    }
    void TearDown() override {
        BattleVideoState = savedVideo_;
        EffectSlotsTest::TearDown();
    }
    // Work RAM cleared between the cases of a table.
    void Fresh() {
        Restart();
        BattleVideoState.mapsSaved = 0;
        BattleVideoState.tilesSaved = 0;
    }

    // Runs effect `effect` (the whole byte at 0x02006250) through the effect command.
    EffectRun Run(uint8_t effect, uint8_t summon = 0) {
        EffectRun r;
        EmuMapWrite8(kEffectByte, effect);
        BattleEffectIsSummon = summon;
        frames = 0;
        transferFrames = 0;
        insideFrame = CountTransferFrame;
        r.stackBefore = EmuStackPointer;
        r.valuesBefore = EmuValueStackIndex();
        BGfxRunEffectCommand();
        r.stackAfter = EmuStackPointer;
        r.valuesAfter = EmuValueStackIndex();
        insideFrame = nullptr;
        r.frames = frames;
        r.transferFrames = transferFrames;
        r.effectByte = B(kEffectByte);
        r.bgMode = B(kBgMode);
        r.mainLayers = B(kMainLayers);
        r.subLayers = B(kSubLayers);
        r.tileBases = B(kTileBases);
        r.colourWord = W(kColourWord);
        r.windowMask12 = B(kWindowMask12);
        r.windowMask34 = B(kWindowMask34);
        r.windowMode = B(kWindowMode);
        r.windowFlag = BattleDisplayFlags.window0Request;
        r.monsterLayers = B(kMonsterLayers);
        r.partyLayers = B(kPartyLayers);
        return r;
    }

private:
    BattleVideoStateRecord savedVideo_{};
};

}  // namespace effect_routine_harness
