// The characters as field objects and as game state: copies between the two, the resets
// of a new game, the object offset table, and the party-change button.
#include "game/field/field_game.h"
#include "game/objects/party_objects.h"
#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "screens/field_overlays.h"
#include "wram/events.h"
#include "wram/field.h"

namespace {

constexpr uint32_t kObjectFlagSource = 0x0879C8B4;  // 128 bytes of the ROM image
constexpr uint32_t kEventScriptBankAddress = 0x087A0000;
// Offsets run from 0 to 48 x 41 = 1968; the next one, 2009, is what field_new_game.cpp uses for an
// empty party slot.
constexpr uint32_t kObjectOffsetCount = 49;
constexpr uint32_t kEventStartsFlags = 256;  // UiFlags: an event that closes the button

// The 16 characters are the first 16 object records, so a character number serves directly as an
// object number.
uint32_t CharacterObject(uint32_t n) { return wram::kFieldObjectRecords + wram::kFieldObjectRecordSize * n; }

void Fill(uint32_t address, uint32_t count, uint8_t value) {
    for (uint32_t i = 0; i < count; ++i) EmuMapWrite8(address + i, value);
}

// Bytes 2 and 5 are the fractions of the two coordinates, and the low four bits of bytes 3 and 6
// the pixel within a 16-pixel tile. All must be 0.
bool LeaderOnTile() {
    const uint32_t r = wram::kFieldObjectRecords + wram::kActiveLeader.Get();
    return EmuMapRead8(r + 2) == 0 && EmuMapRead8(r + 5) == 0 && (EmuMapRead8(r + 3) & 0x0F) == 0 &&
           (EmuMapRead8(r + 6) & 0x0F) == 0;
}

void CloseButton() {
    UiPartyChangeSetAvailable(-1);
    UiPartyChangeClose();
    UiPartyChangeSetEnabled(0);
}

}  // namespace

extern "C" {

void FldLoadPartyBytes() {
    for (uint32_t n = 0; n < 16; ++n) EmuMapWrite8(CharacterObject(n), EmuMapRead8(wram::kCharacterStatusCopy + n));
}

// Not the plain reverse of FldLoadPartyBytes: bits 3 and 4 stay as the stored copy has them and
// the rest come from the object. Object 0xC1 over stored 0x10 gives 0xD1.
void FldStorePartyBytes() {
    for (uint32_t n = 0; n < 16; ++n) {
        const uint32_t stored = wram::kCharacterStatusCopy + n;
        EmuMapWrite8(stored, (EmuMapRead8(CharacterObject(n)) & 0xE7) | (EmuMapRead8(stored) & 0x18));
    }
}

void FldLoadCharacterMapWords() {
    for (uint32_t n = 0; n < 16; ++n) EmuMapWrite16(CharacterObject(n) + 38, EmuMapRead16(wram::kStoredMapWords + 2 * n));
}

void FldStoreCharacterPositions() {
    for (uint32_t n = 0; n < 16; ++n) {
        const uint32_t o = CharacterObject(n);
        EmuMapWrite16(wram::kStoredMapWords + 2 * n, EmuMapRead16(o + 38));
        // Pixels to tiles: 0x0125 becomes tile 0x12. Only the low eight bits are kept, and the two
        // axes alternate in the table.
        EmuMapWrite8(wram::kStoredTiles + 2 * n, (EmuMapRead16(o + 3) >> 4) & 0xFF);
        EmuMapWrite8(wram::kStoredTiles + 2 * n + 1, (EmuMapRead16(o + 6) >> 4) & 0xFF);
    }
}

// Replaces bits 1 to 3 of bytes 25 and 26. The stored byte is ORed in unmasked, so it must hold no
// other bits; FldStoreCharacterGraphicBits ensures that with its 0x0E mask, reading byte 25 alone.
void FldLoadCharacterGraphicBits() {
    for (uint32_t n = 0; n < 16; ++n) {
        const uint32_t o = CharacterObject(n);
        const uint8_t bits = EmuMapRead8(wram::kStoredGraphicBits + n);
        EmuMapWrite8(o + 25, (EmuMapRead8(o + 25) & 0xF1) | bits);
        EmuMapWrite8(o + 26, (EmuMapRead8(o + 26) & 0xF1) | bits);
    }
}

void FldStoreCharacterGraphicBits() {
    for (uint32_t n = 0; n < 16; ++n) EmuMapWrite8(wram::kStoredGraphicBits + n, EmuMapRead8(CharacterObject(n) + 25) & 0x0E);
}

void FldResetCharacterObjectModes() {
    for (uint32_t n = 0; n < 16; ++n) {
        const uint32_t mode = CharacterObject(n) + 1;
        // The upper five bits of the mode byte survive.
        EmuMapWrite8(mode, (EmuMapRead8(mode) & 0xF8) | 1);
    }
}

// Entry i is i x 41, made with the emulated multiplier, whose product is read from the remainder
// register: entry 3 is 123.
void FldBuildObjectOffsetTable() {
    for (uint32_t i = 0; i < kObjectOffsetCount; ++i) {
        EmuMapWrite8(kEmuMultiplicandA, wram::kFieldObjectRecordSize);
        EmuMapWrite8(kEmuMultiplicandB, i);
        EmuMultiplyInline();
        EmuMapWrite16(wram::kObjectRecordOffsetTable + 2 * i, EmuMapRead16(kEmuRemainder));
    }
}

// Leaves the event address at offset 0, the value that FldUpdatePartyChange and
// FldCheckRandomEncounter require, along with bank 0xFA, before they act.
void FldResetEventState() {
    const uint8_t bank = static_cast<uint8_t>(EmuAddressToBank(kEventScriptBankAddress));
    wram::kEventWaitCounter.Set(0);
    wram::kEventDepthOffset.Set(0);
    wram::kEventAddressLow.Word().Set(0);
    wram::kEventAddressHigh.Set(bank);
    wram::kEventReturnOffset1.Set(0);
    wram::kEventReturnBank1.Set(bank);
    wram::kEventRepeatCount0.Set(1);
    wram::kAwaitedObject.Set(0x80);
    wram::kEventWaitFlags.Set(0);
}

void FldClearEventFlags() { Fill(kEmuEventFlags, 96, 0); }

void FldClearTreasureFlags() { Fill(wram::kTreasureFlagBits, 48, 0); }

// Unlike the event and treasure flags, these start from a ROM table instead of zero.
void FldInitObjectFlags() {
    for (uint32_t i = 0; i < 128; ++i) EmuMapWrite8(wram::kObjectFlagBytes + i, EmuMapRead8(kObjectFlagSource + i));
}

// A switch needs the leader exactly on a tile and the delay run out, then either a press of the
// on-screen button or the pad button. Whenever the change is unavailable or the leader is between
// tiles, control reaches the end, where the delay starts again.
void FldUpdatePartyChange() {
    bool offered = false;
    const bool available = (wram::kEventFlags456.Get() & 0x40) != 0 && wram::kMapLoadPending.Get() == 0 &&
                           wram::kPartyContactRequest.Get() == 0 && wram::kEventAddressLow.Word().Get() == 0 &&
                           wram::kEventAddressHigh.Get() == 0xFA;
    if (available) {
        if (UiPartyChangeIsPressed() == 0) {
            UiPartyChangeSetAvailable(1);
            UiPartyChangeOpen();
            UiPartyChangeSetEnabled(1);
            offered = true;
        }
        if (LeaderOnTile()) {
            if (UiPartyChangeTakeDelay() == 1) return;
            // A press made between tiles is not cleared here, so it is taken up once the leader
            // stands on a tile.
            if (UiPartyChangeIsPressed() != 0) {
                CloseButton();
            } else if ((wram::kPadHigh.Get() & 0x40) == 0) {
                // Seeing the pad button up arms the next switch. Holding it down therefore
                // switches once, since the switch disarms it.
                wram::kPartyChangeArmed.Set(1);
                return;
            } else if (wram::kPartyChangeArmed.Get() == 0) {
                return;
            }
            UiPartyChangeClearPressed();
            wram::kPartyChangeArmed.Set(0);
            ObjSwitchActiveParty();
            return;
        }
    }
    UiPartyChangeStartDelay();
    // An event closes the button outright. Otherwise it is only disabled, and stays enabled if it
    // was offered in this same call.
    if (UiTestFlags(kEventStartsFlags) != 0)
        CloseButton();
    else if (!offered)
        UiPartyChangeSetEnabled(0);
}

}  // extern "C"
