// Magic and summon attack steps: the figures started for the effect of the current effect
// record, a party subject's follow-up effect, the step's own row of the magic or summon
// table played to its end, and the two effect tile layers put back to blank.
#include <cstdint>

#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "game/battle_display/display_command_record.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "wram/battle.h"
#include "wram/native.h"

using emu::kA;
using emu::kX;
using emu::kY;

namespace {

namespace dp = wram::btl;

// Step record bytes: the effect table row and the step parameter.
constexpr uint32_t kStepRow = 2;
constexpr uint32_t kStepParameter = 3;
// A magic step on this row shows the main attack animation three times, with this weapon
// animation.
constexpr uint8_t kTripleAttackRow = 0xF9;
constexpr uint8_t kTripleAttackAnimation = 0x4E;
// Effect record: byte 0 bit 4 forbids a follow-up; byte 1 is the subject.
constexpr uint32_t kRecordFlags = 0;
constexpr uint32_t kRecordSubject = 1;
constexpr uint8_t kNoFollowUp = 0x10;
constexpr uint32_t kPartyMembers = 4;
constexpr uint32_t kMemberRecordShift = 5;  // 32-byte member records
constexpr uint32_t kSubject = 0x02000010;  // direct page, from BAnimCurrentSubject

// Follow-up rows 284, 285 and 286 of the magic effect table, as row offsets.
constexpr uint16_t kFollowUpRows[] = {0x10A4, 0x10B3, 0x10C2};
constexpr int kNoFollowUpClass = -1;
constexpr int kSummonFollowUpClass = 2;

// Both effect tile layers: buffer, VRAM word address, 0x800 bytes each.
constexpr uint32_t kTileLayerBytes = 0x0800;
constexpr uint32_t kTileLayerBank = 0x7F;
constexpr uint32_t kTileLayerA = wram::kBattleMapBuffer & 0xFFFF;  // 0xC400
constexpr uint32_t kTileLayerB = wram::kEffectTilemapB & 0xFFFF;   // 0xE400
constexpr uint32_t kTileLayerAVram = 0x0000;
constexpr uint32_t kTileLayerBVram = 0x6000;

enum class Table { Magic, Summon };

// Step byte 2's follow-up class, first match winning.
int FollowUpClass(uint8_t row) {
    if (row == 0x36 || row == 0x37) return 0;
    if (row == 0x38) return 1;
    if (row < 0x18) return 0;
    if (row <= 0x35) return 1;
    if (row <= 0x50) return 2;
    return kNoFollowUpClass;
}

// The follow-up of the class played; the subject's follow-up count raised unless held.
void PlayFollowUp(int followUpClass) {
    wram::kFollowUpEffect.Set(wram::kFollowUpEffect.Get() + 1);
    dp::kEffectRowBase.Set(kFollowUpRows[followUpClass]);
    emu::LoadImm<16>(kA, 0);
    BFxStartMagicLayout();
    BGfxPlayEffect();
    BAnimCurrentSubject();
    const uint8_t subject = EmuMapRead8(kSubject);
    if (!(subject & 0x80) && wram::kFigureMarksHeld.Get() == 0) {
        const uint32_t count = wram::kFigureStepMarks.address + (subject & 3);
        EmuMapWrite8(count, EmuMapRead8(count) + 1);
    }
    wram::kFollowUpEffect.Set(0);
    BFxResetEffectFlags();
    BFxClearSubjectEffectFlag();
}

void SendTileLayer(uint32_t source, uint32_t vramWord) {
    dp::kQueueByteCount.Set(kTileLayerBytes);
    emu::LoadImm<16>(kX, source);
    emu::LoadImm<8>(kA, kTileLayerBank);
    emu::LoadImm<16>(kY, vramWord);
    BGfxQueueVramTransfer();
}

// The step after its special case: the figures started for the effect, a party subject's
// follow-up first, then the step's own row unless the record has no parameters.
void PlayStep(Table table) {
    wram::kSingleSlotAfterFigures.Set(0);
    BFxSaveDisplayFlags();
    BGfxFetchScriptParams();
    BGfxStartEffect();
    BFxResetEffectFlags();
    BFxClearSubjectEffectFlag();
    if (display_record::ActionByte(kRecordSubject) < kPartyMembers &&
        !(display_record::ActionByte(kRecordFlags) & kNoFollowUp)) {
        table == Table::Magic ? BFxPlayFollowUpEffect() : BFxPlaySummonFollowUpEffect();
    }
    BFxRecordHasData();
    if (emu::Carry()) {
        dp::kEffectRowBase.Set(0);
        emu::LoadImm<16>(kY, kStepRow);
        emu::Put<8>(kA, display_record::Operand(kStepRow));
        table == Table::Magic ? BFxStartMagicLayout() : BFxStartSummonLayout();
        BGfxPlayEffect();
    }
    BFxResetEffectTileLayers();
}

}  // namespace

extern "C" {

void BFxPlayMagicStep() {
    emu::LoadImm<16>(kY, kStepRow);
    emu::At(display_record::Address(kStepRow));
    emu::Load<8>(kA);
    if (emu::Get<8>(kA) == kTripleAttackRow) {
        emu::LoadImm<8>(kA, 0);
        EmuMapWrite8(display_record::Address(kStepRow), 0);
        emu::LoadImm<8>(kA, kTripleAttackAnimation);
        EmuMapWrite8(display_record::Address(kStepParameter), kTripleAttackAnimation);
        BFxPlayAttackAnimation();
        BFxPlayAttackAnimation();
        BFxPlayAttackAnimation();
        return;
    }
    PlayStep(Table::Magic);
}

void BFxPlaySummonStep() { PlayStep(Table::Summon); }

void BFxPlayFollowUpEffect() {
    const int followUpClass = FollowUpClass(display_record::Operand(kStepRow));
    if (followUpClass == kNoFollowUpClass) {
        wram::kFollowUpEffect.Set(0);
        BFxClearSubjectEffectFlag();
        return;
    }
    PlayFollowUp(followUpClass);
}

void BFxPlaySummonFollowUpEffect() { PlayFollowUp(kSummonFollowUpClass); }

void BFxResetEffectFlags() {
    emu::LoadImm<8>(kA, 1);
    wram::kMonsterSlotCount.Set(1);
    wram::kPartySlotCount.Set(1);
    wram::kSlotCountAlternates.Set(0);
    wram::kFigureEffectCounter.Set(0);
    wram::kLayer2SlotsHeld.Set(0);
    dp::kAnimHoldNormalSlots.Set(0);
}

void BFxClearSubjectEffectFlag() {
    emu::LoadImm<16>(kY, kRecordSubject);
    emu::At(display_record::ActionAddress(kRecordSubject));
    emu::Load<8>(kA);
    if (emu::Get<8>(kA) >= kPartyMembers) return;
    for (uint32_t i = 0; i < kMemberRecordShift; ++i) emu::Asl<8>(kA);
    emu::Put<16>(kY, emu::Get<8>(kA));
    EmuMapWrite8(wram::kMemberEffectFlags + emu::Get<16>(kY), 0);
}

void BFxResetEffectTileLayers() {
    BAnimBuildMaskTiles();
    SendTileLayer(kTileLayerA, kTileLayerAVram);
    BAnimClearEffectTileMap();
    SendTileLayer(kTileLayerB, kTileLayerBVram);
}

}  // extern "C"
