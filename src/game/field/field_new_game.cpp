// The game state of a new game and after a game load, and the event start with which
// the field hands the next frame to an event script.
#include "game/field/field_events.h"
#include "game/field/field_game.h"
#include "game/objects/party_objects.h"
#include "bridges/screen_setup.h"
#include "game/save/save_packing.h"
#include "machine/cpu_state.h"
#include "machine/window_colours.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/host.h"

namespace {

constexpr uint32_t kWorkRamClearBytes = 4608;  // 0x02000000-0x020011FF
constexpr uint32_t kCharacterCount = 16;
// 592 bytes in all: 16 records of 37 bytes each.
constexpr uint32_t kCharacterRecordBytes = kCharacterCount * wram::kCharacterRecordSize;  // 0x0250
constexpr uint32_t kCharacterBlockBytes = 2560;
constexpr uint16_t kEmptyPartySlot = 0x07D9;  // 41 x 49: past the last object
constexpr uint16_t kNewGameScript = 0x0003;

// ROM tables of the new game.
constexpr uint32_t kRomStartTableA = 0x0862EC8C;  // 48 bytes
constexpr uint32_t kRomStartTableB = 0x0862AC8C;  // 32 bytes
constexpr uint32_t kRomStartBytes = 0x0862AAF8;   // 3 bytes

void Fill(uint32_t address, uint32_t bytes, uint8_t value) {
    for (uint32_t i = 0; i < bytes; ++i) EmuMapWrite8(address + i, value);
}
// Copies upwards one byte at a time, so a destination overlapping the source from above would read
// bytes already overwritten.
void Copy(uint32_t source, uint32_t destination, uint32_t bytes) {
    for (uint32_t i = 0; i < bytes; ++i) EmuMapWrite8(destination + i, EmuMapRead8(source + i));
}

// A timer record is 6 bytes long: timer 2, field 3 lies at kEventTimers + 15.
uint32_t TimerByte(uint32_t timer, uint32_t field) { return wram::kEventTimers + 6 * timer + field; }

}  // namespace

// The offset counts within the bank that fld::EventScriptBank() answers. The loop start gets the
// same offset and bank as the event pointer, so both begin at the script's first byte.
void FldStartEventScript(uint16_t offset) {
    const uint8_t bank = fld::EventScriptBank();
    fld::SetEventPointer(offset, bank);
    wram::kEventLoopStartOffset1.Set(offset);
    wram::kEventLoopStartBank1.Set(bank);
    fld::ArmEventCallStack();
}

extern "C" {

void FldClearWorkRam() { Fill(kEmuWorkRamBase, kWorkRamClearBytes, 0); }

void FldInitNewGame() {
    AppClearSramBlocks();

    Fill(wram::kGameBlock, kCharacterRecordBytes, 0);
    // The marker 0xFF goes into bytes 0 and 30 of each record, after the fill that would otherwise
    // wipe it.
    for (uint32_t y = 0; y < kCharacterRecordBytes; y += wram::kCharacterRecordSize) {
        EmuMapWrite8(wram::kGameBlock + y, 0xFF);
        EmuMapWrite8(wram::kGameBlock + y + 30, 0xFF);
    }
    Fill(wram::kCharacterStatusCopy, kCharacterCount, 0);

    // An empty slot is the low byte of kOnesWord with a count of 0; item and count lie in two
    // parallel arrays.
    const uint8_t empty = static_cast<uint8_t>(wram::kOnesWord.Get());
    for (uint32_t i = 0; i < wram::kInventorySlots; ++i) {
        EmuMapWrite8(wram::kInventoryCounts + i, 0);
        EmuMapWrite8(wram::kInventoryItems + i, empty);
    }

    Fill(0x02001869, 768, 0);
    // Clears 0x02001CF6-0x02001D4C. The three ROM copies below all land inside this range, so the
    // fill has to come before them.
    Fill(0x02001CF6, 87, 0);
    Copy(kRomStartTableA, 0x02001CF8, 48);
    Fill(0x02001DC9, 84, 0);
    Copy(kRomStartTableB, 0x02001D2C, 32);
    Copy(kRomStartBytes, 0x02001D29, 3);
    wram::kWindowColourIndex.Set(0);
    wram::kWindowColour.Set(0x7FFF);
    Copy(kEmuWindowColourSource, kEmuWindowColourSets, kEmuWindowColourSetBytes);
    Fill(0x02001FF3, 4, 1);

    // Byte 0 of each timer is left as it is; the two words and the last byte go to 0.
    for (uint32_t t = 0; t < 4; ++t) {
        EmuMapWrite16(TimerByte(t, 1), 0);
        EmuMapWrite16(TimerByte(t, 3), 0);
        EmuMapWrite8(TimerByte(t, 5), 0);
    }

    FldBuildObjectOffsetTable();
    wram::kLoadGameRequest.Set(0);
    // The reset puts the event address back to offset 0, so it has to run before
    // FldStartEventScript sets up the opening script.
    FldResetEventState();
    wram::kAfterBattle.Set(0);
    wram::kNewGameClearD.Set(0);
    FldClearEventFlags();
    FldInitObjectFlags();
    FldClearTreasureFlags();

    FldStartEventScript(kNewGameScript);
    EmuMapWrite8(fld::ObjectByte(0, fld::kObjSavedControl), 2);
    wram::kEventCallCounter.Set(0);

    // The zero page is saved and put back around the colour set-up, so the field's values there
    // outlast the call.
    FldSaveZeroPage();
    EmuInitWindowColourSets();
    FldRestoreZeroPage();
    EmuResetMenuConfig();
}

// Slots count from 1 and 0 means none chosen. The exit code carries the slot in, counted from 0
// (slot 3 goes in as 2), and the outcome back. The final code is 0x00 after a successful load and
// 0xFF otherwise, so no choice and a failed load look the same to the caller.
void FldLoadChosenGame() {
    uint8_t code = 0xFF;
    const uint8_t slot = wram::kLoadSlot.Get();
    if (slot != 0) {
        wram::kMenuExitCode.Set(slot - 1);
        AppLoadGameForField();  // leaves 0xFF on success
        code = (wram::kMenuExitCode.Get() & 0x80) != 0 ? 0x00 : 0xFF;
    }
    wram::kMenuExitCode.Set(code);
    EmuSetA(0);
}

void FldRestoreAfterGameLoad() {
    wram::kAfterBattle.Set(0);
    EmuMapWrite8(fld::ObjectByte(fld::LeaderOffset(), 1), 1);
    FldLoadPartyBytes();

    // Bytes 0 and 1 of each character record go to bytes 17 and 18 of its object, while the mode
    // byte is overwritten whole with 1.
    for (uint32_t i = 0; i < kCharacterCount; ++i) {
        const uint32_t x = wram::kFieldObjectRecordSize * i;
        const uint32_t y = wram::kGameBlock + wram::kCharacterRecordSize * i;
        EmuMapWrite8(fld::ObjectByte(x, 17), EmuMapRead8(y + 0));
        EmuMapWrite8(fld::ObjectByte(x, 18), EmuMapRead8(y + 1));
        EmuMapWrite8(fld::ObjectByte(x, 21), 0);
        EmuMapWrite8(fld::ObjectByte(x, 22), 0);
        EmuMapWrite8(fld::ObjectByte(x, 1), 1);
    }

    // An object offset, as FldOpenMainMenu stores it, not a character number.
    const uint16_t leader = wram::kSavedLeader.Get();
    wram::kPartyObjectSlot0.Set(leader);
    EmuMapWrite8(fld::ObjectByte(leader, fld::kObjControl), 2);
    wram::kArrivalFacing.Set(wram::kReturnPoint.facing.Get());
    FldLoadCharacterGraphicBits();

    // Only slot 0 is known here; the others get the offset past the last object before the party
    // list is rebuilt.
    wram::kPartyObjectSlot1.Set(kEmptyPartySlot);
    wram::kPartyObjectSlot2.Set(kEmptyPartySlot);
    wram::kPartyObjectSlot3.Set(kEmptyPartySlot);
    ObjRebuildPartyObjectList();
    // Runs after the rebuild and sets the low three mode bits of the 16 characters to 1 once more.
    FldResetCharacterObjectModes();

    wram::kMapEntryFlags.Set(0x80);
    wram::kMapLoadPending.Set(1);
}

// The copy overwrites 2560 bytes from kGameBlock on, which begin with the 592 bytes of character
// records; changes made there since the backup are lost.
void FldRestoreCharacterBlock() {
    AppRestoreSramBlocks();
    Copy(wram::kGameStateBackup, wram::kGameBlock, kCharacterBlockBytes);
}

}  // extern "C"
