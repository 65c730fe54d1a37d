// What the field-menu screens share.
#include "screens/field_menu_screens.h"

#include "ui/ui_mgr.h"

int UiFieldMenuTapIndex(const int32_t* taps, int count, int id) {
    // Emptied table slots hold -1, so searching for -1 would match the first of them and return
    // what looks like a real index.
    if (id < 0) return -1;
    for (int i = 0; i < count; ++i)
        if (taps[i] == id) return i;
    return -1;
}

void UiFieldMenuRemoveTaps(int own, int32_t* taps, int count) {
    for (int i = 0; i < count; ++i) {
        if (taps[i] >= 0) UiRemoveTap(own, taps[i]);
        // Resetting the slot makes a second call harmless, and UiFieldMenuTapIndex can no longer
        // find the old id.
        taps[i] = -1;
    }
}

UiCommonItemSetup UiFieldMenuListSetup(int own, const char* rowName, int visibleRows, int visibleColumns, int rows,
                                       int columns) {
    UiCommonItemSetup setup;
    setup.areaScreen = setup.barScreen = own;
    setup.rowName = rowName;
    setup.visibleRows = visibleRows;
    setup.visibleColumns = visibleColumns;
    setup.rows = rows;
    setup.columns = columns;
    return setup;
}

cTapGroupListTable* UiFieldMenuListGroup(cUiFlbCommonListBase* list, int columns, cTapGroupCtrl::Callback callback,
                                         int32_t user, int slot) {
    // Checked before the group is made, so that without a controller no group is created that no
    // slot would hold. Callers also get null when the group itself can't be made.
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    if (ctrl == nullptr) return nullptr;
    cTapGroupListTable* group = UiNewTapGroupListTable(columns, 1);
    if (group == nullptr) return nullptr;
    group->rowInstanceName = "TAP_Ins0000";
    group->BindList(list);
    group->callback = callback;
    group->callbackUser = user;
    ctrl->SetGroup(slot, group);
    return group;
}
