// The bestiary's defeat counters as the battle raises them.
#pragma once

extern "C" {
// For the two formations that end without the results: counts their first two monster
// slots and every other defeated one.
void MenuBestiaryRecordSpecialEnd();
}
