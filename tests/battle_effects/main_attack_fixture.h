// Fixture of the weapon effect set-up and main attack animation tests: the effect slot
// fixture (frame harness, ROM of zeros, current subject and effect side answered from the
// head record and the effect parameters) with the nine told weapon layout records
// registered, effect map records and battle animations planted in the ROM, and the
// neighbours that are not built yet answered by what they leave in memory:
// - the position routines as for animations whose header byte 1 is 0x20 (every animation
//   planted here): a party member's first and second coordinates (raised by 12 while the
//   raise flag is set), a monster's first and second coordinates;
// - the step count of a party subject (+1 unless held);
// - the map record loads, palette loads and the rest of the effect frame stand-ins;
// - the animation player: work RAM seen in its first frame, every slot it holds stepped once.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "battle_effects/effect_frames_fixture.h"
#include "battle_effects/effect_slots_fixture.h"
#include "common/pending_call.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_effects.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "native/flb_effects.h"
#include "support/rom_image.h"

namespace main_attack_fixture {

inline constexpr uint32_t kCommand = 0x02002D6E;  // the display command (attack step)
inline constexpr uint32_t kRecord = 0x02002C6E;   // the action display record
inline constexpr uint32_t kWeaponRecord = 0x0200623E;
inline constexpr uint32_t kStepCounts = 0x02006181;  // + party member
inline constexpr uint32_t kSideFlags = 0x02007AE3;  // + figure
inline constexpr uint32_t kPartyCoordA = 0x02008007, kPartyCoordB = 0x0200800F;
inline constexpr uint32_t kMonsterCoordA = 0x02007FE3, kMonsterCoordB = 0x02007FEF;
inline constexpr uint32_t kBankE2 = 0x08000000 + (0xE20000 - 0x800000);
inline constexpr uint32_t kAnimTable = kBankE2 + 0x07B2;
inline constexpr uint8_t kAnchorMode = 0x20;
// Effect map records planted (the frame offset table follows record 0x2A1).
inline constexpr uint32_t kMapRecords = 0x280;

// The weapon layout records the tables' description gives, at their places among the 143.
struct WeaponRow {
    uint32_t index;  // 0-14 new weapon, 15-107 weapon, 108-142 attack
    uint8_t bytes[8];
};
inline constexpr uint32_t kWeaponTable = 15, kAttackTable = 108, kAllRows = 143;
inline constexpr WeaponRow kWeaponRows[] = {
    {0, {0x5C, 0x5C, 0x1D, 0x01, 0x31, 0x00, 0xA4, 0x00}},
    {9, {0x10, 0x10, 0x20, 0x0A, 0x37, 0x81, 0x5B, 0x00}},
    {11, {0, 0, 0, 0, 0, 0, 0, 0}},
    {13, {0, 0, 0, 0, 0, 0, 0, 0}},
    {kWeaponTable + 0, {0x24, 0x24, 0x23, 0x08, 0x36, 0x00, 0x33, 0x00}},
    {kWeaponTable + 88, {0x33, 0x32, 0x18, 0x3D, 0x33, 0x00, 0x8B, 0x00}},
    {kWeaponTable + 91, {0x37, 0x37, 0x1F, 0x00, 0x78, 0x04, 0xA4, 0x00}},
    {kAttackTable + 0, {0x41, 0x41, 0x00, 0x08, 0x36, 0x00, 0x33, 0x00}},
    {kAttackTable + 15, {0x41, 0x41, 0x00, 0x63, 0x3A, 0x02, 0x91, 0x00}},
};
inline std::vector<uint8_t> ToldWeaponRows() {
    std::vector<uint8_t> all(kAllRows * 8, 0);
    for (const WeaponRow& r : kWeaponRows) std::copy(std::begin(r.bytes), std::end(r.bytes), all.begin() + 8 * r.index);
    return all;
}
inline void SetRow(std::vector<uint8_t>& rows, uint32_t index, std::array<uint8_t, 8> bytes) {
    std::copy(bytes.begin(), bytes.end(), rows.begin() + 8 * index);
}

// Work RAM (the first 64 KB) as the animation player's first frame left it, and layer 0's
// default mode then (the player's end puts the effect layers back).
inline std::vector<uint8_t> seen;
inline uint8_t seenLayer0Mode = 0;
inline void SeeSlots() {
    seen.resize(0x10000);
    for (uint32_t i = 0; i < 0x10000; ++i) seen[i] = EmuMapRead8(0x02000000 + i);
    seenLayer0Mode = GfxFlbEffectLayer(0).defaultMode;
}
inline uint8_t Seen(uint32_t a) { return seen.at(a - 0x02000000); }
inline uint16_t SeenW(uint32_t a) { return static_cast<uint16_t>(Seen(a) | Seen(a + 1) << 8); }

class MainAttackTest : public effect_slots_fixture::EffectSlotsTest {
protected:
    void SetUp() override {
        EffectSlotsTest::SetUp();
        OnAnimPlay(SeeSlots);
        const std::vector<uint8_t> rows = ToldWeaponRows();
        BFxSetWeaponEffectTables(rows.data(), rows.size());
        NewCase();
    }
    void TearDown() override {
        GfxEndFlbEffect();
        BFxSetWeaponEffectTables(nullptr, 0);
        EffectSlotsTest::TearDown();
    }

    // Work RAM cleared; both pointers set; every figure placed apart (party members on the
    // right, monsters on the left, so nobody turns round);
    // animation n planted at 0x1000 + 16 n with delay nibble n & 0x0F; effect map record n
    // without frames, origin column n & 0xFF, row 0x10 + (n >> 8).
    void NewCase() {
        Restart();
        seen.clear();
        SetW(0x02000076, kCommand & 0xFFFF);
        SetB(kCommand, 6);
        PlaceFigures();
        for (uint32_t n : {0x32u, 0x33u, 0x3Du, 0x10u, 0x0Au, 0x62u, 0x63u, 0x263u, 0x40u, 0x43u, 0x44u, 0x45u, 0x46u,
                           0x47u, 0x48u, 0x1A8u, 0x24u, 0x08u})
            PlantAnimation(n);
        for (uint32_t n = 0; n < kMapRecords; ++n) PlantMapRecord(n, n & 0xFF, static_cast<uint8_t>(0x10 + (n >> 8)));
    }
    // The figures' positions, from which every battle frame derives their coordinates:
    // party member i's first and second coordinates (0xC0 + 8 i, 0x50 + i), monster k's
    // (0x20 + 16 k, 0x30 + k) for the monster sizes now set.
    static void PlaceFigures() {
        for (uint32_t i = 0; i < 4; ++i) {
            SetW(0x0200618A + 32 * i, 0xB8 + 8 * i);
            SetW(0x0200618C + 32 * i, 0x48 + i);
            SetW(kPartyCoordA + 2 * i, 0xC0 + 8 * i);
            SetW(kPartyCoordB + 2 * i, 0x50 + i);
        }
        for (uint32_t k = 0; k < 6; ++k) {
            SetW(0x02008097 + 2 * k, 0x20 + 16 * k - 4 * B(0x02008103 + 2 * k));
            SetW(0x020080A3 + 2 * k, 0x30 + k - 4 * B(0x02008104 + 2 * k));
            SetW(kMonsterCoordA + 2 * k, 0x20 + 16 * k);
            SetW(kMonsterCoordB + 2 * k, 0x30 + k);
        }
    }
    static uint16_t AnimAddress(uint32_t n) { return static_cast<uint16_t>(0x1000 + 16 * n); }
    static void PlantAnimation(uint32_t n) {
        const uint16_t a = AnimAddress(n);
        RomImageSandbox::At(kAnimTable + 2 * n) = a & 0xFF;
        RomImageSandbox::At(kAnimTable + 2 * n + 1) = a >> 8;
        RomImageSandbox::At(kBankE2 + a) = static_cast<uint8_t>((n & 0x0F) << 4);
        RomImageSandbox::At(kBankE2 + a + 1) = kAnchorMode;
    }
    // Effect map record n: no frames, origin (column, row).
    static void PlantMapRecord(uint32_t n, uint8_t column, uint8_t row, uint8_t frames = 0, uint16_t first = 0) {
        const uint32_t a = effect_frames_fixture::kHeaders + 6 * n;
        RomImageSandbox::At(a) = frames;
        RomImageSandbox::At(a + 2) = first & 0xFF;
        RomImageSandbox::At(a + 3) = first >> 8;
        RomImageSandbox::At(a + 4) = column;
        RomImageSandbox::At(a + 5) = row;
    }
    // The display command's hand byte and layout number.
    static void Command(uint8_t hand, uint8_t layout) {
        SetB(kCommand + 2, hand);
        SetB(kCommand + 3, layout);
    }
    static void SetRecord(std::initializer_list<uint8_t> bytes) {
        uint32_t i = 0;
        for (uint8_t b : bytes) SetB(kRecord + i++, b);
    }
    // The slot planes (and nothing after them) marked, so that unwritten fields show.
    static void MarkSlots() { Fill(effect_slots_fixture::kBlockP, 4 * 1360, 0xEE); }
    static uint32_t A() { return emu::Get<16>(emu::kA); }
    static uint32_t X() { return emu::Get<16>(emu::kX); }
};

}  // namespace main_attack_fixture
