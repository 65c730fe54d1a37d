// The party display records' set-up: cleared values, the status bit 3 flag, the last shown
// status, the slot list and in-use mask, the per-member flag bits.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_display/display_scripts_fixture.h"
#include "game/battle_display/battle_display_services.h"
#include "support/rom_image.h"

namespace display_scripts_party_records_test {

// Checks the routines that prepare the four 32-byte party records and the tables built from them.
// Each test plants record bytes, and ROM table bytes where needed, calls one routine directly and
// reads back what it wrote, so no test depends on another's result. Values are chosen so that a
// wrong stride, bit or copy direction shows up in the comparison.
constexpr uint32_t kRecord = 0x02002EAE;

using PartyRecords = display_scripts_test::DisplayScriptsTest;

TEST_F(PartyRecords, SlotListAndInUseMask) {
    struct Case {
        const char* what;
        uint8_t takingPart, leftOut, eventRecord;
        bool eventEmpties;
        std::vector<uint8_t> list;
    };
    // The two masks hold one bit per member: 0x0B lacks bit 2, so member 2 drops out, and 0x01 in
    // the second leaves member 0 out. Those that remain close up to the front, with 0xFF after
    // them.
    const Case cases[] = {
        {"slots 0 and 2", 0x0F, 0x00, 0, false, {0x00, 0x02, 0xFF, 0xFF}},
        {"member 0 left out", 0x0F, 0x01, 0, false, {0x02, 0xFF, 0xFF, 0xFF}},
        {"member 2 not taking part", 0x0B, 0x00, 0, false, {0x00, 0xFF, 0xFF, 0xFF}},
        {"event record 3 empties the list", 0x0F, 0x00, 3, true, {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Byte 0 at 0xFF makes a record unused, so only members 0 and 2 count: bits 0 and 2 give
        // the mask 0x05 in every case.
        for (uint32_t m = 0; m < 4; ++m) SetB(kRecord + 32 * m, (m == 0 || m == 2) ? 0x03 : 0xFF);
        SetB(0x02006165, c.takingPart);
        SetB(0x02002F47, c.leftOut);
        SetB(0x02002F4A, c.eventRecord);
        // Event records are 24 bytes long, so record 3 starts 72 bytes in. The byte is planted for
        // every case, but only the last one selects that record.
        RomImageSandbox::At(0x0879F600 + 24 * 3) = 0x01;
        SetB(0x0200617F, 7);
        SetB(0x02006180, 7);
        emu::Put<16>(emu::kA, 0);
        BGfxBuildPartySlotList();
        EXPECT_EQ(Bytes(0x020064A9, 4), c.list);
        EXPECT_EQ(B(0x0200201D), 0x05) << "the members count whatever the list holds";
        EXPECT_EQ(B(0x0200617F), 0);
        EXPECT_EQ(B(0x02006180), 0);
    }
}

TEST_F(PartyRecords, ClearKeepsByte22AndRaisesTheStatusBit3Flag) {
    for (uint32_t m = 0; m < 4; ++m) Fill(kRecord + 32 * m, 32, 0x5A);
    // 0x08 has bit 3 alone and 0xF7 has every other bit. The second pass also shows the flag going
    // back to 0 after the first has raised it.
    for (uint8_t status2 : {0x08, 0xF7}) {
        SCOPED_TRACE(int{status2});
        SetB(0x02002E9C, status2);  // member 2's status byte 1
        BGfxClearPartyDisplayRecords();
        EXPECT_EQ(B(0x0200648D), status2 & 0x08 ? 1 : 0);
        for (uint32_t m = 0; m < 4; ++m) {
            const std::vector<uint8_t> r = Bytes(kRecord + 32 * m, 32);
            // Bytes 7 to 21 are cleared; the bytes on both sides, 6 and 22 among them, must keep
            // the 0x5A fill.
            for (uint32_t i = 0; i < 32; ++i) EXPECT_EQ(r[i], (i >= 7 && i <= 21) ? 0 : 0x5A) << m << " byte " << i;
        }
    }
}

TEST_F(PartyRecords, KeepStatusCopiesTheFourStatusBytesOfEachRecord) {
    for (uint32_t m = 0; m < 4; ++m) {
        // Every source byte is different, for example 0x24 for member 2's last one, so a copy from
        // the wrong record or in the wrong order fails.
        for (uint32_t i = 0; i < 4; ++i) SetB(kRecord + 32 * m + 15 + i, 0x10 * m + i + 1);
        Fill(kRecord + 32 * m + 19, 4, 0xEE);
    }
    emu::Put<16>(emu::kA, 0xFFFF);
    BGfxKeepPartyStatus();
    for (uint32_t m = 0; m < 4; ++m)
        EXPECT_EQ(Bytes(kRecord + 32 * m + 19, 4), Bytes(kRecord + 32 * m + 15, 4)) << m;
    EXPECT_EQ(A(), 0u);
    // X has stepped over four records of 32 bytes, 4 * 32 = 0x80.
    EXPECT_EQ(X(), 0x80u);
}

TEST_F(PartyRecords, FlagBitsFromTheCharacterRecords) {
    const uint8_t characters[4] = {0, 3, 200, 3};
    for (uint32_t m = 0; m < 4; ++m) SetB(kRecord + 32 * m + 24, characters[m]);
    // Only bit 4 of a character's 22-byte record matters: 0x1F and 0x10 both give 0x10, while
    // 0xEF, every bit but that one, gives 0. Character 200 lies 4400 bytes in, so an offset cut to
    // 8 bits would read the wrong record.
    RomImageSandbox::At(0x0862ACC1 + 22 * 3) = 0x1F;
    RomImageSandbox::At(0x0862ACC1 + 22 * 200) = 0x10;
    RomImageSandbox::At(0x0862ACC1) = 0xEF;
    Fill(0x02006259, 4, 0x77);
    BGfxSetPartyFlagBits();
    EXPECT_EQ(Bytes(0x02006259, 4), (std::vector<uint8_t>{0x00, 0x10, 0x10, 0x10}));
    EXPECT_EQ(Y(), 4u);
}

TEST_F(PartyRecords, TheNativeCopyKeepsRegistersFlagsAndZeroSource) {
    ExpectKeepsRegistersAndFlags(BGfxCopyPartyDisplayValues);
}

}  // namespace display_scripts_party_records_test
