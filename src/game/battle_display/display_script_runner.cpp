// The display script runner: 4-byte display commands, one after the other, until the end
// byte; every command runs to its end inside its own call.
#include "game/battle_display/battle_display_scripts.h"
#include "game/battle/battle_regs.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_frame_loop.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

using emu::kA;
using emu::kX;

namespace {

constexpr uint32_t kDisplayScriptPointer = 0x02000076;  // word, in the data bank
constexpr uint32_t kActionRecordPointer = 0x02000078;   // word, in the data bank
constexpr uint32_t kDisplayScriptStart = 0x2D6E;
constexpr uint32_t kActionQueueStart = 0x2C6E;
constexpr uint32_t kScreenSetUpActive = 0x0200625F;
constexpr uint32_t kCommandWords[] = {0x02006278, 0x0200627A};  // cleared before each command
constexpr uint8_t kEndOfScript = 0xFF;
constexpr int kClosingFrames = 4;
// Far more commands than any script holds: a list without its end byte stops here instead
// of running on through the bank for ever.
constexpr int kMostCommands = 4096;
bool g_saidUnended = false;

struct EffectReset {
    uint32_t address;
    uint8_t value;
};
constexpr EffectReset kEffectResets[] = {
    {0x0200607F, 0}, {0x02006277, 0}, {0x02008961, 0x17}, {0x02007B10, 0}, {0x020062A3, 0}, {0x020062A4, 0},
};

uint32_t DataBankBase() { return EmuBankToRegionBase(EmuRegisterFileHost()[kEmuRegDataBank]); }

}  // namespace

extern "C" {

void BGfxRunDisplayScript() {
    BFxCopyBattlePalette();
    EmuMapWrite16(kDisplayScriptPointer, kDisplayScriptStart);
    EmuMapWrite16(kActionRecordPointer, kActionQueueStart);
    for (const EffectReset& r : kEffectResets) EmuMapWrite8(r.address, r.value);
    for (int commands = 0;; ++commands) {
        if (commands == kMostCommands) {
            btl::LogOnce(g_saidUnended, "display script without an end byte: stopped after 4096 commands");
            break;
        }
        emu::LoadImm<16>(kA, 0);
        emu::LoadImm<16>(kX, 0);
        for (uint32_t w : kCommandWords) EmuMapWrite16(w, 0);
        emu::LoadImm<8>(kA, EmuMapRead8(DataBankBase() + EmuMapRead16(kDisplayScriptPointer)));
        if (emu::Get<8>(kA) == kEndOfScript) break;
        BGfxRunDisplayCommand();  // A's high byte is 0: the command is doubled into X whole
        EmuMapWrite16(kDisplayScriptPointer, (EmuMapRead16(kDisplayScriptPointer) + 4) & 0xFFFF);
        emu::LoadImm<16>(kA, 0);
    }
    if (EmuMapRead8(kScreenSetUpActive) != 0) return;
    for (int i = 0; i < kClosingFrames; ++i) BGfxWaitFrameFull();
}

}  // extern "C"
