// The AKB reader over files written by tools/akb_writer.py from sox and oggenc output,
// the quirks of its layouts, and the check that guards every size and offset.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "sound/akb_reader.h"
#include "sound_test_util.h"

namespace akb_reader_test {

namespace {

using sndtest::Put16;
using sndtest::Put32;
using sndtest::ReadFixture;

TEST(SndAkbReader, SingleFileVersion0ReadsDefaults) {
    std::vector<uint8_t> akb = ReadFixture("mono_adpcm.akb");
    const uint8_t* p = akb.data();
    ASSERT_TRUE(SndIsAkbHeader(p));
    EXPECT_EQ(SndGetAkbVersion(p), 0);
    EXPECT_EQ(SndGetAkbHeaderSize(p), 0x20);
    EXPECT_EQ(SndGetAkbFileSize(p), akb.size());
    EXPECT_EQ(SndGetAkbSound(p, 5), p);  // a file is its own sound, whatever the index
    EXPECT_EQ(SndGetAkbMaterial(p, 0), p);
    EXPECT_FLOAT_EQ(SndGetAkbVolume(p), 1.0f);
    EXPECT_EQ(SndGetAkbSoundId(p), 0xFFFFFFFFu);
    EXPECT_EQ(SndGetAkbPriority(p), 0);
    EXPECT_EQ(SndGetAkbRuleBlockOffset(p), -1);
    EXPECT_EQ(SndGetAkbMaterialCount(p), 1u);
    EXPECT_EQ(SndGetAkbLastMaterial(p), 255);
    SndSetAkbLastMaterial(akb.data(), 1);  // nothing written into a file
    EXPECT_EQ(SndGetAkbLastMaterial(p), 255);
    EXPECT_FALSE(SndHasAkbRandomVolume(p));
    EXPECT_FLOAT_EQ(SndGetAkbRandomPitchRange(p).first, 1.0f);
    // The codec block follows the 0x20-byte header at once.
    EXPECT_EQ(SndGetAkbCodecBlockOffset(p), 0x20u);
    EXPECT_EQ(SndGetAkbDataOffset(p), 0x30u);
    EXPECT_EQ(SndGetAkbDataSize(p), 3u * 512);
    EXPECT_EQ(SndGetAkbFormat(p), kAkbFormatMsAdpcm);
    EXPECT_EQ(SndGetAkbChannels(p), 1);
    EXPECT_EQ(SndGetAkbSampleRate(p), 32000);
    EXPECT_EQ(SndGetAkbLength(p), 3036u);
    EXPECT_EQ(SndGetAkbBlockSize(p), 512);
    EXPECT_EQ(SndGetAkbAdpcmLength(p), 3036u);
    EXPECT_FALSE(SndHasAkbLoop(p));
    EXPECT_EQ(SndGetAkbVorbisLoopPage(p), -1);
    EXPECT_TRUE(SndCheckAkbData(akb.data(), akb.size()));
}

TEST(SndAkbReader, SingleFileVersion2FieldsAndLoopBytePositions) {
    std::vector<uint8_t> stereo = ReadFixture("stereo_adpcm.akb");
    const uint8_t* p = stereo.data();
    EXPECT_EQ(SndGetAkbVersion(p), 2);
    EXPECT_FLOAT_EQ(SndGetAkbVolume(p), 0.5f);
    EXPECT_EQ(SndGetAkbSoundId(p), 42u);
    EXPECT_EQ(SndGetAkbPriority(p), 3);
    EXPECT_EQ(SndGetAkbRuleBlockOffset(p), -1);  // no extension: no room for a rule block
    EXPECT_EQ(SndGetAkbBlockSize(p), 1024);

    std::vector<uint8_t> loop = ReadFixture("mono_adpcm_loop.akb");
    EXPECT_TRUE(SndHasAkbLoop(loop.data()));
    EXPECT_EQ(SndGetAkbAdpcmLoopStart(loop.data()), 100u);
    EXPECT_EQ(SndGetAkbAdpcmLoopEnd(loop.data()), 3000u);
    EXPECT_EQ(SndGetAkbLoopStartBytePos(loop.data()), 0);  // block 0 holds frame 100

    // PCM: frames x channels x 2.
    auto pcm = sndtest::MakePcmAkb(2, 32000, 4000, 1000, 3000, sndtest::Ramp);
    EXPECT_EQ(SndGetAkbLoopStartBytePos(pcm.data()), 4000);

    // Vorbis: the stored loop page, which the writer put on an Ogg page boundary.
    std::vector<uint8_t> vorbis = ReadFixture("stereo_vorbis_loop.akb");
    int64_t page = SndGetAkbVorbisLoopPage(vorbis.data());
    ASSERT_GT(page, 0);
    EXPECT_EQ(std::memcmp(vorbis.data() + SndGetAkbDataOffset(vorbis.data()) + page, "OggS", 4), 0);
    EXPECT_EQ(SndGetAkbLoopStartBytePos(vorbis.data()), page);
}

TEST(SndAkbReader, ScrambledFlagDependsOnVersion) {
    std::vector<uint8_t> akb = ReadFixture("mono_adpcm_scrambled.akb");
    EXPECT_TRUE(SndIsAkbScrambled(akb.data()));
    // The same flag on a version 2 file means nothing.
    std::vector<uint8_t> v2 = akb;
    Put16(v2, 4, 2);
    ASSERT_TRUE(SndIsAkbHeader(v2.data()));
    EXPECT_EQ(v2[0x2B] & 0x08, 0x08);
    EXPECT_FALSE(SndIsAkbScrambled(v2.data()));
}

TEST(SndAkbReader, WrongHeaderSizeIsReadAsRecordLayout) {
    std::vector<uint8_t> akb = ReadFixture("stereo_adpcm.akb");
    Put16(akb, 6, 0x2C);  // version 2 needs 0x44
    const uint8_t* p = akb.data();
    EXPECT_FALSE(SndIsAkbHeader(p));
    EXPECT_EQ(SndGetAkbVersion(p), 0xFFFF);
    EXPECT_EQ(SndGetAkbFileSize(p), 0u);
    EXPECT_EQ(SndGetAkbSound(p, 0), nullptr);
    // Material layout: format at 0x01, channels at 0x02 ("KB " of the magic).
    EXPECT_EQ(SndGetAkbFormat(p), 'K');
    EXPECT_EQ(SndGetAkbChannels(p), 'B');
    EXPECT_FALSE(SndCheckAkbData(akb.data(), akb.size()));
}

TEST(SndAkbReader, BankRecordsMaterialsAndQuirks) {
    std::vector<uint8_t> bank = ReadFixture("bank.akb");
    const uint8_t* b = bank.data();
    ASSERT_TRUE(SndIsAkb2Header(b));
    ASSERT_TRUE(SndCheckAkbData(b, bank.size()));
    EXPECT_EQ(SndGetAkbVersion(b), 1);
    EXPECT_EQ(SndGetAkbHeaderSize(b), 0x18);
    EXPECT_EQ(SndGetAkbFileSize(b), bank.size());
    EXPECT_EQ(SndGetAkbEntryOffset(b, 3), -1);
    EXPECT_EQ(SndGetAkbSound(b, 3), nullptr);

    const uint8_t* s0 = SndGetAkbSound(b, 0);
    ASSERT_EQ(s0, b + SndGetAkbEntryOffset(b, 0));
    EXPECT_EQ(s0[1], 3);  // sequential
    EXPECT_EQ(SndGetAkbSoundId(s0), 11u);
    EXPECT_EQ(SndGetAkbPriority(s0), 4);
    EXPECT_FLOAT_EQ(SndGetAkbVolume(s0), 0.75f);
    EXPECT_EQ(SndGetAkbCategory(s0), 2u);
    EXPECT_FLOAT_EQ(SndGetAkbDistanceRange(s0).second, 30.0f);
    EXPECT_EQ(SndGetAkbMaterialCount(s0), 2u);
    EXPECT_EQ(SndGetAkbMaterialWeight(s0, 1), 90);
    EXPECT_EQ(SndGetAkbMaterialWeight(s0, 2), 0);
    // The rule block follows the table: 0x38 + 2 entries x 16.
    EXPECT_EQ(SndGetAkbRuleBlockOffset(s0), 0x38 + 32);
    EXPECT_EQ(s0[SndGetAkbRuleBlockOffset(s0)], 0x01);
    EXPECT_EQ(SndGetAkbLastMaterial(s0), 255);
    SndSetAkbLastMaterial(bank.data() + SndGetAkbEntryOffset(b, 0), 1);
    EXPECT_EQ(SndGetAkbLastMaterial(s0), 1);

    const uint8_t* adpcm = SndGetAkbMaterial(s0, 0);
    EXPECT_EQ(SndGetAkbFormat(adpcm), kAkbFormatMsAdpcm);
    EXPECT_EQ(SndGetAkbBlockSize(adpcm), 512);
    EXPECT_EQ(SndGetAkbAdpcmLoopEnd(adpcm), 3000u);
    EXPECT_EQ(SndGetAkbDataSize(adpcm), 3u * 512);
    const uint8_t* vorbis = SndGetAkbMaterial(s0, 1);
    EXPECT_EQ(SndGetAkbFormat(vorbis), kAkbFormatVorbis);
    EXPECT_EQ(SndGetAkbSampleRate(vorbis), 8000);
    EXPECT_EQ(std::memcmp(vorbis + SndGetAkbDataOffset(vorbis), "OggS", 4), 0);
    EXPECT_FALSE(SndIsAkbScrambled(vorbis));

    // Record version 0 with flags 3: random volume and pitch, no category, and the flags
    // byte doubles as the table offset's high byte (0x338).
    const uint8_t* s1 = SndGetAkbSound(b, 1);
    EXPECT_TRUE(SndHasAkbRandomVolume(s1));
    EXPECT_TRUE(SndHasAkbRandomPitch(s1));
    EXPECT_FLOAT_EQ(SndGetAkbRandomVolumeRange(s1).first, 0.5f);
    EXPECT_FLOAT_EQ(SndGetAkbRandomPitchRange(s1).second, 1.1f);
    EXPECT_EQ(SndGetAkbCategory(s1), 0u);
    EXPECT_EQ(SndGetAkbRuleBlockOffset(s1), 0x338 + 16);
    const uint8_t* pcm = SndGetAkbMaterial(s1, 0);
    EXPECT_EQ(SndGetAkbFormat(pcm), kAkbFormatPcm);
    std::vector<int16_t> expected = sndtest::ReadRaw("bank_pcm.raw");
    ASSERT_EQ(SndGetAkbDataSize(pcm), expected.size() * 2);
    EXPECT_EQ(std::memcmp(pcm + SndGetAkbDataOffset(pcm), expected.data(), expected.size() * 2), 0);

    const uint8_t* s2 = SndGetAkbSound(b, 2);
    EXPECT_EQ(s2[1], 0);  // empty
    EXPECT_EQ(SndGetAkbMaterialCount(s2), 0u);
    EXPECT_EQ(SndGetAkbRuleBlockOffset(s2), 0x38);
}

TEST(SndAkbReader, EqualLoopPointsDoNotLoop) {
    auto pcm = sndtest::MakePcmAkb(1, 32000, 100, 40, 40, sndtest::Ramp);
    EXPECT_FALSE(SndHasAkbLoop(pcm.data()));
}

// Every damage below must be caught before anything is played from the data.
TEST(SndAkbReader, CheckRefusesDamagedData) {
    const std::vector<uint8_t> adpcm = ReadFixture("mono_adpcm_loop.akb");
    const std::vector<uint8_t> stereo = ReadFixture("stereo_adpcm.akb");
    const std::vector<uint8_t> vorbis = ReadFixture("stereo_vorbis_loop.akb");
    const std::vector<uint8_t> bank = ReadFixture("bank.akb");
    const std::vector<uint8_t> pcm = sndtest::MakePcmAkb(2, 32000, 400, 100, 300, sndtest::Ramp);
    const uint32_t entry0 = static_cast<uint32_t>(SndGetAkbEntryOffset(bank.data(), 0));
    const uint32_t adpcm_codec = SndGetAkbCodecBlockOffset(adpcm.data());
    // Offset of the bank's first material header (sound 0, material 0).
    const uint32_t bank_material = entry0 + SndGetAkbMaterialOffset(bank.data() + entry0, 0);

    struct Case {
        const char* what;
        const std::vector<uint8_t>& base;
        std::function<void(std::vector<uint8_t>&)> damage;
        size_t cut;  // bytes removed from the end of the buffer
    };
    const Case cases[] = {
        {"buffer shorter than a header", adpcm, [](auto&) {}, adpcm.size() - 6},
        {"unknown magic", adpcm, [](auto& b) { b[3] = 'X'; }, 0},
        {"file size beyond the buffer", adpcm, [](auto& b) { Put32(b, 8, static_cast<uint32_t>(b.size() + 1)); }, 0},
        {"file size below the header", adpcm, [](auto& b) { Put32(b, 8, 0x10); }, 0},
        {"buffer cut short", adpcm, [](auto&) {}, 1},
        {"codec block beyond the file", adpcm, [](auto& b) { Put32(b, 0x1C, 0x7FFFFFF0); }, 0},
        {"codec block size wraps", adpcm, [](auto& b) { Put32(b, 0x1C, 0xFFFFFFF0); }, 0},
        {"extension beyond the file", stereo, [](auto& b) { Put16(b, 0x28, 0xFFFF); }, 0},
        {"no channels", adpcm, [](auto& b) { b[0x0D] = 0; }, 0},
        {"three channels", adpcm, [](auto& b) { b[0x0D] = 3; }, 0},
        {"sample rate 0", adpcm, [](auto& b) { Put16(b, 0x0E, 0); }, 0},
        {"MS-ADPCM block smaller than its header", adpcm, [&](auto& b) { Put16(b, adpcm_codec + 2, 6); }, 0},
        {"MS-ADPCM codec block too small", adpcm, [](auto& b) { Put32(b, 0x1C, 8); }, 0},
        {"MS-ADPCM loop end beyond the data", adpcm, [&](auto& b) { Put32(b, adpcm_codec + 12, 3037); }, 0},
        {"MS-ADPCM loop end 0 while looping", adpcm, [&](auto& b) { Put32(b, adpcm_codec + 12, 0); }, 0},
        {"PCM loop end beyond the data", pcm, [](auto& b) { Put32(b, 0x18, 401); }, 0},
        {"Vorbis codec block too small", vorbis, [](auto& b) { Put32(b, 0x1C, 4); }, 0},
        {"Vorbis loop page beyond the data", vorbis, [](auto& b) { Put32(b, SndGetAkbCodecBlockOffset(b.data()) + 4, 0x100000); }, 0},
        {"bank header size wrong", bank, [](auto& b) { Put16(b, 6, 0x10); }, 0},
        {"bank file size beyond the buffer", bank, [](auto& b) { Put32(b, 8, static_cast<uint32_t>(b.size() + 16)); }, 0},
        {"bank entry count beyond the file", bank, [](auto& b) { Put16(b, 0x0C, 0x4000); }, 0},
        {"sound record beyond the file", bank, [](auto& b) { Put32(b, 0x18 + 4, static_cast<uint32_t>(b.size() - 8)); }, 0},
        {"material table beyond the file", bank, [&](auto& b) { Put16(b, entry0 + 2, 0xFF38); }, 0},
        {"material count beyond the file", bank, [&](auto& b) { b[entry0 + 0x0F] = 255; }, 0},
        {"material offset beyond the file", bank, [&](auto& b) { Put32(b, entry0 + 0x38 + 4, 0x7FFFFFFF); }, 0},
        {"material sample data size beyond the file", bank, [&](auto& b) { Put32(b, bank_material + 8, 0x7FFFFFFF); }, 0},
        {"material codec block inside its header", bank, [&](auto& b) { Put16(b, bank_material + 4, 0x10); }, 0},
        {"bank cut inside its last material", bank, [](auto&) {}, 100},
        {"rule count beyond the file", bank, [](auto& b) {
             const int64_t entry1 = SndGetAkbEntryOffset(b.data(), 1);
             b[entry1 + SndGetAkbRuleBlockOffset(b.data() + entry1) + 7] = 255;
         }, 0},
        {"rule block beyond the file", bank, [&](auto& b) { Put16(b, entry0 + 2, static_cast<uint16_t>(b.size() - entry0 - 32 - 8)); }, 0},
    };
    sndtest::LogCapture log;
    for (const Case& c : cases) {
        std::vector<uint8_t> data = c.base;
        c.damage(data);
        ASSERT_TRUE(SndCheckAkbData(c.base.data(), c.base.size())) << c.what;
        log.Clear();
        EXPECT_FALSE(SndCheckAkbData(data.data(), data.size() - c.cut)) << c.what;
        ASSERT_EQ(log.Lines().size(), 1u) << c.what;
        EXPECT_EQ(log.Lines()[0].rfind("[warn]akb data damaged: ", 0), 0u) << c.what;
    }
    EXPECT_FALSE(SndCheckAkbData(nullptr, 100));
}

TEST(SndAkbReader, CheckAcceptsUnknownFormatForTheVoiceToRefuse) {
    std::vector<uint8_t> pcm = sndtest::MakePcmAkb(1, 32000, 100, 0, 0, sndtest::Ramp);
    pcm[0x0C] = 3;
    EXPECT_TRUE(SndCheckAkbData(pcm.data(), pcm.size()));
}

// oggenc output with a damaged setup header (damage_vorbis_setup.py): residue
// classbooks of dimension 0, which a decoder divides by when it decodes audio; and a
// residue classbook whose codeword lengths no longer fill its code tree, which the
// system's decoder clears when it cannot build it and then decodes with, dividing by its
// cleared dimension in the second read (found by fuzzing a looping one-sound file). The
// check reads the setup header and refuses both with the reason.
TEST(SndAkbReader, CheckRefusesAVorbisSetupHeaderTheDecoderCannotSurvive) {
    const std::pair<const char*, const char*> cases[] = {
        {"stereo_vorbis_bad_setup.akb", "Vorbis codebook of dimension 0"},
        {"stereo_vorbis_incomplete_code.akb", "Vorbis codebook lengths do not form a complete code"},
    };
    sndtest::LogCapture log;
    for (const auto& [fixture, reason] : cases) {
        std::vector<uint8_t> bad = ReadFixture(fixture);
        log.Clear();
        EXPECT_FALSE(SndCheckAkbData(bad.data(), bad.size())) << fixture;
        ASSERT_EQ(log.Lines().size(), 1u) << fixture;
        EXPECT_EQ(log.Lines()[0].rfind(std::string("[warn]akb data damaged: ") + reason + " (at 0x", 0), 0u)
            << log.Lines()[0];
    }
    // The same stream undamaged passes, scrambled or not.
    for (const char* good : {"stereo_vorbis.akb", "stereo_vorbis_scrambled.akb", "stereo_vorbis_loop.akb", "bank.akb"}) {
        std::vector<uint8_t> akb = ReadFixture(good);
        EXPECT_TRUE(SndCheckAkbData(akb.data(), akb.size())) << good;
    }
}

}  // namespace

}  // namespace akb_reader_test
