// The port's parameter record: reset and assign, the three views, and their bounds.
#include "store/param_record.h"

#include "common/pending_call.h"
#include "machine/memory_map.h"
#include "store/menu_game_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace param_record_test {

namespace {

using Bytes = std::vector<uint8_t>;

// Puts the shared state back to a known start around every test. The record is reached through one
// instance that outlives the tests, so a name, flag or option left by one test would otherwise
// show up in the byte-for-byte comparisons of the next.
class ParamRecordTest : public ::testing::Test {
protected:
    // Zeroed work RAM matters to the tests that read settings from emulated memory: the cursor
    // memory bit, for one, starts out clear.
    void SetUp() override {
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        PendingReset();
        MenuGameData::Release();
        param_ = cMobileAdditionalParam::GetInstance();
        param_->Reset();
    }
    void TearDown() override {
        MenuGameData::Release();
        PendingReset();
        param_->Reset();
    }

    // Returns a copy, not a view, so a snapshot taken before a call can be compared with the
    // record after it.
    Bytes Record() const { return Bytes(param_->Record(), param_->Record() + kParamRecordSize); }

    // Borrowed from GetInstance; the fixture never deletes it.
    cMobileAdditionalParam* param_ = nullptr;
};

TEST_F(ParamRecordTest, ResetRecordHoldsOnlyTheVersionAndTheHintMode) {
    Bytes expected(kParamRecordSize, 0);
    expected[1] = 1;  // 256, little-endian
    expected[kParamFlagAreaOffset + kFlagHintTextMode] = 1;
    // Dirties the name area first, so the comparison shows that Reset clears old contents and does
    // not merely leave an already empty record alone.
    param_->Names().SetName(0, "Ann", 27);
    param_->Reset();
    EXPECT_EQ(Record(), expected);

    // The 0xEE fill exposes any byte the reset leaves unwritten, since the expected record holds
    // only 0 and 1.
    Bytes stored(kParamRecordSize, 0xEE);
    AppResetParamRecord(stored.data());
    EXPECT_EQ(stored, expected);
}

TEST_F(ParamRecordTest, AssignTakesOnlyRecordsOfTheCurrentVersion) {
    Bytes stored(kParamRecordSize, 0);
    cMobileAdditionalParam::ResetRecord(stored.data());
    // Four bytes: the three letters and their terminator.
    std::memcpy(&stored[kParamNameAreaOffset], "Zed", 4);
    stored[kParamOptionAreaOffset + kOptMusicVolume] = 3;

    param_->Assign(stored.data());
    EXPECT_EQ(Record(), stored);
    EXPECT_STREQ(param_->Names().GetName(0), "Zed");  // views follow the new contents
    EXPECT_EQ(param_->Options().GetMusicVolume(), 3);

    // A refused record must leave no trace: the copy also carries music volume 1, and the record
    // still has to equal the earlier one with volume 3.
    Bytes other = stored;
    other[0] = 255;  // version 255
    other[kParamOptionAreaOffset + kOptMusicVolume] = 1;
    param_->Assign(other.data());
    EXPECT_EQ(Record(), stored);

    // Null is not ignored like a wrong version; it resets the record. The volume drops from 3 to 0
    // and the hint mode returns to 1.
    param_->Assign(nullptr);
    EXPECT_EQ(param_->Options().GetMusicVolume(), 0);
    EXPECT_EQ(param_->Record()[kParamFlagAreaOffset + kFlagHintTextMode], 1);

    Bytes out(kParamRecordSize, 0xAA);
    // Assigned again because the null assignment above has wiped the record.
    param_->Assign(stored.data());
    param_->CopyOut(out.data());
    EXPECT_EQ(out, stored);
}

TEST_F(ParamRecordTest, AssignedNamesStayTerminated) {
    // A stored record whose name entries run over their 27 bytes must not let a reader
    // run on into the next entry.
    Bytes stored(kParamRecordSize, 0);
    cMobileAdditionalParam::ResetRecord(stored.data());
    // Fills all the entries without a single terminator. Each name then reads back as 26 letters,
    // so Assign has to give up the 27th byte of every entry to a zero.
    std::memset(&stored[kParamNameAreaOffset], 'A', kParamNameAreaSize);
    param_->Assign(stored.data());
    for (int n = 0; n < kParamNameCount; ++n) EXPECT_EQ(std::string(param_->Names().GetName(n)), std::string(26, 'A')) << n;
}

TEST_F(ParamRecordTest, CopyNameFillsTheBufferUpToItsLength) {
    MobileNameView& names = param_->Names();
    names.SetName(2, "Sabinelle", 27);
    char buffer[8];
    std::memset(buffer, 'X', sizeof buffer);
    names.CopyName(2, buffer, 4);
    // The explicit length of 5 is needed because the buffer holds no terminator; it takes in the
    // first byte after the copied four, which must still be X.
    EXPECT_EQ(std::string(buffer, 5), "SabiX");  // four bytes, no terminator, nothing beyond

    char whole[16];
    std::memset(whole, 'X', sizeof whole);
    AppCopyCharacterName(2, whole, sizeof whole);
    EXPECT_STREQ(whole, "Sabinelle");
    // The name takes bytes 0 to 8; the rest of the buffer, bytes 9 to 15, is filled with zeros.
    for (size_t i = 9; i < sizeof whole; ++i) EXPECT_EQ(whole[i], 0);

    std::memset(whole, 'X', sizeof whole);
    names.CopyName(16, whole, sizeof whole);  // out of range: the empty name
    EXPECT_EQ(whole[0], 0);
    EXPECT_STREQ(names.GetName(-1), "");
    EXPECT_STREQ(names.GetName(16), "");
}

TEST_F(ParamRecordTest, LongNamesAreCutAtACharacterBoundaryAndTerminated) {
    MobileNameView& names = param_->Names();
    struct Case {
        const char* text;
        int bufferLength;
        std::string expected;
    };
    const std::string nine_kana = "あいうえおかきくけ";  // 27 bytes
    // An entry keeps 26 bytes of text plus a terminator. Nine kana of 3 bytes make 27, so eight
    // remain, 24 bytes. After the 25 letters A to Y only one byte is left, too little for a kana,
    // so it is dropped whole.
    const Case cases[] = {
        {"Terra", 27, "Terra"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 27, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},   // 26 bytes fit
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ!", 27, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},  // 27 do not
        {nine_kana.c_str(), 27, "あいうえおかきく"},                        // no half character
        {"ABCDEFGHIJKLMNOPQRSTUVWXYあ", 27, "ABCDEFGHIJKLMNOPQRSTUVWXY"},
        {"Locke", 3, "Loc"},  // the text is read no further than its buffer
    };
    for (const Case& c : cases) {
        // All cases write the same entry, so a short name following a longer one, such as Loc
        // after 25 letters, also shows that the old tail is cleared.
        names.SetName(5, c.text, c.bufferLength);
        EXPECT_EQ(std::string(names.GetName(5)), c.expected) << c.text;
        const uint8_t* entry = param_->Record() + kParamNameAreaOffset + kParamNameEntrySize * 5;
        for (size_t i = c.expected.size(); i < kParamNameEntrySize; ++i) EXPECT_EQ(entry[i], 0) << c.text;
    }
    // The neighbour entry is untouched by all of it.
    EXPECT_STREQ(names.GetName(6), "");

    // A buffer length above 27 or a name number above 15 changes nothing.
    const Bytes before = Record();
    names.SetName(5, "Edgar", 28);
    names.SetName(16, "Edgar", 27);
    EXPECT_EQ(Record(), before);
}

TEST_F(ParamRecordTest, DefaultNameComesFromTheMessageTexts) {
    // A name is set first so that the empty result can only come from the call overwriting it.
    param_->Names().SetName(3, "Celes", 27);
    AppSetDefaultName(3, 4);
    // Without a message manager no text arrives: the entry becomes empty.
    EXPECT_STREQ(param_->Names().GetName(3), "");
}

TEST_F(ParamRecordTest, CommandMemoryOutsideTheCharactersAnswersSharedEntries) {
    MobileOptionView& options = param_->Options();
    const uint8_t memory[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const uint8_t flags[4] = {9, 8, 7, 6};
    options.SetCommandMemory(33, memory);
    options.SetCommandMemoryFlags(33, flags);
    EXPECT_EQ(std::memcmp(options.GetCommandMemory(33), memory, 10), 0);
    // Entries of 10 bytes start at option byte 2, so entry 33 lies at 2 + 330. The 34 entries end
    // at byte 342, where the 4-byte flag entries begin; flag entry 33 is 132 bytes further on.
    EXPECT_EQ(std::memcmp(param_->Record() + kParamOptionAreaOffset + 2 + 330, memory, 10), 0);
    EXPECT_EQ(std::memcmp(param_->Record() + kParamOptionAreaOffset + 342 + 132, flags, 4), 0);

    const Bytes before = Record();
    // Valid entries are 0 to 33. Writes outside them are dropped, while reads still return
    // readable memory: ten zeros, or the flags 1, 0, 1, 0.
    options.SetCommandMemory(34, memory);
    options.SetCommandMemoryFlags(-1, flags);
    EXPECT_EQ(Record(), before);
    const uint8_t zero[10] = {};
    const uint8_t shared[4] = {1, 0, 1, 0};
    EXPECT_EQ(std::memcmp(options.GetCommandMemory(34), zero, 10), 0);
    EXPECT_EQ(std::memcmp(options.GetCommandMemoryFlags(34), shared, 4), 0);
}

TEST_F(ParamRecordTest, VolumeSettingsGiveTheirFactors) {
    const struct {
        // Settings outside 0 to 3 count as full volume, the same as setting 0.
        int setting;
        float factor;
    } cases[] = {{0, 1.0f}, {1, 0.0f}, {2, 0.333f}, {3, 0.666f}, {7, 1.0f}, {-1, 1.0f}};
    for (const auto& c : cases) EXPECT_EQ(AppVolumeFactor(c.setting), c.factor) << c.setting;
    MobileOptionView& options = param_->Options();
    options.SetMusicVolume(2);
    options.SetEffectVolume(1);
    EXPECT_EQ(options.GetMusicVolumeFactor(), 0.333f);
    EXPECT_EQ(options.GetEffectVolumeFactor(), 0.0f);
    options.SetAutoBattle(true);
    EXPECT_EQ(param_->Record()[kParamOptionAreaOffset + kOptAutoBattle], 1);
}

TEST_F(ParamRecordTest, PalettePositionNeedsCursorMemory) {
    MobileOptionView& options = param_->Options();
    // Reaches the raw byte past the view, because SetByte0 itself would store 255 while cursor
    // memory is off.
    uint8_t& stored = const_cast<uint8_t*>(param_->Record())[kParamOptionAreaOffset + kOptPalettePosition];
    stored = 7;
    EXPECT_EQ(options.GetByte0(), 255);  // cursor memory off
    options.SetByte0(3);
    EXPECT_EQ(stored, 255);

    EmuMapWrite8(0x02001D4E, 0x40);  // cursor memory on
    options.SetByte0(3);
    EXPECT_EQ(stored, 3);
    EXPECT_EQ(options.GetByte0(), 3);
}

TEST_F(ParamRecordTest, PortFlagsIgnoreTheMarkerBit) {
    MobileFlagView& flags = param_->Flags();
    // Without the marker bit 0x8000 the number is 0x8C, or 140: 17 whole bytes and bit 4. The
    // event flags start at byte 1 of the area, hence byte 18.
    flags.SetEventFlag(0x808C, true);
    EXPECT_EQ(param_->Record()[kParamFlagAreaOffset + 18], 0x10);  // byte 18, bit 4
    EXPECT_EQ(flags.TestEventFlag(0x008C), 1);
    EXPECT_EQ(flags.TestEventFlag(0x808C), 1);
    flags.SetEventFlag(0x008C, false);
    EXPECT_EQ(flags.TestEventFlag(0x808C), 0);

    flags.SetEventFlag(0x83FF, true);  // the last flag: byte 128, bit 7
    EXPECT_EQ(param_->Record()[kParamFlagAreaOffset + 128], 0x80);
    flags.SetAlbumFlag(127, true);  // the last album entry: byte 148, bit 7
    EXPECT_EQ(param_->Record()[kParamFlagAreaOffset + 148], 0x80);
    EXPECT_EQ(flags.TestAlbumFlag(127), 1);
}

TEST_F(ParamRecordTest, FlagNumbersBeyondTheRecordAreRefused) {
    // Flag 1024 would name byte 129 and the top flag number byte 4096, far past the
    // 514-byte flag area; album entry 128 would name byte 149.
    MobileFlagView& flags = param_->Flags();
    const Bytes before = Record();
    // Each number is out of range once the marker bit is removed: 0x8400 and 0x0400 both become
    // 1024, 0xFFFF and 0x7FFF both 32767.
    for (uint32_t number : {0x8400u, 0x0400u, 0xFFFFu, 0x7FFFu}) {
        flags.SetEventFlag(number, true);
        EXPECT_EQ(flags.TestEventFlag(number), 0) << std::hex << number;
    }
    for (uint32_t n : {128u, 255u, 0xFFFFFFFFu}) {
        flags.SetAlbumFlag(n, true);
        EXPECT_EQ(flags.TestAlbumFlag(n), 0) << n;
    }
    EXPECT_EQ(Record(), before);
}

TEST_F(ParamRecordTest, ExtraByteAndResetThroughTheCInterface) {
    // The static calls work on the same record that the fixture holds, as the raw byte shows.
    cMobileAdditionalParam::SetExtraByte(0x5A);
    EXPECT_EQ(cMobileAdditionalParam::GetExtraByte(), 0x5A);
    EXPECT_EQ(param_->Record()[kParamFlagAreaOffset + kFlagExtraByte], 0x5A);
    AppResetParam();
    EXPECT_EQ(cMobileAdditionalParam::GetExtraByte(), 0);
}

TEST_F(ParamRecordTest, PhantomBeastsOfCharacters12And13AreTakenOff) {
    // Character entries are 37 bytes apart with the beast at offset 30, so character 12 is at
    // 0x02001600 + 474 and character 13 at + 511. The value 255 stands for no beast.
    const uint32_t beast12 = 0x02001600 + 37 * 12 + 30, beast13 = 0x02001600 + 37 * 13 + 30;
    EmuMapWrite8(beast12, 4);
    EmuMapWrite8(beast13, 9);
    EmuMapWrite8(beast12 - 37, 5);  // character 11 keeps its beast
    AppUnequipPhantomBeastsOf12And13();
    EXPECT_EQ(EmuMapRead8(beast12), 255);
    EXPECT_EQ(EmuMapRead8(beast13), 255);
    EXPECT_EQ(EmuMapRead8(beast12 - 37), 5);
}

}  // namespace

}  // namespace param_record_test
