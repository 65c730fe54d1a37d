// The message text drawer of the battle windows: fixed texts with names by id, member
// panel fields (names, numbers, gauges) and the shared glyph, number and gauge routines.
#include <array>
#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle/battle_window_images.h"
#include "game/battle/battle_window_text.h"
#include "game/battle/battle_window_text_internal.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/sound.h"

namespace {

using namespace btl::window;
namespace dp = wram::btl;

constexpr uint8_t kBlank = 0xFF;
constexpr uint8_t kDigitZero = 0x53;

// Row r: a bar of 32 eighths filled by r + 1 of them, four tiles.
constexpr std::array<uint8_t, 128> kBattleGaugeTiles = [] {
    std::array<uint8_t, 128> t{};
    for (uint32_t r = 0; r < 32; ++r)
        for (uint32_t k = 0; k < 4; ++k) t[4 * r + k] = GaugeFillTile(r, k);
    return t;
}();

// Blank cells of a member field of an empty slot, by field sub-code.
constexpr uint8_t kBattleEmptyFieldWidths[7] = {6, 4, 6, 3, 3, 6, 6};

// ROM name tables: records of glyph codes.
constexpr uint32_t kRosterNames = 0x08722C94;       // 8 a record, by 16-bit id
constexpr uint32_t kNamesOf6 = 0x0860301E;
constexpr uint32_t kNamesOf9 = 0x0879A00E;
constexpr uint32_t kShortNames = 0x0879BCCC;        // 5 a record, ids 0-53
constexpr uint32_t kLongNames = 0x0879BDDA;         // 8 a record, ids 54 and up
constexpr uint32_t kNamesOf7 = 0x0862ECBC;
constexpr uint32_t kFirstLongNameId = 54;

// The member panel records the fields read (bank 0x7E).
constexpr uint32_t kMemberPanelRecords = 0x2EAE;
constexpr uint32_t kFormationWithoutCounts = 0x01C8;

uint8_t TextByte() { return EmuMapRead8(InBank7E(dp::kMessageTextPointer.Get())); }

// Moves to the code's next argument byte and reads it.
uint8_t NextArgument() {
    BMenuAdvanceMessagePointer();
    return TextByte();
}

void Glyph(uint32_t g) { CallWithALow(BMenuPutMessageGlyph, g); }

void Blanks(uint32_t count) { BlankRun(dp::kBlankRun, count, BMenuPutMessageGlyph); }

// The glyphs of record `id` of `table`, each record `length` glyphs; the byte offset comes
// from the multiplier.
void NameFromTable(uint32_t table, uint32_t length, uint32_t id) {
    dp::kSlotArgument.Set(length);
    SetA(length | (id & 0xFF) << 8);
    BAnimMultiply8x8();
    SetX(EmuMapRead16(0x03007216));
    do {
        Glyph(EmuMapRead8(table + X()));
        SetX(X() + 1);
        dp::kSlotArgument.Set(dp::kSlotArgument.Get() - 1);
    } while (dp::kSlotArgument.Get() != 0);
}

// Codes 0x0D to 0x11: id 0xFF gives `blanks` blanks.
void NameById(uint32_t table, uint32_t length, uint32_t blanks) {
    const uint32_t id = NextArgument();
    if (id == 0xFF) {
        Blanks(blanks);
        return;
    }
    NameFromTable(table, length, id);
}

// Codes 0x0F and 0x11: short names below id 54, long ones from it; a short name may be
// followed by blanks so that the field keeps its width.
void ShortOrLongName(uint32_t blanks, uint32_t trailingBlanks) {
    const uint32_t id = NextArgument();
    if (id == 0xFF) {
        Blanks(blanks);
        return;
    }
    if (id < kFirstLongNameId) {
        NameFromTable(kShortNames, 5, id);
        if (trailingBlanks != 0) Blanks(trailingBlanks);
        return;
    }
    NameFromTable(kLongNames, 8, id - kFirstLongNameId);
}

void TwoCellNumber() {
    uint32_t n = NextArgument();
    uint32_t tens = 0;
    while (n >= 10) {
        n -= 10;
        ++tens;
    }
    dp::kSlotArgument.Set(tens);
    EmuMapWrite8(dp::kSlotArgument.address + 1, n);
    Glyph(tens == 0 ? kBlank : kDigitZero + tens);
    Glyph(tens == 0 && n == 0 ? kBlank : kDigitZero + n);
}

void RosterName() {
    const uint32_t n = NextArgument();
    const uint32_t id = EmuMapRead16(wram::kRosterIds.address + 2 * n);
    if (id == 0xFFFF) {
        Blanks(8);
        return;
    }
    const uint32_t offset = (id * 8) & 0xFFFF;
    for (uint32_t k = 0; k < 8; ++k) Glyph(EmuMapRead8(kRosterNames + offset + k));
}

void RosterCount() {
    const uint32_t n = NextArgument();
    const uint32_t k = EmuMapRead8(wram::kRosterCounts.address + 2 * n);
    const bool blank = wram::kFormationNumber.Get() == kFormationWithoutCounts || (k & 0x80) != 0 || k < 2;
    Glyph(blank ? kBlank : kDigitZero + k);
}

void Gauge(uint32_t value) { CallWithALow(BMenuDrawGauge, value); }

// Codes 0x07 to 0x0A: a field of the member panel of party slot `slot`.
void MemberField(uint32_t slot) {
    static bool saidSubCode = false;
    const uint32_t index = EmuMapRead8(wram::kBattlePanelSlotMap + slot);
    if (index > 3) {
        const uint32_t s = NextArgument();
        if (s >= std::size(kBattleEmptyFieldWidths)) {
            btl::LogOnce(saidSubCode, "battle message text: member field sub-code above 6; nothing drawn");
            return;
        }
        for (SetX(kBattleEmptyFieldWidths[s]); X() != 0; SetX(X() - 1)) Glyph(kBlank);
        return;
    }
    dp::kPanelRecordIndex.Set(index);
    dp::kSlotArgument.Word().Set(kMemberPanelRecords + 32 * index);
    EmuMapWrite8(dp::kSlotArgument.address + 2, 0x7E);
    const uint32_t s = NextArgument();
    switch (s) {
    case 0:
        dp::kFieldCounter.Set(6);
        for (uint32_t k = 1; k <= 6; ++k) {
            Glyph(EmuMapRead8(InBank7E(kMemberPanelRecords + 32 * index, k)));
            dp::kFieldCounter.Set(dp::kFieldCounter.Get() - 1);
        }
        break;
    case 1:
        CallWithALow(BMenuDrawNumber4, 7);
        break;
    case 2:
        if (wram::kMessageOption.Get() & 1) {
            emu::Push<8>(dp::kMessageAttribute.Get());
            const uint32_t gauge = EmuMapRead8(wram::kPanelGaugeA + index);
            dp::kMessageAttribute.Set(gauge == 0xFF ? 0x29 : 0x35);
            Gauge(gauge);
            dp::kMessageAttribute.Set(emu::PullRaw<8>());
        } else {
            Glyph(0xCE);
            CallWithALow(BMenuDrawNumber4, 9);
            Glyph(kBlank);
        }
        break;
    case 3:
        CallWithALow(BMenuDrawNumber3, 11);
        break;
    case 4:
        CallWithALow(BMenuDrawNumber3, 13);
        break;
    case 5:
        Gauge(EmuMapRead8(wram::kPanelGaugeB + index));
        break;
    case 6:
        Gauge(EmuMapRead8(wram::kPanelGaugeC + index));
        break;
    default:
        btl::LogOnce(saidSubCode, "battle message text: member field sub-code above 6; nothing drawn");
        break;
    }
}

// Digits of the word at offset A of the record the long pointer 0x02000010 names.
void FormatNumber(void (*blank)()) {
    emu::PushReg<16>(emu::kY);
    const uint32_t offset = ALow();
    const uint32_t bank = EmuMapRead8(dp::kSlotArgument.address + 2);
    const uint32_t value = EmuMapRead16(EmuBankToRegionBase(bank) + dp::kSlotArgument.Word().Get() + offset);
    SetY(offset);
    SetX(value);
    dp::kZeroGlyph.Set(kDigitZero);
    BGfxSplitDecimal();
    blank();
    SetX(0);
    emu::Pull<16>(emu::kY);
}

void BlankLeadingZeros(uint32_t fill) {
    SetX(0);
    while (X() < 3) {
        const uint32_t digit = dp::kZeroGlyph.address + 1 + X();
        if (EmuMapRead8(digit) != dp::kZeroGlyph.Get()) return;
        EmuMapWrite8(digit, fill);
        SetX(X() + 1);
    }
}

void DrawDigits(uint32_t first, uint32_t count) {
    for (SetX(0); X() < count; SetX(X() + 1)) Glyph(EmuMapRead8(first + X()));
}

}  // namespace

extern "C" {

void BMenuAdvanceMessagePointer() { AdvanceTextPointer(dp::kMessageTextPointer); }

void BMenuTextNewLine() {
    const uint32_t length = wram::kBtlWindowTextParameter.Get();
    dp::kMessageUpperRow.Set(dp::kMessageUpperRow.Get() + 2 * length);
    dp::kMessageLowerRow.Set(dp::kMessageUpperRow.Get() + length);
    SetY(0);
    SetA(0);
}

void BMenuPutMessageGlyph() {
    EmuMapWrite8(InBank7E(dp::kMessageLowerRow.Get(), Y()), ALow());
    EmuMapWrite8(InBank7E(dp::kMessageUpperRow.Get(), Y()), kBlank);
    SetY(Y() + 1);
    CallWithALow(BMenuConvertAttributeByte, dp::kMessageAttribute.Get());
    EmuMapWrite8(InBank7E(dp::kMessageLowerRow.Get(), Y()), ALow());
    EmuMapWrite8(InBank7E(dp::kMessageUpperRow.Get(), Y()), ALow());
    SetY(Y() + 1);
}

void BMenuPutGaugeGlyph() { BMenuPutMessageGlyph(); }

void BMenuDrawGauge() {
    SetX((ALow() >> 1) & 0xFC);
    CallWithALow(BMenuPutGaugeGlyph, 0x19);
    dp::kBlankRun.Set(4);
    do {
        CallWithALow(BMenuPutGaugeGlyph, kBattleGaugeTiles[X() & 0x7F]);
        SetX(X() + 1);
        dp::kBlankRun.Set(dp::kBlankRun.Get() - 1);
    } while (dp::kBlankRun.Get() != 0);
    CallWithALow(BMenuPutGaugeGlyph, 0x1A);
}

void BMenuBlankLeadingZerosFF() { BlankLeadingZeros(kBlank); }
void BMenuBlankLeadingZeros67() { BlankLeadingZeros(0x67); }
void BMenuFormatNumber4() { FormatNumber(BMenuBlankLeadingZerosFF); }
void BMenuFormatNumber3() { FormatNumber(BMenuBlankLeadingZeros67); }

void BMenuDrawNumber4() {
    BMenuFormatNumber4();
    DrawDigits(dp::kZeroGlyph.address + 1, 4);
}

void BMenuDrawNumber3() {
    BMenuFormatNumber3();
    DrawDigits(dp::kZeroGlyph.address + 2, 3);
}

void BMenuRunMessageTextCode() {
    const uint32_t code = A();
    switch (code) {
    case 0x01: BMenuTextNewLine(); break;
    case 0x02: TwoCellNumber(); break;
    case 0x03: Glyph(NextArgument()); break;
    case 0x04: dp::kMessageAttribute.Set(NextArgument()); break;
    case 0x05: Blanks(NextArgument()); break;  // 0 gives 256
    case 0x07: case 0x08: case 0x09: case 0x0A: MemberField(code - 0x07); break;
    case 0x0B: RosterName(); break;
    case 0x0C: RosterCount(); break;
    case 0x0D: NameById(kNamesOf6, 6, 6); break;
    case 0x0E: NameById(kNamesOf9, 9, 9); break;
    case 0x0F: ShortOrLongName(5, 0); break;
    case 0x10: NameById(kNamesOf7, 7, 7); break;
    case 0x11: ShortOrLongName(8, 3); break;
    default: break;  // codes without a handler, and any code with A's high byte set
    }
}

void BMenuDrawText() {
    dp::kMessageAttribute.Set(wram::kBtlWindowTextAttribute.Get());
    wram::kBtlWindowTextParameter.Set(wram::kBtlWindowTextParameter.Get() * 2);
    dp::kMessageTextPointer.Set(wram::kBtlWindowTextAddress.Get());
    dp::kMessageUpperRow.Set(wram::kBtlWindowTextDestination.Get());
    dp::kMessageLowerRow.Set(dp::kMessageUpperRow.Get() + wram::kBtlWindowTextParameter.Get());
    DrawTextBytes(dp::kMessageTextPointer, BMenuPutMessageGlyph, BMenuRunMessageTextCode, BMenuAdvanceMessagePointer);
}

}  // extern "C"
