// The ground travel frame of the world map: tile arrival, event triggers, map exits, the
// battle hand-off, the ground script hook and the position integration.
#include "game/worldmap/ground_travel.h"

#include <cstdio>

#include "game/battle/battle_flow.h"
#include "game/field/field_game.h"
#include "game/worldmap/terrain_table.h"
#include "game/worldmap/worldmap_core.h"
#include "game/worldmap/worldmap_sprites.h"
#include "game/worldmap/worldmap_tilemap.h"
#include "game/worldmap/worldmap_work.h"
#include "store/param_record.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "screens/field_overlay_bridges.h"
#include "machine/vblank.h"
#include "store/event_flags.h"
#include "native/field_mode.h"
#include "native/worldmap_view.h"
#include "screens/field_overlays.h"
#include "sound/sound_bridge.h"
#include "wram/sound.h"
#include "wram/worldmap.h"

using namespace wram::wm;

namespace {

// Moves the party one frame at a time over a map of 256 by 256 tiles. WmUpdateGroundTravel looks
// up the tile underfoot, makes its decisions only when the party stands exactly on a tile, and
// then adds the velocity in Integrate. An arrival is checked in a fixed order: event trigger, map
// exit, special battle, random encounter; the first that applies ends the checks. The steps talk
// to each other through bits in kWmScriptFlags and kWmGroundRequests, not through return values,
// so the order of setting and testing them matters.
constexpr uint32_t kInidisp = 0x03007100, kMosaic = 0x03007106, kMainScreen = 0x0300712C, kSubScreen = 0x0300712D;
constexpr uint32_t kNmitimen = 0x03007200, kHdmaEnable = 0x0300720C;
constexpr uint32_t kSoundPort0 = 0x2140, kSoundPort1 = 0x2141, kSoundPort2 = 0x2142;

constexpr uint32_t kFlagNoEncounters = 461;
constexpr uint32_t kPortFlagSpecialBattleDone = 97;
constexpr uint32_t kSpecialBattleFormation = 0x27F;
constexpr uint32_t kSpecialBattleColumn = 0x3F, kSpecialBattleRow = 0xC0;
constexpr uint32_t kSpecialBattleThreshold = 10;
constexpr uint32_t kSoloExitMap = 0x14;

// Bits of the script flags and the travel flags.
constexpr uint8_t kScriptRuns = 0x01, kArrivalDue = 0x02, kMoving = 0x08, kOnRaisedTile = 0x10;
// These bits belong to kWmGroundRequests and kTriggerTaken to kWmHdmaFlags. Values repeat between
// the words (0x08 is also kMoving, 0x10 also kOnRaisedTile), so a bit must be used with its own
// word.
constexpr uint8_t kArrivalDone = 0x08, kBackFromBattle = 0x10, kBattleStarted = 0x20;
constexpr uint8_t kTriggerTaken = 0x10;

uint8_t DataBank() { return EmuRegisterFileHost()[kEmuRegDataBank]; }
void SetDataBank(uint8_t b) { EmuRegisterFileHost()[kEmuRegDataBank] = b; }

// PHP; PHB and their pulls.
void PushStatusAndBank() {
    emu::Push<8>(EmuFlags);
    emu::Push<8>(DataBank());
}
// Pulls in the reverse order of the pushes, so each push needs exactly one pull on every way out.
// Only bits 0 and 1 of the status come back; the rest become zero.
void PullBankAndStatus() {
    SetDataBank(static_cast<uint8_t>(emu::PullRaw<8>()));
    EmuFlags = emu::PullRaw<8>() & 3;
}

uint32_t RomByte(uint32_t address) { return EmuMapRead8(address); }
uint32_t RomWord(uint32_t address) { return EmuMapRead16(address); }

// A sound port and its work-RAM shadow.
void SoundPort(uint32_t port, EmuByte shadow, uint32_t v) {
    EmuMapWrite8(port, v);
    shadow.Set(v);
}

// The property word of the tile at the party tile plus (dx, dy), without touching the
// registers (the shared body of WmGetTileProperties).
uint32_t TileProperties(uint32_t dx, uint32_t dy) {
    // The mask wraps at the map edge and lets an offset of 0xFF act as minus one: column 0 with dx
    // 0xFF gives column 255.
    const uint32_t column = (kWmGroundTileX.Get() + dx) & 0xFF;
    const uint32_t row = (kWmGroundTileY.Get() + dy) & 0xFF;
    const uint32_t tile = EmuMapRead8(kWmMapData + row * 256 + column);
    const uint32_t half = wram::kWmDestinationMap.Low().Get() != 0 ? 256 : 0;
    return WmTerrainTable()[half + tile];
}

// The entries of map m in a table of offset words: [start, end) with whole entries only.
// An end below the start, or a span that is not a whole number of entries, is logged once
// per table; whole entries are still read, never past the end.
struct Span {
    uint32_t start, end;
};
Span EntriesOf(uint32_t table, uint32_t entrySize, const char* what) {
    // The next map's offset serves as this map's end: map 3 reads the words at table + 6 and table
    // + 8.
    const uint32_t m = kWmExitMap.Low().Get();
    const uint32_t start = RomWord(table + 2 * m), end = RomWord(table + 2 * m + 2);
    if (end < start || (end - start) % entrySize != 0) {
        std::fprintf(stderr, "[worldmap] %s of map %u: span 0x%04X-0x%04X is not whole entries; %s\n", what, m,
                     start, end, end < start ? "none read" : "only whole entries read");
        if (end < start) return {start, start};
    }
    // A partial tail stays inside the span, so callers must test offset + entry size against the
    // end. With 12 bytes and 5-byte entries they read at 0 and 5 and leave the last 2 bytes.
    return {start, end};
}

void SetScriptFlags(uint8_t bits) { kWmScriptFlags.Set(kWmScriptFlags.Get() | bits); }

void BlankAndStopInterrupts() {
    EmuMapWrite8(kInidisp, 0x80);
    EmuMapWrite8(kNmitimen, 0);
    EmuMapWrite8(kHdmaEnable, 0);
    EmuDisableJoypadRead();
}

// The battle hand-off: closes the screens, plays the transition, runs the battle and
// marks the return; the frame ends with it.
void RunBattleHandOff() {
    UiFieldMenuIconSetMode(-1);
    UiFieldMenuIconClose();
    UiNaviHintClose();
    UiTouchMoveClose();
    EmuCloseBlowIcon();
    UiPartyChangeClose();
    WmCloseFieldOverlays();
    WmCloseNaviMapMarkers();

    EmuMapWrite8(0x020011FD, 0);
    EmuMapWrite8(0x020011FE, 0);
    EmuMapWrite8(0x020011FF, 0);
    wram::kWmWorldPosition.Low().Set(kWmGroundTileX.Get());
    EmuByte{wram::kWmWorldPosition.address + 1}.Set(kWmGroundTileY.Get());
    // Set before the transition and still set on return: the 0xBE mask below clears only bits 0
    // and 6. With kArrivalDone also set, 0x28 becomes 0x38.
    kWmGroundRequests.Set(kWmGroundRequests.Get() | kBattleStarted);

    WmRunBattleTransition();
    WmRestoreWorkBlock();
    // Blanking waits until here because the transition still draws the ground view.
    BlankAndStopInterrupts();

    wram::kReturnPoint.facing.Set(kWmGroundFacing.Get());
    PushStatusAndBank();
    UiSetBattleTutorialRequest(1);
    BtlRunBattle();
    UiFieldMenuIconOpen();
    UiNaviHintOpen();
    FldAutoSaveArmed = 1;
    FldAutoSaveRequest = 3;  // requested by world-map travel
    PullBankAndStatus();

    BlankAndStopInterrupts();
    EmuEndFrame();
    SndResumeFlag = 1;
    kWmGroundRequests.Set((kWmGroundRequests.Get() & 0xBE) | kBackFromBattle);
    wram::kMapEntryFlags.Set(0);
}

// Arrival checks of a tile; true when a battle was run (the frame is over).
bool RunArrivalChecks() {
    if (kWmScriptFlags.Get() & kScriptRuns) return false;
    // WmCheckEventTriggers returns nothing; a match shows only as the script-run bit, which was
    // known to be clear one line earlier.
    const bool triggered = (WmCheckEventTriggers(), (kWmScriptFlags.Get() & kScriptRuns) != 0);
    // A trigger's script owns the tile: its exits and encounters are not looked at.
    if (!triggered) WmCheckMapExits();
    // A taken exit also sets kArrivalDone, so this one test stops the encounter roll both after an
    // exit and on a tile already handled.
    if ((kWmScriptFlags.Get() & kScriptRuns) || (kWmGroundRequests.Get() & kArrivalDone)) return false;
    kWmGroundRequests.Set(kWmGroundRequests.Get() | kArrivalDone);
    if (EvtTestFlag(kFlagNoEncounters)) return false;
    const uint32_t props = TileProperties(0, 0);
    if ((props & kWmTileEncounters) == 0) return false;
    // The terrain is the high byte of the property word: 0x0312 gives 3.
    wram::kWmEncounterTerrain.Set(props >> 8);

    // Needs the flag clear, the exact tile and a count of at least 10 in the low 15 bits, so
    // 0x800A counts as 10. A match replaces the random roll.
    if (EvtTestPortFlag(kPortFlagSpecialBattleDone) == 0 &&
        (wram::kWmSpecialBattleCounter.Get() & 0x7FFF) >= kSpecialBattleThreshold &&
        kWmGroundTileX.Get() == kSpecialBattleColumn && kWmGroundTileY.Get() == kSpecialBattleRow) {
        wram::kFormationNumber.Set(kSpecialBattleFormation);
        WmSetBattleBackground();
        RunBattleHandOff();
        return true;
    }
    WmSaveZeroPage();
    WmCheckRandomEncounter();
    // Taken from A before the zero page is restored, so that no later call stands between the
    // answer and its use.
    const uint32_t battle = emu::Get<16>(emu::kA);
    WmRestoreZeroPage();
    if (battle == 0) return false;
    RunBattleHandOff();
    return true;
}

void Integrate() {
    const uint32_t vx = kWmGroundVelX.Get(), vy = kWmGroundVelY.Get();
    kWmGroundX.Set(kWmGroundX.Get() + vx);
    kWmGroundY.Set(kWmGroundY.Get() + vy);
    const uint8_t flags = kWmScriptFlags.Get();
    // Recomputed on each call, so a frame with zero velocity clears the moving bit.
    kWmScriptFlags.Set((vx | vy) != 0 ? (flags | kMoving) : (flags & ~kMoving));
    kWmScrollAccumulatorX.Set(kWmScrollAccumulatorX.Get() + (vx << 4));
    kWmScrollAccumulatorY.Set(kWmScrollAccumulatorY.Get() + (vy << 4));
    // Ground coordinates hold 256 units per tile and positions 16: 0x3F80, halfway across tile
    // 0x3F, becomes 0x3F8.
    kWmPositionX.Set((kWmGroundX.Get() >> 4) & 0xFFF);
    kWmPositionY.Set((kWmGroundY.Get() >> 4) & 0xFFF);
}

}  // namespace

extern "C" {

void WmUpdateGroundTravel() {
    UiFieldMenuIconSetMode(0);
    UiFieldMenuIconOpen();
    UiNaviHintOpen();
    UiNaviHintApplyVisibility();
    PushStatusAndBank();

    // The tile under the party; its properties always from world 0's half.
    const uint32_t px = kWmPositionX.Get(), py = kWmPositionY.Get();
    // Row in the high byte, column in the low byte: position (0x3F8, 0xC05) gives 0xC000 + 0x3F =
    // 0xC03F.
    const uint32_t index = (((py << 4) & 0xFF00) + (px >> 4)) & 0xFFFF;
    const uint32_t tile = EmuMapRead8(kWmMapData + index);
    kWmTerrainTile.Set(tile);
    kWmTerrainProps.Set(WmTerrainTable()[tile]);
    kWmFrameStartX.Set(px);
    kWmFrameStartY.Set(py);

    // A nonzero low byte on either axis means the party is between tiles; arrivals, script and
    // control then wait, and only the movement goes on.
    if ((kWmGroundX.Get() & 0xFF) != 0 || (kWmGroundY.Get() & 0xFF) != 0) {
        WmFadeMosaic();  // between tiles
    } else {
        if (TileProperties(0, 0) & kWmTileRaised) SetScriptFlags(kOnRaisedTile);
        if (kWmScriptFlags.Get() & kArrivalDue) {
            // Cleared before the checks, so one arrival is checked once.
            kWmScriptFlags.Set(kWmScriptFlags.Get() & ~kArrivalDue);
            if (RunArrivalChecks()) {
                PullBankAndStatus();
                // The battle has already ended this frame, so the movement is skipped; the pull
                // above balances the push at the start.
                return;
            }
        }
        // Tested after the arrival checks, so a trigger found there starts its script in this same
        // frame.
        if (kWmScriptFlags.Get() & kScriptRuns) {
            if (FldAutoSaveCause != 5) FldAutoSaveCause = 1;
            WmRunGroundScript();
        }
        // Read again because the script may have ended in the call above; control then returns to
        // the player without losing a frame.
        if ((kWmScriptFlags.Get() & kScriptRuns) == 0) {
            WmControlGroundParty();
            if (kWmScriptFlags.Get() & kArrivalDue) {
                // Zeroed first, so a nonzero value afterwards can only come from this step's
                // effects.
                wram::kFlashSpeed.Set(0);
                FldApplyPartyStepEffects();
                if (wram::kFlashSpeed.Get() != 0) {
                    // WmFadeMosaic takes off 8 per call, so 0x78 lasts 15 calls.
                    kWmMosaicCountdown.Set(0x78);
                    SoundPort(kSoundPort2, wram::kSoundArgument2, 0x80);
                    SoundPort(kSoundPort0, wram::kSoundCommand, 0x2C);
                    emu::CallNative(SndProcessSoundCommand);
                }
            }
        }
    }
    Integrate();
    PullBankAndStatus();
}

void WmGetTileProperties() {
    const uint32_t dx = emu::Get<8>(emu::kX), dy = emu::Get<8>(emu::kY);
    emu::Put<16>(emu::kA, TileProperties(dx, dy));
}

void WmCheckEventTriggers() {
    const Span s = EntriesOf(kWmEventTriggerTable, 5, "event triggers");
    for (uint32_t o = s.start; o + 5 <= s.end; o += 5) {
        const uint32_t at = kWmEventTriggerTable + o;
        if (RomByte(at) != kWmGroundTileX.Get() || RomByte(at + 1) != kWmGroundTileY.Get()) continue;
        kWmScriptPointerWord.Set(RomWord(at + 2));
        // The table stores the bank relative to kWmScriptBaseBank.
        kWmScriptBank.Set(RomByte(at + 4) + kWmScriptBaseBank);
        kWmScriptOffset.Set(0);
        // Bit 0 starts the script and is what RunArrivalChecks tests; bit 6 is set along with it.
        SetScriptFlags(0x41);
        kWmHdmaFlags.Set(kWmHdmaFlags.Get() | kTriggerTaken);
        kWmGroundRequests.Set(kWmGroundRequests.Get() | kArrivalDone);
        return;
    }
}

void WmCheckMapExits() {
    const Span s = EntriesOf(kWmMapExitTable, 6, "map exits");
    for (uint32_t o = s.start; o + 6 <= s.end; o += 6) {
        const uint32_t at = kWmMapExitTable + o;
        if (RomByte(at) != kWmGroundTileX.Get() || RomByte(at + 1) != kWmGroundTileY.Get()) continue;
        const uint32_t destination = RomWord(at + 2);
        // The low nine bits are the map number, so 0x214 also means map 0x14. Skipping with
        // continue lets a later entry for the same tile still match.
        if ((destination & 0x1FF) == kSoloExitMap && NFldIsOnlyMemberThree() == 1) continue;
        // EntriesOf takes its map number from this same word, so the span has to be read before
        // this write.
        kWmExitMap.Set(destination);
        // Bit 9 of the destination asks for the present place to be kept as the return point, with
        // map, tile, facing and last direction.
        if (destination & 0x200) {
            wram::kReturnPoint.map.Set(wram::kWmDestinationMap.Get() & 0x1FF);
            wram::kReturnPoint.x.Set(kWmGroundTileX.Get());
            wram::kReturnPoint.y.Set(kWmGroundTileY.Get());
            wram::kReturnPoint.movement.Set(kWmGroundFacing.Get());
            cMobileAdditionalParam::SetExtraByte(static_cast<uint8_t>(WmMoveDirection));
        }
        kWmExitPosition.Set(RomWord(at + 4));
        kWmScriptTimer.Set(0x0080);
        kWmScriptPointerWord.Set(0);
        kWmScriptBank.Set(kWmScriptBaseBank);
        kWmLeaveRequest.Set(kWmLeaveRequest.Get() + 1);
        kWmHdmaFlags.Set(kWmHdmaFlags.Get() | kTriggerTaken);
        kWmGroundRequests.Set(kWmGroundRequests.Get() | kArrivalDone);
        return;
    }
}

void WmRunBattleTransition() {
    PushStatusAndBank();
    SoundPort(kSoundPort2, wram::kSoundArgument2, 0x80);
    SoundPort(kSoundPort1, wram::kSoundArgument1, 0xC1);
    SoundPort(kSoundPort0, wram::kSoundCommand, 0x18);
    emu::CallNative(SndProcessSoundCommand);
    EmuMapWrite8(kMainScreen, 3);
    EmuMapWrite8(kSubScreen, 0);
    emu::CallNative(NFldStartScreenFlash);
    WmUpdateGroundView();
    int running = 0;
    // The first step runs before the loop, so a flash that is already over costs no frame.
    emu::CallNative([&] { running = NFldStepScreenFlash(); });
    for (int frames = 0; running != 0; ++frames) {
        // Tested before the frame ends, so at most kWmTransitionFrameLimit frames pass; the break
        // still reaches the pull, and the battle follows as usual.
        if (frames == kWmTransitionFrameLimit) {
            std::fprintf(stderr, "[worldmap] the battle transition's flash did not end in %d frames; going on\n",
                         kWmTransitionFrameLimit);
            break;
        }
        EmuEndFrame();
        emu::CallNative(NFldUpdateMode7Matrix);
        WmRunFrameInterrupt();
        WmUpdateGroundView();
        emu::CallNative([&] { running = NFldStepScreenFlash(); });
    }
    PullBankAndStatus();
}

void WmFadeMosaic() {
    uint32_t c = kWmMosaicCountdown.Get();
    if (c != 0) {
        // Reaches zero only from a multiple of 8; a count of 4 would wrap to 0xFC.
        c = (c - 8) & 0xFF;
        kWmMosaicCountdown.Set(c);
    }
    // The upper four bits give the block size and bit 0 selects the first background: 0x78 writes
    // 0x71. At zero it writes 0x01, the smallest size, which shows no mosaic.
    EmuMapWrite8(kMosaic, (c & 0xF0) | 1);
}

}  // extern "C"
