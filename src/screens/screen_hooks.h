// Screens that game code opens and closes by hooks, and the parts of their screen classes
// the hooks drive.
#pragma once

class cShopMenu;

extern "C" {
// Forgets every screen the hooks keep (between tests, with the UI manager gone).
void UiResetScreenHookState();
}

// The title menu (the other title hooks are declared with the screen factories) and the
// title's corner screen. The corner hooks work on a corner screen that nothing in the
// program makes: they do nothing and answer 0.
extern "C" {
void UiTitleEnableInput();
void UiTitleDisableInput();
void UiTitleCornerClose();
// 1 when a corner button was decided.
int UiTitleCornerSelected();
}

// The touch shop as the shop menu drives it.
extern "C" {
// Opens the shop screen for a shop number (nothing when it is open).
void UiShopOpen(int shop);
// Hands the shop the shop menu, whose record holds the title table.
void UiShopSetData(const cShopMenu* record);
// The shop's result: 0 while the player shops.
int UiShopGetResult();
// The shop screen's handle (-1 when closed).
int UiShopHandle();
// Releases and destroys the shop screen.
void UiShopClose();
}
