// The slot reels of battle command 15: three reels stopped one after another with the
// confirm button; the three symbols give one of eight results. When the first reel stops a
// roll decides whether the other two are steered onto its symbol.
#pragma once

#include <array>
#include <cstdint>

#include "ui/tap_screen.h"

inline constexpr int kSlotReelFrames = 80;  // one turn of a reel, 5 frames per symbol
inline constexpr int kSlotStripLength = 16;

// The result of three rested symbols (7 when they match no line).
int SlotReelResult(int first, int second, int third);

class cUiFlbBattleSlot : public cUiFlbTapBase {
public:
    // A uniform number over 0-99999 for the match roll.
    using Roll = int (*)();

    ~cUiFlbBattleSlot() override;
    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override;
    void UnloadLayout() override;
    void Update() override;

    // Builds the reels, the frame and the confirm button's tap group; run once.
    void SetUp(int handle);
    // Starts a spin for the party slot.
    void Open(int slot);
    void Close();
    // The reels that are not at rest stop or go on with the battle's pause.
    void SetReelsPaused(bool on);
    // Replaces the match roll (null: the built-in generator).
    void SetRoll(Roll fn) { roll = fn; }

    int32_t screen = -1;
    int32_t frameScreen = -1;
    uint8_t open = 0;
    uint8_t decided = 0;
    int32_t slot = 0;
    int32_t phase = 0;  // 0 spinning, 1-3 a stop asked for reel 1-3, 4 result taken
    std::array<int32_t, 3> reels = {-1, -1, -1};
    uint8_t forceMatch = 0;
    int32_t settleCount = 0;
    uint8_t firstSpin = 1;
    int32_t tap = -1;
    int32_t spinFrame = 0;
    int32_t stopFrame = 0;
    std::array<int32_t, 3> countdown = {};
    int32_t cooldown = 20;
    std::array<uint8_t, 3> symbols = {};
    std::array<int32_t, 3> reelState = {};  // 0 spinning, 1 stopping, 2 rested
    std::array<std::array<uint8_t, kSlotStripLength>, 3> strips = {};
    int32_t result = 0;
    uint8_t paused = 0;

private:
    void Reset(int slot);
    // Symbol positions to pass before reel r (1 or 2) shows the wanted symbol, at most 3.
    int Skip(int r) const;
    void StopReel(int r);
    void ShowReelFrame(int r, int frame);
    void ReleaseParts();
    Roll roll = nullptr;
};
