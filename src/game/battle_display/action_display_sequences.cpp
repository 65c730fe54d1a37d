// The action display sequence player: short byte programs in ROM bank E2 that reset the
// effect display, set up a monster's animation or a magic effect cast by monsters or at the
// party, and play what was set up.
#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle_display/battle_animation_player.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/bank.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "render/battle_effect_state.h"
#include "wram/battle.h"

namespace {

// Interprets byte programs in bank E2. BGfxRunActionSequence fetches the byte at the position word
// and passes twice its value in X to BGfxRunActionSequenceOp, which picks a routine. A routine
// with operands leaves the position on its last operand byte, because the loop itself adds the
// final step. The caller sets the position word and the two monster masks beforehand; the bank
// byte is set here. Set-up operations fill the queue record and target bytes, and a separate play
// operation shows the result.
constexpr uint32_t kPosition = 0x0200008F;  // word: offset of the current byte in the bank
constexpr uint32_t kBank = 0x02000091;
constexpr uint8_t kSequenceBank = 0xE2;
constexpr uint8_t kEndRevealing = 0xFF;
constexpr uint8_t kEnd = 0xFE;
// Far more operations than any sequence holds: one without its end byte stops here.
constexpr int kMostOperations = 4096;

constexpr uint32_t kFirstMask = wram::kSequenceFirstMask.address;
constexpr uint32_t kSecondMask = wram::kSequenceSecondMask.address;
constexpr uint32_t kMagicEffect = 0x0200001E;  // word
constexpr uint32_t kSubject = 0x02000010;
constexpr uint32_t kLayoutParameters = 0x02000022;  // word: both bytes 1
constexpr uint32_t kLayoutData = 0x02000024;        // word + bank byte at 0x26
constexpr uint32_t kLayoutDataBank = 0x02000026;
constexpr uint32_t kPartyTargets = 0x02006110, kMonsterTargets = 0x02006111;
constexpr uint32_t kEffectSubject = 0x02006112;
constexpr uint32_t kRevealMask = 0x02006164;
constexpr uint32_t kCurrentEffect = 0x02006250;
constexpr uint32_t kPresenceShown = 0x0200201E;
constexpr uint32_t kPresence = 0x02002F2F;

// Head record of the action display queue: kind, subject, party and monster targets twice.
constexpr uint32_t kRecordKind = 0x02002C6E, kRecordSubject = 0x02002C6F;
constexpr uint32_t kRecordParty = 0x02002C70, kRecordMonsters = 0x02002C71;
constexpr uint32_t kRecordParty2 = 0x02002C72, kRecordMonsters2 = 0x02002C73;
constexpr uint8_t kMonsterCast = 0xC0;
constexpr uint8_t kWholeParty = 0x0F;
constexpr uint8_t kFirstMonster = 4;  // combatant number of monster 0
constexpr uint16_t kSlotStride = 128;

bool g_saidUnended = false;

uint16_t Position() { return EmuMapRead16(kPosition); }
void Advance(uint16_t by) { EmuMapWrite16(kPosition, static_cast<uint16_t>(Position() + by)); }
uint8_t ByteAt(uint16_t offset) { return EmuMapRead8(EmuBankToRegionBase(EmuMapRead8(kBank)) + offset); }
// Low byte first. The second offset is cut to 16 bits, so a word at 0xFFFF takes its high byte
// from offset 0 of the same bank.
uint16_t WordAt(uint16_t offset) {
    return static_cast<uint16_t>(ByteAt(offset) | ByteAt(static_cast<uint16_t>(offset + 1)) << 8);
}

uint8_t LowestMonster(uint8_t mask) {
    EmuSetA(mask);
    BAnimLowestBitIndex();
    return static_cast<uint8_t>(EmuGetA());
}

void ResetDisplay() {
    BFxResetPaletteEffects();
    BFxClearSpriteTables();
    BFxClearAnimSlots();
}

// The clean-up has to follow BAnimPlay, since it zeroes the current effect and resets the figures
// and monster images used while playing.
void PlayAndRestore() {
    BAnimPlay();
    EmuMapWrite8(kCurrentEffect, 0);
    BFxResetEffectFigures();
    NBtlResetMonsterImages();
}

// Makes the monsters of the first mask the targets and one of them the subject. If LowestMonster
// gives 2, the subject is 2 + 4 = 6, stored with bit 7 as 0x86, and X becomes 2 * 128 = 256.
void MonsterAnimation() {
    const uint8_t mask = EmuMapRead8(kFirstMask);
    EmuMapWrite8(kRecordMonsters, mask);
    EmuMapWrite8(kRecordMonsters2, mask);
    EmuMapWrite8(kMonsterTargets, mask);
    EmuMapWrite8(kPartyTargets, 0);
    EmuMapWrite8(kRecordParty, 0);
    EmuMapWrite8(kRecordParty2, 0);
    const uint8_t m = LowestMonster(mask);
    const uint8_t subject = static_cast<uint8_t>(m + kFirstMonster);
    EmuMapWrite8(kSubject, subject);
    EmuMapWrite8(kRecordSubject, subject | 0x80);
    EmuMapWrite8(kEffectSubject, subject | 0x80);
    EmuMapWrite8(kRecordKind, kMonsterCast);
    EmuSetX(static_cast<uint16_t>(m * kSlotStride));
    EmuMapWrite16(kLayoutParameters, 0x0101);
    // With the operation byte at 0x0100, this moves to 0x0101, the word is read from
    // 0x0101-0x0102, and the second step stops on 0x0102. The loop then goes on to 0x0103.
    Advance(1);
    EmuMapWrite16(kLayoutData, WordAt(Position()));
    Advance(1);
    // Bit 7 joins the subject only now, while the record and the effect subject received it above;
    // all three agree before the layout loads.
    EmuMapWrite8(kSubject, EmuMapRead8(kSubject) | 0x80);
    EmuMapWrite8(kLayoutDataBank, kSequenceBank);
    BFxLoadEffectLayout();
}

enum class Caster { FirstMask, SecondMask, AtParty };

// Clears the record first, then fills it for the chosen caster. The two operand bytes are read
// ahead of the position, which ends on the second of them as in MonsterAnimation.
void MagicEffect(Caster caster) {
    BFxClearActionDisplayRecord();
    EmuMapWrite16(kMagicEffect, WordAt(static_cast<uint16_t>(Position() + 1)));
    Advance(2);
    if (caster == Caster::AtParty) {
        EmuMapWrite8(kRecordSubject, 0);
        EmuMapWrite8(kRecordParty, kWholeParty);
        EmuMapWrite8(kRecordParty2, kWholeParty);
        EmuMapWrite8(kPartyTargets, kWholeParty);
        EmuMapWrite8(kRecordMonsters, 0);
        EmuMapWrite8(kRecordMonsters2, 0);
        EmuMapWrite8(kMonsterTargets, 0);
        EmuMapWrite8(kRecordKind, 0);
    } else {
        // The one mask supplies both the casting monster and the monster targets. Unlike in
        // MonsterAnimation, the subject is stored without bit 7.
        const uint8_t mask = EmuMapRead8(caster == Caster::FirstMask ? kFirstMask : kSecondMask);
        EmuMapWrite8(kRecordSubject, static_cast<uint8_t>(LowestMonster(mask) + kFirstMonster));
        EmuMapWrite8(kRecordMonsters, mask);
        EmuMapWrite8(kRecordMonsters2, mask);
        EmuMapWrite8(kMonsterTargets, mask);
        EmuMapWrite8(kRecordParty, 0);
        EmuMapWrite8(kRecordParty2, 0);
        EmuMapWrite8(kPartyTargets, 0);
        EmuMapWrite8(kRecordKind, kMonsterCast);
    }
    BFxStartMagicEffect();
}

}  // namespace

extern "C" {

// Expects the position on the operation byte and X at twice its number. Numbers that fall to the
// default still consume two operand bytes, so an unlisted one takes three bytes of the sequence.
void BGfxRunActionSequenceOp() {
    switch ((EmuGetX() & 0xFFFF) / 2) {
    case 0: ResetDisplay(); break;
    case 1: PlayAndRestore(); break;
    case 2: MonsterAnimation(); break;
    case 4: MagicEffect(Caster::SecondMask); break;
    case 5: MagicEffect(Caster::AtParty); break;
    default: MagicEffect(Caster::FirstMask); break;  // 3 and every number without a routine
    }
}

void BGfxRunActionSequence() {
    EmuMapWrite8(kBank, kSequenceBank);
    for (int operations = 0;; ++operations) {
        // Tested before the fetch, so exactly 4096 operations can run. Leaving by break still
        // reaches the presence copy below.
        if (operations == kMostOperations) {
            btl::LogOnce(g_saidUnended, "action display sequence without an end byte: stopped after 4096 operations");
            break;
        }
        const uint8_t byte = ByteAt(Position());
        if (byte == kEndRevealing) {
            // Only this end byte opens the reveal mask fully; 0xFE leaves it as the sequence set
            // it. Both are tested before the doubling, which would otherwise turn them into
            // operation numbers.
            EmuMapWrite8(kRevealMask, 0xFF);
            break;
        }
        if (byte == kEnd) break;
        EmuSetX(static_cast<uint8_t>(byte * 2));  // bit 7 drops out: 0x80-0xFD repeat 0x00-0x7D
        BGfxRunActionSequenceOp();
        Advance(1);
    }
    // Reached from all three exits, so the shown monsters match the battle's presence byte again
    // however the sequence ended.
    EmuMapWrite8(kPresenceShown, EmuMapRead8(kPresence));
}

}  // extern "C"
