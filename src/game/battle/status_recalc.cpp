// Status recalculation: a combatant's set and clear requests become its new status words.
// Every bit being set or cleared first runs its handler, bit 15 first; handlers start
// countdowns, raise update requests for the state update, move the combatant in and out
// of battle-wide sets, and may add clear bits that the later passes then clear.
#include <cstring>

#include "game/battle/battle_actions.h"
#include "game/battle/combatant_state.h"
#include "game/battle/combatant_state_internal.h"
#include "render/battle_state.h"
#include "render/texture_slots.h"

using namespace btl_state;

namespace {

constexpr EmuWord kUpdateRequestWord = wram::kUpdateRequest;
constexpr EmuWord kFlagWord = wram::kCombatantFlags.Word();
constexpr int kFirstSheetSlot = 18;  // party position p's battle sheet is in slot 18 + p

// A 16-bit OR or AND NOT of a value into a battle-wide set.
void OrInto(EmuWord set, uint16_t bits) { set.Set(set.Get() | bits); }
void ClearFrom(EmuWord set, uint16_t bits) { set.Set(set.Get() & ~bits); }

void RequestUpdate(uint16_t bits) {
    EmuSetA(bits);
    BtlRequestUpdate();
}

void RequestStatusClear(uint16_t bits) {
    EmuSetA(bits);
    BtlRequestStatusClear();
}

void OrFlagWord(uint16_t bits) {
    EmuSetA(bits);
    BtlOrFlagWord();
}

// The item-slot change flag of the member's party slot, incremented as a word (a flag of
// 0xFF carries into the next slot's byte).
void CountItemSlotChange(uint32_t y) {
    if (y >= 8) return;
    const EmuWord flag = Of(wram::kItemSlotChange, y / 2);
    flag.Set(flag.Get() + 1);
}

// A countdown byte started by a handler: an 8-bit store that leaves the flags alone.
void StartCountdown(EmuByte base, uint32_t y, uint8_t value) { Of(base, y).Set(value); }

// ---- handlers of bits being set in the first status word ----------------------------------

void OnSet1Bit1() {
    const uint32_t y = Y();
    RequestStatusClear(0x0080);
    BtlCancelTurnMarks();
    OrInto(wram::kPartyBitSet, OwnLow(y));
}

void OnSet1Bit4() { OrInto(wram::kMonsterBitSetB, OwnHigh(Y())); }

void OnSet1Bit5() {
    RequestUpdate(0x0088);
    CountItemSlotChange(Y());
}

void OnSet1Bit6() {
    const uint32_t y = Y();
    BtlCancelTurnMarks();
    RequestStatusClear(0xFE15);
    OrInto(wram::btl::kClearBits2, (wram::btl::kStatusCopy2.Get() | wram::btl::kSetBits2.Get()) & 0x9BFF);
    const EmuWord turnFlags = Of(wram::kTurnFlags.Word(), y);
    turnFlags.Set(turnFlags.Get() & 0xBFFF);
    const EmuWord flags = Of(kFlagWord, y);
    flags.Set(flags.Get() & 0xFF7F);
    RequestUpdate(0x0040);
}

void OnSet1Bit7() {
    RequestStatusClear(0x0140);
    ClearFrom(wram::btl::kClearBits1, 0x0080);
    OnSet1Bit6();
}

void OnSet1Bit8() { RequestUpdate(0x0020); }
void OnBit11Command() { RequestUpdate(0x0008); }

void OnSet1Bit13() {
    const uint32_t y = Y();
    OrInto(wram::kCombatantBitSet, Of(wram::kOwnBit, y).Get());
    OrInto(wram::kPartyBitSet, OwnLow(y));
}

void OnSet1Bit14() { OrInto(wram::btl::kClearBits2, 0x0002); }

void OnSet1Bit15() {
    const uint32_t y = Y();
    StartCountdown(wram::kStatusCountdownA, y, 0x12);
    const EmuWord flags = Of(kFlagWord, y);
    flags.Set(flags.Get() & 0xFF7F);
    RequestUpdate(0x0040);
}

// ---- handlers of bits being set in the second status word --------------------------------

void OnSet2Bit1() { OrInto(wram::btl::kClearBits1, 0x4000); }

void OnSet2Bit2() {
    OrInto(wram::btl::kClearBits2, 0x0008);
    RequestUpdate(0x0004);
}

void OnSet2Bit3() {
    OrInto(wram::btl::kClearBits2, 0x0004);
    RequestUpdate(0x0004);
}

void OnSet2Bit4() { StartCountdown(wram::kStatusCountdownB, Y(), 0x12); }
void OnSet2Bit7() { StartCountdown(wram::kStatusCountdownC, Y(), 0x1A); }
void OnSet2Bit9() { StartCountdown(wram::kStatusCountdownD, Y(), 0x22); }
void OnBit11Meter() { RequestUpdate(0x0002); }

// ---- handlers of bits being cleared from the first status word ----------------------------

void OnClear1Bit1() {
    const uint32_t y = Y();
    BtlShiftMonsterBitSets();
    OrInto(wram::kPartyBitSet, OwnLow(y));
}

void OnClear1Bit4() { ClearFrom(wram::kMonsterBitSetB, OwnHigh(Y())); }

void OnClear1Bit6Or7() {
    BtlShiftMonsterBitSets();
    OrFlagWord(0x4000);
    RequestUpdate(0x0040);
}

void OnClear1Bit8() { RequestUpdate(0x0010); }

void OnClear1Bit13() {
    const uint32_t y = Y();
    ClearFrom(wram::kCombatantBitSet, Of(wram::kOwnBit, y).Get());
    OrInto(wram::kPartyBitSet, OwnLow(y));
}

void OnClear1Bit15() { OrFlagWord(0x4000); }

// ---- handlers of bits being cleared from the second status word ---------------------------

void OnClear2Rate() { RequestUpdate(0x0004); }
void OnClear2Bit8() { CountItemSlotChange(Y()); }

using Handler = void (*)();

// The handler tables, one per entry, indexed by bit number; null: the bit has no handler.
constexpr Handler kHandlers[4][16] = {
    {nullptr, OnSet1Bit1, nullptr, nullptr, OnSet1Bit4, OnSet1Bit5, OnSet1Bit6, OnSet1Bit7, OnSet1Bit8, nullptr,
     nullptr, OnBit11Command, nullptr, OnSet1Bit13, OnSet1Bit14, OnSet1Bit15},
    {nullptr, OnSet2Bit1, OnSet2Bit2, OnSet2Bit3, OnSet2Bit4, nullptr, nullptr, OnSet2Bit7, nullptr, OnSet2Bit9,
     nullptr, OnBit11Meter, nullptr, nullptr, nullptr, nullptr},
    {nullptr, OnClear1Bit1, nullptr, nullptr, OnClear1Bit4, OnSet1Bit5, OnClear1Bit6Or7, OnClear1Bit6Or7,
     OnClear1Bit8, nullptr, nullptr, OnBit11Command, nullptr, OnClear1Bit13, nullptr, OnClear1Bit15},
    {nullptr, nullptr, OnClear2Rate, OnClear2Rate, nullptr, nullptr, nullptr, nullptr, OnClear2Bit8, nullptr,
     nullptr, OnBit11Meter, nullptr, nullptr, nullptr, nullptr},
};

using Entry = void (*)();
constexpr Entry kEntries[4] = {BtlOnStatusSet1, BtlOnStatusSet2, BtlOnStatusClear1, BtlOnStatusClear2};

// One pass over a bit set: bit 15 first, the handler entry called with X = 2 x bit.
void RunPass(uint16_t bits, int entry) {
    if (bits == 0) return;
    wram::btl::kPassShift.Set(bits);
    for (int x = 30; x >= 0; x -= 2) {
        const uint16_t shift = wram::btl::kPassShift.Get();
        wram::btl::kPassShift.Set(static_cast<uint16_t>(shift << 1));
        if (shift & 0x8000) {
            SetX(static_cast<uint32_t>(x));
            kEntries[entry]();
        }
    }
}

// The sheet of party position p is the one whose own status sets a monster record narrowed
// and kept aside; its name is tested as stored.
bool SheetIsKeptCharacter(uint32_t position) {
    const TextureSlot* slot = GfxGetTextureSlot(kFirstSheetSlot + static_cast<int>(position));
    if (!slot) return false;
    char name[sizeof slot->fileName + 1] = {};
    std::memcpy(name, slot->fileName, sizeof slot->fileName);
    return std::strstr(name, "char0b.bmp") != nullptr;
}

// The clear bits of pass 3 (k = 0) or 4 (k = 1), masked with the status-set word; a party
// member whose sheet is the kept character gets its own status-set word back instead,
// once bit 0x0100 of its second status word is being cleared.
uint16_t MaskClearBits(uint32_t y, int k) {
    const EmuWord clearBits = k == 0 ? wram::btl::kClearBits1 : wram::btl::kClearBits2;
    const EmuWord statusSet = Of(k == 0 ? wram::kStatusSet1 : wram::kStatusSet2, y);
    const uint16_t loaded = clearBits.Get();
    const bool asked = k == 0 ? loaded != 0 && (wram::btl::kClearBits2.Get() & 0x0100) != 0 : (loaded & 0x0100) != 0;
    if (asked && y < 8 && SheetIsKeptCharacter(y / 2) && (Of(wram::kStatusWord2, y).Get() & 0x0100) != 0) {
        const int kept = GfxGetStatusLatch(k);
        if (kept != -1) {
            const uint16_t masked = loaded & static_cast<uint16_t>(kept);
            clearBits.Set(masked);
            statusSet.Set(static_cast<uint16_t>(kept));
            GfxClearStatusLatch(k);
            return masked;
        }
    }
    const uint16_t masked = loaded & statusSet.Get();
    clearBits.Set(masked);
    return masked;
}

}  // namespace

extern "C" {

void BtlRecalcCombatantRecords() {
    const KeepX keepX;
    btl::PushStatus();
    for (uint32_t y = 18; y < 0x80; y -= 2) {
        if ((Of(wram::kCombatantFlags, y).Get() & 0x01) == 0) continue;
        SetY(y);
        BtlLoadStatusChangeSets();
        RunPass(wram::btl::kSetBits1.Get(), 0);
        SetY(y);
        RunPass(wram::btl::kSetBits2.Get(), 1);
        SetY(y);
        RunPass(MaskClearBits(y, 0), 2);
        SetY(y);
        RunPass(MaskClearBits(y, 1), 3);
        SetY(y);
        BtlMergeStatusChangeSets();
        BtlStoreStatusWords();
        BtlClearStatusRequests();
    }
    btl::PullStatus();
}

void BtlLoadStatusChangeSets() {
    const uint32_t y = Y();
    wram::btl::kClearBits1.Set(Of(wram::kClearRequest1, y).Get());
    wram::btl::kClearBits2.Set(Of(wram::kClearRequest2, y).Get());
    uint16_t set1 = Of(wram::kSetRequest1, y).Get() & Of(wram::kStatusSet1, y).Get();
    wram::btl::kSetBits2.Set(Of(wram::kSetRequest2, y).Get() & Of(wram::kStatusSet2, y).Get());
    const uint16_t status1 = Of(wram::kStatusWord1, y).Get();
    wram::btl::kStatusCopy1.Set(status1);
    // A combatant holding 0x0040 has it set again every time, past its status set.
    set1 |= status1 & 0x0040;
    wram::btl::kStatusCopy2.Set(Of(wram::kStatusWord2, y).Get());

    // 0x0200 follows the first pool: held while the current value is at most an eighth of
    // the maximum.
    const bool low = (Of(wram::kMaximumHp, y).Get() >> 3) >= Of(wram::kCurrentHp, y).Get();
    if ((status1 & 0x0200) != 0 && !low)
        OrInto(wram::btl::kClearBits1, 0x0200);
    else if ((status1 & 0x0200) == 0 && low)
        set1 |= 0x0200;

    if ((set1 & 0x0080) != 0 && (Of(wram::kTurnFlags.Word(), y).Get() & 0x0200) != 0) {
        set1 = (set1 | 0x0002) & 0xFF7F;
        OrInto(wram::btl::kClearBits1, 0x0100);
    }
    wram::btl::kSetBits1.Set(set1);

    if (Of(wram::kPreviewRequest, y).Get() & 0x80) {
        const uint16_t savedSet2 = wram::btl::kSetBits2.Get();
        BtlMergeStatusChangeSets();
        Of(wram::kPreviewStatus1, y).Set(wram::btl::kSetBits1.Get());
        Of(wram::kPreviewStatus2, y).Set(wram::btl::kSetBits2.Get());
        wram::btl::kSetBits1.Set(set1);
        wram::btl::kSetBits2.Set(savedSet2);
    }
}

void BtlMergeStatusChangeSets() {
    using namespace wram::btl;
    kSetBits1.Set((kStatusCopy1.Get() | kSetBits1.Get()) & ~kClearBits1.Get());
    kSetBits2.Set((kStatusCopy2.Get() | kSetBits2.Get()) & ~kClearBits2.Get());
}

void BtlStoreStatusWords() {
    const uint32_t y = Y();
    const EmuWord status1 = Of(wram::kStatusWord1, y);
    const uint16_t old = status1.Get();
    uint16_t a = wram::btl::kSetBits1.Get();
    // 0x0002 rules out these statuses; they go without their clear handlers.
    if (a & 0x0002) a &= 0x4DFA;
    // A party member gaining 0x0020 loses bit 0 of its turn flags.
    if (y < 8 && (old & 0x0020) == 0 && (a & 0x0020) != 0) {
        const EmuWord turnFlags = Of(wram::kTurnFlags.Word(), y);
        turnFlags.Set(turnFlags.Get() & 0xFFFE);
    }
    status1.Set(a);
    Of(wram::kStatusWord2, y).Set(wram::btl::kSetBits2.Get());
    EmuSetA(a);
}

void BtlClearStatusRequests() {
    const uint32_t y = Y();
    Of(wram::kSetRequest1, y).Set(0);
    Of(wram::kSetRequest2, y).Set(0);
    Of(wram::kClearRequest1, y).Set(0);
    Of(wram::kClearRequest2, y).Set(0);
}

void BtlRunStatusChangeHandler(int entry) {
    const KeepX keepX;
    const uint32_t x = X();
    if (entry < 0 || entry > 3 || x > 30) return;
    if (const Handler h = kHandlers[entry][x / 2]) h();
}

void BtlOnStatusSet1() { BtlRunStatusChangeHandler(0); }
void BtlOnStatusSet2() { BtlRunStatusChangeHandler(1); }
void BtlOnStatusClear1() { BtlRunStatusChangeHandler(2); }
void BtlOnStatusClear2() { BtlRunStatusChangeHandler(3); }

void BtlOrFlagWord() {
    const EmuWord flags = Of(kFlagWord, Y());
    flags.Set(flags.Get() | EmuGetA());
    EmuSetA(flags.Get());
}

void BtlRequestUpdate() {
    const EmuWord requests = Of(kUpdateRequestWord, Y());
    requests.Set(requests.Get() | EmuGetA());
    EmuSetA(requests.Get());
}

void BtlShiftMonsterBitSets() {
    const KeepX keepX;
    const uint16_t bit = OwnHigh(Y());
    OrInto(wram::kMonsterBitSet, bit);
    ClearFrom(wram::kFallenMonsters, bit);
}

void BtlCancelTurnMarks() {
    const KeepY keepY;
    const uint32_t y = Y();
    if (y < 8) {
        const EmuWord turnFlags = Of(wram::kTurnFlags.Word(), y);
        turnFlags.Set(turnFlags.Get() & 0xFFFE);
        BtlActBoostFlags[y / 2] = 0;
    }
    OrInto(wram::kTurnMarkSet, Of(wram::kOwnBit, y).Get());
}

void BtlRequestStatusClear() {
    using namespace wram::btl;
    const uint16_t a = EmuGetA();
    kClearBits1.Set(kClearBits1.Get() | ((kStatusCopy1.Get() | kSetBits1.Get()) & a));
}

}  // extern "C"
