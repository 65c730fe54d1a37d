// Monsters that have left the battle vanish from the screen: a red ramp, a sound, 32 frames
// of darkening, then the shown mask follows the battle's. Also the slot flag mask.
#include <cstdint>

#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_frame_loop.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "game/battle_display/battle_screen_data.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "native/battle_figures.h"
#include "native/monster_tints.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

constexpr uint32_t kMonsterSlots = 6;
constexpr uint32_t kPresent = wram::kMonsterBitSet.address;  // kept by the battle logic
constexpr uint32_t kShown = wram::kArrangementShown.address;
constexpr uint32_t kMayVanish = wram::kMonsterFigureMask.address;
constexpr uint32_t kTargetSource = wram::kMonsterBitSetB.address;
constexpr uint32_t kTargetMask = wram::kMonsterDisplayMask.address;
constexpr uint32_t kSpecialFormation = 0x02006255;
constexpr uint32_t kMonochrome = wram::kMonochrome.address;
constexpr uint32_t kVanishStarted = wram::kShownMaskRule.address;

constexpr uint32_t kDisplayFlags = wram::kMonsterDisplayFlags;  // two bytes a slot
constexpr uint32_t kMonsterX = wram::kMonsterScreenX;
constexpr uint32_t kSlotFlags = wram::kMonsterFlagBytes;

// Sprite palette 3 (row 11 of the work palette) and the ramp it gets for a vanish.
constexpr uint32_t kVanishPalette = 0x02007F34;
constexpr uint16_t kVanishColours[16] = {0x318C, 0x0401, 0x7C1F, 0x741D, 0x6419, 0x5C17, 0x5415, 0x4C13,
                                         0x4411, 0x3C0F, 0x340D, 0x2C0B, 0x2409, 0x1C07, 0x1405, 0x0C03};
constexpr uint32_t kVanishFrames = 32;
constexpr uint32_t kVanishSound = 0x2D;
constexpr uint32_t kPaletteThreePriorityThree = 0x36;

// Direct page.
constexpr uint32_t kMask = 0x02000010;
constexpr uint32_t kMaskShift = 0x02000012;
constexpr uint32_t kLastX = 0x02000014;
constexpr uint32_t kBlendRed = 0x02000014;
constexpr uint32_t kBlendGreen = 0x02000016;
constexpr uint32_t kBlendBlue = 0x02000018;
constexpr uint32_t kBlendAmounts[] = {kBlendRed, kBlendGreen, kBlendBlue};
constexpr uint32_t kGreyFirst = 0x02000018;
constexpr uint32_t kGreyEnd = 0x0200001A;
constexpr uint32_t kFlagMask = 0x02000024;

void InitFigureTables(uint32_t value, uint32_t a) {
    EmuMapWrite16(kMask, value);
    emu::Put<16>(emu::kA, a);
    BAnimInitFigureTables();
}

void Vanish(uint32_t mask) {
    EmuMapWrite8(kVanishStarted, 0);
    BGfxWaitFrame();
    BFxClearTextBuffers();
    BGfxClearTextBufferB();
    BGfxUploadTextBuffer();
    BFxSaveDisplayFlags();
    for (uint32_t i = 0; i < 16; ++i) EmuMapWrite16(kVanishPalette + 2 * i, kVanishColours[i]);
    if (EmuMapRead8(kMonochrome)) {
        EmuMapWrite16(kGreyFirst, 0x0160);
        EmuMapWrite16(kGreyEnd, 0x0180);
        BAnimScalePalette();
    }
    InitFigureTables(0x0202, 0x10);
    EmuMapWrite8(kMask, mask);
    EmuMapWrite8(kMaskShift, mask);
    for (uint32_t s = 0; s < kMonsterSlots; ++s) {
        const uint32_t bits = EmuMapRead8(kMaskShift);
        EmuMapWrite8(kMaskShift, bits >> 1);
        if (!(bits & 1)) continue;
        const uint32_t flags = kDisplayFlags + 2 * s;
        EmuMapWrite8(flags, (EmuMapRead8(flags) & 0xC1) | kPaletteThreePriorityThree);
        EmuMapWrite8(flags + 1, 1);
        EmuMapWrite8(kLastX, EmuMapRead8(kMonsterX + 2 * s));
    }
    EmuMapWrite8(kMask, EmuMapRead8(kLastX));
    emu::Put<8>(emu::kA, kVanishSound);
    BAnimRequestSoundEffect();
    for (uint32_t f = 0; f < kVanishFrames; ++f) {
        BGfxWaitFrame();
        BGfxStepVanishPalette();
    }
    EmuMapWrite8(kShown, EmuMapRead8(kPresent));
    BGfxWaitFrame();
    BGfxWaitFrame();
    InitFigureTables(0, 0);
    BFxRestoreDisplayFlags();
    BGfxRedrawOnChange();
}

}  // namespace

extern "C" {

void BGfxRunMonsterVanish() {
    EmuMapWrite8(kTargetMask, EmuMapRead8(kSpecialFormation) ? 0 : EmuMapRead8(kTargetSource) ^ 0xFF);
    const uint32_t mask = (EmuMapRead8(kPresent) ^ 0xFF) & EmuMapRead8(kShown) & EmuMapRead8(kMayVanish);
    if (mask) Vanish(mask);
    // A monster that joined the battle is shown at once.
    if (EmuMapRead8(kShown) != EmuMapRead8(kPresent)) EmuMapWrite8(kShown, EmuMapRead8(kShown) | EmuMapRead8(kPresent));
    emu::CallNative(NBtlSetMonsterAttributes);
}

void BGfxStepVanishPalette() {
    emu::Put<16>(emu::kY, 0);
    emu::Put<16>(emu::kX, 16);
    // An amount of 1 for each field: only the low five bits count.
    for (uint32_t a : kBlendAmounts) EmuMapWrite16(a, 0x00E1);
    BAnimPrepareBlend();
    emu::CallNative(NBtlFlashFlaggedMonstersRed);
    for (uint32_t y = 0; y < 32; y += 2) {
        emu::Put<16>(emu::kY, y);
        emu::Put<16>(emu::kA, EmuMapRead16(kVanishPalette + y));
        BAnimBlendColour();
        EmuMapWrite16(kVanishPalette + y, emu::Get<16>(emu::kA));
    }
    emu::Put<16>(emu::kA, 0);
}

void BGfxMonsterFlagMask() {
    uint32_t mask = 0;
    for (uint32_t s = 0; s < kMonsterSlots; ++s) {
        const uint32_t flag = EmuMapRead8(kSlotFlags + 2 * s);
        // The flag enters at bit 7 through the carry; after six slots slot s sits at bit s + 2.
        mask = ((flag & 1) << 7) | (((flag >> 1) | mask) >> 1);
        EmuMapWrite8(kFlagMask, mask);
    }
    mask >>= 2;
    EmuMapWrite8(kFlagMask, mask);
    emu::Put<8>(emu::kA, mask);
    emu::Put<16>(emu::kX, 2 * kMonsterSlots);
}

}  // extern "C"
