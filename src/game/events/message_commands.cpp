// Messages and their waits (0x48-0x4B), the battles of 0x4C-0x4E and the slot reload of
// 0x4F.
#include "bridges/port_bridges.h"
#include "game/events/command_operands.h"
#include "game/events/event_services.h"
#include "game/events/flow_commands.h"
#include "game/events/handoff_commands.h"
#include "machine/cpu_ops.h"
#include "machine/rom_patches.h"
#include "store/event_flags.h"
#include "screens/field_overlays.h"
#include "ui/ui_mgr.h"
#include "wram/events.h"

namespace {

constexpr uint32_t kRecordControl = 21;
constexpr uint32_t kSharedScript = 0xFA0001;  // the script every 0x4B calls
constexpr uint16_t kPatchedMessage = 0x06BB;
constexpr uint16_t kReleaseMessage = 0x0140;
constexpr uint32_t kReleasedObject = 18;

using evtcmd::Argument;
uint32_t Record(uint32_t n) { return wram::kFieldObjectRecords + wram::kFieldObjectRecordSize * n; }

using evtcmd::AdvanceBy;
EvtEnd StopAfter(uint32_t length) {
    emu::Put<16>(emu::kA, length);
    return EvtEnd::AdvanceStop;
}

// Steps 1-6 of 0x48: the message number, its window byte and option, then the window.
void StartMessage() {
    wram::kMessageNumber.Set(wram::kEventArgument1.Word().Get() & 0x1FFF);
    emu::Put<16>(emu::kA, 0);
    const uint8_t high = Argument(2);
    wram::kWindowAnimFirstEntry.Set(high & 0x80 ? 0x12 : 1);
    wram::kWindowAnimVariant.Set((high & 0x40) >> 6);
    EvtStartMessageWindow();
    wram::kWindowAnimState.Set(1);  // the message busy byte
}

// An object of the scene before message 0x06BB that is not on its tile is put back on
// its way by its port action script, and the event flag that said it was done is cleared.
void PutBackUnlessOnTile(uint32_t object, uint32_t tileX, uint32_t tileY, uint32_t script, uint32_t flag) {
    const uint32_t record = Record(object);
    const uint32_t x = (EmuMapRead16(record + 3) >> 4) & 0x0FFF;
    const uint32_t y = (EmuMapRead16(record + 6) >> 4) & 0x0FFF;
    if (x == tileX && y == tileY) return;
    ObjStartActionScript(static_cast<int>(object), script);
    EvtClearFlag(flag);
}

// The party's return place before an event battle.
void SaveReturnWords(uint16_t mapLoadPosition, uint16_t arrival, uint8_t entryMode) {
    wram::kMapLoadPosition.Set(mapLoadPosition);
    EmuMapWrite16(wram::kDestinationTileX.address, arrival);
    wram::kMapEntryFlags.Set(entryMode);
}

}  // namespace

EvtEnd EvtCmdStartMessage() {
    StartMessage();
    return AdvanceBy(3);
}

EvtEnd EvtCmdWaitForMessage() {
    if (wram::kMessageNumber.Get() == kReleaseMessage && wram::kWindowAnimState.Get() == 0)
        EmuMapWriteByte(Record(kReleasedObject) + kRecordControl, 0);
    if (wram::kWindowAnimState.Get() != 0) return EvtEnd::StopInPlace;
    return AdvanceBy(1);
}

EvtEnd EvtCmdWaitForReply() {
    if (wram::kMessageReply.Get() != 1) return EvtEnd::StopInPlace;
    return AdvanceBy(1);
}

EvtEnd EvtCmdMessageThenCall() {
    if ((wram::kEventArgument1.Word().Get() & 0x1FFF) == kPatchedMessage) {
        PutBackUnlessOnTile(23, 0x34, 13, EmuPortPieceA(), 0x1F0);
        PutBackUnlessOnTile(24, 0x38, 13, EmuPortPieceB(), 0x1F1);
    }
    StartMessage();
    EmuMapWriteByte(wram::kEventArgument1.address, 0x01);
    EmuMapWriteByte(wram::kEventArgument1.address + 1, 0x00);
    EmuMapWriteByte(wram::kEventArgument1.address + 2, 0x00);
    emu::Put<16>(emu::kA, 3);
    return EvtCallScript(3, kSharedScript, 1, true);
}

EvtEnd EvtCmdBattleAtScrollTarget() {
    UiSetBattleTutorialRequest(0);
    EvtSetUpScriptedBattle();
    const uint16_t target = EmuMapRead16(wram::kCameraPanTarget);
    SaveReturnWords(target, target, 0xC0);
    return StopAfter(3);
}

EvtEnd EvtCmdBattleHere() {
    UiSetBattleTutorialRequest(0);
    EmuEndPartyChangeMaps();
    EvtSetUpScriptedBattle();
    SaveReturnWords(EmuMapRead16(wram::kLayer1TileX.address), EmuMapRead16(wram::kPartyTileX.address), 0xE0);
    return StopAfter(3);
}

EvtEnd EvtCmdBattleAsPrepared() {
    UiSetBattleTutorialRequest(1);
    wram::kBattleRequest.Set(wram::kBattleRequest.Get() + 1);
    UiFieldMenuIconClose();
    UiNaviHintClose();
    UiPartyChangeClose();
    UiDashShoesClose();
    wram::kBattleOptions.Set(0);
    return StopAfter(1);
}

EvtEnd EvtCmdReloadSlot() {
    UiDropWindowLayouts();
    wram::kLoadGameRequest.Set(1);
    return StopAfter(1);
}
