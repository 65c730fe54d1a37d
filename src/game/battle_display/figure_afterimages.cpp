// Figure afterimages: copies of a figure's first slot that run its animation a few frames
// behind it, so that they trail the figure, and the number of slots the per-frame
// composition draws for each figure.
#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

// Direct page.
constexpr uint32_t kSelection = 0x02000012;  // word; its high byte 0x13 takes the carry
constexpr uint32_t kCopiesLeft = 0x02000014;
constexpr uint32_t kLayerNumber = 0x0200001A;
constexpr uint32_t kSource = 0x0200001E;  // word
constexpr uint32_t kCopies = 0x02000022;
constexpr uint32_t kCombatantOffset = 0x02000024;  // word
constexpr uint32_t kLag = 0x02000026;
constexpr uint32_t kLagCopy = 0x02000028;

constexpr uint32_t kSlotBytes = 16;
constexpr uint32_t kCombatantBytes = 0x80;
constexpr uint32_t kCombatants = 10;
constexpr uint32_t kLastSlot = 0x540;
// The slot planes a copy takes; the sprite record is left to the composition.
constexpr uint32_t kCopiedPlanes[] = {wram::kAnimSlotPlaneB, wram::kAnimSlotPlaneC, wram::kAnimSlotPlaneD};
constexpr uint32_t kLayerNumberField = wram::kAnimSlotVar09;
constexpr uint32_t kEffectSprite = 0x520;  // slot 82; 83 and 84 follow
// Byte 11 of the control record: the figure's second actor byte, put back over byte 10.
constexpr uint32_t kSecondActor = wram::kAnimSlotPlaneB + 11;

// By the number of targets (0 to 6): copies made and layers drawn.
constexpr uint8_t kCopiesByTargets[7] = {0, 5, 2, 1, 1, 0, 0};
constexpr uint8_t kLayersByTargets[7] = {1, 6, 3, 2, 2, 1, 1};

constexpr uint32_t kWindowModeAfterimages = 6;

void CopySlot(uint32_t from, uint32_t to) {
    for (uint32_t plane : kCopiedPlanes)
        for (uint32_t i = 0; i < kSlotBytes; ++i) EmuMapWrite8(plane + to + i, EmuMapRead8(plane + from + i));
}

// The copies of the combatant whose first slot is at `x`: answers the carry of the last
// countdown addition.
bool MakeCopies(uint32_t x, uint32_t copies) {
    EmuMapWrite8(kCopiesLeft, copies);
    EmuMapWrite8(kLayerNumber, 1);
    bool carry = false;
    do {
        if (x + kSlotBytes > kLastSlot) {
            static bool said = false;
            btl::LogOnce(said, "afterimage copies would run past the last animation slot: stopped");
            break;
        }
        EmuMapWrite16(kSource, x);
        CopySlot(x, x + kSlotBytes);
        EmuMapWrite8(kLayerNumberField + x + kSlotBytes, EmuMapRead8(kLayerNumber));
        EmuMapWrite8(kLayerNumber, (EmuMapRead8(kLayerNumber) + 1) & 0xFF);
        const uint32_t wait = EmuMapRead8(wram::kAnimSlotWait + x) + EmuMapRead8(kLagCopy);
        EmuMapWrite8(wram::kAnimSlotWait + x + kSlotBytes, wait & 0xFF);
        carry = wait > 0xFF;
        x += kSlotBytes;
        EmuMapWrite8(kCopiesLeft, (EmuMapRead8(kCopiesLeft) - 1) & 0xFF);
    } while (EmuMapRead8(kCopiesLeft) != 0);
    emu::Put<16>(emu::kX, x);
    return carry;
}

// One bit right through the carry, from byte 0x13 down to 0x02006051.
constexpr uint32_t kRotated[] = {kSelection + 1, kSelection, wram::kEffectThirdMask.address + 1, wram::kEffectThirdMask.address};

void RotateMasks(bool carry) {
    for (uint32_t at : kRotated) {
        const uint32_t v = EmuMapRead8(at);
        EmuMapWrite8(at, (v >> 1) | (carry ? 0x80 : 0));
        carry = (v & 1) != 0;
    }
}

void LagCopiesLayers(uint32_t lag, uint32_t copies, uint32_t layers) {
    EmuMapWrite8(kLag, lag);
    emu::Put<8>(emu::kA, copies);
    BGfxMakeFigureAfterimages();
    emu::Put<8>(emu::kA, layers);
    BGfxSetFigureLayerCount();
}

}  // namespace

extern "C" {

void BGfxMakeFigureAfterimages() {
    const uint32_t copies = emu::Get<8>(emu::kA);
    EmuMapWrite8(kCopies, copies);
    EmuMapWrite8(kLagCopy, EmuMapRead8(kLag));
    const uint32_t party = (wram::kEffectPartyTargets.Get() << 4) & 0xFF;
    EmuMapWrite16(kSelection, (party | wram::kEffectMonsterTargets.Get() << 8) >> 4);
    const uint32_t spared = wram::kEffectThirdMask.Get();
    wram::kEffectThirdMask.Set(spared >> 4);
    bool carry = (spared & 0x08) != 0;
    if (copies == 0) {
        // A zero count would wrap to 256 copies, far past the figure's slots.
        static bool said = false;
        btl::LogOnce(said, "afterimages asked with no copies: none made");
    }
    for (uint32_t k = 0; k < kCombatants; ++k) {
        const uint32_t x = kCombatantBytes * k;
        EmuMapWrite16(kCombatantOffset, x);
        if (copies != 0 && (wram::kEffectThirdMask.Get() & 1) == 0 && (EmuMapRead8(kSelection) & 1) != 0)
            carry = MakeCopies(x, copies);
        else if (k != 0)
            carry = false;
        RotateMasks(carry);
    }
    EmuMapWrite16(kCombatantOffset, kCombatantBytes * kCombatants);
    emu::Put<16>(emu::kX, kCombatantBytes * kCombatants);
    emu::Put<16>(emu::kA, 0);
}

void BGfxSetFigureLayerCount() {
    const uint32_t count = emu::Get<8>(emu::kA);
    wram::kPartySlotCount.Set(count);
    wram::kMonsterSlotCount.Set(count);
}

void BGfxSetTwoFigureLayers() {
    emu::Put<8>(emu::kA, 2);
    BGfxSetFigureLayerCount();
}

void BGfxAddAfterimagesByTargets() {
    EmuMapWrite8(kLag, emu::Get<8>(emu::kA));
    uint32_t n = 0;
    for (uint32_t bits = wram::kEffectPartyTargets.Get() | wram::kEffectMonsterTargets.Get() << 8; bits != 0; bits &= bits - 1) ++n;
    if (n > 6) n = 6;
    wram::kBtlWindowRequest.Set(kWindowModeAfterimages);
    if (kCopiesByTargets[n] != 0) {
        emu::PushReg<16>(emu::kX);
        emu::Put<8>(emu::kA, kCopiesByTargets[n]);
        BGfxMakeFigureAfterimages();
        emu::Pull<16>(emu::kX);
    }
    emu::Put<8>(emu::kA, kLayersByTargets[n]);
    BGfxSetFigureLayerCount();
}

void BGfxAddAfterimagesByTargetsLag8() {
    emu::Put<8>(emu::kA, 8);
    BGfxAddAfterimagesByTargets();
}

void BGfxAddAfterimages5Lag6() { LagCopiesLayers(6, 5, 6); }

void BGfxAddAfterimages3NoLag() {
    LagCopiesLayers(0, 3, 4);
    BGfxBlendPreset01x12();
}

void BGfxAddAfterimages5NoLag() {
    wram::kFigureEffectCounter.Set((wram::kFigureEffectCounter.Get() + 1) & 0xFF);
    LagCopiesLayers(0, 5, 6);
}

void BGfxAddAfterimages3() {
    LagCopiesLayers(emu::Get<8>(emu::kA), 3, 4);
    BGfxBlendPreset02x10();
}

void BGfxAddAfterimages3Lag3() {
    emu::Put<8>(emu::kA, 3);
    BGfxAddAfterimages3();
}

void BGfxAddAfterimages7Lag1() {
    BGfxBlendPreset02x10();
    LagCopiesLayers(1, 7, 8);
}

void BGfxAddAfterimages5() { LagCopiesLayers(emu::Get<8>(emu::kA), 5, 6); }

void BGfxCopyEffectSpriteSlot() {
    EmuMapWrite8(kLayerNumberField + kEffectSprite, 0);
    CopySlot(kEffectSprite, kEffectSprite + kSlotBytes);
    CopySlot(kEffectSprite, kEffectSprite + 2 * kSlotBytes);
    const uint32_t second = kLayerNumberField + kEffectSprite + kSlotBytes;
    EmuMapWrite8(second, (EmuMapRead8(second) + 1) & 0xFF);
    EmuMapWrite8(kLayerNumberField + kEffectSprite + 2 * kSlotBytes, 2);
}

void BGfxResetPartyFigurePositions() {
    for (uint32_t p = 0; p < 4; ++p) {
        const uint32_t x = kCombatantBytes * p;
        EmuMapWrite8(wram::kAnimSlotActor + x, EmuMapRead8(kSecondActor + x));
        EmuMapWrite16(wram::kAnimSlotFromX + x, EmuMapRead16(wram::kAnimSlotToX + x));
        EmuMapWrite16(wram::kAnimSlotFromY + x, EmuMapRead16(wram::kAnimSlotToY + x));
    }
    BGfxSetTwoFigureLayers();
}

}  // extern "C"
