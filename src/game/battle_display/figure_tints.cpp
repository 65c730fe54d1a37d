// Party figure colours: the pulsing tint in colour 1 of a figure's palette row and the
// fixed pair of status colours in colours 6 and 7, each also handed to the renderer that
// colours the figure's picture.
#include <cstdint>

#include "game/battle_display/battle_screen_data.h"
#include "game/battle_display/party_battle_figures.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "native/battle_pointers.h"
#include "render/char_sheets.h"

namespace {

// Figure palette rows (+ 32 x figure): colour 1 the tint, colours 6 and 7 the status pair.
constexpr uint32_t kTintColour = 0x02007F56;
constexpr uint32_t kStatusColours = 0x02007F60;
constexpr uint32_t kWipeCountdown = 0x020061A0;  // + 32 x figure

constexpr EmuWord kPhaseOrStep{0x0200002C};  // the pulse phase, then the darkening step
constexpr EmuByte kWavePosition{0x02000036};

constexpr uint8_t kPhaseOffsets[4] = {0, 8, 16, 24};
constexpr uint32_t kTints = 8;
constexpr uint16_t kTintBase[kTints] = {0x6A60, 0x031F, 0x0B64, 0x001A, 0x7FFF, 0x7FFF, 0x001A, 0x7C1F};
constexpr uint32_t kStatusKinds = 3;
constexpr uint16_t kStatusPairs[kStatusKinds][2] = {{0x7EDB, 0x4DD3}, {0x3AF5, 0x3210}, {0x013F, 0x001F}};

constexpr uint8_t kFallingHalf = 0x40;
constexpr uint8_t kWaveBits = 0x3C;
constexpr uint16_t kDarkest = 0x1F;
constexpr uint8_t kWipePhaseBase = 0x40;

int Figure(uint32_t y) { return static_cast<int>(y >> 5); }

}  // namespace

extern "C" {

void BGfxApplyFigureTint() {
    // The index comes from the status logic's own tables; the tint table has eight rows.
    const uint32_t c = emu::Get<8>(emu::kA) % kTints;
    const uint32_t y = emu::Get<16>(emu::kY);
    const uint8_t q = kPhaseOrStep.Low().Get();
    const uint8_t v = static_cast<uint8_t>(kPhaseOffsets[q & 3] + q);
    kWavePosition.Set(v);
    // A triangle wave of period 128: 0 up to 0x1E, then 0x1F down to 1.
    const uint16_t u = static_cast<uint16_t>((v & kWaveBits) >> 1);
    kPhaseOrStep.Set((v & kFallingHalf) ? kDarkest - u : u);
    emu::Put<16>(emu::kX, 2 * c);
    BGfxMakeColourSteps();
    emu::Put<16>(emu::kA, kTintBase[c]);
    BGfxDarkenColour();
    const uint16_t colour = static_cast<uint16_t>(emu::Get<16>(emu::kA));
    GfxSetMemberSheetColor(Figure(y), colour);
    EmuMapWrite16(kTintColour + y, colour);
}

void BGfxTintFigureByFrame() {
    kPhaseOrStep.Low().Set(*BattlePortFrameCounter & 0xFF);
    BGfxApplyFigureTint();
}

void BGfxTintFigureByWipe() {
    const uint32_t y = emu::Get<16>(emu::kY);
    kPhaseOrStep.Low().Set(EmuMapRead8(kWipeCountdown + y) * 4 + kWipePhaseBase);
    BGfxApplyFigureTint();
}

void BGfxSetFigureStatusColours() {
    // The kind comes from the status logic's own table of three.
    const uint32_t kind = emu::Get<8>(emu::kA) % kStatusKinds;
    const uint32_t y = emu::Get<16>(emu::kY);
    GfxSetMemberSheetColorSet(Figure(y), static_cast<int>(kind));
    EmuMapWrite16(kStatusColours + y, kStatusPairs[kind][0]);
    EmuMapWrite16(kStatusColours + 2 + y, kStatusPairs[kind][1]);
    emu::Put<16>(emu::kA, 0);
}

}  // extern "C"
