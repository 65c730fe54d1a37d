// The bestiary's counts of defeated monsters as battle code reaches them.
#pragma once

extern "C" {
// Native hook (zero source and flags kept by the caller): counts the monsters of the
// won formation at 0x02003ED4 as defeated; for formations 424 and 452 monster slot 0
// becomes monster 281 first.
void MenuCountBattleDefeats();
}
