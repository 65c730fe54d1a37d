// Per-line sine waves of the battle screen: one scaled sine value through the hardware
// multiplier, a wave table of any start phase, step and length, and the eight standard
// cosine tables built when the battle screen is set up.
#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"

namespace {

// Direct page.
constexpr uint32_t kDestination = 0x02000010;  // 24-bit: low, high, bank
constexpr uint32_t kDestinationBank = 0x02000012;
constexpr uint32_t kPhase = 0x02000016;      // word
constexpr uint32_t kPhaseStep = 0x0200001A;  // word, high byte cleared
constexpr uint32_t kEndOffset = 0x0200001C;  // word
constexpr uint32_t kStride = 0x02000022;     // bit 0: 4-byte entries; the sine's work word
constexpr uint32_t kAmplitude = 0x02000024;
constexpr uint32_t kProduct = 0x02000026;  // four bytes

constexpr uint32_t kWorkRamBank = 0x7E;
constexpr uint32_t kTableBytes = 512;
constexpr uint32_t kStandardEntries = 0x40;  // end offset: 32 two-byte entries
constexpr uint32_t kStandardStep = 0x10;
constexpr uint32_t kStandardHalfPhase = 0x40;  // the top of the sine
constexpr uint32_t kStandardTables = 8;
// The index registers are 8 bits wide inside the loop: no table runs past 256 bytes.
constexpr uint32_t kLongestTable = 0x100;

uint8_t& DataBank() { return EmuRegisterFileHost()[kEmuRegDataBank]; }

// Byte `offset` of the sine table as it lies in memory (little-endian words); a read past
// its end (an odd phase of 0x1FF) gives 0.
uint32_t SineByte(uint32_t offset) {
    if (offset >= kTableBytes) return 0;
    const uint16_t word = static_cast<uint16_t>(SineTable16[offset / 2]);
    return offset % 2 == 0 ? word & 0xFF : word >> 8;
}

uint32_t Multiply(uint32_t multiplicand, uint32_t multiplier) {
    EmuMapWrite8(kEmuMultiplicandA, multiplicand);
    EmuMapWrite8(kEmuMultiplicandB, multiplier);
    EmuMultiplyInline();
    return EmuMapRead16(kEmuRemainder);
}

// The table body from the point where A holds half the start phase and the stride
// selector is set.
void BuildWave() {
    emu::PushReg<16>(emu::kX);
    EmuMapWrite8(kPhase, emu::Get<8>(emu::kA));
    EmuMapWrite16(kDestination, emu::Get<16>(emu::kX));
    EmuMapWrite8(kDestinationBank, kWorkRamBank);
    EmuMapWrite8(kPhaseStep + 1, 0);
    emu::Push<8>(DataBank());
    DataBank() = 0;
    emu::Put<16>(emu::kY, 0);
    EmuMapWrite16(kPhase, 2 * EmuMapRead8(kPhase));
    const uint32_t stride = (EmuMapRead16(kStride) & 1) != 0 ? 4 : 2;
    const uint32_t end = EmuMapRead16(kEndOffset);
    const uint32_t table = 0x02000000 + EmuMapRead16(kDestination);  // bank 0x7E
    uint32_t y = 0;
    while (y != end) {
        if (y >= kLongestTable) {
            static bool said = false;
            btl::LogOnce(said, "wave table end offset never reached: stopped after 256 bytes");
            break;
        }
        BGfxScaledSine();
        const uint32_t value = (emu::Get<16>(emu::kA) - 2) & 0xFFFF;
        EmuMapWrite16(table + y, value);
        EmuMapWrite16(kPhase, (EmuMapRead16(kPhase) + EmuMapRead16(kPhaseStep)) & 0xFFFF);
        y += stride;
    }
    emu::Put<16>(emu::kY, y);
    emu::Put<16>(emu::kA, 0);
    DataBank() = static_cast<uint8_t>(emu::PullRaw<8>());
    emu::Pull<16>(emu::kX);
}

}  // namespace

extern "C" {

void BGfxScaledSine() {
    const uint32_t x = EmuMapRead16(kPhase) & 0x1FF;
    emu::Put<16>(emu::kX, x);
    uint32_t t = SineByte(x) | SineByte(x + 1) << 8;
    const bool negate = (t & 0x8000) != 0;
    if (negate) t ^= 0xFFFF;
    EmuMapWrite16(kStride, t);
    const uint32_t a = EmuMapRead8(kAmplitude);
    const uint32_t low = Multiply(a, t & 0xFF);
    const uint32_t high = Multiply(a, t >> 8);
    EmuMapWrite16(kProduct, low);
    EmuMapWrite16(kProduct + 2, 0);
    EmuMapWrite16(kProduct + 1, (high + (low >> 8)) & 0xFFFF);
    const uint32_t v = EmuMapRead16(kProduct) | EmuMapRead16(kProduct + 2) << 16;
    const uint32_t shifted = v << 1;
    EmuMapWrite16(kProduct, shifted & 0xFFFF);
    EmuMapWrite16(kProduct + 2, (shifted >> 16) & 0xFFFF);
    uint32_t result = EmuMapRead16(kProduct + 2);
    if (negate) result = ((result ^ 0xFFFF) + 1) & 0xFFFF;
    emu::Put<16>(emu::kA, result);
}

void BGfxBuildLineWave() {
    EmuMapWrite8(kStride, 1);
    BuildWave();
}

void BGfxBuildStandardWave() {
    EmuMapWrite8(kPhaseStep, kStandardStep);
    EmuMapWrite16(kEndOffset, kStandardEntries);
    EmuMapWrite8(kStride, 0);
    emu::Put<8>(emu::kA, kStandardHalfPhase);
    BuildWave();
}

void BGfxBuildWaveTables() {
    for (uint32_t k = 0; k < kStandardTables; ++k) {
        emu::Put<16>(emu::kX, (wram::kStandardWaveTables + 0x40 * k) & 0xFFFF);
        EmuMapWrite8(kAmplitude, 2 * k);
        emu::Put<16>(emu::kA, 0);
        BGfxBuildStandardWave();
    }
}

}  // extern "C"
