// Factories of the battle command interface's screen classes for the screen table: each
// makes a new screen of its class (the battle views with their listener unset), or
// answers null when it cannot be made.
#pragma once

class cUiFlbBase;

cUiFlbBase* BCmdNewBattleCommandUi();  // cBattleCommandUi
cUiFlbBase* BCmdNewBattleCommonWindowList();  // cUiFlbBattleCommonWindowList
cUiFlbBase* BCmdNewBattleMotalSwordSelectUi();  // cUiFlbBattleMotalSwordSelectUi
cUiFlbBase* BCmdNewBattleMotalSwordWaitUi();  // cUiFlbBattleMotalSwordWaitUi
cUiFlbBase* BCmdNewBattlePauseIconUi();  // cUiFlbBattlePauseIconUi
cUiFlbBase* BCmdNewBattleSlot();  // cUiFlbBattleSlot
cUiFlbBase* BCmdNewBattleSpecialMove();  // cUiFlbBattleSpecialMove
cUiFlbBase* BCmdNewBattleTime();  // cUiFlbBattleTime
cUiFlbBase* BCmdNewBattleTutorial();  // cUiFlbBattleTutorial
