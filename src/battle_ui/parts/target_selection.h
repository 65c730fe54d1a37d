// Where target selection puts its tap regions and cursors on the 480 x 320 virtual screen
// (the battle picture's 240 x 160 coordinates doubled).
#pragma once

struct BCmdPlacement {
    int x = 0;
    int y = 0;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    int facing = 0;
    bool operator==(const BCmdPlacement&) const = default;
};

// The tap region over party member n and over monster m (the region layout is 64 x 64).
BCmdPlacement BCmdPartyRegion(int slot);
BCmdPlacement BCmdMonsterRegion(int monster);
// The cursor on party member n: facing by the party rule when `partyRule`, else by the
// monster rule around the member's centre.
BCmdPlacement BCmdPartyCursor(int slot, bool partyRule);
BCmdPlacement BCmdMonsterCursor(int monster);
// A cursor this far off the screen is hidden: x + 16 beyond 480 or y + 16 beyond 320,
// compared unsigned so that far left and far up count as well.
bool BCmdIsCursorOffScreen(int x, int y);
