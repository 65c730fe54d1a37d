// Target codes: one byte naming a party member, a monster slot, the actor, a side, members
// with a status bit, a remembered target, ... turned into the battle's target mask.
#include "game/battle/battle_kernel.h"
#include "game/battle/battle_regs.h"
#include "game/battle/monsters.h"
#include "game/battle/place_bits.h"
#include "game/battle/targeting.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"

using emu::kA;
using emu::kX;
using emu::kY;

namespace {

namespace dp = wram::btl;

uint16_t Mask() { return dp::kTargetMask.Get(); }
void SetMask(uint32_t m) { dp::kTargetMask.Set(m & 0xFFFF); }
uint16_t OwnBits(uint32_t x) { return wram::ForCombatant(wram::kOwnBit, x).Get(); }
uint32_t Actor() { return emu::Get<8>(kY); }

// The own bits of every combatant, 18 down to 0, whose status word has bit 7.
void StatusBit7Set(EmuWord statusWords) {
    btl::PushStatus();
    uint16_t m = 0;
    for (int x = 18; x >= 0; x -= 2)
        if (wram::ForCombatant(statusWords, static_cast<uint32_t>(x)).Get() & 0x80) m |= OwnBits(static_cast<uint32_t>(x));
    SetMask(m);
    btl::PullStatus();
}

// A monster slot is empty while its id word has bit 15 set.
bool MonsterSlotFilled(uint32_t y) { return (wram::ForCombatant(wram::kMonsterId, y).Get() & 0x8000) == 0; }

// Present party members and monsters.
uint16_t StartMask() {
    uint16_t m = 0;
    for (int x = 6; x >= 0; x -= 2)
        if ((wram::ForCombatant(wram::kPartySlotId, static_cast<uint32_t>(x)).Get() & 0x80) == 0)
            m |= OwnBits(static_cast<uint32_t>(x)) & 0x00FF;
    for (int y = 18; y >= 8; y -= 2)
        if (MonsterSlotFilled(static_cast<uint32_t>(y))) m |= OwnBits(static_cast<uint32_t>(y)) & 0xFF00;
    return m;
}

void MonsterHalf() { SetMask(Mask() & 0xFF00); }
void PartyHalf() { SetMask(Mask() & 0x00FF); }

// One set bit of the mask at random (an empty mask stays empty).
void OneOf() {
    emu::Put<16>(kA, Mask());
    BtlPickRandomBit();
    SetMask(emu::Get<16>(kA));
}
void OneMonster() { MonsterHalf(); OneOf(); }
void OneMember() { PartyHalf(); OneOf(); }

// Codes 0x36 to 0x4D; the start mask is in place.
void Actor36() { SetMask(OwnBits(Actor())); }
void Code37() { BtlTargetsExcludeSelf(); MonsterHalf(); }
void Code38() { MonsterHalf(); }
void Code39() { BtlTargetsExcludeSelf(); OneMonster(); }
void Code3A() { OneMonster(); }
void Code3B() { BtlTargetsWithStatus1Bit7(); PartyHalf(); }
void Code3C() { BtlTargetsWithStatus1Bit7(); OneMember(); }
void Code3D() { BtlTargetsWithStatus1Bit7(); MonsterHalf(); }
void Code3E() { BtlTargetsWithStatus1Bit7(); OneMonster(); }
void Code3F() { BtlTargetsWithStatus2Bit7(); PartyHalf(); }
void Code40() { BtlTargetsWithStatus2Bit7(); OneMember(); }
void Code41() { BtlTargetsWithStatus2Bit7(); MonsterHalf(); }
void Code42() { BtlTargetsWithStatus2Bit7(); OneMonster(); }
void Code43() { PartyHalf(); }
void Code44() { OneMember(); }
void Code45() {
    const uint8_t v = EmuMapRead8(wram::kPreviewRequest.address + Actor());
    SetMask(v < 10 ? OwnBits(2u * v) : 0);
}
void Code46() {}
void Code47() { SetMask(0); }
void PartyMember(uint32_t x) {
    SetMask((wram::ForCombatant(wram::kCombatantFlags, x).Get() & 1) ? OwnBits(x) & 0x00FF : 0);
}
void Code48() { PartyMember(0); }
void Code49() { PartyMember(2); }
void Code4A() { PartyMember(4); }
void Code4B() { PartyMember(6); }
void Code4C() {
    BtlTargetsExcludeSelf();
    BtlRandomCarry();
    if (!emu::Carry()) OneOf();
}
void Code4D() {
    const EmuByte oneShot{wram::kOneShotTarget.address + Actor()};
    const uint8_t x = oneShot.Get();
    if (x & 0x80) {
        SetMask(0);
        return;
    }
    oneShot.Set(0xFF);
    SetMask(OwnBits(x));
    BtlDropUntargetable();
}

// Codes 0x36 to 0x4D by 2 x (code - 0x36); a larger index acts as 0x44.
constexpr void (*kCodes[24])() = {Actor36, Code37, Code38, Code39, Code3A, Code3B, Code3C, Code3D,
                                  Code3E,  Code3F, Code40, Code41, Code42, Code43, Code44, Code45,
                                  Code46,  Code47, Code48, Code49, Code4A, Code4B, Code4C, Code4D};

}  // namespace

extern "C" {

void BtlTargetsExcludeSelf() {
    btl::PushStatus();
    SetMask(Mask() & ~OwnBits(Actor()));
    btl::PullStatus();
}

void BtlTargetsWithStatus1Bit7() { StatusBit7Set(wram::kStatusWord1); }
void BtlTargetsWithStatus2Bit7() { StatusBit7Set(wram::kStatusWord2); }

void BtlResolveTargetCode() {
    const bool skipFilters = emu::Carry();
    emu::PushReg<8>(kX);
    emu::PushReg<8>(kY);
    btl::IndexTo8();
    const uint8_t code = emu::Get<8>(kA);
    SetMask(StartMask());
    if (!skipFilters) {
        BtlDropUntargetable();
        BtlMaskAllowedTargets();
    }
    if (code < 0x30) {
        uint16_t m = 0;
        for (int x = 6; x >= 0; x -= 2)
            if (wram::ForCombatant(wram::kPartySlotId, static_cast<uint32_t>(x)).Get() == code) {
                m = OwnBits(static_cast<uint32_t>(x)) & 0x00FF;
                break;
            }
        SetMask(m);
    } else if (code < 0x36) {
        const uint32_t y = 8 + 2 * (code - 0x30u);
        SetMask(MonsterSlotFilled(y) ? OwnBits(y) & 0xFF00 : 0);
    } else {
        const uint32_t index = (2u * (code - 0x36u)) & 0xFF;
        kCodes[index > 47 ? 0x44 - 0x36 : index / 2]();
    }
    btl::PullIndex8(kY);
    btl::PullIndex8(kX);
    emu::Put<16>(kA, Mask());
    if (Mask() != 0)
        emu::Sec();
    else
        emu::Clc();
}

}  // extern "C"
