// The weapon effect set-up: which layout record a number and the "attack2" flag pick (none
// past a table: an empty one), the layout effect started, the swing and hit pictures by the
// hand and side, their origins, the hit map's attribute, palette, target mask, and the
// checked registration of the records.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "battle_effects/effect_frames_fixture.h"
#include "battle_effects/main_attack_fixture.h"
#include "game/battle_display/battle_effects.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "native/flb_effects.h"
#include "support/rom_image.h"

namespace weapon_effect_setup_test {

using namespace main_attack_fixture;
using Record = std::vector<uint8_t>;

class WeaponSetUp : public MainAttackTest {
protected:
    // Puts the inputs where the set-up reads them: the subject, the hand byte and the "attack2"
    // flag in work RAM, the number in A. Nothing is reset here, so a test with several cases calls
    // NewCase first.
    static void Run(uint8_t number, uint8_t subject = 0, uint8_t select = 0, uint8_t alt = 0) {
        SetB(0x02000010, subject);
        SetB(0x02007AC7, select);
        SetB(0x0200615D, alt);
        emu::Put<8>(emu::kA, number);
        BFxSetUpWeaponEffect();
    }
    // The word expected for a picture number: the low byte is kept, and the high byte is 0x10 plus
    // the number's bits from 8 up. Picture 0x5C gives 0x105C and picture 0x263 gives 0x1263.
    static uint16_t Origin(uint32_t n) { return static_cast<uint16_t>((n & 0xFF) | (0x10 + (n >> 8)) << 8); }
    // The index runs over all the tables joined together, so callers add kWeaponTable or
    // kAttackTable to a number. An index with no row in kWeaponRows gives eight zeros.
    static Record Told(uint32_t index) {
        for (const WeaponRow& r : kWeaponRows)
            if (r.index == index) return Record(std::begin(r.bytes), std::end(r.bytes));
        return Record(8, 0);
    }
    // Early effect frame 0x10: one cell (0x21, 0x0A).
    static void PlantOneCellFrame() {
        // The offsets are two-byte entries, low byte first: entry 0x10 at + 0x20 is 0x1000 and the
        // next is 0x1002, so the frame spans just the two bytes planted at 0x08631000.
        RomImageSandbox::At(effect_frames_fixture::kEarlyOffsets + 0x20) = 0x00;
        RomImageSandbox::At(effect_frames_fixture::kEarlyOffsets + 0x21) = 0x10;
        RomImageSandbox::At(effect_frames_fixture::kEarlyOffsets + 0x22) = 0x02;
        RomImageSandbox::At(effect_frames_fixture::kEarlyOffsets + 0x23) = 0x10;
        RomImageSandbox::At(0x08631000) = 0x21;
        RomImageSandbox::At(0x08631001) = 0x0A;
    }
};

TEST_F(WeaponSetUp, TheNumberAndFlagPickTheRecordKindAndPicturesAndNumbersPastATableGetAnEmptyRecord) {
    struct Case {
        uint8_t number, alt;
        const char* kind;
        int renderer;
        Record record;
        uint32_t swing, hit;
    };
    const Record none(8, 0);
    // Numbers from 232 up lose 232 to index the new records: 241 is 9 and 255 is 23. Below that
    // the flag chooses between "weapon" and "attack2" with the number unchanged. The kind and
    // renderer number are still reported when the number is past its table and the record is
    // empty.
    const Case cases[] = {
        {232, 0, "new_weapon", 0, Told(0), 0x5C, 0x01},
        {232, 1, "new_weapon", 0, Told(0), 0x5C, 0x01},  // the flag does not reach the new records
        {241, 0, "new_weapon", 9, Told(9), 0x10, 0x0A},
        {0, 0, "weapon", 0, Told(kWeaponTable), 0x24, 0x08},
        {0, 1, "attack2", 0, Told(kAttackTable), 0x41, 0x08},
        {88, 0, "weapon", 88, Told(kWeaponTable + 88), 0x33, 0x3D},
        {15, 1, "attack2", 15, Told(kAttackTable + 15), 0x41, 0x263},  // hit 0x63 raised
        {92, 0, "weapon", 92, none, 0, 0},
        {93, 0, "weapon", 93, none, 0, 0},  // not the first "attack2" record that follows
        {231, 0, "weapon", 231, none, 0, 0},
        {35, 1, "attack2", 35, none, 0, 0},
        {247, 0, "new_weapon", 15, none, 0, 0},
        {255, 1, "new_weapon", 23, none, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.number) << " alt " << int(c.alt));
        NewCase();
        // A stale value, so that the cases whose record byte 4 is zero show that the byte is
        // written and not merely left alone.
        SetB(0x0200613A, 0x99);
        Run(c.number, 0, 0, c.alt);
        EXPECT_EQ(Bytes(kWeaponRecord, 8), c.record);
        EXPECT_EQ(B(0x0200623D), c.number);
        EXPECT_EQ(GfxFlbEffectNumber(), c.renderer);
        ASSERT_NE(GfxFlbEffectKind(), nullptr);
        EXPECT_EQ(std::string(GfxFlbEffectKind()), c.kind);
        EXPECT_EQ(W(0x02007B00), Origin(c.swing));
        EXPECT_EQ(W(0x02007B02), Origin(c.hit));
        EXPECT_EQ(W(0x02007B04), Origin(c.hit)) << "background layer 1's map word";
        EXPECT_EQ(B(0x0200613A), c.record[4]);
        // The layer offsets are the origin word's bytes times 16: for picture 0x263 the word
        // 0x1263 gives x = 0x63 * 16 = 1584 and y = 0x12 * 16 = 288.
        EXPECT_EQ(GfxFlbEffectLayer(0).offsetX, 16 * int(Origin(c.swing) & 0xFF));
        EXPECT_EQ(GfxFlbEffectLayer(0).offsetY, 16 * int(Origin(c.swing) >> 8));
        EXPECT_EQ(GfxFlbEffectLayer(1).offsetX, 16 * int(Origin(c.hit) & 0xFF));
        EXPECT_EQ(GfxFlbEffectLayer(1).offsetY, 16 * int(Origin(c.hit) >> 8));
        EXPECT_EQ(B(0x0200615D), c.alt) << "the flag is only read";
    }
}

TEST_F(WeaponSetUp, HitPicturesFrom0x60AreRaisedBy0x200OnlyUnderTheFlag) {
    // A registration must cover every table, so the test starts from the full set and changes
    // three rows: both sides of the 0x60 limit under the flag, and 0x60 itself without it.
    std::vector<uint8_t> rows = ToldWeaponRows();
    SetRow(rows, kAttackTable + 1, {0x41, 0x41, 0, 0x60, 0, 0, 0, 0});
    SetRow(rows, kAttackTable + 2, {0x41, 0x41, 0, 0x5F, 0, 0, 0, 0});
    SetRow(rows, kWeaponTable + 1, {0x24, 0x24, 0, 0x60, 0, 0, 0, 0});
    ASSERT_TRUE(BFxSetWeaponEffectTables(rows.data(), rows.size()));
    const struct {
        uint8_t number, alt;
        uint32_t hit;
    } cases[] = {{1, 1, 0x260}, {2, 1, 0x5F}, {1, 0, 0x60}};
    for (const auto& c : cases) {
        NewCase();
        Run(c.number, 0, 0, c.alt);
        EXPECT_EQ(W(0x02007B02), Origin(c.hit)) << int(c.number) << " " << int(c.alt);
        // The raise goes only into the origin word. For 0x260 the record still holds 0x60.
        EXPECT_EQ(B(kWeaponRecord + 3), c.hit & 0xFF) << "the record keeps its byte";
    }
}

TEST_F(WeaponSetUp, TheHandBitTurnedByTheSubjectsSideChoosesTheSwingPicture) {
    struct Case {
        uint8_t subject, select;
        uint8_t side[6];  // side bytes of figures 0-5
        uint32_t swing;
    };
    // Bit 7 of the hand byte is exclusive-ored with the subject's side byte: equal values pick
    // picture 0x33, different ones 0x32. The side is indexed by the low two bits of the subject,
    // so 0x85 reads figure 1 and 0x87 reads figure 3. Each monster case therefore gives figure 5
    // or figure 3 a value that would expose another index.
    const Case cases[] = {
        {0, 0x00, {0}, 0x33},
        {0, 0x80, {1}, 0x33},  // both: byte 0
        {0, 0x80, {0}, 0x32},
        {0, 0x00, {1}, 0x32},
        {2, 0x7F, {1, 1, 0}, 0x33},          // only bit 7 of the hand byte counts
        {0x85, 0x00, {0, 1, 0, 0, 0, 0}, 0x32},  // a monster reads party member 1's side
        {0x85, 0x00, {0, 0, 0, 0, 0, 1}, 0x33},
        {0x87, 0x80, {0, 0, 0, 1, 0, 0}, 0x33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.subject) << " " << int(c.select) << " " << int(c.side[c.subject & 3]));
        NewCase();
        for (uint32_t f = 0; f < 6; ++f) SetB(kSideFlags + f, c.side[f]);
        Run(88, c.subject, c.select);
        EXPECT_EQ(W(0x02007B00), Origin(c.swing));
        // The hand and the side leave the hit picture alone.
        EXPECT_EQ(W(0x02007B02), Origin(0x3D));
    }
}

TEST_F(WeaponSetUp, TheSwingBuildsTheSpritesTheHitTheMapWithAttribute2CThenPaletteAndTargetMask) {
    // Only one picture has frames in each case, so whatever appears in the sprite list or in the
    // map can be traced to the swing or to the hit.
    const struct {
        bool swingFrames, hitFrames;
    } cases[] = {{true, false}, {false, true}};
    for (const auto& c : cases) {
        NewCase();
        PlantOneCellFrame();
        if (c.swingFrames) PlantMapRecord(0x33, 0, 0, 1, 0x10);
        if (c.hitFrames) PlantMapRecord(0x3D, 0, 0, 1, 0x10);
        // The row holds sixteen different bytes, 0xA0 to 0xAF, so the four compared below show
        // both the row chosen and where in it the copy began.
        for (uint32_t i = 0; i < 16; ++i) RomImageSandbox::At(effect_frames_fixture::kPaletteRows + 16 * 0x18 + i) = 0xA0 + i;
        SetB(kRecord + 11, 1);
        // Filler over both position words of layer 1, so that the checks below can't pass on
        // values left from before.
        Fill(0x02007AE9, 4, 0x55);
        Run(88);
        // Layer 1 placed from the hit picture's position word (column byte, row byte; the
        // column counted from the right when mirrored).
        const uint16_t position = W(0x02007B04);
        const uint16_t x = static_cast<uint16_t>((position & 0xFF) * 8);
        // Either direction is accepted: a column byte of 4 gives 32, or 256 - 32 = 224 when
        // mirrored. The mask keeps the subtraction to 16 bits when x is above 256.
        EXPECT_TRUE(W(0x02007AE9) == x || W(0x02007AE9) == ((0x100 - x) & 0xFFFF)) << W(0x02007AE9);
        EXPECT_EQ(W(0x02007AEB), (position >> 8) * 8);
        if (c.swingFrames) {
            EXPECT_EQ(Bytes(effect_frames_fixture::kSprites1, 4), (Record{0x20, 0x10, 0x24, 0x00}));
            EXPECT_NE(B(effect_frames_fixture::kTilemapA + 0x24), 0x24);
        } else {
            // Without swing frames the sprite list begins with 0xFF, and the hit's cell goes to
            // the map instead.
            EXPECT_EQ(B(effect_frames_fixture::kSprites1), 0xFF);
            EXPECT_EQ(B(effect_frames_fixture::kTilemapA + 0x24), 0x24);
            EXPECT_EQ(B(effect_frames_fixture::kTilemapA + 0x25), 0xB0) << "priority, palette 3";
        }
        EXPECT_EQ(Bytes(0x02007F34, 4), (Record{0xA0, 0xA1, 0xA2, 0xA3})) << "record byte 2's palette row";
        // This is byte 4 of record 88. It only happens to equal the swing picture's number, which
        // is also 0x33.
        EXPECT_EQ(B(0x0200613A), 0x33);
        EXPECT_EQ(B(0x02006053), 0x02) << "the hit's target mask";
    }
}

// The program registers no records: it reads the ones the tables' description gives, and
// zeros for what is not known.
TEST_F(WeaponSetUp, WithoutARegistrationTheToldRecordsAreBuiltIn) {
    // A full set of 0x11 bytes is registered first, so the null call has something to withdraw. If
    // it had no effect, each record below would read as 0x11.
    const std::vector<uint8_t> other(kAllRows * 8, 0x11);
    ASSERT_TRUE(BFxSetWeaponEffectTables(other.data(), other.size()));
    ASSERT_TRUE(BFxSetWeaponEffectTables(nullptr, 0)) << "withdrawing a registration";
    const struct {
        uint8_t number, alt;
        uint32_t index;
    } cases[] = {{232, 0, 0}, {241, 0, 9}, {243, 0, 11}, {245, 0, 13}, {0, 0, kWeaponTable}, {88, 0, kWeaponTable + 88},
                 {91, 0, kWeaponTable + 91}, {0, 1, kAttackTable}, {15, 1, kAttackTable + 15},
                 {1, 0, kWeaponTable + 1}, {233, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.number) << " alt " << int(c.alt));
        NewCase();
        // Filler that an all-zero record has to overwrite.
        Fill(kWeaponRecord, 8, 0x55);
        Run(c.number, 0, 0, c.alt);
        EXPECT_EQ(Bytes(kWeaponRecord, 8), Told(c.index)) << "untold records are all zeros";
    }
    // Every "attack2" record swings picture 0x41 with palette entry 0; of the untold ones
    // nothing else is known.
    for (uint8_t number : {1, 14, 34}) {
        SCOPED_TRACE(int(number));
        NewCase();
        Run(number, 0, 0, 1);
        EXPECT_EQ(Bytes(kWeaponRecord, 8), (Record{0x41, 0x41, 0, 0, 0, 0, 0, 0}));
    }
}

TEST_F(WeaponSetUp, OnlyAWholeSetOfRecordsIsTakenAndUntilThenEveryRecordIsEmpty) {
    std::vector<uint8_t> rows(kAllRows * 8, 0x11);
    // Three refusals: one byte short, a null pointer with the right size, and one byte too long.
    // The rejected rows are all 0x11, so a partial copy would show in the record read below.
    EXPECT_FALSE(BFxSetWeaponEffectTables(rows.data(), rows.size() - 1));
    EXPECT_FALSE(BFxSetWeaponEffectTables(nullptr, rows.size()));
    rows.push_back(0x11);
    EXPECT_FALSE(BFxSetWeaponEffectTables(rows.data(), rows.size()));
    Run(232);
    EXPECT_EQ(Bytes(kWeaponRecord, 8), Told(0)) << "the registered records are kept";

    const std::vector<uint8_t> empty(kAllRows * 8, 0);
    // Only the size is checked, not the contents: a whole set of zeros is accepted and replaces
    // the records in use.
    ASSERT_TRUE(BFxSetWeaponEffectTables(empty.data(), empty.size()));
    NewCase();
    Fill(kWeaponRecord, 8, 0x55);
    Run(88);
    EXPECT_EQ(Bytes(kWeaponRecord, 8), Record(8, 0));
    EXPECT_EQ(std::string(GfxFlbEffectKind()), "weapon");
}

}  // namespace weapon_effect_setup_test
