// The main animation of one attack step: the swing played on the attacking figure and the
// hit at its target (a special hit for a party target's hit code), optionally the extra
// effect, all programmed into animation slots and played together; around it the figures'
// positions are saved and put back and the display is prepared and restored.
#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle_display/battle_animation_player.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_frame_loop.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "game/battle_display/display_command_record.h"
#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/battle_figures.h"
#include "native/battle_video.h"
#include "native/flb_effects.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

using emu::kA;
using emu::kX;

namespace {

namespace dp = wram::btl;

// Direct page: subject and target codes, the position routines' result words, the address
// of the animation being programmed (low word, bank) and the extra effect's layout address.
constexpr uint32_t kSubject = 0x02000010;
constexpr uint32_t kTarget = 0x02000012;
constexpr uint32_t kPositionX = 0x02000014;
constexpr uint32_t kPositionY = 0x02000016;
constexpr uint32_t kStartDelay = 0x0200001C;
constexpr uint32_t kAnimAddress = 0x02000022;
constexpr uint32_t kAnimAddressBank = 0x02000024;
// Shares its address with the animation's bank byte, so writing the layout word overwrites that
// bank. The extra effect is therefore programmed after the swing and the hit have used their
// animation address.
constexpr uint32_t kLayoutAddress = 0x02000024;
constexpr uint32_t kLayoutBank = 0x02000026;

// The battle animation table: 16-bit entries, animations and table both in bank 0xE2.
constexpr uint32_t kAnimBank = 0xE2;
// Entry n lies at 0x07B2 + 2n: the monster swing 0x62 is read at 0x0876, the extra effect 0x1A8 at
// 0x0B02.
constexpr uint32_t kAnimTable = 0x07B2;
constexpr uint32_t kMonsterSwing = 0x62;
constexpr uint32_t kExtraEffect = 0x1A8;  // its table entry names the extra effect's animation

// Slots are 16 bytes apart and a figure's slots begin at its table offset, so a hit in the
// target's own slots takes the second one and leaves the first to that figure's swing.
constexpr uint32_t kHitSlotStep = 0x10;
constexpr uint32_t kSharedHitSlot = 0x0500;
constexpr uint32_t kExtraSlot = 0x0510;
// The extra effect's bit is ORed into whatever mode its layout has set, while the other two values
// are stored whole.
constexpr uint32_t kOwnRunMode = 0x30, kSharedRunMode = 0x31, kExtraRunModeBit = 0x02;
constexpr uint32_t kSwingFlags = 0x60, kSpecialHitFlags = 0x40;
constexpr uint32_t kMirrorBit = 0x40;
constexpr uint32_t kSlotPalette = 6;

// Action record bytes.
constexpr uint32_t kRecordFlags = 0, kRecordHitA = 4, kRecordHitB = 5, kRecordGather = 6, kRecordHitCodes = 10;
constexpr uint32_t kAltSetBit = 0x01, kExtraEffectBit = 0x20;
// Display command bytes.
constexpr uint32_t kCommandHand = 2, kCommandLayout = 3;

// Weapon record bytes.
constexpr uint32_t kHitPicture = 3, kModeByte = 5, kHitParameter = 6;
constexpr uint32_t kOwnSlotMode = 0x80;
// Picture numbers from 0x60 up move by 0x200 when the alternate flag is set: 0x5F stays, 0x60
// becomes 0x260, whose table entry is at 0x0C72.
constexpr uint32_t kRaisedHitFrom = 0x60, kRaisedHitStep = 0x200;
constexpr uint32_t kNoHitParameter = 0x0D;

// Special hits 1-7 of a party target, by code - 1.
constexpr uint32_t kSpecialHits = 7;
constexpr uint8_t kSpecialHitAnimTable[kSpecialHits] = {0x45, 0x46, 0x48, 0x47, 0x40, 0x44, 0x43};
constexpr uint8_t kSpecialHitColourSetTable[kSpecialHits] = {2, 2, 1, 0, 0, 1, 3};
constexpr uint8_t kSpecialHitParamTable[kSpecialHits] = {0xA0, 0xA0, 0xA0, 0xA0, 0xA0, 0xA0, 0xA0};

// A 1 KB block of work RAM bank 0x7F sent to VRAM word 0x2400 before the pictures are set up.
constexpr uint32_t kBlankPageBytes = 0x0400, kBlankPageSource = 0xB400, kBlankPageBank = 0x7F, kBlankPageVram = 0x2400;
constexpr uint32_t kLingerFrames = 0x20;

// Named places under this routine's names.
constexpr EmuByte kAttackHitParam = wram::kEffectRowByte9Copy;
constexpr uint32_t kTargetHitCodes = wram::kPartyStatusRowsB;
constexpr uint32_t kSwingOrigin = wram::kCircleHalfWidths;  // word, then the hit's word
constexpr uint32_t kHitOrigin = kSwingOrigin + 2;
constexpr uint32_t kFigureSideFlag = wram::btl::kPartyNumberFlip;
constexpr uint32_t kCoordinateBlock = wram::kMonsterAnchorX;
constexpr uint32_t kCoordinateWords = 30;

bool g_saidFigure = false;
// Shared by SpecialHitCode and BFxSetUpSpecialHit, so a message from one also counts as said for
// the other.
bool g_saidSpecialHit = false;

uint8_t B(uint32_t a) { return EmuMapRead8(a); }
void SetB(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }
void SetW(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }
uint8_t WeaponByte(uint32_t i) { return B(wram::kWeaponAnimRecord + i); }

// The first slot of a figure; a figure past the table has none.
bool FigureSlot(uint32_t code, uint32_t& slot) {
    // Dropping bit 7 puts party members and monsters in one numbering: party member 2 gets slot
    // 0x0100, monster code 0x84 is figure 4 and gets 0x0200. On failure the caller's slot variable
    // is left unwritten, so the result must be tested first.
    const uint32_t figure = code & 0x7F;
    if (figure < kFigureSlotOffsetCount) {
        slot = FigureSlotOffsetTable[figure];
        return true;
    }
    btl::LogOnce(g_saidFigure, "main attack animation: figure without animation slots, its slot not programmed");
    return false;
}

// Monster codes count from 4 and the monster tables hold two bytes an entry: 0x84 gives offset 0,
// 0x86 gives 4.
uint32_t MonsterIndex2(uint32_t code) { return (2 * ((code & 0x0F) - 4)) & 0xFFFF; }

// Bit 0: the figure faces the other way.
uint32_t MirrorOf(uint32_t code) {
    if (!(code & 0x80)) return B(kFigureSideFlag + code) & 1;
    const uint32_t k2 = MonsterIndex2(code);
    // The final XOR inverts the result: a monster with neither flip bit set, or with both, answers
    // 1, and one with a single flip bit set answers 0.
    return (B(wram::kMonsterFlip + k2) ^ B(wram::btl::kMonsterFlipA + k2) ^ 1) & 1;
}

// The script of animation `number` from the table into slot x; the animation's address
// left at direct page 0x22-0x24 for the position routines.
void ProgramScript(uint32_t x, uint32_t number) {
    // Both the table offset and the address built from its entry stay within the bank. The two
    // header bytes come first, so the script proper starts at entry + 2.
    const uint32_t entry = EmuMapRead16(EmuLongToAddress((kAnimTable + 2 * number) & 0xFFFF, kAnimBank));
    // The position routines read header byte 1 through this address to pick their position mode,
    // so a slot's script has to be programmed before its positions.
    SetW(kAnimAddress, entry);
    SetB(kAnimAddressBank, kAnimBank);
    SetW(wram::kAnimSlotScriptAddr + x, (entry + 2) & 0xFFFF);
    SetB(wram::kAnimSlotScriptBank + x, kAnimBank);
    // The high four bits of header byte 0, plus one, give the frame time: a byte of 0x35 gives 4,
    // and the lowest possible result is 1.
    SetB(wram::kAnimSlotFrameTime + x, (B(EmuLongToAddress(entry, kAnimBank)) >> 4) + 1);
    SetB(wram::kAnimSprPass + x, 0);
    // When the weapon mode copies a slot, the two copies get this counter plus 2 and plus 4, so a
    // 1 still standing here gives 3 and 5.
    SetB(wram::kAnimSlotWait + x, 1);
    SetB(wram::kAnimSlotVar09 + x, 0);
}

// The fields both slots share after their script: flags, mirror, figures.
void SetFigureFields(uint32_t x, uint32_t flags, uint32_t mirror, uint32_t hand) {
    SetB(wram::kAnimSlotTileBase + x, flags);
    SetB(wram::kAnimSlotFlip + x, mirror);
    SetB(wram::kAnimSlotFacingXor + x, hand);
    SetB(wram::kAnimSlotFrameBase + x, 0);
    SetB(wram::kAnimSlotVarAB + x, 0);
    SetB(wram::kAnimSlotVar60 + x, 1);
    // MirrorSlot later reads these two codes back to decide whether a slot aimed at a party figure
    // turns round, so the direct page must still hold the real subject and target here.
    SetB(wram::kAnimSlotActor + x, B(kSubject));
    SetB(wram::kAnimSlotTarget + x, B(kTarget));
}

void OriginBytes(uint32_t x, uint32_t origin) {
    SetB(wram::kSlotB01 + x, B(origin));
    // The anchor routine multiplies this byte by 8 and subtracts it from y in the map row mode, so
    // 3 lifts the anchor by 24. It must be stored before the slot's positions are worked out.
    SetB(wram::kSlotB02 + x, B(origin + 1));
    SetB(wram::kAnimSlotPalette + x, kSlotPalette);
}

// A position routine run for slot x: its two result words into the slot's fields (and
// into its base when `base`).
void PositionInto(uint32_t x, void (*routine)(), uint32_t fieldX, uint32_t fieldY, bool base) {
    // The anchor routine finds the slot's own origin byte through X.
    emu::Put<16>(kX, x);
    routine();
    // Both position routines answer in the same two words, and the first of them doubles as the
    // subject/target selector on entry, so the results are taken out before another routine runs.
    const uint16_t h = EmuMapRead16(kPositionX), v = EmuMapRead16(kPositionY);
    SetW(fieldX + x, h);
    SetW(fieldY + x, v);
    // The swing takes its base from the subject and the hit takes its base from the target; each
    // slot still gets both end points.
    if (base) {
        SetW(wram::kAnimSlotX + x, h);
        SetW(wram::kAnimSlotY + x, v);
    }
}

// The subject's start position, offsets 0; the target's end position as the anchor.
void SubjectPosition(uint32_t x, bool base) {
    PositionInto(x, BFxSubjectAnchorPosition, wram::kAnimSlotFromX, wram::kAnimSlotFromY, base);
    SetW(wram::kAnimSlotOffsetX + x, 0);
    SetW(wram::kAnimSlotOffsetY + x, 0);
}
void TargetPosition(uint32_t x, bool base) {
    PositionInto(x, BFxTargetAnchorPosition, wram::kAnimSlotToX, wram::kAnimSlotToY, base);
}

void SetActor(int member, int facing) {
    // The native setter takes all three values at once, so the present state is read first and the
    // parts not meant to change are passed back. A negative member also keeps the old facing.
    const FlbEffectActorState kept = GfxFlbEffectActor();
    emu::CallNative([&] { GfxSetFlbEffectActor(member, member < 0 ? kept.facing : facing, kept.secondFacing); });
}

void SetTargetSide(int side) {
    const FlbEffectActorState kept = GfxFlbEffectActor();
    emu::CallNative([&] { GfxSetFlbEffectActor(kept.member, kept.facing, side); });
}

void PrepareDisplay() {
    // The low two bits become 1 for the length of the animation; Close sets them back to 0.
    wram::kBtlShadowBg1Map.Set((wram::kBtlShadowBg1Map.Get() & ~3u) | 1);
    emu::CallNative(NBtlClearVramPage);
    const uint32_t alt = display_record::ActionByte(kRecordFlags) & kAltSetBit;
    wram::kAttackAltSetFlag.Set(alt);
    wram::kAttackAltSetCopy.Set(alt);
    BFxSaveDisplayFlags();
    BGfxFetchScriptParams();
    BGfxStartEffect();
    wram::kAttackExtraEffectFlag.Set(display_record::ActionByte(kRecordFlags) & kExtraEffectBit);
    // The transfer takes its arguments from several places: the byte count from the direct page,
    // the source address from X, its bank from A and the VRAM word from Y.
    dp::kQueueByteCount.Set(kBlankPageBytes);
    emu::LoadImm<16>(kX, kBlankPageSource);
    emu::LoadImm<8>(kA, kBlankPageBank);
    emu::LoadImm<16>(emu::kY, kBlankPageVram);
    BGfxQueueVramTransfer();
    // With the alternate flag set the step is not counted here; Close counts it at the end if the
    // flag is still set by then.
    if (wram::kAttackAltSetFlag.Get() == 0) BFxCountSubjectStep();
}

// The swing slot of the subject; answers the mirror byte both slots take.
uint32_t ProgramSwing() {
    const uint32_t subject = B(kSubject);
    // Either 0 or 0x40, ready to be stored as a slot's flip byte.
    const uint32_t mirror = MirrorOf(subject) * kMirrorBit;
    uint32_t s;
    // The mirror byte is still needed by the hit slot, so it is answered even when the swing has
    // no slot.
    if (!FigureSlot(subject, s)) return mirror;
    OriginBytes(s, kSwingOrigin);
    const uint32_t select = wram::kAttackSwingSelect.Get();
    // The side flag and the select bit together choose weapon record byte 0 or 1 as the swing's
    // animation: side 1 with select 0 reads byte 1, side 1 with select 0x80 reads byte 0. A
    // monster ignores the result and plays animation 0x62.
    const uint32_t hand = (B(kFigureSideFlag + (subject & 3)) ^ (select >> 7)) & 1;
    ProgramScript(s, (subject & 0x80) ? kMonsterSwing : WeaponByte(hand));
    SetFigureFields(s, kSwingFlags, mirror, (select & 0x80) ? 1 : 0);
    SubjectPosition(s, true);
    TargetPosition(s, false);
    SetB(wram::kAnimSlotKind + s, 1);
    // A monster's swing slot keeps the run mode it already has.
    if (!(subject & 0x80)) SetB(wram::kAnimSlotMode + s, kOwnRunMode);
    return mirror;
}

// A party target's hit code 1-7 (a code past the tables: none).
bool SpecialHitCode(uint32_t target, uint32_t& k) {
    if (target & 0x80) return false;
    const uint32_t code = display_record::ActionByte(kRecordHitCodes + target);
    if (code == 0) return false;
    if (code > kSpecialHits) {
        btl::LogOnce(g_saidSpecialHit, "main attack animation: hit code past the special hits, a plain hit played");
        return false;
    }
    // Codes count from 1 and the tables from 0, so code 7 reads the last entry, index 6.
    k = code - 1;
    return true;
}

// The hit slot of the target; answers its offset (none: false).
bool ProgramHit(uint32_t mirror, uint32_t& h) {
    const uint32_t subject = B(kSubject), target = B(kTarget);
    uint32_t flags = kSwingFlags, runMode = kSharedRunMode;
    bool ownSlot = (WeaponByte(kModeByte) & kOwnSlotMode) != 0;
    uint32_t k;
    if (SpecialHitCode(target, k)) {
        // The index is handed over in the low byte of A; the routine saves and restores A and X
        // itself.
        emu::Put<8>(kA, k);
        BFxSetUpSpecialHit();
        uint32_t s;
        // Undoes the 1 that ProgramSwing stored in the monster's swing slot. A party attacker's
        // slot keeps it.
        if ((subject & 0x80) && FigureSlot(subject, s)) SetB(wram::kAnimSlotKind + s, 0);
        const uint32_t anim = kSpecialHitAnimTable[k];
        emu::CallNative([&] { GfxSetFlbEffectObjectMode(static_cast<int>(anim)); });
        // Written into the weapon record itself, so the picture read further down picks up the
        // special hit.
        SetB(wram::kWeaponAnimRecord + kHitPicture, anim);
        wram::kAttackAltSetFlag.Set(0);
        flags = kSpecialHitFlags;
        const uint32_t mode = WeaponByte(kModeByte);
        // Mode 1 would make BFxApplyWeaponMode mirror the hit slot and copy it into the two slots
        // after it. Turning it into mode 0 avoids that while keeping bit 7: 0x81 becomes 0x80, and
        // 0x83 is left as it is.
        if ((mode & 0x7F) == 1) SetB(wram::kWeaponAnimRecord + kModeByte, mode & 0x80);
        ownSlot = true;
    }
    if (ownSlot) {
        if (!FigureSlot(target, h)) return false;
        // For party target 2 this gives 0x0100 + 0x10 = 0x0110.
        h += kHitSlotStep;
        runMode = kOwnRunMode;
    } else {
        h = kSharedHitSlot;
    }

    SetB(wram::kAnimSlotMode + h, runMode);
    // Weapon mode 1 mirrors and copies the slot named here, so it has to be set before Play.
    wram::kAnimCurrentSlot.Set(h);
    if (target & 0x80) {
        const uint32_t k2 = (2 * ((target & 0x7F) - 4)) & 0xFFFF;
        SetB(wram::kAnimSlotVarA5 + h, B(wram::kMonsterWidthCells + k2));
        SetB(wram::kAnimSlotVarA6 + h, B(wram::kMonsterHeightCells + k2));
    } else {
        // Party figures have no entry in the monster size tables and use a fixed 2 by 3.
        SetB(wram::kAnimSlotVarA5 + h, 2);
        SetB(wram::kAnimSlotVarA6 + h, 3);
    }
    OriginBytes(h, kHitOrigin);
    uint32_t anim = WeaponByte(kHitPicture);
    // A special hit has cleared the flag above, so its picture number is never raised.
    if (wram::kAttackAltSetFlag.Get() != 0 && anim >= kRaisedHitFrom) anim += kRaisedHitStep;
    ProgramScript(h, anim);
    SetFigureFields(h, flags, mirror, 0);
    SubjectPosition(h, false);
    TargetPosition(h, true);

    // The hit counts as active if the party target has a hit code or either hit byte of the action
    // record is set. If none is, the slot's kind becomes 0 and the hit parameter 0x0D.
    uint32_t active = 0;
    if (!(target & 0x80)) {
        const uint32_t code = display_record::ActionByte(kRecordHitCodes + target);
        SetB(kTargetHitCodes + target, code);
        if (code != 0) active = 1;
    }
    if (active == 0) {
        if (display_record::ActionByte(kRecordHitA) != 0 || display_record::ActionByte(kRecordHitB) != 0) {
            active = 1;
        } else {
            kAttackHitParam.Set(kNoHitParameter);
        }
    }
    SetB(wram::kAnimSlotKind + h, active);
    return true;
}

void ProgramExtraEffect(uint32_t hitSlot) {
    // Overwrites the attacker's code, so this must run after ProgramSwing and ProgramHit, which
    // both read it.
    SetB(kSubject, 0);
    wram::kEffectPartySlot.Set(0);
    SetB(kAnimAddress, 1);
    SetW(kLayoutAddress, EmuMapRead16(EmuLongToAddress(kAnimTable + 2 * kExtraEffect, kAnimBank)));
    SetB(kLayoutBank, kAnimBank);
    SetB(kStartDelay, 1);
    emu::LoadImm<16>(kX, kExtraSlot);
    BFxLoadEffectLayout();
    SetB(wram::kAnimSlotMode + kExtraSlot, B(wram::kAnimSlotMode + kExtraSlot) | kExtraRunModeBit);
    // Names the hit slot again after the layout is loaded, since the weapon mode applied in Play
    // works on the current slot.
    wram::kAnimCurrentSlot.Set(hitSlot);
}

void Play() {
    BAnimUpdateFigureOrder();
    wram::kShownMaskRule.Set(0);
    BGfxWaitFrame();
    emu::Put<16>(kA, wram::kEffectPaletteNumber.Get());
    BAnimLoadEffectPalette();
    BFxClearTextBuffers();
    wram::kBtlShadowBgMode.Set(wram::kBtlShadowBgMode.Get() | 0x10);
    // Needs fully programmed slots, because some modes copy a slot's bytes as they stand. It also
    // sets the two slot counts to 2 or 5, which Close returns to 1.
    BFxApplyWeaponMode();
    BAnimRaiseSpritePriority();
    BAnimSelectEffectSide();
    BGfxLowerSubjectPriorities();
    BAnimPlay();
}

void Close() {
    // Runs before the positions are put back, so gathered party figures stay beside the subject
    // during the wait.
    if (display_record::ActionByte(kRecordHitA) == 0 && display_record::ActionByte(kRecordGather) != 0) {
        emu::Put<8>(kA, kLingerFrames);
        BFxWaitFrames();
    }
    BFxRestoreFigurePositions();
    BFxClearTextBuffers();
    BAnimRaiseSpritePriority();
    // Clears bit 4, which Play set, and bit 6 as well.
    wram::kBtlShadowBgMode.Set(wram::kBtlShadowBgMode.Get() & 0xAF);
    wram::kEffectLayer1OffsetX.Set(0);
    wram::kEffectLayer1OffsetY.Set(0);
    wram::kMonsterSlotCount.Set(1);
    wram::kPartySlotCount.Set(1);
    // Must be tested before the flag is cleared below. A special hit has already cleared it, and
    // then nothing is counted here.
    if (wram::kAttackAltSetFlag.Get() != 0) BFxCountSubjectStep();
    BFxClearSubjectEffectFlag();
    wram::kAttackExtraEffectFlag.Set(0);
    wram::kAttackAltSetFlag.Set(0);
    wram::kBtlShadowBg1Map.Set(wram::kBtlShadowBg1Map.Get() & ~3u);
    // The same word also serves as the value argument of BAnimInitFigureTables, with the mode in
    // A; both are 0 here.
    SetW(kSubject, 0);
    emu::Put<16>(kA, 0);
    BAnimInitFigureTables();
}

// Party figure i's position words, then monster k's, 4 bytes an entry.
uint32_t PositionWordX(uint32_t e) {
    // Party records are 32 bytes apart and monster words 2 apart: entry 2 is 64 bytes into the
    // party records, entry 6 is monster 2 at offset 4.
    return e < 4 ? wram::kPartyFigureRecord + 32 * e : wram::kMonsterScreenX + 2 * (e - 4);
}
uint32_t PositionWordY(uint32_t e) {
    return e < 4 ? wram::kPartyFigureGroundY + 32 * e : wram::kMonsterScreenY + 2 * (e - 4);
}
// Four party figures and six monsters, the same ranges that BFxGatherFigures can move.
constexpr uint32_t kFigures = 10;

}  // namespace

extern "C" {

// The weapon record is set up before anything reads it, positions are saved before the gathering
// moves figures, and slots are programmed after it so that their anchors use the gathered places.
void BFxPlayAttackAnimation() {
    PrepareDisplay();
    wram::kAttackSwingSelect.Set(display_record::Operand(kCommandHand) & 0x80);
    wram::kAttackWeaponAnimId.Set(display_record::Operand(kCommandLayout));

    BAnimCurrentSubject();
    const uint32_t subject = B(kSubject);
    if (subject < 4) {
        SetActor(static_cast<int>(subject), B(kFigureSideFlag + subject));
    } else {
        // A monster attacker is passed as member -1, which leaves the stored facing alone.
        SetActor(-1, 0);
    }
    emu::Put<8>(kA, wram::kAttackWeaponAnimId.Get());
    BFxSetUpWeaponEffect();
    // This is the plain hit's value; ProgramHit may replace it with a special hit's parameter or
    // with 0x0D.
    kAttackHitParam.Set(WeaponByte(kHitParameter));

    BFxSaveFigurePositions();
    BFxGatherFigures();
    BAnimCurrentSubject();
    BAnimSelectEffectSide();
    const uint32_t target = B(kTarget);
    if (target < 4) SetTargetSide(B(kFigureSideFlag + target));

    const uint32_t mirror = ProgramSwing();
    uint32_t hitSlot = 0;
    const bool hit = ProgramHit(mirror, hitSlot);
    // If the hit got no slot, the current slot is passed so that ProgramExtraEffect writes the
    // same value back.
    if (wram::kAttackExtraEffectFlag.Get() != 0) ProgramExtraEffect(hit ? hitSlot : wram::kAnimCurrentSlot.Get());

    Play();
    Close();
}

void BFxSaveFigurePositions() {
    for (uint32_t e = 0; e < kFigures; ++e) {
        // Each entry holds x and then y: entry 6 is kept at offsets 24 and 26.
        // BFxRestoreFigurePositions relies on the same layout.
        SetW(wram::kFigurePositionBackup + 4 * e, EmuMapRead16(PositionWordX(e)));
        SetW(wram::kFigurePositionBackup + 4 * e + 2, EmuMapRead16(PositionWordY(e)));
    }
    for (uint32_t j = 0; j < kCoordinateWords; ++j)
        SetW(wram::kFigureCoordinateBackup + 2 * j, EmuMapRead16(kCoordinateBlock + 2 * j));
}

void BFxRestoreFigurePositions() {
    for (uint32_t e = 0; e < kFigures; ++e) {
        SetW(PositionWordX(e), EmuMapRead16(wram::kFigurePositionBackup + 4 * e));
        SetW(PositionWordY(e), EmuMapRead16(wram::kFigurePositionBackup + 4 * e + 2));
    }
    for (uint32_t j = 0; j < kCoordinateWords; ++j)
        SetW(kCoordinateBlock + 2 * j, EmuMapRead16(wram::kFigureCoordinateBackup + 2 * j));
    // The order is sorted again once all positions and coordinates are back, since it would
    // otherwise reflect the gathered places.
    emu::CallNative(NBtlSortFigureOrder);
}

void BFxSetUpSpecialHit() {
    // X is pushed first and A second, so they must be pulled in the opposite order at the end.
    emu::PushReg<16>(kX);
    emu::PushReg<16>(kA);
    const uint32_t k = emu::Get<8>(kA);
    // ProgramHit passes only 0 to 6; any other index leaves the hit parameter and the colours
    // unchanged.
    if (k < kSpecialHits) {
        kAttackHitParam.Set(kSpecialHitParamTable[k]);
        emu::Put<8>(kA, kSpecialHitColourSetTable[k]);
        BFxLoadEffectSpriteColours();
    } else {
        btl::LogOnce(g_saidSpecialHit, "main attack animation: hit code past the special hits, a plain hit played");
    }
    emu::Pull<16>(kA);
    emu::Pull<16>(kX);
}

}  // extern "C"
