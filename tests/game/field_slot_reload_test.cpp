// The slot reload that keeps levels, through the host's real slot load in a private save
// folder, and its two growth routines as register contracts on planted gain tables.
#include <memory>

#include "field_test_support.h"
#include "game/save/save_packing.h"
#include "store/param_record.h"
#include "store/save_device.h"
#include "store/save_image.h"
#include "support/character_tables.h"
#include "support/rom_image.h"
#include "support/store_sandbox.h"

namespace field_slot_reload_test {

namespace {

using namespace fieldtest;

constexpr uint32_t kRecords = 0x02001600, kRecordSize = 37;
constexpr uint32_t kFirst = 0x02000020, kEnd = 0x02000022;

uint32_t Character(uint32_t c) { return kRecords + kRecordSize * c; }

class SlotReloadTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        rom_ = std::make_unique<RomImageSandbox>();
        for (uint32_t k = 0; k < 98; ++k) hp_[k] = static_cast<uint8_t>(k + 1), mp_[k] = static_cast<uint8_t>(k % 5 + 1);
        chartables::PlantHpGains(hp_);
        chartables::PlantMpGains(mp_);
    }
    void TearDown() override {
        rom_.reset();
        FieldTest::TearDown();
    }
    // Runs a growth routine on character c with the range [first, end).
    static void Grow(void (*routine)(), uint32_t c, uint16_t first, uint16_t end) {
        W16(kFirst, first);
        W16(kEnd, end);
        EmuSetY(kRecordSize * c);
        EmuSetA(0x7777);
        routine();
        EXPECT_EQ(EmuGetY(), kRecordSize * c);
        EXPECT_EQ(EmuGetA(), 0);
    }
    std::vector<uint8_t> hp_ = std::vector<uint8_t>(98), mp_ = std::vector<uint8_t>(98);  // levels 1-99
    std::unique_ptr<RomImageSandbox> rom_;
};

TEST_F(SlotReloadTest, GrowthAddsTheGainsOfTheRange) {
    struct Case {
        uint16_t first, end, hpWord, mpWord, hpAfter, mpAfter;
    } const cases[] = {
        {9, 11, 0xC1F4, 0x8032, 500 + 10 + 11, 50 + 5 + 1},  // indexes 9 and 10
        {12, 12, 0xC1F4, 0x8032, 500, 50},                   // none: bits 14-15 still clear
        {0, 98, 9900, 990, 9999, 999},                       // capped
        // An end below the first would run the index through 65536 values; nothing is
        // added, the caps and the cleared bits still hold.
        {20, 5, 0xC1F4, 0x43FF, 500, 999},
        {0xFF, 4, 0x4100, 0x8010, 0x0100, 0x0010},
    };
    for (const Case& c : cases) {
        W16(Character(5) + 11, c.hpWord);
        W16(Character(5) + 15, c.mpWord);
        Grow(FldAddLevelHpGain, 5, c.first, c.end);
        EXPECT_EQ(R16(Character(5) + 11), c.hpAfter) << c.first << "-" << c.end;
        EXPECT_EQ(R16(Character(5) + 15), c.mpWord) << "the HP routine leaves the MP word";
        Grow(FldAddLevelMpGain, 5, c.first, c.end);
        EXPECT_EQ(R16(Character(5) + 15), c.mpAfter) << c.first << "-" << c.end;
        EXPECT_EQ(R16(Character(5) + 11), c.hpAfter);
    }
}

class SlotReloadSaveTest : public SlotReloadTest {
protected:
    void SetUp() override {
        SlotReloadTest::SetUp();
        sandbox_ = std::make_unique<StoreSandbox>("slot_reload");
        ASSERT_TRUE(sandbox_->Ok());
        SaveDeviceKind = 1;
        cMobileAdditionalParam::GetInstance()->Reset();
        SaveContainer::Instance().Reset(false);
        AppResetSaveState();
    }
    void TearDown() override {
        cMobileAdditionalParam::GetInstance()->Reset();
        SaveContainer::Instance().Reset(false);
        AppResetSaveState();
        sandbox_.reset();
        SlotReloadTest::TearDown();
    }
    static void SetCharacter(uint32_t c, uint8_t id, uint8_t level, uint16_t maxHp, uint16_t maxMp, uint32_t experience) {
        W8(Character(c), id);
        W8(Character(c) + 8, level);
        W16(Character(c) + 11, maxHp);
        W16(Character(c) + 15, maxMp);
        for (uint32_t i = 0; i < 3; ++i) W8(Character(c) + 17 + i, experience >> (8 * i));
    }
    static uint32_t Experience(uint32_t c) {
        return R8(Character(c) + 17) | R8(Character(c) + 18) << 8 | R8(Character(c) + 19) << 16;
    }
    std::unique_ptr<StoreSandbox> sandbox_;
};

TEST_F(SlotReloadSaveTest, LoadedCharactersKeepTheirLevels) {
    // The slot: character 0 at level 10, character 1 at 20, character 2 another character.
    for (uint32_t c = 0; c < 16; ++c) SetCharacter(c, c, 1, 0, 0, 0);
    SetCharacter(0, 0, 10, 0x41F4, 0x8032, 0x112233);
    SetCharacter(1, 1, 20, 0xC064, 0x4064, 0x000100);
    SetCharacter(2, 0x22, 30, 0x4100, 0x8010, 0x000200);
    W8(0x02001869, 0);              // character 0's first spell: not learned in the slot
    W16(0x02001F81, 0x0123);        // character 0's stored map word
    W8(0x02001CF5, 1);
    ASSERT_EQ(AppSaveGameToSlot(1), 0);

    // Later: character 0 has reached level 12, character 1 is still at 20, character 2's
    // record now belongs to character 7.
    SetCharacter(0, 0, 12, 0x0999, 0x0999, 0xAABBCC);
    SetCharacter(1, 1, 20, 0x0888, 0x0888, 0x445566);
    SetCharacter(2, 7, 40, 0x0777, 0x0777, 0x778899);
    W16(0x02001F81, 0x0FFF);
    W8(0x02000867, 0x41);           // object 0 is a member of party 1
    W8(0x020000E5, 0x5A);           // a zero-page byte the load must not change
    W8(0x0200021F, 2);              // slot 1, plus one
    EXPECT_EQ(FldLoadSlotKeepingLevels(), 0);
    EXPECT_EQ(R8(0x02000205), 0);

    // Character 0: level 12 again, the gains at indexes 9 and 10 on the loaded bases.
    EXPECT_EQ(R8(Character(0) + 8), 12);
    EXPECT_EQ(R16(Character(0) + 11), 500 + 10 + 11);
    EXPECT_EQ(R16(Character(0) + 15), 50 + 5 + 1);
    EXPECT_EQ(Experience(0), 0xAABBCCu);
    EXPECT_EQ(R8(0x02001869), 0xFF) << "its abilities were learned for the level";
    // Character 1: equal levels add nothing but clear bits 14-15.
    EXPECT_EQ(R8(Character(1) + 8), 20);
    EXPECT_EQ(R16(Character(1) + 11), 100);
    EXPECT_EQ(R16(Character(1) + 15), 100);
    EXPECT_EQ(Experience(1), 0x445566u);
    // Character 2: another character in the slot, left as loaded.
    EXPECT_EQ(R8(Character(2)), 0x22);
    EXPECT_EQ(R8(Character(2) + 8), 30);
    EXPECT_EQ(R16(Character(2) + 11), 0x4100);
    EXPECT_EQ(R16(Character(2) + 15), 0x8010);
    EXPECT_EQ(Experience(2), 0x000200u);
    // What the reload kept, the map words, the zero page and the party's equipment flags.
    EXPECT_EQ(Read(0x0201F1C0, 3), (Bytes{0, 1, 7}));
    EXPECT_EQ(Read(0x0201F1D0, 3), (Bytes{12, 20, 40}));
    EXPECT_EQ(Read(0x0201F1E0, 3), (Bytes{0xCC, 0x66, 0x99}));
    EXPECT_EQ(Read(0x0201F200, 3), (Bytes{0xAA, 0x44, 0x77}));
    EXPECT_EQ(R16(Obj(0, 38)), 0x0123);
    EXPECT_EQ(R8(0x020000E5), 0x5A);
    // The party's stats were computed again: a byte of the stat block from the base record.
    EXPECT_EQ(R8(0x020011DC), 5);
}

TEST_F(SlotReloadSaveTest, NothingLoadedLeavesTheRecords) {
    SetCharacter(0, 0, 12, 0x0999, 0x0999, 0xAABBCC);
    ASSERT_EQ(AppSaveGameToSlot(0), 0);
    SetCharacter(0, 0, 30, 0x4321, 0x1234, 0x010203);
    const Bytes records = Read(kRecords, 16 * kRecordSize);
    for (uint8_t slot : {0, 4}) {  // none chosen; slot 3, which holds nothing
        PendingReset();
        W8(0x0200021F, slot);
        EXPECT_EQ(FldLoadSlotKeepingLevels(), -1) << int(slot);
        EXPECT_EQ(R8(0x02000205), 0xFF);
        EXPECT_EQ(Read(kRecords, 16 * kRecordSize), records) << int(slot);
        EXPECT_EQ(R8(0x020011DC), 0) << "no stats computed";
    }
}

}  // namespace

}  // namespace field_slot_reload_test
