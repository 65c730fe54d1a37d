// Display command 6: one attack step. The step kind of command byte 1 chooses one of 39
// short sequences of step routines, effect players and the main attack animation; whatever
// the kind, the step consumes one action display record.
#include <cstdint>

#include "game/battle/targeting.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_frame_loop.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "game/battle_display/battle_screen_setup.h"
#include "game/battle_display/display_command_record.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "native/battle_native.h"
#include "native/flb_effects.h"
#include "render/monster_image.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

using emu::kA;
using emu::kX;
using emu::kY;

namespace {

namespace dp = wram::btl;

// Display command bytes.
constexpr uint32_t kStepKind = 1;
constexpr uint32_t kParamP = 2;
constexpr uint32_t kParamQ = 3;
constexpr uint8_t kNoStep = 0x80;
// Action record bytes.
constexpr uint32_t kRecordFlags = 0;
constexpr uint32_t kRecordSubject = 1;
constexpr uint8_t kMonsterSubject = 0x80;
constexpr uint8_t kEndAfterPrepare = 0x40;  // kind 37
constexpr uint8_t kNoLeadAnimation = 0x10;  // kinds 12, 16, 19
constexpr uint8_t kSkipFlagBit = 0x02;      // kind 22

constexpr uint32_t kEffectRecordBytes = 15;
constexpr uint32_t kPartyMembers = 4;
constexpr uint32_t kMemberRecordBytes = 32;

// 0xE29CAA: one byte per weapon animation index (bit 7: the main attack animation; bits
// 0-3 and 4-6: step animation choices).
constexpr uint32_t kWeaponAnimByteTable = 0x08629CAA;
// 0xE29DBA: record offsets of special steps, 0xFFFF for none.
constexpr uint32_t kSpecialStepEffectTable = 0x08629DBA;
// An entry with this value has no effect to play, so kind 1 skips it but still puts the display
// flags back.
constexpr uint16_t kNoSpecialEffect = 0xFFFF;
constexpr uint8_t kFirstSpecialStep = 0xE0;
constexpr uint32_t kDefaultSpecialStep = 224;

// Backgrounds that an attack step may not change (1), indexed by the background number.
constexpr uint8_t kBackgroundLockTable[] = {
    0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1,  // 0-15
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,  // 16-31
    1, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0,  // 32-47
    0, 0, 1, 1, 1, 1, 1, 1,                          // 48-55
};
constexpr uint32_t kLockedBackgrounds = sizeof kBackgroundLockTable;
constexpr uint8_t kKeepBackground = 0xFF;

constexpr uint8_t kNudgingFigure = 4;  // figure record byte 19 while the member is nudged
constexpr int kNudgeFrames = 6;
constexpr uint8_t kNudgeActor = 13;  // kind 36 looks for this member

bool IsMonsterSubject() { return display_record::ActionByte(kRecordFlags) & kMonsterSubject; }
// P and Q are read from the command record anew at each call. Kinds 8 and 38 rewrite these bytes,
// so a value needed after such a write must be taken beforehand.
uint8_t P() { return display_record::Operand(kParamP); }
uint8_t Q() { return display_record::Operand(kParamQ); }

bool HasData() {
    // Carry comes back set when any of record bytes 2-11 is non-zero. The test overwrites A and Y,
    // so register arguments have to be loaded after it.
    BFxRecordHasData();
    return emu::Carry();
}
// True when the empty-record check played the fallback effect itself: the kind ends there.
bool EmptyRecordPlayed() {
    // Carry is clear only for an empty record with a party subject. By then the step is prepared,
    // effect 282 played, the step counted and the flags restored, so the caller must not count it
    // again. An empty record of a monster is only prepared and the kind goes on.
    BFxPlayEmptyRecordEffect();
    return !emu::Carry();
}
void Anim(uint8_t k) {
    // For the length of this animation the record's first target word also stands in the second
    // one, which is put back afterwards. Code that follows therefore still finds the original
    // bytes 4 and 5.
    emu::LoadImm<16>(kA, k);
    BFxPlayStepAnimation();
}
void PlainAnim(uint8_t k) {
    // The plain form leaves the second target word alone and does not raise the follow-up effect
    // counter.
    emu::LoadImm<16>(kA, k);
    BFxPlayStepAnimationPlain();
}
void Effect(uint16_t number) {
    // X takes a byte offset, not an effect number: 282 becomes 282 x 15 = 4230.
    emu::LoadImm<16>(kX, number * kEffectRecordBytes);
    BFxPlayEffectByOffset();
}
void LoadAndPlay(uint16_t base, uint8_t argument) {
    // Unlike Effect, this neither starts the effect for its subject nor resets the effect flags,
    // so callers run BFxPrepareStep first. The argument goes to BFxStartMagicLayout in A, where
    // Effect passes zero.
    dp::kEffectRowBase.Set(base * kEffectRecordBytes);
    emu::Put<16>(kA, argument);
    BFxStartMagicLayout();
    BGfxPlayEffect();
}
// BFxRunAttackStep zeroes this counter before each dispatch, so a raise does not carry over into
// the next step.
void RaiseAltSetCopy() { wram::kAttackAltSetCopy.Set(static_cast<uint8_t>(wram::kAttackAltSetCopy.Get() + 1)); }
// A lead animation is played unless the record's flags forbid it or name a monster.
bool LeadAnimationAllowed() { return !(display_record::ActionByte(kRecordFlags) & (kNoLeadAnimation | kMonsterSubject)); }

void Kind0() {
    emu::LoadImm<16>(kX, 0);
    emu::LoadImm<16>(kA, 0);
    BFxPlayAttackAnimation();
}

void Kind1() {
    BFxPrepareStep();
    if (!IsMonsterSubject()) {
        Effect(282);
        BFxCountSubjectStep();
    }
    if (HasData()) {
        const uint8_t p = P();
        // P from 0xE0 up picks entries 0-31, so 0xE5 reads entry 5. Any lower P reads entry 224,
        // at byte offset 448.
        const uint32_t i = p >= kFirstSpecialStep ? p - kFirstSpecialStep : kDefaultSpecialStep;
        const uint16_t offset = static_cast<uint16_t>(EmuMapRead8(kSpecialStepEffectTable + 2 * i) |
                                                      EmuMapRead8(kSpecialStepEffectTable + 2 * i + 1) << 8);
        if (offset != kNoSpecialEffect) {
            BFxResetEffectFlags();
            dp::kEffectRowBase.Set(offset);
            emu::LoadImm<16>(kA, 0);
            BFxStartMagicLayout();
            BGfxPlayEffect();
        }
    }
    BFxRestoreDisplayFlags();
}

void Kind3() {
    BFxPrepareStep();
    Anim(0);
    BFxCountSubjectStep();
}

void Kind4() {
    BFxPrepareStep();
    Anim(1);
    BFxCountSubjectStep();
}

void Kind5() {
    BFxPrepareStep();
    // A monster skips the empty-record check altogether and goes to effect 405. A party member
    // with an empty record gets there too, after the fallback effect has already played; only one
    // with data plays animation 2.
    if (!IsMonsterSubject() && !EmptyRecordPlayed()) {
        Anim(2);
        BFxPrepareStep();
        return;
    }
    BFxPrepareStep();
    Effect(405);
}

void Kind6() {
    BFxPrepareStep();
    if (IsMonsterSubject()) return;
    if (EmptyRecordPlayed()) return;
    BAnimCurrentSubject();
    const uint32_t flag = wram::kFigureStepMarks.address + (dp::kSlotArgument.Get() & 3);
    // While this mark is non-zero, StartPartySubject keeps the member's step direction instead of
    // copying its facing, so the direction holds through all three parts of the sequence.
    if (wram::kFigureMarksHeld.Get() == 0) EmuMapWrite8(flag, static_cast<uint8_t>(EmuMapRead8(flag) + 1));
    Anim(14);
    BFxPlayAttackAnimation();
    Anim(15);
    // The mark is zeroed, not counted down, which also drops steps counted before this one.
    if (wram::kFigureMarksHeld.Get() == 0) EmuMapWrite8(flag, 0);
    BFxPrepareStep();
}

void Kind7() {
    BFxPrepareStep();
    // With the layer files held, the lead animation and its step count are left out and only the
    // target masks are fetched again before the effect starts.
    if (wram::kFlbLayerFilesHeld.Get() != 0) {
        if (!HasData()) return;
        BGfxFetchScriptParams();
    } else {
        BFxClearSubjectEffectFlag();
        Anim(3);
        BFxCountSubjectStep();
        if (!HasData()) return;
    }
    BGfxStartEffect();
    dp::kEffectRowBase.Set(85 * kEffectRecordBytes);
    // P with bit 7 set plays no layout, though the row base has already been moved to 85 x 15 =
    // 1275.
    if (P() & 0x80) return;
    emu::Put<16>(kA, P());
    BFxStartMagicLayout();
    BGfxPlayEffect();
    BFxRestoreDisplayFlags();
}

void Kind8() {
    BFxPrepareStep();
    // The index is P + 1 in eight bits, so 0xFF wraps to entry 0.
    const uint8_t i = static_cast<uint8_t>(P() + 1);
    const uint8_t v = EmuMapRead8(kWeaponAnimByteTable + i);
    if (!(v & 0x80)) {
        // The low four bits choose among animations 20-35: a table byte of 0x05 gives animation
        // 25, which is effect 317.
        Anim(static_cast<uint8_t>(20 + (v & 0x0F)));
        BFxCountSubjectStep();
        return;
    }
    // The main attack animation is entered with the command record itself changed: P cleared and Q
    // holding the weapon index. That index was worked out from P earlier, as P is lost here.
    EmuMapWrite8(display_record::Address(kParamP), 0);
    EmuMapWrite8(display_record::Address(kParamQ), i);
    BFxPlayAttackAnimation();
}

void Kind9() {
    BFxPrepareStep();
    if (EmptyRecordPlayed()) return;
    BFxPrepareStep();
    LoadAndPlay(328, P());
    BFxRestoreDisplayFlags();
    BFxCountSubjectStep();
}

void Kind10() {
    BFxPrepareStep();
    Anim(4);
    // The lead animation plays even for an empty record; only the effect rows from 93 on need
    // data.
    if (HasData()) {
        LoadAndPlay(93, P());
        BFxRestoreDisplayFlags();
    }
    BFxCountSubjectStep();
    BFxClearSubjectEffectFlag();
}

void Kind11() {
    BFxPrepareStep();
    if (IsMonsterSubject()) return;
    Anim(5);
    BFxCountSubjectStep();
}

void Kind12() {
    BFxPrepareStep();
    if (LeadAnimationAllowed()) {
        Anim(40);
        BFxCountSubjectStep();
    }
    if (!HasData()) return;
    BFxPlayMagicStep();
}

void Kind13() {
    RaiseAltSetCopy();
    BFxPrepareStep();
    PlainAnim(37);
    BFxCountSubjectStep();
}

void Kind14() {
    if (EmptyRecordPlayed()) return;
    // No separate preparation is needed here, because the step animation saves the flags, fetches
    // the target masks and starts the effect itself.
    PlainAnim(57);
    BFxCountSubjectStep();
}

void Kind15() {
    BFxPrepareStep();
    Effect(282);
    if (IsMonsterSubject()) return;
    // A summon is a command 15 that the targeting set-up rewrote into command 25.
    BtlRemappedCommandFlag != 0 ? BFxPlaySummonStep() : BFxPlayMagicStep();
    // Cleared once used, so the next kind 15 plays as magic unless the flag is raised again.
    BtlRemappedCommandFlag = 0;
    BFxResetEffectTileLayers();
    BFxCountSubjectStep();
    BFxRestoreDisplayFlags();
}

void Kind16() {
    RaiseAltSetCopy();
    BFxPrepareStep();
    if (LeadAnimationAllowed()) {
        Anim(6);
        BFxCountSubjectStep();
    }
    if (!HasData()) return;
    BFxPlayMagicStep();
}

void Kind17() {
    BFxPrepareStep();
    if (EmptyRecordPlayed()) return;
    PlainAnim(38);
    BFxCountSubjectStep();
}

// Kinds 18, 21, 30 and 31 play nothing, but BFxRunAttackStep still ends the effect and resets the
// monster image after them.
void Nothing() {}

void Kind19() {
    BFxPrepareStep();
    // The lock table covers the backgrounds the game has; any number past it is not locked.
    const uint8_t background = wram::kBattleLand.Get();
    // The range test must come before the table read, which has only 56 entries.
    const bool locked = background < kLockedBackgrounds && kBackgroundLockTable[background] != 0;
    if (!locked && Q() != kKeepBackground) {
        emu::Put<16>(kA, Q());
        BGfxFadeChangeBackground();
    }
    Kind16();
}

constexpr uint32_t kNudgeHalf = 16;
constexpr uint8_t kArrangementMask = 3;  // codes above 3 carry flags in their upper bits

void WaitKeepingArgument() {
    // The distance per frame is kept in the slot argument, so it is saved across the wait; a
    // changed value would bend the rest of the movement.
    const uint16_t kept = dp::kSlotArgument.Word().Get();
    BGfxWaitFrame();
    dp::kSlotArgument.Word().Set(kept);
}

// Kind 20: the subject member steps 12 units one way over six frames, the other way the
// next time.
void Kind20() {
    BAnimCurrentSubject();
    const uint8_t subject = dp::kSlotArgument.Get();
    if (subject >= kMonsterSubject) {
        BGfxWaitFrame();
        return;
    }
    const uint32_t m = subject & 3;  // a party subject is a member 0-3
    // Arrangement 3 and member 2 give index 14, a step of -2 when the flag turns on, and index 30,
    // a step of 2, when it turns off. Six frames make -12 and then +12. Arrangement 2 has only
    // zeros, so the frames pass without movement.
    const uint32_t i = (wram::kArrangementCode.Get() & kArrangementMask) * 4 + m;
    const uint32_t flag = wram::kMemberNudgeFlag + kMemberRecordBytes * m;
    const uint8_t flipped = EmuMapRead8(flag) ^ 1;
    EmuMapWrite8(flag, flipped);
    const int8_t d = ArrangementNudgeTable[(flipped & 1) ? i : kNudgeHalf + i];
    // The sign is extended to 16 bits so that the wrapping addition below can move left: -2
    // becomes 0xFFFE, and 0x0064 + 0xFFFE gives 0x0062.
    dp::kSlotArgument.Word().Set(static_cast<uint16_t>(static_cast<int16_t>(d)));
    const uint32_t figure = kMemberRecordBytes * m;
    EmuMapWrite8(wram::kPartyFigureRowB + figure, kNudgingFigure);
    for (int f = 0; f < kNudgeFrames; ++f) {
        WaitKeepingArgument();
        const uint32_t x = wram::kPartyFigureSourceX + figure;
        EmuMapWrite16(x, static_cast<uint16_t>(EmuMapRead16(x) + dp::kSlotArgument.Word().Get()));
    }
    EmuMapWrite8(wram::kPartyFigureRowB + figure, 0);
    BGfxWaitFrame();
}

void Kind22() {
    wram::kAnimSkipFlag.Set(display_record::ActionByte(kRecordFlags) & kSkipFlagBit);
    BGfxStartEffect();
    if (IsMonsterSubject()) {
        // A monster's animation depends on the second target word, while a party member's depends
        // on the first.
        Anim((display_record::ActionByte(4) | display_record::ActionByte(5)) ? 9 : 11);
    } else if ((display_record::ActionByte(2) | display_record::ActionByte(3)) == 0) {
        Anim(10);
    } else {
        emu::Put<8>(kA, display_record::ActionByte(kRecordSubject));
        emu::CallNative(NBtlHandItemCode);
        const uint8_t v = EmuMapRead8(kWeaponAnimByteTable + emu::Get<16>(kX));
        // Bits 4-6 choose animations 43-50, with bit 7 masked off: a byte of 0x30 gives 43 + 3 =
        // 46.
        Anim(static_cast<uint8_t>(43 + ((v & 0x7F) >> 4)));
    }
    BFxCountSubjectStep();
}

void Kind24() {
    if (EmptyRecordPlayed()) return;
    Anim(36);
    BFxCountSubjectStep();
}

void Kind26() {
    if (EmptyRecordPlayed()) return;
    BFxPrepareStep();
    Effect(282);
    Anim(39);
    BFxCountSubjectStep();
}

void Kind27() {
    if (EmptyRecordPlayed()) return;
    Anim(7);
    BFxCountSubjectStep();
}

void Kind28() {
    if (EmptyRecordPlayed()) return;
    PlainAnim(52);
    BFxCountSubjectStep();
}

void Kind29() {
    // From 0x86 up both animation 42 and the magic step play and the step is counted. Below that
    // only one of them plays, chosen by the second target word, and nothing is counted.
    if (P() >= 0x86) {
        Anim(42);
        BFxPlayMagicStep();
        BFxCountSubjectStep();
        return;
    }
    if (display_record::ActionByte(4) | display_record::ActionByte(5)) {
        BFxPlayMagicStep();
    } else {
        Anim(42);
    }
}

void Kind32() {
    BFxPrepareStep();
    Anim(56);
    BFxCountSubjectStep();
}

// Kind 33: the target cursor armed with two random timers of 128-255; the native cursor
// routine drives it from here on.
void Kind33() {
    dp::kRouletteStarted.Set(0);
    dp::kRouletteStopping.Set(0);
    dp::kRoulettePartyMask.Set(0);
    dp::kRouletteMonsterMask.Set(0);
    BAnimRandom();
    // Both timers get the same draw: a random byte of 0x2B becomes 0xAB, or 171.
    const uint8_t r = static_cast<uint8_t>((emu::Get<8>(kA) & 0x7F) + 0x80);
    dp::kRouletteRover.Set(r);
    dp::kRouletteStartDelay.Set(r);
    dp::kRouletteActive.Set(static_cast<uint8_t>(dp::kRouletteActive.Get() + 1));
}

void Kind34() {
    // Raised before the animation, so that already plays with the marks held: while this is
    // non-zero, StartPartySubject sets no effect marks and BFxCountSubjectStep counts nothing.
    wram::kFigureMarksHeld.Set(static_cast<uint8_t>(wram::kFigureMarksHeld.Get() + 1));
    Anim(41);
}

void Kind35() {
    BFxPrepareStep();
    if (EmptyRecordPlayed()) return;
    Anim(53);
    BFxCountSubjectStep();
}

void Kind36() {
    BFxPrepareStep();
    if (!HasData()) {
        uint32_t n = 0;
        while (n < kPartyMembers && EmuMapRead8(wram::kMemberCharacter.address + kMemberRecordBytes * n) != kNudgeActor) ++n;
        if (n == kPartyMembers) return;
        // The member found is written into the record as its subject before the empty-record
        // check, whose preparation then works on the changed record. When no member matches, the
        // kind ends without an animation.
        EmuMapWrite8(display_record::ActionAddress(kRecordSubject), static_cast<uint8_t>(n));
    }
    if (EmptyRecordPlayed()) return;
    Anim(54);
}

void Kind37() {
    BFxPrepareStep();
    if (display_record::ActionByte(kRecordFlags) & kEndAfterPrepare) return;
    Anim(55);
    BFxCountSubjectStep();
}

void Kind38() {
    BFxPrepareStep();
    // Both bytes are copied first because the record is overwritten between the reads. P = 0x3F
    // and Q = 0x72 store the nibbles 15, 7 and 2, leave 0x30 and 0x51 in the record, and play
    // animation 13.
    const uint8_t p = P(), q = Q();
    EmuMapWrite8(wram::kStepNibbleParams, p & 0x0F);
    EmuMapWrite8(display_record::Address(kParamP), p & 0xF0);
    EmuMapWrite8(wram::kStepNibbleParams + 1, q >> 4);
    EmuMapWrite8(wram::kStepNibbleParams + 2, q & 0x0F);
    EmuMapWrite8(display_record::Address(kParamQ), 0x51);
    Anim((p & 0x0F) == 0x0F ? 13 : 12);
}

// The game's kind table, kinds 0 to 38.
void (*const kAttackStepKinds[])() = {
    Kind0,  Kind1,  BFxPlayMagicStep,  Kind3,  Kind4,  Kind5,   Kind6,   Kind7,             // 0-7
    Kind8,  Kind9,  Kind10,            Kind11, Kind12, Kind13,  Kind14,  Kind15,            // 8-15
    Kind16, Kind17, Nothing,           Kind19, Kind20, Nothing, Kind22,  BFxPlayMagicStep,  // 16-23
    Kind24, BFxPlaySummonStep, Kind26, Kind27, Kind28, Kind29,  Nothing, Nothing,           // 24-31
    Kind32, Kind33, Kind34,            Kind35, Kind36, Kind37,  Kind38,                     // 32-38
};
constexpr uint32_t kKinds = sizeof kAttackStepKinds / sizeof kAttackStepKinds[0];
static_assert(kKinds == 39);
constexpr uint32_t kFallbackKind = 29;

}  // namespace

extern "C" {

// Two halves of 16 steps, indexed by arrangement x 4 + member: the first taken when the
// member's nudge flag has just turned on, the second (the way back) when it turned off.
const int8_t ArrangementNudgeTable[32] = {
    2,  2,  2,  2,  -2, -2, -2, -2, 0, 0, 0, 0, 2,  2,  -2, -2,  //
    -2, -2, -2, -2, 2,  2,  2,  2,  0, 0, 0, 0, -2, -2, 2,  2,
};

void BFxDispatchAttackStep() {
    // X carries the kind doubled, so 38 means kind 19. A kind of 39 or more runs the sequence of
    // kind 29 instead of reading past the table.
    const uint32_t kind = emu::Get<16>(kX) >> 1;
    kAttackStepKinds[kind < kKinds ? kind : kFallbackKind]();
}

void BFxRunAttackStep() {
    BFxClearAnimSlots();
    wram::kAttackAltSetCopy.Set(0);
    emu::LoadImm<16>(kY, kStepKind);
    const uint8_t kind = display_record::Operand(kStepKind);
    emu::Put<8>(kA, kind);
    // A kind with bit 7 set skips the dispatch and the effect clean-up, yet the animation slots
    // have been cleared and the action record still advances.
    if (!(kind & kNoStep)) {
        emu::Put<16>(kX, static_cast<uint32_t>(kind) << 1);
        BFxDispatchAttackStep();
        GfxEndFlbEffect();
        GfxResetMonsterImage();
    }
    BGfxNextActionRecord();
}

}  // extern "C"
