// The special-move input of battle command 10: a sequence of directions entered with the
// pad or on an arrow pad, then a confirm; the sequence is matched against the eight move
// patterns the character has learned.
#pragma once

#include <array>
#include <cstdint>

#include "ui/tap_screen.h"

// One entered direction (0 right, clockwise to 7 up-right; 8 the confirm).
struct SpecialMoveInput {
    int32_t code = -1;
    int32_t fromPad = 0;
};

inline constexpr int kSpecialMoveInputs = 32;
inline constexpr int kSpecialMoveConfirm = 8;

// The direction code of a held pad mask (one of the four direction buttons or a two-button
// diagonal, by the directions the buttons name); -1 for any other mask.
int SpecialMoveCode(uint32_t held);
// The first learned move (bit m of `learned`) whose pattern the input spells out, or -1.
int SpecialMoveMatch(const std::array<SpecialMoveInput, kSpecialMoveInputs>& input, uint8_t learned);

class cUiFlbBattleSpecialMove : public cUiFlbTapBase {
public:
    ~cUiFlbBattleSpecialMove() override;
    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override;
    void UnloadLayout() override;
    void Update() override;

    // The arrow effect pool and the tap that keeps touches off the battle underneath.
    void Create(int handle);
    // Placed at the slot's party member, shown, and cleared for a new input. The buttons
    // held as it opens (the confirm that chose the move, and whatever was held with it)
    // are not taken until each is let go.
    void Open(int slot);
    void Close();
    // The battle resumed under the screen: the buttons held then are the press that left
    // the pause screen and whatever was held with it; none is taken until it is let go.
    void Resume();

    int32_t screen = -1;
    std::array<int32_t, 10> highlight = {};
    std::array<SpecialMoveInput, kSpecialMoveInputs> input = {};
    int32_t length = 0;
    int32_t state = 0;  // 0 entering, 1 evaluated, 2 decided
    int32_t resultTimer = 0;
    uint8_t decided = 0;
    uint8_t open = 0;
    int32_t slot = 0;
    int32_t tap = -1;
    uint32_t lastAccepted = 0;
    int32_t holdCount = 0;
    uint32_t lastHeldDirection = 9;
    uint32_t lastHeld = 9;
    int32_t lastTouchedArea = -1;
    int32_t result = -1;
    // Held when the screen opened or the battle resumed under it, and not let go since.
    uint32_t heldSinceEntry = 0;
    std::array<int32_t, 9> effectHandles = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t nextEffect = 0;

private:
    void Reset();
    void HoldOffHeldButtons();
    void Append(int code, int fromPad);
    void ShowArrowEffect(int code);
    void Evaluate();
    void TouchInput();
    void PadInput();
    void StepHighlights();
    void ReleaseParts();
};
