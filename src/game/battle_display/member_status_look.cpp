// The status look of one party member a frame: the sprite palette's base colours back,
// then a grey or blue tint of the whole figure, a fixed colour pair or a pulsing colour.
#include "game/battle_display/battle_frame_steps.h"
#include "game/battle_display/party_battle_figures.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "render/char_sheets.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

constexpr uint32_t kMemberBytes = 32;
constexpr uint32_t kBaseColourBytes = 24;  // colours 0-11
constexpr uint32_t kTintColours = 11;      // colours 1-11
constexpr uint32_t kColour1 = 2;

constexpr uint16_t kGreyColours[kTintColours] = {0x0842, 0x6B5A, 0x18C6, 0x4210, 0x294A, 0x6B5A,
                                                 0x4E73, 0x6318, 0x3DEF, 0x4E73, 0x294A};
constexpr uint16_t kBlueColours[kTintColours] = {0x44C6, 0x7FFF, 0x3C60, 0x7EF7, 0x7DAD, 0x7FFF,
                                                 0x7F18, 0x7E52, 0x7D8C, 0x7E52, 0x7D29};

constexpr uint8_t kCountdownStep = 2;
constexpr uint8_t kCountdownLook = 5;

// The working copy of the member's four status bytes.
constexpr uint32_t kStatusCopy = wram::btl::kPoseLoaderParams;

enum class Look { Fixed, ByFrame };
struct LookRule {
    uint32_t byte;  // of the four status bytes
    uint8_t bit;
    Look kind;
    uint8_t look;
};
// First match wins.
constexpr LookRule kLooks[] = {
    {0, 0x04, Look::Fixed, 0},   {0, 0x02, Look::Fixed, 1},   {1, 0x10, Look::Fixed, 2},
    {2, 0x80, Look::ByFrame, 0}, {2, 0x40, Look::ByFrame, 1}, {2, 0x20, Look::ByFrame, 2},
    {2, 0x10, Look::ByFrame, 7}, {2, 0x08, Look::ByFrame, 3}, {2, 0x04, Look::ByFrame, 4},
};

void WriteColours(uint32_t y, const uint16_t (&colours)[kTintColours]) {
    for (uint32_t i = 0; i < kTintColours; ++i)
        EmuMapWrite16(wram::kMemberSpritePalette + kColour1 + y + 2 * i, colours[i]);
}

// Y = 32 x slot and A = look, as the look routines take them.
void CallLook(void (*routine)(), uint32_t y, uint8_t look) {
    emu::Put<16>(emu::kY, y);
    emu::Put<16>(emu::kA, look);
    routine();
}

// The tint or look of the member's status bytes.
void ApplyStatusLook(uint32_t slot, uint32_t y) {
    EmuMapWrite16(kStatusCopy, EmuMapRead16(wram::kPartyStatusRowBitsA + y));
    EmuMapWrite16(kStatusCopy + 2, EmuMapRead16(wram::kPartyStatusRowBitsA + 2 + y));
    if (EmuMapRead8(kStatusCopy) & 0x40) {
        GfxApplySheetGreyTone(static_cast<int>(slot));
        WriteColours(y, kGreyColours);
        return;
    }
    // A blue figure can still show one of the looks below.
    if (EmuMapRead8(kStatusCopy + 3) & 0x02) {
        GfxApplySheetBlueTone(static_cast<int>(slot));
        WriteColours(y, kBlueColours);
    }
    for (const LookRule& r : kLooks) {
        if ((EmuMapRead8(kStatusCopy + r.byte) & r.bit) == 0) continue;
        CallLook(r.kind == Look::Fixed ? BGfxSetFigureStatusColours : BGfxTintFigureByFrame, y, r.look);
        return;
    }
}

}  // namespace

extern "C" {

void BGfxUpdateMemberStatusLook() {
    const uint32_t slot = (wram::btl::kBattleFramePhase.Get() + 1) & 3;
    const uint32_t y = kMemberBytes * slot;
    emu::Put<16>(emu::kY, y);
    for (uint32_t i = 0; i < kBaseColourBytes; ++i)
        EmuMapWrite8(wram::kMemberSpritePalette + y + i, EmuMapRead8(wram::kMemberBaseColours + y + i));
    const EmuByte countdown{wram::kFigureModeByte + y};
    if (countdown.Get() != 0) {
        const uint8_t left = static_cast<uint8_t>(countdown.Get() - kCountdownStep);
        countdown.Set(left);
        if (left == 0) wram::kWipeLock.Set(0);
        CallLook(BGfxTintFigureByWipe, y, kCountdownLook);
    } else {
        ApplyStatusLook(slot, y);
    }
    GfxEndCharacterTint(static_cast<int>(slot));
}

}  // extern "C"
