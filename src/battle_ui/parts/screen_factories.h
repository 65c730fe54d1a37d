// Factories of the battle command interface's screen classes for the screen table: each
// makes a new screen of its class (the battle views with their listener unset), or
// answers null when it cannot be made.
#pragma once

class cUiFlbBase;

// Gives the screen table the factories of the battle command interface's screen classes
// and the message window the battle's pause icon; the program's start calls it before any
// screen is made (as every test program does before its tests).
void RegisterBattleScreens();

cUiFlbBase* BCmdNewBattleCommandUi();  // cBattleCommandUi
cUiFlbBase* UiNewCommonMultiFlickItem();  // cUiFlbCommonMultiFlickItem
cUiFlbBase* BCmdNewBattleCommonWindowList();  // cUiFlbBattleCommonWindowList
cUiFlbBase* BCmdNewBattleMotalSwordSelectUi();  // cUiFlbBattleMotalSwordSelectUi
cUiFlbBase* BCmdNewBattleMotalSwordWaitUi();  // cUiFlbBattleMotalSwordWaitUi
cUiFlbBase* BCmdNewBattlePauseIconUi();  // cUiFlbBattlePauseIconUi
cUiFlbBase* BCmdNewBattleSlot();  // cUiFlbBattleSlot
cUiFlbBase* BCmdNewBattleSpecialMove();  // cUiFlbBattleSpecialMove
cUiFlbBase* BCmdNewBattleTime();  // cUiFlbBattleTime
cUiFlbBase* BCmdNewBattleTutorial();  // cUiFlbBattleTutorial
