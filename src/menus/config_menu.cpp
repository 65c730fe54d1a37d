// The configuration menu's reset: the default configuration applied at machine start and
// when a new game begins.
#include "menus/menu_config.h"
#include "menus/menu_game_data.h"

extern "C" void MenuResetConfig(int) {
    MenuGameData* data = MenuGameData::Get();
    if (data == nullptr) return;
    data->SetDefaultConfig();
    data->StoreConfig();
    MenuGameData::Release();
}
