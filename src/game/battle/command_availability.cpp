// Command and list availability of a party member: each update rotates a new disabled bit
// into byte 1 of every battle-menu entry and every list entry (bit 7 the newest result),
// from the member's statuses, command bits, meter and current amount.
#include "game/battle/battle_regs.h"
#include "game/battle/combatant_state.h"
#include "game/battle/combatant_state_internal.h"

using namespace btl_state;

namespace {

// Battle menus of the party members X = 0, 2, 4, 6 (work-RAM bank addresses).
constexpr uint16_t kMenuAddresses[4] = {0x202E, 0x203A, 0x2046, 0x2052};
// Commands with a rule of their own, by position.
constexpr uint8_t kSpecialCommands[8] = {0x03, 0x0B, 0x07, 0x0C, 0x17, 0x02, 0x06, 0x00};
constexpr uint8_t kListEntries = 89;
constexpr uint8_t kRestrictedListId = 0x23;  // the one list entry usable under status bit 5

// Work-RAM bank address (16 bits) to emulated address.
constexpr uint32_t InBank(uint32_t address16) { return 0x02000000u | (address16 & 0xFFFFu); }

// Rotates the carry into the top of an entry's availability byte.
void RotateIntoAvailability(uint32_t entry16) {
    emu::At(InBank(entry16) + 1);
    emu::RorMem<8>();
}

}  // namespace

extern "C" {

void BtlUpdateCommandAvailability() {
    const KeepX keepX;
    const uint32_t member = X();
    if (member >= 8 || (member & 1) != 0) {
        // Only party members have a battle menu; any other index would read a menu
        // address from past the table.
        static bool said = false;
        btl::LogOnce(said, "BtlUpdateCommandAvailability: a combatant without a battle menu was left alone");
        return;
    }
    btl::PushStatus();
    SetY(member);
    const EmuByte redraw = wram::kRedrawSet;
    redraw.Set(redraw.Get() | OwnLow(member));

    const uint16_t commandBits = Of(wram::kCommandBits, member).Get();
    const uint8_t restrictions = static_cast<uint8_t>((Of(wram::kStatusWord1, member).Get() & 0x20) |
                                                      (~((commandBits & 0xFF) | (commandBits >> 8)) & 0x82));
    wram::btl::kScratchWord.Set((restrictions << 8) | wram::btl::kScratchWord.Low().Get());

    for (uint32_t i = 0; i < 4; ++i) {
        const uint32_t entry16 = kMenuAddresses[member / 2] + 3 * i;
        emu::Push<16>(entry16);
        const uint8_t command = EmuMapRead8(InBank(entry16));
        bool disabled = false;
        if (command & 0x80) {
            disabled = true;
        } else if ((restrictions & 0x20) != 0 && (EmuMapRead8(wram::kRomCommandTable + 2u * command) & 0x04) == 0) {
            disabled = true;
        } else {
            for (int position = 7; position >= 0; --position) {
                if (kSpecialCommands[position] != command) continue;
                SetX(2u * static_cast<uint32_t>(position));
                BtlCheckSpecialCommand();
                disabled = emu::Carry();
                break;
            }
        }
        SetCarry(disabled);
        RotateIntoAvailability(entry16);
        emu::PullRaw<16>();
    }
    btl::PullStatus();
    SetY(member);
}

void BtlCheckSpecialCommand() {
    const uint32_t y = Y();
    const uint8_t restrictions = wram::btl::kScratchWord.Get() >> 8;
    switch (X() / 2) {
    case 0:  // disabled while the meter is at most 15
        SetA8(15);
        emu::At(wram::kMagicPointReserve.address);
        emu::Cmp<8>(emu::kA, emu::Mem<8>());
        break;
    case 1: SetCarry((restrictions & 0x80) != 0); break;
    case 2: SetCarry((restrictions & 0x02) != 0); break;
    case 3:
    case 4:
    case 5: SetCarry((Of(wram::kStatusWord1, y).Get() & 0x0800) != 0); break;
    default:
        if (Of(wram::kStatBits, y).Get() & 0x0001) {
            emu::StackRel(0);
            const uint32_t entry16 = emu::Mem<16>();
            EmuMapWrite8(InBank(entry16) + 2, 0x4E);
        }
        emu::Clc();
        break;
    }
}

void BtlUpdateListAvailability() {
    const KeepX keepX;
    const KeepY keepY;
    const uint32_t member = X();
    if (member >= 8) return;
    btl::PushStatus();

    const uint16_t amount = Of(wram::kCurrentMp, member).Get();
    // A cost below the bound is affordable; an amount of 255 or more makes every cost up to
    // 254 so.
    uint8_t bound = 0xFF;
    if ((amount >> 8) == 0 && (amount & 0xFF) != 0xFF) bound = static_cast<uint8_t>(amount + 1);
    wram::kMpCost.Set(bound);
    const uint8_t restrictions = static_cast<uint8_t>(Of(wram::kStatusWord1, member).Get() << 2);
    wram::btl::kScratchWord.Set((restrictions << 8) | wram::btl::kScratchWord.Low().Get());

    uint32_t entry16 = Of(wram::kListPointer, member).Get();
    EmuSetX(entry16);
    EmuSetY(entry16);
    if (OwnLow(member) & wram::kListEntry0Disabled.Get())
        emu::Sec();
    else
        BtlCheckListEntry();
    RotateIntoAvailability(entry16);
    for (int left = kListEntries - 2; left >= 0; --left) {
        entry16 = (entry16 + 4) & 0xFFFF;
        EmuSetX(entry16);
        BtlCheckListEntry();
        RotateIntoAvailability(entry16);
        EmuSetY(static_cast<uint32_t>(left - 1) & 0xFFFF);
    }
    btl::PullStatus();
}

void BtlCheckListEntry() {
    const uint32_t entry = InBank(EmuGetX());
    const uint8_t id = EmuMapRead8(entry);
    if (id & 0x80) {
        emu::Sec();
        return;
    }
    if ((wram::btl::kScratchWord.Get() & 0x8000) != 0 && id != kRestrictedListId) {
        emu::Sec();
        return;
    }
    SetCarry(EmuMapRead8(entry + 3) >= wram::kMpCost.Get());
}

}  // extern "C"
