// The battle screen's line-effect channels: their set-up when the screen is built, the
// reloads and table requests served once a battle frame before the host frame, and the
// per-frame effect step that runs them.
#include "game/battle/battle_regs.h"
#include "game/battle_display/battle_frame_steps.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/battle_display.h"
#include "native/battle_figures.h"
#include "native/battle_line_effects.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

// 0xE205D3: the channel parameter records (5 bytes: control, B-bus register, table
// address low and high, table bank). Records 0-6 are the defaults of channels 0-6, 35 and
// 40 the alternates of channels 3 and 6.
constexpr uint32_t kChannelRecords = 0x086205D3;
constexpr uint32_t kChannel3Default = 15, kChannel3Alternate = 35;
constexpr uint32_t kChannel6Default = 30, kChannel6Alternate = 40;
constexpr uint32_t kChannelRecordBytes = 5;
constexpr uint32_t kDefaultChannels = 7;
constexpr uint32_t kChannel7Record = 0x08620600;  // 0xE20600
constexpr uint32_t kChannel5Record = 0x08620605;  // 0xE20605
// 0xE2048E: table addresses by table number.
constexpr uint32_t kTableAddresses = 0x0862048E;

// Channel n's registers and the bank its indirect tables sit in (work RAM).
constexpr uint32_t Channel(uint32_t n) { return kEmuDmaChannels + 16 * n; }
constexpr uint32_t kIndirectBankField = 7;
constexpr uint32_t kWorkRamBank = 0x7E;
constexpr uint32_t kChannel7Bit = 0x80;

constexpr uint8_t kServed = 0x80;
constexpr uint8_t kAllButChannel7 = 0x7F;

// Backgrounds that draw channel 1 from a table of their own.
constexpr uint8_t kBackgroundWithTableA1 = 0x0F, kBackgroundWithTableA2 = 0x2C, kBackgroundWithTableB = 0x2E;
constexpr uint8_t kTableA = 0x0A, kTableB = 0x0B;

uint8_t DataBank() { return EmuRegisterFileHost()[kEmuRegDataBank]; }
void SetDataBank(uint8_t bank) { EmuRegisterFileHost()[kEmuRegDataBank] = bank; }

// Copies one 5-byte record into a channel and points its indirect bank at work RAM.
void LoadChannel(uint32_t channel, uint32_t record) {
    for (uint32_t i = 0; i < kChannelRecordBytes; ++i)
        EmuMapWrite8(Channel(channel) + i, EmuMapRead8(record + i));
    EmuMapWrite8(Channel(channel) + kIndirectBankField, kWorkRamBank);
}

// Reloads a channel from its default or (request 1) alternate record when asked, once.
void ServeReload(EmuByte request, uint32_t channel, uint32_t alternate, uint32_t fallback) {
    const uint8_t r = request.Get();
    if (r == 0) return;
    const uint32_t offset = r == 1 ? alternate : fallback;
    request.Set(0);
    const uint8_t bank = DataBank();
    SetDataBank(0);
    LoadChannel(channel, kChannelRecords + offset);
    SetDataBank(bank);
}

// A pending table request of a channel: marked served, its table address loaded. X is
// left holding the table index, as the routine's only index.
void ServeTable(EmuByte request, uint32_t channel, uint8_t add) {
    const uint8_t r = request.Get();
    if (r & kServed) return;
    request.Set(r | kServed);
    const uint32_t x = (static_cast<uint8_t>((r | kServed) + add) & 0x7F) * 2;
    emu::Put<16>(emu::kX, x);
    EmuMapWrite8(Channel(channel) + 2, EmuMapRead8(kTableAddresses + x));
    EmuMapWrite8(Channel(channel) + 3, EmuMapRead8(kTableAddresses + x + 1));
}

}  // namespace

extern "C" {

void BGfxStepFrameEffects() {
    btl::PushStatus();
    emu::PushReg<16>(emu::kA);
    emu::PushReg<16>(emu::kX);
    emu::PushReg<16>(emu::kY);
    emu::CallNative(NBtlUpdateEffectLayers);
    emu::CallNative(NBtlBuildScrollTables);
    BGfxSetUpHdmaChannels();
    BGfxSetUpHdmaChannel6();
    BGfxSetUpHdmaChannel7();
    // Serving the tables writes the enable register from the shadow, so channel 7's bit
    // set just above takes effect in this frame.
    BGfxServeHdmaTableRequests();
    emu::CallNative(NBtlBuildBattleLines);
    emu::Put<16>(emu::kY, emu::PullRaw<16>());
    emu::Put<16>(emu::kX, emu::PullRaw<16>());
    emu::Put<16>(emu::kA, emu::PullRaw<16>());
    btl::PullStatus();
}

void BGfxSetUpHdmaChannels() {
    ServeReload(wram::kHdmaReloadChannel3, 3, kChannel3Alternate, kChannel3Default);
    if (wram::kHdmaReloadChannel5.Get() != 0) {
        wram::kHdmaReloadChannel5.Set(0);
        LoadChannel(5, kChannel5Record);
    }
}

void BGfxSetUpHdmaChannel6() {
    ServeReload(wram::kHdmaReloadChannel6, 6, kChannel6Alternate, kChannel6Default);
}

void BGfxSetUpHdmaChannel7() {
    LoadChannel(7, kChannel7Record);
    wram::kHdmaEnableShadow.Set(wram::kHdmaEnableShadow.Get() | kChannel7Bit);
}

void BGfxInitHdmaChannels() {
    const uint8_t bank = DataBank();
    SetDataBank(0);
    for (uint32_t n = 0; n < kDefaultChannels; ++n) LoadChannel(n, kChannelRecords + kChannelRecordBytes * n);
    emu::Put<16>(emu::kX, kChannelRecordBytes * kDefaultChannels);
    emu::Put<16>(emu::kY, 16 * (kDefaultChannels - 1) + kChannelRecordBytes);
    emu::Put<16>(emu::kA, 0);
    SetDataBank(bank);
    wram::kBtlLayerScrollMode.Set(3);
    wram::kHdmaTableRequest1.Set(4);
    wram::kBtlEffectLayerKind.Set(5);
    BGfxServeHdmaTableRequests();
    wram::kHdmaEnableShadow.Set(kAllButChannel7);
    BGfxSelectBackgroundHdma();
}

void BGfxServeHdmaTableRequests() {
    ServeTable(wram::kBtlLayerScrollMode, 0, 0);
    ServeTable(wram::kHdmaTableRequest1, 1, 0);
    // Channel 2 adds its offset before the number is masked to 7 bits.
    ServeTable(wram::kBtlEffectLayerKind, 2, wram::kHdmaTable2Offset.Get());
    cpureg::kHdmaEnable.Set(wram::kHdmaEnableShadow.Get());
}

void BGfxSelectBackgroundHdma() {
    const uint8_t background = wram::kBattleLand.Get();
    emu::Put<8>(emu::kA, background);
    if (background == kBackgroundWithTableA1 || background == kBackgroundWithTableA2)
        wram::kHdmaTableRequest1.Set(kTableA);
    else if (background == kBackgroundWithTableB)
        wram::kHdmaTableRequest1.Set(kTableB);
    emu::CallNative(NBtlInvalidateScrollCaches);
}

void BGfxRefreshFigurePositions() { emu::CallNative(NBtlUpdateFigureAnchors); }

}  // extern "C"
