// The arguments that the battle picks by itself for a command chosen without the player:
// drawn from the member's lists, from bit masks or from ROM tables. Four pickers can
// refuse their command, which takes it out of the random menu choice.
#include <cstdint>

#include "game/battle/battle_kernel.h"
#include "game/battle/place_bits.h"
#include "game/battle/targeting.h"
#include "machine/cpu_ops.h"
#include "native/battle_command_port.h"
#include "render/battle_state.h"
#include "wram/battle.h"
#include "wram/field.h"

namespace {

// 0x862CC20: four arguments per command-0x13 kind, by how low a random byte is.
constexpr uint32_t kCommand13Arguments = 0x0862CC20;
constexpr uint8_t kCommand13Thresholds[3] = {0x10, 0x30, 0x90};
// 0x85FCE18: two arguments per command-0x10 kind.
constexpr uint32_t kCommand10Arguments = 0x085FCE18;

constexpr uint8_t kEndOfKinds = 0xFF;
constexpr uint8_t kNotChosen = 0xFF;
constexpr uint8_t kRefusingStatus = 0x08;  // status bit 11: no commands 0x02, 0x17, 0x0C
constexpr uint8_t kMainListStart = 0xFC, kSecondListStart = 0x60;
constexpr uint16_t kSecondListOffset = 0x100;

uint8_t Y8() { return emu::Get<8>(emu::kY); }
EmuByte Of(EmuByte base) { return wram::ForCombatant(base, Y8()); }
EmuWord Of(EmuWord base) { return wram::ForCombatant(base, Y8()); }

void ReturnByte(uint8_t v) { emu::Put<16>(emu::kA, v); }

uint8_t RandomBelow(uint8_t n) {
    emu::Put<8>(emu::kA, n);
    BtlRandomBelow();
    return emu::Get<8>(emu::kA);
}

// The number of one random set bit of a mask byte; 0 for an empty mask.
uint8_t RandomBitNumber(uint8_t mask) {
    emu::Put<16>(emu::kA, mask);
    BtlPickRandomBit();
    BtlHighestBitNumber();
    return emu::Get<8>(emu::kX);
}

// Commands 0x09 and 0x0A: a base plus the number of a random bit of their mask.
void PickFromMask(uint8_t mask, uint8_t base) { ReturnByte(static_cast<uint8_t>(base + RandomBitNumber(mask))); }

// A listed entry from the member's lists: start offset s, count n, pointer p.
uint8_t PickListed(uint16_t pointer, uint8_t start, uint8_t count) {
    wram::btl::kScratchWord.Set(pointer);
    emu::Put<16>(emu::kA, count << 8 | start);
    BtlPickListedArgument();
    return emu::Get<8>(emu::kA);
}

}  // namespace

extern "C" {

void BtlRejectMenuCommand() {
    wram::btl::kCandidateCount.Set(wram::btl::kCandidateCount.Get() - 1);
    emu::LoadImm<8>(emu::kA, 0xFF);
    emu::StackRel(0);
    emu::Store<8>(emu::kA);
    emu::LoadImm<16>(emu::kA, 0);
}

void BtlPickListedArgument() {
    const uint8_t x = emu::Get<8>(emu::kX), y = Y8();
    const uint16_t a = emu::Get<16>(emu::kA);
    const uint8_t start = a & 0xFF;
    const uint8_t r = RandomBelow(a >> 8);
    const uint32_t pointer = wram::btl::kScratchWord.Get();
    uint8_t result = 0;
    uint32_t counted = 0;
    for (uint32_t offset = start, steps = 0; offset != 0 && steps < 64; offset = (offset - 4) & 0xFF, ++steps) {
        const uint8_t entry = EmuMapRead8(kEmuWorkRamBase + pointer + offset);
        if (entry == 0xFF) continue;
        if (counted++ == r) {
            result = entry;
            break;
        }
    }
    ReturnByte(result);
    emu::Put<16>(emu::kX, x);
    emu::Put<16>(emu::kY, y);
}

void BtlPickArgForCommand02() {
    const uint8_t count = Of(wram::kMainListCount).Get();
    if (((Of(wram::kStatusWord1).Get() >> 8) & kRefusingStatus) || count == 0) return BtlRejectMenuCommand();
    ReturnByte(PickListed(Of(wram::kListPointer).Get(), kMainListStart, count));
}

void BtlPickArgForCommand0C() {
    const uint8_t count = wram::kSecondListCount.Get();
    if (((Of(wram::kStatusWord1).Get() >> 8) & kRefusingStatus) || count == 0) return BtlRejectMenuCommand();
    const uint16_t pointer = Of(wram::kListPointer).Get() + kSecondListOffset;
    ReturnByte(static_cast<uint8_t>(PickListed(pointer, kSecondListStart, count) + 0x8B));
}

void BtlPickArgForCommand07() {
    if ((Of(wram::kCommandBits).Get() & 0x0202) == 0) return BtlRejectMenuCommand();  // bit 1 of either byte
    ReturnByte(static_cast<uint8_t>(0x55 + RandomBelow(static_cast<uint8_t>(wram::kCommand07Bound.Get() + 1))));
}

void BtlPickArgForCommand03() {
    if (wram::kMagicPointReserve.Get() <= 15) return BtlRejectMenuCommand();
    ReturnByte(0);
}

void BtlPickArgForCommand09() { PickFromMask(wram::kCommand09Mask.Get(), 0xA3); }

void BtlPickArgForCommand0A() { PickFromMask(wram::kAbilityMaskChar5.Get(), 0x5D); }

void BtlPickArgForCommand1D() { ReturnByte(static_cast<uint8_t>(0x83 + RandomBelow(3))); }

void BtlPickArgForCommand13() {
    const uint8_t x = emu::Get<8>(emu::kX);
    const EmuByte kind = Of(wram::kCommand13Kind);
    if (kind.Get() == kNotChosen) kind.Set(RandomBitNumber(wram::kCommand13Kinds.Get()));
    BtlRandom();
    const uint8_t r = emu::Get<8>(emu::kA);
    uint32_t c = 0;
    for (uint8_t threshold : kCommand13Thresholds)
        if (r < threshold) ++c;
    ReturnByte(EmuMapRead8(kCommand13Arguments + 4 * kind.Get() + c));
    emu::Put<16>(emu::kX, x);
}

void BtlPickArgForCommand10() {
    const uint32_t flags = EmuFlags;
    const uint8_t x = emu::Get<8>(emu::kX);
    const uint8_t y = Y8();
    Of(wram::kCommand10Flag).Set(0);
    const EmuByte kind = Of(wram::kCommand10Kind);
    uint32_t used = kind.Get();
    if (used == kNotChosen) {
        // The k-th kind of the list; a list that ends first stores kind 0, while this call
        // goes on with the terminator it stopped at.
        kind.Set(0);
        const uint32_t k = uint32_t{RandomBelow(wram::kCommand10KindCount.Get())} + 1;
        uint32_t counted = 0;
        for (uint32_t i = 0;; ++i) {
            const uint8_t entry = EmuMapRead8(wram::kCommand10Kinds + i);
            used = entry;
            if (entry == kEndOfKinds) break;
            if (++counted == k) {
                kind.Set(entry);
                break;
            }
        }
    }
    BtlRandomCarry();
    uint32_t v = (used * 2 + (EmuFlags & 1u)) & 0xFFFF;
    // The second argument of a pair is kept from a member under status bit 13 or 1 of its
    // first word, and asks the display to hide those bits while a condition stands.
    const int slot = y / 2;
    if (BCmdPort().testStatusWord2Bit13(slot) || BCmdPort().testStatusWord2Bit1(slot)) v &= ~1u;
    if (wram::kDisplayCondition.Get() != 0 && (v & 1)) GfxSuppressBattlerStatusBits(slot, 1);
    ReturnByte(EmuMapRead8(kCommand10Arguments + v));
    emu::Put<16>(emu::kX, x);
    EmuFlags = flags;
}

}  // extern "C"
