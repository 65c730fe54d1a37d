// A party member's battle values, copied from the stat block with a few conversions, and
// the two status-set words that say which status bits requests may set or clear.
#include "game/battle/combatant_state.h"
#include "game/battle/combatant_state_internal.h"
#include "game/battle/monsters.h"

using namespace btl_state;

namespace {

// The stat block's fields by offset from its start.
EmuByte StatByte(uint32_t offset) { return EmuByte{wram::kStatBlock.address + offset}; }
EmuWord StatWord(uint32_t offset) { return EmuWord{wram::kStatBlock.address + offset}; }

// Stat-block values the battle arrays take over unchanged: stat offset and array base.
struct Copy {
    uint32_t offset;
    uint32_t base;
};
constexpr Copy kByteCopiesA[] = {{0x02, 0x02003B40}, {0x00, 0x02003B41}};
constexpr Copy kWordCopiesA[] = {{0x0C, 0x02003B68}, {0x0E, 0x02003B7C}, {0x14, 0x02003D34}, {0x10, 0x02003B90}};
constexpr Copy kWordCopiesB[] = {{0x16, wram::kAbsorbNullifyClasses.address}, {0x18, 0x02003BE0}, {0x1E, 0x02003CBC},
                                 {0x26, 0x02003CA8},                {0x2A, 0x02003CD0}, {0x30, 0x02003CE4},
                                 {0x38, wram::kStatBits.address}};

constexpr uint32_t kStatPartyRecord = 0x29;  // 0x9F marks the member's party slot record
constexpr uint32_t kStatBitsOffset = 0x38;
constexpr uint32_t kStatCommandBits = 0x3A;

uint8_t DoubleAndNegate(uint8_t value) {
    SetA8(value);
    BtlDoubleAndNegate();
    return EmuGetA() & 0xFF;
}

}  // namespace

extern "C" {

void BtlSetUpPartyMemberValues() {
    const uint32_t x = X();
    SetY(x);
    if (StatByte(kStatPartyRecord).Get() == 0x9F) EmuMapWrite8(wram::kPartySlotRecord.address + 16 * x, 10);
    Of(wram::kSlotStatBit4, x / 2).Set(StatByte(kStatBitsOffset).Get() & 0x10);
    const uint32_t doubled = 2u * StatByte(0x06).Get();
    EmuMapWrite8(0x02003B2C + x, doubled > 0xFF ? 0xFF : doubled);
    EmuMapWrite8(0x02003B2D + x, StatByte(0x04).Get());
    Of(wram::kSpeedByte, x).Set(StatByte(0x04).Get());
    for (const Copy& c : kByteCopiesA) EmuMapWrite8(c.base + x, StatByte(c.offset).Get());
    const uint8_t first = DoubleAndNegate(StatByte(0x08).Get());
    EmuMapWrite8(0x02003B54 + x, first);
    const uint8_t second = DoubleAndNegate(StatByte(0x0A).Get());
    EmuMapWrite8(0x02003B55 + x, second);

    // The stat bits lose what the block's suppression byte names, in place.
    const EmuByte statBits = StatByte(kStatBitsOffset);
    statBits.Set(statBits.Get() & ~StatByte(0x2F).Get());
    const EmuWord mask = Of(wram::kMaskWord, x);
    mask.Set(StatByte(0x34).Get() << 8 | StatByte(0x1C).Get());
    EmuMapWrite8(0x02003D71 + x, StatByte(0x3C).Get());
    EmuMapWrite8(0x02003C95 + x, (StatByte(0x39).Get() & 0x80) | 0x10);
    wram::kPartyStatusUnion.Set(wram::kPartyStatusUnion.Get() | StatByte(0x36).Get());
    EmuMapWrite16(0x02003C44 + x,
                  StatByte(0x37).Get() << 8 | (StatByte(0x35).Get() & 0x7F) | (StatByte(0x36).Get() & 0x80));
    for (const Copy& c : kWordCopiesA) EmuMapWrite16(c.base + x, StatWord(c.offset).Get());

    // Without stat bit 3 the command bits 6 and 14 are not given.
    const EmuWord commandBits = StatWord(kStatCommandBits);
    if ((StatWord(kStatBitsOffset).Get() & 0x0008) == 0) commandBits.Set(commandBits.Get() & ~0x4040);
    Of(wram::kCommandBits, x).Set(commandBits.Get());
    EmuMapWrite16(0x02003BB8 + x, StatWord(0x1A).Get());

    const EmuWord statusSet = Of(wram::kStatusSet1, x);
    statusSet.Set(0xFFFF);
    statusSet.Set(0xFFFF ^ StatWord(0x32).Get());
    for (const Copy& c : kWordCopiesB) EmuMapWrite16(c.base + x, StatWord(c.offset).Get());

    const EmuByte memberFlags = Of(wram::kMemberFlags, x);
    memberFlags.Set((memberFlags.Get() & 0x7F) | ((statBits.Get() & 0x20) != 0 ? 0x80 : 0));
    SetX(x);
    BtlMarkStatusWord();
}

void BtlMarkStatusWord() {
    const uint32_t x = X();
    const EmuByte setLow = Of(wram::kStatusSet1, x).Low();
    const EmuByte flags2 = Of(wram::kCombatantFlags2, x);
    if ((setLow.Get() & 0x80) == 0) {
        setLow.Set(setLow.Get() | 0x80);
        flags2.Set(flags2.Get() | 0x04);
    } else {
        flags2.Set(flags2.Get() & 0xFB);
    }
    if (Of(wram::kAbsorbNullifyClasses, x).Get() & 0x0800) setLow.Set(setLow.Get() & 0xFB);
}

void BtlUpdateAllCombatants() {
    for (uint32_t x = 18; x < 0x80; x -= 2) {
        SetX(x);
        BtlMaskStatusSets();
    }
    SetX(0xFE);
}

void BtlMaskStatusSets() {
    const uint32_t x = X();
    const EmuByte b1{Of(wram::kStatusSet1, x).address + 1};
    const EmuByte b2 = Of(wram::kStatusSet2, x).Low();
    const EmuByte b3{Of(wram::kStatusSet2, x).address + 1};
    const uint16_t maskWord = Of(wram::kMaskWord, x).Get();

    uint8_t high = b3.Get();
    if (maskWord & 0x0100) high &= 0x7F;
    if (wram::kBattleFlagByte.Get() & 0x04) high &= 0xF7;
    b3.Set(high);

    // Bit 6 of B1 and bit 1 of B2 stay only together, and so do bits 2 and 3 of B2.
    uint16_t w = static_cast<uint16_t>(b2.Get() << 8 | b1.Get());
    w &= ~(maskWord & 0xEE78);
    wram::btl::kScratchWord.Set(w);
    if ((w & 0x0200) == 0 || (w & 0x0040) == 0) w &= 0xFDBF;
    b1.Set(w & 0xFF);
    uint8_t h = w >> 8;
    if ((h & 0x04) == 0 || (h & 0x08) == 0) h &= 0xF3;
    b2.Set(h);
}

}  // extern "C"
