// The battle menu's list windows of four visible rows: the item list (state 10), the
// member list (27), the three-column list (14), the byte list (30), the eight-slot list
// (42) and the two lists over the entry buffer (45, 48). Each pass moves the remembered
// cursor, scrolls a row at the list's ends, confirms into target selection or cancels
// back to the command window, and places the cursor and the list marker.
#include <cstdint>

#include "game/battle/battle_menu.h"
#include "game/battle/battle_menu_commands.h"
#include "game/battle/battle_menu_dispatch.h"
#include "game/battle/battle_menu_targets.h"
#include "game/battle/battle_regs.h"
#include "game/battle/battle_window_text.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "native/battle_native.h"
#include "wram/battle.h"

namespace {

namespace dp = wram::btl;

constexpr uint32_t kRowY0 = 156;
constexpr uint32_t kRowHeight = 8;
constexpr uint32_t kRows = 4;
constexpr uint32_t kEmptyEntry = 0xFF;

// The item list (state 10): the battle item list, and the held-entry marker's lowest
// visible y (a y the display never reaches hides it).
constexpr uint32_t kItemListBytes = 1440;  // 288 records of 5 bytes
constexpr uint32_t kItemRecordBytes = 5;
constexpr uint32_t kMarkerLowestY = 156;
constexpr uint32_t kMarkerHiddenY = 200;

// The member's list block: header entry, the three-column list, the member list.
constexpr uint32_t kThreeColumnEntries = wram::kBattleMemberListBlock + 4;
constexpr uint32_t kMemberListEntries = wram::kBattleMemberListBlock + 260;

const EmuByte kColumn{dp::kBMenuListCursorFrame};
const EmuByte kRow{dp::kBMenuListCursorFrame + 1};
const EmuByte kTop{dp::kBMenuListCursorFrame + 2};
const EmuByte kLastColumn{dp::kBMenuListCursorFrame + 3};
const EmuByte kScrollRequest{dp::kBMenuListCursorFrame + 6};
const EmuByte kMarkerCount{wram::kListMarkerRecord};
const EmuByte kFirstQueued{wram::kBMenuStateQueue};

void Increment(EmuByte b) { b.Set(b.Get() + 1); }
bool Confirmed() { return (dp::kMenuPadPressed.Get() & 0x80) != 0; }
bool Cancelled() { return (dp::kMenuPadCancel.Get() & 0x80) != 0; }

// A kind with bit 6 goes to target selection at once; the others through state 63, whose
// target selection returns to the reopened list.
void TargetByKind(uint32_t kind) {
    if (kind & 0x40)
        BMenuBeginTargeting();
    else
        BMenuEnterState(63);
}

struct GridList {
    uint32_t state;
    uint32_t tops;  // 0: the list never scrolls
    uint32_t columns, rows;
    uint32_t lastColumn;
    uint32_t lastTop;
    void (*down)();
    void (*up)();
    uint8_t x[3];
    uint16_t scale;  // of the scroll marker; 0: no marker
    uint32_t closeState;
};

constexpr GridList kItemList{10, wram::kItemListTops, wram::kItemListColumns, wram::kItemListRows, 1, 140,
                             BMenuScrollDown10, BMenuScrollUp10, {16, 128, 0}, 43, 18};
constexpr GridList kMemberList{27, wram::kMemberListTops, wram::kMemberListColumns, wram::kMemberListRows, 1, 8,
                               BMenuScrollDown27, BMenuScrollUp27, {8, 88, 0}, 768, 26};
constexpr GridList kThreeColumnList{14, wram::kThreeColumnTops, wram::kThreeColumnColumns, wram::kThreeColumnRows, 2, 16,
                                    BMenuScrollDown14, BMenuScrollUp14, {0, 56, 112}, 0x0180, 20};
constexpr GridList kByteList{30, wram::kByteListTops, wram::kByteListColumns, wram::kByteListRows, 1, 124,
                             BMenuScrollDown30, BMenuScrollUp30, {32, 128, 0}, 0x0031, 29};
constexpr GridList kEightSlotList{42, 0, wram::kEightSlotColumns, wram::kEightSlotRows, 1, 0,
                                  nullptr, nullptr, {32, 128, 0}, 0, 41};
constexpr GridList kLongBufferList{45, wram::kLongBufferTops, wram::kLongBufferColumns, wram::kLongBufferRows, 1, 124,
                                   BMenuScrollDown45, BMenuScrollUp45, {16, 128, 0}, 0x0031, 44};
constexpr GridList kShortBufferList{48, wram::kShortBufferTops, wram::kShortBufferColumns, wram::kShortBufferRows, 1, 0,
                                    BMenuScrollDown48, BMenuScrollUp48, {16, 128, 0}, 0, 47};

// What a scroll request came to.
enum class Moved { kStored, kNothing, kUpAtTop };

class ListPass {
public:
    explicit ListPass(const GridList& list) : list_(list), member_(wram::kBattleSlotByte.Word().Get()) {}

    uint32_t Member() const { return member_; }
    uint32_t Top() const { return list_.tops != 0 ? EmuMapRead8(list_.tops + member_) : 0; }

    // The cursor frame from the remembered cursor, moved by the pad.
    uint32_t Move() const {
        kColumn.Set(EmuMapRead8(list_.columns + member_));
        kRow.Set(EmuMapRead8(list_.rows + member_));
        kTop.Set(Top());
        kLastColumn.Set(list_.lastColumn);
        EmuSetY(member_);
        BMenuMoveGridCursor();
        return kScrollRequest.Get();
    }
    void Store() const {
        EmuMapWrite8(list_.columns + member_, kColumn.Get());
        EmuMapWrite8(list_.rows + member_, kRow.Get());
    }
    // Acts on the mover's scroll request: a row down or up where the list can scroll
    // (the cursor stored), nothing at its ends.
    Moved Scroll(uint32_t request) const {
        if (request == 0) {
            Store();
            return Moved::kStored;
        }
        if (list_.tops == 0) return Moved::kNothing;
        const uint32_t top = Top();
        const bool down = (request & 0x80) == 0;
        if (down ? top == list_.lastTop : top == 0) return down ? Moved::kNothing : Moved::kUpAtTop;
        const uint32_t next = down ? top + 1 : top - 1;
        EmuMapWrite8(list_.tops + member_, next);
        Increment(dp::kMenuCursorSound);
        EmuSetY(member_);
        emu::Put<8>(emu::kA, next);
        (down ? list_.down : list_.up)();
        Store();
        return Moved::kStored;
    }
    // The close request ends the pass in the list's closing state.
    bool Closing() const {
        if (wram::kBMenuCloseRequest.Get() == 0) return false;
        wram::kBMenuStateByte.Set(list_.closeState);
        return true;
    }
    // A cancel does in this frame what the closing state does, with the cancel sound.
    void Cancel() const {
        Increment(dp::kMenuConfirmSound);
        BMenuEnterState(list_.closeState);
    }
    void PlaceMarker() const {
        EmuMapWrite8(dp::kBMenuListCursorFrame, list_.lastTop);
        dp::kMenuFactorB.Set(list_.scale);
        emu::Put<8>(emu::kA, Top());
        BMenuPlaceListMarker();
    }
    void PlaceCursor() const {
        const uint32_t column = EmuMapRead8(list_.columns + member_);
        dp::kMenuCursorX.Set(list_.x[column <= list_.lastColumn ? column : 0]);
        dp::kMenuCursorY.Set(kRowY0 + kRowHeight * (EmuMapRead8(list_.rows + member_) % kRows));
        Increment(dp::kMenuCursorShown);
    }

private:
    const GridList& list_;
    uint32_t member_;
};

// ---- the two-column lists: items and the member's own list -------------------------

// The item list record under the cursor in the battle item list, on the port's side. The
// offset comes from remembered cursor bytes that a saved game can carry damaged; a record
// past the list reads as none.
bool ItemRecordUnderCursor(uint32_t& record) {
    EmuSetY(wram::kBattleSlotByte.Word().Get());
    BMenuItemCursorOffset();
    const uint32_t offset = EmuGetX();
    if (offset + kItemRecordBytes > kItemListBytes) {
        static bool said = false;
        btl::LogOnce(said, "battle item list: cursor past the list; the confirm is refused");
        return false;
    }
    record = EmuGetWorkArea() + offset;
    return true;
}

void DropHeldEntryMarkers() {
    dp::kPointer1Shown.Set(0);
    dp::kPointer2Shown.Set(0);
}

// State 10's confirm. True when the pass ended in target selection.
bool ConfirmItem() {
    EmuSetY(wram::kBattleSlotByte.Word().Get());
    BMenuPickItemListEntry();
    if (!emu::Carry()) return false;
    DropHeldEntryMarkers();
    wram::kHeldEntryFlag.Set(0);
    uint32_t record = 0;
    if (!ItemRecordUnderCursor(record)) {
        dp::kMenuConfirmSound.Set(0);
        Increment(dp::kMenuRefusalSound);
        return false;
    }
    const uint32_t kind = EmuRead8(record + 2, 0);
    wram::kBMenuActionArgument.Set(EmuRead8(record, 0));
    wram::kBMenuTargetKind.Set(kind);
    wram::kItemTakenFromHand.Set(0);
    wram::kLastListKind.Set(0);
    TargetByKind(kind);
    return true;
}

void RunItemList() {
    const ListPass pass(kItemList);
    dp::kMenuCursorShown.Set(0);
    kMarkerCount.Set(0);
    if (wram::kBMenuCloseRequest.Get() != 0) {
        DropHeldEntryMarkers();
        wram::kHeldEntryFlag.Set(0);
    }
    if (pass.Closing()) return;
    dp::kPointer1Top.Set(kMarkerLowestY);
    const uint32_t request = pass.Move();
    if (pass.Scroll(request) == Moved::kUpAtTop) {
        if ((request & 0x40) == 0) EmuMapWrite8(kItemList.columns + pass.Member(), 1);
        if (wram::kHeldEntryFlag.Get() == 0 || wram::kHeldPairPosition.Get() != 0) {
            dp::kPointer1Top.Set(kMarkerHiddenY);
            Increment(dp::kMenuCursorSound);
            BMenuEnterState(11);
            return;
        }
    }
    // Confirm and cancel wait for the frame after a scroll has started.
    if (wram::kListScrollCounter.Get() == 0) {
        if (Confirmed()) {
            if (ConfirmItem()) return;
        } else if (Cancelled()) {
            Increment(dp::kMenuConfirmSound);
            DropHeldEntryMarkers();
            if (wram::kHeldEntryFlag.Get() == 0) {
                BMenuEnterState(kItemList.closeState);
                return;
            }
            wram::kHeldEntryFlag.Set(0);
            wram::kHeldHandView.Set(0);
            kFirstQueued.Set(kItemList.state);
            BMenuRequestItemListRedraw();
        }
    }
    pass.PlaceMarker();
    pass.PlaceCursor();
}

uint32_t MemberListEntry() {
    BMenuEntryOffset2x4();
    return kMemberListEntries + EmuGetX();
}

void RunMemberList() {
    const ListPass pass(kMemberList);
    dp::kMenuCursorShown.Set(0);
    kMarkerCount.Set(0);
    if (pass.Closing()) return;
    pass.Scroll(pass.Move());
    if (Confirmed()) {
        const uint32_t entry = MemberListEntry();
        if ((EmuMapRead8(entry + 1) & 0x80) == 0) {
            Increment(dp::kMenuCursorSound);
            wram::kBMenuActionArgument.Set(EmuMapRead8(entry));
            wram::kBMenuTargetKind.Set(EmuMapRead8(entry + 2));
            BMenuBeginTargeting();
            return;
        }
        Increment(dp::kMenuRefusalSound);
    }
    if (Cancelled()) return pass.Cancel();
    wram::kListEntryValue.Set(EmuMapRead8(MemberListEntry() + 3));
    pass.PlaceMarker();
    pass.PlaceCursor();
}

// ---- the grid lists ----------------------------------------------------------------

// A confirm of the entry under the cursor: false when it cannot be chosen (the refusal
// sound is requested and the pass goes on), true when the pass has ended.
using Confirm = bool (*)(const ListPass&);

void RunGridList(const GridList& list, Confirm confirm, bool cancelFirst) {
    const ListPass pass(list);
    dp::kMenuCursorShown.Set(0);
    if (list.tops != 0) kMarkerCount.Set(0);
    if (pass.Closing()) return;
    if (pass.Scroll(pass.Move()) == Moved::kUpAtTop && list.state == kThreeColumnList.state) {
        Increment(dp::kMenuCursorSound);
        if (wram::kTwoPartCommand.Get() == 0) {
            BMenuTestMemberListFlag();
            if (!emu::Carry()) return BMenuOpenHeaderLine();
        }
        pass.Store();
    }
    if (cancelFirst && Cancelled()) return pass.Cancel();
    if (Confirmed()) {
        if (confirm(pass)) return;
        Increment(dp::kMenuRefusalSound);
    }
    if (!cancelFirst && Cancelled()) return pass.Cancel();
    if (list.state == kThreeColumnList.state) {
        BMenuEntryOffset3x4();
        wram::kListEntryValue.Set(EmuMapRead8(kThreeColumnEntries + EmuGetX() + 3));
    }
    if (list.scale != 0) pass.PlaceMarker();
    pass.PlaceCursor();
}

bool ConfirmThreeColumn(const ListPass&) {
    BMenuEntryOffset3x4();
    if (EmuMapRead8(kThreeColumnEntries + EmuGetX() + 1) & 0x80) return false;
    Increment(dp::kMenuConfirmSound);
    BMenuCommandRecordOffset();
    EmuMapWrite8(wram::kCommandInputQueue + 1 + EmuGetY(), wram::kTwoPartCommand.Get() != 0 ? 0x17 : 0x02);
    BMenuEntryOffset3x4();
    const uint32_t entry = kThreeColumnEntries + EmuGetX();
    wram::kBMenuActionArgument.Set(EmuMapRead8(entry));
    wram::kLastListKind.Set(1);
    const uint32_t kind = EmuMapRead8(entry + 2);
    wram::kBMenuTargetKind.Set(kind);
    TargetByKind(kind);
    return true;
}

bool ConfirmByte(const ListPass&) {
    BMenuEntryIndex2x1();
    const uint32_t value = EmuMapRead8(wram::kCommand10Kinds + EmuGetX());
    if (value == kEmptyEntry) return false;
    Increment(dp::kMenuConfirmSound);
    wram::kBMenuActionArgument.Set(value);
    wram::kBMenuTargetKind.Set(2);
    BMenuBeginTargeting();
    return true;
}

// The eight fixed places: arguments by the member's table choice, and target kinds.
constexpr uint8_t kEightSlotArgumentsA[8] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
constexpr uint8_t kEightSlotArgumentsB[8] = {0x00, 0x01, 0x02, 0xFF, 0x04, 0xFF, 0xFF, 0xFF};
constexpr uint8_t kEightSlotKinds[8] = {0x43, 0x43, 0x43, 0x6A, 0x03, 0x6A, 0x43, 0x43};
constexpr uint32_t kPartySlotRecordStride = 32;

bool ConfirmEightSlot(const ListPass& pass) {
    BMenuGridIndexB();
    const uint32_t position = EmuGetX() & 7;
    const bool tableB = EmuMapRead8(wram::kPartySlotRecord.address + kPartySlotRecordStride * pass.Member()) != 0;
    const uint32_t argument = (tableB ? kEightSlotArgumentsB : kEightSlotArgumentsA)[position];
    if (argument & 0x80) return false;
    Increment(dp::kMenuConfirmSound);
    wram::kBMenuActionArgument.Set(argument);
    wram::kBMenuTargetKind.Set(kEightSlotKinds[position]);
    BMenuBeginTargeting();
    return true;
}

bool ConfirmBufferEntry(bool storeItem) {
    const uint32_t entry = wram::kBMenuEntryBuffer + EmuGetX();
    const uint32_t id = EmuMapRead8(entry);
    if (id == kEmptyEntry) return false;
    if (storeItem) emu::CallNative(NBtlStoreChosenItem);
    wram::kBMenuActionArgument.Set(id);
    Increment(dp::kMenuConfirmSound);
    wram::kBMenuTargetKind.Set(EmuMapRead8(entry + 2));
    BMenuBeginTargeting();
    return true;
}

bool ConfirmLongBuffer(const ListPass&) {
    BMenuEntryOffset2x3B();
    return ConfirmBufferEntry(true);
}

bool ConfirmShortBuffer(const ListPass&) {
    BMenuEntryOffset2x3();
    return ConfirmBufferEntry(false);
}

}  // namespace

extern "C" {
void BMenuRunItemList() { RunItemList(); }
void BMenuRunMemberList() { RunMemberList(); }
void BMenuRunThreeColumnList() { RunGridList(kThreeColumnList, ConfirmThreeColumn, false); }
void BMenuRunByteList() { RunGridList(kByteList, ConfirmByte, true); }
void BMenuRunEightSlotList() { RunGridList(kEightSlotList, ConfirmEightSlot, true); }
void BMenuRunLongBufferList() { RunGridList(kLongBufferList, ConfirmLongBuffer, false); }
void BMenuRunShortBufferList() { RunGridList(kShortBufferList, ConfirmShortBuffer, false); }
}  // extern "C"
