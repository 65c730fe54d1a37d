// Treasures: the cell the leader faces looked up in the current map's treasure records. An
// unopened one shows the action bubble; pressed, it opens for good (its flag bit), gives
// its money, item or battle, starts the short result script and turns a closed chest into
// an open one.
#include "screens/field_overlay_bridges.h"
#include "game/field/field_events.h"
#include "game/field/field_game.h"
#include "game/objects/leader_actions.h"
#include "store/achievements.h"
#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/item_scratch.h"
#include "machine/wram.h"
#include "store/event_flags.h"
#include "native/field_mode.h"
#include "native/object_record.h"
#include "render/bg_layers.h"
#include "screens/field_overlays.h"
#include "ui/mes_line_buffer.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/objects.h"
#include "wram/render.h"

namespace {

constexpr uint16_t kActionButton = 0x0080;
constexpr uint8_t kTwoLevel = 0x04;
constexpr uint8_t kUpperLevel = 2;

constexpr int8_t kFacingStepX[4] = {0, 1, 0, -1};
constexpr int8_t kFacingStepY[4] = {-1, 0, 1, 0};
constexpr uint8_t kTreasureFlagMask[8] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};

constexpr uint16_t kKindMoney = 0x8000;
constexpr uint16_t kKindItem = 0x4000;
constexpr uint16_t kKindMonster = 0x2000;
constexpr uint16_t kItemHighBit = 0x0400;

// The treasure that also marks two story flags.
constexpr uint16_t kSpecialTreasureFlag = 0xB8;
constexpr uint8_t kSpecialTreasureItem = 0xD8;
constexpr uint32_t kSpecialItemFlags[2] = {730, 1689};

// Result scripts in the event bank.
constexpr uint16_t kScriptItem = 0x0008;
constexpr uint16_t kScriptMoney = 0x0010;
constexpr uint16_t kScriptMonster = 0x0040;
constexpr uint16_t kScriptEmpty = 0x0014;

constexpr uint8_t kClosedChest = 0x13;
constexpr uint8_t kOpenChest = 0x12;
constexpr uint8_t kSoundChest = 0xA6;
constexpr uint8_t kSoundOther = 0x1B;
constexpr uint8_t kLayerRedraw = 4;

// The open-chest tile block {width, height, tile}, a constant of the program that the tile
// block writer reads through the host page, and the renderer's cell block for that cell.
constexpr uint8_t kOpenChestBlock[3] = {1, 1, kOpenChest};
constexpr uint8_t kRendererCellBlock[3] = {1, 1, 0x00};

// The money found, 24 bits, for the result message (zero-page scratch).
constexpr uint32_t kMoneyFound = 0x02000022;

uint32_t OpenChestBlockAddress() {
    static const uint32_t address = [] {
        const uint32_t a = EmuArenaAlloc(sizeof kOpenChestBlock, 4);
        for (uint32_t i = 0; i < sizeof kOpenChestBlock; ++i) EmuWrite8(a + i, kOpenChestBlock[i], 0);
        return a;
    }();
    return address;
}

// 0x0200008C-0x0200008E := the long pointer of the open-chest block (bank 0x7D).
void PointTileBlockAtOpenChest() {
    const uint32_t address = OpenChestBlockAddress();
    EmuValue = address;
    EmuAddrMapped = 0;
    EmuDestSelector = kEmuRegA;
    EmuStoreBankByte();
    wram::kTileBlockAddress.Set(address & 0xFFFF);
    wram::kTileBlockBank.Set(EmuValue & 0xFF);
}

uint32_t Gold() {
    return EmuMapRead8(wram::kGold) | EmuMapRead8(wram::kGold + 1) << 8 | EmuMapRead8(wram::kGold + 2) << 16;
}
void SetGold(uint32_t v) {
    EmuMapWrite16(wram::kGold, v & 0xFFFF);
    EmuMapWrite8(wram::kGold + 2, v >> 16);
}

uint16_t GiveMoney(uint8_t content) {
    EmuMapWrite8(kEmuMultiplicandA, content);
    EmuMapWrite8(kEmuMultiplicandB, 100);
    const uint16_t amount = static_cast<uint16_t>(content * 100);
    EmuMapWrite16(kEmuRemainder, amount);  // the multiplier's product
    EmuMapWrite16(kMoneyFound, amount);
    EmuMapWrite8(kMoneyFound + 2, 0);
    // The whole 24-bit sum is capped, so an amount above the cap that came with a save is
    // brought down too.
    uint32_t sum = Gold() + amount;
    if (sum > wram::kGoldMax) sum = wram::kGoldMax;
    SetGold(sum);
    EmuSetY(amount);
    ObjSetMessageNumber();
    return kScriptMoney;
}

uint16_t GiveItem(const obj::TreasureRecord& r) {
    const uint16_t item = static_cast<uint16_t>(r.content + ((r.word & kItemHighBit) != 0 ? 0x100 : 0));
    if ((r.word & 0x1FF) == kSpecialTreasureFlag && (r.word & 0xFE00) == kKindItem && r.content == kSpecialTreasureItem)
        for (uint32_t n : kSpecialItemFlags) EvtSetFlag(n);
    FieldMessageItem = item;
    ItemNumberArg().Set(item);
    emu::Put<8>(emu::kA, r.content);
    // The flag is already set: should the inventory be full, the item is lost with it.
    FldAddItem();
    return kScriptItem;
}

}  // namespace

namespace obj {

TreasureSpan TreasureSpanOf(uint32_t map) {
    if (map >= kTreasureIndexedMaps) return {0, 0};
    const uint32_t first = EmuMapRead16(kTreasureMapIndex + 2 * map);
    const uint32_t end = EmuMapRead16(kTreasureMapIndex + 2 * map + 2);
    return {first, end};
}

TreasureRecord ReadTreasureRecord(uint32_t offset) {
    const uint32_t a = kTreasureRecords + offset;
    return {EmuMapRead8(a), EmuMapRead8(a + 1), EmuMapRead16(a + 2), EmuMapRead8(a + 4)};
}

bool FindTreasureAt(uint32_t map, uint8_t column, uint8_t row, TreasureRecord* found) {
    const TreasureSpan span = TreasureSpanOf(map);
    for (uint32_t k = span.first; k + kTreasureRecordSize <= span.end; k += kTreasureRecordSize) {
        const TreasureRecord r = ReadTreasureRecord(k);
        if (r.column == column && r.row == row) {
            if (found) *found = r;
            return true;
        }
    }
    return false;
}

bool TreasureOpened(uint32_t n) {
    n &= 0x1FF;
    return (EmuMapRead8(wram::kTreasureFlagBits + (n >> 3)) & kTreasureFlagMask[n & 7]) != 0;
}

}  // namespace obj

extern "C" {

uint16_t MessageNumberArg = 0;

void ObjSetMessageNumber() {
    MessageNumberArg = EmuGetY();
    // The message window keeps the amount it prints as digits for the next message.
    UiMesWindowSetAmount(MessageNumberArg);
    EmuSetA(0);
}

// Called by the leader movement right after the talk.
void ObjOpenTreasure() {
    if (wram::kWindowAnimState.Get() != 0 || wram::kMainMenuRequest.Get() != 0 || wram::kMapLoadPending.Get() != 0)
        return;
    if (!fld::EventIsIdle()) return;
    if ((EmuMapRead8(wram::kMaskFlagsB8) & kTwoLevel) != 0 && EmuMapRead8(wram::kMaskFlagB2) == kUpperLevel) return;

    const bool pressed = EmuWasTapped() != 0 || (wram::kHeldButtons.Get() & kActionButton) != 0;

    const uint32_t leader = wram::kActiveLeader.Get();
    const uint32_t f = obj::Get8(leader, obj::kFacing) & 3;
    const uint8_t column =
        static_cast<uint8_t>(obj::Get8(leader, obj::kTileX) + kFacingStepX[f]) & wram::kLayer0WidthMask.Get();
    const uint8_t row =
        static_cast<uint8_t>(obj::Get8(leader, obj::kTileY) + kFacingStepY[f]) & wram::kLayer0HeightMask.Get();
    const uint32_t cell = static_cast<uint32_t>(row) << 8 | column;
    wram::kCommandScratch.Set(cell);
    if ((ObjGridGet(cell) & 0x80) == 0) return;  // an object stands there

    obj::TreasureRecord r;
    if (!obj::FindTreasureAt(wram::kFieldMapNumber.Get(), column, row, &r)) return;
    const uint32_t n = r.word & 0x1FF;
    if (obj::TreasureOpened(n)) return;
    wram::kScratch1E.Set(r.word);
    EmuMapWrite8(wram::kScratch1A.address, r.content);

    if (!pressed) {
        UiSetFlags(0x01);
        EmuRequestEventBlowIcon(1);
        return;
    }

    const uint32_t flagByte = wram::kTreasureFlagBits + (n >> 3);
    EmuMapWrite8(flagByte, EmuMapRead8(flagByte) | kTreasureFlagMask[n & 7]);

    uint16_t script = kScriptEmpty;
    if ((r.word & kKindMoney) != 0)
        script = GiveMoney(r.content);
    else if ((r.word & kKindItem) != 0)
        script = GiveItem(r);
    else if ((r.word & kKindMonster) != 0) {
        wram::kPartyMovementBattleByte.Set(r.content);
        script = kScriptMonster;
    }

    fld::SetEventPointer(script, fld::EventScriptBank());
    wram::kEventLoopStartOffset1.Set(script);
    wram::kEventLoopStartBank1.Set(fld::EventScriptBank());
    AppAchievementCheckFlagBytes();
    fld::ArmEventCallStack();
    obj::Set8(leader, obj::kSavedControl, obj::Get8(leader, obj::kControl));
    obj::Set8(leader, obj::kControl, obj::kModeHeld);
    FldRestoreWindowLineTables();  // closes the map name

    if (EmuMapRead8(wram::kLayerMap0 + cell) == kClosedChest) {
        wram::kTileBlockX.Set(column);
        wram::kTileBlockY.Set(row);
        PointTileBlockAtOpenChest();
        wram::kCommandScratch.Set(0);
        EmuMapWrite8(wram::kLayerRefreshStates, kLayerRedraw);
        GfxWriteMapCells(0, column, row, kRendererCellBlock);
        FldPutTileBlock();
        emu::Put<8>(emu::kA, kSoundChest);
    } else {
        emu::Put<8>(emu::kA, kSoundOther);
    }
    FldPlaySoundEffect();
}

}  // extern "C"
