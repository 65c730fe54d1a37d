// The slot reel screen: a shared spin frame, one reel stopped per counted press on the next
// symbol boundary (the later reels a few symbols on, steered by the match roll), and the
// result a second after the third reel rests.
#include "battle_ui/battle_slot.h"

#include <random>

#include "battle_ui/battle_command.h"
#include "store/buttons.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"

namespace {

constexpr int kFrameRow = 139;
constexpr int kReelRows[3] = {219, 218, 220};
constexpr const char* kReelAnchors[3] = {"COMMON_Common_anime_Slot_Left_Ins0000", "COMMON_Common_anime_Slot_Center_Ins0000",
                                         "COMMON_Common_anime_Slot_Right_Ins0000"};
constexpr uint32_t kScreenPriority = 0x800300;
constexpr int kTapGroup = 8;
constexpr uint32_t kConfirm = kButtonConfirm;
constexpr int kCooldown = 20;
constexpr int kSettleFrames = 60;
constexpr int kFramesPerSymbol = 5;
constexpr int kSoundDecide = 356;

constexpr uint8_t kStrips[3][kSlotStripLength] = {
    {0, 1, 3, 2, 5, 3, 5, 4, 1, 5, 2, 5, 4, 3, 5, 4},
    {0, 5, 2, 3, 4, 5, 2, 3, 4, 5, 1, 4, 3, 5, 1, 4},
    {0, 5, 4, 5, 2, 3, 4, 5, 1, 3, 4, 5, 2, 4, 3, 1},
};
// Per cent chance by reel 1's symbol that the other reels are steered onto it.
constexpr int kMatchChance[6] = {3, 25, 50, 50, 100, 100};

// The generator is seeded once, on the first call, and then shared by every later roll that has no
// replacement set.
int BuiltInRoll() {
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, 99999)(generator);
}

// Turns a reel frame into a strip index: frames 0-79 give 0-15, so frames 40-44 all stand on
// symbol 8.
int Position(int frame) { return frame > 0 ? frame / kFramesPerSymbol : 0; }

}  // namespace

int SlotReelResult(int first, int second, int third) {
    if (first == 0 && second == 0 && third == 2) return 0;
    if (first == second && second == third && first >= 0 && first <= 5) return first + 1;
    return 7;
}

// The reels and the frame are screens under this one and go with it.
cUiFlbBattleSlot::~cUiFlbBattleSlot() {
    for (int32_t h : reels)
        if (h != -1) BCmdRemovePauseExclusion(h);
}

int32_t cUiFlbBattleSlot::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    cUiFlbTapBase::LoadLayout(file, size, path);
    return 0;
}

// Handles go back to -1 as they are released, so a second call, or the destructor after it, finds
// nothing left to release.
void cUiFlbBattleSlot::ReleaseParts() {
    for (int32_t& h : reels) {
        if (h == -1) continue;
        BCmdRemovePauseExclusion(h);
        UiDestroyScreen(h);
        h = -1;
    }
    if (screen != -1 && tap != -1) UiRemoveTap(screen, tap);
    tap = -1;
    if (frameScreen != -1) UiDestroyScreen(frameScreen);
    frameScreen = -1;
}

void cUiFlbBattleSlot::UnloadLayout() {
    ReleaseParts();
    cUiFlbTapBase::UnloadLayout();
}

void cUiFlbBattleSlot::SetUp(int handle) {
    screen = handle;
    tap = UiAddTapPlain(handle, "TAP_Ins0000");
    // The stop button takes touches before the battle screens under the reels.
    if (tap >= 0) UiSetTapPriority(handle, tap, kScreenPriority);
    for (int r = 0; r < 3; ++r) {
        const int h = UiCreateScreen(kReelRows[r], handle, kReelAnchors[r], kScreenPriority + 1);
        // A failed reel keeps its -1, which is what every later use of the handle tests for.
        if (h <= 0) continue;
        reels[r] = h;
        BCmdAddPauseExclusion(h);
    }
    const int frame = UiCreateScreen(kFrameRow, handle, "COMMON_Common_Battle_Slot_Ins0000", kScreenPriority + 5);
    if (frame > 0) frameScreen = frame;
    Reset(0);
    Close();
    if (cTapGroupCtrl* g = UiGetTapGroupCtrl()) {
        g->SetGroup(kTapGroup, UiNewTapPassiveButton(handle, tap, kConfirm));
        g->SetGroupEnabled(kTapGroup, false);
    }
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < kSlotStripLength; ++i) strips[r][i] = kStrips[r][i];
}

// Leaves firstSpin and paused alone: both carry over from one spin to the next.
void cUiFlbBattleSlot::Reset(int s) {
    slot = s;
    phase = 0;
    stopFrame = 0;
    forceMatch = 0;
    settleCount = 0;
    spinFrame = 0;
    countdown.fill(0);
    result = 0;
    decided = 0;
    symbols.fill(0);
    cooldown = kCooldown;
    reelState.fill(0);
    for (int r = 0; r < 3; ++r) ShowReelFrame(r, 0);
}

void cUiFlbBattleSlot::Open(int s) {
    EnableInput(false);
    Show();
    if (cTapGroupCtrl* g = UiGetTapGroupCtrl()) {
        g->SetCurrentGroup(-1);
        g->SelectGroup(kTapGroup, -1);
        g->SetGroupEnabled(kTapGroup, true);
    }
    if (tap != -1) SetTapSounds(tap, kSoundDecide, kUiNoSound, kUiNoSound);
    open = 1;
    Reset(s);
}

// The result and the decided flag outlast the close; the next Reset clears them.
void cUiFlbBattleSlot::Close() {
    open = 0;
    Hide();
    DisableInput(false);
    if (tap != -1) SetTapSounds(tap, kUiNoSound, kUiNoSound, kUiNoSound);
    if (cTapGroupCtrl* g = UiGetTapGroupCtrl()) g->SetGroupEnabled(kTapGroup, false);
}

void cUiFlbBattleSlot::SetReelsPaused(bool on) {
    paused = on ? 1 : 0;
    for (int r = 0; r < 3; ++r) {
        if (reelState[r] == 2) continue;
        if (cUiFlbBase* reel = reels[r] != -1 ? UiGetScreen(reels[r]) : nullptr) reel->SetPaused(on);
    }
}

void cUiFlbBattleSlot::ShowReelFrame(int r, int frame) {
    if (cUiFlbBase* reel = reels[r] != -1 ? UiGetScreen(reels[r]) : nullptr) reel->GotoAndStop(frame);
}

// Looks at four symbols from the next boundary and returns the first that equals reel 1's symbol
// when a match is forced, or differs from it when not. If none of the four fits it returns 3, so
// even a forced match can miss.
int cUiFlbBattleSlot::Skip(int r) const {
    const int start = stopFrame > 0 ? (stopFrame / kFramesPerSymbol + 1) % kSlotStripLength : 1;
    for (int k = 0; k < 4; ++k) {
        const bool same = strips[r][(start + k) % kSlotStripLength] == symbols[0];
        if (same == (forceMatch != 0)) return k;
    }
    return 3;
}

void cUiFlbBattleSlot::StopReel(int r) {
    // Must be set before Skip runs, which counts from it. At spinFrame 37 the offset is 2: reel 1
    // runs 3 more frames to 40 (symbol 8). If reel 1 shows 1 and a match is forced, reel 2 starts
    // looking at 8, finds the 1 at 10 (Skip 2) and runs 10 - 2 + 5 = 13 frames to 50.
    stopFrame = spinFrame;
    const int offset = spinFrame % kFramesPerSymbol;
    countdown[r] = r == 0 ? (offset != 0 ? kFramesPerSymbol - offset : 0) : kFramesPerSymbol * Skip(r) - offset + kFramesPerSymbol;
    reelState[r] = 1;
    phase = r + 1;
}

void cUiFlbBattleSlot::Update() {
    cUiFlbTapBase::Update();
    if (!open || paused) return;

    const ButtonState* keys = AppGetButtonState();
    const bool press = keys != nullptr && (keys->pressed & kConfirm) != 0;
    // A press during the cooldown, or while the previous reel is still stopping, is dropped rather
    // than kept for later; only a counted one restarts the cooldown.
    if (cooldown <= 0 && press) {
        bool counted = true;
        if (phase == 0) StopReel(0);
        else if (phase == 1 && reelState[0] == 2) StopReel(1);
        else if (phase == 2 && reelState[1] == 2) StopReel(2);
        else counted = false;
        if (counted) cooldown = kCooldown;
    }
    spinFrame = (spinFrame + 1) % kSlotReelFrames;
    if (cooldown > 0) cooldown -= 1;

    for (int r = 0; r < 3; ++r) {
        if (reelState[r] == 0) {
            ShowReelFrame(r, spinFrame);
        } else if (reelState[r] == 1 && countdown[r] > 0) {
            // One stopFrame serves all three reels, because a reel can be stopped only once the
            // one before it rests.
            stopFrame = (stopFrame + 1) % kSlotReelFrames;
            ShowReelFrame(r, stopFrame);
            countdown[r] -= 1;
        } else if (reelState[r] == 1) {
            symbols[r] = strips[r][Position(stopFrame)];
            reelState[r] = 2;
            // Decided in the update in which reel 1 rests, before a press can stop reel 2, whose
            // Skip reads forceMatch.
            if (r == 0 && phase == 1) {
                if (firstSpin && symbols[0] <= 3) {
                    forceMatch = 0;
                } else {
                    const int n = roll != nullptr ? roll() : BuiltInRoll();
                    // With rolls of 0-99999, 100 per cent always passes, while symbol 0 passes on
                    // 0-3000.
                    forceMatch = n <= kMatchChance[symbols[0]] * 1000 ? 1 : 0;
                }
            }
        }
    }

    if (phase == 3) {
        // Counts from the accepted third stop, not from the reel's rest. That stop runs at most 20
        // frames, so all symbols are set when the result is taken on the 61st count.
        settleCount += 1;
        if (settleCount > kSettleFrames) {
            result = SlotReelResult(symbols[0], symbols[1], symbols[2]);
            phase = 4;
        }
    } else if (phase == 4) {
        // Raised one update after the result is stored, and raised again on each update until the
        // next Reset.
        decided = 1;
        firstSpin = 0;
    }
}

cUiFlbBase* BCmdNewBattleSlot() { return new cUiFlbBattleSlot(); }
