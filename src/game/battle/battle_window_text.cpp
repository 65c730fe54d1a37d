// The window text drawer of the battle menu's list rows: whole cells with the attribute
// carried in A's high byte, names by id, two- and three-cell numbers, and the menu's
// byte multiply.
#include <cstdint>

#include "game/battle/battle_window_images.h"
#include "game/battle/battle_window_text.h"
#include "game/battle/battle_window_text_internal.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"

namespace {

using namespace btl::window;
namespace dp = wram::btl;

constexpr uint8_t kBlank = 0xFF;
constexpr uint8_t kDigitZero = 0x53;

// ROM name tables: records of glyph codes.
constexpr uint32_t kNamesCode06 = 0x0879C042;
constexpr uint32_t kNamesOf9 = 0x0879A00E;         // by 16-bit id
constexpr uint32_t kShortNames = 0x0879BCCC;       // ids 0-53
constexpr uint32_t kShortNamesHigh = 0x0879C55E;   // ids 54 and up
constexpr uint32_t kNamesCode17 = 0x0879C51D;
constexpr uint32_t kNamesCode18 = 0x08722C94;
constexpr uint32_t kNamesCode19 = 0x0879C082;
constexpr uint32_t kNamesCode1A = 0x0879C570;
constexpr uint32_t kFirstHighShortName = 54;

uint8_t TextByte() { return EmuMapRead8(InBank7E(dp::kWindowTextPointer.Get())); }

uint8_t NextArgument() {
    BMenuAdvanceWindowTextPointer();
    return TextByte();
}

// One glyph with the attribute in A's high byte.
void Glyph(uint32_t g) { CallWithALow(BMenuPutWindowGlyph, g); }

void Blanks(uint32_t count) { BlankRun(dp::kTextCounter, count, BMenuPutWindowGlyph); }

// `length` glyphs of record `record`, the offset from the menu's multiply.
void NameRecord(uint32_t table, uint32_t length, uint32_t record) {
    dp::kMenuFactorA.Low().Set(record);
    dp::kMenuFactorB.Low().Set(length);
    dp::kTextCounter.Set(length);
    BMenuMultiply8x8();
    SetX(dp::kMenuProduct.Get());
    do {
        Glyph(EmuMapRead8(table + X()));
        SetX(X() + 1);
        dp::kTextCounter.Set(dp::kTextCounter.Get() - 1);
    } while (dp::kTextCounter.Get() != 0);
}

void Name8(uint32_t table) {
    const uint32_t id = NextArgument();
    if (id == 0xFF) {
        Blanks(8);
        return;
    }
    NameRecord(table, 8, id);
}

void ShortName() {
    const uint32_t id = NextArgument();
    if (id == 0xFF) {
        Blanks(5);
        return;
    }
    if (id < kFirstHighShortName)
        NameRecord(kShortNames, 5, id);
    else
        NameRecord(kShortNamesHigh, 5, id - kFirstHighShortName);
}

void LongName() {
    const uint32_t low = NextArgument();
    const uint32_t high = NextArgument();
    if (low == 0xFF) {
        Blanks(9);
        return;
    }
    SetX((9 * (low | high << 8)) & 0xFFFF);
    SetA(dp::kMarkCell.Get() & 0xFF00);
    for (uint32_t k = 0; k < 9; ++k) {
        Glyph(EmuMapRead8(kNamesOf9 + X()));
        SetX(X() + 1);
    }
}

void TwoCellNumber() {
    uint32_t n = NextArgument();
    dp::kTextCounter.Set(0);
    while (n >= 10) {
        n -= 10;
        dp::kTextCounter.Set(dp::kTextCounter.Get() + 1);
    }
    dp::kTextCounter2.Set(n);
    const uint32_t tens = dp::kTextCounter.Get();
    Glyph(tens == 0 ? kBlank : kDigitZero + tens);
    Glyph(tens == 0 && n == 0 ? kBlank : kDigitZero + n);
}

void ThreeCellNumber() {
    emu::Push<8>(CountHundredsAndTens(NextArgument()));
    const uint32_t hundreds = dp::kTextCounter.Get();
    const uint32_t tens = dp::kTextCounter2.Get();
    Glyph(hundreds == 0 ? kBlank : kDigitZero + hundreds);
    Glyph(hundreds == 0 && tens == 0 ? kBlank : kDigitZero + tens);
    Glyph(kDigitZero + emu::PullRaw<8>());
}

// The attribute of the following glyphs into the three mark cells.
void SetMarkAttributes(uint32_t t) {
    EmuMapWrite8(dp::kMarkCell.address + 1, t);
    EmuMapWrite8(dp::kMarkCell2.address + 1, t);
    EmuMapWrite8(dp::kMarkCell3.address + 1, t);
}

// Code 0x04.
void SetAttribute() {
    const uint32_t high = A() & 0xFF00;
    SetA(high | NextArgument());
    BMenuConvertAttributeByte();
    const uint32_t t = ALow();
    SetMarkAttributes(t);
    SetA(t << 8 | t);
}

}  // namespace

extern "C" {

void BMenuAdvanceWindowTextPointer() { AdvanceTextPointer(dp::kWindowTextPointer); }

void BMenuPutWindowGlyph() {
    EmuMapWrite16(InBank7E(dp::kWindowLowerRow.Get(), Y()), A());
    EmuMapWrite16(InBank7E(dp::kWindowUpperRow.Get(), Y()), dp::kMarkCell.Get());
    SetY(Y() + 2);
}

void BMenuMultiply8x8() {
    const EmuByte productLow = dp::kMenuProduct.Low();
    const EmuByte productHigh{dp::kMenuProduct.address + 1};
    const EmuByte multiplier = dp::kMenuFactorB.Low();
    dp::kMenuProduct.Set(0);
    for (SetX(8); X() != 0; SetX(X() - 1)) {
        const uint32_t bit = multiplier.Get() & 1;
        multiplier.Set(multiplier.Get() >> 1);
        uint32_t carry = 0;
        if (bit) {
            const uint32_t sum = dp::kMenuFactorA.Low().Get() + productHigh.Get();
            SetALow(sum);
            productHigh.Set(sum);
            carry = sum >> 8;
        }
        const uint32_t high = productHigh.Get();
        productHigh.Set(carry << 7 | high >> 1);
        productLow.Set((high & 1) << 7 | productLow.Get() >> 1);
    }
}

void BMenuRunWindowTextCode() {
    const uint32_t code = ALow();
    dp::kMenuFactorA.Low().Set(code);
    dp::kMenuFactorA.Low().Set(code * 2);
    switch (dp::kMenuFactorA.Get() / 2) {
    case 0x01: BMenuTextNewLine(); break;  // the message text's rows: see the note at the drawer
    case 0x02: TwoCellNumber(); break;
    case 0x03: Glyph(NextArgument()); break;
    case 0x04: SetAttribute(); break;
    case 0x05: Blanks(NextArgument()); break;  // 0 gives 256
    case 0x06: Name8(kNamesCode06); break;
    case 0x0E: LongName(); break;
    case 0x0F: ShortName(); break;
    case 0x16: ThreeCellNumber(); break;
    case 0x17: Name8(kNamesCode17); break;
    case 0x18: Name8(kNamesCode18); break;
    case 0x19: Name8(kNamesCode19); break;
    case 0x1A: Name8(kNamesCode1A); break;
    default: break;
    }
}

// A line break inside a window text goes through the message text's line break: the
// message rows move, the window's stay, so the glyphs after it start again at the left of
// the same two rows with attribute 0 until the next attribute code.
void BMenuDrawWindowText() {
    CallWithALow(BMenuConvertAttributeByte, wram::kWindowTextAttribute.Get());
    SetMarkAttributes(ALow());
    emu::Xba();
    wram::kWindowTextRowWidth.Set(wram::kWindowTextRowWidth.Get() * 2);
    EmuMapWrite8(dp::kMenuFactorA.address + 1, 0);
    dp::kWindowTextPointer.Set(wram::kWindowTextSource.Get());
    dp::kWindowUpperRow.Set(wram::kWindowTextFirstCell.Get());
    dp::kWindowLowerRow.Set(dp::kWindowUpperRow.Get() + wram::kWindowTextRowWidth.Get());
    DrawTextBytes(dp::kWindowTextPointer, BMenuPutWindowGlyph, BMenuRunWindowTextCode, BMenuAdvanceWindowTextPointer);
}

}  // extern "C"
