// The pad sequence of state 61: every new pad word goes into a ring of sixteen words, and
// confirm asks which button sequence the presses form; that number (0xFF for none)
// becomes the command's argument.
#include <cstdint>

#include "game/battle/battle_menu_dispatch.h"
#include "game/battle/battle_menu_inputs.h"
#include "game/battle/battle_menu_inputs_internal.h"
#include "machine/cpu_state.h"
#include "wram/battle.h"
#include "wram/field.h"
#include "wram/native.h"

namespace {

using namespace btl::inputs;

constexpr uint32_t kRingWords = 16;
constexpr uint8_t kWipeFrames = 64;
// The battle menu's pad word: confirm and cancel newly pressed, bit 7 of each byte.
constexpr EmuByte kSequenceConfirm{wram::kBattleInputWord.address};
constexpr EmuByte kSequenceCancel{wram::kBattleInputWord.address + 1};

void ClearTargets() {
    wram::btl::kHandPartyMask.Set(0);
    wram::btl::kHandMonsterMask.Set(0);
    wram::btl::kHandBothSides.Set(0);
}

// A held button is recorded once; any change to another non-zero word is a new press,
// ORed into the ring word the write count points at.
void Record() {
    const uint32_t pad = wram::btl::kBattlePadB.Word().Get();
    if (pad == 0) {
        wram::kPadSequenceLast.Set(0);
    } else if (pad != wram::kPadSequenceLast.Get()) {
        wram::kPadSequenceWipe.Set(kWipeFrames);
        const uint32_t count = wram::kPadSequenceCount.Get();
        const uint32_t word = wram::kBMenuPadSequenceRing + 2 * (count % kRingWords);
        wram::kPadSequenceCount.Set(count + 1);
        wram::kPadSequenceLast.Set(pad);
        EmuMapWrite16(word, EmuMapRead16(word) | pad);
    }
    wram::kPadSequenceWipe.Set(wram::kPadSequenceWipe.Get() - 1);
    if (wram::kPadSequenceWipe.Get() == 0) EmuMapWrite16(wram::kBMenuPadSequenceRing, 0);
}

// Back to the state that handed over, without a command.
void Leave() {
    ClearTargets();
    wram::kBMenuStateByte.Set(wram::kBMenuReturnState.Get());
    wram::kCommandSecondPart.Set(0);
}

}  // namespace

extern "C" {

void BMenuRunPadSequence() {
    if (wram::kBMenuCloseRequest.Get() != 0) {
        Leave();
        return;
    }
    Record();
    if (Pressed(kSequenceConfirm)) {
        Raise(wram::btl::kMenuConfirmSound);
        BMenuMatchInputSequence();
        const uint32_t sequence = EmuGetA() & 0xFF;
        const uint32_t record = CommandRecord();
        EmuMapWrite8(record + kRecordArgument, sequence);
        EmuMapWrite8(record + kRecordPartyMask, wram::btl::kHandPartyMask.Get());
        EmuMapWrite8(record + kRecordMonsterMask, wram::btl::kHandMonsterMask.Get());
        EmuMapWrite8(record + kRecordSlot, ActingSlot() & 0xFF);
        ClearTargets();
        wram::kBMenuStateByte.Set(wram::kBMenuReturnState.Get());
        Raise(wram::kBMenuCloseRequest);
        Raise(wram::kBMenuCommandCounter);
        return;
    }
    if (Pressed(kSequenceCancel)) {
        Raise(wram::btl::kMenuConfirmSound);
        Leave();
    }
}

}  // extern "C"
