// The special-move input screen: pad directions count after six held frames (diagonals and
// the confirm at once), arrows on the screen count once per touch; the confirm matches the
// entered sequence against the learned move patterns.
#include "battle_ui/battle_special_move.h"

#include "battle_ui/battle_cmd.h"
#include "battle_ui/parts/battle_views.h"
#include "store/buttons.h"
#include "store/display.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"
#include "wram/field.h"

namespace {

constexpr int kEffectRow = 217;
constexpr uint32_t kScreenPriority = 0x800420;
constexpr int kTapGroup = 10;
constexpr int kHighlightFrames = 6;
constexpr int kHoldFrames = 5;
constexpr int kResultFrames = 64;
constexpr float kScaleX = 0.25f;
constexpr float kScaleY = 0.3f;

// Patterns of moves 0-7, each ended by -1.
constexpr int kPatterns[8][10] = {
    {6, 2, 6, -1},
    {4, 5, 6, -1},
    {1, 7, 4, 0, -1},
    {6, 5, 4, 3, 2, -1},
    {1, 7, 3, 5, 4, 0, -1},
    {0, 1, 2, 3, 4, 5, 6, -1},
    {1, 7, 0, 4, 2, 6, -1},
    {6, 7, 0, 1, 2, 3, 4, 5, 6, -1},
};

// Moves whose diagonals accept the straight neighbours rolled through on the pad.
bool RollsThroughNeighbours(int move) { return move == 2 || move == 4 || move == 6; }

bool IsDiagonal(int code) { return code == 1 || code == 3 || code == 5 || code == 7; }

bool IsNeighbour(int diagonal, int code) { return code == (diagonal + 1) % 8 || code == (diagonal + 7) % 8; }

const char* const kAreaTaps[9] = {"TAP_Ins0000", "TAP_Ins0001", "TAP_Ins0002", "TAP_Ins0003", "TAP_Ins0004",
                                  "TAP_Ins0005", "TAP_Ins0006", "TAP_Ins0007", "TAP_Ins0008"};
const char* const kEffectPlaces[8] = {
    "COMMON_Common_anime_Killtehniqu_Ins0000", "COMMON_Common_anime_Killtehniqu_Ins0001",
    "COMMON_Common_anime_Killtehniqu_Ins0002", "COMMON_Common_anime_Killtehniqu_Ins0003",
    "COMMON_Common_anime_Killtehniqu_Ins0004", "COMMON_Common_anime_Killtehniqu_Ins0005",
    "COMMON_Common_anime_Killtehniqu_Ins0006", "COMMON_Common_anime_Killtehniqu_Ins0007"};
// The highlight of each code; the confirm has its own, entry 9 none.
const char* const kHighlights[9] = {"IMG_Ico_Mash_Arrow_10_Ins0000", "IMG_Ico_Mash_Arrow_11_Ins0000",
                                    "IMG_Ico_Mash_Arrow_12_Ins0000", "IMG_Ico_Mash_Arrow_13_Ins0000",
                                    "IMG_Ico_Mash_Arrow_14_Ins0000", "IMG_Ico_Mash_Arrow_15_Ins0000",
                                    "IMG_Ico_Mash_Arrow_16_Ins0000", "IMG_Ico_Mash_Arrow_17_Ins0000",
                                    "Ico_mash_punch_01"};
const char* const kFailures[8] = {"IMG_Ico_Mash_Arrow_20_Ins0000", "IMG_Ico_Mash_Arrow_21_Ins0000",
                                  "IMG_Ico_Mash_Arrow_22_Ins0000", "IMG_Ico_Mash_Arrow_23_Ins0000",
                                  "IMG_Ico_Mash_Arrow_24_Ins0000", "IMG_Ico_Mash_Arrow_25_Ins0000",
                                  "IMG_Ico_Mash_Arrow_26_Ins0000", "IMG_Ico_Mash_Arrow_27_Ins0000"};

bool MatchesPattern(const std::array<SpecialMoveInput, kSpecialMoveInputs>& input, int move) {
    size_t i = 0;
    auto code = [&](size_t n) { return n < input.size() ? input[n].code : -1; };
    for (const int element : kPatterns[move]) {
        if (element == -1) break;
        if (RollsThroughNeighbours(move) && IsDiagonal(element)) {
            int skipped = 0;
            while (i < input.size() && input[i].fromPad && IsNeighbour(element, code(i))) {
                ++i;
                if (++skipped == 3) return false;
            }
        }
        if (code(i) != element) return false;
        ++i;
    }
    return code(i) == -1;
}

}  // namespace

int SpecialMoveCode(uint32_t held) {
    // Codes run clockwise from right; each held mask is read by the directions it names.
    switch (held) {
    case kButtonRight: return 0;
    case kButtonDown | kButtonRight: return 1;
    case kButtonDown: return 2;
    case kButtonDown | kButtonLeft: return 3;
    case kButtonLeft: return 4;
    case kButtonUp | kButtonLeft: return 5;
    case kButtonUp: return 6;
    case kButtonUp | kButtonRight: return 7;
    default: return -1;
    }
}

int SpecialMoveMatch(const std::array<SpecialMoveInput, kSpecialMoveInputs>& input, uint8_t learned) {
    for (int move = 0; move < 8; ++move)
        if ((learned >> move & 1) != 0 && MatchesPattern(input, move)) return move;
    return -1;
}

// ---- screen ----------------------------------------------------------------------------------

// The effect pool lies at the root, beside this screen; the tap goes with the screen.
cUiFlbBattleSpecialMove::~cUiFlbBattleSpecialMove() {
    for (int32_t h : effectHandles)
        if (h != -1) UiDestroyScreen(h);
}

int32_t cUiFlbBattleSpecialMove::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    cUiFlbTapBase::LoadLayout(file, size, path);
    return 0;
}

void cUiFlbBattleSpecialMove::ReleaseParts() {
    if (screen != -1 && tap != -1) UiRemoveTap(screen, tap);
    tap = -1;
    for (int32_t& h : effectHandles) {
        if (h != -1) UiDestroyScreen(h);
        h = -1;
    }
}

void cUiFlbBattleSpecialMove::UnloadLayout() {
    ReleaseParts();
    cUiFlbTapBase::UnloadLayout();
}

void cUiFlbBattleSpecialMove::Create(int handle) {
    screen = handle;
    for (int32_t& h : effectHandles) {
        h = UiCreateScreen(kEffectRow, -1, nullptr, kScreenPriority + 1);
        if (h <= 0) {
            h = -1;
            continue;
        }
        UiHideScreen(h);
    }
    // The covering tap only keeps touches off the taps beneath: silent, and first in line.
    tap = UiAddTapPlain(handle, "TAP_Ins0009");
    if (tap >= 0) {
        UiSetTapSounds(handle, tap, kUiNoSound, kUiNoSound, kUiNoSound);
        UiSetTapPriority(handle, tap, priority);
    }
    Reset();
    open = 0;
    Hide();
    DisableInput(false);
}

void cUiFlbBattleSpecialMove::Reset() {
    highlight.fill(0);
    input.fill(SpecialMoveInput{});
    length = 0;
    state = 0;
    resultTimer = 0;
    decided = 0;
    nextEffect = 0;
    lastTouchedArea = -1;
    result = -1;
    lastAccepted = 0;
    lastHeldDirection = 9;
    lastHeld = 9;
    holdCount = 0;
    heldSinceEntry = 0;
}

void cUiFlbBattleSpecialMove::HoldOffHeldButtons() {
    const ButtonState* keys = AppGetButtonState();
    heldSinceEntry = keys != nullptr ? keys->held : 0;
}

void cUiFlbBattleSpecialMove::Open(int s) {
    slot = s;
    const BCmdPoint at = BCmdPartyPosition(s);
    SetPosition(2 * at.x - 74, 2 * at.y - 90);
    SetScale(kScaleX, kScaleY);
    EnableInput(false);
    Show();
    if (cTapGroupCtrl* g = UiGetTapGroupCtrl()) {
        g->SetCurrentGroup(-1);
        g->SelectGroup(kTapGroup, -1);
    }
    HideInstance("IMG_BG_Black_00_Ins0000");
    open = 1;
    for (const char* name : kFailures) HideInstance(name);
    for (const char* name : kHighlights) HideInstance(name);
    Reset();
    // After the reset, which clears them: the buttons held now (the confirm that chose the
    // move, alone or with a direction rolled onto) count for nothing until each is let go,
    // while a confirm pressed after the screen opened is taken at once.
    HoldOffHeldButtons();
}

void cUiFlbBattleSpecialMove::Close() {
    open = 0;
    Hide();
    DisableInput(false);
}

void cUiFlbBattleSpecialMove::Resume() { HoldOffHeldButtons(); }

void cUiFlbBattleSpecialMove::Append(int code, int fromPad) {
    // The last place takes every input past 31, so the sequence always ends with -1.
    const int at = length < kSpecialMoveInputs - 1 ? length++ : kSpecialMoveInputs - 2;
    input[at] = SpecialMoveInput{code, fromPad};
}

void cUiFlbBattleSpecialMove::ShowArrowEffect(int code) {
    if (code < 0 || code > 7) return;
    int x = 0, y = 0;
    if (!GetInstancePos(kEffectPlaces[code], &x, &y)) return;
    const int h = effectHandles[nextEffect];
    nextEffect = (nextEffect + 1) % static_cast<int>(effectHandles.size());
    cUiFlbBase* effect = h != -1 ? UiGetScreen(h) : nullptr;
    if (effect == nullptr) return;
    effect->Show();
    effect->SetPosition(x, y);
    effect->SetScale(kScaleX, kScaleY);
    effect->GotoAndPlay(0);
}

void cUiFlbBattleSpecialMove::Evaluate() {
    result = SpecialMoveMatch(input, wram::kAbilityMaskChar5.Get());
    state = 1;
}

void cUiFlbBattleSpecialMove::TouchInput() {
    int windowX = 0, windowY = 0;
    if (AppGetTouchPosition(0, &windowX, &windowY) == 0) {
        lastTouchedArea = -1;
        return;
    }
    // Touches come in window coordinates; the arrows' bounds are logical ones.
    int x = 0, y = 0;
    AppWindowToLogical(&x, &y, windowX, windowY);
    int area = -1;
    for (int i = 0; i < 9 && area == -1; ++i) {
        int left = 0, top = 0, right = 0, bottom = 0;
        if (!GetInstanceBounds(kAreaTaps[i], &left, &top, &right, &bottom)) continue;
        if (x >= left && x <= right && y >= top && y <= bottom) area = i;
    }
    if (area == -1 || area == lastTouchedArea) {
        lastTouchedArea = area;
        return;
    }
    if (area == kSpecialMoveConfirm) {
        Evaluate();
    } else {
        ShowArrowEffect(area);
        Append(area, 0);
    }
    highlight[area] = kHighlightFrames;
    lastTouchedArea = area;
}

void cUiFlbBattleSpecialMove::PadInput() {
    const ButtonState* keys = AppGetButtonState();
    const uint32_t held = keys != nullptr ? keys->held : 0;
    // A button held when the screen opened or the battle resumed counts for nothing until
    // it is let go, each on its own: a confirm held together with a direction or with the
    // key that resumed is no new confirm when the other goes up first, and the direction
    // reads as itself. The resume clears the buttons for one frame while they are still
    // held, so a button is let go when it reads released, or absent from a frame that
    // reads others held.
    if (keys != nullptr) heldSinceEntry &= ~keys->released;
    if (held != 0) heldSinceEntry &= held;
    const uint32_t h = held & ~heldSinceEntry;
    if (h == 0) {
        lastHeldDirection = 9;
        lastAccepted = 0;
        holdCount = 0;
        return;
    }
    if (h != lastHeld) holdCount = 0;
    if (h == kButtonUp || h == kButtonDown || h == kButtonLeft || h == kButtonRight) {
        holdCount += 1;
        lastHeldDirection = h;
    } else {
        holdCount = kHoldFrames + 1;
    }
    constexpr uint32_t kTaken = kButtonConfirm | kButtonUp | kButtonDown | kButtonLeft | kButtonRight;
    if (h != lastAccepted && (h & kTaken) != 0 && holdCount > kHoldFrames) {
        const int code = (h & kButtonConfirm) != 0 ? kSpecialMoveConfirm : SpecialMoveCode(h);
        if (code != -1) {
            if (code == kSpecialMoveConfirm) Evaluate();
            ShowArrowEffect(code);
            Append(code, 1);
            highlight[code] = kHighlightFrames;
            lastAccepted = h;
            lastHeldDirection = 9;
        }
    }
    lastHeld = h;
}

void cUiFlbBattleSpecialMove::StepHighlights() {
    for (size_t code = 0; code < highlight.size(); ++code) {
        if (highlight[code] <= 0) continue;
        highlight[code] -= 1;
        if (code >= 9) continue;
        if (highlight[code] == 0) HideInstance(kHighlights[code]);
        else ShowInstance(kHighlights[code]);
    }
}

void cUiFlbBattleSpecialMove::Update() {
    if (BCmdIsPaused()) return;
    cUiFlbTapBase::Update();
    if (!open) return;
    if (state == 0) {
        TouchInput();
        if (state == 0) PadInput();
        StepHighlights();
    } else if (state == 1) {
        if (resultTimer == 0 && result == -1)
            for (const char* name : kFailures) ShowInstance(name);
        resultTimer += 1;
        if (resultTimer > kResultFrames) {
            decided = 1;
            state = 2;
        }
    }
}

cUiFlbBase* BCmdNewBattleSpecialMove() { return new cUiFlbBattleSpecialMove(); }
