// The end of every battle frame: latches, the host frame, the display update, the menu's
// input and windows, the ready member's menu, the party counters and battle masks, then
// the battle logic step unless the battle is held.
#include <cstdint>

#include "game/battle/battle_menu.h"
#include "game/battle/battle_regs.h"
#include "game/battle/battle_window_images.h"
#include "game/battle/frame_step.h"
#include "game/battle_display/battle_display_services.h"
#include "game/battle_display/battle_frame_loop.h"
#include "game/battle_display/battle_frame_steps.h"
#include "game/battle_display/battle_screen_data.h"
#include "game/battle_display/party_battle_figures.h"
#include "game/worldmap/worldmap_graphics.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "native/battle_display.h"
#include "render/battle_overlays.h"
#include "render/mosaic.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

// Counter tiles in work RAM bank 0x7F: the digit glyphs (upper and lower halves) and each
// party slot's two tile rows (upper: tens, units; lower: units, tens).
constexpr uint32_t kBank7F = 0x02010000;
constexpr uint32_t kUpperGlyphs = kBank7F + 0xBE00;
constexpr uint32_t kLowerGlyphs = kBank7F + 0xC000;
constexpr uint32_t kUpperRows = kBank7F + 0xC200;
constexpr uint32_t kLowerRows = kBank7F + 0xC300;
constexpr uint32_t kGlyphBytes = 32;
constexpr uint32_t kRowBytes = 2 * kGlyphBytes;
constexpr uint32_t kSlots = 4;
// The two digits shown: a counter above 100 would reach past the glyph tables.
constexpr uint32_t kLargestShown = 99;

constexpr uint32_t kMonsters = 6;

void CopyGlyph(uint32_t glyphs, uint32_t digit, uint32_t destination) {
    for (uint32_t i = 0; i < kGlyphBytes; ++i) EmuMapWrite8(destination + i, EmuMapRead8(glyphs + kGlyphBytes * digit + i));
}

void ClearCounterTiles(uint32_t slot) {
    for (uint32_t i = 0; i < kRowBytes; ++i) {
        EmuMapWrite8(kUpperRows + kRowBytes * slot + i, 0);
        EmuMapWrite8(kLowerRows + kRowBytes * slot + i, 0);
    }
}

// The one routine of both frame waits; `full` adds the party steps and drops the
// renderer's transition step.
void WaitFrame(bool full) {
    emu::PushReg<16>(emu::kX);
    emu::PushReg<16>(emu::kY);
    emu::CallNative(NBtlLatchVideoRegisters);
    BGfxStepFrameEffects();
    emu::CallNative(NBtlLatchFrameBuffers);
    EmuEndFrame();
    BGfxFrameUpdate();
    emu::CallNative(EmptyFunction);
    if (full) BGfxCopyPartyDisplayValues();
    BMenuRunWindowMode();
    if (full) BGfxUpdateFigureSheet();
    BGfxOpenReadyMemberMenu();
    BMenuRefreshWindows();
    BGfxUpdateMemberCounters();
    if (full) BGfxRunMonsterVanish();
    BGfxBuildBattleMasks();
    if (!full) GfxUpdateMosaicEffect();
    emu::At(wram::kBattleHoldByte.address);
    emu::Load<8>(emu::kA);
    if (emu::Zero()) BtlRunFrameStep();
    emu::Pull<16>(emu::kY);
    emu::Pull<16>(emu::kX);
}

}  // namespace

extern "C" {

void BGfxWaitFrame() { WaitFrame(false); }

void BGfxWaitFrameFull() { WaitFrame(true); }

void BGfxUpdateMemberCounters() {
    const uint8_t phase = wram::kCounterPhase.Get();
    if ((phase & 3) == 0) {
        const uint32_t slot = (phase >> 2) & 3;
        emu::Put<16>(emu::kA, slot);
        emu::Put<16>(emu::kX, slot);
        const uint8_t n = EmuMapRead8(wram::kMemberCounters + slot);
        emu::SetNZ<8>(n);
        GfxSetMemberCounter(static_cast<int>(slot), n);
        if (n != 0) {
            BGfxDrawCounterTiles();
        } else {
            ClearCounterTiles(slot);
            emu::Put<16>(emu::kA, 0);
            emu::Put<16>(emu::kX, kUpperRows - kBank7F + kRowBytes * slot + kRowBytes);
            emu::Put<16>(emu::kY, 0);
        }
    }
    wram::kCounterPhase.Set(static_cast<uint8_t>(wram::kCounterPhase.Get() + 1));
}

void BGfxDrawCounterTiles() {
    const uint32_t slot = emu::Get<16>(emu::kX) & (kSlots - 1);
    uint32_t shown = static_cast<uint8_t>(EmuMapRead8(wram::kMemberCounters + slot) - 1);
    if (shown > kLargestShown) shown = kLargestShown;
    const uint32_t tens = shown / 10, units = shown % 10;
    wram::btl::kSlotArgument.Set(static_cast<uint8_t>(units));
    wram::btl::kWordCounter.Set(static_cast<uint16_t>(tens));
    const uint32_t upper = kUpperRows + kRowBytes * slot, lower = kLowerRows + kRowBytes * slot;
    CopyGlyph(kUpperGlyphs, tens, upper);
    CopyGlyph(kUpperGlyphs, units, upper + kGlyphBytes);
    CopyGlyph(kLowerGlyphs, units, lower);
    CopyGlyph(kLowerGlyphs, tens, lower + kGlyphBytes);
    emu::Put<16>(emu::kA, 0);
    emu::Put<16>(emu::kX, 2 * slot);
    emu::Put<16>(emu::kY, tens);
}

void BGfxBuildBattleMasks() {
    uint8_t party = 0;
    for (uint32_t s = 0; s < kSlots; ++s) party |= (EmuMapRead8(wram::btl::kPartyNumberFlip + s) & 1) << s;
    uint8_t monsters = 0;
    for (uint32_t k = 0; k < kMonsters; ++k) {
        const uint8_t a = EmuMapRead8(wram::btl::kMonsterFlipA + 2 * k) ^ EmuMapRead8(wram::kMonsterFlip + 2 * k) ^ 1;
        monsters |= (a & 1) << k;
    }
    wram::kPartyOrientation.Set(party);
    wram::kMonsterOrientation.Set(monsters);
    emu::Put<16>(emu::kA, 0);
    emu::Put<16>(emu::kX, 0xFFFE);
}

}  // extern "C"
