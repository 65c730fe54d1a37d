// The common widgets' test fixture: the UI manager over a private data folder (layouts
// written by tools/flb_writer.py with the instances the widgets use), and work RAM with
// an empty inventory and no game-data view, both given back after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "../ui/screen_layout_builder.h"
#include "../ui/ui_mgr_support.h"
#include "game/save/save_packing.h"
#include "machine/memory_map.h"
#include "store/menu_game_data.h"
#include "screens/common_item.h"
#include "support/memory_snapshot.h"
#include "ui/flb_layout.h"
#include "ui/flb_object.h"
#include "ui/flb_object_manager.h"
#include "ui/ui_mgr.h"

namespace widgettest {

class WidgetTest : public uimgr_test::ManagerTest {
protected:
    static constexpr uint32_t kBlock = 0x02001600;

    void SetUp() override {
        ManagerTest::SetUp();
        MenuGameData::Release();
        wram_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        for (int p = 0; p < kMenuInventorySlots; ++p) AppSetInventoryEntry(p, kMenuEmptyItem, 0);
    }
    void TearDown() override {
        ManagerTest::TearDown();
        MenuGameData::Release();
        std::memcpy(EmuMemory::WorkRam(), wram_.data(), wram_.size());
        for (int p = 0; p < kMenuInventorySlots; ++p) AppSetInventoryEntry(p, kMenuEmptyItem, 0);
    }

    static uint8_t* BlockAt(int offset) { return EmuMemory::WorkRam() + (kBlock - kEmuWorkRamBase) + offset; }

    // Writes the layouts of screen-table rows, each holding the named instances.
    void Layouts(const std::vector<std::pair<int, std::vector<screenlayout::Instance>>>& rows) {
        ASSERT_TRUE(screenlayout::WriteRows(folder, rows));
    }

    // Whether the named instance of a screen is visible (false when it has none).
    static bool Visible(cUiFlbBase* screen, const char* name) {
        CFlb* layout = screen != nullptr ? screen->Layout() : nullptr;
        if (layout == nullptr) return false;
        CFlbObjectManager& objects = layout->GetObjectManager();
        const CFlbObject* object = objects.FindObject(objects.FindNameIndex(name));
        return object != nullptr && object->overrides.visible != 0;
    }

    // A list of class List (its row screen id, cursor screen id and SetUpList) under a
    // plain parent screen, rows x 1 entries of which 4 visible, its rows holding the
    // named instances; the parent's handle goes to listParent.
    template <class List>
    List* BuildList(int rows, std::vector<screenlayout::Instance> rowNames) {
        rowNames.push_back({"AREA_Ins0000"});
        Layouts({{kListParentRow, screenlayout::Names({"AREA_Ins0000", "AREA_Ins0001", "SCISSOR_Ins0000",
                                                       "SCISSOR_Ins0001", "COMMON_List_Ins0000",
                                                       "IMG_Scrollbar_00_Ins0000"})},
                 {List::kScreenId, rowNames},
                 {List::kCursorScreenId, {}},
                 {kFingerRow, {}}});
        listParent = UiCreateScreen(kListParentRow, -1, nullptr, 0x800000);
        const int h = UiCreateScreen(List::kScreenId, listParent, "COMMON_List_Ins0000", 0x800010);
        auto* list = dynamic_cast<List*>(UiGetScreen(h));
        if (list == nullptr) return nullptr;
        UiCommonItemSetup setup;
        setup.areaScreen = setup.barScreen = listParent;
        setup.visibleRows = 4;
        setup.rows = rows;
        list->SetUpList(UiGetScreen(listParent), h, setup);
        return list;
    }
    static int State(cUiFlbCommonListBase* list, int n) { return list->GetRow(UiListSlotOf(list, n))->state; }

    template <class T>
    T* Make(int row, int parent = -1, const char* anchor = nullptr, uint32_t priority = 0x800000) {
        const int h = UiCreateScreen(row, parent, anchor, priority);
        return dynamic_cast<T*>(UiGetScreen(h));
    }

    static constexpr int kListParentRow = 14;  // a plain screen
    static constexpr int kFingerRow = 216;
    int listParent = -1;

private:
    MemorySnapshot wram_;
};

}  // namespace widgettest
