// The party figure sheet update: one figure a call, in turn. The figure's sheet follows the
// graphic its member's status asks for, the hide and show wipes start one at a time for the
// whole party, and the status picks the pose and the status mark shown with the figure.
#include <cstdint>
#include <iterator>

#include "game/battle_display/party_battle_figures.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "render/char_sheets.h"
#include "wram/battle.h"

namespace {

// ---- sheet state ----
constexpr EmuByte kRotation = wram::kSheetUpdateMember;
constexpr uint32_t kLoadedGraphic = 0x02007B3F;  // + figure
constexpr uint32_t kHidden = 0x02007B43;         // + figure

// ---- figure fields (+ 32 x figure) ----
constexpr uint32_t kPoseOverride = 0x0200618E;
constexpr uint32_t kPose = 0x02006192;
constexpr uint32_t kWipeCountdown = 0x020061A0;
constexpr uint32_t kBusy = 0x020061A1;
constexpr uint32_t kStatusMark = 0x020061A2;

// ---- party display record of the member (+ 32 x figure) ----
constexpr uint32_t kGraphic = 0x02002EAE;
constexpr uint32_t kStatus = 0x02002EBD;     // status bytes 1-4
constexpr uint32_t kLastShown = 0x02002EC1;  // the same, as last shown

// The status bytes' scratch copies in the direct page.
constexpr uint32_t kStatusCopy = 0x02000010;

constexpr uint8_t kFixedStatusOff = 0x01;  // in the battle flag byte
constexpr uint8_t kGraphicA = 0x12, kGraphicB = 0x0F;
constexpr uint8_t kStartCountdown = 30;
constexpr int kHide = 0, kShow = 1;

// Status byte (0-3), bit, and what it picks; the first rule that holds wins.
struct Rule {
    uint8_t byte, bit, value;
};
constexpr Rule kPoseRules[] = {{0, 0x80, 0x01}, {1, 0x80, 0x0A}, {1, 0x20, 0x25}, {3, 0x10, 0x09},
                               {0, 0x04, 0x0A}, {1, 0x02, 0x0A}};
constexpr uint8_t kStandingPose = 0x06;
constexpr Rule kMarkRules[] = {{1, 0x80, 6}, {1, 0x20, 2}, {1, 0x10, 4}, {3, 0x01, 4},
                               {0, 0x04, 1}, {0, 0x01, 3}, {1, 0x08, 5}};

// Copies the member's status bytes into the scratch and answers the first rule that holds.
const Rule* FirstRule(uint32_t x, const Rule* first, const Rule* end) {
    for (uint32_t i = 0; i < 4; ++i) EmuMapWrite8(kStatusCopy + i, EmuMapRead8(kStatus + x + i));
    for (const Rule* r = first; r != end; ++r)
        if (EmuMapRead8(kStatusCopy + r->byte) & r->bit) return r;
    return nullptr;
}

void StartWipe(uint32_t n, uint32_t x, int direction) {
    wram::kWipeLock.Set(wram::kWipeLock.Get() + 1);
    BGfxSaveFigureSheet();
    if (direction == kShow) {
        emu::Put<8>(emu::kA, EmuMapRead8(kLoadedGraphic + n));
        BGfxReloadFigureSheet();
    }
    EmuMapWrite8(kHidden + n, direction == kHide ? 1 : 0);
    EmuMapWrite8(kWipeCountdown + x, kStartCountdown);
    GfxQueueMemberSheetWipe(static_cast<int>(n), direction);
}

}  // namespace

extern "C" {

void BGfxUpdateFigureSheet() {
    const uint32_t n = kRotation.Get() & 3u;
    const uint32_t x = 32 * n;
    emu::Put<16>(emu::kY, n);
    emu::Put<16>(emu::kX, x);
    if (EmuMapRead8(kWipeCountdown + x) == 0) {
        EmuMapWrite8(kBusy + x, 1);
        const bool fixedOff = (wram::kBattleFlagsF4B.Get() & kFixedStatusOff) != 0;
        const uint8_t s1 = EmuMapRead8(kStatus + x), s4 = EmuMapRead8(kStatus + 3 + x);
        const uint8_t loaded = EmuMapRead8(kLoadedGraphic + n);
        bool keep = false;
        uint8_t g = 0;
        if (!fixedOff && (s4 & 0x08)) {
            g = kGraphicA;
        } else if (!fixedOff && (s1 & 0x20)) {
            g = kGraphicB;
        } else if (fixedOff && loaded == kGraphicA && (s4 & 0x08)) {
            keep = true;
        } else {
            g = EmuMapRead8(kGraphic + x);
        }
        if (!keep && g != loaded) {
            EmuMapWrite8(kLoadedGraphic + n, g);
            GfxLoadBattleCharacterSheet(static_cast<int>(n), g);
            emu::Put<8>(emu::kA, g);
            BGfxReloadFigureSheet();
            EmuMapWrite8(kHidden + n, 0);
        }
        const bool locked = wram::kWipeLock.Get() != 0;
        const bool hidden = EmuMapRead8(kHidden + n) != 0;
        if (!fixedOff && (s1 & 0x10)) {
            if (!hidden && !locked) StartWipe(n, x, kHide);
        } else if (hidden && !locked) {
            StartWipe(n, x, kShow);
        }
        EmuMapWrite8(kBusy + x, 0);
        BGfxChooseFigurePose();
        BGfxChooseFigureStatusMark();
        EmuMapWrite16(kLastShown + x, EmuMapRead16(kStatus + x));
        EmuMapWrite16(kLastShown + 2 + x, EmuMapRead16(kStatus + 2 + x));
        emu::Put<16>(emu::kA, 0);
    }
    kRotation.Set(kRotation.Get() + 1);
}

void BGfxChooseFigurePose() {
    const uint32_t x = emu::Get<16>(emu::kX);
    const Rule* r = FirstRule(x, std::begin(kPoseRules), std::end(kPoseRules));
    const uint8_t override = EmuMapRead8(kPoseOverride + x);
    EmuMapWrite8(kPose + x, r ? r->value : override != 0 ? override : kStandingPose);
}

void BGfxChooseFigureStatusMark() {
    const uint32_t x = emu::Get<16>(emu::kX);
    const Rule* r = FirstRule(x, std::begin(kMarkRules), std::end(kMarkRules));
    EmuMapWrite8(kStatusMark + x, r ? r->value : 0);
}

}  // extern "C"
