// What the field-menu screens share: the listener shape without a destructor slot, the
// lookup and release of their tap tables, and their item-like list with its pad group.
#pragma once

#include <cstdint>

#include "screens/common_item.h"
#include "ui/tap_group.h"

// Tap listener of the abilities and status screens, by slot: 0 down, 1 up, 2 decide,
// 3 extra, 4 cancel, each given the index of the tap in the screen's table.
class UiFieldMenuTapListener {
public:
    virtual void OnTapDown(int) {}
    virtual void OnTapUp(int) {}
    virtual void OnTapDecide(int) {}
    virtual void OnTapExtra(int) {}
    virtual void OnTapCancel(int) {}

protected:
    ~UiFieldMenuTapListener() = default;
};

// The index of a tap id in a screen's tap table, -1 when it is not there.
int UiFieldMenuTapIndex(const int32_t* taps, int count, int id);
// Unregisters the registered taps of a table and forgets them all.
void UiFieldMenuRemoveTaps(int own, int32_t* taps, int count);
// A list under the screen: its touch area, scroll bar and clipping at the screen's usual
// instances, its rows at `rowName`.
UiCommonItemSetup UiFieldMenuListSetup(int own, const char* rowName, int visibleRows, int visibleColumns, int rows,
                                       int columns);
// A list tap group over the rows of a list, reporting to the callback, installed at a
// slot of the controller; null when there is no controller.
cTapGroupListTable* UiFieldMenuListGroup(cUiFlbCommonListBase* list, int columns, cTapGroupCtrl::Callback callback,
                                         int32_t user, int slot);
