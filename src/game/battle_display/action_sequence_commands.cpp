// Display commands that run action display sequences: the monster set change of commands
// 18 and 19 (leaving and appearing monsters, the blink between two sets, the full layer
// rebuild) and the numbered sequences of command 20.
#include <cstdint>

#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "game/battle_display/battle_screen_setup.h"
#include "game/battle_display/display_command_record.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "wram/battle.h"

namespace {

// Turns display command records into monster set changes and sequence runs. Commands 18 and 19
// first split the record's operands into masks in RAM; the blink, the table choice and the
// sequence operations then read those masks, so BGfxTakeSequenceMasks has to come first. Most
// numbers are looked up in an offset table, whose entry becomes the position for
// BGfxRunActionSequence, while a few are handled directly.
constexpr uint32_t kPresenceShown = 0x0200201E;
constexpr uint32_t kDisplayMask = 0x0200617E;
constexpr uint32_t kPresence = 0x02002F2F;
constexpr uint32_t kRevealMask = 0x02006164;
constexpr uint32_t kPresenceBefore = wram::kSequencePresenceBefore.address;
constexpr uint32_t kFirstMask = wram::kSequenceFirstMask.address;
constexpr uint32_t kSecondMask = wram::kSequenceSecondMask.address;
constexpr uint32_t kPresenceAfter = wram::kSequencePresenceAfter.address;
constexpr uint32_t kBlinkStep = wram::kMonsterSetBlinkStep.address;
constexpr uint32_t kFormation = 0x02003ED4;  // word
constexpr uint16_t kAddingFormation = 460;    // its display mask only ever gains monsters
constexpr uint32_t kSubject = 0x02000010;
constexpr uint32_t kSequencePosition = 0x0200008F;  // word

// Sequence offset tables in bank E2: commands 18/19 with monsters leaving, without, and 20.
constexpr uint32_t kSequenceBankBase = 0x08620000;
constexpr uint16_t kLeavingTable = 0x003C, kArrivingTable = 0x0060, kNumberedTable = 0x0124;
constexpr uint8_t kBlinkSequence = 0x0D, kRebuildSequence = 0x11, kSoundRequest = 9;

constexpr int kBlinkSteps = 32;
// Frames per step for the old set, paired by index with the new set's table. The old set lingers
// at the start (12 against 2) and the new one at the end (10 against 2); together the waits add up
// to 121 + 100 = 221 frames.
constexpr uint8_t kOldSetFrames[kBlinkSteps] = {12, 11, 10, 9, 8, 7, 6, 7, 4, 3, 2, 2, 2, 2, 2, 2,
                                                2,  2,  2,  2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
constexpr uint8_t kNewSetFrames[kBlinkSteps] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
                                                2, 2, 2, 2, 2, 2, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10};

void Wait(uint8_t frames) {
    EmuSetA(frames);
    BFxWaitFrames();
}

void RestorePresence() { EmuMapWrite8(kPresenceShown, EmuMapRead8(kPresence)); }

// Entries are two bytes wide: number 3 in the table at 0x003C reads the word at 0x0042 of the
// bank. That word is the sequence's start offset; the player sets the bank byte itself.
void RunSequenceFrom(uint16_t table, uint8_t number) {
    const uint32_t entry = kSequenceBankBase + ((table + 2u * number) & 0xFFFF);
    EmuMapWrite16(kSequencePosition, EmuMapRead16(entry));
    EmuSetA(0);
    BGfxRunActionSequence();
}

}  // namespace

extern "C" {

void BGfxTakeSequenceMasks() {
    const uint8_t presence = EmuMapRead8(kPresenceShown);
    const uint8_t leaving = display_record::Operand(2), appearing = display_record::Operand(3);
    EmuMapWrite8(kPresenceBefore, presence);
    EmuMapWrite8(kFirstMask, leaving);
    EmuMapWrite8(kSecondMask, appearing);
    // Appearing wins over leaving for a bit in both. Presence 0x07 with 0x02 leaving and 0x08
    // appearing gives 0x05 | 0x08 = 0x0D.
    const uint8_t after = static_cast<uint8_t>((presence & ~leaving) | appearing);
    EmuMapWrite8(kPresenceAfter, after);
    // With monsters leaving, the second mask keeps the whole appearing operand, and the shown
    // presence and reveal mask stay untouched here.
    if (leaving != 0) return;
    // Nobody leaves: only the monsters not present yet come in.
    const uint8_t arriving = static_cast<uint8_t>(appearing & ~presence);
    EmuMapWrite8(kSecondMask, arriving);
    // Presence 0x03 and appearing 0x06 leave 0x04 arriving, so the reveal mask is 0xFB: the
    // newcomer counts as present but its bit stays clear for the sequence to reveal.
    EmuMapWrite8(kRevealMask, static_cast<uint8_t>(~arriving));
    EmuMapWrite8(kPresenceShown, after);
    const bool adding = EmuMapRead16(kFormation) == kAddingFormation;
    EmuMapWrite8(kDisplayMask, adding ? EmuMapRead8(kDisplayMask) | after : after);
}

// Needs the masks already taken. It alternates the presence saved before the change with the
// second mask alone, not with the combined presence after it.
void BGfxBlinkMonsterSets() {
    EmuMapWrite8(kBlinkStep, 0);
    EmuMapWrite8(kRevealMask, 0xFF);
    for (int i = 0; i < kBlinkSteps; ++i) {
        EmuMapWrite8(kPresenceShown, EmuMapRead8(kPresenceBefore));
        Wait(kOldSetFrames[i]);
        EmuMapWrite8(kPresenceShown, EmuMapRead8(kSecondMask));
        Wait(kNewSetFrames[i]);
    }
    EmuMapWrite8(kRevealMask, 0xFF);
    // The last step leaves the second mask showing, so the real presence is copied back.
    RestorePresence();
}

void BGfxShowActionSequence() {
    BFxEmptyNativeHook();
    const uint8_t number = display_record::Operand(1);
    BGfxTakeSequenceMasks();
    if (number == kBlinkSequence) {
        BGfxBlinkMonsterSets();
        return;
    }
    if (number == kRebuildSequence) {
        BGfxReloadMonstersWithDrop();
        EmuMapWrite8(kRevealMask, 0xFF);
        RestorePresence();
        return;
    }
    // A zero first mask means nobody leaves, which selects the arriving table for the same number.
    RunSequenceFrom(EmuMapRead8(kFirstMask) == 0 ? kArrivingTable : kLeavingTable, number);
}

// Only the second mask is set from the record; operations that read the first mask find whatever
// it already held. Number 9 runs no sequence: operand 2 becomes the subject and operand 3 goes to
// the sound request in A.
void BGfxShowSequenceByNumber() {
    EmuMapWrite8(kSecondMask, display_record::Operand(2));
    const uint8_t number = display_record::Operand(1);
    if (number == kSoundRequest) {
        EmuMapWrite8(kSubject, display_record::Operand(2));
        EmuSetA(display_record::Operand(3));
        BAnimRequestSoundEffect();
        return;
    }
    RunSequenceFrom(kNumberedTable, number);
}

}  // extern "C"
