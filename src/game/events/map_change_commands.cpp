// Event map changes (0x6A, 0x6B and their shared body), the return point (0x6C), the
// restart (0x66), the mode-15 main menu (0x67) and the event battle (0x69).
#include "game/battle/battle_flow.h"
#include "game/events/command_operands.h"
#include "game/events/event_script.h"
#include "game/events/handoff_commands.h"
#include "game/field/field_game.h"
#include "game/worldmap/scene_programs.h"
#include "game/worldmap/worldmap_draw.h"
#include "store/param_record.h"
#include "machine/cpu_ops.h"
#include "bridges/ui_bridges.h"
#include "store/event_flags.h"
#include "screens/field_overlays.h"
#include "screens/field_win.h"
#include "machine/dma.h"
#include "wram/events.h"
#include "wram/sound.h"

namespace {

constexpr uint32_t kMapChangeLength = 6;
constexpr uint32_t kMapMask = 0x01FF;
constexpr uint32_t kBackToReturnPoint = 0x1FF;      // back to the return point, one step away
constexpr uint32_t kBackToReturnPointNoStep = 0x1FE;   // back to the return point itself
constexpr uint32_t kFirstFieldMap = 3;           // 0-2 are the world map
constexpr uint32_t kStoreAsReturnPoint = 0x0200;

using evtcmd::Argument;
uint16_t ArgumentWord(uint32_t n) { return static_cast<uint16_t>(Argument(n) | Argument(n + 1) << 8); }

using evtcmd::AdvanceBy;
EvtEnd StopAfter(uint32_t length) {
    emu::Put<16>(emu::kA, length);
    return EvtEnd::AdvanceStop;
}

// A field destination: the facing and the arrival flag come from the destination word.
EvtEnd FieldEnd() {
    const uint8_t options = Argument(2);
    wram::kArrivalFacing.Set((options & 0x30) >> 4);
    wram::kMapNameRequest.Set(options & 0x08);
    return StopAfter(kMapChangeLength);
}

// A world-map destination: the world map goes on with the command after this one.
EvtEnd WorldEnd() {
    const uint32_t next = (static_cast<uint32_t>(EvtGetScriptPointer()) + kMapChangeLength) & 0xFFFFFF;
    wram::kResumeEventOffset.Set(next & 0xFFFF);
    wram::kResumeEventBank.Set(next >> 16);
    return StopAfter(kMapChangeLength);
}

// Arrival places on the world map that the port moves.
void CorrectWorldArrival() {
    const uint16_t map = wram::kDestinationMap.Get() & kMapMask;
    const uint16_t w = wram::kWorldArrivalPosition.Get();
    if (map == 0) {
        if (w == 0x301F) EmuMapWrite16(wram::kWorldArrivalPosition.address, 0x301E);
        if (w == 0x5DB2 && EmuEvalAlbumEntryConditions(82) != 0) EmuSetProgressFlag(0x807D, 1);
    } else if (map == 1 || map == 2) {
        if (w == 0x5451 || w == 0x5551) EmuMapWrite16(wram::kWorldArrivalPosition.address, 0x5651);
        if (w == 0x4743) EmuMapWrite16(wram::kWorldArrivalPosition.address, 0x4742);
    }
}

// Object records 0-17 on map 0x13F before the change to map 0x7E.
constexpr uint32_t kMaskedObjects = 18;

void FixUpsBeforeChange() {
    const uint16_t map = wram::kFieldMapNumber.Get() & kMapMask;
    const uint16_t destination = ArgumentWord(1) & kMapMask;
    const uint16_t message = wram::kMessageNumber.Get();
    if (map == 148 && destination == 0x9A && message == 0x912) UiFieldWinClose();
    if (map == 5 && destination == 0xC3 && message == 0xA26) UiFieldWinClose();
    if (map == 4 && message == 0x1CB) UiFieldWinClose();
    if (map == 0x13F && destination == 0x7E) {
        for (uint32_t n = 0; n < kMaskedObjects; ++n) {
            uint8_t* byte1 = EvtGetObjectByte1Pointer(static_cast<int>(n));
            if (byte1 != nullptr) *byte1 &= 0x1F;
        }
    } else if (destination == 0x150 && map == 0x19B) {
        wram::kArrivalMode.Set(1);
    }
}

}  // namespace

EvtEnd EvtEventMapChange() {
    const uint16_t d = ArgumentWord(1);
    wram::kMapLoadPending.Set(1);  // the exit latch
    wram::kMapEntryFlags.Set(Argument(5));
    if (d & kStoreAsReturnPoint) {
        wram::kReturnPoint.map.Set(d & kMapMask);
        wram::kReturnPoint.x.Set(Argument(3));
        wram::kReturnPoint.y.Set(Argument(4));
    }
    wram::kDestinationMap.Set(d);
    const uint32_t m = d & kMapMask;
    if (m == kBackToReturnPoint || m == kBackToReturnPointNoStep) {
        if (m == kBackToReturnPoint) {
            FldSetArrivalFacing();
        } else {
            wram::kReturnPoint.facing.Set(wram::kReturnPoint.movement.Get());
        }
        const uint16_t destination = (d & 0xFE00) | wram::kReturnPoint.map.Get();
        wram::kDestinationMap.Set(destination);
        const uint16_t saved = EmuMapRead16(wram::kReturnPoint.x.address);
        if ((destination & kMapMask) >= kFirstFieldMap) {
            EmuMapWrite16(wram::kDestinationTileX.address, saved);
            return FieldEnd();
        }
        wram::kWorldArrivalPosition.Set(saved);
        return WorldEnd();
    }
    if (m >= kFirstFieldMap) {
        wram::kDestinationTileX.Set(Argument(3));
        wram::kDestinationTileY.Set(Argument(4));
        return FieldEnd();
    }
    wram::kWorldArrivalPosition.Set(ArgumentWord(3));
    CorrectWorldArrival();
    return WorldEnd();
}

EvtEnd EvtCmdRestartMapCycle() { return EvtEnd::Restart; }

EvtEnd EvtCmdMenuMode15() {
    EvtChangeFlagInArray(3, 175, 1);
    wram::kMenuId.Set(15);
    wram::kSoundCommand.Set(0x10);
    EmuMapWriteByte(wram::kSoundCommand.address + 1, 1);
    EmuMapWriteByte(wram::kSoundCommand.address + 2, 0xFF);
    EmuPostSoundCommand();
    wram::kPortBlockByte10.Set(0);
    wram::kPortBlockByte10.Set(wram::kPortBlockByte10.Get() + 1);
    // Port flag 103 is clear while the menu runs; an exit code of 0xFF sets it.
    emu::Put<16>(emu::kX, 12);
    const uint32_t flag103 = kEmuPortFlagArray + 12;
    EmuMapWriteByte(flag103, EmuMapReadByte(flag103) & 0x7F);
    FldOpenMainMenu();
    if (wram::kMenuExitCode.Get() == 0xFF) EmuMapWriteByte(flag103, EmuMapReadByte(flag103) | 0x80);
    return AdvanceBy(1);
}

EvtEnd EvtCmdEventBattle() {
    UiSetBattleTutorialRequest(0);
    BtlEventBattleFlag = 0;
    ++BtlEventBattleFlag;
    EvtSetUpScriptedBattle();
    const uint16_t layer = EmuMapRead16(wram::kLayer1TileX.address);
    emu::Put<16>(emu::kX, layer);
    wram::kMapLoadPosition.Set(layer);
    EmuMapWrite16(wram::kDestinationTileX.address, EmuMapRead16(wram::kPartyTileX.address));
    wram::kFormationNumber.Set(ArgumentWord(3));  // replaces the formation the set-up chose
    wram::kMapEntryFlags.Set(0xE0);
    return StopAfter(5);
}

EvtEnd EvtCmdChangeMap() {
    FldStoreCharacterPositions();
    FldRequestMapChange();
    wram::kEventWaitFlags.Set(wram::kEventWaitFlags.Get() | 0x40);
    return EvtEventMapChange();
}

EvtEnd EvtCmdChangeMapAtOnce() {
    FixUpsBeforeChange();
    WmSetVehicleVariantFlag(0);
    FldStoreCharacterPositions();
    wram::kFadeControl.Set(0);
    return EvtEventMapChange();
}

EvtEnd EvtCmdSetReturnPoint() {
    wram::kReturnPoint.map.Set(ArgumentWord(1));  // the whole word: a later return may name 0xFFFF
    wram::kReturnPoint.x.Set(Argument(3));
    wram::kReturnPoint.y.Set(Argument(4));
    wram::kReturnPoint.movement.Set(Argument(5));
    cMobileAdditionalParam::SetExtraByte(static_cast<uint8_t>(Argument(5) + 1));
    return AdvanceBy(6);
}
