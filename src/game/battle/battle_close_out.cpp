// The close of a battle, whatever its outcome: the display brought to rest, items still held
// for a command handed back to the item list and equipment changes taken into the records;
// and the ending of a lost battle.
#include <cstdint>

#include "game/battle/battle_graphics_command_bridge.h"
#include "game/battle/battle_setup.h"
#include "game/battle/frame_step.h"
#include "game/battle/main_loop.h"
#include "game/battle/place_bits.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"

namespace {

using namespace wram;
namespace dp = wram::btl;

constexpr uint8_t kGfxFrame = 1;
constexpr uint8_t kGfxMemberReset = 3;
constexpr uint8_t kGfxTakeItemEntries = 10;
constexpr uint32_t kRestFrames = 32;
constexpr uint8_t kNoCommandRequests = 0x80;  // kBattleFlags2: graphics command 2 skipped
constexpr uint8_t kWholeParty = 0x0F;
constexpr uint8_t kEndLost = 0x01;            // kBattleEndFlags

void RunGraphics(uint8_t command) {
    emu::LoadImm<8>(emu::kA, command);
    BtlRunGraphicsCommand();
}

}  // namespace

extern "C" {

void BtlSetCloseOutBattle() {
    BtlSpendMeter();
    for (uint32_t x = 6;; x -= 2) {
        ForCombatant(kMeterDisplay, x).Set(0);
        dp::kSlotArgument.Set(x / 2);
        RunGraphics(kGfxMemberReset);
        if (x == 0) break;
    }
    SetBits(dp::kBattleFlags2, kNoCommandRequests);
    for (uint32_t i = 0; i < kRestFrames; ++i) RunGraphics(kGfxFrame);
    SetBits(kReturnSet, kWholeParty);
    BtlRunPendingPartyEvents();
    // The returned items reach the list before the outcome is written back.
    RunGraphics(kGfxTakeItemEntries);
    BtlApplyPartyItemSlots();
}

void BtlSetEndBattleLost() {
    SetBits(kBattleEndFlags, kEndLost);
    emu::PushReg<8>(emu::kA);
    BtlSetCloseOutBattle();
    emu::Pull<8>(emu::kA);
    BtlSetShowBattleMessage();
}

}  // extern "C"
