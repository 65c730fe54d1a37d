// The scripted battle set-up that the event battle commands share.
#include "game/events/handoff_commands.h"
#include "game/field/field_game.h"
#include "machine/cpu_ops.h"
#include "screens/field_overlays.h"
#include "wram/events.h"
#include "wram/sound.h"

namespace {
constexpr uint32_t kMapValue = 0x3F;     // argument 2's bits 0-5: take the map's battle background
constexpr uint8_t kRareFrom = 0xC0;      // random bytes from here pick the rare formation
constexpr uint8_t kEventFlag2BC = 0x10;  // bit of event flags 696-703
}  // namespace

extern "C" {

void EvtSetUpScriptedBattle() {
    const uint8_t argument1 = wram::kEventArgument1.Get();
    const uint8_t argument2 = EmuMapReadByte(wram::kEventArgument1.address + 1);
    // Every caller enters with the accumulator's high byte 0.
    uint32_t x = static_cast<uint32_t>(argument1) << 2;
    FldRandomWithOffsetB();
    if (emu::Get<8>(emu::kA) >= kRareFrom) x += 2;
    emu::Put<16>(emu::kX, x);
    wram::kFormationNumber.Set(EmuMapRead16(wram::kEventFormationTable + x));
    wram::kBattleOptions.Set(argument2 & 0xC0);
    uint32_t background = argument2 & 0x3F;
    if (background == kMapValue) background = wram::kMapBattleBackground.Get() & 0x7F;
    wram::kBattleBackground.Set(background);
    wram::kBattleByte3.Set(0);
    wram::kBattleByte4.Set((wram::kEventFlags696.Get() & kEventFlag2BC) >> 1);
    wram::kBattleRequest.Set(1);
    UiFieldMenuIconClose();
    UiNaviHintClose();
    UiPartyChangeClose();
    UiDashShoesClose();
    UiClearFlags(3);
    UiClearFlags(0x40);
}

}  // extern "C"
