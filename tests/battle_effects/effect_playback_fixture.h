// Fixture of the effect start and effect playback tests: the effect slot fixture plus the
// neighbours that are not built yet answered by their memory effects: the effect flag reset
// (figure layer counts 1, the held-slot bytes 0, A = 1), the figure mirror toggle, and the
// animation player, which lets `playFrames` battle frames pass and then frees every slot
// and resets the effect display bytes.
#pragma once

#include <cstdint>

#include "battle_effects/effect_slots_fixture.h"
#include "common/pending_call.h"
#include "game/battle_display/battle_frame_loop.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"

namespace effect_playback_fixture {

// Battle frames the animation player lets pass before its slots end.
inline int playFrames = 3;
inline void Play() {
    for (int k = 0; k < playFrames; ++k) BGfxWaitFrame();
    for (uint32_t x = 0; x <= 0x540; x += 16) {
        EmuMapWrite8(effect_slots_fixture::kBlockA + x, 0);
        EmuMapWrite8(effect_slots_fixture::kBlockP + x, 0);
    }
    EmuMapWrite8(0x0200607D, 0);
    EmuMapWrite8(0x02006282, 0);
}

class EffectPlaybackTest : public effect_slots_fixture::EffectSlotsTest {
protected:
    void SetUp() override {
        EffectSlotsTest::SetUp();
        playFrames = 3;
        OnAnimPlay(Play);
    }
};

}  // namespace effect_playback_fixture
