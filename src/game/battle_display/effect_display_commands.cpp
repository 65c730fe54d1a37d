// Display commands that show a battle action as an effect of the magic effect table: over
// the combatants the action record lists slot by slot (commands 9 and 21: target, layer
// and sprite-group animations, the effect routine, played to their end), or from the
// record's own effect (command 12, which also marks the subject party member).
#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle_display/battle_animation_player.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "game/battle_display/display_command_record.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

using emu::kA;
using emu::kX;

namespace {

namespace dp = wram::btl;

// Direct page.
constexpr uint32_t kSubject = 0x02000010;
constexpr uint32_t kMaskWord = 0x02000012;  // combined target mask, later the target code
constexpr uint32_t kStartDelay = 0x0200001C;
constexpr uint32_t kPosition = 0x02000022;
constexpr uint32_t kAnimation = 0x02000024;

constexpr uint32_t kTargetSlots = 10;  // record bytes 0-9: party slots 0-3, monster slots 4-9
constexpr uint32_t kPartyMembers = 4;
constexpr uint32_t kMemberRecordBytes = 32;
constexpr uint32_t kMarkerBytes = 10;    // record bytes 10-13: one per party member
constexpr uint8_t kMarkerValue = 3;
constexpr uint32_t kSecondMaskLow = 14;  // record bytes 14, 15: command 9's effect mask
constexpr uint32_t kSecondMaskHigh = 15;
constexpr uint16_t kMarkerPosition = 0x0101;
constexpr uint16_t kMarkerAnimation = 0x0048;
constexpr uint32_t kLayer1Slot = 0x0500;  // slot 80
constexpr uint32_t kLayer2Slot = 0x0510;  // slot 81
constexpr uint16_t kNoSpriteGroup = 0xFFFF;

// Command 12's operand 1 that plays an extra row, and the rows it plays: 280 for a party
// subject, 295 for a monster.
constexpr uint8_t kExtraRowOperand = 22;
constexpr uint16_t kPartyExtraRow = 0x1068;
constexpr uint16_t kMonsterExtraRow = 0x1149;
constexpr uint8_t kNoMemberFlag = 0xFF;

// Target slot s's bit: slots 0-3 in the low byte (the party mask), 4-9 in the high byte.
constexpr uint16_t kTargetBitTable[kTargetSlots] = {0x0001, 0x0002, 0x0004, 0x0008, 0x0100,
                                                   0x0200, 0x0400, 0x0800, 0x1000, 0x2000};
// A combatant's first animation slot offset, by value AND 0x0F.
constexpr uint16_t kFigureOffsetTable[16] = {0x0000, 0x0080, 0x0100, 0x0180, 0x0200, 0x0280, 0x0300, 0x0380,
                                             0x0400, 0x0480, 0x0500, 0x0580, 0x0000, 0x0000, 0xFFFF, 0xFFFF};
// The subject member's effect flag, by command 12's operand 1.
constexpr uint8_t kMemberFlagTable[] = {
    0x0B, 0x0B, 0x09, 0x0B, 0x0B, 0x0B, 0x0B, 0x0B, 0x0B, 0x0B, 0x0B, 0x0B, 0x0B, 0x0B,
    0x0B, 0x0B, 0x0B, 0x0B, 0x0B, 0x0B, 0x0B, 0x0B, 0x0B, 0x0B, 0x0B, 0x09, 0x09, 0x0B,
    0x0B, 0x00, 0x0B, 0x0B, 0x0B, 0x0B, 0x0B, 0x0B, 0x0B, 0x0B, 0x0B, 0x0B, 0x0B,
};
constexpr uint32_t kMemberFlagEntries = sizeof kMemberFlagTable;
static_assert(kMemberFlagEntries == 41, "operands 0 to 40");

enum class Command { TargetEffect, SubjectEffect };

uint8_t RecordByte(uint32_t y) { return display_record::ActionByte(y); }
// A combatant number as the slot start routines take it: monsters with bit 7 set.
uint8_t AsCode(uint32_t combatant) { return static_cast<uint8_t>(combatant >= kPartyMembers ? combatant | 0x80 : combatant); }
void Raise(EmuByte b) { b.Set(b.Get() + 1); }

// The party and monster target masks and the converted target byte of each listed slot.
void BuildTargetMasks(Command command) {
    BFxSaveDisplayFlags();
    if (command == Command::SubjectEffect) Raise(wram::kAlternateSubjectMode);
    Raise(wram::kSlotGroupsByOwner);
    wram::kEffectPartyTargets.Set(0);
    wram::kEffectMonsterTargets.Set(0);
    for (uint32_t s = 0; s < kTargetSlots; ++s) {
        uint8_t b = RecordByte(s);
        if (!(b & 0x80)) {
            wram::kEffectPartyTargets.Set(wram::kEffectPartyTargets.Get() | (kTargetBitTable[s] & 0xFF));
            wram::kEffectMonsterTargets.Set(wram::kEffectMonsterTargets.Get() | kTargetBitTable[s] >> 8);
            b = static_cast<uint8_t>(b < kPartyMembers ? b | 0x80 : b - 4);
        }
        EmuMapWrite8(wram::kSlotGroupOwners + s, b);
    }
}

void StartMagicRow(uint16_t base, uint32_t row) {
    dp::kEffectRowBase.Set(base);
    emu::Put<16>(kA, row);
    BFxStartMagicLayout();
}

// The combined mask: party in bits 0-3, monsters in bits 4-9.
uint16_t CombinedMask() {
    const uint16_t mask = static_cast<uint16_t>(wram::kEffectPartyTargets.Get() + 16 * wram::kEffectMonsterTargets.Get());
    EmuMapWrite16(kMaskWord, mask);
    return mask;
}

void PrepareTargetLoop() {
    wram::kTargetLoopCombatant.Set(0);
    EmuMapWrite8(kStartDelay, 1);
    wram::kEffectSlotStamp.Set(1);
}

// No target animation when the effect parameters are all 0 and the row has none.
bool TargetLoopSkipped() {
    return wram::kEffectThirdMask.Get() == 0 && EmuMapRead16(wram::kEffectTargetMask.address) == 0 &&
           (wram::kEffectTargetAnimation.Get() & 0x8000) != 0;
}

// One target animation at slot offset X: the mask word kept around the slot start.
void StartTarget(uint32_t x, uint16_t position, uint16_t animation) {
    emu::Push<16>(EmuMapRead16(kMaskWord));
    wram::kEffectSecondMask.Set(1);
    EmuMapWrite16(kPosition, position);
    EmuMapWrite16(kAnimation, animation);
    emu::Put<16>(kX, x);
    BFxStartTargetSlots();
    EmuMapWrite16(kMaskWord, emu::PullRaw<16>());
}

// The target animations of the ten listed slots: a party member's marker where its marker
// byte asks for one, else the row's target animation where the mask names the slot.
void StartTargetAnimations(Command command) {
    do {
        const uint32_t i = wram::kTargetLoopCombatant.Get();
        if (command == Command::TargetEffect) wram::kActingMember.Set(AsCode(i));
        const uint8_t listed = RecordByte(i);
        wram::kEffectPartySlot.Set(AsCode(listed));
        const uint32_t x = kFigureOffsetTable[i & 0x0F];
        const bool marker = command == Command::TargetEffect
                                ? i < kPartyMembers && RecordByte(kMarkerBytes + i) == kMarkerValue
                                : wram::kFollowUpEffect.Get() == 0 && listed < kPartyMembers &&
                                      RecordByte(kMarkerBytes + listed) == kMarkerValue;
        if (marker)
            StartTarget(x, kMarkerPosition, kMarkerAnimation);
        else if (EmuMapRead16(kMaskWord) & 1)
            StartTarget(x, wram::kTargetLayerPosition.Get(), wram::kEffectTargetAnimation.Get());
        emu::At(kMaskWord);
        emu::RorMem<16>();
        Raise(wram::kTargetLoopCombatant);
    } while (wram::kTargetLoopCombatant.Get() != kTargetSlots);
}

void StartLayerSlot(EmuWord animation, EmuWord position, uint32_t slot, uint8_t bit) {
    if (animation.Get() & 0x8000) return;
    BFxPickListedTarget();
    wram::kEffectPartySlot.Set(EmuMapRead8(kMaskWord));
    EmuMapWrite8(kStartDelay, 1);
    EmuMapWrite16(kPosition, position.Get());
    EmuMapWrite16(kAnimation, animation.Get());
    emu::Put<16>(kX, slot);
    BFxStartTargetSlots();
    EmuMapWrite8(wram::kAnimSlotMode + slot, EmuMapRead8(wram::kAnimSlotMode + slot) | bit);
}

// The sprite group on the first listed combatant (or the alternate subject); with none
// listed, on the combatant record byte 9 names.
void StartSpriteGroup() {
    if (wram::kEffectSpriteGroupAnimation.Get() == kNoSpriteGroup) return;
    EmuMapWrite8(kStartDelay, 1);
    EmuMapWrite16(kPosition, wram::kSpriteGroupPosition.Get());
    EmuMapWrite16(kAnimation, wram::kEffectSpriteGroupAnimation.Get());
    uint32_t v = RecordByte(kTargetSlots - 1);
    EmuMapWrite8(kSubject, v);
    for (uint32_t i = 0; i < kTargetSlots; ++i) {
        const uint8_t listed = RecordByte(i);
        if (listed & 0x80) continue;
        wram::kEffectPartySlot.Set(AsCode(listed));
        if (wram::kAlternateSubjectMode.Get() != 0) {
            BAnimCurrentSubject();
            v = EmuMapRead8(kSubject);
        } else {
            v = AsCode(i);
            EmuMapWrite8(kSubject, v);
        }
        break;
    }
    // A record with no listed slot gives the offset 0xFFFF for 0xFF: the slot start refuses it.
    emu::Put<16>(kX, kFigureOffsetTable[v & 0x0F]);
    emu::Put<16>(kA, 0);
    BFxStartSpriteGroupSlot();
}

// The end of commands 9 and 21: layer and sprite-group slots, the effect routine with the
// kept mask, playback to the end, the screen back at rest, the next action record.
void FinishEffect(uint16_t keptMask) {
    StartLayerSlot(wram::kEffectLayer1Animation, wram::kLayer1Position, kLayer1Slot, 1);
    StartLayerSlot(wram::kEffectLayer2Animation, wram::kLayer2Position, kLayer2Slot, 2);
    StartSpriteGroup();
    wram::kEffectThirdMask.Set(0);
    wram::kEffectSecondMask.Set(keptMask);
    wram::kSkipSlotTrim.Set(0);
    BGfxRunEffectCommand();
    wram::kEffectSecondMask.Set(keptMask);
    wram::kEffectThirdMask.Set(0);
    BFxFinishEffectSetUp();
    BFxCopyBattlePalette();
    BAnimPlay();
    BFxRestoreDisplayFlags();
    BFxFinishEffectDisplay();
    wram::kSlotGroupsByOwner.Set(0);
    wram::kAlternateSubjectMode.Set(0);
    BGfxNextActionRecord();
}

bool g_saidMemberFlag = false;

}  // namespace

extern "C" {

void BGfxShowTargetEffect() {
    BuildTargetMasks(Command::TargetEffect);
    BFxResetEffectFlags();
    StartMagicRow(0, display_record::Operand(2));
    CombinedMask();
    const uint16_t kept = static_cast<uint16_t>((RecordByte(kSecondMaskLow) & 0x0F) + 16 * RecordByte(kSecondMaskHigh));
    wram::kEffectSecondMask.Set(kept);
    wram::kMonstersAlwaysDrawn.Set(RecordByte(kSecondMaskHigh));
    PrepareTargetLoop();
    if (!TargetLoopSkipped()) StartTargetAnimations(Command::TargetEffect);
    FinishEffect(kept);
}

void BGfxShowSubjectEffect() {
    BuildTargetMasks(Command::SubjectEffect);
    BFxPickListedTarget();
    BFxResetEffectFlags();
    StartMagicRow(0, display_record::Operand(2));
    const uint16_t kept = CombinedMask();
    BFxPickListedTarget();
    PrepareTargetLoop();
    if (!TargetLoopSkipped()) StartTargetAnimations(Command::SubjectEffect);
    BAnimCurrentSubject();
    // Only a party member has an effect flag byte; a record naming another combatant
    // without the monster bit would reach past the four member records.
    const uint8_t subject = EmuMapRead8(kSubject);
    if (subject < kPartyMembers) EmuMapWrite8(wram::kMemberEffectFlags + kMemberRecordBytes * subject, 0);
    FinishEffect(kept);
}

void BGfxShowRecordEffect() {
    BGfxBeginRecordEffect();
    BGfxStepPartyFigures();
    const uint8_t subject = RecordByte(1);
    const uint8_t flag = display_record::Operand(1);
    if (flag == kExtraRowOperand) {
        StartMagicRow(subject < kPartyMembers ? kPartyExtraRow : kMonsterExtraRow, 0);
        BGfxPlayEffect();
    }
    if (subject >= kPartyMembers || flag == kNoMemberFlag) return;
    // The table has an entry for operands 0-40 only; a larger one would read past it.
    if (flag >= kMemberFlagEntries) {
        btl::LogOnce(g_saidMemberFlag, "record effect: member flag operand past the table, no flag set");
        return;
    }
    EmuMapWrite8(wram::kMemberEffectFlags + kMemberRecordBytes * subject, kMemberFlagTable[flag]);
}

void BGfxBeginRecordEffect() {
    wram::kSingleSlotAfterFigures.Set(0);
    BFxSaveDisplayFlags();
    BGfxFetchScriptParams();
    BGfxStartEffect();
    BFxResetEffectFlags();
}

}  // extern "C"
