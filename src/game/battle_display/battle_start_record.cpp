// The battle start record: some battles carry special arrangements (a forced background,
// per-slot start positions and flags, a music override), chosen by the battle set-up. At
// every battle start and stage rebuild the record is applied, the battle music starts, the
// party slots the party list may offer are worked out and the pad configuration bits the
// menu sounds use are copied.
#include <cstdint>

#include "game/battle_display/battle_display_services.h"
#include "game/battle_display/battle_frame_loop.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "sound/sound_bridge.h"
#include "wram/battle.h"
#include "wram/field.h"
#include "wram/native.h"
#include "wram/render.h"
#include "wram/sound.h"

using emu::kX;

namespace {

// 0xF9F600: 24 bytes a record; +0 mode (bit 7: entries by slot position, else by the
// member's identity), +1 background (0xFF keep), +2, +3 music (0xFF none), +4 + 5k entry k.
constexpr uint32_t kStartRecords = 0x0879F600;
constexpr uint32_t kStartRecordBytes = 24;
constexpr uint8_t kBySlotPositionBit = 0x80;
constexpr uint32_t kFirstEntry = 4, kEntryBytes = 5;
constexpr uint8_t kNone = 0xFF;
// Slot entry byte 0: bits 0-5 identity, bit 6 the slot faces the monsters' side, bit 7 the
// slot is kept out of the party list; byte 3 (0xFF none) and byte 4: the start position
// halved.
constexpr uint8_t kIdentityBits = 0x3F, kFacesMonstersBit = 0x40, kKeptOutBit = 0x80;
constexpr uint32_t kPositionByte = 3;

constexpr uint32_t kSlots = 4;
constexpr uint32_t kSlotRecordBytes = 32;
// The identity byte of a member who never enters the party list.
constexpr uint8_t kGuestIdentity = 0x2F;
// +32 x slot: 1 when the slot has a start position, else 0 (a word).
constexpr uint32_t kHasStartPosition = wram::kMemberCharacter.address + 1;

// The battle song by bits 3-5 of the battle flags; 0xFF: the music is left alone.
constexpr uint8_t kBattleSongs[8] = {0x24, 0x14, 0x33, 0x2E, 0x1A, 0x58, 0xFF, 0xFF};
constexpr uint8_t kBattleSongBits = 0x38;
// The late formations have songs of their own.
constexpr uint16_t kFirstLateFormation = 0x026C;
constexpr uint16_t kLateFormationsA[] = {0x0274, 0x027D};
constexpr uint8_t kLateSongA = 0x33, kLateSong = 0x14;

constexpr uint8_t kMusicChange = 0x10, kStartSoundCommand = 0x82, kFullVolume = 0xFF;
// Battle flags bit 7: the music is left alone; battle byte 4 bit 3: no sound commands.
constexpr uint8_t kKeepMusicBit = 0x80, kSilentBit = 0x08;
constexpr uint8_t kRecordAppliesBit = 0x80;
constexpr uint8_t kTwoPadsBit = 0x80, kPad2Bit6 = 0x40;

// Direct-page factors and product of the byte multiply.
constexpr uint32_t kFactorA = 0x02000022, kFactorB = 0x02000024, kProduct = 0x02000026;

uint8_t Rom(uint32_t address) { return EmuMapRead8(address); }

// The slot's bit among the slot flags of an entry.
void ApplyEntryFlags(uint32_t entry, uint32_t slot) {
    const uint8_t head = Rom(entry);
    if (head & kFacesMonstersBit) wram::kPartyOnMonsterSide.Set(1u << slot);
    if (head & kKeptOutBit) wram::kListableSlots.Set(wram::kListableSlots.Get() | 1u << slot);
}

void ApplyEntryPosition(uint32_t entry, uint32_t slot) {
    const uint8_t x = Rom(entry + kPositionByte);
    if (x == kNone) return;
    EmuMapWrite16(wram::kStartPositionX + 4 * slot, 2u * x);
    EmuMapWrite16(wram::kStartPositionRow + 4 * slot, 2u * Rom(entry + kPositionByte + 1));
}

uint8_t Identity(uint32_t slot) { return EmuMapRead8(wram::kMemberCharacter.address + kSlotRecordBytes * slot); }

// Bytes 0x02001300-0x02001302 as the sound processor reads them, sent unless the battle
// asks for silence; the request hold raised meanwhile.
void SendSoundCommand() {
    if ((wram::kBattleByte4.Get() & kSilentBit) == 0) emu::CallNative(SndProcessSoundCommand);
}

void StartBattleMusic() {
    wram::kBattleSoundRequestHold.Set(wram::kBattleSoundRequestHold.Get() + 1);
    wram::kSoundCommand.Set(kMusicChange);
    wram::kSoundArgument2.Set(kFullVolume);
    uint8_t song = wram::kStartMusicOverride.Get();
    if (song == kNone) song = kBattleSongs[(wram::kBattleFlagsF4B.Get() & kBattleSongBits) >> 3];
    if (song != kNone) {
        wram::kSoundArgument1.Set(song);
        if ((wram::kBattleByte4.Get() & kSilentBit) == 0) {
            const uint16_t formation = wram::kFormationNumber.Get();
            if (formation >= kFirstLateFormation) {
                const bool a = formation == kLateFormationsA[0] || formation == kLateFormationsA[1];
                wram::kSoundArgument1.Set(a ? kLateSongA : kLateSong);
            }
            emu::CallNative(SndProcessSoundCommand);
        }
    }
    wram::kBattleSoundRequestHold.Set(0);
}

}  // namespace

extern "C" {

void BGfxApplyBattleStartRecord() {
    wram::kStartMusicOverride.Set(kNone);
    wram::kPartyOnMonsterSide.Set(0);
    wram::kListableSlots.Set(0);
    for (uint32_t slot = 0; slot < kSlots; ++slot) {
        EmuMapWrite16(wram::kStartPositionX + 4 * slot, 0xFFFF);
        EmuMapWrite16(wram::kStartPositionRow + 4 * slot, 0xFFFF);
    }

    if (wram::kFormationFlagsByte1.Get() & kRecordAppliesBit) {
        EmuMapWrite8(kFactorA, wram::kFormationFlags2.Low().Get());
        EmuMapWrite8(kFactorB, kStartRecordBytes);
        BGfxMultiply8x8Alias();
        emu::Put<16>(kX, EmuMapRead16(kProduct));
        const uint32_t record = kStartRecords + emu::Get<16>(kX);
        if (Rom(record + 1) != kNone) {
            wram::kBattleLand.Set(Rom(record + 1));
            wram::kBattleLandHigh.Set(0);
        }
        wram::kAllowedMonsterHalf.Set(Rom(record + 2));
        wram::kStartMusicOverride.Set(Rom(record + 3));
        BGfxApplyStartRecordSlots();
    }

    if ((wram::kBattleFlagsF4B.Get() & kKeepMusicBit) == 0) StartBattleMusic();

    for (uint32_t slot = 0; slot < kSlots; ++slot) {
        const bool placed = EmuMapRead16(wram::kStartPositionX + 4 * slot) != 0xFFFF;
        EmuMapWrite16(kHasStartPosition + kSlotRecordBytes * slot, placed ? 1 : 0);
    }

    for (uint32_t slot = 0; slot < kSlots; ++slot)
        if (Identity(slot) == kGuestIdentity) wram::kListableSlots.Set(wram::kListableSlots.Get() | 1u << slot);
    wram::kListableSlots.Set(wram::kListableSlots.Get() ^ 0xFF);

    wram::kBattleSoundRequestHold.Set(wram::kBattleSoundRequestHold.Get() + 1);
    wram::kSoundCommand.Set(kStartSoundCommand);
    wram::kSoundArgument1.Set(0);
    wram::kSoundArgument2.Set(kFullVolume);
    SendSoundCommand();
    wram::kBattleSoundRequestHold.Set(0);

    wram::kPad2SlotsBit6.Set(wram::kPad2Slots.Get() & kPad2Bit6);
    const bool twoPads = (wram::kPadConfig.Get() & kTwoPadsBit) != 0;
    for (uint32_t slot = 0; slot < kSlots; ++slot)
        EmuMapWrite8(wram::kSlotPadNumbers + slot, twoPads ? (wram::kPad2Slots.Get() >> slot) & 1 : 0);
}

void BGfxApplyStartRecordSlots() {
    emu::PushReg<16>(kX);
    const uint32_t record = kStartRecords + emu::Get<16>(kX);
    if (Rom(record) & kBySlotPositionBit) {
        for (uint32_t slot = 0; slot < kSlots; ++slot) {
            const uint32_t entry = record + kFirstEntry + kEntryBytes * slot;
            if (Rom(entry) != kNone) ApplyEntryFlags(entry, slot);
            ApplyEntryPosition(entry, slot);
        }
    } else {
        for (uint32_t k = 0; k < kSlots; ++k) {
            const uint32_t entry = record + kFirstEntry + kEntryBytes * k;
            if (Rom(entry) == kNone) break;
            for (uint32_t slot = 0; slot < kSlots; ++slot) {
                if (Identity(slot) != (Rom(entry) & kIdentityBits)) continue;
                ApplyEntryFlags(entry, slot);
                ApplyEntryPosition(entry, slot);
                break;
            }
        }
    }
    emu::Pull<16>(kX);
}

}  // extern "C"
