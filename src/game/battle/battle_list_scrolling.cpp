// Row-by-row scrolling of the battle menu's list windows: a ring of five VRAM row slots,
// four on screen and one off-screen that takes the row coming into view.
#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle/battle_window_text.h"
#include "game/battle/battle_window_text_internal.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

using namespace btl::window;

constexpr uint16_t kBattleListRowVramTable[5] = {0x5C00, 0x5C40, 0x5C80, 0x5CC0, 0x5D00};
constexpr uint32_t kLastSlot = 4;
constexpr uint32_t kScrollForwardState = 23, kScrollBackState = 24;
constexpr uint32_t kResumeQueueState = 2;

const EmuByte kStateHead{wram::kBattleMenuStateQueue};
const EmuByte kStateNext{wram::kBattleMenuStateQueue + 1};
// The held-entry marker's y moves with the item list's rows.
const EmuWord kHeldEntryMarkerY = wram::btl::kPointer1Y;

// A row slot byte as an index of the five slots; a damaged value past them counts as 0.
uint32_t SlotIndex(EmuByte place) {
    static bool said = false;
    const uint32_t slot = place.Get();
    if (slot <= kLastSlot) return slot;
    btl::LogOnce(said, "battle list scrolling: row slot past the five slots; slot 0 used");
    return 0;
}

// There is one destination word, so a second call before the transfer would replace the first
// slot's address. That is why the callers queue a single row at a time.
void QueueUpload(uint32_t slot) {
    wram::kMapTransferDestination.Set(kBattleListRowVramTable[slot]);
    wram::kMapTransferRequest.Set(wram::kMapTransferRequest.Get() + 1);
}

// What sets one list apart from the others; Prepare and Scroll hold the steps they share.
struct ListScroll {
    // Draws one row, whose number it takes in A.lo.
    void (*content)();
    void (*prepare)();
    uint32_t state;
    bool movesHeldMarker;
};

// Puts the list's own state right behind the head, so that the pop ending a scroll brings the list
// back.
void Prepare(const ListScroll& list) {
    wram::kBattleListScrollSteps.Set(3);
    kStateNext.Set(list.state);
}

// A.lo is the top row after the move. With top row 5, rows 5 to 8 are on screen: forward draws row
// 8, back draws row 5.
void Scroll(const ListScroll& list, bool forward) {
    CallWithALow(list.content, forward ? ALow() + 3 : ALow());
    if (list.movesHeldMarker) kHeldEntryMarkerY.Set(kHeldEntryMarkerY.Get() + (forward ? -2 : 2));
    // Overwrites the list's state at the head; list.prepare() below queues it again as the next
    // entry.
    kStateHead.Set(forward ? kScrollForwardState : kScrollBackState);
    BMenuQueueListRowUpload();
    // The upload above must use the slot before it steps. If slots 0-3 show and 4 is spare,
    // forward fills 4 and frees 0, while back fills 4 and frees 3, so one slot byte serves both
    // directions. A damaged byte is replaced by a valid one here.
    const uint32_t slot = SlotIndex(wram::kBattleListRowSlot);
    if (forward)
        wram::kBattleListRowSlot.Set(slot == kLastSlot ? 0 : slot + 1);
    else
        wram::kBattleListRowSlot.Set(slot == 0 ? kLastSlot : slot - 1);
    list.prepare();
}

constexpr ListScroll kList10{BMenuDrawItemListRow, BMenuScrollPrepare10, 10, true};
constexpr ListScroll kList27{BMenuDrawListRow27, BMenuScrollPrepare27, 27, false};
// Shares its row routine with kList45; only the state to return to differs.
constexpr ListScroll kList48{BMenuDrawLongListRow, BMenuScrollPrepare48, 48, false};
constexpr ListScroll kList14{BMenuDrawListRow14, BMenuScrollPrepare14, 14, false};
constexpr ListScroll kList30{BMenuDrawListRow30, BMenuScrollPrepare30, 30, false};
constexpr ListScroll kList45{BMenuDrawLongListRow, BMenuScrollPrepare45, 45, false};

}  // namespace

extern "C" {

// Leaves the slot byte as it is, since Scroll steps it afterwards. X and A.lo are left as results:
// twice the slot and the raised request count.
void BMenuQueueListRowUpload() {
    const uint32_t slot = SlotIndex(wram::kBattleListRowSlot);
    SetX(2 * slot);
    QueueUpload(slot);
    SetALow(wram::kMapTransferRequest.Get());
}

// Redraws one row per call and keeps its own row and slot, apart from the scrolling slot. Starting
// at row 6, slot 3, with four rows left, it puts rows 6, 7, 8 and 9 into slots 3, 4, 0 and 1. The
// count must be at least 1 on entry, as it is lowered before the test.
void BMenuRedrawItemListRows() {
    CallWithALow(BMenuDrawItemListRow, wram::kRedrawRow.Get());
    const uint32_t slot = SlotIndex(wram::kRedrawSlot);
    QueueUpload(slot);
    wram::kRedrawRow.Set(wram::kRedrawRow.Get() + 1);
    wram::kRedrawSlot.Set(slot == kLastSlot ? 0 : slot + 1);
    wram::kRedrawRowsLeft.Set(wram::kRedrawRowsLeft.Get() - 1);
    // Until the count reaches 0 the head stays unchanged, so the next step can draw the next row.
    if (wram::kRedrawRowsLeft.Get() == 0) kStateHead.Set(kResumeQueueState);
}

// Each list has three entry points bound to its record; the Down and Up ones expect the new top
// row in A.lo and finish through the list's Prepare routine.
void BMenuScrollPrepare10() { Prepare(kList10); }
void BMenuScrollDown10() { Scroll(kList10, true); }
void BMenuScrollUp10() { Scroll(kList10, false); }
void BMenuScrollPrepare27() { Prepare(kList27); }
void BMenuScrollDown27() { Scroll(kList27, true); }
void BMenuScrollUp27() { Scroll(kList27, false); }
void BMenuScrollPrepare48() { Prepare(kList48); }
void BMenuScrollDown48() { Scroll(kList48, true); }
void BMenuScrollUp48() { Scroll(kList48, false); }
void BMenuScrollPrepare14() { Prepare(kList14); }
void BMenuScrollDown14() { Scroll(kList14, true); }
void BMenuScrollUp14() { Scroll(kList14, false); }
void BMenuScrollPrepare30() { Prepare(kList30); }
void BMenuScrollDown30() { Scroll(kList30, true); }
void BMenuScrollUp30() { Scroll(kList30, false); }
void BMenuScrollPrepare45() { Prepare(kList45); }
void BMenuScrollDown45() { Scroll(kList45, true); }
void BMenuScrollUp45() { Scroll(kList45, false); }

}  // extern "C"
