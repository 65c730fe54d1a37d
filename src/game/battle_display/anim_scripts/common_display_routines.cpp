// Small routines the whole battle display shares: its random numbers, the products and the
// scaled sine through the emulated multiplier, the sound request, the subject and target
// codes of the current action, sprite priorities, and a few table fills.
#include <cstdint>

#include "game/battle_display/battle_animation_scripts.h"
#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/battle_figures.h"
#include "native/battle_line_effects.h"
#include "native/random_table.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

using emu::kA;
using emu::kX;

namespace {

// Direct-page arguments and results of these routines.
constexpr EmuWord kArgument{0x02000010};        // subject code, search value, fill value
constexpr EmuByte kSecondArgument{0x02000012};  // side code, found index
constexpr EmuWord kStartCount{0x02000000};      // where the lowest-bit count starts
constexpr EmuWord kMultiplicand{0x02000022};    // byte for 8 x 16; the sine's magnitude word
constexpr EmuByte kAmplitude{0x02000024};       // the sine's amplitude; 8 x 16's multiplier word
constexpr EmuWord kMultiplier{0x02000024};
constexpr uint32_t kProduct = 0x02000026;  // four bytes
constexpr EmuWord kScaledSine{0x02000028};

constexpr uint8_t kPlaySoundEffect = 0x18;

constexpr uint32_t kPartyFigures = 4;
constexpr uint32_t kMonsters = 6;
constexpr uint32_t kFigureStride = 32;
constexpr uint32_t kMonsterStride = 2;
constexpr uint32_t kFirstMonsterFigure = 4;
constexpr uint8_t kMonsterCodeBit = 0x80;
constexpr uint8_t kFlipBit = 0x40;
constexpr uint32_t kRecordPartySubjects = 14;
constexpr uint32_t kRecordMonsterSubjects = 15;

constexpr uint32_t kLineEntries = 151;
constexpr uint32_t kLineEntryBytes = 4;
constexpr uint32_t kLineRun = 25;
constexpr uint32_t kLineShiftBytes = 256;

// The emulated multiplier: multiplicand, then the multiplier, then the product.
uint32_t Multiply(uint32_t a, uint32_t b) {
    EmuMapWrite8(kEmuMultiplicandA, a);
    EmuMapWrite8(kEmuMultiplicandB, b);
    EmuMultiplyInline();
    return EmuMapRead16(kEmuRemainder);
}

// The count of the lowest set bit of `mask`, counted on from `start`, modulo 8; 0 when the
// count reaches 8 first. The count is left in X.
uint32_t LowestBitIndex(uint32_t mask, uint32_t start) {
    uint32_t count = start & 0xFFFF;
    for (;;) {
        const bool out = (mask & 1) != 0;
        mask >>= 1;
        if (out) {
            emu::Put<16>(kX, count);
            return count & 7;
        }
        count = (count + 1) & 0xFFFF;
        if (count == 8) {
            emu::Put<16>(kX, count);
            return 0;
        }
    }
}

void SetPriorities(uint8_t party, uint8_t monster) {
    for (uint32_t f = 0; f < kPartyFigures; ++f) EmuMapWrite8(wram::kPartyFigureShadowAttribute + kFigureStride * f, party);
    for (uint32_t m = 0; m < kMonsters; ++m) EmuMapWrite8(wram::kMonsterAttribute + kMonsterStride * m, monster);
}

}  // namespace

extern "C" {

void BAnimRandom() {
    const uint8_t i = wram::btl::kRouletteRandomIndex.Get();
    wram::btl::kRouletteRandomIndex.Set(static_cast<uint8_t>(i + 1));
    emu::LoadImm<8>(kA, RandomTable[i]);
}

void BAnimMultiply8x8() {
    Multiply(emu::Get<16>(kA) & 0xFF, emu::Get<16>(kA) >> 8);
    emu::LoadImm<16>(kA, 0);
}

void BAnimMultiply8x16() {
    const uint32_t b = kMultiplicand.Low().Get();
    const uint32_t w = kMultiplier.Get();
    const uint32_t product = Multiply(b, w & 0xFF) + (Multiply(b, w >> 8) << 8);
    EmuMapWrite16(kProduct, product & 0xFFFF);
    EmuMapWrite8(kProduct + 2, product >> 16);
    EmuMapWrite8(kProduct + 3, 0);
}

void BAnimSineScale() {
    const uint32_t amplitude = kAmplitude.Get();
    const uint32_t w = kMultiplicand.Get();
    const uint32_t product = Multiply(amplitude, w & 0xFF) + (Multiply(amplitude, w >> 8) << 8);
    // The three product bytes and the fourth, shifted left by one as one 32-bit value.
    const uint32_t doubled = (product & 0xFFFFFF) << 1;
    EmuMapWrite16(kProduct, doubled & 0xFFFF);
    EmuMapWrite16(kProduct + 2, doubled >> 16);
}

// The negative half is scaled from -s - 1, so it comes out one step smaller in magnitude
// than the positive half: the battle's waves are built on exactly these values.
void BAnimScaledSine() {
    const int16_t s = SineTable16[emu::Get<16>(kA) & 0xFF];
    if (s >= 0) {
        kMultiplicand.Set(static_cast<uint16_t>(s));
        BAnimSineScale();
    } else {
        kMultiplicand.Set(static_cast<uint16_t>(s) ^ 0xFFFF);
        BAnimSineScale();
        kScaledSine.Set((0x10000 - kScaledSine.Get()) & 0xFFFF);
    }
    emu::LoadImm<16>(kA, 0);
}

void BAnimRequestSoundEffect() {
    wram::kBattleSoundEffect.Set(emu::Get<8>(kA));
    wram::kBattleSoundParameter.Set(kArgument.Low().Get());
    EmuMapWrite8(wram::kBattleSoundRequest, kPlaySoundEffect);
    wram::kBattleSoundRequestCount.Set(static_cast<uint8_t>(wram::kBattleSoundRequestCount.Get() + 1));
}

void BAnimLowestBitIndex() {
    emu::LoadImm<16>(kA, LowestBitIndex(emu::Get<8>(kA), kStartCount.Get()));
}

void BAnimSelectEffectSide() {
    const uint8_t monsters = wram::kEffectMonsterTargets.Get();
    uint8_t code;
    if (monsters != 0)
        code = static_cast<uint8_t>(kMonsterCodeBit | (LowestBitIndex(monsters, 0) + kFirstMonsterFigure));
    else
        code = static_cast<uint8_t>(LowestBitIndex(wram::kEffectPartyTargets.Get(), 0));
    kSecondArgument.Set(code);
    emu::LoadImm<8>(kA, code);
    EmuValue = code;  // the store's value latch
}

void BAnimEffectRecordSubject() {
    const uint32_t record = EmuLongToAddress(wram::btl::kActionRecordPointer.Get(), 0x7E);
    const uint8_t party = EmuMapRead8(record + kRecordPartySubjects);
    uint8_t code;
    if (party != 0)
        code = static_cast<uint8_t>(LowestBitIndex(party, 0));
    else
        code = static_cast<uint8_t>(kMonsterCodeBit |
                                    (LowestBitIndex(EmuMapRead8(record + kRecordMonsterSubjects), 0) + kFirstMonsterFigure));
    emu::LoadImm<8>(kA, code);
}

void BAnimCurrentSubject() {
    uint8_t code;
    if (wram::kAlternateSubjectMode.Get() != 0) {
        BAnimEffectRecordSubject();
        code = static_cast<uint8_t>(emu::Get<8>(kA));
    } else {
        code = static_cast<uint8_t>((EmuMapRead8(wram::kBattleActionDisplayQueue) & kMonsterCodeBit) |
                                    EmuMapRead8(wram::kBattleActionDisplayQueue + 1));
    }
    kArgument.Set(code);
    emu::LoadImm<16>(kA, code);
}

// Only the index byte tells "member 0" from "none": A is 0 for both.
void BAnimFindEntryIndex() {
    const uint8_t value = static_cast<uint8_t>(emu::Get<8>(kA));
    kArgument.Low().Set(value);
    uint32_t k = 0;
    while (k < kPartyFigures && EmuMapRead8(wram::kMemberCharacter.address + kFigureStride * k) != value) ++k;
    kSecondArgument.Set(k);
    emu::LoadImm<16>(kA, k < kPartyFigures ? k : 0);
}

void BAnimRaiseSpritePriority() { SetPriorities(0x30, 0x31); }

void BAnimLowerSpritePriority() { SetPriorities(0x20, 0x21); }

void BAnimFlipFigure() {
    // The offset is formed in 8 bits: figures above 7 land on the first eight records.
    const uint32_t at = wram::kMemberShadowFlip.address + ((emu::Get<8>(kA) * kFigureStride) & 0xFF);
    EmuMapWrite8(at, EmuMapRead8(at) ^ kFlipBit);
}

void BAnimUpdateFigureOrder() {
    if (wram::kDrawOrdersWaiting.Get() == 0) emu::CallNative(NBtlSortFigureOrder);
}

void BAnimInitFigureTables() {
    const uint16_t value = kArgument.Get();
    for (uint32_t run = 0; run < kLineEntries / kLineRun; ++run)
        for (uint32_t k = 0; k < kLineRun; ++k)
            EmuMapWrite16(wram::kColourLineTable + kLineEntryBytes * (run * kLineRun + k), value);
    EmuMapWrite16(wram::kColourLineTable + kLineEntryBytes * (kLineEntries - 1), value);
    wram::kBtlShadowSubLayers.Set(emu::Get<8>(kA));
    emu::CallNative([] { NBtlSetColourMath(kArgument.address, kArgument.address + 1); });
}

void BAnimClearLineShiftTable() {
    for (uint32_t i = 0; i < kLineShiftBytes; ++i) EmuMapWrite8(wram::kBtlLayerScrollSource + i, 0);
}

}  // extern "C"
