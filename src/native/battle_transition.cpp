// The field's battle transition: two white flashes, a fade back while the window shape
// comes on, a rotating window polygon that shrinks over the picture, then full white, the
// extra sprites cleared and the end. One step a frame.
#include <cstdint>

#include "screens/field_overlay_bridges.h"
#include "machine/bios.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "machine/wram.h"
#include "native/field_display.h"
#include "native/field_mode.h"
#include "render/battle_swirl.h"
#include "screens/field_win.h"

namespace {

// Runs the battle transition as a small state machine. NFldStartBattleTransition resets
// FieldTransitionState, and NFldStepBattleTransition then advances it once per call, returning 1
// while it runs and 0 at the end. Each step first changes level, size and angle by phase, then
// updates the backdrop level and redraws the window polygon from the new values.
constexpr uint32_t kNoTransitionMap = 156;
constexpr uint32_t kExtraSprites = 0x02030500;
constexpr uint32_t kExtraSpriteWords = 64;
constexpr uint32_t kFillWords = kEmuCpuSetFill | kEmuCpuSet32;
constexpr int kBackdropMax = 15;

int8_t Signed(int v) { return static_cast<int8_t>(static_cast<uint8_t>(v)); }
// A size with bit 7 set after a step counts as gone.
uint8_t Shrunk(int size) {
    // For example 3 - 12 gives 0xF7 and so 0. A size of 128 or more would be zeroed too, so this
    // suits only sizes already below that.
    const uint8_t s = static_cast<uint8_t>(size);
    return (s & 0x80) ? 0 : s;
}

}  // namespace

extern "C" {

void NFldClearExtraSprites() {
    // The fill source must be emulated memory: a scratch word of the extra area itself.
    const uint32_t pattern = 0x00008000;
    EmuMapWrite32(kExtraSprites, pattern);
    // The fill reads one word and repeats it over 64 words, 256 bytes; the first write puts the
    // pattern back onto itself.
    EmuBiosCpuSet(kExtraSprites, kExtraSprites, kFillWords | kExtraSpriteWords);
}

void NFldStartBattleTransition() {
    if (FieldMessageOpen) {
        FieldMessageOpen = 0;
        MessageWindowFlags[0] = 0;
        MessageWindowFlags[1] = 0;
        NFldEndFieldWindow();
        UiFieldWinClose();
    }
    // Everything not set below starts at zero, including phase, level and spinCounter, so the
    // reset must come before the assignments.
    FieldTransitionState = {};
    FieldTransitionState.active = 1;
    FieldTransitionState.levelStep = 3;
    FieldTransitionState.size = 255;
    FieldTransitionState.backdropLevelStep = 15;
}

int NFldStepBattleTransition() {
    FieldTransitionStateBytes& t = FieldTransitionState;
    const bool noTransitionMap = wram::kFieldMapNumber.Get() == kNoTransitionMap;
    // Gets the values the previous step left, before the switch changes them.
    if (!noTransitionMap) GfxFadeCueB(t.phase, t.level, t.flashCount);
    switch (t.phase) {
    case 0:
        if (noTransitionMap) return 0;
        t.level = Signed(t.level + t.levelStep);
        // With a step of 3 the level passes 15 on the sixth call, so the two flashes take 12
        // calls.
        if (t.level > 15) {
            t.level = 0;
            ++t.flashCount;
            if (t.flashCount > 1) {
                t.level = 15;
                t.windowShapeOn = 1;
                t.phase = 1;
                t.angleStep = -8;
            }
        }
        EmuSetWhiteFade(1, static_cast<uint32_t>(t.level));
        break;
    case 1:
        t.level = Signed(t.level - t.levelStep);
        // Plain byte arithmetic, as Shrunk would zero the early sizes: 255 falls to 231 and
        // reaches 111 after the six calls of this phase.
        t.size = static_cast<uint8_t>(t.size - 24);
        if (t.level >= 0) {
            // The name plate hides once, as the screen goes white.
            EmuHideNamePlate(t.level);
            EmuSetWhiteFade(1, static_cast<uint32_t>(t.level));
        } else {
            t.phase = 2;
            t.level = 0;
            t.levelStep = 1;
            t.angleStep = -8;
            EmuSetWhiteFade(0, 0);
            GfxStartBattleSwirl();
        }
        break;
    case 2:
        t.level = Signed(t.level + t.levelStep);
        // Continues from 111 in steps of 12 down to 27, with the spin counter and the faster turn
        // joining once the size is 96 or less.
        if (t.size > 96) {
            t.size = Shrunk(t.size - 12);
        } else if (t.size > 36) {
            ++t.spinCounter;
            t.size = Shrunk(t.size - 12);
            t.angleStep = -16;
        } else {
            t.phase = 3;
            t.levelStep = 1;
            t.angleStep = -12;
        }
        EmuSetWhiteFade(1, static_cast<uint32_t>(t.level / 4));
        break;
    case 3:
        t.level = Signed(t.level + t.levelStep);
        ++t.spinCounter;
        if (t.level > 60) {
            t.level = 60;
            t.phase = 4;
        }
        // Losing one on every second call, the size goes from 27 to 0 just as the level passes 60.
        if ((t.spinCounter & 1) == 0) t.size = Shrunk(t.size - 1);
        // A quarter of the level keeps the fade within 0 to 15: 60 gives full white.
        EmuSetWhiteFade(1, static_cast<uint32_t>(t.level / 4));
        break;
    case 4:
        t.size = 0;
        EmuSetWhiteFade(0, 0);
        NFldClearExtraSprites();
        t.phase = 5;
        break;
    default:
        // Ends the swirl begun when phase 1 finished. Returning here skips the window drawing.
        GfxStopBattleSwirl();
        return 0;
    }

    // Tests the phase as the switch left it, so the backdrop drops to 0 on the call that leaves
    // phase 3.
    if (t.phase <= 3) {
        const int level = t.backdropLevel + t.backdropLevelStep;
        t.backdropLevel = static_cast<int8_t>(level > kBackdropMax ? kBackdropMax : level);
    } else if (t.phase == 4) {
        t.backdropLevel = 0;
    }

    if (t.windowShapeOn) {
        // The angle wraps as a byte: 0 with a step of -8 becomes 248.
        t.angle = static_cast<uint8_t>(t.angle + t.angleStep);
        EmuDrawPolygonWindow(t.angle, t.size, t.spinCounter >> 1);
        for (uint32_t line = 0; line < kEmuLineCount; ++line) {
            const uint32_t record = EmuLineTables.windowBuffer + kEmuWindowRecordSize * line;
            EmuMapWrite16(record + 4, 0x00FF);
            EmuMapWrite16(record + 8, 0x002F);
            EmuMapWrite16(record + 10, 0);
        }
        EmuLineTables.windowPresent = 1;
    }
    return 1;
}

}  // extern "C"
