// The animation playback loop: once a frame every running slot counts down its wait and,
// when it runs out, runs its script up to the next frame byte; the battle frame wait then
// shows the sprite records and picture channels. It returns after the first frame in which
// no slot ran and puts the picture channels and effect switches back at rest.
#include <cstdint>
#include <cstdio>

#include "game/battle_display/anim_player/anim_commands.h"
#include "game/battle_display/anim_player/anim_step_budget.h"
#include "game/battle_display/battle_animation_player.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_frame_loop.h"
#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "native/battle_display.h"
#include "native/battle_figures.h"
#include "native/battle_line_effects.h"
#include "native/flb_effects.h"
#include "render/battle_bg.h"
#include "render/monster_image.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace anim_player {

// The slot arrives as a byte offset, so dividing by 16 gives its index: 0x0510 prints as slot 81.
// This only reports; the caller still has to end the slot.
void ReportRunawayStep(uint32_t slot, uint32_t bank, uint32_t address) {
    std::fprintf(stderr, "animation slot %u stopped: more than %u commands in one step, at %02X:%04X\n",
                 static_cast<unsigned>(slot / 16), static_cast<unsigned>(kStepCommandBudget),
                 static_cast<unsigned>(bank), static_cast<unsigned>(address));
}

}  // namespace anim_player

namespace {

constexpr uint32_t kSlotStride = 0x10;
// 0x0550 over a stride of 0x10 makes 85 slots; the last five, from 0x0500 on, keep running while
// the normal slots are held.
constexpr uint32_t kSlotsEnd = 0x0550;
constexpr uint32_t kFirstPrioritySlot = 0x0500;
constexpr uint8_t kEndByte = 0xFF;
// A sprite slot takes 0x7F as a frame byte, whereas the picture channel steps take it as a
// command.
constexpr uint8_t kFirstCommandByte = 0x80;
constexpr uint8_t kUnshiftedFrame = 0x1F;
constexpr uint32_t kPictureRecordBytes = 12;
constexpr int kPicture1OnMonster = 0x08;
constexpr int kPicture2OnMonster = 0x40;
constexpr uint16_t kNeutralOffset = 0x0100;

uint8_t SlotByte(uint32_t field, uint32_t slot) { return EmuMapRead8(field + slot); }
void SetSlotByte(uint32_t field, uint32_t slot, uint32_t value) { EmuMapWrite8(field + slot, value); }
uint16_t SlotWord(uint32_t field, uint32_t slot) { return EmuMapRead16(field + slot); }

void EndSlot(uint32_t slot) {
    SetSlotByte(wram::kAnimSlotKind, slot, 0);
    SetSlotByte(wram::kAnimSprShown, slot, 0);
}

// The pointer still stands on the byte that ended the step, so the next step has to start one
// further on, wrapping within the 16-bit address.
void WriteBack(uint32_t slot) {
    EmuMapWrite16(wram::kAnimSlotScriptAddr + slot, (wram::btl::kAnimScriptPtr.Get() + 1) & 0xFFFF);
}

// The frame shown: 0x1F as it stands, any other value shifted by the slot's frame base.
void DrawFrame(uint32_t slot, uint8_t value) {
    wram::btl::kAnimYieldFlag.Set(0);
    // The sum wraps within 7 bits: value 0x7E with a frame base of 4 gives 0x82, drawn as frame 2.
    const uint8_t f =
        value == kUnshiftedFrame ? value : static_cast<uint8_t>((value + SlotByte(wram::kAnimSlotFrameBase, slot)) & 0x7F);
    SetSlotByte(wram::kAnimSprFrame, slot, f);
    SetSlotByte(wram::kAnimSprTileBase, slot, SlotByte(wram::kAnimSlotTileBase, slot));
    EmuMapWrite16(wram::kAnimSprX + slot, (SlotWord(wram::kAnimSlotX, slot) + SlotWord(wram::kAnimSlotOffsetX, slot)) & 0xFFFF);
    EmuMapWrite16(wram::kAnimSprY + slot, (SlotWord(wram::kAnimSlotY, slot) + SlotWord(wram::kAnimSlotOffsetY, slot)) & 0xFFFF);
    SetSlotByte(wram::kAnimSprFlip, slot, SlotByte(wram::kAnimSlotFlip, slot));
    // Bits 4 and 5 of the mode byte go out with the palette; its low two bits choose a picture
    // channel and must stay out of the sprite record.
    SetSlotByte(wram::kAnimSprPrioPal, slot, (SlotByte(wram::kAnimSlotMode, slot) & 0x30) | SlotByte(wram::kAnimSlotPalette, slot));
    SetSlotByte(wram::kAnimSprShown, slot, 1);
}

// The slot's script from its position up to a frame byte, the end byte or a picture
// channel's step.
void StepScript(uint32_t slot) {
    uint32_t commands = 0;
    for (;;) {
        // Read again on every pass, because a command may have switched the slot into or out of a
        // picture channel. Bit 0 wins when both bits are set.
        const uint8_t mode = SlotByte(wram::kAnimSlotMode, slot) & 0x03;
        if (mode != 0) {
            SetSlotByte(wram::kAnimSprShown, slot, 0);
            if ((mode & 0x01) != 0) {
                // Nothing is written back, so the stored script address stands and the step is
                // tried again once the reloaded wait has run out.
                if (wram::kFigureEffectCounter.Get() != 0) return;  // channel 1 held
                BAnimStepPictureChannel1();
                emu::Put<16>(emu::kX, slot);
                // Carry clear means the channel showed a frame or ended the slot. Carry set means
                // a command took the slot out of picture mode, and the loop goes on with it as a
                // sprite from the moved pointer.
                if (!emu::Carry()) {
                    WriteBack(slot);
                    return;
                }
            } else {
                if (wram::kLayer2SlotsHeld.Get() != 0) return;  // channel 2 held
                BAnimStepPictureChannel2();
                emu::Put<16>(emu::kX, slot);
                WriteBack(slot);
                return;
            }
        }
        // A command can end the step by leaving a frame value here. Zero stands for no request, so
        // frame value 0 can only come from a script byte.
        if (wram::btl::kAnimYieldFlag.Get() != 0) {
            DrawFrame(slot, wram::btl::kAnimYieldFlag.Get());
            WriteBack(slot);
            return;
        }
        const uint8_t b =
            EmuMapRead8(EmuBankToRegionBase(wram::btl::kAnimScriptBank.Get()) + wram::btl::kAnimScriptPtr.Get());
        // The command runner takes the command byte from A's low byte.
        emu::Put<8>(emu::kA, b);
        if (b < kFirstCommandByte) {
            DrawFrame(slot, b);
            WriteBack(slot);
            return;
        }
        if (b == kEndByte) {
            EndSlot(slot);
            return;
        }
        // A script that loops without reaching a frame byte would otherwise hold up the whole
        // frame. The full budget may run; the command after it ends the slot instead.
        if (++commands > anim_player::kStepCommandBudget) {
            anim_player::ReportRunawayStep(slot, wram::btl::kAnimScriptBank.Get(), wram::btl::kAnimScriptPtr.Get());
            EndSlot(slot);
            return;
        }
        BAnimRunCommand();
        // Commands may leave another value in X, and the picture channel steps read their slot
        // from it.
        emu::Put<16>(emu::kX, slot);
        // Commands stop on their last operand: 0xD8 has three and advances by 2, and this moves
        // past the third.
        wram::btl::kAnimScriptPtr.Set((wram::btl::kAnimScriptPtr.Get() + 1) & 0xFFFF);
    }
}

void StepSlot(uint32_t slot) {
    // Cleared for each slot so that a request left by the one before is not drawn here.
    wram::btl::kAnimYieldFlag.Set(0);
    if (SlotByte(wram::kAnimSlotKind, slot) == 0) return;
    if (wram::btl::kAnimHoldNormalSlots.Get() != 0 && slot < kFirstPrioritySlot) return;
    // Counted before the wait is tested, so a waiting slot keeps playback alive; a held or free
    // slot does not.
    wram::kAnimActiveCount.Set((wram::kAnimActiveCount.Get() + 1) & 0xFF);
    // A wait of 1 runs the script in this frame; a wait of 0 wraps to 255 and runs it 255 frames
    // later.
    const uint8_t wait = static_cast<uint8_t>(SlotByte(wram::kAnimSlotWait, slot) - 1);
    SetSlotByte(wram::kAnimSlotWait, slot, wait);
    if (wait != 0) return;
    // Reloaded before the script runs, so a wait set by a command is not overwritten.
    SetSlotByte(wram::kAnimSlotWait, slot, SlotByte(wram::kAnimSlotFrameTime, slot));
    wram::btl::kAnimScriptPtr.Set(SlotWord(wram::kAnimSlotScriptAddr, slot));
    wram::btl::kAnimScriptBank.Set(SlotByte(wram::kAnimSlotScriptBank, slot));
    StepScript(slot);
}

// Both picture channels' records cleared and the large monster picture hidden where a
// channel carried it; the layer override ended each round.
void ClearPictureChannels() {
    // Each record is 12 bytes long, starting at its request byte.
    for (uint32_t i = 0; i < kPictureRecordBytes; ++i) {
        EmuMapWrite8(wram::kEffectLayer1Request.address + i, 0);
        if ((GfxGetMonsterImageState() & kPicture1OnMonster) != 0) GfxHideMonsterImage();
        EmuMapWrite8(wram::kEffectLayer2Request.address + i, 0);
        if ((GfxGetMonsterImageState() & kPicture2OnMonster) != 0) GfxHideMonsterImage();
        GfxEndBattleBgRasterOverride();
    }
}

// The keep-order flag is dropped before the figure order is updated, since the playback loop skips
// that update while the flag is set.
void FinishPlayback() {
    wram::kAnimKeepFigureOrder.Set(0);
    wram::kMonstersAlwaysDrawn.Set(0);
    BAnimUpdateFigureOrder();
    ClearPictureChannels();
    EmuMapWrite16(wram::kBtlLayerScrollTable, kNeutralOffset);
    wram::kEffectLayer1OffsetX.Set(kNeutralOffset);
    wram::kEffectLayer2OffsetX.Set(kNeutralOffset);
    wram::kEffectLayer1OffsetY.Set(0);
    wram::kEffectLayer2OffsetY.Set(0);
    emu::CallNative(NBtlSetLayerPrioritiesC);
    BattleDisplayFlags.window0Request = 0;
    BattleDisplayFlags.effectFlagA = 0;
    GfxEndFlbEffect();
    GfxResetMonsterImage();
}

}  // namespace

extern "C" {

void BAnimPlay() {
    emu::CallNative(NBtlResetAnimationFigures);
    do {
        emu::Put<16>(emu::kA, 0);
        emu::Put<16>(emu::kX, 0);
        wram::kAnimActiveCount.Set(0);
        // Slots step in ascending order within the frame, so a slot started by an earlier one runs
        // in the same frame, while one started at a lower offset waits for the next.
        for (uint32_t slot = 0; slot < kSlotsEnd; slot += kSlotStride) {
            emu::Put<16>(emu::kX, slot);
            StepSlot(slot);
        }
        BGfxWaitFrame();
        if (wram::kAnimKeepFigureOrder.Get() == 0) BAnimUpdateFigureOrder();
    } while (wram::kAnimActiveCount.Get() != 0);
    FinishPlayback();
}

}  // extern "C"
