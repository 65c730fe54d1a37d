// The menus' start-up registrations: what the layout framework asks of the menus'
// configuration, and what the game-data view asks of the layers above the store (the
// sound's volumes, the renderer's frozen screen and the game's rules).
#include "menus/menu_config.h"

#include "game/battle/field_rules.h"
#include "machine/memory_map.h"
#include "menus/menu_screen_factories.h"
#include "menus/shop_menu.h"
#include "render/fade_controls.h"
#include "screens/shop_screen.h"
#include "sound/sound_bridge.h"
#include "store/menu_game_data.h"
#include "ui/mes_line_buffer.h"
#include "ui/screen_table.h"
#include "ui/ui_mgr.h"
#include "wram/battle.h"

extern "C" int MenuGetMessageSpeed() { return EmuMapRead8(wram::kBattleSettings.address) >> 4 & 7; }

void RegisterMenuHooks() {
    UiSetMenuWindowColour([] {
        MenuGameData* view = MenuGameData::Get();
        return view != nullptr ? view->GetWindowColour() : 0;
    });
    UiMesWindowSetSpeedSource(MenuGetMessageSpeed);
    MenuGameDataHooks hooks;
    hooks.setVolumes = [](float music, float effects) {
        SndSetMusicVolume(music);
        SndSetEffectVolume(effects);
    };
    hooks.unfreezeScreen = [] { GfxUnfreezeScreen(); };
    hooks.calcStats = [](int entry) {
        EmuHostWrite16(RuleTargetCellAddress(), static_cast<uint32_t>(entry));
        BtlSetBridgeCalcStats();
    };
    hooks.useItem = [](int target, int item) {
        EmuHostWrite16(RuleTargetCellAddress(), static_cast<uint32_t>(target));
        EmuHostWrite16(RuleArgumentCellAddress(), static_cast<uint32_t>(item));
        BtlSetBridgeUseItem();
    };
    hooks.castSpell = [](int target, int spell) {
        EmuHostWrite16(RuleTargetCellAddress(), static_cast<uint32_t>(target));
        EmuHostWrite16(RuleArgumentCellAddress(), static_cast<uint32_t>(spell));
        BtlSetBridgeCastSpell();
    };
    MenuGameDataSetHooks(hooks);
    // The screens that serve one menu each.
    struct Row {
        int row;
        UiScreenFactory factory;
    };
    static constexpr Row kRows[] = {
        {1, UiNewCommonConfig},  // UI_COMMON_CONFIG_NULL_BASE
        {94, UiNewFieldMenuItem},  // UI_FIELDMENU_ITEM
        {95, UiNewFieldMenuSpecial},  // UI_FIELDMENU_SPECIAL
        {96, UiNewFieldMenuEqu},  // UI_FIELDMENU_EQU
        {97, UiNewFieldMenuStatus},  // UI_FIELDMENU_STATUS
        {98, UiNewFieldMenuStatusZire},  // UI_FIELDMENU_STATUS_ZIRE
    };
    for (const Row& r : kRows) UiRegisterScreenFactory(r.row, r.factory);
    UiShopSetTitleTableSource([](const cShopMenu* record) { return record->TitleTable(); });
}
