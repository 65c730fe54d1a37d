// Object and party commands 0x35-0x3F from assembled scripts: the wait for an object, the
// record bytes, the leader's control, the party slots, present, removed and moved objects.
#include "event_test_support.h"
#include "native/object_record.h"
#include "render/sheet_upload.h"

namespace party_commands_test {

namespace {

constexpr uint32_t kCharacterStatusCopy = 0x02001850;
constexpr uint32_t kRecords = 0x02001600, kRecordSize = 37;
constexpr uint32_t kSlots = 0x020007FB;       // four record offsets
constexpr uint32_t kSlotTable = 0x020010F7;   // 24 record offsets; 0x07B0 free
constexpr uint32_t kGrid = 0x02002000;
constexpr uint32_t kRebuild = 0x02000798;
constexpr uint32_t kMapStateByte = 0x02000559;
constexpr uint32_t kGold = 0x02001860;

class PartyCommands : public EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        for (uint32_t e = 0; e < 24; ++e) EmuMapWrite16(kSlotTable + 2 * e, kEvtEmptyEntry);
        std::memset(EmuResolve(kGrid), 0xFF, 0x4000);
    }
    void Run(const std::string& command, uint32_t length) {
        Load(command + "\nFF");
        EvtRunEventScript();
        EXPECT_EQ(Pointer(), kScriptBase + length) << command;
    }
    static uint32_t Slot(uint32_t k) { return EmuMapRead16(kSlots + 2 * k); }
    static void SetSlots(std::initializer_list<uint32_t> offsets) {
        uint32_t k = 0;
        for (uint32_t o : offsets) EmuMapWrite16(kSlots + 2 * k++, o);
    }
    // List entry k of the active object list := object n.
    static void ListEntry(uint32_t k, uint32_t n) { EmuMapWrite16(wram::kActiveLeader.address + 2 * k, 41 * n); }
    static void Place(uint32_t n, uint8_t x, uint8_t y) {
        EmuMapWriteByte(Record(n) + 19, x);
        EmuMapWriteByte(Record(n) + 20, y);
        EmuMapWriteByte(kGrid + x + 256 * y, 2 * n);
    }
};

TEST_F(PartyCommands, WaitForAnObjectsActionScript) {
    EmuMapWriteByte(Record(5) + 21, 0x31);  // object 5 runs its action script
    wram::kEventWaitFlags.Set(0x1F);  // bits that no wait check handles
    Load("35 05\nD0 01\nFF");
    EvtRunEventScript();
    EXPECT_EQ(Pointer(), kScriptBase + 2) << "the command itself ends normally";
    EXPECT_EQ(wram::kEventWaitFlags.Get(), 0x80) << "the whole flags byte";
    EXPECT_EQ(wram::kAwaitedObject.Get(), 5);
    for (int i = 0; i < 3; ++i) EvtRunEventScript();
    EXPECT_EQ(Byte(0x02001E80), 0) << "waits while the object's script runs";
    EXPECT_EQ(Pointer(), kScriptBase + 2);
    EmuMapWriteByte(Record(5) + 21, 0x30);
    EvtRunEventScript();
    EXPECT_EQ(Byte(0x02001E80), 0x02);
    EXPECT_EQ(wram::kEventWaitFlags.Get(), 0);

    // A list argument waits for the list member, party or not.
    ListEntry(2, 9);
    Run("35 33", 2);
    EXPECT_EQ(wram::kAwaitedObject.Get(), 9);
}

TEST_F(PartyCommands, ObjectAndCharacterByte) {
    struct Case {
        const char* command;
        uint32_t object;     // whose +18 takes the value
        int character;       // whose record byte +1 takes it; -1 none
    } const cases[] = {
        {"37 05 12", 5, 5},
        {"37 20 12", 0x20, -1},  // an object that is no character
        // An absent member: the spare record 49, and argument 1 rewritten to 0x31 then
        // names list entry 0 (object 0 of the current party) as the character.
        {"37 33 12", 49, 0},
    };
    for (const Case& c : cases) {
        std::memset(EmuResolve(wram::kFieldObjectRecords), 0, 50 * 41);
        std::memset(EmuResolve(kRecords), 0, 0x0600);
        SetObjectParty(0, 0x41);
        Run(c.command, 3);
        EXPECT_EQ(Byte(Record(c.object) + 18), 0x12) << c.command;
        for (uint32_t ch = 0; ch < 16; ++ch)
            EXPECT_EQ(Byte(kRecords + kRecordSize * ch + 1), static_cast<int>(ch) == c.character ? 0x12 : 0) << c.command << " " << ch;
        EXPECT_EQ(Byte(kRecords + kRecordSize * 0x20 + 1), 0) << c.command;
    }
}

TEST_F(PartyCommands, MapStateByteAndTheSheetReset) {
    GfxEnableSheetSelection();
    GfxSelectSheet(5);
    Run("38", 1);
    EXPECT_EQ(Byte(kMapStateByte), 1);
    EXPECT_EQ(GfxGetSelectedSheet(), 5) << "only at one command address";
    Run("39", 1);
    EXPECT_EQ(Byte(kMapStateByte), 0);
    evtasm::AssembleAndPlant(0xFDBF1A, "38\nFF");
    EvtSetScriptPointer(0xFDBF1A);
    EvtRunEventScript();
    EXPECT_EQ(Byte(kMapStateByte), 1);
    EXPECT_EQ(GfxGetSelectedSheet(), 255);
    EXPECT_EQ(GfxIsSheetSelectionOn(), 0);
}

TEST_F(PartyCommands, LeaderControlStates) {
    ListEntry(0, 2);
    SetObjectParty(2, 0x41);
    Run("3A", 1);
    EXPECT_EQ(Byte(Record(2) + 21), 2);
    EXPECT_EQ(Byte(Record(2) + 22), 2);
    Run("3B", 1);
    EXPECT_EQ(Byte(Record(2) + 21), 1);
    EXPECT_EQ(Byte(Record(2) + 24), 2);
    EXPECT_EQ(Byte(Record(2) + 14), 2);
    EXPECT_EQ(Byte(Record(2) + 22), 2);
}

TEST_F(PartyCommands, PartySlotsStopAtBit7) {
    struct Case {
        const char* command;
        std::array<uint32_t, 4> slots;
    } const cases[] = {
        {"3C 00 01 80 02", {0, 41, 0x07D9, 0x07D9}},
        {"3C 03 04 05 06", {123, 164, 205, 246}},
        {"3C 07 FF 05 06", {287, 0x07D9, 0x07D9, 0x07D9}},
        // A list member resolves to its record, an absent one to the spare record.
        {"3C 31 32 00 80", {0, 0x07D9, 0, 0x07D9}},
    };
    for (const Case& c : cases) {
        SetSlots({1, 2, 3, 4});
        EmuMapWriteByte(kRebuild, 0);
        Run(c.command, 5);
        for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(Slot(k), c.slots[k]) << c.command << " slot " << k;
        EXPECT_EQ(Byte(kRebuild), 1);
    }
    // The interpreter then waits for the party rebuild.
    Load("3C 00 80 00 00\nD0 01\nFF");
    EvtRunEventScript();
    EvtRunEventScript();
    EXPECT_EQ(Byte(0x02001E80), 0);
}

TEST_F(PartyCommands, MakeAnObjectPresent) {
    SetObjectParty(3, 0x85);
    EmuMapWriteByte(kCharacterStatusCopy + 3, 0x10);
    EmuMapWrite16(kSlotTable, 0x0100);
    Run("3D 03", 2);
    EXPECT_EQ(Byte(Record(3)), 0x45);
    EXPECT_EQ(EmuMapRead16(kSlotTable + 2), 123) << "the first free entry of the slot table";
    EXPECT_EQ(Byte(Record(3) + 40), 2);
    EXPECT_EQ(Byte(kCharacterStatusCopy + 3), 0x50);
    // Already present: nothing changes.
    Run("3D 03", 2);
    EXPECT_EQ(EmuMapRead16(kSlotTable + 4), kEvtEmptyEntry);
    // An object that is no character touches no party byte.
    EmuMapWriteByte(kCharacterStatusCopy + 0x20, 0x11);
    Run("3D 20", 2);
    EXPECT_EQ(Byte(Record(0x20)), 0x40);
    EXPECT_EQ(Byte(kCharacterStatusCopy + 0x20), 0x11);
}

TEST_F(PartyCommands, RemoveAnObject) {
    SetObjectParty(3, 0xC1);
    EmuMapWriteByte(Record(3) + 22, 0x33);
    EmuMapWriteByte(Record(3) + 40, 4);
    EmuMapWrite16(kSlotTable + 4, 123);
    SetSlots({0, 123, 164, 205});
    Place(3, 0x12, 0x07);
    EmuMapWriteByte(kCharacterStatusCopy + 3, 0xD9);
    Run("3E 03", 2);
    EXPECT_EQ(Byte(Record(3)), 0x01);
    EXPECT_EQ(Byte(Record(3) + 22), 0);
    EXPECT_EQ(EmuMapRead16(kSlotTable + 4), kEvtEmptyEntry);
    EXPECT_EQ(Slot(0), 0u);
    for (uint32_t k = 1; k < 4; ++k) EXPECT_EQ(Slot(k), 0x07D9u) << k;
    EXPECT_EQ(Byte(kGrid + 0x12 + 256 * 7), 0xFF);
    EXPECT_EQ(Byte(kCharacterStatusCopy + 3), 0x19);
    // Not present: nothing changes.
    Place(3, 0x12, 0x07);
    SetSlots({0, 123, 164, 205});
    Run("3E 03", 2);
    EXPECT_EQ(Slot(1), 123u);
    EXPECT_EQ(Byte(kGrid + 0x12 + 256 * 7), 6);
}

TEST_F(PartyCommands, MoveAnObjectIntoAParty) {
    // Party 2's present characters use the orders 0x00 and 0x08 (from the party bytes,
    // which the command copies into the objects first).
    EmuMapWriteByte(kCharacterStatusCopy + 4, 0x42);
    EmuMapWriteByte(kCharacterStatusCopy + 5, 0x4A);
    EmuMapWriteByte(kCharacterStatusCopy + 6, 0xE1);
    EmuMapWriteByte(Record(6) + 22, 0x77);
    SetSlots({0, 246, 0x07D9, 0x07D9});
    Run("3F 06 02", 3);
    EXPECT_EQ(Byte(Record(6)), 0xF2) << "bits 5-7 kept, order 0x10 and party 2";
    EXPECT_EQ(Byte(kCharacterStatusCopy + 6), 0xF2);
    EXPECT_EQ(Byte(Record(6) + 22), 0);
    EXPECT_EQ(Slot(1), 0x07D9u);
    EXPECT_EQ(Byte(Record(4)), 0x42);

    // Object 16 is no character: the party byte after the 16 is the gold's first byte.
    EmuMapWriteByte(kGold, 0x5A);
    EmuMapWriteByte(Record(16), 0x40);
    Run("3F 10 01", 3);
    EXPECT_EQ(Byte(Record(16)), 0x41);
    EXPECT_EQ(Byte(kGold), 0x5A);
}

}  // namespace

}  // namespace party_commands_test
