// Around the playing of an attack: the figures the action names gathered next to its
// subject, and the weapon record's mode byte applied to the slots about to play.
#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/display_command_record.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

using emu::kA;

const uint16_t FigureSlotOffsetTable[kFigureSlotOffsetCount] = {0x0000, 0x0080, 0x0100, 0x0180, 0x0200, 0x0280,
                                                               0x0300, 0x0380, 0x0400, 0x0480, 0x0500, 0x0580};

namespace {

// Action record bytes.
constexpr uint32_t kPartyMaskByte = 6, kMonsterMaskByte = 7, kSubjectByte = 8;

// (dx, dy) next to a subject on the first side (entries 0-2) and on the second (3-5).
struct GatherOffset {
    int16_t dx, dy;
};
constexpr GatherOffset kGatherOffsetTable[] = {{-16, 0}, {-8, 8}, {-8, -8}, {16, 0}, {8, 8}, {8, -8}};
constexpr uint32_t kSecondSideEntry = 3;
constexpr uint32_t kGatherEntries = sizeof kGatherOffsetTable / sizeof kGatherOffsetTable[0];

constexpr uint32_t kFigureSide = wram::kMemberFacing.address;  // + party member
constexpr uint32_t kPartyX = wram::kPartyFigureRecord, kPartyY = wram::kPartyFigureGroundY;  // + 32 i
constexpr uint32_t kFigureRecordBytes = 32;

uint16_t W(uint32_t a) { return EmuMapRead16(a); }
void AddTo(uint32_t a, uint16_t base, int16_t delta) { EmuMapWrite16(a, static_cast<uint16_t>(base + delta)); }

bool g_saidFourthFigure = false;

// The subject's position (h, v) and its three coordinates, as the gathered figures take them.
struct Anchor {
    uint16_t h, v, a, b, c;
};

// Walks one mask, lowest bit first, handing each set bit its offset; a fourth figure of a
// pass on the second side would run past the table: it and later ones stay where they are.
template <typename Move>
void Pass(uint32_t mask, uint32_t figures, uint32_t firstEntry, Move move) {
    uint32_t entry = firstEntry;
    for (uint32_t n = 0; n < figures; ++n) {
        if (!(mask & (1u << n))) continue;
        if (entry >= kGatherEntries) {
            btl::LogOnce(g_saidFourthFigure, "figure gathering: more figures than offsets; the rest stay");
            return;
        }
        move(n, kGatherOffsetTable[entry++]);
    }
}

}  // namespace

extern "C" {

void BFxGatherFigures() {
    const uint32_t subject = display_record::ActionByte(kSubjectByte);
    Anchor s{};
    bool second;
    if (subject < 4) {
        const uint32_t two = 2 * subject;
        s = {W(kPartyX + kFigureRecordBytes * subject), W(kPartyY + kFigureRecordBytes * subject),
             W(wram::kPartyAnchorX + two), W(wram::kPartyCentreY + two), W(wram::kFigureDepthKey + two)};
        second = EmuMapRead8(kFigureSide + subject) != 0;
    } else {
        const uint32_t two = (2 * ((subject & 0x7F) - 4)) & 0xFFFF;
        const uint16_t a = W(wram::kMonsterAnchorX + two), c = W(wram::kMonsterAnchorY + two);
        s = {a, c, a, W(wram::kMonsterCentreY + two), c};
        second = ((EmuMapRead8(wram::btl::kMonsterFlipA + two) ^ EmuMapRead8(wram::kMonsterFlip + two)) & 1) != 0;
    }
    const uint32_t first = second ? kSecondSideEntry : 0;

    Pass(display_record::ActionByte(kPartyMaskByte), 4, first, [&](uint32_t i, GatherOffset o) {
        AddTo(kPartyX + kFigureRecordBytes * i, s.h, o.dx);
        AddTo(kPartyY + kFigureRecordBytes * i, s.v, o.dy);
        AddTo(wram::kPartyAnchorX + 2 * i, s.a, o.dx);
        AddTo(wram::kPartyCentreY + 2 * i, s.b, o.dy);
        AddTo(wram::kFigureDepthKey + 2 * i, s.c, o.dy);
    });
    Pass(display_record::ActionByte(kMonsterMaskByte), 6, first, [&](uint32_t k, GatherOffset o) {
        AddTo(wram::kMonsterScreenX + 2 * k, s.h, o.dx);
        AddTo(wram::kMonsterScreenY + 2 * k, s.v, o.dy);
        AddTo(wram::kMonsterAnchorX + 2 * k, s.a, o.dx);
        AddTo(wram::kMonsterCentreY + 2 * k, s.b, o.dy);
        AddTo(wram::kMonsterAnchorY + 2 * k, s.c, o.dy);
    });
}

}  // extern "C"

namespace {

constexpr uint32_t kWeaponModeByte = wram::kWeaponAnimRecord + 5;
constexpr uint32_t kPlanes[] = {wram::kAnimSlotPlaneA, wram::kAnimSlotPlaneB, wram::kAnimSlotPlaneC,
                                wram::kAnimSlotPlaneD};
constexpr uint32_t kSlotBytes = 16;
constexpr uint32_t kLastCopySource = wram::kAnimSlotPlaneBytes - 3 * kSlotBytes;  // slot 82
constexpr uint32_t kMirrorBit = 0x40;
constexpr uint32_t kHalvesArrangement = 3;

bool g_saidCopySource = false;

void Layers(uint32_t count) {
    wram::kMonsterSlotCount.Set(count);
    wram::kPartySlotCount.Set(count);
}

void InitFigureTables(uint32_t value, uint32_t mode) {
    EmuMapWrite16(0x02000010, value);
    emu::LoadImm<16>(kA, mode);
    BAnimInitFigureTables();
}

// Slot S's 16 bytes of every plane into the two slots after it, which run 2 and 4 frames
// behind it. A source without two slots after it (or between slots) copies nothing.
void CopySlot(uint32_t s) {
    if (s > kLastCopySource || s % kSlotBytes != 0) {
        btl::LogOnce(g_saidCopySource, "weapon mode: slot copy from a slot without two slots after it; none made");
        return;
    }
    for (uint32_t plane : kPlanes)
        for (uint32_t j = 0; j < kSlotBytes; ++j) {
            const uint8_t v = EmuMapRead8(plane + s + j);
            EmuMapWrite8(plane + s + kSlotBytes + j, v);
            EmuMapWrite8(plane + s + 2 * kSlotBytes + j, v);
        }
    const uint8_t counter = EmuMapRead8(wram::kAnimSlotWait + s);
    EmuMapWrite8(wram::kAnimSlotWait + s + kSlotBytes, (counter + 2) & 0xFF);
    EmuMapWrite8(wram::kAnimSlotWait + s + 2 * kSlotBytes, (counter + 4) & 0xFF);
}

// A party figure's slot aimed at a party figure turns round, unless the two stand in
// different halves of a party split in two.
void MirrorSlot(uint32_t s) {
    const uint32_t figure = EmuMapRead8(wram::kAnimSlotActor + s), target = EmuMapRead8(wram::kAnimSlotTarget + s);
    if ((figure | target) & 0x80) return;
    if (wram::kArrangementCode.Get() == kHalvesArrangement && ((figure < 2) != (target < 2))) return;
    EmuMapWrite8(wram::kAnimSlotFlip + s, EmuMapRead8(wram::kAnimSlotFlip + s) ^ kMirrorBit);
}

bool g_saidSubjectSlot = false;

}  // namespace

extern "C" {

void BFxApplyWeaponMode() {
    switch (EmuMapRead8(kWeaponModeByte) & 0x7F) {
    case 0:
        InitFigureTables(0x0102, 0x12);
        Layers(2);
        return;
    case 1: {
        const uint32_t s = wram::kAnimCurrentSlot.Get();
        MirrorSlot(s);
        CopySlot(s);
        Layers(5);
        return;
    }
    case 3: {
        BAnimCurrentSubject();
        const uint32_t figure = EmuMapRead8(0x02000010) & 0x7F;
        if (figure < kFigureSlotOffsetCount)
            CopySlot(FigureSlotOffsetTable[figure]);
        else
            btl::LogOnce(g_saidSubjectSlot, "weapon mode 3: subject without animation slots; no copy");
        InitFigureTables(0x0202, 0x10);
        Layers(5);
        return;
    }
    case 4:
        InitFigureTables(0x0202, 0x12);
        Layers(2);
        return;
    default: Layers(2); return;  // mode 2, and every mode above 4
    }
}

}  // extern "C"
