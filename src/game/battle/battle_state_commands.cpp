// Commands that change the make-up of the battle: a new formation (32), monsters brought
// in, hidden or removed (36), a combatant's values shown as messages (39), and party
// members leaving (42).
#include "game/battle/action_records_and_party_display_copy.h"
#include "game/battle/battle_actions.h"
#include "game/battle/battle_flow.h"
#include "game/battle/battle_graphics_command_bridge.h"
#include "game/battle/battle_regs.h"
#include "game/battle/combatant_state.h"
#include "game/battle/command_handlers.h"
#include "game/battle/monsters.h"
#include "game/battle/place_bits.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"
#include "wram/field.h"
#include "wram/sound.h"

namespace {

namespace dp = wram::btl;
using emu::kA;
using emu::kX;
using emu::kY;

// Carries out script commands that regroup the combatants by editing shared sets and status fields
// in work RAM, then hands a staged request to the display queue. Combatant indexes run in steps of
// two, 0 to 6 for the party and 8 to 18 for the six monsters. Commands 32 and 36 read their
// parameters from the two bytes of the target mask, while 42 fills that mask itself with the
// members who leave. Command 39 regroups nobody and plays messages directly. Helpers take their
// arguments in the emulated A, X and Y, which must be loaded before each call.
constexpr uint32_t kLastCombatant = 18;
constexpr uint32_t kFirstMonster = 8;
constexpr uint32_t kMonsterSlots = 6;
constexpr uint8_t kTakenOutMark = 0x20;  // high byte of status word 2
constexpr uint8_t kShowValuesCommand = 2;
constexpr uint8_t kPlayScript = 4;
constexpr uint8_t kValuesMessage = 0x34, kHpMessage = 0x30, kMpMessage = 0x31, kFirstClassMessage = 0x15;

void SetBits(EmuByte b, uint8_t bits) { b.Set(b.Get() | bits); }
void ClearBits(EmuByte b, uint8_t bits) { b.Set(b.Get() & ~bits); }
// Words are stored low byte first, so the high byte lies one address up.
EmuByte High(EmuWord w) { return EmuByte{w.address + 1}; }
// Monsters keep their set bit in the high byte of the own-bit word; the party loop in command 42
// uses the low byte.
EmuByte MonsterBitOf(uint32_t x) { return High(wram::ForCombatant(wram::kOwnBit, x)); }
EmuByte StatusHigh2(uint32_t x) { return High(wram::ForCombatant(wram::kStatusWord2, x)); }

// Packs both bytes into the 16-bit A, command in the low half: command 18 with first 5 gives
// 0x0512.
void QueueDisplay(uint8_t command, uint8_t first) {
    emu::Put<16>(kA, first << 8 | command);
    BtlActQueueDisplayWordKeepFlags();
}

void PlayMessage(uint8_t message) {
    EmuByte{wram::kDisplayScript.address + 1}.Set(message);
    emu::Put<16>(kA, kPlayScript);
    BtlRunGraphicsCommand();
}

// Message cells are three bytes apart and only the low two are written here, so the caller must
// have zeroed the third byte of each cell beforehand.
void SetMessageNumbers(uint16_t first, uint16_t second) {
    EmuMapWrite16(wram::kBattleMessageCells, first);
    EmuMapWrite16(wram::kBattleMessageCells + 3, second);
}

// Whether party member x may leave the battle now.
bool MayLeave(uint32_t x) {
    if (wram::ForCombatant(wram::kTurnGaugeHigh, x).Get() != 0) return false;
    // Bit 0 must be set while bits 4 and 6 are clear; other bits are ignored. Flags of 0x03 pass
    // this test, 0x41 fails it.
    if ((wram::ForCombatant(wram::kCombatantFlags, x).Get() & 0x51) != 0x01) return false;
    if (wram::ForCombatant(wram::kStatusWord1, x).Get() & 0x0002) return false;
    return !(StatusHigh2(x).Get() & kTakenOutMark);
}

}  // namespace

extern "C" {

// Expects the monster's set bit in A and its combatant index in Y. The bit moves out of the two
// presence sets and into the low byte of the staged parameter, which collects the monsters going
// away.
void BtlActRemoveMonster() {
    const uint8_t bit = emu::Get<8>(kA);
    const uint32_t y = emu::Get<8>(kY);
    ClearBits(wram::kMonstersMayCount, bit);
    ClearBits(wram::kMonsterBitSet.Low(), bit);
    SetBits(wram::kStagedDisplayParam2.Low(), bit);
    SetBits(StatusHigh2(y), kTakenOutMark);
}

void BtlActChangeMonsterPresence() {
    const uint32_t x = emu::Get<8>(kX);
    const uint32_t y = emu::Get<8>(kY);
    const uint8_t bit = emu::Get<8>(kA);
    // X holds twice the operation number, so X = 6 selects case 3, and values above 10 share the
    // default with case 4. The removing cases rely on A and Y still holding the caller's values,
    // because BtlActRemoveMonster reads them again.
    switch (x > 10 ? 4 : x / 2) {
        case 0:
            wram::ForCombatant(wram::kCurrentHp, y).Set(wram::ForCombatant(wram::kMaximumHp, y).Get());
            [[fallthrough]];
        case 2:
            ClearBits(wram::kFallenMonsters.Low(), bit);
            SetBits(wram::kMonsterBitSet.Low(), bit);
            // Arrivals collect in the high byte of the staged parameter, opposite the removals in
            // the low byte.
            SetBits(High(wram::kStagedDisplayParam2), bit);
            SetBits(High(wram::kSetAsideSet), bit);
            SetBits(wram::kMonstersMayCount, bit);
            wram::kIdleMarker.Set(0);
            break;
        case 1:
            SetBits(wram::kEffectMonsterMask.Low(), bit);
            BtlActRemoveMonster();
            break;
        case 3: BtlActRemoveMonster(); break;
        case 5:
            BtlActRemoveMonster();
            SetBits(wram::ForCombatant(wram::kStatusWord1, y).Low(), 0x80);
            break;
        default:
            wram::kIdleMarker.Set(0xFF);
            BtlActRemoveMonster();
            break;
    }
}

void BtlActCommand32() {
    const uint8_t high = EmuByte{dp::kTargetMask.address + 1}.Get();
    // Bit 15 of the target mask is a flag and the lower 15 bits are the formation number. The flag
    // is stored inverted in bit 7 of the option byte: a mask of 0x8123 gives formation 0x0123 with
    // that bit clear, and 0x0123 gives the same formation with it set.
    wram::kFormationNumber.Set((high & 0x7F) << 8 | dp::kTargetMask.Low().Get());
    wram::kFormationOption.Set((wram::kFormationOption.Get() & 0x7F) | (~high & 0x80));
    BtlResolveFormation();
    for (int slot = kMonsterSlots - 1; slot >= 0; --slot) {
        // Combatant fields use index 8 to 18, but the picture words are numbered from slot 0,
        // hence the two different offsets in this loop.
        const uint32_t index = kFirstMonster + 2 * slot;
        wram::ForCombatant(wram::kCombatantFlags, index).Word().Set(0);
        wram::ForCombatant(wram::kTurnFlags, index).Word().Set(0);
        EmuMapWrite16(wram::kMonsterPictureWords + 2 * slot, 0xFFFF);
        wram::ForCombatant(wram::kUpdateRequest, index).Set(0xFFBC);
    }
    BtlRefreshMonsterRecords();
    BtlRecalcCombatantRecords();
    BtlRefreshCombatantFlags();
    BtlUpdateCombatantStates();
    BtlRefreshTargetSets();
    BtlUpdateAllCombatants();
    BtlChooseArrangement();
    if (wram::kArrangementCode.Get() != 0) ClearBits(wram::kBattleByte4, 0x01);
    // Staged after the refresh calls and the arrangement choice, so that the request carries the
    // values as they stand for the new formation.
    High(wram::kStagedDisplayParam2).Set(wram::kMonstersCounted.Get());
    wram::kStagedDisplayParam2.Low().Set(wram::kArrangementShown.Get());
    QueueDisplay(18, dp::kActionArgument.Get());
}

void BtlActCommand36() {
    // Must be zero before the loop, since each monster handled only adds its bit to one half of
    // this word.
    wram::kStagedDisplayParam2.Set(0);
    const EmuByte monsters{dp::kTargetMask.address + 1};
    // Bits for slots that are not loaded are dropped, so the loop skips them even if the script
    // named them.
    monsters.Set(monsters.Get() & wram::kLoadedSlots.Get());
    // Doubled to suit BtlActChangeMonsterPresence and cut to eight bits: 3 becomes 6, while 0x81
    // wraps to 2 and acts as operation 1.
    const uint32_t operation = (dp::kTargetMask.Low().Get() * 2) & 0xFF;
    for (uint32_t index = kLastCombatant; index >= kFirstMonster; index -= 2) {
        const uint8_t bit = MonsterBitOf(index).Get();
        if (!(monsters.Get() & bit)) continue;
        emu::Put<16>(kX, operation);
        emu::Put<16>(kY, index);
        emu::Put<16>(kA, bit);
        BtlActChangeMonsterPresence();
    }
    QueueDisplay(19, dp::kActionArgument.Get());
}

void BtlActCommand39() {
    const uint32_t x = dp::kActionArgument.Get();
    // An odd or too large index would address fields between or beyond the combatant entries.
    if (x > kLastCombatant || (x & 1)) {
        static bool said = false;
        btl::LogOnce(said, "a script asked to show the values of no combatant; nothing shown");
        return;
    }
    // The end mark and the command byte are set once, because PlayMessage replaces only the
    // message byte between them and the graphics command runs anew for each message.
    wram::kDisplayScriptEnd.Set(0xFF);
    wram::kDisplayScript.Set(kShowValuesCommand);
    EmuMapWrite8(wram::kBattleMessageCells + 1, 0);
    EmuMapWrite8(wram::kBattleMessageCells + 2, 0);
    EmuMapWrite8(wram::kBattleMessageCells + 5, 0);
    EmuMapWrite8(wram::kBattleMessageCells, wram::ForCombatant(wram::kMultiplierByte, x).Get());
    PlayMessage(kValuesMessage);
    SetMessageNumbers(wram::ForCombatant(wram::kCurrentHp, x).Get(), wram::ForCombatant(wram::kMaximumHp, x).Get());
    PlayMessage(kHpMessage);
    const uint16_t maximumMp = wram::ForCombatant(wram::kMaximumMp, x).Get();
    SetMessageNumbers(wram::ForCombatant(wram::kCurrentMp, x).Get(), maximumMp);
    if (maximumMp != 0) PlayMessage(kMpMessage);
    // A class is hidden if its bit is in the high byte of the double-classes word or in either
    // byte of the absorb and nullify word. With 0x05 in the low double byte and 0x04 masked, 0x01
    // remains and only message 0x15 plays.
    const uint8_t masked = EmuMapRead8(wram::kDoubleClasses.address + 1 + x) | wram::ForCombatant(wram::kAbsorbNullifyClasses, x).Low().Get() |
                           EmuMapRead8(wram::kAbsorbNullifyClasses.address + 1 + x);
    const uint8_t shown = wram::ForCombatant(wram::kDoubleClasses, x).Get() & ~masked;
    for (uint32_t bit = 0; bit < 8; ++bit) {
        if (shown & (1u << bit)) PlayMessage(kFirstClassMessage + bit);
    }
    EmuByte{wram::kDisplayScript.address + 1}.Set(kFirstClassMessage + 8);
}

void BtlActCommand42() {
    if (wram::kEscapeRequest.Get() == 0) return;
    wram::kStagedDisplayCommand.Word().Set(0x0902);
    // When leaving is barred, the 0x0902 request staged above is queued and the ready set stays as
    // it was.
    if (BtlEventBattleFlag != 0 || (dp::kBattleFlags2.Get() & 0x02)) {
        BtlActQueueDisplayEntry();
        return;
    }
    const uint8_t asked = wram::kEscapeReadySet.Get();
    if (asked == 0) return;
    dp::kTargetMask.Low().Set(asked);
    wram::kEscapeReadySet.Set(0);
    BtlClearActionRecord();
    uint32_t last = 0;
    for (int x = 6; x >= 0; x -= 2) {
        const uint8_t bit = wram::ForCombatant(wram::kOwnBit, x).Low().Get();
        const EmuByte mask = dp::kTargetMask.Low();
        if (!(mask.Get() & bit)) continue;
        // The bit is cleared first and put back only if MayLeave agrees, so the mask ends up
        // holding exactly the members who go.
        ClearBits(mask, bit);
        if (!MayLeave(x)) continue;
        SetBits(mask, bit);
        SetBits(wram::kEscapedParty, bit);
        SetBits(wram::kRemovedSet.Low(), bit);
        SetBits(wram::ForCombatant(wram::kCombatantFlags2, x), 0x40);
        SetBits(wram::ForCombatant(wram::kUpdateRequest, x).Low(), 0x40);
        emu::Put<16>(kX, x);
        BtlDropCombatantPartners();
        // The loop runs downward, so this ends as the lowest leaving index: if 6 and 2 leave, X is
        // 2 for BtlSetActionRecordFlags.
        last = x;
    }
    if (dp::kTargetMask.Low().Get() == 0) return;
    // The high half of the mask stands for monsters, and none of them belong in this record.
    EmuByte{dp::kTargetMask.address + 1}.Set(0);
    emu::Put<16>(kX, last);
    BtlSetActionRecordFlags();
    BtlQueueActionRecord();
    wram::kStagedDisplayCommand.Word().Set(0x2206);
    BtlActQueueDisplayEntry();
}

}  // extern "C"
