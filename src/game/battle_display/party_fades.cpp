// Party palette fades: the party's four sprite palette rows darkened step by step from the
// palette copy, and the renderer's party sheets faded with the same level, out to black and
// back in (the way back in with grey versions of the sheets' palettes).
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_frame_loop.h"
#include "game/battle_display/party_battle_figures.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "native/battle_video.h"
#include "render/char_sheets.h"
#include "render/texture_slots.h"

namespace {

constexpr EmuByte kFadeHold{0x02006292};
constexpr EmuByte kShownSheets{0x0200617F};
constexpr uint8_t kAllPartySheets = 0x0F;
constexpr uint32_t kPartyRows = 0x02007F54;  // colours 192-255
constexpr uint32_t kPartyRowBytes = 128;
constexpr uint32_t kPriorityBytes = 0x02006190;  // + 32 x figure
constexpr uint32_t kFigures = 4;
constexpr uint8_t kShownPriority = 0x30;

// Blend parameters in the direct page.
constexpr EmuWord kBlendOffset{0x02000010};
constexpr EmuByte kBlendCount{0x02000012};
constexpr EmuWord kBlendRed{0x02000014}, kBlendGreen{0x02000016}, kBlendBlue{0x02000018};
constexpr uint16_t kPartyColoursOffset = 0x0180;  // colour 192
constexpr uint8_t kPartyColourCount = 0x40;
constexpr uint8_t kAmountBits = 0xE0;

constexpr int kDarkest = 31;
constexpr uint8_t kFadeOutEnd = 0x20;
constexpr uint8_t kFramesAStep = 4;

// The renderer fades every sheet it holds from one palette set of 128 sheets: the party's
// four get their grey palettes, every other sheet its own working palette back.
constexpr int kSheets = 128;
constexpr uint32_t kSheetPaletteBytes = 1024;

void FadeStep(int k, const uint8_t* source) {
    GfxFadeAllSheets(k, source);
    BGfxWaitFourFrames();
    kBlendOffset.Set(kPartyColoursOffset);
    kBlendCount.Set(kPartyColourCount);
    for (const EmuWord w : {kBlendRed, kBlendGreen, kBlendBlue}) w.Low().Set(static_cast<uint8_t>(k) | kAmountBits);
    BAnimBlendPalette();
}

}  // namespace

extern "C" {

void BGfxClearFigureFirstBytes() {
    const uint8_t v = static_cast<uint8_t>(emu::Get<8>(emu::kA));
    for (uint32_t n = 0; n < kFigures; ++n) EmuMapWrite8(kPriorityBytes + 32 * n, v);
}

void BGfxWaitFourFrames() {
    const uint32_t a = emu::Get<16>(emu::kA);
    emu::Put<16>(emu::kA, kFramesAStep);
    BFxWaitFrames();
    emu::Put<16>(emu::kA, a);
    emu::SetNZ<8>(a);
}

void BGfxFadeOutPartyPalettes() {
    kFadeHold.Set(kFadeHold.Get() + 1);
    BFxCopyBattlePalette();
    for (int k = 0; k <= kDarkest; ++k) FadeStep(k, nullptr);
    emu::Put<16>(emu::kA, kFadeOutEnd);
    kFadeHold.Set(0);
}

void BGfxFadeInPartyPalettes() {
    std::vector<uint8_t> palettes(kSheets * kSheetPaletteBytes, 0);
    for (int i = 0; i < kSheets; ++i) {
        uint8_t* out = palettes.data() + kSheetPaletteBytes * i;
        if (i < static_cast<int>(kFigures)) {
            GfxGreySheetPalette(out, i);
        } else if (const TextureSlot* s = GfxGetTextureSlot(kFirstSheetSlot + i); s && s->workingPalette) {
            std::memcpy(out, s->workingPalette, kSheetPaletteBytes);
        }
    }
    kFadeHold.Set(kFadeHold.Get() + 1);
    emu::Put<16>(emu::kA, 0);
    NBtlCopyPalette();
    for (uint32_t i = 0; i < kPartyRowBytes; ++i) EmuMapWrite8(kPartyRows + i, 0);
    GfxFadeAllSheets(kDarkest, palettes.data());
    BGfxWaitFrame();
    kShownSheets.Set(kAllPartySheets);
    for (int k = kDarkest; k >= 1; --k) FadeStep(k, palettes.data());
    emu::Put<16>(emu::kA, kShownPriority);
    BGfxClearFigureFirstBytes();
    BGfxWaitFourFrames();
    kFadeHold.Set(0);
    emu::Put<16>(emu::kA, 0);
    emu::Put<16>(emu::kX, 0);
    kBlendOffset.Set(0);
    BAnimInitFigureTables();
}

}  // extern "C"
