// What every step of the party does to its members (healing equipment, poison), and the
// field's sound effect.
#include "game/field/field_game.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "render/mosaic.h"
#include "wram/field.h"
#include "wram/host.h"
#include "wram/sound.h"

namespace {

constexpr uint8_t kHealingItem = 0xE5;
constexpr uint8_t kNoHealing = 0xC2;  // status bits 1, 6 and 7
constexpr uint8_t kPoisoned = 0x04;

// The words the maximum-HP rule works in, kept for the caller.
constexpr uint32_t kKeptWords[4] = {0x0200001E, 0x02000020, 0x02000022, 0x02000024};

}  // namespace

extern "C" {

// FldGetMaxHp takes the record offset in Y and leaves its result in kScratch1E, so the flags and
// the scratch words are stacked first and taken back at the end.
void FldApplyPartyStepEffects() {
    EmuPushValue(static_cast<int32_t>(EmuZeroSource));
    EmuPushValue(static_cast<int32_t>(EmuFlags));
    for (uint32_t w : kKeptWords) emu::Push<16>(EmuMapRead16(w));

    for (uint32_t i = 0; i < 16; ++i) {
        const uint8_t party = EmuMapRead8(wram::kCharacterStatusCopy + i);
        // Bit 6 and the low three bits must both match: with current party 1, 0x41 passes while
        // 0x01 and 0x42 are skipped.
        if ((party & 0x40) == 0 || (party & 0x07) != wram::kCurrentParty.Get()) continue;
        const uint32_t y = wram::kCharacterRecordSize * i;
        const uint32_t record = wram::kGameBlock + y;
        const uint32_t status = EmuMapRead8(record + 20);
        if ((status & kNoHealing) == 0 &&
            (EmuMapRead8(record + 35) == kHealingItem || EmuMapRead8(record + 36) == kHealingItem)) {
            emu::Put<16>(emu::kY, y);
            FldGetMaxHp();
            const uint32_t max = wram::kScratch1E.Get();
            // A quarter of record byte 28 is healed, rounded down and capped at the maximum: 43
            // gives 10 HP.
            const uint32_t hp = EmuMapRead16(record + 9) + (EmuMapRead8(record + 28) >> 2);
            EmuMapWrite16(record + 9, hp >= max ? max : hp);
        }
        if ((status & kPoisoned) != 0) {
            // FldUpdatePoisonFlash lowers the level by (15 + 1) * 16 = 0x100 a call, so 0x0F00
            // ends on the sixteenth. Several poisoned members only set the same start again.
            wram::kFlashSpeed.Set(0x0F);
            wram::kFlashLevel.Set(0x0F00);
            emu::Put<16>(emu::kY, y);
            FldGetMaxHp();
            const uint32_t damage = wram::kScratch1E.Get() >> 5;
            wram::kScratch1E.Set(damage);
            GfxSetMosaicState(1);
            GfxLoadMosaicEffect();
            // HP is read again because healing may just have changed it. Damage is 1/32 of the
            // maximum and leaves at least 1 HP: with maximum 320, 11 HP becomes 1.
            const uint32_t hp = EmuMapRead16(record + 9);
            EmuMapWrite16(record + 9, hp <= damage ? 1 : hp - damage);
        }
    }

    // The stack gives the words back last first, hence the downward count; the flags follow, then
    // the zero source.
    for (int k = 3; k >= 0; --k) EmuMapWrite16(kKeptWords[k], emu::PullRaw<16>());
    EmuFlags = static_cast<uint32_t>(EmuPopValue());
    EmuZeroSource = static_cast<uint32_t>(EmuPopValue());
}

void FldPlaySoundEffect() {
    wram::kSoundArgument1.Set(EmuGetA() & 0xFF);
    wram::kSoundCommand.Set(0x18);
    wram::kSoundArgument2.Set(0x80);
    EmuPostSoundCommand();
}

}  // extern "C"
