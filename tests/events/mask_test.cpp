// Party-membership mask commands 0xDE-0xE4, the map set-up byte 0xE7 and the event
// variable commands 0xE8-0xEB.
#include "event_test_support.h"
#include "store/event_flags.h"

namespace mask_test {

namespace {

constexpr uint32_t kMaskLow = 0x02001EB4, kMaskHigh = 0x02001EB5;
constexpr uint32_t kCharacterPartyBytes = 0x02001850;

class Masks : public EventTest {
protected:
    // Runs one command followed by a stop; checks it took `length` bytes.
    void Run(const std::string& command, uint32_t length) {
        Load(command + "\nFF");
        EmuMapWriteByte(kMaskLow, 0xEE);
        EmuMapWriteByte(kMaskHigh, 0xEE);
        EvtRunEventScript();
        EXPECT_EQ(Pointer(), kScriptBase + length) << command;
    }
    static uint32_t Mask() { return Byte(kMaskHigh) << 8 | Byte(kMaskLow); }
    static void ClearObjects() {
        for (uint32_t i = 0; i < 16; ++i) SetObjectParty(i, 0);
    }
};

TEST_F(Masks, ObjectLoopsMarkTheirObjects) {
    ClearObjects();
    wram::kCurrentParty.Set(1);
    SetObjectParty(0, 0x41);
    SetObjectParty(3, 0x01);   // party 1 but not present
    SetObjectParty(12, 0x41);
    SetObjectParty(5, 0x42);   // present, party 2
    SetObjectParty(9, 0x40);   // present, no party
    SetObjectParty(16, 0x41);  // not a character object
    Run("DE", 1);
    EXPECT_EQ(Byte(kMaskLow), 0x09);
    EXPECT_EQ(Byte(kMaskHigh), 0x10);
    Run("DF", 1);
    EXPECT_EQ(Mask(), 0x1221u);  // 0, 5, 9, 12
    Run("E3", 1);
    EXPECT_EQ(Mask(), 0x1029u);  // 0, 3, 5, 12: every party number but 0
}

TEST_F(Masks, StoredMasksAndPartyNumber) {
    EmuMapWrite16(0x02001EDC, 0x8001);
    EmuMapWrite16(0x02001EDE, 0x0240);
    Run("E0", 1);
    EXPECT_EQ(Mask(), 0x8001u);
    Run("E1", 1);
    EXPECT_EQ(Mask(), 0x0240u);
    for (auto [party, mask] : {std::pair{0, 0x01}, {3, 0x08}, {7, 0x80}, {8, 0x00}}) {
        wram::kCurrentParty.Set(party);
        Run("E4", 1);
        EXPECT_EQ(Mask(), static_cast<uint32_t>(mask)) << party;
    }
}

TEST_F(Masks, LeaderIsTheLowestPositionThenTheLowestCharacter) {
    wram::kCurrentParty.Set(1);
    auto place = [](uint32_t c, uint8_t position) { EmuMapWriteByte(kCharacterPartyBytes + c, 0x40 | position << 3 | 1); };
    place(2, 1);
    place(5, 0);
    EmuMapWriteByte(kCharacterPartyBytes + 7, 0x42);  // position 0 in another party
    Run("E2", 1);
    EXPECT_EQ(Mask(), 0x0020u);
    place(5, 0);
    place(2, 0);
    Run("E2", 1);
    EXPECT_EQ(Mask(), 0x0004u);
    // Bit 6 is not tested, and the high byte serves characters 8-15.
    std::memset(EmuResolve(kCharacterPartyBytes), 0, 16);
    EmuMapWriteByte(kCharacterPartyBytes + 9, 0x09);
    Run("E2", 1);
    EXPECT_EQ(Mask(), 0x0200u);
}

TEST_F(Masks, LeaderOfAnEmptyPartyClearsTheMask) {
    // Nobody in the current party: no stale index is used; both bytes become 0.
    wram::kCurrentParty.Set(3);
    wram::kScratch1E.Set(0x1234);
    Run("E2", 1);
    EXPECT_EQ(Mask(), 0u);
}

TEST_F(Masks, MapSetupByte) {
    Run("E7 5A", 2);
    EXPECT_EQ(Byte(0x02000795), 0x5A);
}

TEST_F(Masks, Variables) {
    struct Case {
        const char* command;
        uint16_t before, after;
    };
    // Variable 1 lives at 0x02001FC4; n + 128 names the same word.
    const Case cases[] = {
        {"E8 01 34 12", 0x0000, 0x1234}, {"E8 81 CD AB", 0x0000, 0xABCD},
        {"E9 01 20 00", 0xFFF0, 0xFFFF}, {"E9 01 0F 00", 0xFFF0, 0xFFFF}, {"E9 01 05 00", 0x0010, 0x0015},
        {"EA 01 06 00", 0x0005, 0x0000}, {"EA 01 05 00", 0x0005, 0x0000}, {"EA 01 02 00", 0x0005, 0x0003},
        {"EA 81 01 00", 0x8000, 0x7FFF},
    };
    for (const Case& c : cases) {
        EmuMapWrite16(0x02001FC4, c.before);
        wram::kOnesWord.Set(0xFFFF);
        Run(c.command, 4);
        EXPECT_EQ(EmuMapRead16(0x02001FC4), c.after) << c.command;
    }
    // The clamps are the field's constant words.
    wram::kOnesWord.Set(0xFFFE);
    EmuMapWrite16(0x02001FC4, 0xFFFF);
    Run("E9 01 01 00", 4);
    EXPECT_EQ(EmuMapRead16(0x02001FC4), 0xFFFE);
    // The last variables run past the game-state block.
    Run("E8 7F 11 22", 4);
    EXPECT_EQ(EmuMapRead16(0x020020C0), 0x2211);
}

TEST_F(Masks, CompareLeavesItsResultInTheMask) {
    EmuMapWrite16(0x02001FC4, 10);
    for (auto [command, mask] : {std::pair{"EB 01 0A 00", 0x01}, {"EB 01 0B 00", 0x04}, {"EB 01 09 00", 0x02}}) {
        Run(command, 4);
        EXPECT_EQ(Mask(), static_cast<uint32_t>(mask)) << command;
    }
    // Unsigned: 0x8000 is above 1.
    EmuMapWrite16(0x02001FC4, 0x8000);
    Run("EB 01 01 00", 4);
    EXPECT_EQ(Mask(), 0x02u);
    EXPECT_NE(EvtTestFlag(0x1A1), 0);
}

}  // namespace

}  // namespace mask_test
