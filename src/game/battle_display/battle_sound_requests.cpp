// The battle's sound requests: once a battle frame the first pending source goes to the
// sound command processor (or only to the first sound port byte), unless a routine that
// spans frames holds them.
#include "game/battle_display/battle_display_services.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "sound/sound_bridge.h"
#include "wram/battle.h"
#include "wram/sound.h"

using emu::kA;
using emu::kX;

namespace {

// The animation scripts' sound effect request is wram::kBattleSoundRequest; its hold is the
// sound processor's kBattleSoundRequestHold.
constexpr uint32_t kEffectRequestCommand = wram::kBattleSoundRequest;
constexpr uint32_t kEffectRequestCount = wram::kBattleSoundRequestCount.address;
// Request bytes, each raised by incrementing and served by clearing.
constexpr uint32_t kAnimationPortRequest = wram::kAnimStepCounter.address;
constexpr uint32_t kMenuSlotSoundRequest = 0x02000093;
constexpr uint32_t kMenuSoundTable = 0x0200616B;  // + slot: the slot's sound, less 0x28
constexpr uint32_t kMenuSlot = 0x0200629D;         // bits 0-1
struct CommandRequest {
    uint32_t address;
    uint8_t command;
};
constexpr CommandRequest kCommandRequests[] = {
    {0x02000094, 0x21},
    {0x02000095, 0x22},
    {0x02000096, 0x20},
    {0x02000097, 0x89},  // the background change; the processor does not act on it
};

void WritePort() { EmuMapWrite8(kEmuSoundPortsBase, emu::Get<8>(kA)); }

}  // namespace

extern "C" {

void BGfxServeSoundRequests() {
    if (wram::kBattleSoundRequestHold.Get() != 0) return;
    if (EmuMapRead8(kEffectRequestCount) != 0) {
        for (uint32_t i = 0; i < 3; ++i) EmuMapWrite8(wram::kSoundCommand.address + i, EmuMapRead8(kEffectRequestCommand + i));
        emu::CallNative(SndProcessSoundCommand);
        EmuMapWrite8(kEffectRequestCount, 0);
        return;
    }
    if (EmuMapRead8(kAnimationPortRequest) != 0) {
        emu::LoadImm<8>(kA, 0x2E);
        WritePort();
        EmuMapWrite8(kAnimationPortRequest, 0);
        return;
    }
    if (EmuMapRead8(kMenuSlotSoundRequest) != 0) {
        emu::At(kMenuSlot);
        emu::Load<8>(kA);
        emu::And<8>(3);
        emu::Transfer<16>(kA, kX);  // the whole accumulator: its high byte is part of the index
        emu::Indexed(kMenuSoundTable, kX);
        emu::Load<8>(kA);
        emu::Clc();
        emu::Adc<8>(0x28);
        WritePort();
        EmuMapWrite8(kMenuSlotSoundRequest, 0);
        return;
    }
    for (const CommandRequest& r : kCommandRequests) {
        if (EmuMapRead8(r.address) == 0) continue;
        emu::LoadImm<8>(kA, r.command);
        WritePort();
        BGfxSendSoundCommand();
        EmuMapWrite8(r.address, 0);
        return;
    }
}

void BGfxSendSoundCommand() {
    wram::kSoundCommand.Set(emu::Get<8>(kA));
    emu::CallNative(SndProcessSoundCommand);
}

}  // extern "C"
