// Battles and menu visits of events: 0x8E, 0x98-0x9D and 0xAF. A menu visit runs the
// menus inside the command (FldOpenMainMenu) and then sets the field's re-entry bytes.
#include "game/events/command_operands.h"
#include "game/events/event_services.h"
#include "game/events/handoff_commands.h"
#include "game/field/field_game.h"
#include "game/objects/party_objects.h"
#include "machine/cpu_ops.h"
#include "screens/field_overlays.h"
#include "wram/events.h"
#include "wram/sound.h"

namespace {

constexpr uint32_t kRecordGameBase = 0x1600;  // game address of character record 0
constexpr uint32_t kNoCharacterFrom = 0x250;  // record offsets from here are no character's
constexpr uint32_t kLeaderShopByte = 18;      // byte of the leader's record the shop reads

// Menu ids.
constexpr uint8_t kMenuRename = 1;
constexpr uint8_t kMenuShop = 3;
constexpr uint8_t kMenuPartyOperands = 4;
constexpr uint8_t kMenuItems = 7;
constexpr uint8_t kMenuParty = 8;

constexpr uint16_t kItemMenuMapChange = 0x010E;  // the item menu's result that leaves for map 222
constexpr uint16_t kItemMenuMap = 222;

using evtcmd::Argument;

using evtcmd::AdvanceBy;
EvtEnd StopAfter(uint32_t length) {
    emu::Put<16>(emu::kA, length);
    return EvtEnd::AdvanceStop;
}

void OpenMenu(uint8_t id) {
    wram::kMenuId.Set(id);
    FldOpenMainMenu();
}

}  // namespace

EvtEnd EvtCmdBattleFromTile() {
    UiSetBattleTutorialRequest(0);
    EmuMapWriteByte(wram::kEventArgument1.address, wram::kPartyMovementBattleByte.Get());
    EmuMapWriteByte(wram::kEventArgument1.address + 1, 0x3F);
    EvtSetUpScriptedBattle();
    wram::kMapLoadPosition.Set(EmuMapRead16(wram::kLayer1TileX.address));
    EmuMapWrite16(wram::kDestinationTileX.address, EmuMapRead16(wram::kPartyTileX.address));
    wram::kMapEntryFlags.Set(0xC0);
    return StopAfter(1);
}

EvtEnd EvtCmdRenameMenu() {
    EvtResolveCharacterArgument();
    const uint32_t y = emu::Get<16>(emu::kY);
    // An object that is no character has no record to rename: no menu, nothing written.
    if (y >= kNoCharacterFrom) return StopAfter(2);
    wram::kMenuOperand.Word().Set(y + kRecordGameBase);
    OpenMenu(kMenuRename);
    wram::kMapLoadPending.Set(1);
    wram::kMapEntryFlags.Set(0xE0);
    return StopAfter(2);
}

EvtEnd EvtCmdPartyMenuWithOperands() {
    wram::kPartyObjectSlot0.Set(wram::kActiveLeader.Get());
    wram::kPartyObjectSlot1.Set(kEvtNoObject);
    wram::kPartyObjectSlot2.Set(kEvtNoObject);
    wram::kPartyObjectSlot3.Set(kEvtNoObject);
    wram::kMenuOperand.Set(Argument(1));
    wram::kMenuOperandWord.Set(Argument(2) | Argument(3) << 8);
    OpenMenu(kMenuPartyOperands);
    ObjRebuildPartyObjectList();
    ObjRefreshPartyObjects();
    wram::kMapLoadPending.Set(1);
    wram::kMapEntryFlags.Set(0xC0);
    return StopAfter(4);
}

EvtEnd EvtCmdItemMenu() {
    wram::kMenuOperand.Set(0);
    OpenMenu(kMenuItems);
    const uint8_t r = wram::kMenuExitCode.Get();
    // The result flag goes through the scratch byte.
    wram::kScratch1A.Set(r == 0xFF ? 0 : 0x40);
    wram::kItemMenuResultFlags.Set((wram::kItemMenuResultFlags.Get() & 0xBF) | wram::kScratch1A.Get());
    if (r != 0xFF && (r | wram::kMenuResult6.Get() << 8) == kItemMenuMapChange) {
        wram::kMapEntryFlags.Set(0xE0);
        wram::kMapLoadPending.Set(1);
        wram::kAfterBattle.Set(0);
        wram::kDestinationMap.Set(kItemMenuMap);
        wram::kDestinationTileX.Set(8);
        wram::kDestinationTileY.Set(8);
        return StopAfter(1);
    }
    wram::kMapEntryFlags.Set(0xC0);
    wram::kMapLoadPending.Set(1);
    return StopAfter(1);
}

EvtEnd EvtCmdShopMenu() {
    wram::kMenuOperand.Set(Argument(1));
    // Only the operand word's low byte: its high byte keeps its value.
    wram::kMenuOperandWord.Low().Set(EmuMapReadByte(wram::kFieldObjectRecords + kLeaderShopByte + wram::kActiveLeader.Get()));
    OpenMenu(kMenuShop);
    wram::kMapLoadPending.Set(1);
    return StopAfter(2);
}

EvtEnd EvtCmdOptimumEquipment() {
    wram::kMenuOperand.Set(Argument(1));
    EvtRunOptimumEquipment();
    FldUpdatePartyEquipFlags();
    return AdvanceBy(2);
}

EvtEnd EvtCmdPartyMenu() {
    OpenMenu(kMenuParty);
    wram::kMapLoadPending.Set(1);
    wram::kMapEntryFlags.Set(0xE0);
    return StopAfter(1);
}

EvtEnd EvtCmdBattleByOperand() {
    UiSetBattleTutorialRequest(0);
    uint8_t flags = wram::kEventFlags696.Get();
    if (wram::kMenuOperand.Get() != 0) {
        wram::kFormationNumber.Set(0x023E);
        flags |= 0x08;
    } else {
        wram::kFormationNumber.Set(0x023F);
        flags &= ~0x08;
    }
    wram::kEventFlags696.Set(flags);
    EmuMapWrite16(wram::kBattleBackground.address, 0x001C);
    wram::kMapEntryFlags.Set(0xC0);
    wram::kBattleByte4.Set((wram::kEventFlags696.Get() & 0x10) >> 1);
    wram::kBattleRequest.Set(1);
    UiFieldMenuIconClose();
    UiNaviHintClose();
    UiPartyChangeClose();
    UiDashShoesClose();
    UiClearFlags(3);
    wram::kBattleOptions.Set(0xC0);
    return StopAfter(1);
}
