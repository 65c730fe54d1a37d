// Short handlers the effect routines share: the acting figure's sprite raised or its first
// copy slot found, and the effect window, blend and figure priorities set up in fixed
// combinations.
#include <cstdint>
#include <iterator>

#include "game/battle/battle_regs.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

constexpr uint32_t kSubject = 0x02000010;  // direct page, from the current subject
constexpr uint32_t kPartyRaised = 0x30;
constexpr uint32_t kFirstCopy = 0x10;

// The block offset of figure i's first animation slot, for the twelve figures.
constexpr uint16_t kFigureSlotOffsets[12] = {0x0000, 0x0080, 0x0100, 0x0180, 0x0200, 0x0280,
                                             0x0300, 0x0380, 0x0400, 0x0480, 0x0500, 0x0580};

// Window mask register values of the effect window set-ups ($2123 for BG1/BG2, $2124 for
// BG3/BG4).
constexpr uint32_t kClipBg12 = 0x3C;
constexpr uint32_t kClipBg12Masked = 0x8C;
constexpr uint32_t kClipBg34Masked = 0xCC;

void TwoLayersEach() {
    wram::kMonsterSlotCount.Set(2);
    wram::kPartySlotCount.Set(2);
}

// Every figure raised, then the subject and every figure drawn after it lowered again.
void RaiseFiguresBeforeSubject() {
    BAnimRaiseSpritePriority();
    BAnimCurrentSubject();
    emu::Put<8>(emu::kA, EmuMapRead8(kSubject));
    BGfxLowerPrioritiesFrom();
}

}  // namespace

extern "C" {

void BGfxRaiseSubjectPriority() {
    BAnimCurrentSubject();
    const uint32_t subject = EmuMapRead8(kSubject);
    emu::Put<8>(emu::kA, subject);
    if (subject & 0x80) return;
    emu::Put<16>(emu::kY, subject * 32);
    EmuMapWrite8(wram::kPartyFigureShadowAttribute + subject * 32, kPartyRaised);
}

void BGfxSubjectFirstCopyOffset() {
    BAnimCurrentSubject();
    const uint32_t subject = EmuMapRead8(kSubject);
    uint32_t first = 0;
    if (subject < std::size(kFigureSlotOffsets)) {
        first = kFigureSlotOffsets[subject];
    } else {
        // Past the table lie other bytes: no figure owns slots there.
        static bool said = false;
        btl::LogOnce(said, "first copy slot asked for a subject outside the twelve figures: slot 1 given");
    }
    emu::Put<16>(emu::kX, first + kFirstCopy);
    emu::Put<16>(emu::kA, 0);
}

void BGfxSpotlightSubject() {
    BGfxBlendPreset01x10();
    BGfxResetWindowTables();
    ppu::kW12Sel.Set(kClipBg12);
    RaiseFiguresBeforeSubject();
    wram::kBtlWindowRequest.Set(2);
    TwoLayersEach();
}

void BGfxHighlightSubject() {
    BGfxBlendPreset01x12();
    RaiseFiguresBeforeSubject();
    TwoLayersEach();
    wram::kBtlShadowBgMode.Set(wram::kBtlShadowBgMode.Get() & 0xF7);
}

void BGfxOpenWindowMode3() {
    BGfxBlendPreset01x12();
    BGfxResetWindowTables();
    ppu::kW12Sel.Set(kClipBg12);
    wram::kBtlWindowRequest.Set(3);
    TwoLayersEach();
}

void BGfxOpenTargetWindow() {
    wram::kFigureEffectCounter.Set((wram::kFigureEffectCounter.Get() + 1) & 0xFF);
    BGfxBlendPreset02x10();
    BGfxResetWindowTables();
    wram::kBtlWindowRequest.Set(0);
    ppu::kW12Sel.Set(kClipBg12);
    BGfxRaiseTargetPriority();
}

void BGfxOpenWindowMode2Masked() {
    BGfxBlendPreset04x10();
    BGfxResetWindowTables();
    ppu::kW34Sel.Set(kClipBg34Masked);
    ppu::kW12Sel.Set(kClipBg12Masked);
    wram::kBtlWindowRequest.Set(2);
}

}  // extern "C"
