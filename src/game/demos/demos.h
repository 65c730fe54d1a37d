// The cinematics the event commands run: each runs its scene program to its end and
// returns.
#pragma once

extern "C" {
void DemoRunSkyIsland();
void DemoRunOpening();
void DemoRunWorldDestruction();
// The title-logo scene; on one of its ways out it writes 0xFF to the menu id 0x02000200.
void DemoRunTitleLogo();
}
