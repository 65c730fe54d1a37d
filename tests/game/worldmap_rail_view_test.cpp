// The rail ride: its set-up (registers, music, palette, the 29 rail pictures and their
// mirror images, the VRAM fills, the first two track records), its battles, the re-entry's
// step back, the fade-out at the end of the track, the way out and its bound.
#include "../support/rail_ride_fixture.h"
#include "game/worldmap/rail_ride.h"
#include "game/worldmap/worldmap_draw.h"
#include "game/worldmap/worldmap_entry.h"
#include "worldmap_ground_view_test_support.h"
#include "support/battle_set_ups.h"

namespace worldmap_rail_view_test {

namespace {

using namespace wmview;

constexpr uint32_t kState = 0x020011F6, kGameStatus = 0x02001DD1, kDestination = 0x02001F64;
constexpr uint32_t kExitRequest = 0x02000019, kTarget = 0x02000022, kBrightness = 0x02000023;
constexpr uint32_t kRecordOffset = 0x02000034, kZeroPageBackup = 0x02000A00;
constexpr uint32_t kInidisp = 0x03007100, kNmitimen = 0x03007200, kHdmaEnable = 0x0300720C;
constexpr uint32_t kPictureBytes = 1097;
constexpr uint16_t kSides[12] = {16, 14, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3};

// The packed picture stream and the pictures it must give, decoded here from the layout
// alone: per size a colour base, two pixels a byte (high nibble first), nibble 0
// transparent; an odd count's last pixel is the high nibble of one more byte.
struct PictureStream {
    std::vector<uint8_t> packed;
    std::vector<uint8_t> pictures;  // 29 x 1097
    PictureStream() {
        uint32_t s = 0x2468ACE1;
        auto next = [&s] { return s ^= s << 13, s ^= s >> 17, s ^= s << 5, s; };
        for (uint32_t p = 0; p < 29; ++p) {
            for (uint16_t side : kSides) {
                const uint32_t n = side * side;
                const uint8_t base = static_cast<uint8_t>((next() & 0x0F) << 4);
                packed.push_back(base);
                std::vector<uint8_t> nibbles(n);
                for (uint8_t& v : nibbles) v = next() % 5 == 0 ? 0 : (next() & 0x0F);
                for (uint32_t i = 0; i + 1 < n; i += 2) packed.push_back(static_cast<uint8_t>(nibbles[i] << 4 | nibbles[i + 1]));
                if (n & 1) packed.push_back(static_cast<uint8_t>(nibbles[n - 1] << 4 | 0x0F));  // low nibble skipped
                for (uint8_t v : nibbles) pictures.push_back(v ? (v | base) : 0);
            }
        }
    }
};

class RailRideViewTest : public WorldMapViewTest {
protected:
    void SetUp() override {
        WorldMapViewTest::SetUp();
        counter_ = WmRailFrameCounter;
        WmRailFrameCounter = 1;  // no record load in the first step
    }
    void TearDown() override {
        WmForgetRailRide();
        WmRailFrameCounter = counter_;
        WmRailRideFrameLimit = 216000;
        WorldMapViewTest::TearDown();
    }
    // The ride's data in the ROM image: palette, tile block, pictures and the rail table.
    void PlantRideData(const std::vector<uint8_t>& pictureStream) {
        palette_.resize(512);
        for (uint32_t i = 0; i < 512; ++i) palette_[i] = static_cast<uint8_t>(i * 3 + 1);
        std::memcpy(EmuMemory::Rom() + 0x400000, palette_.data(), 512);
        const uint32_t named = 0x400000 + kWmRelocation;
        SetB(0x0873AEA1, named & 0xFF);
        SetB(0x0873AEA2, (named >> 8) & 0xFF);
        SetB(0x0873AEA3, 0x80 + (named >> 16));
        PlantPacked(0x410000, std::vector<uint8_t>(64, 0x5A), 0x0873AE92);
        PlantPacked(0x420000, pictureStream, 0x0873AE9B);
        for (uint32_t i = 0; i < 696; ++i) EmuMemory::Rom()[0x7FF144 + i] = static_cast<uint8_t>(i ^ 0x3C);
    }
    static void Register(const std::vector<uint8_t>& track) {
        RailRideFixture f;
        ASSERT_EQ(WmRegisterRailRide(f.blocks.data(), f.kinds.data(), track.data(), static_cast<uint32_t>(track.size())), 1);
    }
    static std::vector<uint8_t> Track(std::initializer_list<uint8_t> commands) {
        std::vector<uint8_t> t;
        for (uint8_t c : commands) t.insert(t.end(), {0, 0, 0, 0, c});
        return t;
    }
    static int Ride(int argument, int frameLimit) {
        g_frameLimit = frameLimit;
        g_frames = 0;
        try {
            return WmRunWorldMap(argument);
        } catch (const LeftTheView&) {
            return -100;
        }
    }
    uint32_t counter_ = 0;
    std::vector<uint8_t> palette_;
};

TEST_F(RailRideViewTest, PicturesDecodeEverySizeAndTheLastTwelveMirrorTheFirst) {
    const PictureStream stream;
    ASSERT_LT(stream.packed.size(), 0x4000u);
    std::memcpy(EmuMemory::WorkRam() + 0xA000, stream.packed.data(), stream.packed.size());
    SetB(0x02009C45, 0xEE);  // just past the last picture
    EmuFlags = 0x5;
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x12;
    WmBuildRailTrackTables();
    EXPECT_EQ(EmuFlags, 0x5u);
    EXPECT_EQ(EmuRegisterFileHost()[kEmuRegDataBank], 0x12);
    for (uint32_t i = 0; i < 17 * kPictureBytes; ++i) ASSERT_EQ(B(0x02002000 + i), stream.pictures[i]) << i;
    for (uint32_t p = 0; p < 12; ++p) {
        uint32_t at = 0;
        for (uint16_t s : kSides) {
            for (uint32_t r = 0; r < s; ++r)
                for (uint32_t c = 0; c < s; ++c)
                    ASSERT_EQ(B(0x02002000 + (17 + p) * kPictureBytes + at + r * s + c),
                              B(0x02002000 + p * kPictureBytes + at + r * s + (s - 1 - c)))
                        << "picture " << p << " side " << s << " row " << r << " column " << c;
            at += s * s;
        }
        ASSERT_EQ(at, kPictureBytes);
    }
    EXPECT_EQ(B(0x02009C45), 0xEE);
}

TEST_F(RailRideViewTest, TheSetUpLoadsTheRideAndArgumentsOneAndTwoAgree) {
    const PictureStream stream;
    PlantRideData(stream.packed);
    RailRideFixture f;
    Register(f.track);
    std::memset(EmuMemory::Vram(), 0xCC, kEmuVramSize);
    const std::vector<uint8_t> wram(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
    const std::vector<uint8_t> vram(EmuMemory::Vram(), EmuMemory::Vram() + kEmuVramSize);

    std::vector<uint8_t> afterWram[2], afterVram[2];
    for (int argument : {1, 2}) {
        SCOPED_TRACE(argument);
        std::memcpy(EmuMemory::WorkRam(), wram.data(), wram.size());
        std::memcpy(EmuMemory::Vram(), vram.data(), vram.size());
        WmRailFrameCounter = 1;
        PendingReset();
        // Stop at the first frame: the set-up and the first step are done.
        uint32_t offsetAtFirstFrame = 0;
        g_onFrame = [&](int) { offsetAtFirstFrame = W(kRecordOffset); };
        ASSERT_EQ(Ride(argument, 0), -100);
        EXPECT_EQ(EmuScreenMode, 8);
        EXPECT_EQ(B(0x02001301), 0x1A);
        EXPECT_EQ(B(0x02001302), 0xFF);
        EXPECT_EQ(W(0x03007209), 0x00D0);
        EXPECT_EQ(W(0x03007207), 0x0040);
        EXPECT_EQ(B(0x0300712C), 1);
        EXPECT_EQ(B(0x0300712D), 0);
        EXPECT_EQ(B(kNmitimen), 0xB1);
        EXPECT_EQ(B(0x02001500), 4);
        EXPECT_EQ(B(0x02001504), 4);
        EXPECT_EQ(B(kTarget), 15);
        EXPECT_EQ(B(kState) & 0x02, 0);
        // Records 0 (blocks 1 ...) and 1 (blocks 0 ...) in the two halves; offset 10.
        EXPECT_EQ(offsetAtFirstFrame, 10u);
        EXPECT_EQ(B(kWmRailElevationRing + 0), 1);
        EXPECT_EQ(B(kWmRailElevationRing + 0x20), 0);
        EXPECT_EQ(B(kWmRailElevationRing + 0x21), 1);
        // Palette to the image and the work copy, its first half to the buffer start.
        for (uint32_t i = 0; i < 512; ++i) {
            ASSERT_EQ(B(0x0200E000 + i), palette_[i]) << i;
            ASSERT_EQ(B(0x02021E00 + i), palette_[i]) << i;
        }
        for (uint32_t i = 0; i < 256; ++i) ASSERT_EQ(B(0x02021D00 + i), palette_[i]) << i;
        for (uint32_t i = 0; i < 696; ++i) ASSERT_EQ(B(0x02010800 + i), (i ^ 0x3C) & 0xFF) << i;
        for (uint32_t i = 0; i < 12 * kPictureBytes; ++i)
            ASSERT_EQ(B(0x02002000 + i), stream.pictures[i]) << i;
        // VRAM: the mode-7 map's 16 KB cleared, then block n of the colour fill holds n (the
        // machine lays a one-byte fill as that byte followed by three zeros).
        for (uint32_t a = 0; a < 0x4000; ++a) ASSERT_EQ(EmuMemory::Vram()[a], 0) << a;
        for (uint32_t n = 0; n < 256; ++n)
            for (uint32_t i = 0; i < 64; ++i)
                ASSERT_EQ(EmuMemory::Vram()[0x4000 + 64 * n + i], i % 4 == 0 ? n : 0) << n << " " << i;
        afterWram[argument - 1].assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        afterVram[argument - 1].assign(EmuMemory::Vram(), EmuMemory::Vram() + kEmuVramSize);
    }
    EXPECT_TRUE(afterWram[0] == afterWram[1]);
    EXPECT_TRUE(afterVram[0] == afterVram[1]);
}

TEST_F(RailRideViewTest, ABattleOfTheFirstStepComesBeforeAnyFrameAndTheRideGoesOn) {
    PlantRideData(PictureStream().packed);
    Register(Track({0x00, 0xE2, 0xFF}));
    int battlesAtFirstFrame = -1;
    g_onFrame = [&](int frame) {
        if (frame == 1) battlesAtFirstFrame = battletrace::BattleSetUps();
    };
    EXPECT_EQ(Ride(2, 100), 0);
    EXPECT_EQ(battlesAtFirstFrame, 1);
    EXPECT_EQ(battletrace::BattleSetUps(), 1);
    EXPECT_EQ(g_frames, 1);  // the battle's closing frame; the ride then ends at brightness 0
    EXPECT_EQ(W(0x020011E0), 0);  // the formation of entry 0x49 of the (empty) ROM table
    EXPECT_EQ(B(kState) & 0x02, 0);

    // A lost battle leaves for the field.
    Register(Track({0x00, 0xE2, 0xFF}));
    PendingReset();
    battletrace::AtNextBattleStart() = battletrace::LoseAtTheDisplayStart;
    EXPECT_EQ(Ride(2, 100), 0);
    EXPECT_EQ(B(kGameStatus) & 0x01, 0x01) << "the battle wrote its loss back";
    EXPECT_EQ(W(kDestination), 3);
    EXPECT_EQ(battletrace::BattleSetUps(), 1);
}

TEST_F(RailRideViewTest, TheReEntryStepsBackOnTheLowByteOnly) {
    PlantRideData(PictureStream().packed);
    Register(Track({0x00, 0x00, 0xFF}));
    SetB(kState, 0x02);  // entered again after a battle
    SetW(kZeroPageBackup + 0x34, 0x0104);
    EXPECT_EQ(Ride(2, 100), 0);
    // 0x0104 - 5 on the low byte is 0x01FF; two records loaded from there.
    EXPECT_EQ(W(kRecordOffset), 0x01FF + 10);
}

TEST_F(RailRideViewTest, TheFadeOutTakesAsManyFramesAsTheBrightnessAndTheBlockComesBack) {
    PlantRideData(PictureStream().packed);
    Register(Track({0x00, 0x00, 0x00, 0xFF}));
    for (uint32_t a = 0x02000520; a < 0x02000C00; ++a) SetB(a, a * 7);
    int fadeFrames = 0, brightnessAtEnd = -1;
    g_onFrame = [&](int) {
        if (B(kExitRequest) != 0) {
            if (brightnessAtEnd < 0) brightnessAtEnd = B(kBrightness);
            ++fadeFrames;
        }
    };
    EXPECT_EQ(Ride(2, 1000), 0);
    EXPECT_EQ(brightnessAtEnd, 15);
    EXPECT_EQ(fadeFrames, 15);
    for (uint32_t a = 0x02000520; a < 0x02000C00; ++a) ASSERT_EQ(B(a), (a * 7) & 0xFF) << std::hex << a;
    EXPECT_EQ(EmuScreenMode, 8);
    EXPECT_EQ(B(kInidisp), 0x80);
    EXPECT_EQ(B(kNmitimen), 0);
    EXPECT_EQ(B(kHdmaEnable), 0);

    // An end during the fade-in: the fade-out starts at once from where it stood.
    Register(Track({0x00, 0x00, 0x00, 0xFF}));
    fadeFrames = 0;
    brightnessAtEnd = -1;
    g_onFrame = [&](int frame) {
        if (frame == 6) {
            SetB(kTarget, 0);
            SetB(kExitRequest, 1);
        }
        if (B(kExitRequest) != 0 && frame > 6) ++fadeFrames;
    };
    EXPECT_EQ(Ride(2, 1000), 0);
    EXPECT_EQ(fadeFrames + 1, 5);  // brightness 5 at frame 6: that frame and four more
}

TEST_F(RailRideViewTest, ALongPictureStreamLeavesThePaletteAndTheSavedBlockAlone) {
    std::vector<uint8_t> longStream = PictureStream().packed;
    longStream.resize(0x6000, 0x77);
    PlantRideData(longStream);
    Register(Track({0x00, 0x00, 0xFF}));
    for (uint32_t a = 0x02000520; a < 0x02000C00; ++a) SetB(a, a * 5);
    g_onFrame = [&](int frame) {
        if (frame != 1) return;
        for (uint32_t i = 0; i < 512; ++i) ASSERT_EQ(B(0x0200E000 + i), palette_[i]) << i;
        for (uint32_t i = 0; i < 0x6E0; ++i) ASSERT_EQ(B(0x0200F120 + i), ((0x02000520 + i) * 5) & 0xFF) << i;
    };
    EXPECT_EQ(Ride(2, 1000), 0);
    for (uint32_t a = 0x02000520; a < 0x02000C00; ++a) ASSERT_EQ(B(a), (a * 5) & 0xFF) << std::hex << a;
}

TEST_F(RailRideViewTest, ARideThatNeverEndsStopsAtItsBoundAsTheEndEventWould) {
    PlantRideData(PictureStream().packed);
    std::vector<uint8_t> track(5 * 60, 0);
    track.back() = 0xFF;
    Register(track);
    WmRailRideFrameLimit = 40;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Ride(2, 1000), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("reached no end of its track in 40 frames"), std::string::npos) << said;
    EXPECT_EQ(g_frames, 40 + 15);
}

}  // namespace

}  // namespace worldmap_rail_view_test
