// Object, party and character arguments and the service routines of event commands,
// with what each leaves in the registers and in the multiplier and divider.
#include "event_test_support.h"
#include "game/events/event_services.h"
#include "machine/cpu_ops.h"
#include "machine/wram.h"
#include "support/item_rom_builder.h"
#include "support/rom_image.h"
#include "wram/field.h"

namespace services_test {

namespace {

using Services = EventTest;

uint16_t Product() { return EmuMapRead16(kEmuRemainder); }
uint16_t Quotient() { return EmuMapRead16(kEmuQuotient); }

class Arguments : public EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        // List: 0 object 6 (party 1), 1 empty, 2 object 20 of party 3, 3 a stray offset.
        SetObjectParty(6, 0x41);
        SetObjectParty(20, 0x43);
        EmuMapWrite16(wram::kActiveLeader.address + 0, 6 * 41);
        EmuMapWrite16(wram::kActiveLeader.address + 2, kEvtEmptyEntry);
        EmuMapWrite16(wram::kActiveLeader.address + 4, 20 * 41);
        EmuMapWrite16(wram::kActiveLeader.address + 6, 0x1234);
    }
};

TEST_F(Arguments, ResolveObjectArgument) {
    struct Case {
        uint8_t argument;
        uint16_t y;
        uint8_t argumentAfter, aLow;
    };
    const Case cases[] = {
        {0x05, 205, 0x05, 41},
        {0x30, 48 * 41, 0x30, 41},
        {0x31, 6 * 41, 6, 6},          // the leader: its object number
        {0x32, 0x07D9, 0x31, 0x31},    // empty entry
        {0x33, 0x07D9, 0x31, 0x31},    // another party
        {0x34, 0x07D9, 0x31, 0x31},    // not a record's offset
    };
    for (const Case& c : cases) {
        wram::kEventArgument1.Set(c.argument);
        EmuSetA(0xAB00);
        EvtResolveObjectArgument();
        EXPECT_EQ(EmuGetY(), c.y) << std::hex << int(c.argument);
        EXPECT_EQ(wram::kEventArgument1.Get(), c.argumentAfter);
        EXPECT_EQ(EmuGetA(), 0xAB00 | c.aLow);
    }
    wram::kEventArgument1.Set(0x05);
    EvtResolveObjectArgument();
    EXPECT_EQ(Product(), 205);  // the multiplier keeps its product
    wram::kEventArgument1.Set(0x31);
    EvtResolveObjectArgument();
    EXPECT_EQ(Quotient(), 6);  // and the divider its quotient
}

TEST_F(Arguments, ResolveCharacterArgument) {
    struct Case {
        uint8_t argument;
        uint16_t y;
    };
    const Case cases[] = {{0x00, 0}, {0x05, 185}, {0x17, 23 * 37}, {0x31, 6 * 37}, {0x32, 629}, {0x33, 629}, {0x34, 629}};
    for (const Case& c : cases) {
        wram::kEventArgument1.Set(c.argument);
        EmuSetA(0xCD00);
        EvtResolveCharacterArgument();
        EXPECT_EQ(EmuGetY(), c.y) << std::hex << int(c.argument);
        EXPECT_EQ(wram::kEventArgument1.Get(), c.argument);
        EXPECT_EQ(EmuGetA(), 0xCD25);
        EXPECT_EQ(Product(), c.y);
    }
}

TEST_F(Services, FindFreePartyOrder) {
    struct Case {
        std::vector<uint8_t> members;  // party bytes of character objects 0, 1, ...
        uint8_t party, order;
    };
    const Case cases[] = {
        {{0x42, 0x52}, 2, 0x08},              // orders 0 and 2
        {{0x42, 0x4A, 0x52}, 2, 0x18},        // orders 0, 1 and 2
        {{0x42, 0x4A, 0x52, 0x5A}, 2, 0x18},  // order 3 is not searched
        {{0x4A}, 2, 0x00},
        {{0x02, 0x4A}, 2, 0x00},              // not present
        {{0x43}, 2, 0x00},                    // another party
        {{0x40}, 0, 0x00},                    // party 0
    };
    for (const Case& c : cases) {
        for (uint32_t i = 0; i < 16; ++i) SetObjectParty(i, i < c.members.size() ? c.members[i] : 0);
        EmuSetA(0x7700 | c.party);
        EvtFindFreePartyOrder();
        EXPECT_EQ(EmuGetA(), 0x7700 | c.order) << int(c.party) << " " << c.members.size();
        EXPECT_EQ(Byte(0x0200001A), c.party);
        EXPECT_EQ(emu::Zero(), c.order == 0);
    }
    // The search covers the character objects 0-15: object 15 holds order 0, object 16 does not.
    for (auto [object, order] : {std::pair{15u, 0x08u}, std::pair{16u, 0x00u}}) {
        for (uint32_t i = 0; i < 17; ++i) SetObjectParty(i, i == object ? 0x42 : 0);
        EmuSetA(2);
        EvtFindFreePartyOrder();
        EXPECT_EQ(EmuGetA() & 0xFF, order) << object;
    }
}

TEST_F(Services, ClearPartySlotsFrom) {
    const uint16_t slots[4] = {41, 82, 123, 164};
    struct Case {
        uint16_t y;
        int firstCleared;  // 4: none
    };
    for (const Case& c : {Case{82, 1}, Case{41, 0}, Case{164, 3}, Case{999, 4}}) {
        for (uint32_t s = 0; s < 4; ++s) EmuMapWrite16(wram::kPartyObjectSlots + 2 * s, slots[s]);
        EmuSetY(c.y);
        EvtClearPartySlotsFrom();
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(EmuMapRead16(wram::kPartyObjectSlots + 2 * s), s >= c.firstCleared ? 0x07D9 : slots[s]) << c.y;
    }
}

TEST_F(Services, ObjectSlotTable) {
    for (uint32_t e = 0; e < 24; ++e) EmuMapWrite16(wram::kObjectSlotList + 2 * e, 0x0100 + e);
    EmuMapWrite16(wram::kObjectSlotList + 2 * 5, kEvtEmptyEntry);
    EmuSetY(10 * 41);
    EvtTakeObjectSlot();
    EXPECT_EQ(EmuMapRead16(wram::kObjectSlotList + 10), 410);
    EXPECT_EQ(Byte(Record(10) + 40), 10);
    // With the first 23 taken the last one is used when free ...
    EmuMapWrite16(wram::kObjectSlotList + 46, kEvtEmptyEntry);
    EmuSetY(11 * 41);
    EvtTakeObjectSlot();
    EXPECT_EQ(EmuMapRead16(wram::kObjectSlotList + 46), 451);
    EXPECT_EQ(Byte(Record(11) + 40), 46);
    // ... and a full table gives none: the holder of the last entry keeps it.
    EmuSetY(12 * 41);
    EvtTakeObjectSlot();
    EXPECT_EQ(EmuMapRead16(wram::kObjectSlotList + 46), 451);
    EXPECT_EQ(Byte(Record(12) + 40), kEvtNoObjectSlot);
    // Freeing an object without an entry frees nothing; freeing the holder frees its entry.
    EmuSetY(12 * 41);
    EmuSetA(0x1234);
    EvtFreeObjectSlot();
    EXPECT_EQ(EmuGetA(), 0);
    EXPECT_EQ(EmuMapRead16(wram::kObjectSlotList + 46), 451);
    EmuSetY(11 * 41);
    EvtFreeObjectSlot();
    EXPECT_EQ(EmuMapRead16(wram::kObjectSlotList + 46), kEvtEmptyEntry);
    EXPECT_EQ(EmuGetX(), 46);
}

TEST_F(Services, ObjectByte1PointerIsTheMappedByte) {
    EXPECT_EQ(EvtGetObjectByte1Pointer(0), EmuResolve(0x02000868));
    EXPECT_EQ(EvtGetObjectByte1Pointer(30), EmuResolve(0x02000868 + 30 * 41));
    *EvtGetObjectByte1Pointer(3) = 0x5A;
    EXPECT_EQ(Byte(Record(3) + 1), 0x5A);
}

TEST_F(Services, StartActionScriptCarriesIntoTheBank) {
    EmuMapWriteByte(Record(23) + 21, 0x5C);
    EmuMapWriteByte(Record(23) + 31, 3);
    ObjStartActionScript(23, 0xCAFFFF);
    EXPECT_EQ(Byte(Record(23) + 21), 0x51);
    EXPECT_EQ(Byte(Record(23) + 31), 0);
    EXPECT_EQ(Byte(Record(23) + 28), 0x01);
    EXPECT_EQ(Byte(Record(23) + 29), 0x00);
    EXPECT_EQ(Byte(Record(23) + 30), 0xCB);
}

TEST_F(Services, BackupGameStateCopiesThroughTheWorkRamPort) {
    for (uint32_t i = 0; i < wram::kGameStateSize; ++i) EmuMapWriteByte(wram::kGameBlock + i, i * 7 + 1);
    EmuMapWriteByte(wram::kGameStateBackup - 1, 0xEE);
    EmuMapWriteByte(wram::kGameStateBackup + wram::kGameStateSize, 0xDD);
    EvtBackupGameState();
    for (uint32_t i = 0; i < wram::kGameStateSize; ++i) {
        ASSERT_EQ(Byte(wram::kGameStateBackup + i), static_cast<uint8_t>(i * 7 + 1)) << i;
        ASSERT_EQ(Byte(wram::kGameBlock + i), static_cast<uint8_t>(i * 7 + 1));
    }
    EXPECT_EQ(Byte(wram::kGameStateBackup - 1), 0xEE);
    EXPECT_EQ(Byte(wram::kGameStateBackup + wram::kGameStateSize), 0xDD);
    EXPECT_EQ(EmuMapRead32(kEmuWramPort) >> 8 & 0x1FFFF, 0x0B68Eu);  // the port's address moved on
}

TEST_F(Services, MessageWindowAndScreenEffects) {
    const uint32_t depth = EmuValueStackIndex();
    EvtStartMessageWindow();
    EXPECT_EQ(wram::kMessageWindowState.Get(), 1);
    EXPECT_EQ(EmuValueStackIndex(), depth);
    for (uint32_t i = 0; i < 16; ++i) EmuMapWriteByte(wram::kMapSprites + i, 0x11);
    EvtStopScreenEffectEntries();
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(Byte(wram::kMapSprites + i), i % 4 == 2 ? 0 : 0x11);
}

// Command 0x9C in the field: the bytes after the layer positions' start hold scroll
// positions, never party slots; the pick finds the party member from the party bytes.
TEST_F(Services, OptimumEquipmentReequipsAPartyMemberFromFieldState) {
    // Character 2's object party byte lacks bits 3-4 that its stored byte holds; the
    // zero-page backup holds stale bytes.
    constexpr uint32_t kObject2Party = wram::kFieldObjectRecords + 2 * wram::kFieldObjectRecordSize;
    constexpr uint32_t kStoredParty2 = 0x02001852;
    constexpr uint32_t kZeroPageByte = 0x02000040;
    constexpr uint32_t kZeroPageBackupByte = 0x02001240;
    // Character 7 stands in the current party and wears a weapon that no list can take
    // again (every item record of the blank image is of kind 0): the pick gives it back.
    // Character 9 is in no party and wears one too.
    RomImageSandbox rom;
    itemrom::PlantRecordOffsets();
    constexpr uint32_t kObject7Party = wram::kFieldObjectRecords + 7 * wram::kFieldObjectRecordSize;
    constexpr uint32_t kObject9Party = wram::kFieldObjectRecords + 9 * wram::kFieldObjectRecordSize;
    const uint32_t firstHand7 = itemrom::CharacterRecordAddress(7) + 31;
    const uint32_t firstHand9 = itemrom::CharacterRecordAddress(9) + 31;
    const struct {
        const char* what;
        uint32_t positions[6];  // the six layer positions, scrolled anywhere
    } fields[] = {
        {"scrolled", {0x0120, 0x0088, 0x0300, 0x0140, 0x01F8, 0x0010}},
        {"a position byte holding 9", {0, 0, 0, 0x00090000, 0x0907, 0}},
        {"all bytes 0xFF", {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}},
    };
    for (const auto& f : fields) {
        for (uint8_t character : {7, 9}) {
            SCOPED_TRACE(std::string(f.what) + ", character " + std::to_string(character));
            PendingReset();
            itemrom::EmptyInventory();
            for (uint32_t l = 0; l < 6; ++l) EmuMapWrite32(wram::kLayerPositions + 4 * l, f.positions[l]);
            EmuMapWriteByte(kObject2Party, 0x41);
            EmuMapWriteByte(kStoredParty2, 0x18);
            EmuMapWriteByte(kZeroPageByte, 0x5C);
            EmuMapWriteByte(kZeroPageBackupByte, 0xEE);
            EmuMapWriteByte(kObject7Party, 0x40 | wram::kCurrentParty.Get());
            EmuMapWriteByte(kObject9Party, 0);
            EmuMapWriteByte(firstHand7, 0x10);
            EmuMapWriteByte(firstHand9, 0x10);
            EmuMapWriteByte(0x02000201, character);
            EvtRunOptimumEquipment();
            if (character == 7) {
                EXPECT_EQ(Byte(firstHand7), 0xFF) << "the party member re-equipped";
                EXPECT_EQ(itemrom::InventoryId(0), 0x10);
                EXPECT_EQ(itemrom::InventoryCount(0), 1);
            } else {
                EXPECT_EQ(Byte(firstHand9), 0x10) << "a character outside the party keeps its equipment";
                EXPECT_EQ(itemrom::InventoryId(0), 0xFF);
            }
            EXPECT_EQ(Byte(character == 7 ? firstHand9 : firstHand7), 0x10) << "the other character";
            // The party bytes were stored and then loaded back: the object takes the
            // stored bits 3-4.
            EXPECT_EQ(Byte(kStoredParty2), 0x59);
            EXPECT_EQ(Byte(kObject2Party), 0x59);
            // The zero page was saved before and restored after the pick.
            EXPECT_EQ(Byte(kZeroPageBackupByte), 0x5C);
            EXPECT_EQ(Byte(kZeroPageByte), 0x5C);
            for (uint32_t l = 0; l < 6; ++l)
                EXPECT_EQ(EmuMapRead32(wram::kLayerPositions + 4 * l), f.positions[l]) << "layer position " << l;
        }
    }
}

}  // namespace

}  // namespace services_test
