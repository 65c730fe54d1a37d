// The battle's pointers. The target roulette picks one target at random with a hand that
// hops between the possible targets, slows down and stops; the pointer entries are host
// sprite entries laid in front of every converted battle sprite.
#include "native/battle_pointers.h"

#include "machine/memory_map.h"
#include "native/battle_command_port.h"
#include "native/battle_display.h"
#include "native/battle_figures.h"
#include "native/battle_sprites.h"
#include "native/party_figures.h"
#include "native/random_table.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

using namespace wram::btl;

// Runs the random target roulette and turns the battle's pointer records into host sprite entries.
// The roulette passes through a start delay, a counted run and a stopping phase, keeping its state
// in emulated memory and its current target as a single bit in either the party or the monster
// mask. Its hand goes into the emulated sprite table, whereas the turn marker, target hands and
// other pointers go into BattlePointerSprites. Both paths read target places through the same
// position tables and use the same candidate masks.
constexpr uint8_t kHidden = 0xE0;
constexpr uint8_t kHandTile = 0xE0;
constexpr uint8_t kHandAttribute = 0x38;
constexpr uint8_t kHandFlippedAttribute = 0x78;
constexpr uint8_t kHandRecordCount = 6;
constexpr uint8_t kStoppingSteps = 32;
constexpr uint16_t kTargetHandTile = 0x1C0;
constexpr uint16_t kSize16 = 0x4000;
constexpr uint16_t kPointer1Bottom = 184;
constexpr int kTurnMarkerEntry = 6;
constexpr int kPointerEntry = 8;
constexpr int kBlinkEntry = 11;

uint16_t* FrameCounterStorage() {
    // The static makes the allocation happen once; later calls return the same cell.
    static uint16_t* const cell = reinterpret_cast<uint16_t*>(EmuHostPtr(EmuArenaAlloc(2, 2)));
    return cell;
}

uint8_t Read8(uint32_t address) { return EmuMapRead8(address); }

// One target's place in the position tables (monster or party side).
struct TargetSpot {
    uint8_t x, y;
    bool offScreen;
    bool flipped;
};

// Each table holds columns of six two-byte entries: x at 0, y at 12 and the flip flag at 24. For
// target 2 these are offsets 4, 16 and 28. Bit 0 of either high byte means that the coordinate has
// passed 255, which counts as off screen.
TargetSpot SpotOf(uint32_t table, int i) {
    const uint32_t at = table + 2u * i;
    return {Read8(at), Read8(at + 12), ((Read8(at + 1) | Read8(at + 13)) & 1) != 0, Read8(at + 24) != 0};
}

// A slot is a candidate only if its bit is set in all four masks.
uint8_t PartyCandidates() {
    return wram::kPartyNotOnMonsterSide.Get() & wram::kPartyShownMask.Get() & Read8(wram::kBattleSheetShown) &
           wram::kPartyPresent.Get();
}

void HideEntry(BattlePointerSprite& e) {
    e.attr0 = kHidden;
    e.attr1 = kHidden;
}

// A pointer record (shown, x, y, attribute) into a 16 x 16 host entry.
void PutRecord(uint32_t record, BattlePointerSprite& e, uint16_t tile) {
    if (Read8(record) == 0) {
        HideEntry(e);
        return;
    }
    const uint8_t x = Read8(record + 1), y = Read8(record + 2), attribute = Read8(record + 3);
    e.attr0 = static_cast<uint16_t>(y - 31);
    // Shifting by 6 turns attribute bits 6 and 7 into the horizontal and vertical flip bits and
    // 0x100 into the 16 x 16 size. Attribute 0x78 thus gives 0x5000 plus x. The mask keeps x to
    // nine bits, so an x below 8 runs off the left edge instead of spilling into the flags.
    e.attr1 = static_cast<uint16_t>((((attribute & 0xC0) | 0x100) << 6) | ((x - 8) & 0x1FF));
    // Attribute bits 1 to 3 select the palette; both 0x38 and 0x78 give palette 4.
    e.attr2 = static_cast<uint16_t>((((attribute >> 1) & 7) << 12) | tile);
}

// Steps the rover to the next candidate. Its low four bits run through monsters 0 to 7, then party
// bits 0 to 7: with monsters 0x05 and party 0x02, rover 0 moves to 2 and next to 9. At least one
// mask must be nonzero, or the loop never ends. On return exactly one of the two result masks
// holds one bit.
void Advance(uint8_t party, uint8_t monsters) {
    for (;;) {
        const uint8_t rover = static_cast<uint8_t>(kRouletteRover.Get() + 1);
        kRouletteRover.Set(rover);
        const uint8_t bit = static_cast<uint8_t>(1u << (rover & 7));
        if (rover & 8) {
            if (bit & party) {
                kRoulettePartyMask.Set(bit & party);
                kRouletteMonsterMask.Set(0);
                return;
            }
        } else if (bit & monsters) {
            kRouletteMonsterMask.Set(bit & monsters);
            kRoulettePartyMask.Set(0);
            return;
        }
    }
}

void ShowHand() {
    uint8_t x = kHidden, y = kHidden, attribute = kHandAttribute;
    int target;
    TargetSpot spot;
    if (const uint8_t party = kRoulettePartyMask.Get()) {
        target = NBtlLowestBitIndex(party);
        spot = SpotOf(wram::kPartyPointerX, target);
    } else if (const uint8_t monsters = kRouletteMonsterMask.Get()) {
        const int i = NBtlLowestBitIndex(monsters);
        spot = SpotOf(wram::kMonsterPointerX, i);
        // The command port numbers targets with the party at 0 to 3 and monsters from 4 on.
        target = i + 4;
    } else {
        return;
    }
    if (spot.flipped) attribute = kHandFlippedAttribute;
    // An off-screen target keeps the hidden coordinates, but the touch cursor still moves to it.
    if (!spot.offScreen) {
        x = spot.x;
        y = spot.y;
    }
    const uint8_t k = wram::kSpriteEmissionCounter.Get();
    // The list has 128 places and the table 128 entries: a full frame emits nothing more.
    if (k < 128 && BattleSpriteList.count < 128) {
        wram::kSpriteEmissionCounter.Set(k + 1);
        const uint32_t at = kSpriteTable + 4u * k;
        EmuMapWrite8(at, x);
        EmuMapWrite8(at + 1, y);
        EmuMapWrite8(at + 2, kHandTile);
        EmuMapWrite8(at + 3, attribute);
        BattleSpriteList.binding[BattleSpriteList.count] = -1;
        BattleSpriteList.entry[BattleSpriteList.count] = k;
        ++BattleSpriteList.count;
    }
    BCmdPort().targetCursorOpen();
    BCmdPort().targetCursorMoveTo(target);
}

void BuildTurnMarker(BattlePointerSprite& e) {
    if (kTurnMarkerOffA.Get() != 0 || wram::kObjectTileFramesOff.Get() != 0 || kTurnMarkerOn.Get() == 0) {
        HideEntry(e);
        return;
    }
    const int s = wram::kBattleSlotByte.Get();
    const int16_t lift = NBtlPartyFigureLift(32 * s);
    // Anchor entries are two bytes per slot, with x at 0 and y eight bytes later; the high bytes
    // mark an anchor that is off screen.
    const uint32_t anchor = wram::kPartyAnchorX + 2u * s;
    if (((Read8(anchor + 1) | Read8(anchor + 9)) & 1) != 0) {
        HideEntry(e);
        return;
    }
    // The cast to eight bits makes a negative y wrap within the y field and keeps it out of the
    // attribute bits above.
    e.attr0 = static_cast<uint8_t>(Read8(anchor + 8) - 55 + lift);
    e.attr1 = static_cast<uint16_t>(((Read8(anchor) - 16) & 0x1FF) | kSize16);
    e.attr2 = 0x444E;
}

void BuildPointerRequests() {
    const uint32_t record1 = kPointerRecords + 4, record2 = kPointerRecords + 8;
    uint8_t shown = 0;
    if (kPointer1Shown.Get() != 0) {
        EmuMapWrite8(record1 + 1, kPointer1X.Get());
        const uint16_t v = kPointer1Y.Get();
        // Outside this band the pointer is marked as not shown, and its record keeps the old y.
        if (v >= kPointer1Top.Get() && v < kPointer1Bottom) {
            shown = 1;
            EmuMapWrite8(record1 + 2, v & 0xFF);
        }
    }
    EmuMapWrite8(record1, shown);
    EmuMapWrite8(record2, 0);
    if (kPointer2Shown.Get() != 0) {
        EmuMapWrite8(record2 + 1, kPointer2X.Get());
        EmuMapWrite8(record2 + 2, kPointer2Y.Get());
        EmuMapWrite8(record2, 1);
    }
    for (int i = 0; i < 3; ++i) {
        // Converts a tile number from rows of 16 to rows of 32: 0x23 becomes 0x43, and 0xE0
        // becomes 0x1C0, the tile of the target hands.
        const uint8_t t = Read8(kPointerTiles + i);
        PutRecord(kPointerRecords + 4u * i, BattlePointerSprites[kPointerEntry + i],
                  static_cast<uint16_t>((t & 0xF0) * 2 + (t & 0x0F)));
    }
}

// The list position marker: shown only while a list state has placed it this frame (the
// list states clear its show count on every run).
void BuildBlinkingPointer(BattlePointerSprite& e) {
    const uint32_t record = kPointerRecords + 12;
    if (Read8(record) == 0) {
        HideEntry(e);
        return;
    }
    // Bit 4 changes after every 16 counts. In the first phase all kinds look alike; in the second,
    // kind 0 is flipped horizontally, kind 1 uses the other tile flipped vertically, kind 2 uses
    // that tile unflipped, and other kinds do not change.
    const bool phase2 = (wram::btl::kFrameCounter.Get() & 0x10) != 0;
    const uint8_t kind = Read8(record + 3);
    uint16_t tile = 0x1C2, flip = 0;
    if (phase2) {
        if (kind == 0) flip = 0x1000;
        else if (kind == 1) tile = 0x1C4, flip = 0x2000;
        else if (kind == 2) tile = 0x1C4;
    }
    e.attr0 = static_cast<uint16_t>(Read8(record + 2) - 31);
    e.attr1 = static_cast<uint16_t>(flip | ((Read8(record + 1) - 8) & 0x1FF) | kSize16);
    e.attr2 = static_cast<uint16_t>(0x4000 | tile);
}

}  // namespace

extern "C" {
uint16_t* const BattlePortFrameCounter = FrameCounterStorage();

// Returns 8 when no bit is set, so callers test for zero before using the result as an index.
uint16_t NBtlLowestBitIndex(uint8_t value) {
    uint16_t i = 0;
    while (i < 8 && !(value & (1u << i))) ++i;
    return i;
}

void NBtlUpdateTargetRoulette() {
    if (kRouletteActive.Get() == 0) {
        BCmdPort().targetCursorClose();
        return;
    }
    uint8_t excluded = 0;
    for (int p = 0; p < 4; ++p) {
        // Bit 7 of a party record's flag byte takes that slot out of the draw.
        if (Read8(kPartyRecordFlags + 32u * p) & 0x80) excluded |= static_cast<uint8_t>(1u << p);
    }
    const uint8_t party = PartyCandidates() & static_cast<uint8_t>(~excluded);
    const uint8_t monsters = kMonsterCandidates.Get();
    // Besides having nothing to point at, Advance would loop forever with both masks empty.
    if (party == 0 && monsters == 0) return;
    const uint8_t frame = wram::btl::kFrameCounter.Get();
    if (kRouletteStopping.Get() != 0) {
        // Only odd counts go on from here, so the countdown drops on every second count and the
        // hand is not emitted on the even ones, which makes it blink.
        if ((*BattlePortFrameCounter & 1) == 0) return;
        const uint8_t left = static_cast<uint8_t>(kRouletteCountdown.Get() - 1);
        kRouletteCountdown.Set(left);
        if (left == 0) {
            // The party result shares its byte with the timer request word.
            wram::kPendingTimerRequest.Low().Set(kRoulettePartyMask.Get());
            kRouletteMonsterResult.Set(kRouletteMonsterMask.Get());
            // The touch cursor is closed by the next call, which finds the roulette inactive.
            kRouletteActive.Set(0);
            return;
        }
    } else if (kRouletteStarted.Get() != 0) {
        if ((frame & 7) == 0) {
            const uint8_t left = static_cast<uint8_t>(kRouletteCountdown.Get() - 1);
            kRouletteCountdown.Set(left);
            // The last count changes phase without a hop, so the target under the hand is final
            // from here on.
            if (left == 0) {
                kRouletteStopping.Set(1);
                kRouletteCountdown.Set(kStoppingSteps);
            } else {
                Advance(party, monsters);
            }
        }
    } else {
        if (kRouletteStartDelay.Get() == 0) {
            kRouletteStarted.Set(1);
            const uint8_t index = kRouletteRandomIndex.Get();
            // The run lasts 8 to 15 counts: a table value of 0x2D gives 5 + 8 = 13, and so 12
            // slower hops before the stop.
            kRouletteCountdown.Set((RandomTable[index] & 7) + 8);
            kRouletteRandomIndex.Set(index + 1);
        }
        kRouletteStartDelay.Set(kRouletteStartDelay.Get() - 1);
        // During the start delay the hand hops on every fourth frame count, twice as often as in
        // the counted run.
        if ((frame & 3) == 0) Advance(party, monsters);
    }
    ShowHand();
}

void NBtlBuildTargetHands() {
    // Resetting all six records first hides each target that the loop below skips.
    for (int i = 0; i < kHandRecordCount; ++i) {
        EmuMapWrite8(kHandRecords + 4u * i, 0);
        EmuMapWrite8(kHandRecords + 4u * i + 3, kHandAttribute);
    }
    bool monsterSide;
    if (kHandBothSides.Get() != 0) {
        // Both sides share the same six records, so when both are targeted they take turns by the
        // parity of the frame counter.
        monsterSide = (*BattlePortFrameCounter & 1) != 0;
    } else {
        monsterSide = kHandPartyMask.Get() == 0;
    }
    const uint8_t mask = monsterSide ? kMonsterCandidates.Get() & kHandMonsterMask.Get()
                                     : PartyCandidates() & kHandPartyMask.Get();
    const uint32_t table = monsterSide ? wram::kMonsterPointerX : wram::kPartyPointerX;
    for (int i = 0; i < kHandRecordCount; ++i) {
        if (!(mask & (1u << i))) continue;
        const uint32_t record = kHandRecords + 4u * i;
        const TargetSpot spot = SpotOf(table, i);
        if (spot.flipped) EmuMapWrite8(record + 3, kHandFlippedAttribute);
        if (spot.offScreen || spot.y >= 160) continue;
        EmuMapWrite8(record, 1);
        EmuMapWrite8(record + 1, spot.x);
        EmuMapWrite8(record + 2, spot.y);
    }
}

void NBtlBuildPointerSprites() {
    BuildTurnMarker(BattlePointerSprites[kTurnMarkerEntry]);
    BuildPointerRequests();
    BuildBlinkingPointer(BattlePointerSprites[kBlinkEntry]);
    NBtlBuildTargetHands();
    // The records must have been rebuilt by the call above. Hands take entries 0 to 5, ahead of
    // the turn marker at 6, the pointers at 8 to 10 and the blinking pointer at 11.
    for (int i = 0; i < kHandRecordCount; ++i) PutRecord(kHandRecords + 4u * i, BattlePointerSprites[i], kTargetHandTile);
    NBtlBuildFigureOverlay();
}
}
