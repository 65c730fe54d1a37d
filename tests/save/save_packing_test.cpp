// Game save packing: slots and the quick-save block round-trip the game's work RAM and
// the parameter record; sums, marks and the marker block; damaged saves are refused
// whole; the apply steps of a quick-save load; the scan and the small operations.
#include "game/save/save_packing.h"

#include "common/pending_call.h"
#include "store/param_record.h"
#include "store/save_device.h"
#include "store/save_image.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "native/field_mode.h"
#include "platform/store_client.h"
#include "support/store_sandbox.h"
#include "sound/sound_bridge.h"
#include "store/menu_game_data.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace save_packing_test {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

// Maps a work RAM address of the game to a host pointer by subtracting the base, so 0x02001600
// becomes offset 0x1600. Nothing checks the range; the caller must stay inside kEmuWorkRamSize.
uint8_t* W(uint32_t address) { return EmuMemory::WorkRam() + (address - 0x02000000); }
// Returns a copy, so a value read before a call still holds the old bytes after the call has
// changed the RAM.
Bytes Read(uint32_t address, uint32_t size) { return Bytes(W(address), W(address) + size); }
Bytes WorkRam() { return Read(0x02000000, kEmuWorkRamSize); }

// A recognisable pattern for each place.
void Fill(uint32_t address, uint32_t size, uint8_t seed) {
    // Byte i is seed + 7i, cut to 8 bits. Because 7 is odd the pattern repeats only after 256
    // bytes, and two fills of one place with different seeds differ in every byte, so a byte left
    // unrestored shows up.
    for (uint32_t i = 0; i < size; ++i) W(address)[i] = static_cast<uint8_t>(seed + i * 7);
}

// The tests' own sum, kept apart from AppSaveSum16 so that the stored values are checked
// independently. The condition i + 2 < size skips the two sum bytes without the unsigned underflow
// that size - 2 would give for sizes below 2.
uint16_t Sum(const uint8_t* p, uint32_t size) {
    uint32_t s = 0;
    for (uint32_t i = 0; i + 2 < size; ++i) s += p[i];
    return static_cast<uint16_t>(s);
}
// The sum sits in the last two bytes of a block, low byte first.
uint16_t Stored(const uint8_t* p, uint32_t size) { return static_cast<uint16_t>(p[size - 2] | p[size - 1] << 8); }

// Rows are packed back to back in table order with no padding, so a row's place in the block is
// the total size of the rows before it: row 3 starts at 2560 + 1024 + 1024 = 4608 and row 6 at
// 4660. Inserting or resizing a row moves everything after it.
struct Row {
    uint32_t address;  // 0 for host rows
    uint32_t size;
};
// The quick-save rows as the format lists them.
const Row kRows[23] = {
    {0x02001600, 2560}, {0x02039000, 1024}, {0x02039800, 1024}, {0x0200021F, 1}, {0x02000744, 1},
    {0x02001127, 50},   {0x02001300, 16},   {0, 4},             {0, 16},         {0x02030B80, 512},
    {0, 1},             {0x02000541, 6},    {0x0200074A, 1},    {0x0200077B, 1}, {0x0200078B, 1},
    {0x02001DC9, 2},    {0x0200078F, 1},    {0x0200055D, 1},    {0x02007200, 512}, {0x02007400, 512},
    {0x02000594, 144},  {0x020000E5, 5},    {0x02000867, 1968},
};

// Gives each test its own storage folder and a known state. The emulated RAM, sound state,
// parameter record and container are shared globals, so anything SetUp does not reset can leak
// from one test into the next.
class SavePackingTest : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox_ = std::make_unique<StoreSandbox>("save_packing");
        // A fatal failure here makes GoogleTest skip the test body, so no test runs without its
        // sandbox.
        ASSERT_TRUE(sandbox_->Ok());
        dir_ = sandbox_->Folder();
        SaveDeviceKind = 1;
        // Several tests compare the whole work RAM or expect untouched bytes to be 0, so it has to
        // start zeroed.
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        std::memset(SndMusicState, 0, sizeof SndMusicState);
        std::memset(SndLoopingEffectList, 0, sizeof SndLoopingEffectList);
        NFldSnapshotEnable = 0;
        cMobileAdditionalParam::GetInstance()->Reset();
        SaveContainer& c = SaveContainer::Instance();
        c.nextCopy = 0;
        c.Reset(false);
        AppResetSaveState();
        PendingReset();
    }
    void TearDown() override {
        // Pending calls are reset while the sandbox still exists; only then is the sandbox
        // destroyed.
        PendingReset();
        sandbox_.reset();
    }

    // A running game: every saved place holds its own pattern, the parameter record a
    // name and settings of its own.
    static void PlayALittle() {
        // The game block is filled to its end, sum bytes included, since saving overwrites them.
        // The first extension block is filled only to 1020, leaving room for the two mark bytes
        // and the sum; the second has no mark and is filled to 1022.
        Fill(0x02001600, 2560, 0x11);
        Fill(0x02039000, 1020, 0x22);
        Fill(0x02039800, 1022, 0x33);
        // These 24 bytes and the 3 below lie outside the three saved blocks. They reach a slot
        // only because saving first copies them into the game block.
        Fill(0x02001188, 24, 0x44);
        Fill(0x0200021B, 3, 0x55);
        MobileNameView& names = cMobileAdditionalParam::GetInstance()->Names();
        names.SetName(0, "Mirelle", 27);
        cMobileAdditionalParam::GetInstance()->Options().SetMusicVolume(2);
    }

    // Copies the whole parameter record, so it can be compared after the live one has been reset
    // or reloaded.
    static Bytes Params() {
        const uint8_t* r = cMobileAdditionalParam::GetInstance()->Record();
        return Bytes(r, r + kParamRecordSize);
    }

    static uint8_t* Slot(int n) { return SaveContainer::Instance().Slot(n); }
    // The quick-save block follows a 16-byte header in the global area. It is 9216 bytes long, so
    // the parameter record comes after it at 16 + 9216 = 9232.
    static uint8_t* GlobalBlock() { return SaveContainer::Instance().Global() + 16; }

    // Held by pointer so that TearDown can choose the moment the sandbox is destroyed.
    std::unique_ptr<StoreSandbox> sandbox_;
    std::string dir_;
};

// ---- sums, marks and small operations ---------------------------------------------

TEST_F(SavePackingTest, SumsLeaveOutTheirOwnTwoBytes) {
    // 0xFF + 0xFF + 0x01 + 0x00 = 0x1FF; the two 0x99 bytes stand where the sum would be and must
    // not count.
    uint8_t block[6] = {0xFF, 0xFF, 0x01, 0x00, 0x99, 0x99};
    EXPECT_EQ(AppSaveSum16(block, 6), 0x01FF);
    std::vector<uint8_t> big(1024, 0xFF);
    // 1022 * 255 = 260610 does not fit in 16 bits; what remains is 64002.
    EXPECT_EQ(AppSaveSum16(big.data(), 1024), static_cast<uint16_t>(1022 * 255));
    // A block shorter than its own sum field adds up to 0 and must not wrap round into a huge
    // length.
    EXPECT_EQ(AppSaveSum16(block, 1), 0);
}

TEST_F(SavePackingTest, InventoryKeepsTheNinthItemBitInTheCount) {
    // 300 is 256 + 44, so the item byte holds 44 and the ninth bit goes into the top bit of the
    // count byte, next to the count of 12. Item bytes start at offset 16 and count bytes at 304,
    // which leaves room for 288 entries.
    AppSetInventoryEntry(5, 300, 12);
    EXPECT_EQ(EmuMapRead8(0x02039000 + 16 + 5), 44);
    EXPECT_EQ(EmuMapRead8(0x02039000 + 304 + 5), 0x80 | 12);
    EXPECT_EQ(AppGetInventoryItem(5), 300);
    EXPECT_EQ(AppGetInventoryCount(5), 12);
    // 287 is the last valid index. 200 is 0xC8, and if its top bit were stored as it is, item 7
    // would read back as 263.
    AppSetInventoryEntry(287, 7, 200);  // a count beyond 7 bits must not turn into bit 8
    EXPECT_EQ(AppGetInventoryItem(287), 7);

    const Bytes before = WorkRam();
    // Index 288 would put its item byte on the count byte of entry 0 (16 + 288 = 304), so an
    // out-of-range write has to be dropped, and reads out of range give 0.
    AppSetInventoryEntry(288, 1, 1);
    AppSetInventoryEntry(-1, 1, 1);
    EXPECT_EQ(WorkRam(), before);
    EXPECT_EQ(AppGetInventoryItem(288), 0);
    EXPECT_EQ(AppGetInventoryCount(-1), 0);
}

TEST_F(SavePackingTest, SramFlagsAreBitsOfTheFirstBlock) {
    // Flag 9 is bit 1 of byte 1, as 9 = 8 * 1 + 1. Negative numbers and numbers far past the block
    // read as 0.
    EmuMapWrite8(0x02039001, 0x02);
    EXPECT_EQ(AppTestSramFlag(9), 1);
    EXPECT_EQ(AppTestSramFlag(8), 0);
    EXPECT_EQ(AppTestSramFlag(-1), 0);
    EXPECT_EQ(AppTestSramFlag(1 << 20), 0);
}

TEST_F(SavePackingTest, ExtensionBlocksBackUpRestoreAndClear) {
    PlayALittle();
    // Each backup lies 0x400 above its block.
    AppBackupSramBlocks();
    EXPECT_EQ(Read(0x02039400, 1024), Read(0x02039000, 1024));
    EXPECT_EQ(Read(0x02039C00, 1024), Read(0x02039800, 1024));
    const Bytes ext1 = Read(0x02039000, 1024);
    Fill(0x02039000, 1024, 0x99);
    AppRestoreSramBlocks();
    EXPECT_EQ(Read(0x02039000, 1024), ext1);

    // Byte 9 of the first extension block survives the clear. Here it holds 0x61 (0x22 + 9 * 7),
    // so a value kept can be told from one cleared.
    const uint8_t keep = EmuMapRead8(0x02039009);
    AppClearSramBlocks();
    EXPECT_EQ(EmuMapRead8(0x02039009), keep);
    // With the surviving byte zeroed by hand, one comparison can cover both blocks and both
    // backups, 0x1000 bytes in all.
    EmuMapWrite8(0x02039009, 0);
    EXPECT_EQ(Read(0x02039000, 0x1000), Bytes(0x1000, 0));
    EXPECT_STREQ(cMobileAdditionalParam::GetInstance()->Names().GetName(0), "");  // record reset
}

TEST_F(SavePackingTest, FlagAreaObjectsAndTimersCopies) {
    Fill(0x02001E40, 288, 0x10);
    AppCopyFlagArea();
    const Bytes flags = Read(0x02001E40, 288);
    std::memset(W(0x02001E40), 0, 288);
    AppRestoreFlagArea();
    EXPECT_EQ(Read(0x02001E40, 288), flags);
    // The byte just past the 288-byte area was 0 before the restore, so a copy that ran too far
    // would change it.
    EXPECT_EQ(EmuMapRead8(0x02001E40 + 288), 0);

    // 1968 bytes are 48 object records of 41 bytes. The snapshot goes to a host array, outside the
    // work RAM.
    Fill(0x02000867, 1968, 0x20);
    AppSnapshotSaveRam();
    EXPECT_EQ(Bytes(SaveObjectSnapshot, SaveObjectSnapshot + 1968), Read(0x02000867, 1968));

    // Fills 30 bytes although only 24 are cleared, so that the byte after the block can show the
    // clear stopped in time.
    Fill(0x02001188, 30, 0x30);
    AppClearTimerBlock();
    EXPECT_EQ(Read(0x02001188, 24), Bytes(24, 0));
    EXPECT_NE(EmuMapRead8(0x02001188 + 24), 0);
}

TEST_F(SavePackingTest, VolumesComeFromTheLiveRecord) {
    MobileOptionView& options = cMobileAdditionalParam::GetInstance()->Options();
    options.SetMusicVolume(2);
    options.SetEffectVolume(1);
    // -1 is no level the record can produce, so it shows that both volumes were really set.
    // Setting 2 becomes about 0.333 and setting 1 becomes 0.
    SndSetMusicVolume(-1.0f);
    SndSetEffectVolume(-1.0f);
    SaveApplyVolumes();
    EXPECT_NEAR(SndGetMusicVolume(), 0.333f, 0.001f);
    EXPECT_EQ(SndGetEffectVolume(), 0.0f);
}

// A member's record takes the character's party byte whole (party bits and the in-use
// bit 6 alike) and the leader's facing; other parties' records are left alone.
TEST_F(SavePackingTest, PartyObjectsTakeTheirPartyBytesAndTheLeadersFacing) {
    EmuMapWrite8(0x02001CF5, 2);               // current party
    EmuMapWrite8(0x02001850 + 1, 0x42);        // party 2 (bits 0-2), in use
    EmuMapWrite8(0x02001850 + 3, 0x02);
    EmuMapWrite8(0x02001850 + 4, 0x03);        // another party
    // The leader is stored as a byte offset into the records, 41 * 3 = 123, not as an index. Byte
    // 0 of a record is its party byte and byte 16 its facing.
    EmuMapWrite16(0x02000803, 41 * 3);         // the leader is record 3
    EmuMapWrite8(0x02000867 + 41 * 3 + 16, 6); // its facing
    AppFixPartyObjects();
    EXPECT_EQ(EmuMapRead8(0x02000867 + 41 * 1), 0x42);
    EXPECT_EQ(EmuMapRead8(0x02000867 + 41 * 1 + 16), 6);
    EXPECT_EQ(EmuMapRead8(0x02000867 + 41 * 3), 2);
    EXPECT_EQ(EmuMapRead8(0x02000867 + 41 * 4), 0);
    EXPECT_EQ(EmuMapRead8(0x02000867 + 41 * 4 + 16), 0);
}

// ---- slots ------------------------------------------------------------------------------

TEST_F(SavePackingTest, SlotRoundTripsWorkRamAndTheParameterRecord) {
    PlayALittle();
    // Taken before the save, to be compared first with the slot's copy and later with the reloaded
    // record.
    const Bytes params = Params();
    ASSERT_EQ(AppSaveGameToSlot(2), 0);

    // The slot holds the blocks with their sums and marks, the record, a good CRC.
    const Bytes game = Read(0x02001600, 2560), ext1 = Read(0x02039000, 1024), ext2 = Read(0x02039800, 1024);
    // Both copies land inside the game block, which spans 0x02001600 to 0x02001FFF, so they are
    // covered by its sum.
    EXPECT_EQ(Read(0x02001863, 3), Read(0x0200021B, 3));
    EXPECT_EQ(Read(0x02001FA8, 24), Read(0x02001188, 24));
    // The game block stores the plain sum, while both extension blocks store the sum plus 1. An
    // extension block of zeros therefore needs a stored 1, not 0.
    EXPECT_EQ(Stored(game.data(), 2560), Sum(game.data(), 2560));
    EXPECT_EQ(ext1[1020], 'G');
    EXPECT_EQ(ext1[1021], 'M');
    EXPECT_EQ(Stored(ext1.data(), 1024), static_cast<uint16_t>(Sum(ext1.data(), 1024) + 1));
    EXPECT_EQ(Stored(ext2.data(), 1024), static_cast<uint16_t>(Sum(ext2.data(), 1024) + 1));
    // The slot layout is a 16-byte header, the game block at 16, the extension blocks at 2576 and
    // 3600, and the parameter record at 4624.
    EXPECT_EQ(Bytes(Slot(2) + 16, Slot(2) + 16 + 2560), game);
    EXPECT_EQ(Bytes(Slot(2) + 2576, Slot(2) + 2576 + 1024), ext1);
    EXPECT_EQ(Bytes(Slot(2) + 3600, Slot(2) + 3600 + 1024), ext2);
    EXPECT_EQ(Bytes(Slot(2) + 4624, Slot(2) + 4624 + kParamRecordSize), params);
    // The CRC covers the 20992 bytes after the header and is stored in the header's first four
    // bytes. Any test that edits a slot must renew it unless a bad CRC is what it wants.
    uint32_t crc = static_cast<uint32_t>(crc32(0, Slot(2) + 16, 20992));
    EXPECT_EQ(std::memcmp(Slot(2), &crc, 4), 0);
    EXPECT_EQ(SaveCheckSlot(2), 0);
    // The last-slot byte counts from 1, so slot 2 is stored as 3 and 0 is left to mean no slot.
    // The marker block repeats the number at byte 16.
    EXPECT_EQ(EmuMapRead8(0x0200021F), 3);
    const uint8_t* marker = SaveContainer::Instance().Image() + 36;
    EXPECT_EQ(marker[16], 3);
    const uint8_t magic[8] = {0x1B, 0xE4, 0x1B, 0xE4, 0x1B, 0xE4, 0x1B, 0xE4};
    EXPECT_EQ(std::memcmp(marker + 24, magic, 8), 0);
    EXPECT_TRUE(fs::exists(fs::path(dir_) / "data"));

    // Later the game has moved on; loading slot 2 brings everything back.
    Fill(0x02001600, 2560, 0x77);
    SndSetMusicVolume(-1.0f);  // the load applies the record's volumes
    // 2048 bytes cover the first extension block and its backup, so the old contents cannot come
    // back from the backup.
    Fill(0x02039000, 2048, 0x78);
    Fill(0x02039800, 1024, 0x79);
    Fill(0x02001188, 24, 0x7A);
    Fill(0x0200021B, 3, 0x7B);
    EmuMapWrite8(0x0200021F, 0);
    cMobileAdditionalParam::GetInstance()->Reset();
    // The load request is the slot index counted from 0, unlike the last-slot byte. A successful
    // load leaves 0xFF here.
    EmuMapWrite8(0x02000205, 2);
    PendingReset();
    // Opens the menu's view of the game data, so that the PeekByte check at the end can show that
    // the load released it.
    ASSERT_NE(MenuGameData::Get(), nullptr);
    AppLoadGameFromSlot();
    EXPECT_EQ(Read(0x02001600, 2560), game);
    EXPECT_EQ(Read(0x02039000, 1024), ext1);
    EXPECT_EQ(Read(0x02039800, 1024), ext2);
    EXPECT_EQ(Read(0x02001188, 24), Read(0x02001FA8, 24));
    EXPECT_EQ(Read(0x0200021B, 3), Read(0x02001863, 3));
    EXPECT_EQ(Params(), params);
    EXPECT_EQ(EmuMapRead8(0x0200021F), 3);
    EXPECT_EQ(EmuMapRead8(0x02000205), 0xFF);
    EXPECT_EQ(SaveLastSlot, 3);
    EXPECT_EQ(SaveBlocksValid, 1);
    EXPECT_GE(SndGetMusicVolume(), 0.0f);  // the record's volumes applied
    EXPECT_EQ(MenuGameData::PeekByte(776), -1) << "the view is released";
}

TEST_F(SavePackingTest, SaveToAnUnknownSlotChangesNothing) {
    PlayALittle();
    const Bytes ram = WorkRam();
    const Bytes image(SaveContainer::Instance().Image(), SaveContainer::Instance().Image() + save::kImageSize);
    // Valid slots are 0 to 4; any other number returns 2 before RAM, image or last slot is
    // touched.
    EXPECT_EQ(AppSaveGameToSlot(5), 2);
    EXPECT_EQ(AppSaveGameToSlot(-1), 2);
    EXPECT_EQ(WorkRam(), ram);
    EXPECT_EQ(Bytes(SaveContainer::Instance().Image(), SaveContainer::Instance().Image() + save::kImageSize), image);
    EXPECT_EQ(SaveLastSlot, 0);

    // Without a slot the first extension block cannot be stored, and then the second is
    // neither stored nor summed.
    const uint16_t wrongSum = static_cast<uint16_t>(~(AppSaveSum16(W(0x02039800), 1024) + 1));
    // The bitwise complement of the right sum can never equal it. Had the second block been summed
    // after all, these two bytes would change and the comparison below would fail.
    W(0x02039800)[1022] = static_cast<uint8_t>(wrongSum);
    W(0x02039800)[1023] = static_cast<uint8_t>(wrongSum >> 8);
    const Bytes ext2 = Read(0x02039800, 1024);
    AppStoreSramBlocks();
    EXPECT_EQ(Read(0x02039800, 1024), ext2);
    EXPECT_EQ(Bytes(SaveContainer::Instance().Image(), SaveContainer::Instance().Image() + save::kImageSize), image);
}

TEST_F(SavePackingTest, DamagedSlotIsRefusedWholeAndTheGameStaysAsItWas) {
    PlayALittle();
    ASSERT_EQ(AppSaveGameToSlot(1), 0);
    const Bytes saved(Slot(1), Slot(1) + save::kSlotSize);

    struct Case {
        const char* what;
        uint32_t slotOffset;  // a byte of the slot to change
        bool fixCrc;          // keep the container's CRC good, so only the game's sums see it
    };
    // Offsets 16 + 2559 and 3600 + 1023 are the high bytes of the stored sums. The last case
    // damages the same byte as the first but leaves the CRC stale, so there the container's own
    // check can refuse the slot as well.
    const Case cases[] = {
        {"game block byte", 16 + 100, true},
        {"game block sum", 16 + 2559, true},
        {"first extension block", 2576 + 5, true},
        {"second extension block", 3600 + 500, true},
        {"second extension sum", 3600 + 1023, true},
        {"slot CRC", 16 + 100, false},
    };
    for (const Case& c : cases) {
        // Starts each case from the good slot, CRC included, so that damage does not add up.
        std::memcpy(Slot(1), saved.data(), saved.size());
        // XOR with a nonzero value is sure to change the byte, and a change in one data byte is
        // too small to vanish in the 16-bit sum.
        Slot(1)[c.slotOffset] ^= 0x5A;
        if (c.fixCrc) SaveContainer::Instance().UpdateSlotCrc(1);

        Fill(0x02001600, 2560, 0x90);
        SndSetMusicVolume(-1.0f);
        Fill(0x02039000, 2048, 0x91);
        Fill(0x02001188, 24, 0x92);
        cMobileAdditionalParam::GetInstance()->Names().SetName(0, "Running", 27);
        EmuMapWrite8(0x0200021F, 9);
        EmuMapWrite8(0x02000205, 1);
        SaveLastSlot = 7;
        const Bytes params = Params();
        // Taken after all the setup, because the comparison allows only the two request bytes to
        // differ. A refused load leaves the request at 0, where a successful one leaves 0xFF.
        Bytes ram = WorkRam();

        AppLoadGameFromSlot();
        ram[0x21F] = 0;  // the request and last-slot bytes are cleared first, as always
        ram[0x205] = 0;
        EXPECT_EQ(WorkRam(), ram) << c.what;
        EXPECT_EQ(Params(), params) << c.what;
        EXPECT_EQ(SaveLastSlot, 7) << c.what;
        EXPECT_EQ(SndGetMusicVolume(), -1.0f) << c.what;  // no volumes applied
    }
}

TEST_F(SavePackingTest, LoadRequestBeyondTheSlotsOnlyClearsTheRequest) {
    PlayALittle();
    // 5 is the first number past the last slot, 4.
    EmuMapWrite8(0x02000205, 5);
    EmuMapWrite8(0x0200021F, 2);
    Bytes ram = WorkRam();
    AppLoadGameFromSlot();
    ram[0x205] = 0;
    ram[0x21F] = 0;
    EXPECT_EQ(WorkRam(), ram);
}

TEST_F(SavePackingTest, FieldLoadSeedsTheFieldBytesFromTheFrameCounter) {
    EmuFrameCounter = 250;
    // 9 names no slot, so slot data cannot supply the bytes checked below. The RAM started zeroed,
    // which means the 7s were written by the call itself.
    EmuMapWrite8(0x02000205, 9);
    AppLoadGameForField();
    for (uint32_t a : {0x02001F6Du, 0x02001FA1u, 0x02001FA3u, 0x02001FA5u}) EXPECT_EQ(EmuMapRead8(a), 7) << std::hex << a;
    EXPECT_EQ(EmuMapRead8(0x02001FA6), 0);
    // SetUp does not reset the frame counter, so it is put back here for the tests that follow.
    EmuFrameCounter = 0;
}

TEST_F(SavePackingTest, SlotReadersTellEmptyValidAndDamaged) {
    // 3584 is 2560 + 1024: the reader returns the game block and the first extension block joined
    // together. The second extension block has a reader of its own.
    std::vector<uint8_t> buffer(3584, 0xEE);
    EXPECT_EQ(AppReadSlotImage(0, buffer.data()), 0);  // a cleared slot
    PlayALittle();
    ASSERT_EQ(AppSaveGameToSlot(0), 0);
    EXPECT_EQ(AppReadSlotImage(0, buffer.data()), 1);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 2560), Read(0x02001600, 2560));
    EXPECT_EQ(Bytes(buffer.begin() + 2560, buffer.end()), Read(0x02039000, 1024));
    EXPECT_EQ(AppValidateSlot(0), 1);
    Bytes record(kParamRecordSize);
    EXPECT_EQ(AppReadSlotParams(0, buffer.data(), record.data(), kParamRecordSize), 1);
    EXPECT_EQ(record, Params());
    // A buffer too small for the record gives -1, while an empty slot gives 0, so callers can tell
    // the two apart.
    EXPECT_EQ(AppReadSlotParams(0, buffer.data(), record.data(), 100), -1);  // too short
    EXPECT_EQ(AppReadSlotParams(3, buffer.data(), record.data(), kParamRecordSize), 0);
    std::vector<uint8_t> ext(1024);
    EXPECT_EQ(AppReadSlotExtension(0, ext.data()), 1);
    EXPECT_EQ(ext, Read(0x02039800, 1024));
    EXPECT_EQ(AppReadSlotExtension(3, ext.data()), 0);

    Slot(0)[16 + 10] ^= 1;  // game block without a matching sum
    // Renewing the CRC lets the container accept the slot, which leaves the game's own sum as the
    // check that fails.
    SaveContainer::Instance().UpdateSlotCrc(0);
    EXPECT_EQ(AppReadSlotImage(0, buffer.data()), -1);
    EXPECT_EQ(AppValidateSlot(0), -1);
    // Undoes the first change, so that the next refusal comes from the extension block alone.
    Slot(0)[16 + 10] ^= 1;
    Slot(0)[2576 + 10] ^= 1;  // first extension block without a matching sum
    SaveContainer::Instance().UpdateSlotCrc(0);
    EXPECT_EQ(AppReadSlotImage(0, buffer.data()), -1);
    Slot(0)[2576 + 10] ^= 1;
    Slot(0)[100] ^= 1;  // bad slot CRC
    EXPECT_EQ(AppReadSlotImage(0, buffer.data()), -1);
    EXPECT_EQ(AppReadSlotImage(5, buffer.data()), -1);
    EXPECT_EQ(AppValidateSlot(-1), -1);
}

TEST_F(SavePackingTest, ScanReportsSlotsOnlyWithTheMagicWords) {
    PlayALittle();
    // Saving stores the live block, so slot 3 keeps byte 10 as 1 while slot 1, saved after the
    // reset below, keeps 0. This is where the 0x10 in the expected result comes from; it is gone
    // once slots 1 and 3 are cleared.
    EmuMapWrite8(0x02039000 + 10, 1);
    ASSERT_EQ(AppSaveGameToSlot(3), 0);
    EmuMapWrite8(0x02039000 + 10, 0);
    ASSERT_EQ(AppSaveGameToSlot(1), 0);
    EXPECT_EQ(AppScanSaveSlots(), 0);
    EXPECT_EQ(EmuMapRead8(0x02000201), 0x0D | 0x10);
    EXPECT_EQ(SaveGlobalState, 0);

    // Without the magic words nothing counts, whatever the slots hold.
    uint8_t marker[32] = {};
    // A last-slot number without magic words must not be enough to make the slots count.
    marker[16] = 2;
    SavePutMarkerBlock(marker, 32);
    // Junk in the copy shows that the scan overwrites it with zeros when the marker is not
    // recognised.
    std::memset(SaveMarkerCopy, 0x66, 32);
    EXPECT_EQ(AppScanSaveSlots(), 0);
    EXPECT_EQ(EmuMapRead8(0x02000201), 0);
    EXPECT_EQ(Bytes(SaveMarkerCopy, SaveMarkerCopy + 32), Bytes(32, 0));

    // One magic word is enough; a quick save sets bit 1.
    AppSaveGlobalData(2);
    // Bytes 26 and 27 are the second of the four magic words at 24 to 31, so the match need not be
    // the first word.
    marker[26] = 0x1B;
    marker[27] = 0xE4;
    SavePutMarkerBlock(marker, 32);
    EXPECT_EQ(AppScanSaveSlots(), 1);
    EXPECT_EQ(SaveGlobalState, 1);
    EXPECT_EQ(EmuMapRead8(0x02000201), 0x0D | 0x10 | 0x02);
    // The global CRC is not renewed, so the quick save now counts as damaged: the scan returns -1
    // and the state becomes 255. Clearing the area brings both back to 0.
    SaveContainer::Instance().Global()[100] ^= 1;  // damaged quick save
    EXPECT_EQ(AppScanSaveSlots(), -1);
    EXPECT_EQ(SaveGlobalState, 255);
    EXPECT_EQ(AppCheckGlobalSave(), -1);
    EXPECT_EQ(AppClearGlobalSave(), 0);
    EXPECT_EQ(AppCheckGlobalSave(), 0);
    EXPECT_EQ(SaveGlobalState, 0);

    // A damaged slot is reported as one that exists.
    AppClearSaveSlot(1);
    AppClearSaveSlot(3);
    // Slot 2 was not saved to in this test; one changed byte is enough to turn an empty slot into
    // a damaged one.
    SaveContainer::Instance().Slot(2)[100] ^= 1;
    EXPECT_EQ(AppScanSaveSlots(), 0);
    EXPECT_EQ(EmuMapRead8(0x02000201), 0x0D);
}

TEST_F(SavePackingTest, LastSlotInfoTakesByte9OfTheLastSlot) {
    PlayALittle();
    EmuMapWrite8(0x02039009, 0x42);
    ASSERT_EQ(AppSaveGameToSlot(4), 0);
    // Zeroes the live byte, so the 0x42 found afterwards can only have come from slot 4.
    EmuMapWrite8(0x02039009, 0);
    AppLoadLastSlotInfo();
    EXPECT_EQ(EmuMapRead8(0x02039009), 0x42);

    AppClearSaveSlot(4);
    AppLoadLastSlotInfo();
    // With the last slot empty there is nothing to read, and the byte falls back to 1.
    EXPECT_EQ(EmuMapRead8(0x02039009), 1);
}

TEST_F(SavePackingTest, ResetStateClearsTheStagingAndRenewsAForeignImage) {
    SaveLoadPending = 1;
    SaveQuickSaved = 1;
    SaveLastSlot = 2;
    SaveGlobalState = 255;
    SaveMarkerCopy[3] = 1;
    // Replaces the 32-byte title, so the image is no longer recognised and has to be created anew
    // and written to the store.
    std::memcpy(SaveContainer::Instance().Image(), "SOMETHING ELSE ENTIRELY.........", 32);
    AppResetSaveState();
    EXPECT_EQ(SaveLoadPending + SaveQuickSaved + SaveLastSlot + SaveGlobalState + SaveMarkerCopy[3], 0);
    EXPECT_EQ(std::memcmp(SaveContainer::Instance().Image(), save::kTitle, 32), 0);
    EXPECT_TRUE(fs::exists(fs::path(dir_) / "data"));
}

// ---- quick save -------------------------------------------------------------------------

class QuickSaveTest : public SavePackingTest {
protected:
    // Every row holds its own pattern; the zero page differs from its backup.
    static void FillRows() {
        PlayALittle();
        // Rows 0 to 2 keep the patterns from PlayALittle and rows without an address are set
        // below. Row 3, the last-slot byte, becomes 0x23, which names no valid slot; the town load
        // test relies on that.
        for (int r = 0; r < 23; ++r)
            if (kRows[r].address != 0 && r > 2) Fill(kRows[r].address, kRows[r].size, static_cast<uint8_t>(0x20 + r));
        for (int i = 0; i < 4; ++i) SndMusicState[i] = static_cast<uint8_t>(0xA0 + i);
        // Both bytes of each entry are nonzero, from 0x0301 to 0x1808, so a lost or misplaced byte
        // is noticed.
        for (int i = 0; i < 8; ++i) SndLoopingEffectList[i] = static_cast<uint16_t>(0x0301 * (i + 1));
        NFldSnapshotEnable = 1;
        Fill(0x020012E5, 5, 0xC0);  // the zero page's backup of row 21
        EmuMapWrite16(0x02001F64, 0x0400 | 57);  // map 57 (bits above the tenth ignored)
    }

    // Party 1 is current and holds character 2 alone.
    static void PutCharacter2InTheParty() {
        // 0x41 is party 1 with the in-use bit 6 set; 0x40 is in use but in party 0. These bytes
        // lie inside the game block, so they are saved and restored with row 0.
        EmuMapWrite8(0x02001CF5, 1);
        for (int i = 0; i < 16; ++i) EmuMapWrite8(0x02001850 + i, i == 2 ? 0x41 : 0x40);
    }

    // Where a row's bytes are packed from.
    static Bytes RowSource(int r) {
        // Rows 7, 8 and 10 live in host variables. Row 21 is read from the zero page's backup at
        // 0x02001200, not from the live page. Call this after the save, since saving itself
        // changes the game block.
        switch (r) {
            case 7: return Bytes(SndMusicState, SndMusicState + 4);
            case 8: return Bytes(reinterpret_cast<uint8_t*>(SndLoopingEffectList), reinterpret_cast<uint8_t*>(SndLoopingEffectList) + 16);
            case 10: return Bytes{NFldSnapshotEnable};
            case 21: return Read(0x020012E5, 5);
            default: return Read(kRows[r].address, kRows[r].size);
        }
    }

    static void ExpectBlockHoldsRows(const uint8_t* block, bool zeroedHead) {
        uint32_t pos = 0;
        for (int r = 0; r < 23; ++r) {
            Bytes expected = RowSource(r);
            // The field and world map saves store the first two bytes of row 21 as 0, while the
            // menu quick save keeps them.
            if (r == 21 && zeroedHead) expected[0] = expected[1] = 0;
            EXPECT_EQ(Bytes(block + pos, block + pos + kRows[r].size), expected) << "row " << r;
            pos += kRows[r].size;
        }
        // The 23 rows fill 8363 bytes. The rest up to the sum at 9214 must be zero, and the stored
        // sum is the byte sum plus 11, so a block of zeros does not match its own sum.
        EXPECT_EQ(pos, 8363u);
        EXPECT_EQ(Bytes(block + pos, block + 9214), Bytes(9214 - pos, 0));
        EXPECT_EQ(Stored(block, 9216), static_cast<uint16_t>(Sum(block, 9216) + 11));
    }
};

TEST_F(QuickSaveTest, FieldSavePacksTheRowsAroundTheZeroPageSave) {
    FillRows();
    EXPECT_EQ(AppSaveGlobalData(0), 0);
    ExpectBlockHoldsRows(GlobalBlock(), true);
    // The block is built in a staging buffer, which must equal what reached the container.
    EXPECT_EQ(Bytes(SaveGlobalStaging, SaveGlobalStaging + 9216), Bytes(GlobalBlock(), GlobalBlock() + 9216));
    EXPECT_EQ(SaveCheckGlobal(), 0);
    EXPECT_EQ(Bytes(SaveContainer::Instance().Global() + 9232, SaveContainer::Instance().Global() + 9232 + kParamRecordSize), Params());
    // The field's own places are kept in the game block before packing.
    EXPECT_EQ(EmuMapRead8(0x02001F66), EmuMapRead8(0x02000541));
    EXPECT_EQ(EmuMapRead16(0x02001FC0), EmuMapRead16(0x020000AF));
    EXPECT_EQ(EmuMapRead16(0x02001FA6), EmuMapRead16(0x02000803));
    // The zero page was kept aside around the packing.
    EXPECT_EQ(Read(0x02001200, 256), Read(0x02000000, 256));
}

TEST_F(QuickSaveTest, WorldMapSaveSkipsTheFieldPreparation) {
    FillRows();
    Fill(0x02000867, 1968, 0x05);
    AppSnapshotSaveRam();
    Fill(0x02000867, 1968, 0x06);  // kind 1 packs the snapshot instead of the live records
    EXPECT_EQ(AppSaveGlobalData(1), 0);
    // Row 22 is the last row, so it occupies the final 1968 bytes of the 8363.
    EXPECT_EQ(Bytes(GlobalBlock() + 8363 - 1968, GlobalBlock() + 8363), Bytes(SaveObjectSnapshot, SaveObjectSnapshot + 1968));
    EXPECT_EQ(AppSaveGlobalData(2), 0);
    ExpectBlockHoldsRows(GlobalBlock(), true);
}

TEST_F(QuickSaveTest, MenuQuickSaveSumsTheZeroPageRowAndClearsTheSoundCommand) {
    FillRows();
    Fill(0x0203A000, 9216, 0xA5);  // an older block in the work area: its tail must not stay
    // Packing clears the sound command, so its bytes are kept here and put back later for the row
    // comparison.
    const Bytes soundCommand = Read(0x02001300, 16);
    EXPECT_EQ(AppPackGlobalData(), 0);
    EXPECT_EQ(SaveQuickSaved, 1);
    EXPECT_EQ(Read(0x02001300, 16), Bytes(16, 0));
    Fill(0x02001300, 16, 0);  // compare against the row as it was packed
    std::memcpy(W(0x02001300), soundCommand.data(), 16);
    ExpectBlockHoldsRows(W(0x0203A000), false);
    EXPECT_EQ(Read(0x0203A000, 9216), Bytes(GlobalBlock(), GlobalBlock() + 9216));
}

TEST_F(QuickSaveTest, TownLoadRestoresInTwoPhases) {
    FillRows();
    PutCharacter2InTheParty();
    const Bytes params = Params();
    ASSERT_EQ(AppSaveGlobalData(0), 0);
    const Bytes block(GlobalBlock(), GlobalBlock() + 9216);
    std::vector<Bytes> rows;
    // Collected after the save, because saving updates places inside the game block. Row 21 is
    // then taken from the block itself, where its first two bytes were zeroed.
    for (int r = 0; r < 23; ++r) rows.push_back(RowSource(r));
    rows[21] = Bytes(block.begin() + 8363 - 1968 - 5, block.begin() + 8363 - 1968);

    // The game moves on, then the player loads the quick save.
    for (int r = 3; r < 23; ++r)
        if (kRows[r].address != 0) Fill(kRows[r].address, kRows[r].size, static_cast<uint8_t>(0x60 + r));
    Fill(0x02001600, 2560, 0x61);
    // The fill above overwrote the party bytes, so the party is set up again.
    PutCharacter2InTheParty();
    Fill(0x02039000, 2048, 0x62);
    std::memset(SndMusicState, 0, 4);
    NFldSnapshotEnable = 0;
    cMobileAdditionalParam::GetInstance()->Reset();
    EmuMapWrite8(0x0200021F, 0);

    // The first phase restores rows 0 to 5 and the parameter record at once. The remaining 8363 -
    // 4660 = 3703 bytes wait at 0x02026500, and SaveLoadPending tells the apply steps that there
    // is work left.
    ASSERT_EQ(AppLoadGlobalData(), 0);
    for (int r : {0, 1, 2, 4, 5}) EXPECT_EQ(Read(kRows[r].address, kRows[r].size), rows[r]) << r;
    EXPECT_EQ(EmuMapRead8(0x0200021F), 0);  // restored, then dropped: it names no valid slot
    EXPECT_EQ(Params(), params);
    EXPECT_EQ(SaveLoadPending, 1);
    EXPECT_EQ(Read(0x02026500, 3703), Bytes(block.begin() + 4660, block.begin() + 8363));
    EXPECT_EQ(Read(0x0203A000, 9216), block);
    // Rows 6-22 wait for the map loader.
    EXPECT_NE(Read(0x02007200, 512), rows[18]);

    // The apply steps each take their own part of the staged rows: the music step rows 6 and 7,
    // step C rows 9 to 11, step A rows 12 to 21 and part of 22. Step A also ends the phase, so it
    // has to come last.
    AppApplyLoadedMusic();
    EXPECT_EQ(Read(0x02001300, 16), rows[6]);
    EXPECT_EQ(Bytes(SndMusicState, SndMusicState + 4), rows[7]);
    AppApplyLoadedDataC();
    EXPECT_EQ(NFldSnapshotEnable, 1);
    EXPECT_EQ(Read(0x02030B80, 512), rows[9]);
    EXPECT_EQ(Read(0x02000541, 6), rows[11]);

    const Bytes objectsBefore = Read(0x02000867, 1968);
    AppApplyLoadedDataA();
    EXPECT_EQ(SaveLoadPending, 0);
    for (int r = 12; r <= 20; ++r) EXPECT_EQ(Read(kRows[r].address, kRows[r].size), rows[r]) << r;
    EXPECT_EQ(Read(0x020000E5, 5), rows[21]);  // into the live zero page
    const Bytes objects = Read(0x02000867, 1968);
    for (int i = 0; i < 16; ++i)
        for (int b = 0; b < 41; ++b) {
            const size_t at = static_cast<size_t>(41 * i + b);
            // Of the first 16 records, 656 bytes, step A restores only the facing of the party
            // member, character 2. The records after them are restored whole.
            EXPECT_EQ(objects[at], (i == 2 && b == 16) ? rows[22][at] : objectsBefore[at]) << i << " " << b;
        }
    EXPECT_EQ(Bytes(objects.begin() + 656, objects.end()), Bytes(rows[22].begin() + 656, rows[22].end()));

    // The apply steps do nothing once the phase is over; B is up to its caller.
    std::memset(W(0x02030B80), 0, 512);
    AppApplyLoadedDataC();
    EXPECT_EQ(Read(0x02030B80, 512), Bytes(512, 0));
    // Step B does not look at SaveLoadPending and copies the first 16 records from the staged
    // bytes, which are still in place after the phase has ended.
    AppApplyLoadedDataB();
    EXPECT_EQ(Read(0x02000867, 656), Bytes(rows[22].begin(), rows[22].begin() + 656));
}

TEST_F(QuickSaveTest, SnapshotOffKeepsTheLiveScrollBytes) {
    FillRows();
    // The flag is itself saved, as row 10. Stored as 0, it makes step C leave row 11 alone.
    NFldSnapshotEnable = 0;
    ASSERT_EQ(AppSaveGlobalData(2), 0);
    Fill(0x02000541, 6, 0xEE);
    const Bytes live = Read(0x02000541, 6);
    ASSERT_EQ(AppLoadGlobalData(), 0);
    AppApplyLoadedDataC();
    EXPECT_EQ(Read(0x02000541, 6), live);
}

TEST_F(QuickSaveTest, WorldMapLoadRestoresOnlyTheFirstRows) {
    FillRows();
    // With map number 3 in place of 57 the load takes the short path: rows 0 to 3 are restored and
    // nothing is left pending.
    EmuMapWrite16(0x02001F64, 3);
    ASSERT_EQ(AppSaveGlobalData(2), 0);
    const Bytes block(GlobalBlock(), GlobalBlock() + 9216);
    Fill(0x02000744, 1, 0x99);
    Fill(0x02001127, 50, 0x98);
    const Bytes row4 = Read(0x02000744, 1), row5 = Read(0x02001127, 50);
    ASSERT_EQ(AppLoadGlobalData(), 0);
    EXPECT_EQ(SaveLoadPending, 0);
    EXPECT_EQ(Read(0x02000744, 1), row4);
    EXPECT_EQ(Read(0x02001127, 50), row5);
    // The staging then starts at row 4; nothing applies it.
    EXPECT_EQ(Read(0x02026500, 3703), Bytes(block.begin() + 4609, block.begin() + 4609 + 3703));
    AppApplyLoadedMusic();
}

TEST_F(QuickSaveTest, DamagedQuickSaveIsRefusedWithNothingRestored) {
    FillRows();
    ASSERT_EQ(AppSaveGlobalData(0), 0);
    const Bytes saved(SaveContainer::Instance().Global(), SaveContainer::Instance().Global() + save::kGlobalSize);

    struct Case {
        const char* what;
        uint32_t areaOffset;
        bool fixCrc;
    };
    // Block offset 5000 lies in row 9, one of the rows that are only staged, so damage there must
    // stop the load before the earlier rows are restored. 9215 is the high byte of the stored sum.
    const Case cases[] = {
        {"game block byte", 16 + 40, true},
        {"staged row byte", 16 + 5000, true},
        {"stored sum", 16 + 9215, true},
        {"global CRC", 16 + 40, false},
    };
    for (const Case& c : cases) {
        std::memcpy(SaveContainer::Instance().Global(), saved.data(), saved.size());
        // The stored record differs from the running one, so a stray assign would show.
        SaveContainer::Instance().Global()[9232 + kParamNameAreaOffset] = 'Q';
        SaveContainer::Instance().Global()[c.areaOffset] ^= 0x24;
        if (c.fixCrc) SaveContainer::Instance().UpdateGlobalCrc();

        // Fills the three places a load writes to: the game block, the staged rows and the work
        // area. The snapshot taken next then catches a partial write to any of them.
        Fill(0x02001600, 2560, 0x70);
        Fill(0x02026500, 4096, 0x71);
        Fill(0x0203A000, 9216, 0x72);
        SaveLoadPending = 0;
        const Bytes ram = WorkRam();
        const Bytes params = Params();
        EXPECT_EQ(AppLoadGlobalData(), -1) << c.what;
        EXPECT_EQ(WorkRam(), ram) << c.what;
        EXPECT_EQ(Params(), params) << c.what;
        EXPECT_EQ(SaveLoadPending, 0) << c.what;
    }
}

TEST_F(QuickSaveTest, LoadForgetsALastSlotThatIsNoLongerValid) {
    PlayALittle();
    ASSERT_EQ(AppSaveGameToSlot(1), 0);  // 0x0200021F = 2
    ASSERT_EQ(AppSaveGlobalData(2), 0);
    ASSERT_EQ(AppLoadGlobalData(), 0);
    // The quick save carries the last-slot byte as row 3. Slot 1 is still good, so the 2 stays.
    EXPECT_EQ(EmuMapRead8(0x0200021F), 2);
    // The quick save still holds the 2, but its slot is now empty, so the second load drops the
    // number.
    AppClearSaveSlot(1);
    ASSERT_EQ(AppLoadGlobalData(), 0);
    EXPECT_EQ(EmuMapRead8(0x0200021F), 0);
}

}  // namespace

}  // namespace save_packing_test
