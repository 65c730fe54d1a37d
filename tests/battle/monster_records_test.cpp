// Monster records loaded from the ROM tables: which slots load which id, the group ids,
// the record fields and their conversions, pools, scripts and immediate first turns.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "common/pending_call.h"
#include "game/battle/monsters.h"
#include "machine/cpu_state.h"
#include "monster_data_support.h"
#include "render/battle_state.h"
#include "render/texture_slots.h"

namespace {

// Slots 0 to 5 belong to the combatants at offsets 8 to 18, so slot s is found at 8 + 2 * s in the
// arrays. Slot() prepares the inputs of a whole refresh, while Load() runs the loader for one id
// and offset without any slot.
class MonsterRecordsTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The fault counts outlast a single call, and the endless script test expects exactly one.
        BtlResetScriptFaults();
        // Every slot empty until a test fills it: id low byte 0xFF, high bit 1.
        for (uint32_t s = 0; s < 6; ++s) SetB(0x02003F46 + s, 0xFF);
        SetB(0x02003F52, 0x3F);
    }
    void Slot(uint32_t s, uint16_t id) {
        SetB(0x02003F46 + s, id & 0xFF);
        // Only bit 8 of the id is kept, in bit s of a byte shared by the six slots, so ids from 0
        // to 0x1FF can be given, and 0x1FF reads as empty.
        SetB(0x02003F52, (B(0x02003F52) & ~(1u << s)) | ((id >> 8) & 1u) << s);
        // Marks the slot as present and never unmarks it; a test that wants a loaded but absent
        // monster must overwrite this byte after its Slot() calls.
        SetB(0x02003F45, B(0x02003F45) | 1u << s);
    }
    void Load(uint16_t id, uint32_t y) {
        EmuSetA(id);
        EmuSetY(y);
        // An arbitrary value that the loader has to hand back unchanged.
        EmuSetX(0x1234);
        BtlLoadMonsterRecord();
        EXPECT_EQ(EmuGetX(), 0x1234);
    }
    static uint16_t IdOf(uint32_t y) { return W(0x02001FF9 + y); }

    battletest::MonsterData data_;
};

TEST_F(MonsterRecordsTest, SlotsLoadTheirIdsAndAnEmptySlotIsLeftAlone) {
    Slot(0, 0x0010);
    Slot(1, 0x00FF);  // 0xFF with high bit 0 is monster 0xFF
    Slot(3, 0x0105);
    SetW(0x02001FF9 + 12, 0x0042);  // slot 2 keeps its earlier occupant
    BtlRefreshMonsterRecords();
    EXPECT_EQ(IdOf(8), 0x0010);
    EXPECT_EQ(IdOf(10), 0x00FF);
    EXPECT_EQ(IdOf(12), 0x0042);
    EXPECT_EQ(IdOf(14), 0x0105);
    EXPECT_EQ(W(0x020033A8 + 14), 0x0105);
    EXPECT_EQ(B(0x02003A73), 0x0B) << "slots 3, 1 and 0 loaded";
    // Bit s of 0x0B is the presence expected for slot s. Slot 2 kept its id 0x0042 above, yet it
    // must read as absent.
    for (uint32_t s = 0; s < 6; ++s) EXPECT_EQ(B(0x02003AA0 + 8 + 2 * s), (0x0B >> s) & 1) << s;
}

TEST_F(MonsterRecordsTest, TheAlternativeIdFillsEverySlotWithHighBit0) {
    SetB(0x02003A97, 0x80);
    SetB(0x02000206, 0x34);
    SetB(0x0200020B, 0x12);
    // The low id bytes are still 0xFF here, so in this mode the high bit alone decides: 0x3A has
    // bits 0 and 2 clear, which gives the loaded mask 0x05.
    SetB(0x02003F52, 0x3A);  // slots 0 and 2 have high bit 0
    BtlRefreshMonsterRecords();
    EXPECT_EQ(IdOf(8), 0x1234);
    EXPECT_EQ(IdOf(12), 0x1234);
    EXPECT_EQ(IdOf(10), 0xFFFF);
    EXPECT_EQ(B(0x02003A73), 0x05);
}

TEST_F(MonsterRecordsTest, GroupIdIsTheHighestMonsterWithAnEqualGroupRecord) {
    // 0x12 differs from the others in its fourth word alone, so a comparison that stopped after
    // three words would put it in their group.
    data_.Group(0x10, 1, 2, 3, 4).Group(0x11, 1, 2, 3, 4).Group(0x12, 1, 2, 3, 5).Group(0x13, 1, 2, 3, 4);
    Slot(0, 0x10);
    Slot(1, 0x11);
    Slot(2, 0x12);
    BtlRefreshMonsterRecords();
    EXPECT_EQ(W(0x02003380 + 8), 0x11);
    EXPECT_EQ(W(0x02003380 + 10), 0x11);
    EXPECT_EQ(W(0x02003380 + 12), 0x12);

    SetW(0x02001FF9 + 16, 0x13);  // an empty slot's earlier occupant still takes part
    BtlRefreshMonsterRecords();
    EXPECT_EQ(W(0x02003380 + 8), 0x13);
    SetW(0x02001FF9 + 16, 0x8013);  // unless its id word has bit 15
    BtlRefreshMonsterRecords();
    EXPECT_EQ(W(0x02003380 + 8), 0x11);
}

TEST_F(MonsterRecordsTest, RecordFieldsGoToTheirPlaces) {
    std::vector<uint8_t> r(32);
    // The bytes run from 0x21 to 0x7E, all different, so a field taken from the wrong offset shows
    // up. The bytes overwritten below pick out conversions: 0x00 and 0x80 are doubled and negated
    // to 0xFF and 0x01, and 0x10 grows by half to 0x18.
    for (uint32_t i = 0; i < 32; ++i) r[i] = static_cast<uint8_t>(0x21 + 3 * i);
    r[0x03] = 0x00;
    r[0x04] = 0x80;
    r[0x07] = 0x10;
    r[0x13] = 0x00;  // no immediate turn
    data_.Record(0x20, r).AttackChoice(0x20, 0xA1B2).SideByte(0x20, 0x5C);
    // Bit 0 is planted in both bytes to show that the load adds to them: the record byte for each
    // target does not supply that bit, so it survives only if the values are combined.
    SetB(0x02003E4C + 8, 0x01);
    SetB(0x02003BE0 + 8, 0x01);
    // Bit 7 starts clear, so finding it set afterwards proves the marking. The record word 0x605D
    // leaves 0x9F22, and the mark makes it 0x9FA2.
    SetW(0x0200331C + 8, 0xFF7F);
    SetW(0x02003330 + 8, 0xFFFF);
    // Puts the random index just before the entry that yields 0x0D; its low three bits, 5, are
    // added to 0x38 in the last check, giving 0x3D.
    SetB(0x020000BE, battletest::IndexBefore(0x0D));
    Load(0x20, 8);
    auto w = [&](uint32_t f) { return static_cast<uint16_t>(r[f] | r[f + 1] << 8); };
    EXPECT_EQ(B(0x02003B19 + 8), r[0x00]);
    EXPECT_EQ(B(0x02003B68 + 8), r[0x01]);
    EXPECT_EQ(B(0x02003B7C + 8), r[0x02]);
    EXPECT_EQ(B(0x02003B54 + 8), 0xFF);
    EXPECT_EQ(B(0x02003B55 + 8), 0x01);
    EXPECT_EQ(W(0x02003BB8 + 8), w(0x05));
    EXPECT_EQ(B(0x02003B41 + 8), 0x18);
    EXPECT_EQ(W(0x02003BF4 + 8), w(0x08));
    EXPECT_EQ(W(0x02003C1C + 8), w(0x08));
    EXPECT_EQ(W(0x02003C08 + 8), w(0x0A));
    EXPECT_EQ(W(0x02003C30 + 8), w(0x0A));
    EXPECT_EQ(W(0x02003D84 + 8), w(0x0C));
    EXPECT_EQ(W(0x02003D98 + 8), w(0x0E));
    EXPECT_EQ(B(0x02003B18 + 8), r[0x10]);
    EXPECT_EQ(W(0x02003C94 + 8), w(0x11));
    EXPECT_EQ(B(0x02003C80 + 8), 0x00);
    EXPECT_EQ(W(0x0200331C + 8), static_cast<uint16_t>(0xFF7F & ~w(0x14)) | 0x80) << "status set bit 7 marked last";
    EXPECT_EQ(B(0x02003330 + 8), static_cast<uint8_t>(~r[0x16]));
    EXPECT_EQ(B(0x02003331 + 8), 0xFF);
    EXPECT_EQ(W(0x02003BCC + 8), w(0x17));
    EXPECT_EQ(B(0x02003BE0 + 8), r[0x19] | 0x01);
    EXPECT_EQ(B(0x02003CA8 + 8), r[0x1A]);
    EXPECT_EQ(W(0x02003DD4 + 8), w(0x1B));
    EXPECT_EQ(W(0x02003C6C + 8), w(0x1C));
    const uint16_t w1d = w(0x1D);
    // The word is 0x7B78 here, so the mask leaves 0x0078 and bit 0 has nothing to move. The next
    // test covers a set bit 0.
    EXPECT_EQ(W(0x02003DE8 + 8), (w1d & 0x84FE) | (w1d & 1) << 15);
    EXPECT_EQ(B(0x02003E4C + 8), 0x01 | (r[0x1E] & 0x82));
    EXPECT_EQ(B(0x0200322D + 8), r[0x1F]);
    EXPECT_EQ(W(0x02003308 + 8), 0xA1B2);
    EXPECT_EQ(B(0x02003C81 + 8), 0x5C);
    EXPECT_EQ(B(0x02003B2C + 8), 0x38 + (0x0D & 7));
}

TEST_F(MonsterRecordsTest, SecondStatusRequestBit0MovesToBit15AndBit8MarksTheStatFlags) {
    // Neither bit of 0x0101 passes the mask 0x84FE: bit 0 comes back as 0x8000, while bit 8 leaves
    // the request and appears as 0x0040 in the stat flags.
    data_.RecordWord(0x20, 0x1D, 0x0101);
    Load(0x20, 10);
    EXPECT_EQ(W(0x02003DE8 + 10), 0x8000);
    EXPECT_EQ(W(0x02003C58 + 10), 0x0040);
}

TEST_F(MonsterRecordsTest, PoolsAndTheirScale) {
    // The scale is 0x10 plus one for each full 0x200 of the pool, held at 0x28: 0x1000 / 0x200 is
    // 8, giving 0x18, and 0x3000 is the first pool to reach the limit.
    const std::pair<uint16_t, uint8_t> cases[] = {{0x01FF, 0x10}, {0x0200, 0x11}, {0x1000, 0x18}, {0x2FFF, 0x27},
                                                  {0x3000, 0x28}, {0xFFFF, 0x28}};
    for (const auto& [pool, scale] : cases) {
        data_.RecordWord(0x20, 0x08, pool);
        Load(0x20, 12);
        EXPECT_EQ(B(0x02003B40 + 12), scale) << pool;
    }
    SetW(0x02003A46, 0x8000);  // pools keep what they held
    SetW(0x02003BF4 + 12, 0x0123);
    SetW(0x02003C08 + 12, 0x0045);
    data_.RecordWord(0x20, 0x08, 0x0999).RecordWord(0x20, 0x0A, 0x0777);
    Load(0x20, 12);
    EXPECT_EQ(W(0x02003BF4 + 12), 0x0123);
    EXPECT_EQ(W(0x02003C1C + 12), 0xFFFF);
    EXPECT_EQ(W(0x02003C08 + 12), 0x0045);
    // Still the scale of the last case, as 0x02003C1C still holds its 0xFFFF. A pool of 0x0999
    // would have given 0x14.
    EXPECT_EQ(B(0x02003B40 + 12), 0x28);
}

TEST_F(MonsterRecordsTest, Formation01CFCarriesItsFirstPool) {
    data_.RecordWord(0x20, 0x08, 0x0500);
    SetW(0x02003ED4, 0x01CF);
    Load(0x20, 14);
    EXPECT_EQ(W(0x020033FA), 14);
    EXPECT_EQ(W(0x02003BF4 + 14), 0x0500);
    SetW(0x02003EBE, 0x0321);
    Load(0x20, 14);
    EXPECT_EQ(W(0x02003BF4 + 14), 0x0321);
    // The carried value replaces the current pool only; the second copy still takes the record's
    // 0x0500.
    EXPECT_EQ(W(0x02003C1C + 14), 0x0500);
}

TEST_F(MonsterRecordsTest, ConversionsOfRecordBytes) {
    // The result is 0x100 minus the doubled byte, with the doubling held at 0xFF and the result
    // too: 0x40 gives 0x80, 0x00 gives 0xFF instead of 0x100, and everything from 0x80 up gives
    // 0x01. The upper half of A, 0xAB, must survive.
    const std::pair<uint8_t, uint8_t> negated[] = {{0x00, 0xFF}, {0x01, 0xFE}, {0x40, 0x80}, {0x7F, 0x02}, {0x80, 0x01}, {0xFF, 0x01}};
    for (const auto& [v, out] : negated) {
        EmuSetA(0xAB00 | v);
        BtlDoubleAndNegate();
        EXPECT_EQ(EmuGetA(), 0xAB00 | out) << int(v);
    }
    // Half is rounded down before it is added: 0x11 is 17 + 8 = 25, or 0x19. 0xAA reaches 255
    // exactly, and 0xAB is the first value to be held there.
    const std::pair<uint8_t, uint8_t> scaled[] = {{0x00, 0x00}, {0x10, 0x18}, {0x11, 0x19}, {0xAA, 0xFF}, {0xAB, 0xFF}, {0xFF, 0xFF}};
    for (const auto& [v, out] : scaled) {
        EmuSetA(0xAB00 | v);
        BtlScaleByOneAndHalf();
        EXPECT_EQ(EmuGetA(), 0xAB00 | out) << int(v);
    }
}

TEST_F(MonsterRecordsTest, ImmediateTurnsOnlyForPresentMonstersThatAsk) {
    data_.RecordByte(0x20, 0x13, 0x02);
    Slot(2, 0x20);
    Slot(4, 0x20);
    SetB(0x02003F45, 0x04);  // slot 4 loads but is not present
    BtlRefreshMonsterRecords();
    EXPECT_EQ(B(0x02003AA0 + 12), 0x09);
    EXPECT_EQ(B(0x02003AA0 + 16), 0x00);
    EXPECT_EQ(B(0x02003219 + 12), 0x00);
    EXPECT_EQ(B(0x02003AB5 + 12), 0xFF);
    EXPECT_EQ(B(0x02003A65), 1) << "one combatant in ring A";
    EXPECT_EQ(B(0x02003720), 12);
    EXPECT_EQ(B(0x020000B1) & 0x80, 0x80);

    SetB(0x020000B1, 0);
    SetB(0x02003F45, 0x10);
    // Slot() sets presence bit 2 again, so both monsters are present in this refresh and only the
    // record byte keeps slot 2 from joining the ring.
    Slot(2, 0x21);  // no immediate turn in its record
    BtlRefreshMonsterRecords();
    EXPECT_EQ(B(0x02003A65), 2) << "slot 4 now present and asking";
    // A refresh reads the records from the image again, so this edit takes effect without another
    // Slot() call, and the ring count stays at 2.
    data_.RecordByte(0x20, 0x13, 0x00);
    SetB(0x020000B1, 0);
    BtlRefreshMonsterRecords();
    EXPECT_EQ(B(0x020000B1), 0);
    EXPECT_EQ(B(0x02003A65), 2);
}

TEST_F(MonsterRecordsTest, ScriptOffsetsOfTheTurnAndReactionScripts) {
    // The first part takes 4 + 1 + 1 + 1 + 1 = 8 bytes, up to and including its stop, so the
    // second begins at 0x0208. The end inside it does not close the part.
    data_.ScriptOffset(0x20, 0x0200).Script(0x0200, "if 80 00 00\natk 01\nend\natk 02\nstop\natk 03\nstop");
    // A stop straight after the first part's stop means that there is no second part.
    data_.ScriptOffset(0x21, 0x0300).Script(0x0300, "atk 01\nstop\nstop");
    Load(0x20, 8);
    EXPECT_EQ(W(0x02003254 + 8), 0x0200);
    EXPECT_EQ(W(0x02003268 + 8), 0x0208);
    SetW(0x02003268 + 10, 0x4444);
    Load(0x21, 10);
    EXPECT_EQ(W(0x02003254 + 10), 0x0300);
    EXPECT_EQ(W(0x02003268 + 10), 0x4444) << "no second part: left as it was";
}

// An id up to 0xFFFF comes from the alternative source; the tables are indexed with 16-bit
// sums, and a script area without ends stops the search for the second part.
TEST_F(MonsterRecordsTest, Id0xFFFFReadsInsideTheTablesAndEndlessScriptAreasEnd) {
    // No script is planted at 0x1000: the zero-filled image reads as an unbroken run of one-byte
    // attacks 00, so the scan finds no stop and has to end by its own limit.
    data_.RecordWord(0xFFFF, 0x08, 0x0777).ScriptOffset(0xFFFF, 0x1000);
    EXPECT_EQ(battletest::MonsterData::RecordAddress(0xFFFF), 0x087379A6u + 0xFFE0);
    Load(0xFFFF, 18);
    EXPECT_EQ(W(0x02003BF4 + 18), 0x0777);
    EXPECT_EQ(W(0x02003254 + 18), 0x1000);
    EXPECT_EQ(W(0x02003268 + 18), 0xFFFF);
    EXPECT_EQ(BtlGetScriptFaults().endlessScan, 1u);
    EXPECT_EQ(W(0x02003380 + 18), 0xFFFF);
}

TEST_F(MonsterRecordsTest, AKeptCharactersStatusSetsArePutAsideFirst) {
    TextureSlot* sheet = GfxGetTextureSlot(18 + 1);
    ASSERT_NE(sheet, nullptr);
    // The sheet belongs to the renderer and outlives the test, so its name is saved here and put
    // back at the end.
    char saved[sizeof sheet->fileName];
    std::memcpy(saved, sheet->fileName, sizeof saved);
    std::strcpy(sheet->fileName, "character/char0b.bmp.gz");
    GfxClearStatusLatch(-1);
    SetW(0x0200331C + 2, 0x1234);
    SetW(0x02003330 + 2, 0x5678);
    data_.RecordWord(0x20, 0x14, 0x0004);
    // The routine takes the record's offset in X, not an id, so monster 0x20 is 32 * 0x20.
    EmuSetX(32 * 0x20);
    EmuSetY(2);
    BtlApplyMonsterStatusFields();
    EXPECT_EQ(GfxGetStatusLatch(0), 0x1234);
    EXPECT_EQ(GfxGetStatusLatch(1), 0x5678);
    // The latch above holds the set as it was before the record's 0x0004 was removed, which is why
    // saving must come first. Bit 7 stays clear, as this routine alone does not mark it.
    EXPECT_EQ(W(0x0200331C + 2), 0x1230);
    EmuSetY(4);  // another sheet: nothing put aside
    // Emptied again so that the -1 below shows that the second call stored nothing.
    GfxClearStatusLatch(-1);
    BtlApplyMonsterStatusFields();
    EXPECT_EQ(GfxGetStatusLatch(0), -1);
    std::memcpy(sheet->fileName, saved, sizeof saved);
}

}  // namespace
