// Magic and summon effect starts: one row of the magic or summon effect table chooses both
// the translated effect (its bytes 0-13 copied to work RAM, its layers set up) and the
// layout effect of kind "magic" or "summon" under the row's number.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "game/battle/battle_regs.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_effects.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/flb_effects.h"
#include "render/battle_bg.h"
#include "render/battle_effect_state.h"
#include "render/programmed_effects.h"
#include "sound/effect_sound.h"
#include "wram/battle.h"

namespace {

constexpr uint32_t kRowBytes = kBFxEffectRowBytes;
constexpr size_t kMagicRows = kBFxMagicEffectRows;
constexpr size_t kSummonRows = kBFxSummonEffectRows;
constexpr uint32_t kBaseOffset = 0x0200001E;

// Rows registered from the full tables; they take the place of the built-in rows they cover.
std::vector<uint8_t> g_magicTable;
std::vector<uint8_t> g_summonTable;

// The rows the program knows without a registration; every other row reads as empty.
struct KnownRow {
    uint32_t number;
    uint8_t bytes[kRowBytes];
};
constexpr KnownRow kKnownMagicRows[] = {
    {0, {0xC1, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x38, 0x00, 0x00, 0x16, 0x25, 0xFF, 0xFF, 0x10, 0x01}},
    {1, {0xDC, 0x00, 0xDD, 0x80, 0xFF, 0xFF, 0x52, 0x56, 0x00, 0x17, 0x1B, 0xFF, 0xFF, 0x10, 0x02}},
    {284, {0xFF, 0xFF, 0x73, 0x00, 0xFF, 0xFF, 0x00, 0x08, 0x00, 0x01, 0x0F, 0xFF, 0xFF, 0x10, 0x01}},
    {285, {0x75, 0x80, 0x74, 0x00, 0xFF, 0xFF, 0x0C, 0x0C, 0x00, 0x02, 0x11, 0x75, 0x00, 0x10, 0x01}},
    {286, {0x76, 0x80, 0x77, 0x00, 0xFF, 0xFF, 0xC5, 0xC5, 0x00, 0x03, 0x12, 0x76, 0x00, 0x10, 0x01}},
};
constexpr KnownRow kKnownSummonRows[] = {
    {0, {0xFD, 0x80, 0xFC, 0x00, 0xFB, 0x00, 0x0A, 0x7B, 0x86, 0x0E, 0x38, 0xFD, 0x80, 0x10, 0x01}},
};

// What an empty row leaves: no layer animations but the target's, no sprite group, the
// plain effect routine 13.
constexpr uint8_t kInertRow[kRowBytes] = {0x11, 0x81, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 13, 0xFF, 0xFF, 0, 0};

enum class Kind { Magic, Summon };

// The row offset b + 15 r from the multiplier, as the game forms it.
uint32_t RowOffset() {
    const uint32_t row = emu::Get<8>(emu::kA);
    wram::kEffectRowNumber.Set(row);
    emu::Put<16>(emu::kA, row << 8 | kRowBytes);
    BAnimMultiply8x8();
    return (EmuMapRead16(kEmuRemainder) + EmuMapRead16(kBaseOffset)) & 0xFFFF;
}

// The bytes of the row at `offset`: registered, else built in, else none (an offset between
// rows names no row).
const uint8_t* RowBytes(Kind kind, uint32_t offset) {
    if (offset % kRowBytes != 0) return nullptr;
    const std::vector<uint8_t>& registered = kind == Kind::Magic ? g_magicTable : g_summonTable;
    if (offset + kRowBytes <= registered.size()) return registered.data() + offset;
    const uint32_t number = offset / kRowBytes;
    if (kind == Kind::Magic) {
        for (const KnownRow& r : kKnownMagicRows)
            if (r.number == number) return r.bytes;
    } else {
        for (const KnownRow& r : kKnownSummonRows)
            if (r.number == number) return r.bytes;
    }
    return nullptr;
}

void Start(Kind kind) {
    const uint32_t offset = RowOffset();
    const int32_t number = static_cast<int32_t>(offset / kRowBytes);
    // The layout side needs only the row's number: it starts whatever the table holds.
    if (kind == Kind::Magic) {
        MagicLayoutNumber = number;
        emu::CallNative([&] { NBtlSetEffectType(number); });
        GfxStartFlbEffect(number, "magic");
        // Armed after the start: starting ends the running effect, which disarms.
        GfxArmEffectSoundsKind0(number);
        GfxStartBattleBgTransition(number);
        GfxStartProgrammedEffect(number);
    } else {
        emu::CallNative([&] { NBtlSetSummonNumber(number); });
        GfxStartFlbEffect(number, "summon");
        GfxArmEffectSoundsKind1(number);
    }
    const uint8_t* row = RowBytes(kind, offset);
    if (row == nullptr) {
        static bool said = false;
        btl::LogOnce(said, "effect row without data: an inert row is set up instead");
        row = kInertRow;
    }
    for (uint32_t y = 0; y < wram::kEffectRowCopied; ++y) EmuMapWrite8(wram::kEffectTargetAnimation.address + y, row[y]);
    BattleEffectIsSummon = kind == Kind::Summon ? 1 : 0;
    BattleEffectLayerBits = row[wram::kEffectRowCopied];
    emu::Put<16>(emu::kX, (offset + kRowBytes) & 0xFFFF);
    BFxSetUpEffectLayers();
}

bool Fits(const uint8_t* data, size_t bytes, size_t rows, const char* which) {
    if (bytes % kRowBytes == 0 && bytes / kRowBytes <= rows && (data != nullptr || bytes == 0)) return true;
    std::fprintf(stderr, "effect tables refused: the %s table of %zu bytes is not whole rows of 15 or holds more than %zu rows\n",
                 which, bytes, rows);
    return false;
}

}  // namespace

bool BFxSetEffectTableData(const uint8_t* magic, size_t magicBytes, const uint8_t* summon, size_t summonBytes) {
    if (!Fits(magic, magicBytes, kMagicRows, "magic") || !Fits(summon, summonBytes, kSummonRows, "summon")) return false;
    g_magicTable.assign(magic, magic + magicBytes);
    g_summonTable.assign(summon, summon + summonBytes);
    return true;
}

extern "C" {

int32_t MagicLayoutNumber = 0;
uint8_t BattleEffectIsSummon = 0;
uint8_t BattleEffectLayerBits = 0;

void BFxStartMagicLayout() { Start(Kind::Magic); }

void BFxStartSummonLayout() { Start(Kind::Summon); }

}  // extern "C"
