// The three scenes that keep the camera moving over the streamed world: the cruise scene
// of flight-script opcode 0xFA, the path scene of 0xFC (a ROM table turns the heading) and
// the shake scene of 0xF3 and 0xF5 (a jittering band of colour).
#include <cstdint>

#include "game/worldmap/scene_frame.h"
#include "game/worldmap/scene_programs.h"
#include "game/worldmap/worldmap_core.h"
#include "game/worldmap/worldmap_tilemap.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "native/random_table.h"
#include "native/worldmap_view.h"
#include "wram/field.h"
#include "wram/worldmap.h"

namespace wm = wram::wm;
using namespace wmscene;

namespace {

// Compared unsigned with kWmSceneWord0: a word of 0x6000 still holds the picture, 0x5FFF starts
// the fade-out.
constexpr uint32_t kCruiseThreshold = 0x6000;
constexpr uint32_t kTurnTable = 0x08682500;  // 16-bit entries, one every second pass

// Copies upwards one 16-bit word at a time, so the byte count has to be even; an odd count would
// copy one byte too many.
void CopyWords(uint32_t from, uint32_t to, uint32_t bytes) {
    for (uint32_t i = 0; i < bytes; i += 2) EmuMapWrite16(to + i, EmuMapRead16(from + i));
}

// Both horizon words get 0xE0, the full 224 lines of the picture. Near and far distance are left
// to the caller, which sets them before WmUpdateAerialView uses the set.
void SetFlightPerspective(uint32_t scale) {
    wm::kWmHorizonBase.Set(0x00E0);
    wm::kWmHorizonLines.Set(0x00E0);
    wm::kWmPerspectiveScale.Set(scale);
}

void SetLineTimers() {
    EmuMapWrite16(kVerticalTimer, 0x0040);
    EmuMapWrite16(kHorizontalTimer, 0x00DC);
}

// The scroll port takes one value as two writes, low byte first, so this pair sets 0x0030.
// Swapping or separating the writes would load a different scroll.
void SecondLayerScroll() {
    EmuMapWrite8(kBg2VScrollPort, 0x30);
    EmuMapWrite8(kBg2VScrollPort, 0x00);
}

// Whole part of an 8.8 fixed-point word: 0xCE80 gives 0xCE.
uint32_t High(const EmuWord& w) { return w.Get() >> 8; }

}  // namespace

extern "C" {

// Runs until the brightness has reached 0. The object handlers decide when that starts, by moving
// kWmSceneWord0 below the threshold; the loop itself only sets the target and steps towards it.
void WmRunCruiseScene() {
    StartScene();
    Native([] { NFldSetScreenMode(15); });
    WmHideSceneSprites();
    // Works on the palette work copy, 16 colours a time: sprite palette 6 replaces palette 2, then
    // palette 0 replaces palette 1.
    CopyWords(wm::kWmPaletteWork + 0x1C0, wm::kWmPaletteWork + 0x140, 0x20);
    CopyWords(wm::kWmPaletteWork + 0x100, wm::kWmPaletteWork + 0x120, 0x20);
    SetFlightPerspective(0x5370);
    wm::kWmNearDistance.Set(0x22CD);
    wm::kWmFarDistance.Set(0xFEFF);
    WmUpdateAerialView();
    wm::kWmSpeed.Set(0x0400);
    EmuMapWrite8(kSubLayers, 0);
    EmuMapWrite8(kSubWindowMask, 0);
    EmuMapWrite8(kColourMathsControl, 0);
    SecondLayerScroll();
    // Has to be set before the first WmUpdateObjects, whose handlers read the scene number.
    wm::kWmSceneNumber.Set(0x0E);
    EmuMapWrite8(kBgMode, 7);
    wm::kWmViewFlags.Set(wm::kWmViewFlags.Get() | 0x20);
    EnableInterrupts(0x81);
    Native(EmuEnableJoypadRead);
    WmWaitFrameTick();

    int frames = 0;
    do {
        SetLineTimers();
        // The objects move first, so the sprites built next and the threshold test below both see
        // this pass's positions and scene word.
        WmUpdateObjects();
        WmBuildScreenSpritesClipped();
        WmAnimateTiles();
        WmAdvancePosition();
        WmStreamMapTiles();
        Native(NFldSetAerialCamera);
        if (wm::kWmSceneWord0.Get() < kCruiseThreshold) wm::kWmTargetBrightness.Set(0);
        // The scene ends only when an object handler moves the scene word; one that never
        // does would hold the picture for ever.
        if (++frames > kWmSceneHoldLimit && wm::kWmTargetBrightness.Get() != 0) {
            // Static, so the message appears once per program run even if the scene is played
            // again.
            static bool said = false;
            LogOnce(said, "the cruise's scene word never passed its threshold; the scene fades out");
            // Reached on pass 16385 at the earliest. The target then stays 0, so the loop still
            // leaves by its normal brightness test and the clean-up below runs.
            wm::kWmTargetBrightness.Set(0);
        }
        WmWaitFrameTick();
        WmStepBrightness();
    } while (wm::kWmBrightness.Get() != 0);

    EmuMapWrite8(kHdmaEnable, 0);
    Native(EmuDisableJoypadRead);
}

// Two 8.8 words drive the scene: the perspective scale shrinks by 0x41 a pass, and once it runs
// out the brightness target drops to 0. The heading turns meanwhile from the ROM table. Brightness
// is written straight to the display register here, not through WmStepBrightness.
void WmRunPathScene() {
    StartScene();
    EmuMapWrite8(kMainLayers, 1);
    EmuMapWrite8(kSubLayers, 1);
    Native(NFldHideSpritesAtScriptMark);
    wm::kWmSceneWord10.Set(0x8000);
    wm::kWmSceneWord12.Set(0x5000);
    wm::kWmFarDistance.Set(0xFEFF);
    wm::kWmHorizonLines.Set(0x00E0);
    wm::kWmSceneWord14.Set(0);
    wm::kWmSceneWord16.Set(0);
    wm::kWmSceneWord18.Set(2);
    wm::kWmSceneWord1A.Set(0x0100);
    wm::kWmSceneWord1C.Set(0x0F00);
    wm::kWmScreenOriginY.Set(0x0100);
    // 0xB1 is the 0x81 of the other two scenes plus bits 0x30, the horizontal and vertical timer
    // interrupts.
    EnableInterrupts(0xB1);
    EmuMapWrite8(kBgMode, 7);
    WmWaitFrameTick();

    const EmuWord turnArgument{wm::kWmArgs};
    uint32_t shown = 0;
    do {
        wm::kWmSpeed.Set(0x0380);
        uint32_t scale = (wm::kWmSceneWord10.Get() - 0x41) & 0xFFFF;
        // From 0x8000 the scale stays at or above 0x300 for 492 passes, ending at 0x314. Pass 493
        // would give 0x2D3, so it shows scale 0 instead. The stored word is not updated any more,
        // so each later pass takes this branch again and the fade-out target stays 0.
        if (scale >= 0x300) {
            wm::kWmSceneWord10.Set(scale);
        } else {
            scale = 0;
            wm::kWmSceneWord1C.Set(0);
        }
        wm::kWmPerspectiveScale.Set(scale);
        wm::kWmNearDistance.Set(wm::kWmSceneWord12.Get());

        const uint32_t pass = wm::kWmSceneWord16.Get();
        // The stored heading changes on even passes only; odd passes just add 1 degree to the view
        // below, so the picture trembles while it turns.
        if ((pass & 1) == 0) {
            turnArgument.Set(0);
            // The pass number is even here and serves as the byte offset, so pass 6 reads entry 3.
            // The low two bits mean -1, 0 or +1 degree, with 3 counted as 2.
            uint32_t turn = EmuMapRead16(kTurnTable + pass) & 3;
            if (turn == 3) turn = 2;
            int32_t heading = static_cast<int16_t>(wm::kWmSceneWord14.Get()) + static_cast<int32_t>(turn) - 1;
            // Keeps the stored heading in 0-359: 0 turned by -1 becomes 359, and 359 turned by +1
            // becomes 0.
            if (heading < 0) {
                heading += 360;
            } else if (heading >= 360) {
                heading -= 360;
            }
            wm::kWmSceneWord14.Set(static_cast<uint32_t>(heading));
        } else {
            turnArgument.Set(1);
        }
        uint32_t view = wm::kWmSceneWord14.Get() + turnArgument.Get();
        // The tremble can push a stored 359 to 360, so the view needs its own wrap.
        if (view >= 360) view -= 360;
        wm::kWmViewHeading.Set(view);
        wm::kWmSceneWord16.Set(pass + 1);

        WmUpdateAerialView();
        WmStreamMapTiles();
        WmAdvancePosition();
        WmAnimateTiles();
        WmWaitFrameTick();

        const uint32_t level = wm::kWmSceneWord1A.Get(), target = wm::kWmSceneWord1C.Get();
        // A level lasts four passes. Start, target and step are all multiples of 0x40, so the word
        // lands exactly on its target and does not swing around it.
        if (level > target) {
            wm::kWmSceneWord1A.Set(level - 0x40);
        } else if (level < target) {
            wm::kWmSceneWord1A.Set(level + 0x40);
        }
        const uint32_t brightness = High(wm::kWmSceneWord1A);
        // Whole brightness 0 is shown as 0x80, forced blank, which is also the loop's end signal.
        // The first pass gives 0x0140, level 1, so the loop cannot end at once.
        shown = brightness == 0 ? 0x80 : brightness;
        EmuMapWrite8(kDisplayControl, shown);
    } while (shown != 0x80);

    EmuMapWrite8(kHdmaEnable, 0);
    // Leaves the current brightness at 0 with a target of 15, so later brightness steps have a
    // fade-in to do.
    wm::kWmTargetBrightness.Set(15);
    wm::kWmBrightness.Set(0);
}

// Runs for exactly 128 passes, counted in kWmSceneWordA. Each pass moves three 8.8 words, draws
// the band's two edges from them into window 1 and then does the travel work of the cruise scene.
void WmRunShakeScene() {
    StartScene();
    wram::kFieldRandomIndex.Set(0x40);
    Native([] { NFldSetScreenMode(13); });
    WmHideSceneSprites();
    // The low byte is the left edge and the high byte the right one, so 0x0001 means left 1, right
    // 0: an empty window on every line until the edges are drawn.
    FillWindowTables(0x0001);
    // Five colours: entries 11-15 of sprite palette 6 go to entries 1-5 of palette 2.
    CopyWords(wm::kWmPaletteWork + 0x1D6, wm::kWmPaletteWork + 0x142, 10);
    SetFlightPerspective(0x7370);
    wm::kWmNearDistance.Set(0x3000);
    wm::kWmFarDistance.Set(0xFFFF);
    WmUpdateAerialView();
    wm::kWmSpeed.Set(0x0200);
    // Bit 3 of the HDMA flags tells the two opcodes apart: set for 0xF3, clear for 0xF5.
    const bool first = (wm::kWmHdmaFlags.Get() & 8) != 0;
    // Words 0, 2 and 4 are the band's top x, top line and bottom x. Over 128 passes the steps
    // below take them from 0xD0, 0x70, 0xF0 to 0x10, 0x40, 0x60, or from 0x20, 0xA0, 0x20 to 0xE0,
    // 0x20, 0x90, so none of them wraps.
    if (first) {
        wm::kWmMoveHeading.Set(60);
        wm::kWmSceneWord0.Set(0xD000);
        wm::kWmSceneWord2.Set(0x7000);
        wm::kWmSceneWord4.Set(0xF000);
    } else {
        wm::kWmMoveHeading.Set(310);
        wm::kWmSceneWord0.Set(0x2000);
        wm::kWmSceneWord2.Set(0xA000);
        wm::kWmSceneWord4.Set(0x2000);
    }
    wm::kWmSceneWord6.Set(0xE000);
    wm::kWmSceneWord8.Set(0);
    wm::kWmSceneWordA.Set(0x0080);
    EmuMapWrite8(kWindowMask12, 0);
    EmuMapWrite8(kWindowMask34, 0);
    EmuMapWrite8(kColourWindow, 0x30);
    EmuMapWrite8(kSubLayers, 0);
    EmuMapWrite8(kMainWindowMask, 0);
    EmuMapWrite8(kSubWindowMask, 0);
    EmuMapWrite8(kColourMathsControl, 0x20);
    EmuMapWrite8(kColourMathsLayers, 3);
    // Bits 5, 6 and 7 choose red, green and blue: these two writes give red 8, green 8, blue 15.
    // The loop rewrites red and green only, so blue stays at 15.
    EmuMapWrite8(kFixedColour, 0x68);
    EmuMapWrite8(kFixedColour, 0x8F);
    SecondLayerScroll();
    wm::kWmSceneNumber.Set(0x15);
    EmuMapWrite8(kBgMode, 7);
    PlaySoundEffect(0x51);
    wm::kWmViewFlags.Set(wm::kWmViewFlags.Get() | 0x20);
    // ORed in because bit 3 must survive: the loop tests it again on every pass.
    wm::kWmHdmaFlags.Set(wm::kWmHdmaFlags.Get() | 2);
    EnableInterrupts(0x81);
    Native(EmuDisableJoypadRead);
    WmWaitFrameTick();

    const EmuByte jitterIndex = wm::kWmSceneWord8.Low();
    const EmuByte jitter{wm::kWmSceneWord8.address + 1};
    do {
        EmuMapWrite8(kFixedColour, 0x60 | (RandomTable[wram::kFieldRandomIndex.Get()] & 0x0F));
        const bool variantF3 = (wm::kWmHdmaFlags.Get() & 8) != 0;
        if (variantF3) {
            wm::kWmSceneWord0.Set(wm::kWmSceneWord0.Get() - 0x0180);
            wm::kWmSceneWord2.Set(wm::kWmSceneWord2.Get() - 0x0060);
            wm::kWmSceneWord4.Set(wm::kWmSceneWord4.Get() - 0x0120);
        } else {
            wm::kWmSceneWord0.Set(wm::kWmSceneWord0.Get() + 0x0180);
            wm::kWmSceneWord2.Set(wm::kWmSceneWord2.Get() - 0x0100);
            wm::kWmSceneWord4.Set(wm::kWmSceneWord4.Get() + 0x00E0);
        }
        // Writing the whole word wraps the index at 256 and clears the jitter in the high byte,
        // which is filled in again just below.
        wm::kWmSceneWord8.Set((jitterIndex.Get() + 1) & 0xFF);
        uint32_t j = RandomTable[jitterIndex.Get()] & 3;
        if (j == 3) j = 0;
        jitter.Set(j);

        const uint32_t top = High(wm::kWmSceneWord0), bottom = High(wm::kWmSceneWord4);
        // With j = 2, top 0xCE and bottom 0xEE, the left edge runs from 204 to 235 and the right
        // edge from 208 to 241. The extra 1 keeps the foot three pixels wide even without jitter.
        EmuMapWrite8(wm::kWmArgs + 0, (top - j) & 0xFF);
        EmuMapWrite8(wm::kWmArgs + 1, High(wm::kWmSceneWord2));
        EmuMapWrite8(wm::kWmArgs + 2, (bottom - j - 1) & 0xFF);
        EmuMapWrite8(wm::kWmArgs + 3, High(wm::kWmSceneWord6));
        EmuMapWrite16(wm::kWmArgs + 8, 0);
        WmRasteriseWindowEdge();
        EmuMapWrite8(wm::kWmArgs + 0, (top + j) & 0xFF);
        EmuMapWrite8(wm::kWmArgs + 1, High(wm::kWmSceneWord2));
        EmuMapWrite8(wm::kWmArgs + 2, (bottom + j + 1) & 0xFF);
        EmuMapWrite8(wm::kWmArgs + 3, High(wm::kWmSceneWord6));
        // Only the low byte changes, selecting the right-edge column; the high byte is still the 0
        // written as a word before the first edge.
        EmuMapWrite8(wm::kWmArgs + 8, 1);
        WmRasteriseWindowEdge();

        WmUpdateObjects();
        WmBuildScreenSpritesClipped();
        WmAnimateTiles();
        WmAdvancePosition();
        WmStreamMapTiles();
        Native(NFldSetAerialCamera);

        const uint32_t left = (wm::kWmSceneWordA.Get() - 1) & 0xFFFF;
        wm::kWmSceneWordA.Set(left);
        // The last eight passes set targets 14, 12, down to 0. The target falls by two a pass,
        // hence the two brightness steps below.
        if (left < 8) wm::kWmTargetBrightness.Set(2 * (left & 0xFF));
        WmWaitFrameTick();
        WmStepBrightness();
        WmStepBrightness();
    } while (wm::kWmSceneWordA.Low().Get() != 0);

    EmuMapWrite8(kDisplayControl, 0x80);
    EmuMapWrite8(kHdmaEnable, 0);
    Native(EmuDisableJoypadRead);
}

// Needs no set-up of its own, since the shared body tells the opcodes apart by bit 3 of the HDMA
// flags.
void WmRunShakeSceneEntry() { WmRunShakeScene(); }

}  // extern "C"
