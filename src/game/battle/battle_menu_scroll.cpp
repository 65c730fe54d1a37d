// List scrolls of the battle menu: the list window's rows move by rotating the line values
// of the window line table, one step per battle frame, over a ring of ten rows (sixteen
// in state 62); one list row is two ring rows. Every step copies the first twelve rows to
// the line table the display reads. The last step pops the state queue and runs the list
// state in the same frame.
#include <cstdint>

#include "game/battle/battle_menu.h"
#include "machine/memory_map.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

namespace dp = wram::btl;

constexpr uint32_t kRowBytes = 16;
constexpr uint32_t kCopiedRows = 12;
constexpr uint8_t kQuickScrollHeld = 0x10;

// Line value k (0-3) of row r of the window line table: the second word of its record.
uint32_t LineValueAddress(uint32_t r, uint32_t k) { return dp::kDirectLineTable + 2 + kRowBytes * r + 4 * k; }
uint16_t FirstLineValue(uint32_t r) { return EmuMapRead16(LineValueAddress(r, 0)); }
uint16_t LastLineValue(uint32_t r) { return EmuMapRead16(LineValueAddress(r, 3)); }
void SetRow(uint32_t r, uint32_t value) {
    for (uint32_t k = 0; k < 4; ++k) EmuMapWrite16(LineValueAddress(r, k), value);
}

// The copy for the display: rows 0 to 11 into line table 3.
void CopyToDisplay() {
    for (uint32_t r = 0; r < kCopiedRows; ++r)
        for (uint32_t k = 0; k < 4; ++k)
            EmuMapWrite16(wram::kListBandLines + kRowBytes * r + 4 * k, EmuMapRead16(LineValueAddress(r, k)));
}

void MoveMarker(int32_t by) {
    if (dp::kPointer1Shown.Get() != 0) dp::kPointer1Y.Set(dp::kPointer1Y.Get() + by);
}
// A normal step moves the marker except on the step that ends the scroll.
void MoveMarkerUnlessLast(int32_t by) {
    if (wram::kListScrollCounter.Get() != 1) MoveMarker(by);
}

bool QuickScroll() {
    return (dp::kMenuPadHeld.Get() & kQuickScrollHeld) != 0 && wram::kListScrollCounter.Get() == 3;
}

// The held direction counts as newly pressed for the list handler that follows.
void PressHeldDirections() {
    const uint32_t directions = dp::kMenuPadDirections.Get() & 0x0F;
    EmuMapWrite8(dp::kBMenuListCursorFrame, directions);
    const EmuByte padHigh{dp::kMenuPadPressed.address + 1};
    padHigh.Set((padHigh.Get() & 0xF0) | directions);
}

void QuickStart(int32_t markerMove) {
    PressHeldDirections();
    wram::kListScrollCounter.Set(wram::kListScrollCounter.Get() - 3);
    MoveMarker(markerMove);
}

// The end of a normal step: the scroll is over when the counter reaches 1.
void CountStep() {
    wram::kListScrollCounter.Set(wram::kListScrollCounter.Get() - 1);
    if (wram::kListScrollCounter.Get() == 1) BMenuPopAndRerun();
}

// State 23: the rows move up (the list scrolls down).
void ScrollDown() {
    if (QuickScroll()) {
        QuickStart(-6);
        wram::kWrapLineValue.Set(FirstLineValue(0));
        for (uint32_t r = 0; r < 8; r += 2) {
            const uint32_t v = FirstLineValue(r + 2) + 8;
            SetRow(r, v);
            SetRow(r + 1, v);
        }
        SetRow(8, wram::kWrapLineValue.Get() - 0x20);
        SetRow(9, wram::kWrapLineValue.Get() - 0x20);
        CopyToDisplay();
        BMenuPopAndRerun();
        return;
    }
    MoveMarkerUnlessLast(-3);
    wram::kWrapLineValue.Set(FirstLineValue(0));
    for (uint32_t r = 0; r <= 8; ++r) SetRow(r, FirstLineValue(r + 1) + 4);
    SetRow(9, wram::kWrapLineValue.Get() - 0x24);
    CopyToDisplay();
    CountStep();
}

// State 24: the rows move down (the list scrolls up).
void ScrollUp() {
    if (QuickScroll()) {
        QuickStart(6);
        wram::kWrapLineValue.Set(FirstLineValue(8));
        for (uint32_t r = 8; r >= 2; r -= 2) {
            const uint32_t v = FirstLineValue(r - 2) - 8;
            SetRow(r, v);
            SetRow(r + 1, v);
        }
        SetRow(0, wram::kWrapLineValue.Get() + 0x20);
        SetRow(1, wram::kWrapLineValue.Get() + 0x20);
        CopyToDisplay();
        BMenuPopAndRerun();
        return;
    }
    MoveMarkerUnlessLast(3);
    wram::kWrapLineValue.Set(FirstLineValue(9));
    for (uint32_t r = 9; r-- > 0;) SetRow(r + 1, LastLineValue(r) - 4);
    SetRow(0, wram::kWrapLineValue.Get() + 0x24);
    CopyToDisplay();
    CountStep();
}

// State 62: the rows move up over the whole ring of sixteen; no quick scroll.
void ScrollDownLong() {
    MoveMarkerUnlessLast(-4);
    wram::kWrapLineValue.Set(FirstLineValue(0));
    for (uint32_t r = 0; r <= 14; ++r) SetRow(r, FirstLineValue(r + 1) + 4);
    SetRow(15, wram::kWrapLineValue.Get() - 0x3C);
    CopyToDisplay();
    CountStep();
}

}  // namespace

void BMenuRunScrollState(uint32_t state) {
    switch (state) {
    case 23: ScrollDown(); break;
    case 24: ScrollUp(); break;
    case 62: ScrollDownLong(); break;
    default: break;
    }
}
