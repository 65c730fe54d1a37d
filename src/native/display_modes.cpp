// Per-map field display modes: layer priorities, priority-map building and sprite fix
// types chosen by map number and, on some maps, by where the party leader stands.
#include <cstdlib>
#include <initializer_list>

#include "native/sprite_table.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "store/event_flags.h"
#include "native/event_script_pointer.h"
#include "native/field_display.h"
#include "native/field_mode.h"
#include "render/bg_layers.h"
#include "render/sheet_upload.h"
#include "wram/field.h"
#include "wram/maps.h"

namespace {

// Chooses, by map number and the leader's position, how a field map's layers are stacked and which
// sprite fix type applies, and stores the result in the shared FieldDisplayModes and some register
// copies. NFldSetUpMapByNumber runs for a load and resets nearly all modes first.
// NFldRefreshMapDisplayModes runs again during play and resets only the layer priorities and the
// object size, so other modes carry over from the load or the last refresh. Both try
// ApplySharedCase before their own switch. The register copies and priorities reach the display
// shadow with the next NFldConvertFieldDisplay.
FieldDisplayModesState& Modes() { return FieldDisplayModes; }

// The fixed palette of maps 230 and 426, into sprite palette 6 of the working palettes.
constexpr uint32_t kFixedPaletteTarget = 0x020075C0;
constexpr uint16_t kFixedPalette[16] = {0x0E08, 0x7FFF, 0x7FF4, 0x7F49, 0x7E2A, 0x7EAD, 0x7FB6, 0x7F16,
                                        0x7E54, 0x7D70, 0x5FFF, 0x43F8, 0x43D5, 0x1304, 0x7D8D, 0x6909};
// The map height that the y scroll limits of maps 132-135 follow.
constexpr uint32_t kMapHeightTiles = 0x0200053F;
// Layer-1 quadrant flag planes of metatile 44 (map 119 shows it behind sprites).
constexpr uint32_t kMap119Metatile = 44;
// Has the form EvtGetScriptPointer answers: bank 0xFA, high byte 0x58, low byte 0x0C.
constexpr uint32_t kMap393EventPointer = 0xFA580C;

// A snapshot taken once at the start of a call, so the tests in that call see one position.
struct Leader {
    int x, y;          // tile
    int pixelX, pixelY;
    int jump;          // jump height in pixels
};
// Takes a byte offset, not a record number: kActiveLeader already holds an offset, while
// JumpOfRecord multiplies by the record size.
uint32_t RecordAddress(uint32_t offset) { return wram::kFieldObjectRecords + offset; }
Leader ReadLeader() {
    const uint32_t record = RecordAddress(wram::kActiveLeader.Get());
    return {wram::kPartyTileX.Get(), wram::kPartyTileY.Get(), EmuMapRead16(record + 3), EmuMapRead16(record + 6),
            EmuMapRead16(record + 8)};
}
// Records are 41 bytes long: record 18 starts at 738 and its jump height is read at 746.
int JumpOfRecord(uint32_t n) { return EmuMapRead16(RecordAddress(41 * n + 8)); }

// Both ends belong to the range: In(x, 35, 37) accepts 35, 36 and 37.
bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }
bool At(const Leader& l, int x, int y) { return l.x == x && l.y == y; }

void SetSft(int type) { Modes().fieldSpriteFixType = static_cast<uint8_t>(type); }
// Sets BG1, BG2 and BG3 in that order; BG0's entry, the fourth, keeps its value. Smaller numbers
// are nearer the front.
void Priorities(int a, int b, int c) {
    Modes().fieldLayerPriority[0] = static_cast<uint8_t>(a);
    Modes().fieldLayerPriority[1] = static_cast<uint8_t>(b);
    Modes().fieldLayerPriority[2] = static_cast<uint8_t>(c);
}
// With both copies 0, NFldComputeBlendControl finds no layer to blend and answers 0.
void ScreenNoSubLayers() {
    ppu::kTs.Set(0);
    ppu::kCgadsub.Set(0);
}
void Copy() {
    NFldCopyLayer2ToLayer3();
    // BG3 now repeats layer 2, so it takes BG0's priority, 1 by default, and stands in front of
    // BG1 and BG2 at 2.
    Modes().fieldLayerPriority[2] = Modes().fieldLayerPriority[3];
}
void FixedPalette() {
    for (uint32_t i = 0; i < 16; ++i) EmuMapWrite16(kFixedPaletteTarget + 2 * i, kFixedPalette[i]);
}

// Sets a type only when a spot matches; otherwise the type stays, so both callers make sure that
// it is 1 beforehand.
void Map119(const Leader& l) {
    Modes().separatePriorityMaps = 1;
    // The four planes are 256 bytes apart, so bytes 44, 300, 556 and 812 are cleared.
    for (uint32_t q = 0; q < 4; ++q) EmuMapWrite8(wram::kTileFlagBytes + 256 * q + kMap119Metatile, 0);
    static constexpr int kNear[][2] = {{21, 5}, {21, 7}, {1, 16}, {9, 18}, {12, 22}, {3, 31},
                                       {3, 5},  {11, 2}, {22, 13}, {14, 3}, {37, 30}};
    if (In(l.x, 35, 37) && l.y == 13) {
        SetSft(24);
    } else {
        for (const auto& p : kNear)
            if (NFldIsLeaderNearTile(p[0], p[1])) {
                SetSft(25);
                break;
            }
    }
}
void Map280(const Leader& l) {
    Modes().separatePriorityMaps = 1;
    // Each branch sets a type, so stepping off a special tile brings back 1 at the next refresh,
    // which does not reset the type itself.
    if (At(l, 49, 43)) SetSft(38);
    else if ((In(l.x, 53, 54) && l.y == 45) || (In(l.x, 34, 35) && l.y == 46)) SetSft(37);
    else SetSft(1);
}

// The cases that a refresh repeats as the load made them. Answers false for other maps.
bool ApplySharedCase(int map, const Leader& l) {
    FieldDisplayModesState& m = Modes();
    switch (map) {
        case 7: SetSft(18); return true;
        case 23: SetSft(7); Priorities(3, 3, 1); return true;
        case 24: case 83: case 123: SetSft(2); return true;
        // With this flag 0, NFldRestoreFieldDisplay scrolls BG0 with layer 2.
        case 54: case 137: case 138: case 139: case 140: case 148: m.layer1PriorityOn = 0; return true;
        case 55: case 120: case 157: case 274: case 284: SetSft(0); return true;
        case 56: SetSft(26); return true;
        case 61: SetSft(At(l, 5, 35) ? 30 : 1); return true;
        case 74: SetSft(At(l, 28, 21) ? 34 : 1); return true;
        case 75: SetSft(35); return true;
        case 78: case 242: case 253: case 306: case 323: SetSft(5); return true;
        case 110: SetSft(23); return true;
        // In other columns the type is left as it was, unlike maps 61 and 74, which go back to 1.
        case 115: if (l.x == 8) SetSft(28); return true;
        case 132: case 133: case 134: case 135:
            wram::kFieldScrollLimitLowY.Set(6);
            // A map height of 64 gives an upper limit of 57.
            wram::kFieldScrollLimitHighY.Set(EmuMapRead8(kMapHeightTiles) - 7);
            return true;
        case 147: SetSft(6); return true;
        case 175:
            // While the latch is set the layers do not blend and layer 3 goes to the back.
            if (MapFieldEffectLatch) {
                ScreenNoSubLayers();
                m.fieldLayerPriority[2] = 3;
            }
            return true;
        case 180: SetSft(21); return true;
        case 217: if (l.x == 32 && In(l.y, 11, 12)) SetSft(27); return true;
        case 221: SetSft(4); return true;
        case 226: SetSft(10); return true;
        case 269:
            // The two columns alternate every 7 rows: 8, 22, 36 on the left and 15, 29, 43 on the
            // right.
            if (In(l.x, 45, 46) && (l.y == 8 || l.y == 22 || l.y == 36)) SetSft(39);
            else if (In(l.x, 50, 51) && (l.y == 15 || l.y == 29 || l.y == 43)) SetSft(40);
            return true;
        case 280: Map280(l); return true;
        case 299: Priorities(2, 3, 2); return true;
        case 300: m.dropLayer2UnderEmpty = 1; SetSft(2); return true;
        case 334:
            ppu::kTm.Set(0x17);
            ppu::kTs.Set(0x13);
            ppu::kCgadsub.Set(0x04);
            // The saved bytes must change too: NFldRefreshFieldDisplay reloads the register copies
            // from them, and NFldSetDefaultLayerPriorities computes from them.
            wram::kColourMathD.Set(0x13);
            wram::kColourMathA.Set(0x04);
            return true;
        case 349: SetSft(22); return true;
        case 357: m.layer2PriorityOn = 0; SetSft(0); return true;
        case 362: SetSft(16); return true;
        case 392:
            ppu::kTm.Set(0x17);
            ppu::kTs.Set(0x13);
            // Bit 7 of 0x84 makes the conversion use the half weights 0x0808, where the 0x04 of
            // map 334 gives 0x1010.
            ppu::kCgadsub.Set(0x84);
            wram::kColourMathA.Set(0x84);
            m.fieldLayerPriority[2] = 0;
            return true;
        case 396: SetSft(l.x == 4 && In(l.y, 3, 4) ? 31 : 1); return true;
        // Both callers set the object size back to 0 before they come here, so the 1 does not
        // outlast this map.
        case 398: Priorities(3, 3, 2); EmuObjSizeSelect = 1; SetSft(0); return true;
        case 400: m.fieldLayerPriority[1] = 3; m.fieldLayerPriority[2] = 2; return true;
        // False sends the caller on to its own switch.
        default: return false;
    }
}

// Follows a jump from tile (4, 22) or (9, 22) through map262JumpState, one step a refresh at most:
// 0 waits for the take-off, 1 for the landing, 2 holds type 48 until the next jump, 3 waits for
// that jump to end.
void Map262Rule(const Leader& l) {
    FieldDisplayModesState& m = Modes();
    if (l.x == 4 && In(l.y, 13, 21)) {
        m.fieldWindowSpritesOn = 0;
    } else {
        m.fieldWindowSpritesOn = 1;
        // This area returns early, so the jump state stands still while the leader is in it.
        if (In(l.x, 5, 8) && In(l.y, 31, 32)) {
            SetSft(29);
            return;
        }
    }
    // The base type for this refresh; the states below replace it where 48 is due.
    SetSft(1);
    const bool spot = (l.x == 4 || l.x == 9) && l.y == 22;
    switch (m.map262JumpState) {
        case 0:
            if (spot && l.jump != 0) {
                m.map262JumpState = 1;
                // Remembers which of the two tiles the jump began on: 0 for x 4, 1 for x 9.
                m.fieldSpriteShiftFlag = l.x != 4;
            }
            break;
        case 1:
            if (l.jump == 0) {
                // The landing shows type 48 at once, in the same refresh that moves to state 2.
                SetSft(48);
                m.map262JumpState = 2;
            }
            break;
        case 2:
            SetSft(48);
            if (l.jump != 0) {
                // Takes back the 48 set just above, as the leader has left the ground again.
                SetSft(1);
                m.map262JumpState = 3;
            }
            break;
        default:
            if (l.jump == 0) m.map262JumpState = 0;
            break;
    }
}

}  // namespace

extern "C" {

// Compares pixels, so it also answers 1 between tiles. Tile (21, 5) is pixel (336, 80) and accepts
// x 328-344 and y 72-88.
int NFldIsLeaderNearTile(int x, int y) {
    const Leader l = ReadLeader();
    return std::abs(l.pixelX - 16 * x) <= 8 && std::abs(l.pixelY - 16 * y) <= 8 ? 1 : 0;
}

void NFldSetUpMapByNumber() {
    FieldDisplayModesState& m = Modes();
    m.layer1PriorityOn = 1;
    m.layer2PriorityOn = 1;
    m.dropLayer2UnderEmpty = 0;
    m.separatePriorityMaps = 0;
    m.fieldSpriteFixType = 1;
    m.fieldWindowSpritesOn = 1;
    m.priorityMapWithRowBelow = 0;
    m.fadeHoldFrames = 0;
    EmuObjSizeSelect = 0;
    // Has to come before the map cases, which replace single priorities.
    NFldSetDefaultLayerPriorities();

    const int map = wram::kFieldMapNumber.Get();
    const Leader l = ReadLeader();
    if (ApplySharedCase(map, l)) {
        // Map 280 is the one shared case that turns separate priority maps on, so its layer copy
        // is made here, before the return.
        if (map == 280) Copy();
        return;
    }
    switch (map) {
        case 6: case 10: case 11: case 13: case 17: case 142: case 143: case 235: case 389:
            m.layer2PriorityOn = 0;
            break;
        case 141:
            // NFldStepFieldFade counts this down before it moves: 4 skips three calls and the fade
            // steps on the fourth. A refresh leaves the count alone, so the delay is not repeated.
            m.fadeHoldFrames = 4;
            m.layer2PriorityOn = 0;
            break;
        case 117: case 118: case 258: case 390: case 391: case 395:
            m.separatePriorityMaps = 1;
            Copy();
            break;
        case 119:
            Map119(l);
            Copy();
            break;
        case 230:
            FixedPalette();
            m.fieldLayerPriority[1] = 3;
            ScreenNoSubLayers();
            if (m.separatePriorityMaps) Copy();
            break;
        case 231: case 234:
            SetSft(2);
            m.separatePriorityMaps = 1;
            Copy();
            break;
        case 233:
            SetSft(45);
            m.separatePriorityMaps = 1;
            Copy();
            break;
        case 236: SetSft(8); break;
        case 262:
            if (In(l.x, 5, 8) && In(l.y, 31, 32)) SetSft(29);
            break;
        case 317:
            m.fieldLayerPriority[1] = 3;
            ScreenNoSubLayers();
            break;
        case 336:
            m.layer2PriorityOn = 0;
            SetSft(0);
            break;
        // Tests whole tiles; the refresh uses wider tests for this map that also look at the pixel
        // row.
        case 341: SetSft(At(l, 27, 16) || At(l, 25, 16) || At(l, 22, 45) ? 36 : 1); break;
        case 394:
            m.priorityMapWithRowBelow = 1;
            SetSft(18);
            break;
        case 410: if (At(l, 27, 20)) SetSft(41); break;
        case 420:
            ppu::kTs.Set(0x13);
            ppu::kCgadsub.Set(0x44);
            Priorities(3, 3, 2);
            SetSft((In(l.x, 25, 28) || In(l.x, 36, 39)) && l.y == 43 ? 32 : 1);
            break;
        case 426:
            FixedPalette();
            if (m.separatePriorityMaps) Copy();
            break;
        default: break;
    }
}

// Runs while the leader moves about, so positions are tested afresh. Modes it does not reset, such
// as separatePriorityMaps, keep what the load gave them.
void NFldRefreshMapDisplayModes() {
    FieldDisplayModesState& m = Modes();
    EmuObjSizeSelect = 0;
    NFldSetDefaultLayerPriorities();
    const int map = wram::kFieldMapNumber.Get();
    const Leader l = ReadLeader();
    if (map == 119) {
        // Map119 leaves the type alone when no spot matches, so without this 24 or 25 would remain
        // after the leader walks away.
        SetSft(1);
        Map119(l);
        // Comes after Map119, which has just zeroed this metatile's flag planes.
        GfxPackMapCellFlags(kMap119Metatile);
    } else if (!ApplySharedCase(map, l)) {
        switch (map) {
            case 6: case 10: case 11: case 13: case 17: case 141: case 142: case 143: case 235: case 389:
                m.layer2PriorityOn = 0;
                break;
            case 117: case 118: case 258: case 390: case 391: case 395: m.separatePriorityMaps = 1; break;
            // Once event flag 301 is set the type is no longer touched here.
            case 30: if (!EvtTestFlag(301)) SetSft(11); break;
            case 42: SetSft(9); break;
            case 128:
                // A height of exactly 16 still gives type 1; 17 gives 12.
                if (!EvtTestFlag(431)) SetSft(JumpOfRecord(18) > 16 ? 12 : 1);
                break;
            case 196: SetSft(JumpOfRecord(17) != 0 ? 43 : 1); break;
            case 201: SetSft(At(l, 34, 18) && JumpOfRecord(1) != 0 ? 33 : 1); break;
            case 230: case 317:
                m.fieldLayerPriority[1] = 3;
                ScreenNoSubLayers();
                break;
            case 231: case 234:
                SetSft(2);
                m.separatePriorityMaps = 1;
                break;
            case 233:
                SetSft(45);
                m.separatePriorityMaps = 1;
                break;
            // Type 0 applies in two areas, right (x from 13, y to 19) and left (x to 8, y to 21).
            // Tile (10, 15) lies in neither and gets 8, the type the load sets everywhere.
            case 236: SetSft((l.x >= 13 && l.y <= 19) || (l.x <= 8 && l.y <= 21) ? 0 : 8); break;
            case 262: Map262Rule(l); break;
            case 263:
                if (l.jump != 0) {
                    SetSft(46);
                    // Sheet selection is off during a jump and on otherwise; testing it first
                    // means the switch is made only when the state changes.
                    if (GfxIsSheetSelectionOn()) GfxResetSheetSelection();
                } else {
                    SetSft(1);
                    if (!GfxIsSheetSelectionOn()) GfxEnableSheetSelection();
                }
                break;
            case 336:
                m.layer2PriorityOn = 0;
                SetSft(16);
                break;
            case 341:
                // 713-720 are the last 8 pixels up to row 45 (16 x 45 = 720), so the type holds
                // during part of a step onto or off that row.
                SetSft(((l.x == 25 || l.x == 27) && l.y == 16) || ((l.x == 22 || l.x == 24) && In(l.pixelY, 713, 720))
                           ? 36
                           : 1);
                break;
            case 351: SetSft(42); break;
            case 385:
                SetSft((In(l.x, 3, 7) && l.y == 2) || (l.x == 9 && In(l.y, 3, 5)) || At(l, 3, 7) ? 49 : 1);
                break;
            case 393:
                // Holds while the event script stands exactly at this command; at any other
                // pointer the type goes back to 1.
                if (static_cast<uint32_t>(EvtGetScriptPointer()) == kMap393EventPointer) {
                    SetSft(44);
                    if (GfxIsSheetSelectionOn()) GfxResetSheetSelection();
                } else {
                    SetSft(1);
                }
                break;
            // Type 18 from the load is still in place, so only the row mode is repeated.
            case 394: m.priorityMapWithRowBelow = 1; break;
            case 397: SetSft(17); break;
            case 406: SetSft(In(l.x, 32, 35) && l.y == 12 ? 19 : 1); break;
            case 408: SetSft(In(l.x, 51, 53) && l.y == 42 ? 20 : 1); break;
            // 320 is row 20 (16 x 20), the row the load tests, with the 8 pixels above it
            // included.
            case 410: SetSft(l.x == 27 && In(l.pixelY, 312, 320) ? 41 : 1); break;
            case 417:
                if (!EvtTestPortFlag(3)) SetSft(l.jump != 0 ? 15 : 1);
                break;
            case 420:
                ppu::kTs.Set(0x13);
                ppu::kCgadsub.Set(0x44);
                Priorities(3, 3, 2);
                // Reaches further than the load's test: one column more on each side, row 44 as
                // well as 43, and a third spot at x 31-33, y 48.
                SetSft(((In(l.x, 24, 29) || In(l.x, 35, 40)) && In(l.y, 43, 44)) || (In(l.x, 31, 33) && l.y == 48) ? 32
                                                                                                                   : 1);
                break;
            case 424: SetSft(l.jump != 0 ? 47 : 1); break;
            default: break;
        }
    }
    // Must come last: Copy sets kTs and kCgadsub to 0 and replaces BG3's priority, overriding the
    // cases above. It also serves maps whose flag was set by the load alone.
    if (m.separatePriorityMaps) Copy();
}

}  // extern "C"
