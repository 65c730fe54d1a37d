// Placement of target selection's regions and cursors over the battle picture.
#include <algorithm>
#include <cstdint>

#include "battle_ui/parts/battle_views.h"
#include "battle_ui/parts/target_selection.h"

namespace {

// Works out, in doubled picture coordinates, where the tap region and the cursor of a party member
// or monster go. Regions scale a 64-unit layout to the target's size; cursors keep scale 1 and
// stand left of the target when facing is 1, right of it when 0. The facing follows from the
// formation side and, for some sides, from the slot or the centre's x.
constexpr int kSmallestMonster = 24;
constexpr float kRegionSize = 64.0f;
constexpr int kPictureMiddle = 120;

int PartyFacing(int slot) {
    switch (BCmdFormationSide()) {
        case 1: return 0;
        case 3: return slot < 2 ? 1 : 0;
        default: return 1;
    }
}

int MonsterFacing(int centreX) {
    switch (BCmdFormationSide()) {
        case 0: return 0;
        case 2: return centreX >= kPictureMiddle ? 1 : 0;
        case 3: return centreX < kPictureMiddle ? 1 : 0;
        default: return 1;
    }
}

}  // namespace

BCmdPlacement BCmdPartyRegion(int slot) {
    const BCmdPoint p = BCmdPartyPosition(slot);
    const BCmdPoint size = BCmdPartyCursorOffset();
    return {(p.x - size.x / 2) * 2 - 16, (p.y - size.y / 2) * 2, 2 * size.x / kRegionSize, 2 * size.y / kRegionSize, 0};
}

// Sizes are raised to 24 first, so a small monster stays tappable: 16 x 16 becomes 24 x 24, giving
// scale 48 / 64 = 0.75 and x = 2 * (p.x - 20).
BCmdPlacement BCmdMonsterRegion(int monster) {
    const BCmdPoint p = BCmdMonsterPosition(monster);
    const BCmdPoint size = BCmdMonsterSize(monster);
    const int w = std::max(size.x, kSmallestMonster);
    const int h = std::max(size.y, kSmallestMonster);
    const int x = p.x - ((w / 8) * 4 + 8);
    const int y = p.y - ((h / 8) * 4 + 31) + h;
    return {2 * x, 2 * y, 2 * w / kRegionSize, 2 * h / kRegionSize, 0};
}

BCmdPlacement BCmdPartyCursor(int slot, bool partyRule) {
    const BCmdPoint p = BCmdPartyPosition(slot);
    const BCmdPoint size = BCmdPartyCursorOffset();
    const int facing = partyRule ? PartyFacing(slot) : MonsterFacing(p.x + size.x / 2);
    const int x = facing == 1 ? 2 * (p.x - size.x) : 2 * p.x;
    return {x, 2 * (p.y - size.y), 1.0f, 1.0f, facing};
}

// Uses the monster's real size, without the minimum of its region.
BCmdPlacement BCmdMonsterCursor(int monster) {
    const BCmdPoint p = BCmdMonsterPosition(monster);
    const BCmdPoint size = BCmdMonsterSize(monster);
    const int x = p.x - ((size.x / 8) * 4 + 8);
    const int y = p.y - ((size.y / 8) * 4 + 31);
    const int facing = MonsterFacing(x + size.x / 2);
    const int cursorY = 2 * (y + size.y / 2) + 8;
    return {facing == 1 ? 2 * x - 16 : 2 * (x + size.x) - 16, cursorY, 1.0f, 1.0f, facing};
}

// x = 464 still counts as on screen, 465 does not; -17 wraps to a huge unsigned number.
bool BCmdIsCursorOffScreen(int x, int y) {
    return static_cast<uint32_t>(x + 16) > 480u || static_cast<uint32_t>(y + 16) > 320u;
}
