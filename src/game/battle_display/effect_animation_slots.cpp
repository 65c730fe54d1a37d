// Filling one animation slot for an effect: a target slot, a sprite-group slot, or a slot
// from a script address the caller gives. The three entries share one body that writes
// every field of the slot in the four slot blocks and makes the slot active last.
#include <cstdint>
#include <initializer_list>

#include "game/battle/battle_regs.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_effects.h"
#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

extern "C" {
uint8_t EffectSubjectCode = 0;
uint8_t FlbEffectSubjectFacing = 0;
FlbEffectAnchorPoints FlbEffectAnchors = {};
}

namespace {

constexpr uint32_t kBlockP = wram::kAnimSlotPlaneA;
constexpr uint32_t kBlockA = wram::kAnimSlotPlaneB;
constexpr uint32_t kBlockB = wram::kAnimSlotPlaneC;
constexpr uint32_t kBlockC = wram::kAnimSlotPlaneD;
constexpr uint32_t kSlotBytes = 16;
constexpr uint32_t kLastSlotOffset = 0x0540;  // slot 84

constexpr EmuWord kCurrentSlot = wram::kAnimCurrentSlot;
constexpr EmuByte kEffectNumber = wram::kBtlMode7Selector;  // the started row's byte 10
constexpr EmuByte kTargetCode = wram::kEffectPartySlot;
constexpr EmuByte kSubjectCode = wram::kActingMember;
constexpr EmuByte kListedTargets = wram::kSlotGroupsByOwner;
constexpr uint32_t kPartyFacing = wram::btl::kPartyNumberFlip;  // + party member
constexpr uint32_t kMonsterFacingA = wram::btl::kMonsterFlipA;  // + 2n
constexpr uint32_t kMonsterFacingB = wram::kMonsterFlip;        // + 2n

// The animation script table: 16-bit pointers into bank 0xE2.
constexpr uint32_t kScriptBank = 0xE2;
constexpr uint32_t kAnimationScriptTable = kEmuRomBase + (0xE207B2 - 0x800000);

// Direct page.
constexpr uint32_t kSubject = 0x02000010;
constexpr uint32_t kTarget = 0x02000012;
constexpr uint32_t kAnchorX = 0x02000014;
constexpr uint32_t kAnchorY = 0x02000016;
constexpr uint32_t kState = 0x0200001A;
constexpr uint32_t kStartDelay = 0x0200001C;
constexpr uint32_t kPosition = 0x02000022;   // word; then the script address's low word
constexpr uint32_t kAnimation = 0x02000024;  // word; then the script address's bank byte
constexpr uint32_t kScriptBankByte = 0x02000026;

uint8_t B(uint32_t a) { return EmuMapRead8(a); }
uint16_t W(uint32_t a) { return EmuMapRead16(a); }
void SetB(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }
void SetW(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }

bool g_saidSlotOffset = false;

// A slot offset past slot 84 or between two slots (a caller that found no slot to use, or
// the three-slot form on an extra slot) would write over the work RAM after the blocks.
bool SlotOffsetFits(uint32_t x) {
    if (x <= kLastSlotOffset && x % kSlotBytes == 0) return true;
    btl::LogOnce(g_saidSlotOffset, "effect slot set-up: slot offset outside the 85 animation slots, no slot written");
    return false;
}

void AdvanceStartDelay() { SetB(kStartDelay, B(kStartDelay) + wram::kSlotDelayStep.Get()); }

// Slot X becomes the current slot. A refused offset fills no slot, but the start delay still
// moves on by the step, as it does for a filled slot, so the slots started after it keep
// their spacing.
bool EnterSlot(uint32_t x) {
    if (SlotOffsetFits(x)) {
        kCurrentSlot.Set(x);
        return true;
    }
    AdvanceStartDelay();
    return false;
}

void ClearSlot(uint32_t x) {
    for (uint32_t k = 0; k < kSlotBytes; ++k)
        for (uint32_t block : {kBlockA, kBlockB, kBlockC, kBlockP}) SetB(block + x + k, 0);
}

// The facing of the current subject: a party member's flip byte, or a monster's two flip
// bytes against each other.
uint32_t SubjectFacing(uint32_t s) {
    if (!(s & 0x80)) return B(kPartyFacing + s);
    const uint32_t n2 = (2 * ((s & 0x0F) - 4)) & 0xFFFF;
    return B(kMonsterFacingA + n2) ^ B(kMonsterFacingB + n2) ^ 1;
}

// The fields of slot X from the 24-bit script address at direct page 0x22-0x24 (its bank
// still at 0x26), then the state byte; the caller's words 0x22 and 0x24 come back.
void CommonBody(uint32_t x, uint32_t keptPosition, uint32_t keptAnimation) {
    emu::Put<16>(emu::kX, x);
    SetB(kBlockC + x + 6, wram::kEffectSecondMask.Get() & 1);
    SetB(kBlockC + x + 7, 6);
    const uint32_t bank = B(kScriptBankByte);
    SetB(kAnimation, bank);
    SetB(kBlockA + x + 5, bank);
    const uint32_t script = EmuLongToAddress(W(kPosition), bank);
    SetB(kBlockA + x + 6, (EmuMapRead8(script) >> 4) + 1);
    SetB(kBlockA + x + 7, B(kStartDelay));
    AdvanceStartDelay();
    SetB(kBlockA + x + 8, 0);
    SetB(kBlockA + x + 9, 0x40);
    SetB(kBlockA + x + 10, B(kSubject));
    SetB(kBlockA + x + 11, B(kTarget));

    BFxTargetAnchorPosition();
    const uint16_t targetX = W(kAnchorX), targetY = W(kAnchorY);
    SetW(kBlockB + x + 4, targetX);
    SetW(kBlockA + x + 12, targetX);
    SetW(kBlockB + x + 6, targetY);
    SetW(kBlockA + x + 14, targetY);
    FlbEffectAnchors.targetX = targetX;
    FlbEffectAnchors.targetY = targetY;

    emu::Put<16>(emu::kX, x);
    BFxSubjectAnchorPosition();
    const uint16_t subjectX = W(kAnchorX), subjectY = W(kAnchorY);
    SetW(kBlockB + x + 0, subjectX);
    SetW(kBlockB + x + 2, subjectY);
    FlbEffectAnchors.subjectX = subjectX;
    FlbEffectAnchors.subjectY = subjectY;
    SetB(kBlockB + x + 8, 0x30);

    BAnimCurrentSubject();
    emu::Put<16>(emu::kX, x);
    SetB(kBlockB + x + 9, (SubjectFacing(B(kSubject)) & 1) << 6);

    const uint32_t target = B(kTarget);
    if (target & 0x80) {
        const uint32_t n2 = (2 * ((target & 0x7F) - 4)) & 0xFFFF;
        SetB(kBlockC + x + 4, EmuMapRead8(wram::kMonsterWidthCells + n2));
        SetB(kBlockC + x + 5, EmuMapRead8(wram::kMonsterHeightCells + n2));
    } else {
        SetB(kBlockC + x + 4, 2);
        SetB(kBlockC + x + 5, 3);
    }
    SetB(kBlockB + x + 15, 1);
    SetB(kBlockA + x + 0, B(kState));

    SetW(kAnimation, keptAnimation);
    SetW(kPosition, keptPosition);
}

// The first two entries: the script of the animation number in word 0x24 from the table
// (bit 15 of the number drops out of the doubled index).
void TableBody(uint32_t x) {
    SetB(kScriptBankByte, kScriptBank);
    if (!EnterSlot(x)) return;
    const uint32_t position = W(kPosition), animation = W(kAnimation);
    BFxClearAnimSlot();
    SetW(kBlockA + x + 1, position);
    const uint32_t script = EmuMapRead16(kAnimationScriptTable + ((2 * animation) & 0xFFFF));
    SetW(kPosition, script);
    SetW(kBlockA + x + 3, script + 2);
    CommonBody(x, position, animation);
}

}  // namespace

extern "C" {

void BFxStartTargetSlot() {
    // The head's writes do not use the slot offset: they are made even for a refused one, so
    // the stamp still counts every target slot of the effect.
    const uint32_t x = emu::Get<16>(emu::kX);
    wram::kEffectSlotStamp.Set(wram::kEffectSlotStamp.Get() + 8);
    SetB(kSubject, kSubjectCode.Get());
    uint32_t target = kTargetCode.Get();
    if (kListedTargets.Get() == 0 && target >= 4) target |= 0x80;
    SetB(kTarget, target);
    SetB(kState, 1);
    TableBody(x);
}

void BFxStartSpriteGroupSlot() {
    const uint32_t x = (emu::Get<16>(emu::kX) + (kEffectNumber.Get() == 0x18 ? 0x60 : 0x10)) & 0xFFFF;
    wram::kEffectSecondMask.Set(0xFFFF);
    SetB(kTarget, kTargetCode.Get());
    wram::kSlotDelayStep.Set(8);
    SetB(kState, 3);
    TableBody(x);
}

void BFxLoadEffectLayout() {
    const uint32_t x = emu::Get<16>(emu::kX);
    wram::kEffectSecondMask.Set(0xFFFF);
    wram::kEffectTargetMask.Word().Set(0);
    SetB(kTarget, kTargetCode.Get());
    wram::kSlotDelayStep.Set(0);
    SetB(kState, 1);
    SetB(kStartDelay, 1);
    if (!EnterSlot(x)) return;
    const uint32_t position = W(kPosition), address = W(kAnimation);
    BFxClearAnimSlot();
    SetW(kBlockA + x + 1, position);
    SetW(kPosition, address);
    SetW(kBlockA + x + 3, address + 2);
    CommonBody(x, position, address);
}

void BFxClearAnimSlot() {
    const uint32_t x = kCurrentSlot.Get();
    if (!SlotOffsetFits(x)) return;
    ClearSlot(x);
}

}  // extern "C"
