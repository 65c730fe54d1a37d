// Using an item on a character outside battle: its status effect through the battle's own
// routines, then HP and MP restored by points or by sixteenths of the effective maximum,
// within the caps of 9999 HP and 999 MP.
#include "bridges/screen_setup.h"
#include "game/battle/battle_regs.h"
#include "game/battle/field_rules.h"
#include "game/battle/field_rules_internal.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "machine/item_scratch.h"
#include "wram/battle.h"

namespace {

namespace dp = wram::btl;
using emu::kA;
using emu::kX;
using emu::kY;

using namespace btl_rules;

// Bytes of an item record: the restore flags and the amount.
constexpr uint32_t kUseFlags = 19, kAmount = 20;
constexpr uint8_t kRestoresHp = 0x08, kRestoresMp = 0x10, kSixteenths = 0x80;

uint8_t ItemByte(uint32_t k) { return EmuMapRead8(btl_rules::kItemRecords + dp::kItemRecordOffset.Get() + k); }

void Cap(uint32_t cap) {
    if (dp::kWorkedMaximum.Get() > cap) dp::kWorkedMaximum.Set(cap);
}

void ClampCurrent(uint32_t current, uint32_t maximum, void (*cap)()) {
    const uint32_t y = emu::Get<16>(kY);
    dp::kWorkedMaximum.Set(RecordWord(y, maximum).Get());
    BtlSetBoostScratchMax();
    cap();
    const EmuWord value = RecordWord(y, current);
    if (value.Get() >= dp::kWorkedMaximum.Get()) value.Set(dp::kWorkedMaximum.Get());
}

void ClampHp() { ClampCurrent(kCurrentHp, kMaxHp, BtlSetCapHp); }
void ClampMp() { ClampCurrent(kCurrentMp, kMaxMp, BtlSetCapMp); }

// A sixteenths amount, whole: the 24 bits the scaling left.
uint32_t ScaledAmount() { return dp::kScaledAmount.Get() | static_cast<uint32_t>(dp::kScaledAmountTop.Get()) << 16; }

// The sixteenths of the maximum `maximum` with the cap `cap`, added to `current`.
void RestoreSixteenths(uint32_t current, uint32_t maximum, void (*cap)(), void (*clamp)()) {
    const uint32_t y = emu::Get<16>(kY);
    dp::kWorkedMaximum.Set(RecordWord(y, maximum).Get());
    BtlSetBoostScratchMax();
    cap();
    BtlSetScaleBySixteenths();
    btl_rules::AddBeforeClamp(RecordWord(y, current), ScaledAmount());
    clamp();
}

}  // namespace

namespace btl_rules {

void AddBeforeClamp(EmuWord value, uint32_t amount) {
    static bool said = false;
    const uint32_t sum = value.Get() + amount;
    // The clamp that follows lowers anything at or above the maximum to it; a sum that no
    // longer fits 16 bits must reach it as the most it can be, not as what wrapped.
    if (sum > 0xFFFF) btl::LogOnce(said, "a restored amount went past 65535; the value was held at its maximum");
    value.Set(sum > 0xFFFF ? 0xFFFF : sum);
}

}  // namespace btl_rules

extern "C" {

void BtlSetBridgeUseItem() {
    btl_rules::RunBridged([] {
        uint32_t offset = 0;
        if (!EnterTarget(&offset)) return;
        dp::kStatusCopy1.Low().Set(RecordByte(offset, kFirstStatus).Get());
        EmuByte{dp::kStatusCopy2.address + 1}.Set(RecordByte(offset, kSecondStatus).Get());

        emu::PushReg<16>(kY);
        emu::LoadImm<8>(kA, EmuHostRead8(RuleArgumentCellAddress()));
        emu::Put<16>(kX, 2);
        BtlSetRunFieldEffect();
        emu::Pull<16>(kY);
        RecordByte(offset, kFirstStatus).Set(dp::kSetBits1.Low().Get());
        RecordByte(offset, kSecondStatus).Set(EmuByte{dp::kSetBits2.address + 1}.Get());

        ItemIdScratch().Set(EmuHostRead16(RuleArgumentCellAddress()));
        BtlSetApplyItemHpMp();
    });
}

void BtlSetApplyItemHpMp() {
    const uint16_t y = EmuGetY();
    BtlSetItemRecordOffset();
    EmuSetY(y);
    emu::Put<16>(kX, EmuMapRead16(kEmuMode7Product));
    dp::kItemRecordOffset.Set(emu::Get<16>(kX));
    BtlSetLoadItemAmount();

    const uint8_t flags = ItemByte(kUseFlags);
    if (flags & kSixteenths) {
        if (flags & kRestoresHp) RestoreSixteenths(kCurrentHp, kMaxHp, BtlSetCapHp, BtlSetClampCurrentHp);
        if (ItemByte(kUseFlags) & kRestoresMp) RestoreSixteenths(kCurrentMp, kMaxMp, BtlSetCapMp, BtlSetClampCurrentMp);
    } else {
        if (flags & kRestoresHp) {
            btl_rules::AddBeforeClamp(RecordWord(y, kCurrentHp), dp::kItemAmount.Get());
            BtlSetClampCurrentHp();
        }
        if (flags & kRestoresMp) {
            btl_rules::AddBeforeClamp(RecordWord(y, kCurrentMp), dp::kItemAmount.Get());
            BtlSetClampCurrentMp();
        }
    }
    EmuSetY(y);
}

void BtlSetLoadItemAmount() {
    dp::kItemAmount.Set(EmuMapRead8(btl_rules::kItemRecords + emu::Get<16>(kX) + kAmount));
}

void BtlSetScaleBySixteenths() {
    emu::CallNative([] { EmuWaitDisplayFlag(); });
    EmuWrite16(EmuRegisterFilePtr + kEmuRegMode7Multiplicand, dp::kWorkedMaximum.Get(), 0);
    EmuMode7MultiplyInline(dp::kItemAmount.Low().Get());
    const uint32_t product = (EmuMapRead32(kEmuMode7Product) & 0xFFFFFF) >> 4;
    dp::kScaledAmount.Set(product & 0xFFFF);
    dp::kScaledAmountTop.Set(product >> 16);
}

void BtlSetBoostScratchMax() {
    const uint32_t word = dp::kWorkedMaximum.Get();
    const uint32_t base = word & 0x3FFF;
    const uint32_t code = word >> 14;
    dp::kMaximumBase.Set(base);
    const uint32_t boost[4] = {0, base >> 2, base >> 1, base >> 3};
    dp::kWorkedMaximum.Set(base + boost[code]);
    emu::Put<16>(kX, 2 * code);
}

void BtlSetCapHp() { Cap(kHpCap); }
void BtlSetCapMp() { Cap(kMpCap); }
void BtlSetClampCurrentHp() { ClampHp(); }
void BtlSetClampCurrentMp() { ClampMp(); }

}  // extern "C"
