// The bestiary's defeat counters as the battle raises them. Native hooks: the caller keeps
// the zero source and the flags around the call.
#pragma once

extern "C" {
// At the end of a won battle: counts the monsters of the formation at 0x02003ED4 as
// defeated; for formations 424 and 452 monster slot 0 becomes monster 281 first.
void MenuBestiaryRecordVictory();
// For the two formations that end without the results: counts their first two monster
// slots and every other defeated one.
void MenuBestiaryRecordSpecialEnd();
}
