// Event timers: four countdowns that events arm. The field counts them and starts a
// timer's script once it has run out and the field is idle; battle and ending frames
// count them through FldUpdateTimerDisplay and report expiry to the battle.
#include "bridges/ui_bridges.h"
#include "game/events/event_flags.h"
#include "game/field/field_events.h"
#include "game/field/field_game.h"
#include "machine/bios.h"
#include "machine/cpu_state.h"
#include "store/event_flags.h"
#include "screens/field_overlays.h"
#include "store/run_state.h"
#include "wram/events.h"
#include "wram/field.h"

namespace {

constexpr uint32_t kTimerCount = 4;
constexpr uint32_t kTimerBytes = 6;

// Timer flags (the bits 4 and 6 only of timer 0).
constexpr uint8_t kKeepsBattleTime = 0x10;
constexpr uint8_t kReportsExpiry = 0x20;
constexpr uint8_t kShownOnField = 0x40;
// Only FldUpdateTimerDisplay tests this bit; FldTickTimers counts the timer down regardless.
constexpr uint8_t kFrozenInBattle = 0x80;

// Battle timer status bits.
constexpr uint8_t kStatusExpired = 0x20;
constexpr uint8_t kStatusTimeShown = 0x40;

// View of one 6-byte record in emulated memory: flags at 0, count at 1, script offset at 3, script
// bank at 5. It holds only the address, so each call reads or writes the live record.
struct Timer {
    uint32_t base;
    uint8_t Flags() const { return EmuMapRead8(base); }
    uint16_t Count() const { return EmuMapRead16(base + 1); }
    void SetCount(uint16_t v) const { EmuMapWrite16(base + 1, v); }
    uint16_t Script() const { return EmuMapRead16(base + 3); }
    uint8_t Bank() const { return EmuMapRead8(base + 5); }
    void ClearScript() const {
        EmuMapWrite16(base + 3, 0);
        EmuMapWrite8(base + 5, 0);
    }
};
Timer TimerAt(uint32_t i) { return Timer{wram::kEventTimers + kTimerBytes * i}; }

// The fix-ups of map 280: flags set or cleared by where the leader stands when a timer
// runs out. Pairs (x, y), each list ended by 0xFF 0xFF.
constexpr uint16_t kFixUpMap280 = 280;
constexpr uint8_t kMap280ListA[] = {30, 42, 35, 46, 41, 44, 46, 48, 46, 49, 47, 48, 47, 49, 50, 43, 49,
                                    43, 54, 45, 53, 45, 34, 46, 40, 42, 40, 43, 40, 44, 40, 45, 40, 46, 0xFF, 0xFF};
constexpr uint8_t kMap280ListB[] = {54, 46, 35, 47, 30, 43, 50, 44, 53, 46, 34, 47, 0xFF, 0xFF};
// Lists C and D share no tile, so a flag 497 set through C is not cleared again by the D test in
// the same pass.
constexpr uint8_t kMap280ListC[] = {25, 49, 26, 49, 27, 48, 53, 48, 54, 48, 55, 48, 0xFF, 0xFF};
constexpr uint8_t kMap280ListD[] = {53, 49, 54, 49, 55, 49, 25, 50, 26, 50, 27, 49, 0xFF, 0xFF};

// The object of type 0x3A on map 398, waiting (saved control 3) while held, goes back to 3.
constexpr uint16_t kFixUpMap398 = 398;
constexpr uint8_t kMap398ObjectType = 0x3A;

bool FlagSet(int n) { return EmuTestEventFlag(static_cast<uint32_t>(n)) != 0; }

void FixUpMap280() {
    const int x = wram::kPartyTileX.Get();
    const int y = wram::kPartyTileY.Get();
    if (!FlagSet(437) && EvtFindMapPosition(kMap280ListA, x, y)) EvtSetFlag(437);
    if (!FlagSet(447) && EvtFindMapPosition(kMap280ListB, x, y)) EvtSetFlag(447);
    if (!FlagSet(497) && EvtFindMapPosition(kMap280ListC, x, y)) EvtSetFlag(497);
    if (FlagSet(497) && EvtFindMapPosition(kMap280ListD, x, y)) EvtClearFlag(497);
}

// Points the event interpreter at the timer's script and puts the current object under event
// control (4), keeping its former control byte. The script words must be read before ClearScript
// wipes them.
void StartTimerScript(const Timer& t) {
    if (wram::kFieldMapNumber.Get() == kFixUpMap280) FixUpMap280();

    const uint16_t offset = t.Script();
    EmuMapWrite16(wram::kEventAddressLow.address, offset);
    FldClassifyEventStart(offset);
    wram::kEventLoopStartOffset1.Set(offset);
    // The stored bank is relative to the event script bank, and the sum wraps in 8 bits.
    const uint8_t bank = static_cast<uint8_t>(fld::EventScriptBank() + t.Bank());
    wram::kEventAddressHigh.Set(bank);
    wram::kEventLoopStartBank1.Set(bank);
    fld::ArmEventCallStack();

    const uint16_t object = wram::kCurrentObject.Get();
    const uint32_t control = fld::ObjectByte(object, fld::kObjControl);
    const uint32_t saved = fld::ObjectByte(object, fld::kObjSavedControl);
    // Here the object is already at control 4 with 3 saved. Saving as usual would overwrite the 3
    // with 4, so control goes back to 3 first and the saved byte stays 3.
    if (wram::kFieldMapNumber.Get() == kFixUpMap398 && EmuMapRead8(fld::ObjectByte(object, fld::kObjType)) == kMap398ObjectType &&
        EmuMapRead8(saved) == 3 && EmuMapRead8(control) == 4)
        EmuMapWrite8(control, 3);
    EmuMapWrite8(saved, EmuMapRead8(control));
    EmuMapWrite8(control, 4);

    t.ClearScript();  // the timer fires once
    FldRestoreWindowLineTables();
}

}  // namespace

extern "C" {

// Runs after FldCheckTimerExpiry in the field frame, so a count going from 1 to 0 here is acted on
// in the next frame at the earliest. Nothing counts while the focus is lost.
void FldTickTimers() {
    if (AppFocusState == kAppFocusLost) return;
    EmuCloseCountdown();

    const Timer t0 = TimerAt(0);
    uint16_t count = t0.Count();
    if (count == 0) {
        UiPlayTimeClose();
    } else {
        --count;
        if (t0.Flags() & kShownOnField) UiPlayTimeShow(count);
        t0.SetCount(count);
    }
    for (uint32_t i = 1; i < kTimerCount; ++i) {
        const Timer t = TimerAt(i);
        if (t.Count() != 0) t.SetCount(t.Count() - 1);
    }
}

// Callers get X, Y, the low byte of A and the data bank back unchanged; the work in between runs
// with data bank 0.
void FldUpdateTimerDisplay() {
    const uint8_t a = static_cast<uint8_t>(EmuGetA());
    const uint16_t x = EmuGetX();
    const uint16_t y = EmuGetY();
    uint8_t* const registers = EmuRegisterFileHost();
    const uint8_t dataBank = registers[kEmuRegDataBank];
    registers[kEmuRegDataBank] = 0;

    UiPlayTimeClose();
    // Clears the expired and time-shown bits (0xE0 becomes 0x80), so both are worked out afresh on
    // each call.
    wram::kBattleTimerStatus.Set(wram::kBattleTimerStatus.Get() & 0x9F);
    if (TimerAt(0).Flags() & kKeepsBattleTime)
        wram::kBattleTimerStatus.Set(wram::kBattleTimerStatus.Get() | kStatusTimeShown);
    else
        EmuCloseCountdown();

    for (uint32_t i = 0; i < kTimerCount; ++i) {
        const Timer t = TimerAt(i);
        // A frozen timer neither counts nor reports expiry, even when its count is already 0.
        if (t.Flags() & kFrozenInBattle) continue;
        uint16_t count = t.Count();
        if (count != 0) {
            --count;
            // Timer 0 shows the lowered count. Reaching 0 is not reported in this call: the expiry
            // branch is taken from the next one on.
            if (i == 0) EmuShowCountdown(count);
            t.SetCount(count);
        } else if (t.Flags() & kReportsExpiry) {
            wram::kBattleTimerStatus.Set(wram::kBattleTimerStatus.Get() | kStatusExpired);
        }
    }

    registers[kEmuRegDataBank] = dataBank;
    EmuSetY(y);
    EmuSetX(x);
    EmuSetA((EmuGetA() & 0xFF00) | a);
}

void FldCheckTimerExpiry() {
    if (AppFocusState == kAppFocusLost) return;
    for (uint32_t y = wram::kZeroWord.Get(); y < kTimerCount * kTimerBytes; y += kTimerBytes) {
        const Timer t{wram::kEventTimers + y};
        // A script is absent only when offset and bank are both 0, which is how ClearScript leaves
        // a fired timer. An expired timer that finds an event running keeps its script and is
        // tried again in a later frame.
        if (t.Count() != 0 || (t.Script() == 0 && t.Bank() == 0) || !fld::EventIsIdle()) continue;
        const uint16_t leader = fld::LeaderOffset();
        // The leader must stand exactly on a 16-pixel tile in both directions: a low byte of 0x20
        // passes, 0x28 is in mid-step and waits.
        if ((EmuMapRead8(fld::ObjectByte(leader, fld::kObjX)) & 0x0F) != 0 ||
            (EmuMapRead8(fld::ObjectByte(leader, fld::kObjY)) & 0x0F) != 0)
            continue;
        // The lowest-numbered ready timer wins; others that ran out keep their scripts for later
        // frames.
        StartTimerScript(t);
        return;  // one timer a frame
    }
}

// Answers in the low byte of A with 0x40 or 0, taken from timer 0's flag alone, not its count; the
// high byte is kept.
void FldIsTimerShown() { EmuSetA((EmuGetA() & 0xFF00) | (TimerAt(0).Flags() & kShownOnField)); }

}  // extern "C"
