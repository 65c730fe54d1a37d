// Factories of the screens that serve one menu each (the configuration widget, the item,
// equipment, special and status screens): each makes a new screen of its class, or
// answers null when it cannot be made. RegisterMenuHooks gives them to the screen table.
#pragma once

class cUiFlbBase;

cUiFlbBase* UiNewCommonConfig();  // cUiFlbCommonConfig
cUiFlbBase* UiNewFieldMenuEqu();  // cUiFlbFieldMenuEqu
cUiFlbBase* UiNewFieldMenuItem();  // cUiFlbFieldMenuItem
cUiFlbBase* UiNewFieldMenuSpecial();  // cUiFlbFieldMenuSpecial
cUiFlbBase* UiNewFieldMenuStatus();  // cUiFlbFieldMenuStatus
cUiFlbBase* UiNewFieldMenuStatusZire();  // cUiFlbFieldMenuStatusZire
