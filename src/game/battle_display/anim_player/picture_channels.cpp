// The two picture channels: a slot whose mode selects channel 1 or 2 draws no sprite; its
// frame bytes pick a 512-byte picture block of work-RAM bank 0x7F that the battle display
// shows on background layer 1 or 3 at the slot's position.
#include <cstdint>

#include "game/battle_display/anim_player/anim_commands.h"
#include "game/battle_display/anim_player/anim_step_budget.h"
#include "game/battle_display/battle_animation_player.h"
#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

constexpr uint32_t kPicture1Blocks = 0xC400;
constexpr uint32_t kPicture2Blocks = 0xE400;
constexpr uint8_t kPictureBank = 0x7F;
constexpr uint16_t kNeutralOffset = 0x0100;
constexpr uint8_t kEndByte = 0xFF;
constexpr uint8_t kFirstCommandByte = 0x7F;  // in a picture slot 0x7F is a command
constexpr uint8_t kChannel1FixedByte = 0x1F;
constexpr uint8_t kChannel1FixedFrame = 15;
constexpr uint8_t kChannel2LastFrame = 9;

struct Channel {
    uint32_t blocks;
    const EmuByte& request;
    const EmuWord& frame;
    const EmuByte& bank;
    uint32_t x;
    uint32_t y;
};

const Channel kChannel1{kPicture1Blocks, wram::kEffectLayer1Request, wram::kEffectLayer1Frame, wram::kAnimPicture1Bank,
                        wram::kTargetShiftX.address, wram::kTargetShiftY.address};
const Channel kChannel2{kPicture2Blocks, wram::kEffectLayer2Request, wram::kEffectLayer2Frame, wram::kAnimPicture2Bank,
                        wram::kEffectLayer2ScreenX.address, wram::kEffectLayer2ScreenY.address};

uint32_t Slot() { return emu::Get<16>(emu::kX); }

// The byte under the script pointer, loaded into A's low byte (its high byte kept).
uint8_t ScriptByte() {
    const uint8_t b =
        EmuMapRead8(EmuBankToRegionBase(wram::btl::kAnimScriptBank.Get()) + wram::btl::kAnimScriptPtr.Get());
    emu::Put<8>(emu::kA, b);
    return b;
}

bool InPictureMode(uint32_t slot) { return (EmuMapRead8(wram::kAnimSlotMode + slot) & 0x03) != 0; }

// One command of the slot at X, then past it; X stays the slot.
void RunCommand(uint8_t command) {
    const uint32_t slot = Slot();
    emu::Put<8>(emu::kA, command);
    BAnimRunCommand();
    wram::btl::kAnimScriptPtr.Set((wram::btl::kAnimScriptPtr.Get() + 1) & 0xFFFF);
    emu::Put<16>(emu::kX, slot);
}

// The slot ended: a runaway step ends it as the end byte does.
bool OverBudget(uint32_t& commands) {
    if (++commands <= anim_player::kStepCommandBudget) return false;
    anim_player::ReportRunawayStep(Slot(), wram::btl::kAnimScriptBank.Get(), wram::btl::kAnimScriptPtr.Get());
    return true;
}

uint8_t ShiftedFrame(uint32_t slot, uint8_t b) {
    return static_cast<uint8_t>((b + EmuMapRead8(wram::kAnimSlotFrameBase + slot)) & 0x7F);
}

// Frame f's block address (f in A's low byte, the bytes swapped, shifted left once, the
// base added, the carry dropped: a stale high byte of A lands in bits 1-8) and the slot's
// drawn position into the channel's record.
void Publish(const Channel& channel, uint32_t slot, uint8_t f) {
    emu::Put<8>(emu::kA, f);
    const uint32_t swapped = (static_cast<uint32_t>(f) << 8) | (emu::Get<16>(emu::kA) >> 8);
    const uint32_t source = ((swapped << 1) + channel.blocks) & 0xFFFF;
    emu::Put<16>(emu::kA, source);
    channel.frame.Set(source);
    EmuMapWrite16(channel.x, (EmuMapRead16(wram::kAnimSlotX + slot) + EmuMapRead16(wram::kAnimSlotOffsetX + slot)) & 0xFFFF);
    EmuMapWrite16(channel.y, (EmuMapRead16(wram::kAnimSlotY + slot) + EmuMapRead16(wram::kAnimSlotOffsetY + slot)) & 0xFFFF);
    channel.bank.Set(kPictureBank);
}

void EndChannel1Slot(uint32_t slot) {
    EmuMapWrite8(wram::kAnimSlotKind + slot, 0);
    EmuMapWrite16(wram::kBtlLayerScrollTable, kNeutralOffset);
    wram::kEffectLayer1OffsetX.Set(kNeutralOffset);
}

void EndChannel2Slot(uint32_t slot) {
    EmuMapWrite8(wram::kAnimSlotKind + slot, 0);
    wram::kEffectLayer2OffsetX.Set(kNeutralOffset);
}

}  // namespace

extern "C" {

void BAnimStepPictureChannel1() {
    const uint32_t slot = Slot();
    uint32_t commands = 0;
    while (InPictureMode(slot)) {
        const uint8_t b = ScriptByte();
        uint8_t f = 0;
        if (b == kChannel1FixedByte) {
            f = kChannel1FixedFrame;
        } else if (b == kEndByte) {
            EndChannel1Slot(slot);
            emu::Clc();
            return;
        } else if (b < kFirstCommandByte) {
            f = ShiftedFrame(slot, b);
        } else {
            if (OverBudget(commands)) {
                EndChannel1Slot(slot);
                emu::Clc();
                return;
            }
            RunCommand(b);
            continue;
        }
        Publish(kChannel1, slot, f);
        EmuMapWrite8(wram::kAnimSprShown + slot, 0);
        kChannel1.request.Set(1);
        emu::Clc();
        return;
    }
    emu::Sec();
}

void BAnimStepPictureChannel2() {
    const uint32_t slot = Slot();
    uint32_t commands = 0;
    for (;;) {
        const uint8_t b = ScriptByte();
        if (b == kEndByte) {
            EndChannel2Slot(slot);
            return;
        }
        if (b < kFirstCommandByte) {
            Publish(kChannel2, slot, b >= kChannel2LastFrame ? kChannel2LastFrame : ShiftedFrame(slot, b));
            kChannel2.request.Set(1);
            return;
        }
        if (OverBudget(commands)) {
            EndChannel2Slot(slot);
            return;
        }
        RunCommand(b);
    }
}

}  // extern "C"
