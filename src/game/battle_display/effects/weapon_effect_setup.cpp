// The pictures of one weapon swing and its hit, before the main attack animation plays
// them: the attack's layout record picked from the three record tables, the layout effect
// of its kind started, the swing picture on the object layer and the hit picture on
// background layer 1, placed, built and coloured.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "game/battle/battle_regs.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_effects.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "native/flb_effects.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

constexpr uint32_t kRecordBytes = kBFxWeaponEffectRecordBytes;
constexpr uint32_t kNewWeaponRecords = 15, kWeaponRecords = 93, kAttackRecords = 35;
constexpr uint32_t kAllRecords = kNewWeaponRecords + kWeaponRecords + kAttackRecords;
static_assert(kAllRecords == kBFxWeaponEffectRecords);
// Layout numbers from here on name the "new_weapon" records (number - 232).
constexpr uint32_t kFirstNewWeapon = 232;
constexpr uint32_t kRaisedHitFrom = 0x60;
constexpr uint32_t kRaisedHitStep = 0x200;
// Tile attribute of the hit's background map: priority set, palette 3.
constexpr uint32_t kHitMapAttribute = 0x2C;

using Records = std::array<uint8_t, kAllRecords * kRecordBytes>;

// The records the program knows without a registration, by their place among all (0-14
// "new_weapon", then "weapon", then "attack2"); the bytes of other records that are not
// known are zeros.
struct KnownRecord {
    uint32_t index;
    uint8_t bytes[kRecordBytes];
};
constexpr uint32_t kWeaponFirst = kNewWeaponRecords, kAttackFirst = kNewWeaponRecords + kWeaponRecords;
constexpr KnownRecord kKnownRecords[] = {
    {0, {0x5C, 0x5C, 0x1D, 0x01, 0x31, 0x00, 0xA4, 0x00}},
    {9, {0x10, 0x10, 0x20, 0x0A, 0x37, 0x81, 0x5B, 0x00}},
    {kWeaponFirst + 0, {0x24, 0x24, 0x23, 0x08, 0x36, 0x00, 0x33, 0x00}},
    {kWeaponFirst + 88, {0x33, 0x32, 0x18, 0x3D, 0x33, 0x00, 0x8B, 0x00}},
    {kWeaponFirst + 91, {0x37, 0x37, 0x1F, 0x00, 0x78, 0x04, 0xA4, 0x00}},
    {kAttackFirst + 0, {0x41, 0x41, 0x00, 0x08, 0x36, 0x00, 0x33, 0x00}},
    {kAttackFirst + 15, {0x41, 0x41, 0x00, 0x63, 0x3A, 0x02, 0x91, 0x00}},
};

// Every "attack2" record swings picture 0x41 with either hand and palette entry 0.
constexpr uint8_t kAttackSwing = 0x41;

Records BuiltInRecords() {
    Records all{};
    for (uint32_t i = kAttackFirst; i < kAllRecords; ++i) all[i * kRecordBytes] = all[i * kRecordBytes + 1] = kAttackSwing;
    for (const KnownRecord& r : kKnownRecords) std::copy(std::begin(r.bytes), std::end(r.bytes), all.begin() + r.index * kRecordBytes);
    return all;
}

// The record bytes: the built-in ones until a registration replaces them all.
Records g_records = BuiltInRecords();
bool g_saidNoRecord = false;

constexpr uint32_t kSubject = 0x02000010;
constexpr EmuByte kEffectNumber = wram::kEffectRowNumber;
constexpr uint32_t kSwingOrigin = wram::kCircleHalfWidths;  // word, then the hit's word
constexpr uint32_t kHitOrigin = kSwingOrigin + 2;

struct Choice {
    uint32_t first;  // the table's first record among all
    uint32_t count;
    uint32_t record;
    int rendererNumber;
    const char* kind;
};

Choice Choose(uint32_t number) {
    if (number >= kFirstNewWeapon)
        return {0, kNewWeaponRecords, number - kFirstNewWeapon, static_cast<int>(number - kFirstNewWeapon), "new_weapon"};
    if (wram::kAttackAltSetFlag.Get() != 0)
        return {kNewWeaponRecords + kWeaponRecords, kAttackRecords, number, static_cast<int>(number), "attack2"};
    return {kNewWeaponRecords, kWeaponRecords, number, static_cast<int>(number), "weapon"};
}

// A number past its table has no record: it gets an all-zero one rather than the bytes of
// the next table.
void CopyRecord(const Choice& c) {
    std::array<uint8_t, kRecordBytes> bytes{};
    if (c.record < c.count) {
        const auto from = g_records.begin() + (c.first + c.record) * kRecordBytes;
        std::copy(from, from + kRecordBytes, bytes.begin());
    } else {
        btl::LogOnce(g_saidNoRecord, "weapon effect set-up: layout number without a record, an empty record used");
    }
    for (uint32_t i = 0; i < kRecordBytes; ++i) EmuMapWrite8(wram::kWeaponAnimRecord + i, bytes[i]);
}

uint8_t RecordByte(uint32_t i) { return EmuMapRead8(wram::kWeaponAnimRecord + i); }

// Map record `number` loaded; its origin word kept at `origin` and handed to layout layer
// `layer`, whose files are loaded then.
uint32_t LoadPicture(uint32_t number, uint32_t origin, int layer) {
    emu::Put<16>(emu::kX, number);
    BAnimLoadEffectMapRecord();
    const uint32_t word = wram::kAnimPosition.Get();
    EmuMapWrite16(origin, word);
    emu::CallNative([&] { GfxSetFlbEffectLayerOffset(layer, word & 0xFF, word >> 8); });
    emu::CallNative([&] { GfxLoadFlbEffectLayer(layer); });
    return word;
}

}  // namespace

bool BFxSetWeaponEffectTables(const uint8_t* records, size_t bytes) {
    if (records == nullptr && bytes == 0) {
        g_records = BuiltInRecords();
        return true;
    }
    if (records == nullptr || bytes != g_records.size()) return false;
    std::copy(records, records + bytes, g_records.begin());
    return true;
}

extern "C" {

void BFxSetUpWeaponEffect() {
    const uint32_t number = emu::Get<8>(emu::kA);
    kEffectNumber.Set(number);
    const Choice choice = Choose(number);
    CopyRecord(choice);
    emu::CallNative([&] { GfxStartFlbEffect(choice.rendererNumber, choice.kind); });

    // The other hand of the swing: the attack step's bit, turned by the subject's side (a
    // monster reads a party member's side byte).
    const uint32_t side = EmuMapRead8(wram::btl::kPartyNumberFlip + (EmuMapRead8(kSubject) & 3)) & 1;
    const uint32_t variant = ((wram::kAttackSwingSelect.Get() & 0x80) ? 1 : 0) ^ side;
    LoadPicture(RecordByte(variant), kSwingOrigin, 0);
    BFxBuildEffectSpriteTables();

    uint32_t hit = RecordByte(3);
    if (wram::kAttackAltSetFlag.Get() != 0 && hit >= kRaisedHitFrom) hit += kRaisedHitStep;
    wram::kLayer1Position.Set(LoadPicture(hit, kHitOrigin, 1));
    BAnimSubjectMirror();
    emu::CallNative([] { GfxSetFlbEffectDirection(1, 0, FlbEffectMirror, 1); });
    emu::Put<8>(emu::kA, kHitMapAttribute);
    BFxBuildEffectTilemap();
    BFxPlaceEffectLayer1();

    emu::Put<8>(emu::kA, RecordByte(2));
    BAnimLoadEffectPaletteHigh();
    wram::kEffectPaletteNumber.Set(RecordByte(4));
    BFxBuildFixedSprites1To6();
    BFxSetEffectTargetMask();
}

}  // extern "C"
