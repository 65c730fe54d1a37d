// One battle effect played from its action record to its end: the target, layer and
// sprite-group slots started from the record's three combatant masks and the effect row,
// the effect routine run once, the slots trimmed and played, the screen put back to rest.
#include <cstdint>
#include <initializer_list>

#include "game/battle_display/battle_animation_player.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "game/battle_display/display_command_record.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "render/battle_effect_state.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

constexpr uint32_t kCombatants = 10;
constexpr uint32_t kPartyMembers = 4;
constexpr uint16_t kNoTargetLoop = 0x8111;
constexpr uint16_t kNoSpriteGroup = 0xFFFF;
constexpr uint16_t kSideFormFirst = 0x7FFF;
constexpr uint8_t kMarkerValue = 3;
constexpr uint16_t kMarkerPosition = 0x0101;
constexpr uint16_t kThirdMaskPosition = 0x0202;
constexpr uint16_t kMarkerAnimation = 0x0042;
constexpr uint32_t kSideFormSlot = 0x0520;  // slot 82
constexpr uint32_t kSlotStep = 0x10;

// Offset of combatant c's first slot (index c AND 0x0F; entries 12-15 are never reached).
constexpr uint16_t kCombatantSlots[16] = {0x0000, 0x0080, 0x0100, 0x0180, 0x0200, 0x0280, 0x0300, 0x0380,
                                          0x0400, 0x0480, 0x0500, 0x0580, 0x0000, 0x0000, 0xFFFF, 0xFFFF};

constexpr EmuByte kEffectNumber = wram::kBtlMode7Selector;  // the started row's byte 10
constexpr EmuByte kTargetCode = wram::kEffectPartySlot;
constexpr EmuByte kSubjectCode = wram::kActingMember;
constexpr EmuByte kSecondMaskMonsters = wram::kMonstersAlwaysDrawn;
constexpr uint32_t kThirdAndTargetMasks = wram::kEffectThirdMask.address;  // four bytes

// Direct page.
constexpr uint32_t kSubject = 0x02000010;
constexpr EmuWord kFirstMask{0x02000012};  // then the target code
constexpr uint32_t kStartDelay = 0x0200001C;
constexpr uint32_t kPosition = 0x02000022;
constexpr uint32_t kAnimation = 0x02000024;
using display_record::ActionByte;

// A record packs a mask in two bytes: the first byte's low nibble (party bits) shifted up
// four in 8 bits, the second byte above it; the caller shifts the word back down.
uint32_t PackedMask(uint32_t y) { return (ActionByte(y) << 4 & 0xFF) | ActionByte(y + 1) << 8; }

void StartTargetSlot(uint32_t x, uint32_t position, uint32_t animation) {
    EmuMapWrite16(kPosition, position);
    EmuMapWrite16(kAnimation, animation);
    emu::Push<16>(kFirstMask.Get());
    emu::Put<16>(emu::kX, x);
    BFxStartTargetSlots();
    kFirstMask.Set(emu::PullRaw<16>());
}

bool TargetLoopSkipped() {
    const uint16_t animation = wram::kEffectTargetAnimation.Get();
    if (animation == kNoTargetLoop) return true;
    return EmuMapRead32(kThirdAndTargetMasks) == 0 && (animation & 0x8000);
}

// The three mask words move right by one bit as one chain through the carry: the bit
// leaving one word enters the top of the next, the carry found enters the first.
void ShiftMasks() {
    for (uint32_t address : {kFirstMask.address, wram::kEffectSecondMask.address, wram::kEffectThirdMask.address}) {
        emu::At(address + 1);
        emu::RorMem<8>();
        emu::At(address);
        emu::RorMem<8>();
    }
}

void StartTargets() {
    for (uint32_t i = wram::kTargetLoopCombatant.Get(); i < kCombatants; i = wram::kTargetLoopCombatant.Get()) {
        kTargetCode.Set(i);
        const uint32_t x = kCombatantSlots[i & 0x0F];
        if (wram::kFollowUpEffect.Get() == 0 && i < kPartyMembers && ActionByte(10 + i) == kMarkerValue)
            StartTargetSlot(x, kMarkerPosition, kMarkerAnimation);
        else if (wram::kEffectThirdMask.Get() & 1)
            StartTargetSlot(x, kThirdMaskPosition, kMarkerAnimation);
        else if (kFirstMask.Get() & 1)
            StartTargetSlot(x, wram::kTargetLayerPosition.Get(), wram::kEffectTargetAnimation.Get());
        ShiftMasks();
        wram::kTargetLoopCombatant.Set(i + 1);
    }
}

void StartSpriteGroup() {
    const uint16_t group = wram::kEffectSpriteGroupAnimation.Get();
    if (group == kNoSpriteGroup) return;
    if (group >= kSideFormFirst) {
        BAnimCurrentSubject();
        BFxPickEffectTarget();
        kTargetCode.Set(EmuMapRead8(kFirstMask.address));
        EmuMapWrite8(kStartDelay, 1);
        emu::Put<16>(emu::kX, kSideFormSlot);
        EmuMapWrite16(kPosition, wram::kSpriteGroupPosition.Get());
        EmuMapWrite16(kAnimation, group & 0x7FFF);
        BFxStartTargetSlots();
        return;
    }
    EmuMapWrite8(kStartDelay, 1);
    EmuMapWrite16(kPosition, wram::kSpriteGroupPosition.Get());
    EmuMapWrite16(kAnimation, group);
    BAnimCurrentSubject();
    uint32_t x = kCombatantSlots[EmuMapRead8(kSubject) & 0x0F];
    const uint32_t effect = kEffectNumber.Get() & 0x7F;
    const uint32_t count = effect == 0x12 ? 3 : effect == 0x11 ? 6 : 1;
    for (uint32_t k = 0; k < count; ++k) {
        BFxPickEffectTarget();
        kTargetCode.Set(EmuMapRead8(kFirstMask.address));
        emu::Put<16>(emu::kX, x);
        BFxStartSpriteGroupSlot();
        x = (x + kSlotStep) & 0xFFFF;
    }
}

// The effect routine sees the third mask as the record holds it, times 16 (its top four
// bits lost), and the second mask as the record gave it.
void RunEffectRoutine() {
    wram::kEffectThirdMask.Set(PackedMask(6));
    emu::StackRel(0);
    wram::kEffectSecondMask.Set(emu::Mem<16>());
    wram::kSkipSlotTrim.Set(0);
    BGfxRunEffectCommand();
    wram::kEffectSecondMask.Set(emu::PullRaw<16>());
    wram::kEffectThirdMask.Set(emu::PullRaw<16>());
}

}  // namespace

extern "C" {

void BGfxPlayEffect() {
    emu::CallNative(NBtlBeginEffect);
    BFxSetUpEffect();
    BAnimPlay();
    BFxRestoreDisplayFlags();
    BFxFinishEffectDisplay();
    emu::CallNative(NBtlEndEffect);
}

void BFxSetUpEffect() {
    kFirstMask.Set(PackedMask(2) >> 4);
    wram::kEffectSecondMask.Set(PackedMask(4) >> 4);
    kSecondMaskMonsters.Set(ActionByte(5));
    wram::kEffectThirdMask.Set(PackedMask(6) >> 4);
    if (wram::kFollowUpEffect.Get() != 0) {
        wram::kEffectThirdMask.Set(0);
        wram::kEffectSecondMask.Set(0xFFFF);
    }

    emu::Push<16>(wram::kEffectThirdMask.Get());
    emu::Push<16>(wram::kEffectSecondMask.Get());
    BAnimCurrentSubject();
    const uint8_t subject = emu::Get<8>(emu::kA);
    kSubjectCode.Set(subject);
    EffectSubjectCode = subject;
    FlbEffectSubjectFacing = EmuMapRead8(wram::kMemberFacing.address + subject);

    wram::kTargetLoopCombatant.Set(0);
    EmuMapWrite8(kStartDelay, 1);
    wram::kEffectSlotStamp.Set(1);
    if (!TargetLoopSkipped()) StartTargets();
    BFxStartLayerSlots();
    StartSpriteGroup();
    RunEffectRoutine();
    BFxFinishEffectSetUp();
    BFxCopyBattlePalette();
}

}  // extern "C"
