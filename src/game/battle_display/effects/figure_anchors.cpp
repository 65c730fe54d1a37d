// Anchor points of animation slots: the screen point a slot's pictures are placed relative
// to, taken from the subject or the target figure in the way the animation's header asks
// for (its position mode, bits 5-7 of header byte 1).
#include <cstdint>

#include "game/battle_display/battle_effects.h"
#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

using emu::kA;
using emu::kX;

namespace {

// Direct page.
constexpr uint32_t kSubject = 0x02000010;
constexpr uint32_t kTarget = 0x02000012;
constexpr uint32_t kResultX = 0x02000014;  // on entry to the common body: the selector byte
constexpr uint32_t kResultY = 0x02000016;
constexpr uint32_t kRaise = 0x02000018;
constexpr uint32_t kAnimationAddress = 0x02000022;  // word, then the bank byte at 0x24
constexpr uint32_t kAnimationBank = 0x02000024;

constexpr EmuByte kAnchorRaiseFlag = wram::kMovingCopyTall;
constexpr uint32_t kFigureSide = wram::kMemberFacing.address;  // + figure
constexpr uint32_t kFixedPointX = wram::kEffectLayer2ReferenceX.address;
constexpr uint32_t kFixedPointY = wram::kEffectLayer2ReferenceY.address;

constexpr uint16_t kRaiseBy12 = 0xFFF4;
constexpr uint16_t kPartyOffset = 24;
constexpr uint16_t kClampRight = 0xFC;

// Position modes.
constexpr uint32_t kModeMapRow = 0x00, kModeCentre = 0x20, kModeLow = 0x40, kModeClamped = 0x60;
constexpr uint32_t kModeNear = 0x80, kModeFixed = 0xA0, kModeFar = 0xC0, kModeCorner = 0xE0;

uint16_t W(uint32_t a) { return EmuMapRead16(a); }

// Left edge 0 for a negative position, right edge 0xFC.
uint16_t Clamp(uint16_t v) {
    if (v & 0x8000) return 0;
    return v >= kClampRight ? kClampRight : v;
}

// Bit 0 of the side flag of party member (subject & 3): the offsets point the other way.
bool SubjectFacesLeft() { return EmuMapRead8(kFigureSide + (EmuMapRead8(kSubject) & 3)) & 1; }

struct Point {
    uint16_t x, y;
};

Point PartyAnchor(uint32_t i, uint32_t mode, uint32_t d, bool target) {
    const uint32_t two = 2 * i;
    const uint16_t a = W(wram::kPartyAnchorX + two), b = W(wram::kPartyCentreY + two);
    const uint16_t c = W(wram::kFigureDepthKey + two), r = W(kRaise);
    switch (mode) {
    case kModeMapRow: return {a, static_cast<uint16_t>(c + 8 - d + r)};
    case kModeCentre: return {a, static_cast<uint16_t>(b + r)};
    case kModeLow: return {a, static_cast<uint16_t>(c - 8 + r)};
    case kModeCorner: return {static_cast<uint16_t>(a - 8), static_cast<uint16_t>(b + r - 8)};
    case kModeFixed:
        if (target) return {W(kFixedPointX), W(kFixedPointY)};
        [[fallthrough]];
    case kModeClamped: wram::kAnchorScratch.Set(0); return {Clamp(a), static_cast<uint16_t>(c + r)};
    default: {  // kModeNear, kModeFar
        uint16_t off = 0;
        if (target) off = SubjectFacesLeft() ? static_cast<uint16_t>(-kPartyOffset) : kPartyOffset;
        wram::kAnchorScratch.Set(off);
        return {Clamp(static_cast<uint16_t>(a + off)), static_cast<uint16_t>(c + r)};
    }
    }
}

Point MonsterAnchor(uint32_t k, uint32_t mode, uint32_t d) {
    const uint32_t two = (2 * k) & 0xFFFF;
    const uint16_t a = W(wram::kMonsterAnchorX + two), b = W(wram::kMonsterCentreY + two);
    const uint16_t c = W(wram::kMonsterAnchorY + two);
    const uint32_t quarter = (EmuMapRead8(wram::kMonsterWidthCells + two) * 4) & 0xFF;
    uint16_t off = 0;
    switch (mode) {
    case kModeMapRow: return {a, static_cast<uint16_t>(c + 8 - d)};
    case kModeLow: return {a, W(wram::kMonsterScreenY + two)};
    case kModeFixed: return {W(kFixedPointX), W(kFixedPointY)};
    case kModeNear: off = (quarter + 16) & 0xFF; break;
    case kModeFar: off = static_cast<uint16_t>(quarter + 32); break;
    default: return {a, b};  // kModeCentre, kModeClamped, kModeCorner
    }
    return {static_cast<uint16_t>(SubjectFacesLeft() ? a - off : a + off), c};
}

void AnchorOf(uint32_t code) {
    emu::Put<8>(kA, code);
    BFxFigureAnchorPosition();
}

}  // namespace

extern "C" {

void BFxAnchorRaise() { EmuMapWrite16(kRaise, kAnchorRaiseFlag.Get() ? kRaiseBy12 : 0); }

void BFxSubjectAnchorPosition() {
    BFxAnchorRaise();
    EmuMapWrite8(kResultX, 0);
    AnchorOf(EmuMapRead8(kSubject));
}

void BFxTargetAnchorPosition() {
    BFxAnchorRaise();
    EmuMapWrite8(kResultX, 1);
    AnchorOf(EmuMapRead8(kTarget));
}

void BFxFigureAnchorPosition() {
    const uint32_t code = emu::Get<8>(kA);
    wram::kAnchorScratch.Set(code);
    const uint32_t header = EmuLongToAddress(W(kAnimationAddress), EmuMapRead8(kAnimationBank));
    const uint32_t mode = EmuMapRead8(header + 1) & 0xE0;
    const uint32_t d = (EmuMapRead8(wram::kSlotB02 + emu::Get<16>(kX)) * 8) & 0xFF;
    const bool target = EmuMapRead8(kResultX) != 0;
    const Point p = (code & 0x80) ? MonsterAnchor((code & 0x7F) - 4, mode, d) : PartyAnchor(code, mode, d, target);
    EmuMapWrite16(kResultX, p.x);
    EmuMapWrite16(kResultY, p.y);
    emu::LoadImm<16>(kA, 0);
}

}  // extern "C"
