// The action display script player (display command 15): byte-coded scripts in ROM bank E7
// that show messages, set up and play effect animations and change the shown party, with
// the battle logic step held while they play.
#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle/battle_window_geometry.h"
#include "game/battle/battle_window_images.h"
#include "game/battle_display/action_script_pointer.h"
#include "game/battle_display/battle_animation_player.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_display_scripts.h"
#include "game/battle_display/battle_display_services.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_frame_loop.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "render/battle_effect_state.h"
#include "wram/native.h"

using emu::kA;
using emu::kX;
using emu::kY;
namespace as = action_script;

namespace {

constexpr uint32_t kDisplayScriptPointer = 0x02000076;  // word, in the data bank
constexpr uint32_t kScreenSetUpActive = 0x0200625F;
constexpr uint32_t kScriptBankBase = 0x08670000;  // bank E7 in the ROM image
constexpr uint32_t kScriptTable = 0x9800;         // a 16-bit offset in bank E7 a script
constexpr uint8_t kScriptBank = 0xE7;
constexpr uint8_t kEndOfScript = 0xFF;
constexpr uint32_t kOpeningFrames = 4;
// Scripts that leave the battle logic step running through the opening waits.
constexpr uint8_t kUnheldScriptA = 27, kUnheldScriptB = 31;
// Far more records than any script holds: a script without its end byte stops here.
constexpr int kMostRecords = 4096;

// Direct-page work of the effect starts.
constexpr uint32_t kSubject = 0x02000010;
constexpr uint32_t kMagicRecordOffset = 0x0200001E;  // word
constexpr uint32_t kSlotParameter = 0x02000022;      // word, always 0x0101 here
constexpr uint32_t kEffectData = 0x02000024;         // word + bank byte at 0x26
constexpr uint32_t kEffectDataBank = 0x02000026;
constexpr uint32_t kSlotParameterValue = 0x0101;
// Effect parameters: party targets, monster targets, subject.
constexpr uint32_t kPartyTargets = 0x02006110;
constexpr uint32_t kMonsterTargets = 0x02006111;
constexpr uint32_t kEffectSubject = 0x02006112;
constexpr uint32_t kAnimationsPlayed = 0x02006250;
constexpr uint32_t kTakingPart = 0x02006165;
constexpr uint32_t kStatusBit3Shown = 0x0200648D;

constexpr uint32_t kSlotStride = 128;
constexpr uint32_t kFirstMonster = 4;  // combatant index of monster 0
constexpr uint32_t kMemberKinds = 24;

// Byte offsets into the magic effect record table (15-byte records), by magic index.
constexpr uint16_t kMagicEffectOffsetTable[20] = {
    0x0F0F, 0x0F1E, 0x0F2D, 0x0F3C, 0x0F4B, 0x0F5A, 0x0F69, 0x0F78, 0x0F87, 0x0F96,
    0x0FA5, 0x0FB4, 0x0FC3, 0x0FD2, 0x0FE1, 0x113A, 0x1680, 0x168F, 0x0FFF, 0x0FFF,
};

bool g_saidUnended = false, g_saidMagicIndex = false, g_saidMemberKind = false;

void SetHold(uint32_t v) { wram::kStatusMaskRequest.Set(v); }
uint32_t Hold() { return wram::kStatusMaskRequest.Get(); }

void SetQueue(uint32_t byte, uint32_t v) { EmuMapWrite8(as::kQueueRecord + byte, v); }

// Codes 3-12: the effect at operand 2-3 for a party member named by character byte (3-6)
// or a monster (7-12), in animation slot code - 3.
void StartSubjectEffect(uint32_t code) {
    const uint32_t slot = code - 3;
    emu::Push<8>(slot);
    if (code <= 6) {
        const uint32_t character = as::Operand(1);
        EmuMapWrite8(kSubject, character);
        uint32_t i = 0;
        while (i < 4 && EmuMapRead8(as::kPartyRecord + as::kRecordSize * i + as::kCharacterByte) != character) ++i;
        if (i == 4) {
            emu::PullRaw<8>();
            as::Advance(3);
            return;
        }
        EmuMapWrite8(kSubject, i);
        EmuMapWrite8(kEffectSubject, i);
    } else {
        const uint32_t combatant = (as::Operand(1) + kFirstMonster) & 0xFF;
        EmuMapWrite8(kSubject, combatant);
        EmuMapWrite8(kEffectSubject, combatant | 0x80);
    }
    emu::PullRaw<8>();
    emu::LoadImm<16>(kA, slot * kSlotStride);
    emu::Transfer<16>(kA, kX);
    EmuMapWrite16(kSlotParameter, kSlotParameterValue);
    as::Advance(2);
    EmuMapWrite16(kEffectData, as::OperandWord(0));
    as::Advance(1);
    const uint32_t subject = EmuMapRead8(kSubject);
    SetQueue(1, subject);
    if (subject < kFirstMonster) {
        SetQueue(0, 0x00);
    } else {
        EmuMapWrite8(kSubject, subject | 0x80);
        SetQueue(0, 0xC0);
    }
    EmuMapWrite8(kEffectDataBank, kScriptBank);
    BFxLoadEffectLayout();
}

// Code 13: magic effect `operand 1` with the member of character byte operand 2 as its
// subject and operand 3 as its targets.
void StartMagic() {
    BFxClearActionDisplayRecord();
    const uint32_t index = as::Operand(1);
    if (index >= sizeof kMagicEffectOffsetTable / sizeof kMagicEffectOffsetTable[0]) {
        btl::LogOnce(g_saidMagicIndex, "action display script: magic index past the magic effect table, skipped");
        as::Advance(3);
        emu::LoadImm<16>(kA, 0);
        return;
    }
    EmuMapWrite16(kMagicRecordOffset, kMagicEffectOffsetTable[index]);
    emu::LoadImm<16>(kA, 0);
    emu::LoadImm<8>(kA, as::Operand(2));
    BAnimFindEntryIndex();
    SetQueue(1, emu::Get<8>(kA));
    const uint32_t target = as::Operand(3);
    if (!(target & 0x80)) {
        SetQueue(3, target);
        SetQueue(5, target);
        EmuMapWrite8(kMonsterTargets, target);
        EmuMapWrite8(kPartyTargets, 0);
        SetQueue(0, 0x40);
    } else {
        emu::LoadImm<16>(kA, EmuMapRead8(as::kQueueRecord + 1));
        BGfxBitMaskOf();
        const uint32_t bit = emu::Get<8>(kA);
        SetQueue(2, bit);
        SetQueue(4, bit);
        EmuMapWrite8(kPartyTargets, bit);
        EmuMapWrite8(kMonsterTargets, 0);
        SetQueue(0, 0x00);
        if (target == 0xFF) {
            SetQueue(0, 0x80);
            SetQueue(1, kFirstMonster);
        }
    }
    as::Advance(3);
    emu::LoadImm<16>(kA, 0);
    BFxStartMagicEffect();
}

// Code 18: one effect per taking-part member, chosen by its kind from the 24 words.
void StartMemberEffects() {
    const uint32_t takingPart = EmuMapRead8(kTakingPart);
    for (uint32_t member = 0; member < 4; ++member) {
        const uint32_t record = as::kPartyRecord + as::kRecordSize * member;
        const uint32_t first = EmuMapRead8(record);
        if (!(takingPart >> member & 1) || first == 0xFF) continue;
        uint32_t kind;
        if (wram::kStatusMaskSwitch.Get() == 0 && EmuMapRead8(kStatusBit3Shown) != 0)
            kind = 22;
        else if (EmuMapRead8(record + 25) != 0 || (EmuMapRead8(record + 15) & 0xC0))
            kind = 23;
        else
            kind = first & 0x1F;
        if (kind >= kMemberKinds) {
            btl::LogOnce(g_saidMemberKind, "action display script: member kind past the 24 effect words, skipped");
            continue;
        }
        EmuMapWrite16(kEffectData, as::OperandWord(kind * 2 + 1));
        emu::PushReg<16>(kX);
        emu::PushReg<16>(kY);
        emu::LoadImm<16>(kA, 0);
        emu::Put<16>(kX, member);
        BGfxStartMemberEffect();
        emu::Pull<16>(kY);
        emu::Pull<16>(kX);
    }
    as::Advance(2 * kMemberKinds);
    emu::LoadImm<16>(kA, 0);
}

}  // namespace

extern "C" {

void BGfxStartMemberEffect() {
    const uint32_t member = emu::Get<16>(kX);
    EmuMapWrite8(kSubject, member);
    EmuMapWrite8(kEffectSubject, member);
    emu::Put<16>(kX, member * kSlotStride);
    EmuMapWrite16(kSlotParameter, kSlotParameterValue);
    SetQueue(1, member);
    SetQueue(0, 0x00);
    EmuMapWrite8(kEffectDataBank, kScriptBank);
    BFxLoadEffectLayout();
}

void BGfxRunActionScriptCode() {
    uint32_t code = emu::Get<16>(kX) / 2;
    if (code > 20) code = 19;
    switch (code) {
    case 0: BGfxShowActionMessage(); break;
    case 1: BGfxShowActionMenuMessage(); break;
    case 2: break;
    case 13: StartMagic(); break;
    case 14:
        BFxResetPaletteEffects();
        BFxClearSpriteTables();
        BFxClearAnimSlots();
        break;
    case 15:
        BAnimPlay();
        EmuMapWrite8(kAnimationsPlayed, 0);
        BFxResetEffectFigures();
        emu::CallNative(NBtlResetMonsterImages);
        break;
    case 16: BMenuRestoreWindowsAndWait(); break;
    case 17: BMenuHideWindows(); break;
    case 18: StartMemberEffects(); break;
    case 19: BGfxMarkPartyMember(); break;
    case 20:
        BGfxChangePartySlotList();
        BMenuDrawTemplate1();
        BGfxRedrawNameList();
        break;
    default: StartSubjectEffect(code); break;
    }
}

void BGfxPlayActionScript() {
    const uint32_t commandAt = EmuBankToRegionBase(EmuRegisterFileHost()[kEmuRegDataBank]) + EmuMapRead16(kDisplayScriptPointer);
    emu::LoadImm<8>(kA, EmuMapRead8(commandAt + 1));
    const uint32_t script = emu::Get<8>(kA);
    if (script != kUnheldScriptA && script != kUnheldScriptB) SetHold(Hold() + 1);
    if (EmuMapRead8(kScreenSetUpActive) == 0) {
        BGfxCopyPartyDisplayValues();
        for (uint32_t i = 0; i < kOpeningFrames; ++i) BGfxWaitFrameFull();
    }
    SetHold(Hold() + 1);
    // The number is doubled with the accumulator's high byte: the callers leave it 0.
    emu::LoadImm<8>(kA, EmuMapRead8(commandAt + 1));
    emu::Asl<16>(kA);
    const uint32_t entry = EmuMapRead16(kScriptBankBase + ((kScriptTable + emu::Get<16>(kA)) & 0xFFFF));
    EmuMapWrite16(as::kPointer, entry);
    emu::LoadImm<16>(kA, 0);
    EmuMapWrite8(as::kPointer + 2, kScriptBank);
    for (int records = 0;; ++records) {
        if (records == kMostRecords) {
            btl::LogOnce(g_saidUnended, "action display script without an end byte: stopped after 4096 records");
            break;
        }
        emu::LoadImm<8>(kA, as::Operand(0));
        if (emu::Get<8>(kA) == kEndOfScript) break;
        emu::Asl<8>(kA);  // bit 7 drops out: 0x80-0xFE act as their low seven bits
        emu::Transfer<16>(kA, kX);
        BGfxRunActionScriptCode();
        as::Advance(1);
    }
    SetHold(0);
}

}  // extern "C"
