// The battle display's start state: the native battle screen mode, the game's video and
// interrupt registers at their battle values, the direct page and the display's work area
// cleared.
#include <cstdint>

#include "game/battle_display/battle_frame_loop.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "native/battle_display.h"

namespace {

struct RegisterValue {
    uint32_t address;
    uint8_t value;
};
// In the order the registers are written.
constexpr RegisterValue kBattleRegisters[] = {
    {0x03007200, 0x00},  // interrupts off
    {0x03007100, 0x80},  // forced blank
    {0x03007101, 0x61}, {0x0300710B, 0x14}, {0x03007108, 0x73},
    {0x03007115, 0x80},  // VRAM port increment
    {0x03007106, 0x00},
    {0x0300710D, 0x00}, {0x0300710E, 0x00}, {0x0300710F, 0x00}, {0x03007110, 0x00},
    {0x03007111, 0x00}, {0x03007112, 0x00}, {0x03007113, 0x00}, {0x03007114, 0x00},
    {0x0300712E, 0x00}, {0x0300712F, 0x00},
    {0x0300720B, 0x00}, {0x0300720C, 0x00},  // DMA and HDMA off
    {0x03007131, 0x00}, {0x03007133, 0x00}, {0x03007130, 0x00}, {0x03007128, 0x00}, {0x03007129, 0x00},
    {0x02001500, 0x5C}, {0x02001504, 0x5C},  // the interrupt stubs jump
    {0x0300720D, 0x01},
    {0x03007123, 0x33}, {0x03007124, 0x33}, {0x03007125, 0x33},
};

// The direct page the battle code uses, and the display's work area.
constexpr uint32_t kDirectPageEnd = 0x0200009C;
constexpr uint32_t kWorkAreaStart = 0x0200614B, kWorkAreaEnd = 0x02008CE8;

constexpr uint8_t kWorkRamBank = 0x7E;

void Clear(uint32_t from, uint32_t to) {
    for (uint32_t a = from; a < to; ++a) EmuMapWrite8(a, 0);
}

}  // namespace

extern "C" {

uint32_t BattleGfxBusyWord = 0;

void BGfxEnterDisplayMode() {
    emu::CallNative(NBtlEnterBattleDisplay);
    // With the native display state, the effect flag that takes BG1's size bits away
    // starts clear, whatever the last battle's effects left.
    BattleEffectBg1SizeFlag = 0;
    for (const RegisterValue& r : kBattleRegisters) EmuMapWrite8(r.address, r.value);
    EmuRegisterFileHost()[kEmuRegDataBank] = kWorkRamBank;
    Clear(kEmuWorkRamBase, kDirectPageEnd);
    Clear(kWorkAreaStart, kWorkAreaEnd);
    BattleGfxBusyWord = 0;
    emu::Put<16>(emu::kA, 0);
    emu::Put<16>(emu::kX, kWorkAreaEnd & 0xFFFF);
}

}  // extern "C"
