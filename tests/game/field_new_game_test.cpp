// New game state, the game load and the state rebuilt after it.
#include <zlib.h>

#include "field_test_support.h"
#include "game/save/save_packing.h"
#include "store/param_record.h"
#include "store/save_image.h"
#include "machine/window_colours.h"
#include "support/rom_image.h"
#include "support/test_paths.h"

namespace field_new_game_test {

namespace {

using namespace fieldtest;

class NewGameTest : public FieldTest {};

TEST_F(NewGameTest, EveryNewGameByteFromPlantedRomBytes) {
    RomImageSandbox rom(RomImageSandbox::Fill::Noise);
    std::memset(EmuMemory::WorkRam(), 0x5A, 0x3A000);
    SetIdleEvent();
    W16(0x02000002, 0xFFFF);  // the all-ones constant of play, whose low byte marks an empty slot
    for (uint32_t t = 0; t < 4; ++t) W8(0x02001188 + 6 * t, 0x90 + t);  // timer flags
    const Bytes zeroPage = Read(0x02000000, 256);
    W8(0x02001CF7, 0x11);

    FldInitNewGame();

    for (uint32_t c = 0; c < 16; ++c)
        for (uint32_t b = 0; b < 37; ++b)
            ASSERT_EQ(R8(0x02001600 + 37 * c + b), (b == 0 || b == 30) ? 0xFF : 0) << c << " " << b;
    EXPECT_EQ(Read(0x02001850, 16), Bytes(16, 0));
    EXPECT_EQ(Read(0x02039010, 288), Bytes(288, 0xFF));
    EXPECT_EQ(Read(0x02039130, 288), Bytes(288, 0x00));
    EXPECT_EQ(Read(0x02001869, 768), Bytes(768, 0));
    EXPECT_EQ(Read(0x02001CF6, 2), Bytes(2, 0));
    EXPECT_EQ(Read(0x02001CF8, 48), RomImageSandbox::Read(0x0862EC8C, 48));
    EXPECT_EQ(R8(0x02001D28), 0);
    EXPECT_EQ(Read(0x02001D29, 3), RomImageSandbox::Read(0x0862AAF8, 3));
    EXPECT_EQ(Read(0x02001D2C, 32), RomImageSandbox::Read(0x0862AC8C, 32));
    EXPECT_EQ(R8(0x02001D4C), 0);
    // Behind the cleared area the configuration reset leaves the defaults: Wait, speeds
    // 2 and 2, remember.
    EXPECT_EQ(R8(0x02001D4D), 0x2A);
    EXPECT_EQ(R8(0x02001D4E), 0x40);
    EXPECT_EQ(Read(0x02001DC9, 84), Bytes(84, 0));
    EXPECT_EQ(R8(0x02000565), 0);
    EXPECT_EQ(R16(0x02001D55), 0x7FFF);
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(Read(0x02001D57 + 14 * i, 14), RomImageSandbox::Read(0x086ED1B2 + 32 * i, 14)) << "set " << i;
    EXPECT_EQ(Read(0x02001FF3, 4), Bytes(4, 1));
    for (uint32_t t = 0; t < 4; ++t) {
        EXPECT_EQ(R8(0x02001188 + 6 * t), 0x90 + t) << "flags untouched";
        EXPECT_EQ(Read(0x02001189 + 6 * t, 5), Bytes(5, 0));
    }
    for (uint32_t a : {0x020011F1u, 0x02000058u, 0x02000559u, 0x02000047u}) EXPECT_EQ(R8(a), 0) << std::hex << a;

    // The new game's script at offset 3, the object it acts on.
    EXPECT_EQ(R16(0x020000E5), 0x0003);
    EXPECT_EQ(R8(0x020000E7), 0xFA);
    EXPECT_EQ(R16(0x020005F4), 0x0003);
    EXPECT_EQ(R8(0x020005F6), 0xFA);
    EXPECT_EQ(R16(0x02000594), 0);
    EXPECT_EQ(R8(0x02000596), 0xFA);
    EXPECT_EQ(R8(0x020005C7), 1);
    EXPECT_EQ(R16(0x020000E8), 3);
    EXPECT_EQ(R8(0x0200087D), 2);

    Bytes expectedZeroPage = zeroPage;
    expectedZeroPage[0x47] = expectedZeroPage[0x58] = 0;
    expectedZeroPage[0xE5] = 3, expectedZeroPage[0xE6] = 0, expectedZeroPage[0xE7] = 0xFA;
    expectedZeroPage[0xE8] = 3, expectedZeroPage[0xE9] = 0;
    // The event state reset: no wait, the level byte 0x80.
    expectedZeroPage[0xE1] = 0, expectedZeroPage[0xE2] = 0x80, expectedZeroPage[0xE3] = expectedZeroPage[0xE4] = 0;
    const Bytes zeroPageAfter = Read(0x02000000, 256);
    for (uint32_t i = 0; i < 256; ++i) EXPECT_EQ(zeroPageAfter[i], expectedZeroPage[i]) << "zero page byte " << i;

    // The object offset table, the cleared event and treasure flags and the object flags
    // from the image.
    for (uint32_t i = 0; i < 49; ++i) ASSERT_EQ(R16(0x02000799 + 2 * i), 41 * i) << "object offset " << i;
    EXPECT_EQ(R8(0x020005C4), 1) << "one event level";
    EXPECT_EQ(Read(0x02001E80, 96), Bytes(96, 0));
    EXPECT_EQ(Read(0x02001E40, 48), Bytes(48, 0));
    EXPECT_EQ(Read(0x02001EE0, 128), RomImageSandbox::Read(0x0879C8B4, 128));
}

TEST_F(NewGameTest, WindowColourSetsComeFromTheRomImage) {
    RomImageSandbox rom(RomImageSandbox::Fill::Noise);
    W8(0x02001D57 + 14 * 8, 0x66);
    EmuInitWindowColourSets();
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(Read(0x02001D57 + 14 * i, 14), RomImageSandbox::Read(0x086ED1B2 + 32 * i, 14)) << i;
    EXPECT_EQ(R8(0x02001D57 + 14 * 8), 0x66);
}

TEST_F(NewGameTest, ClearWorkRamClearsTheFirst4608Bytes) {
    std::memset(EmuMemory::WorkRam(), 0x5A, 0x1400);
    FldClearWorkRam();
    EXPECT_EQ(Read(0x02000000, 0x1200), Bytes(0x1200, 0));
    EXPECT_EQ(R8(0x02001200), 0x5A);
}

TEST_F(NewGameTest, LoadChosenGameWithoutASlotCallsNoLoader) {
    EmuFrameCounter = 250;
    W8(0x0200021F, 0);
    W8(0x02000205, 0x12);
    EmuSetA(0x3456);
    FldLoadChosenGame();
    EXPECT_EQ(R8(0x02000205), 0xFF);
    EXPECT_EQ(R8(0x02001F6D), 0) << "the loader seeds the field bytes; it did not run";
    EXPECT_EQ(EmuGetA(), 0);
    EmuFrameCounter = 0;
}

TEST_F(NewGameTest, LoadChosenGameAsksTheLoaderForTheSlotBeforeIt) {
    // Slot 2 of an empty save container: the loader runs (it seeds the field bytes) and
    // fails, which reads as "nothing loaded".
    EmuFrameCounter = 250;
    W8(0x0200021F, 3);
    FldLoadChosenGame();
    EXPECT_EQ(R8(0x02001F6D), 7);
    EXPECT_EQ(R8(0x02000205), 0xFF);
    EXPECT_EQ(R8(0x0200021F), 0) << "the loader clears the chosen slot";
    EmuFrameCounter = 0;
}

// A save file made by tools/make_save_fixtures.py, inflated.
Bytes SaveFixture(const char* name) {
    const std::string path = std::string(QX7_TEST_DATA) + "/saves/" + name;
    gzFile f = gzopen(path.c_str(), "rb");
    EXPECT_NE(f, nullptr) << path;
    Bytes data;
    if (f == nullptr) return data;
    uint8_t chunk[65536];
    int n;
    while ((n = gzread(f, chunk, sizeof chunk)) > 0) data.insert(data.end(), chunk, chunk + n);
    gzclose(f);
    return data;
}

TEST_F(NewGameTest, LoadChosenGameLoadsTheSlotBeforeTheChosenNumber) {
    // Slot 2 of the fixture is a loadable game; slot 1 holds blocks whose sums are wrong.
    const Bytes image = SaveFixture("field_load.bin.gz");
    ASSERT_EQ(image.size(), save::kImageSize);
    SaveContainer& container = SaveContainer::Instance();
    ASSERT_EQ(container.Import(image.data()), 0);
    Bytes game(2560);
    for (uint32_t i = 0; i < 2558; ++i) game[i] = static_cast<uint8_t>(i * 7 + 21 * 13 + 1);

    W8(0x0200021F, 2);
    FldLoadChosenGame();
    EXPECT_EQ(R8(0x02000205), 0xFF) << "slot 1 is refused";
    EXPECT_NE(Read(0x02001600, 16), Bytes(game.begin(), game.begin() + 16));

    W8(0x0200021F, 3);
    EmuSetA(0x1234);
    FldLoadChosenGame();
    EXPECT_EQ(R8(0x02000205), 0x00);
    EXPECT_EQ(R8(0x0200021F), 3) << "the loaded slot plus one";
    // (The loader then sets a few bytes of its own further up the block.)
    EXPECT_EQ(Read(0x02001600, 1024), Bytes(game.begin(), game.begin() + 1024));
    EXPECT_EQ(EmuGetA(), 0);

    container.Reset(false);
    cMobileAdditionalParam::GetInstance()->Reset();
    AppResetSaveState();
}

TEST_F(NewGameTest, RestoreAfterGameLoad) {
    PlaceLeader(41, 1, 1);
    for (uint32_t c = 0; c < 16; ++c) {
        W8(0x02001600 + 37 * c, 0x40 + c);
        W8(0x02001600 + 37 * c + 1, 0x80 + c);
        W8(Obj(41 * c, 21), 0x77);
        W8(Obj(41 * c, 22), 0x77);
        W8(0x02001850 + c, 0x10 + c);    // the loaded party bytes
        W8(0x02001F70 + c, 0x06);        // the stored graphic bits
        W8(Obj(41 * c, 25), 0xF9);
    }
    W16(0x02001FA6, 164);
    W8(0x02001F68, 2);
    W8(Obj(164, 0), 0x41);  // the saved leader is in use in party 1, the current party
    W8(0x02001850 + 4, 0x41);
    W8(0x02001CF5, 1);
    FldRestoreAfterGameLoad();

    for (uint32_t c = 0; c < 16; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(R8(Obj(41 * c, 17)), 0x40 + c);
        EXPECT_EQ(R8(Obj(41 * c, 18)), 0x80 + c);
        EXPECT_EQ(R8(Obj(41 * c, 21)), c == 4 ? 2 : 0);
        EXPECT_EQ(R8(Obj(41 * c, 22)), 0);
        EXPECT_EQ(R8(Obj(41 * c, 1)), 1);
        // Character 4's loaded byte is the saved leader's own (in use in party 1).
        EXPECT_EQ(R8(Obj(41 * c, 0)), c == 4 ? 0x41 : 0x10 + c) << "party byte loaded";
        EXPECT_EQ(R8(Obj(41 * c, 25)), 0xF7) << "graphic bits loaded";
    }
    EXPECT_EQ(R16(0x020007FB), 164);
    EXPECT_EQ(R8(0x02000743), 2);
    for (uint32_t a : {0x020007FDu, 0x020007FFu, 0x02000801u}) EXPECT_EQ(R16(a), 0x07D9) << std::hex << a;
    EXPECT_EQ(R8(0x020011FA), 0x80);
    EXPECT_EQ(R8(0x02000084), 1);
    EXPECT_EQ(R16(0x02000803), 164);  // the party list was rebuilt with the saved leader first
}

TEST_F(NewGameTest, RestoreCharacterBlockCopies2560Bytes) {
    for (uint32_t i = 0; i < 2561; ++i) W8(0x0200AC8E + i, i * 3);
    W8(0x02002000, 0x99);
    FldRestoreCharacterBlock();
    EXPECT_EQ(Read(0x02001600, 2560), Read(0x0200AC8E, 2560));
    EXPECT_EQ(R8(0x02002000), 0x99);
}

}  // namespace

}  // namespace field_new_game_test
