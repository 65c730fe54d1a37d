// The script's switches for the display around an animation: the picture channels shown,
// held and anchored, the mosaic, the battle figures' attributes, pose and facing, the figure
// order hold, the after-images of the actor's figure, the background shake, the figure
// tables, and the sound effect of the moment.
#include <cstdint>

#include "game/battle_display/anim_player/anim_commands.h"
#include "game/battle_display/anim_player/script_flow_support.h"
#include "game/battle_display/anim_player/switch_command_support.h"
#include "game/battle_display/battle_animation_player.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "machine/cpu_ops.h"
#include "render/battle_bg.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

using namespace anim_flow;
using anim_script::Operand;

constexpr uint32_t kChannel1Bit = 0x80;
constexpr uint32_t kChannel2Bit = 0x40;
constexpr uint32_t kNormalSlotsBit = 0x20;
constexpr uint32_t kAfterimagesOn = 0x80;
constexpr uint32_t kAfterimageHistoryBytes = 64;
constexpr uint32_t kPartyFigures = 4;
constexpr uint32_t kMonsterFigures = 6;
constexpr uint32_t kPartyStride = 32;
constexpr uint32_t kMonsterStride = 2;
constexpr uint32_t kFirstMonster = 0x84;
constexpr uint32_t kLastMonster = 0x89;
constexpr uint32_t kShakeEntries = 32;
constexpr uint32_t kShakeEntryBytes = 4;

// A picture channel's hand-off record as 0xC4 writes it: the anchor and the drawn position.
struct ChannelPlace {
    EmuWord anchorX, anchorY, x, y;
};
constexpr ChannelPlace kChannel1Place{wram::kEffectLayer1ReferenceX, wram::kEffectLayer1ReferenceY, wram::kTargetShiftX,
                                      wram::kTargetShiftY};
constexpr ChannelPlace kChannel2Place{wram::kEffectLayer2ReferenceX, wram::kEffectLayer2ReferenceY,
                                      wram::kEffectLayer2ScreenX, wram::kEffectLayer2ScreenY};

// The slot's drawn position as both the channel's position and its anchor, so that the
// layer scroll (anchor minus position) is 0.
void AnchorChannel(const ChannelPlace& c) {
    const uint32_t x = (SlotWord(wram::kAnimSlotX) + SlotWord(wram::kAnimSlotOffsetX)) & 0xFFFF;
    c.x.Set(x);
    c.anchorX.Set(x);
    const uint32_t y = (SlotWord(wram::kAnimSlotY) + SlotWord(wram::kAnimSlotOffsetY)) & 0xFFFF;
    c.y.Set(y);
    c.anchorY.Set(y);
}

// A figure byte of the actor's figure: field + its figure offset.
void SetActorFigureByte(uint32_t field) {
    BAnimLoadActorFigureOffset();
    EmuMapWrite8(field + emu::Get<16>(emu::kY), Operand(0));
}

}  // namespace

extern "C" {

void BAnimClearAfterimageHistory() {
    for (uint32_t y = 0; y < kAfterimageHistoryBytes; y += 2) EmuMapWrite16(wram::kTrailHistory + y, 0);
    emu::Put<16>(emu::kA, 0);
    emu::Put<16>(emu::kY, kAfterimageHistoryBytes);
}

// Bit 7: channel 1 hidden by bit 5; bit 6: channel 2 hidden by bit 4.
void BAnimCommandBD() {
    const uint32_t b = Operand(0);
    if ((b & kChannel1Bit) != 0) wram::kEffectLayer1Suppress.Set(b & 0x20);
    if ((b & kChannel2Bit) != 0) wram::kEffectLayer2Suppress.Set(b & 0x10);
    Leave(false);
}

void BAnimCommandBE() {
    wram::kBtlShadowMosaic.Set(Operand(0));
    Leave(false);
}

// Only releases holds; no bit sets one.
void BAnimCommandC2() {
    const uint32_t b = Operand(0);
    if ((b & kChannel1Bit) != 0) wram::kFigureEffectCounter.Set(0);
    if ((b & kChannel2Bit) != 0) wram::kLayer2SlotsHeld.Set(0);
    if ((b & kNormalSlotsBit) != 0) wram::btl::kAnimHoldNormalSlots.Set(0);
    Leave(false);
}

void BAnimCommandC4() {
    const uint32_t b = Operand(0);
    if ((b & kChannel1Bit) != 0) AnchorChannel(kChannel1Place);
    if ((b & kChannel2Bit) != 0) AnchorChannel(kChannel2Place);
    Leave(true);
}

void BAnimCommandC8() { SetActorFigureByte(wram::kPartyFigureRowB); }

// Sound effect b (0: the current effect's own) with the low byte of the to-point's x as its
// second parameter.
void BAnimCommandC9() {
    EmuMapWrite8(anim_switch::kScratch10, SlotByte(wram::kAnimSlotToX));
    const uint32_t b = Operand(0);
    emu::Put<8>(emu::kA, b != 0 ? b : wram::kEffectRowByte9Copy.Get());
    Leave(false);
    BAnimRequestSoundEffect();
}

void BAnimCommandCA() { SetActorFigureByte(wram::kPartyFigureFullSpeed); }

// Party actors only: on with the pacing mask, or off with the history cleared.
void BAnimCommandCB() {
    const uint32_t actor = SlotByte(wram::kAnimSlotActor);
    if (anim_switch::IsParty(actor)) {
        const uint32_t b = Operand(0);
        wram::kTrailSlot.Set(actor);
        wram::kTrailHoldBits.Set(b & 0x7F);
        wram::kTrailOn.Set(b & kAfterimagesOn);
        if ((b & kAfterimagesOn) == 0) BAnimClearAfterimageHistory();
    }
    Leave(false);
}

// Monsters get the attribute with bit 0 set.
void BAnimCommandD0() {
    const uint32_t b = Operand(0);
    for (uint32_t n = 0; n < kPartyFigures; ++n) EmuMapWrite8(wram::kPartyFigureShadowAttribute + kPartyStride * n, b);
    for (uint32_t k = 0; k < kMonsterFigures; ++k) EmuMapWrite8(wram::kMonsterAttribute + kMonsterStride * k, b | 1);
    Leave(false);
}

// The plain form (operand below 0x80); the fetch hands the other form to the native family.
void BAnimCommandD1() {
    wram::kAnimKeepFigureOrder.Set(Operand(0));
    Leave(false);
}

// Operands a, b, c: the figure tables filled with the word b:a, c kept for the layers.
void BAnimCommandD4() {
    EmuMapWrite8(anim_switch::kScratch10, Operand(0));
    EmuMapWrite8(anim_switch::kScratch11, Operand(1));
    emu::Put<8>(emu::kA, Operand(2));
    BAnimInitFigureTables();
    anim_script::Advance(2);
    Leave(false);
}

// The target monster's facing byte XOR b XOR its base facing. Only the monster targets
// 0x84-0x89 have facing bytes; any other target changes nothing.
void BAnimCommandD5() {
    const uint32_t t = SlotByte(wram::kAnimSlotTarget);
    if (t >= kFirstMonster && t <= kLastMonster) {
        const uint32_t y = (((t & 0x0F) - 4) * 2) & 0xFF;
        const uint32_t facing = EmuMapRead8(wram::btl::kMonsterFlipA + y);
        EmuMapWrite8(wram::btl::kMonsterFlipA + y, facing ^ Operand(0) ^ EmuMapRead8(wram::kMonsterFlip + y));
    }
    Leave(false);
}

// Operands a, b: every shake line gets horizontal a (negated in a mirrored slot) and
// vertical b; the background shakes while the first horizontal word is not 0.
void BAnimCommandD6() {
    EmuMapWrite8(anim_switch::kScratch13, 0);
    EmuMapWrite8(anim_switch::kScratch11, 0);
    const uint32_t a = Operand(0);
    EmuMapWrite8(anim_switch::kScratch10, a);
    EmuMapWrite8(anim_switch::kScratch12, Operand(1));
    if (SlotByte(wram::kAnimSlotFlip) != 0) EmuMapWrite8(anim_switch::kScratch10, ((a ^ 0xFF) + 1) & 0xFF);
    const uint32_t across = EmuMapRead16(anim_switch::kScratch10);
    const uint32_t down = EmuMapRead16(anim_switch::kScratch12);
    for (uint32_t y = 0; y < kShakeEntries * kShakeEntryBytes; y += kShakeEntryBytes) {
        EmuMapWrite16(wram::kBtlBackScrollSource + y, across);
        EmuMapWrite16(wram::kBtlBackScrollSource + 2 + y, down);
    }
    GfxSetBattleBgShake(EmuMapRead16(wram::kBtlBackScrollSource) != 0 ? 1 : 0);
    anim_script::Advance(1);
    Leave(true);
}

}  // extern "C"
