// The battle start record and the battle music: the song chosen from the override, the song
// table and the late formations; the slot entries by identity and by slot position; the
// party list's slot mask, the start position flags and the pad numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "battle_display/frame_steps_fixture.h"
#include "game/battle_display/battle_frame_loop.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace start_record_test {

constexpr uint32_t kRecords = 0x0879F600;
constexpr uint32_t kCurrentMusic = 0x02001305;
constexpr uint32_t kSoundCommand = 0x02001300;
constexpr uint32_t kHold = 0x0200E9C2;
constexpr uint32_t kRecordFlags = 0x02002F49, kRecordIndex = 0x02002F4A, kBattleFlags = 0x02002F4B;
constexpr uint32_t kFormation = 0x020011E0, kBattleByte4 = 0x020011E4;
constexpr uint32_t kIdentity = 0x02002EC6, kHasPosition = 0x02002EC7;
constexpr uint32_t kPositionX = 0x02006219, kPositionRow = 0x0200621B;
constexpr uint32_t kListable = 0x02006165, kFacing = 0x02002F47, kOverride = 0x02006270;
constexpr uint32_t kLand = 0x0200EC8D;

class StartRecord : public frame_steps_test::FrameStepsRomTest {
protected:
    void SetUp() override {
        FrameStepsRomTest::SetUp();
        SetB(kCurrentMusic, 0x01);
    }
    void Identities(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
        const uint8_t ids[] = {a, b, c, d};
        for (uint32_t s = 0; s < 4; ++s) SetB(kIdentity + 32 * s, ids[s]);
    }
    // Record n: mode, background, byte 2, music, then four 5-byte slot entries in hex.
    static void PlantRecord(uint32_t n, const std::string& head, const std::string& entries) {
        RomImageSandbox::Plant(kRecords + 24 * n, head + entries);
    }
    void UseRecord(uint32_t n) {
        SetB(kRecordFlags, 0x80);
        SetB(kRecordIndex, n);
    }
    static uint16_t PositionX(uint32_t s) { return W(kPositionX + 4 * s); }
    static uint16_t PositionRow(uint32_t s) { return W(kPositionRow + 4 * s); }
};

TEST_F(StartRecord, TheBattleSongComesFromTheOverrideTheSongTableOrTheFormation) {
    PlantRecord(1, "00FF0020", "FF00000000");
    struct Case {
        const char* what;
        bool record;
        uint8_t battleFlags;
        uint16_t formation;
        uint8_t byte4;
        uint8_t music;  // the current music afterwards; 0x01 = unchanged
    };
    const Case cases[] = {
        {"no record, table entry 1", false, 0x08, 0x0000, 0, 0x14},
        {"table entry 0", false, 0x00, 0x0000, 0, 0x24},
        {"table entry 2", false, 0x10, 0x0000, 0, 0x33},
        {"table entry 3", false, 0x18, 0x0000, 0, 0x2E},
        {"table entry 4", false, 0x20, 0x0000, 0, 0x1A},
        {"table entry 5", false, 0x28, 0x0000, 0, 0x58},
        {"formation 0x0274", false, 0x08, 0x0274, 0, 0x33},
        {"formation 0x027D", false, 0x08, 0x027D, 0, 0x33},
        {"other late formation", false, 0x00, 0x026C, 0, 0x14},
        {"table entry 6: no music", false, 0x30, 0x0000, 0, 0x01},
        {"table entry 7: no music", false, 0x38, 0x0000, 0, 0x01},
        {"the record's override", true, 0x08, 0x0000, 0, 0x20},
        {"the override where the table has none", true, 0x38, 0x0000, 0, 0x20},
        {"music left alone", true, 0x88, 0x0000, 0, 0x01},
        {"no sound commands", false, 0x08, 0x0000, 0x08, 0x01},
    };
    for (const Case& c : cases) {
        SetB(kCurrentMusic, 0x01);
        SetB(kRecordFlags, c.record ? 0x80 : 0);
        SetB(kRecordIndex, 1);
        SetB(kBattleFlags, c.battleFlags);
        SetW(kFormation, c.formation);
        SetB(kBattleByte4, c.byte4);
        BGfxApplyBattleStartRecord();
        EXPECT_EQ(B(kCurrentMusic), c.music) << c.what;
        EXPECT_EQ(B(kHold), 0) << c.what << ": the request hold is down again";
        // The second command, 0x82 / 0 / 0xFF, is sent (and its command byte cleared) unless
        // the battle asks for no sound commands.
        EXPECT_EQ(B(kSoundCommand), c.byte4 ? 0x82 : 0x00) << c.what;
        EXPECT_EQ(B(kSoundCommand + 1), 0x00) << c.what;
        EXPECT_EQ(B(kSoundCommand + 2), 0xFF) << c.what;
    }
}

TEST_F(StartRecord, EntriesByIdentityTouchTheFirstSlotHoldingItAndLaterEntriesWin) {
    // Identity 3 facing the monsters at (0x10, 0x20); identity 5 kept out, no position;
    // identity 3 again, kept out, at (0x30, 0x40); identity 9 on no slot; then the end.
    PlantRecord(2, "00210577", "4300001020" "850000FF00" "C300003040" "89000001FF");
    // What follows in the table is not read: as a fifth entry it would turn identity 5 to
    // the monsters.
    PlantRecord(3, "45000000", "0000000000");
    Identities(0x05, 0x03, 0x03, 0x2F);
    UseRecord(2);
    SetB(kBattleFlags, 0x88);
    BGfxApplyBattleStartRecord();

    EXPECT_EQ(B(kLand), 0x21);
    EXPECT_EQ(B(kLand + 1), 0x00);
    EXPECT_EQ(B(0x02002F46), 0x05);
    EXPECT_EQ(B(kOverride), 0x77);
    EXPECT_EQ(B(kFacing), 0x02) << "slot 1, the first holding identity 3";
    EXPECT_EQ(B(kListable), 0xF4) << "slots 0, 1 kept out by entries and slot 3 a guest, inverted";
    for (uint32_t s = 0; s < 4; ++s) {
        EXPECT_EQ(PositionX(s), s == 1 ? 0x0060u : 0xFFFFu) << s;
        EXPECT_EQ(PositionRow(s), s == 1 ? 0x0080u : 0xFFFFu) << s;
        EXPECT_EQ(W(kHasPosition + 32 * s), s == 1 ? 1u : 0u) << s;
        EXPECT_EQ(B(kIdentity + 32 * s), s == 0 ? 0x05 : s == 3 ? 0x2F : 0x03) << "the identity byte is kept";
    }
}

TEST_F(StartRecord, EntriesBySlotPositionApplyFlagsAndPositionsApart) {
    // Slot 0: no entry but a position; slot 1 faces the monsters; slot 2 kept out at
    // (1, 2); slot 3 nothing.
    PlantRecord(0, "80FF0020", "FF00000809" "400000FF00" "8000000102" "FF0000FF00");
    SetB(kLand, 0x17);
    UseRecord(0);
    SetB(kBattleFlags, 0x80);
    // Stale values from the battle before.
    SetB(kFacing, 0xFF);
    SetB(kListable, 0xFF);
    SetW(kPositionX + 12, 0x1234);
    SetW(kHasPosition + 96, 0x0101);
    BGfxApplyBattleStartRecord();

    EXPECT_EQ(B(kLand), 0x17) << "0xFF keeps the background";
    EXPECT_EQ(B(kFacing), 0x02);
    EXPECT_EQ(B(kListable), 0xFB);
    const uint16_t x[] = {0x10, 0xFFFF, 0x02, 0xFFFF}, row[] = {0x12, 0xFFFF, 0x04, 0xFFFF};
    for (uint32_t s = 0; s < 4; ++s) {
        EXPECT_EQ(PositionX(s), x[s]) << s;
        EXPECT_EQ(PositionRow(s), row[s]) << s;
        EXPECT_EQ(W(kHasPosition + 32 * s), x[s] != 0xFFFF ? 1u : 0u) << s;
    }
}

TEST_F(StartRecord, WithoutARecordOnlyGuestsAreKeptOutAndNoSlotHasAPosition) {
    Identities(0x2F, 0x01, 0x2F, 0x02);
    SetB(kRecordFlags, 0x7F);
    SetB(kBattleFlags, 0x80);
    SetB(kOverride, 0x20);
    BGfxApplyBattleStartRecord();
    EXPECT_EQ(B(kOverride), 0xFF);
    EXPECT_EQ(B(kListable), 0xFA);
    EXPECT_EQ(B(kFacing), 0x00);
    for (uint32_t s = 0; s < 4; ++s) {
        EXPECT_EQ(PositionX(s), 0xFFFFu);
        EXPECT_EQ(PositionRow(s), 0xFFFFu);
        EXPECT_EQ(W(kHasPosition + 32 * s), 0u);
    }
}

TEST_F(StartRecord, SlotEntriesKeepX) {
    PlantRecord(2, "00FF0000", "4100000102" "FF00000000");
    Identities(0x00, 0x01, 0x00, 0x00);
    EmuSetX(48);
    const uint32_t stack = EmuStackPointer;
    BGfxApplyStartRecordSlots();
    EXPECT_EQ(EmuGetX(), 48u);
    EXPECT_EQ(EmuStackPointer, stack);
    EXPECT_EQ(B(kFacing), 0x02);
    EXPECT_EQ(PositionX(1), 0x0002u);
}

TEST_F(StartRecord, PadNumbersFollowTheSecondPadsSlotsWhenBothPadsAreInUse) {
    SetB(0x02001D4F, 0x56);
    SetB(kBattleFlags, 0x80);
    for (const bool twoPads : {true, false}) {
        SetB(0x02001D54, twoPads ? 0x80 : 0x7F);
        for (uint32_t s = 0; s < 4; ++s) SetB(0x0200616B + s, 0xEE);
        BGfxApplyBattleStartRecord();
        const uint8_t expected[] = {0, 1, 1, 0};
        for (uint32_t s = 0; s < 4; ++s) EXPECT_EQ(B(0x0200616B + s), twoPads ? expected[s] : 0) << s;
        EXPECT_EQ(B(0x0200626F), 0x40);
    }
}

}  // namespace start_record_test
