// A character's stat block from its record and its six worn items, the item record
// offset, and the bridge pattern through which the menus run these rules on the game's own
// context.
#include <iterator>

#include "bridges/screen_setup.h"
#include "game/battle/battle_kernel.h"
#include "game/battle/battle_regs.h"
#include "game/battle/battle_rules.h"
#include "game/battle/field_rules.h"
#include "game/battle/field_rules_internal.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "machine/item_scratch.h"
#include "native/battle_native.h"
#include "wram/battle.h"
#include "wram/field.h"

namespace {

namespace dp = wram::btl;
using emu::kA;
using emu::kX;
using emu::kY;

constexpr uint8_t kNoItem = 0xFF;
constexpr uint8_t kKindWeapon = 1;
constexpr uint32_t kHands = 2;
constexpr uint32_t kPlaces = 6;

// The 22-byte character base records, by character id.
constexpr uint32_t kBaseRecords = 0x0862ACB6;
constexpr uint32_t kBaseRecordSize = 22;
// Where the clamp hook's X counts from: X = record offset + 9 - 0x15E6 names current HP.
constexpr uint32_t kClampBase = 0x020015E6;

// The bytes of a character record and of an item record that the rule reads.
enum CharacterByte : uint32_t {
    kCharacterId = 0,
    kMaxHpHigh = 12,
    kMaxMpHigh = 16,
    kStat1 = 26,
    kFirstPlace = 31,
};
enum ItemByte : uint32_t {
    kItemKind = 0,
    kItemMaskHigh = 2,
    kItemFieldFlags = 5,
    kItemBits6 = 6,
    kItemBits8 = 8,
    kItemBits10 = 10,
    kItemBits12 = 12,
    kItemByte15 = 15,
    kItemStats = 16,
    kItemByte18 = 18,
    kItemByte19 = 19,
    kItemPower = 20,
    kItemByte21 = 21,
    kItemByte22 = 22,
    kItemByte24 = 24,
    kItemByte25 = 25,
    kItemSteps = 26,
    kItemByte27 = 27,
};

constexpr uint8_t kHpBoostBits = 0x08;  // bit mask m for the HP code: bits 3, 2, 4 of 0x020011D5
constexpr uint8_t kMpBoostBits = 0x40;  // bits 6, 5, 7
constexpr uint8_t kPairBit = 0x02;
constexpr uint8_t kGripBit = 0x40;
constexpr uint8_t kStat1RaisedByHalf = 0x80;  // 0x020011D7

EmuByte At(EmuByte base, uint32_t i) { return EmuByte{base.address + i}; }
void Or(EmuByte b, uint32_t bits) { b.Set(b.Get() | bits); }
void Or(EmuWord w, uint32_t bits) { w.Set(w.Get() | bits); }
uint8_t AddCapped(uint32_t a, uint32_t b) { return static_cast<uint8_t>(a + b > 0xFF ? 0xFF : a + b); }

// The multiplier's product of the item id in ItemIdScratch and 30, as the routines that
// reach item records leave it.
uint32_t MultiplyItemBy30() {
    EmuWrite16(EmuRegisterFilePtr + kEmuRegMode7Multiplicand, ItemIdScratch().Get(), 0);
    EmuMode7MultiplyInline(btl_rules::kItemRecordSize);
    return EmuMapRead16(kEmuMode7Product);
}

using HandRule = void (*)();
void NoHandRule() {}
void ClearGripAndHand0() {
    BtlSetClearGripBits();
    wram::kHandPower.Set(0);
}
void ClearGripAndHand1() {
    BtlSetClearGripBits();
    At(wram::kHandPower, 1).Set(0);
}
void BothHandsArmed() {
    Or(wram::kBothHandsArmed, 0x10);
    BtlSetClearGripBits();
}
void Hand1Off() { At(wram::kHandPower, 1).Set(0); }
void Hand0Off() { wram::kHandPower.Set(0); }

// By (hand flags) / 2: 0x04 / 0x02 a weapon in hand 0 / 1, 0x10 / 0x08 that hand empty.
// A weapon keeps its two-hand grip bit only when the other hand is empty.
constexpr HandRule kHandRules[13] = {
    NoHandRule,          // 0: no weapon in either hand
    ClearGripAndHand0,   // 1: weapon in hand 1 only
    ClearGripAndHand1,   // 2: weapon in hand 0 only
    BothHandsArmed,      // 3: weapons in both hands
    ClearGripAndHand0,   // 4: hand 1 empty, no weapon in hand 0
    NoHandRule,          // 5
    Hand1Off,            // 6: weapon in hand 0, hand 1 empty
    NoHandRule,          // 7
    ClearGripAndHand1,   // 8: hand 0 empty, no weapon in hand 1
    Hand0Off,            // 9: weapon in hand 1, hand 0 empty
    NoHandRule,          // 10
    NoHandRule,          // 11
    ClearGripAndHand1,   // 12: both hands empty
};

bool g_saidIndex = false;

}  // namespace

const int16_t NibbleStepTable[16] = {0, 10, 20, 30, 40, 50, -10, -20, -30, -40, -50, 0, 0, 0, 0, 0};

namespace btl_rules {

void RunBridged(void (*rule)()) {
    // The menus' own latches must come back as they were: the rule runs on the game's.
    const uint32_t saved[] = {EmuValue,   EmuOperand,         EmuCarry,         EmuDestSelector, EmuEffectiveAddress,
                              EmuStackBase, EmuRegisterFilePtr, EmuStackPointer, EmuZeroSource,   EmuFlags};
    for (uint32_t v : saved) EmuPushValue(static_cast<int32_t>(v));
    EmuRestoreContext();
    rule();
    uint32_t* const globals[] = {&EmuValue,     &EmuOperand,         &EmuCarry,        &EmuDestSelector, &EmuEffectiveAddress,
                                 &EmuStackBase, &EmuRegisterFilePtr, &EmuStackPointer, &EmuZeroSource,   &EmuFlags};
    for (int i = 9; i >= 0; --i) *globals[i] = static_cast<uint32_t>(EmuPopValue());
}

bool EnterTarget(uint32_t* offset) {
    static bool saidTarget = false, saidOffset = false;
    const uint32_t target = EmuHostRead16(RuleTargetCellAddress());
    if (target >= kCharacters) {
        btl::LogOnce(saidTarget, "a rule was asked for a character above 15; nothing was changed");
        return false;
    }
    const uint32_t word = EmuMapRead16(kCharacterRecordOffsets + 2 * target);
    if (word < kFirstRecord || (word - kFirstRecord) % kCharacterRecordSize != 0 ||
        (word - kFirstRecord) / kCharacterRecordSize >= kCharacters) {
        btl::LogOnce(saidOffset, "a character record offset of the image names no record; nothing was changed");
        return false;
    }
    emu::Put<16>(kX, 2 * target);
    emu::Put<16>(kY, word);
    *offset = word;
    return true;
}

void EnterRuleBank() {
    emu::Push<8>(EmuRead8(EmuRegisterFilePtr + kEmuRegDataBank, 0));
    btl::PushStatus();
    btl::IndexTo8();
    EmuWrite8(EmuRegisterFilePtr + kEmuRegDataBank, 0x7E, 0);
}

void LeaveRuleBank() {
    btl::PullStatus();
    EmuWrite8(EmuRegisterFilePtr + kEmuRegDataBank, emu::PullRaw<8>(), 0);
}

}  // namespace btl_rules

uint32_t RuleTargetCellAddress() {
    static const uint32_t cells = EmuArenaAlloc(4, 4);
    return cells;
}
uint32_t RuleArgumentCellAddress() { return RuleTargetCellAddress() + 2; }

extern "C" {

void BtlSetCalcCharacterStats() {
    const uint32_t n = emu::Get<8>(kA);
    emu::PushReg<16>(kX);
    emu::PushReg<16>(kY);
    btl_rules::EnterRuleBank();

    // The block is cleared before the record is looked for, so a refused index leaves no
    // earlier character's values behind.
    for (uint32_t i = 0; i < wram::kStatBlockCleared; ++i) EmuMapWrite8(wram::kStatWords + i, 0);

    if (n >= btl_rules::kCharacters) {
        btl::LogOnce(g_saidIndex, "the stat rule was asked for a character above 15; only the stat block was cleared");
    } else {
        // Record n at 0x1600 + 37 n, found as (n + 1) x 37 with addresses 37 lower.
        emu::Put<16>(kA, btl_rules::kCharacterRecordSize << 8 | (n + 1));
        BtlMultiply8x8();
        const uint32_t record = kEmuWorkRamBase + btl_rules::kFirstRecord - btl_rules::kCharacterRecordSize + emu::Get<16>(kA);
        auto rec = [record](uint32_t k) { return EmuByte{record + k}; };

        emu::Put<16>(kA, kBaseRecordSize << 8 | rec(kCharacterId).Get());
        BtlMultiply8x8();
        const uint32_t base = kBaseRecords + emu::Get<16>(kA);
        wram::kHandPower.Set(EmuMapRead8(base));
        At(wram::kHandPower, 1).Set(EmuMapRead8(base));
        wram::kArmourPower.Set(EmuMapRead8(base + 1));
        wram::kArmourByte21Sum.Set(EmuMapRead8(base + 2));
        wram::kStepWordLow.Low().Set(EmuMapRead8(base + 3));
        wram::kStepWordHigh.Low().Set(EmuMapRead8(base + 4));
        wram::kStatByteDC.Set(((EmuMapRead8(base + 11) & 3) ^ 3) + 2);

        // Stat 1 is the word at 0x020011A6, stat 4 the one at 0x020011A0.
        for (uint32_t s = 0; s < 4; ++s) EmuMapWrite8(wram::kStat1Word.address - 2 * s, rec(kStat1 + s).Get());
        dp::kWearerStatus.Set(rec(btl_rules::kFirstStatus).Get());

        for (int p = kPlaces - 1; p >= 0; --p) {
            const uint8_t code = rec(kFirstPlace + p).Get();
            At(wram::kPlaceCode, p).Set(code);
            emu::Put<8>(kA, code);
            emu::Put<16>(kY, p);
            BtlSetAddWornItem();
        }

        emu::Put<8>(kA, kMpBoostBits);
        BtlSetBoostCodeFromBits();
        rec(kMaxMpHigh).Set((rec(kMaxMpHigh).Get() & 0x3F) | emu::Get<8>(kA));
        emu::Put<8>(kA, kHpBoostBits);
        BtlSetBoostCodeFromBits();
        rec(kMaxHpHigh).Set((rec(kMaxHpHigh).Get() & 0x3F) | emu::Get<8>(kA));

        emu::Put<16>(kX, record + btl_rules::kCurrentHp - kClampBase);
        emu::CallNative(NBtlClampCurrentValues);

        // A word past 255 becomes 255 with its high byte kept; one below 0 becomes 0.
        for (int i = wram::kStatWordCount - 1; i >= 0; --i) {
            const EmuWord w{wram::kStatWords + 2 * i};
            const uint32_t high = w.Get() >> 8;
            if (high != 0) w.Low().Set(high & 0x80 ? 0 : 0xFF);
        }

        emu::Put<16>(kX, wram::kHandFlags.Word().Get());
        BtlSetApplyHandRules();

        if (EmuByte{wram::kWornBits10.address + 1}.Get() & kStat1RaisedByHalf) {
            const uint32_t w = wram::kStat1Word.Get();
            wram::kStat1Word.Set(w + (w >> 1));
        }
    }

    btl_rules::LeaveRuleBank();
    emu::Pull<16>(kY);
    emu::Pull<16>(kX);
}

void BtlSetAddWornItem() {
    const uint16_t x = EmuGetX(), y = EmuGetY();
    const uint32_t p = y & 0xFF;
    BtlSetDecodeEquipCode();
    const uint32_t item = btl_rules::kItemRecords + MultiplyItemBy30();
    auto byte = [item](uint32_t k) { return EmuMapRead8(item + k); };
    auto word = [item](uint32_t k) { return EmuMapRead16(item + k); };

    Or(wram::kEquipFlags, byte(kItemFieldFlags));
    Or(wram::kWornBits6, word(kItemBits6));
    Or(wram::kWornBits8, word(kItemBits8));
    Or(wram::kWornBits10, word(kItemBits10));
    Or(wram::kWornBits12, word(kItemBits12));

    // Stat 1 takes the lowest nibble, stat 4 the highest; bit 3 of a nibble is its sign.
    uint32_t v = word(kItemStats);
    for (int s = 0; s < 4; ++s, v >>= 4) {
        const uint32_t d = v & 0xF;
        const uint32_t change = d & 8 ? 0x10000 - (d & 7) : d;
        const EmuWord stat{wram::kStat1Word.address - 2 * s};
        stat.Set(stat.Get() + change);
    }
    const uint8_t steps = byte(kItemSteps);
    wram::kStepWordLow.Set(wram::kStepWordLow.Get() + static_cast<uint16_t>(NibbleStepTable[steps & 0xF]));
    wram::kStepWordHigh.Set(wram::kStepWordHigh.Get() + static_cast<uint16_t>(NibbleStepTable[steps >> 4]));

    // The power counts in full only when the wearer's status bit 5 and the item's match
    // bit agree.
    const bool statusBit = dp::kWearerStatus.Get() & 0x20;
    const bool matchBit = byte(kItemMaskHigh) & 0x40;
    dp::kWornPower.Set(statusBit == matchBit ? byte(kItemPower) : 1);
    const uint8_t power = dp::kWornPower.Get();

    if ((byte(kItemKind) & 7) == kKindWeapon) {
        if (p < kHands) {
            const uint32_t h = p;
            uint8_t flag = h == 0 ? 0x04 : 0x02;
            if (At(wram::kPlaceCode, h).Get() == kNoItem) flag <<= 2;
            Or(wram::kHandFlags, flag);
            At(wram::kHandByte22, h).Set(byte(kItemByte22));
            At(wram::kHandByte15, h).Set(byte(kItemByte15));
            At(wram::kHandPower, h).Set(AddCapped(At(wram::kHandPower, h).Get(), power));
            At(wram::kHandByte21, h).Set(byte(kItemByte21));
            At(wram::kHandByte18, h).Set(byte(kItemByte18));
            At(wram::kHandByte19, h).Set(byte(kItemByte19));
        }
    } else {
        Or(wram::kWornByte25, byte(kItemByte25));
        Or(wram::kWornByte24, byte(kItemByte24));
        Or(wram::kWornByte15, byte(kItemByte15));
        Or(wram::kWornBytes22, word(kItemByte22));
        wram::kArmourPower.Set(AddCapped(wram::kArmourPower.Get(), power));
        wram::kArmourByte21Sum.Set(AddCapped(wram::kArmourByte21Sum.Get(), byte(kItemByte21)));
    }

    // One item of the pair bit moves it to the high byte; a second one sets both.
    const EmuByte bits9{wram::kWornBits8.address + 1};
    const EmuByte bits11{wram::kWornBits10.address + 1};
    if (bits9.Get() & kPairBit) {
        const bool already = bits11.Get() & kPairBit;
        bits9.Set(bits9.Get() & ~kPairBit);
        Or(bits11, kPairBit);
        if (already) Or(bits9, kPairBit);
    }

    const uint8_t b27 = byte(kItemByte27);
    At(wram::kPlaceByte27, p).Set(b27);
    if (b27 & 0x0C) {
        const uint8_t b = static_cast<uint8_t>(1u << (b27 & 3));
        if (b27 & 0x04) Or(wram::kByte27Bits2, b);
        if (b27 & 0x08) Or(wram::kByte27Bits3, b);
    }
    EmuSetX(x);
    EmuSetY(y);
}

void BtlSetBoostCodeFromBits() {
    const uint32_t m = emu::Get<8>(kA);
    const uint32_t bits = EmuByte{wram::kWornBits8.address + 1}.Get();
    uint32_t a = 0;
    if (m & bits)
        a = 0x80;
    else if ((m >> 1) & bits)
        a = 0x40;
    else if (((m >> 1) << 2) & bits)
        a = 0xC0;
    emu::LoadImm<16>(kA, a);
}

void BtlSetApplyHandRules() {
    const uint32_t row = emu::Get<16>(kX) / 2;
    if (row < std::size(kHandRules))
        kHandRules[row]();
    else
        ClearGripAndHand0();
}

void BtlSetClearGripBits() {
    for (uint32_t h = 0; h < kHands; ++h) At(wram::kHandByte19, h).Set(At(wram::kHandByte19, h).Get() & ~kGripBit);
    emu::LoadImm<8>(kA, kGripBit);
}

void BtlSetItemRecordOffset() {
    emu::CallNative([] { EmuWaitDisplayFlag(); });
    MultiplyItemBy30();
    emu::LoadImm<16>(kA, 0);
}

void BtlSetBridgeCalcStats() {
    btl_rules::RunBridged([] {
        emu::LoadImm<8>(kA, EmuHostRead8(RuleTargetCellAddress()));
        BtlSetCalcCharacterStats();
    });
}

}  // extern "C"
