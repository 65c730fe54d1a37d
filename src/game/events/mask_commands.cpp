// Party-membership mask and event variable commands: 0xDE-0xE4 fill the party-membership
// bytes (the test mask of flags 0x1A0-0x1AF), 0xE7 stores the map set-up byte, 0xE8-0xEB
// set, add to, subtract from and compare the event variables.
#include "game/events/mask_commands.h"

#include "game/events/command_operands.h"
#include "machine/cpu_ops.h"
#include "wram/events.h"
#include "wram/field.h"

namespace {

constexpr uint32_t kSecondObjectBank = 8;              // character objects 8-15 fill the high byte

using evtcmd::Argument;
uint16_t Value() { return static_cast<uint16_t>(Argument(3) << 8 | Argument(2)); }

using evtcmd::AdvanceBy;

void SetMask(uint32_t low, uint32_t high) {
    wram::kPartyMembershipLow.Set(low);
    wram::kPartyMembershipHigh.Set(high);
}

// Bit i of the mask := test(byte +0 of character object i), i = 0-15.
template <typename Test>
EvtEnd MarkObjects(Test test) {
    SetMask(0, 0);
    uint8_t low = 0, high = 0;
    for (uint32_t i = 0; i < 8; ++i) {
        if (test(EmuMapReadByte(wram::kFieldObjectRecords + wram::kFieldObjectRecordSize * i))) low |= 1u << i;
        if (test(EmuMapReadByte(wram::kFieldObjectRecords + wram::kFieldObjectRecordSize * (kSecondObjectBank + i))))
            high |= 1u << i;
    }
    SetMask(low, high);
    return AdvanceBy(1);
}

// The variable n's address: the offset 2n is formed in 8 bits, so n and n + 128 share it.
uint32_t Variable() { return wram::kEventVariables + ((2u * Argument(1)) & 0xFF); }

}  // namespace

EvtEnd EvtCmdMarkPartyObjects() {
    const uint8_t party = wram::kCurrentParty.Get();
    return MarkObjects([party](uint8_t b) { return (b & 7) == party; });
}

EvtEnd EvtCmdMarkPresentObjects() {
    return MarkObjects([](uint8_t b) { return (b & 0x40) != 0; });
}

EvtEnd EvtCmdLoadStoredMaskA() {
    const uint16_t mask = wram::kStoredCharacterMaskA.Get();
    SetMask(mask & 0xFF, mask >> 8);
    return AdvanceBy(1);
}

EvtEnd EvtCmdLoadStoredMaskB() {
    const uint16_t mask = wram::kStoredCharacterMaskB.Get();
    SetMask(mask & 0xFF, mask >> 8);
    return AdvanceBy(1);
}

// The leading character of the current party: the lowest position value (bits 3-4 of its
// party byte), the lowest character among equals. With no character in the current party
// there is no leader and the mask is cleared, rather than built from a stale index.
EvtEnd EvtCmdMarkPartyLeader() {
    const uint8_t party = wram::kCurrentParty.Get();
    wram::kScratch1A.Set(0x20);
    bool found = false;
    for (uint32_t c = 0; c < 16; ++c) {
        const uint8_t b = EmuMapReadByte(wram::kCharacterStatusCopy + c);
        if ((b & 7) != party || (b & 0x18) >= wram::kScratch1A.Get()) continue;
        wram::kScratch1A.Set(b & 0x18);
        wram::kScratch1E.Set(c);
        found = true;
    }
    if (!found) {
        SetMask(0, 0);
        return AdvanceBy(1);
    }
    const uint16_t bit = static_cast<uint16_t>(1u << (wram::kScratch1E.Get() & 15));
    SetMask(bit & 0xFF, bit >> 8);
    return AdvanceBy(1);
}

EvtEnd EvtCmdMarkGroupedObjects() {
    return MarkObjects([](uint8_t b) { return (b & 7) != 0; });
}

EvtEnd EvtCmdMarkPartyNumber() {
    const uint32_t p = wram::kCurrentParty.Get();
    SetMask(p < 8 ? 1u << p : 0, 0);
    return AdvanceBy(1);
}

EvtEnd EvtCmdSetMapSetupByte() {
    wram::kMapSetupByte.Set(Argument(1));
    return AdvanceBy(2);
}

EvtEnd EvtCmdSetVariable() {
    EmuMapWrite16(Variable(), Value());
    return AdvanceBy(4);
}

EvtEnd EvtCmdAddToVariable() {
    const uint32_t at = Variable();
    const uint32_t sum = EmuMapRead16(at) + Value();
    EmuMapWrite16(at, sum > 0xFFFF ? wram::kOnesWord.Get() : sum);
    return AdvanceBy(4);
}

EvtEnd EvtCmdSubtractFromVariable() {
    const uint32_t at = Variable();
    const uint32_t v = EmuMapRead16(at), d = Value();
    EmuMapWrite16(at, d > v ? wram::kZeroWord.Get() : v - d);
    return AdvanceBy(4);
}

EvtEnd EvtCmdCompareVariable() {
    const uint32_t v = EmuMapRead16(Variable()), d = Value();
    SetMask(v < d ? 0x04 : v == d ? 0x01 : 0x02, 0);
    return AdvanceBy(4);
}
