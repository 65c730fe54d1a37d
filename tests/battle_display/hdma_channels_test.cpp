// The battle screen's HDMA channels: set-up, one-shot reloads, table requests, the enable
// register, and the per-frame effect step that keeps the caller's registers.
#include <gtest/gtest.h>

#include <vector>

#include "battle_display/frame_steps_fixture.h"
#include "game/battle_display/battle_frame_steps.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/line_tables.h"

namespace hdma_channels_test {

using frame_steps_test::FrameStepsRomTest;
using frame_steps_test::FrameStepsTest;

constexpr uint32_t kRecords = 0x086205D3;
constexpr uint32_t kTableAddresses = 0x0862048E;
constexpr uint32_t kEnable = 0x0300720C, kShadow = 0x02007BC3;
constexpr uint32_t Channel(uint32_t n) { return 0x03007300 + 16 * n; }

class HdmaChannels : public FrameStepsRomTest {
protected:
    void SetUp() override {
        FrameStepsRomTest::SetUp();
        // Every record byte different: byte i of the area is 0x10 + i.
        for (uint32_t i = 0; i < 60; ++i) RomImageSandbox::At(kRecords + i) = static_cast<uint8_t>(0x10 + i);
        // Table address of table n: 0x1000 + 0x11 n.
        for (uint32_t n = 0; n < 128; ++n) {
            RomImageSandbox::At(kTableAddresses + 2 * n) = static_cast<uint8_t>(0x11 * n);
            RomImageSandbox::At(kTableAddresses + 2 * n + 1) = static_cast<uint8_t>((0x1000 + 0x11 * n) >> 8);
        }
    }
    // The five parameter bytes of a channel and its indirect bank.
    static std::vector<uint8_t> Params(uint32_t n) {
        std::vector<uint8_t> p = Bytes(Channel(n), 5);
        p.push_back(B(Channel(n) + 7));
        return p;
    }
    static std::vector<uint8_t> Record(uint32_t address) {
        std::vector<uint8_t> p = RomImageSandbox::Read(address, 5);
        p.push_back(0x7E);
        return p;
    }
    static uint16_t TableAddress(uint32_t n) { return static_cast<uint16_t>(0x1000 + 0x11 * n); }
};

TEST_F(HdmaChannels, Channel3ReloadTakesTheAlternateOnlyForRequestOne) {
    struct Case {
        uint8_t request;
        uint32_t record;
    };
    for (const Case c : {Case{1, 0x086205F6}, Case{2, 0x086205E2}, Case{0x80, 0x086205E2}}) {
        SCOPED_TRACE(c.request);
        SetB(0x02007B68, c.request);
        BGfxSetUpHdmaChannels();
        EXPECT_EQ(Params(3), Record(c.record));
        EXPECT_EQ(B(0x02007B68), 0);
    }
}

TEST_F(HdmaChannels, Channel6ReloadAndChannel5InOneFrame) {
    SetB(0x02007B68, 1);
    SetB(0x02007B69, 7);
    SetB(0x02007B6A, 1);
    BGfxSetUpHdmaChannels();
    BGfxSetUpHdmaChannel6();
    EXPECT_EQ(Params(3), Record(0x086205F6));
    EXPECT_EQ(Params(5), Record(0x08620605));
    EXPECT_EQ(Params(6), Record(0x086205FB));
    EXPECT_EQ(B(0x02007B69), 0);
    EXPECT_EQ(B(0x02007B6A), 0);

    SetB(0x02007B6A, 3);
    BGfxSetUpHdmaChannel6();
    EXPECT_EQ(Params(6), Record(0x086205F1));
}

TEST_F(HdmaChannels, FrameStepEnablesChannel7AtOnceAndKeepsTheRegisters) {
    SetB(kShadow, 0x7F);
    // Tables already served: only channel 7 and the enable bits may change.
    SetB(0x02007FE0, 0x83);
    SetB(0x02007FE1, 0x84);
    SetB(0x02007FE2, 0x85);
    std::vector<uint8_t> before = Bytes(0x03000000, kEmuInternalRamSize);
    emu::Put<16>(emu::kA, 0x1234);
    emu::Put<16>(emu::kX, 0x5678);
    emu::Put<16>(emu::kY, 0x9ABC);
    EmuFlags = 3;
    const uint32_t s = EmuStackPointer;

    BGfxStepFrameEffects();

    EXPECT_EQ(EmuGetA(), 0x1234);
    EXPECT_EQ(EmuGetX(), 0x5678);
    EXPECT_EQ(EmuGetY(), 0x9ABC);
    EXPECT_EQ(EmuFlags & 3u, 3u);
    EXPECT_EQ(EmuStackPointer, s);
    EXPECT_EQ(B(kShadow), 0xFF);
    EXPECT_EQ(B(kEnable), 0xFF);
    EXPECT_EQ(Params(7), Record(0x08620600));
    std::vector<uint8_t> after = Bytes(0x03000000, kEmuInternalRamSize);
    for (uint32_t a : {kEnable, Channel(7), Channel(7) + 1, Channel(7) + 2, Channel(7) + 3, Channel(7) + 4,
                       Channel(7) + 7})
        before[a - 0x03000000] = after[a - 0x03000000];
    // The stack bytes the step pushed and pulled, and the window and display-control line
    // tables, which the native line builder rewrites every frame.
    for (uint32_t a = 0; a < after.size(); ++a) {
        const uint32_t address = 0x03000000 + a;
        if (address >= 0x03007F00 || (address >= kEmuWindowTableA && address < kEmuDispcntTableB + 2 * kEmuLineCount))
            before[a] = after[a];
    }
    EXPECT_EQ(after, before);
}

TEST_F(HdmaChannels, InitLoadsSevenChannelsAndServesTheFirstRequests) {
    SetB(kShadow, 0x05);
    BGfxInitHdmaChannels();
    for (uint32_t n = 0; n < 7; ++n) {
        SCOPED_TRACE(n);
        std::vector<uint8_t> expected = Record(kRecords + 5 * n);
        // Channels 0-2 take their table addresses from the served requests.
        if (n < 3) expected[2] = B(Channel(n) + 2), expected[3] = B(Channel(n) + 3);
        EXPECT_EQ(Params(n), expected);
    }
    EXPECT_EQ(B(0x02007FE0), 0x83);
    EXPECT_EQ(B(0x02007FE1), 0x84);
    EXPECT_EQ(B(0x02007FE2), 0x85);
    EXPECT_EQ(W(Channel(0) + 2), TableAddress(3));
    EXPECT_EQ(W(Channel(1) + 2), TableAddress(4));
    EXPECT_EQ(W(Channel(2) + 2), TableAddress(5));
    // The register got the shadow from before the init; the shadow enables 0-6 from now on.
    EXPECT_EQ(B(kEnable), 0x05);
    EXPECT_EQ(B(kShadow), 0x7F);
    EXPECT_EQ(EmuRegisterFileHost()[kEmuRegDataBank], 0x7E);
}

TEST_F(HdmaChannels, BackgroundsWithTheirOwnChannel1Table) {
    struct Case {
        uint8_t background;
        uint8_t request;
    };
    for (const Case c : {Case{0x0F, 0x0A}, Case{0x2C, 0x0A}, Case{0x2E, 0x0B}, Case{0x2D, 0x84}}) {
        SCOPED_TRACE(c.background);
        SetB(0x0200EC8D, c.background);
        BGfxInitHdmaChannels();
        EXPECT_EQ(B(0x02007FE1), c.request);
    }
    // Pending again after a serve: the next serve loads its table.
    BGfxSelectBackgroundHdma();
    SetB(0x0200EC8D, 0x2E);
    BGfxSelectBackgroundHdma();
    EXPECT_EQ(B(0x02007FE1), 0x0B);
    BGfxServeHdmaTableRequests();
    EXPECT_EQ(B(0x02007FE1), 0x8B);
    EXPECT_EQ(W(Channel(1) + 2), TableAddress(0x0B));
}

TEST_F(HdmaChannels, ServedRequestsKeepTheirAddressesAndChannel2AddsItsOffset) {
    SetW(Channel(0) + 2, 0xBEEF);
    SetB(0x02007FE0, 0x83);
    SetB(0x02007FE1, 0x84);
    SetB(0x02007FE2, 0x05);
    SetB(0x02007B5D, 0x80);
    SetB(kShadow, 0x42);
    BGfxServeHdmaTableRequests();
    EXPECT_EQ(W(Channel(0) + 2), 0xBEEF);
    EXPECT_EQ(W(Channel(2) + 2), TableAddress(0x05));
    EXPECT_EQ(B(0x02007FE2), 0x85);
    EXPECT_EQ(B(kEnable), 0x42);

    SetB(0x02007FE2, 0x05);
    SetB(0x02007B5D, 0x03);
    BGfxServeHdmaTableRequests();
    EXPECT_EQ(W(Channel(2) + 2), TableAddress(0x08));
}

}  // namespace hdma_channels_test
