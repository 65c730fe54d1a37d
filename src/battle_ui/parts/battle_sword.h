// Sword techniques of battle command 7: a selection with one button per learned technique,
// and per party slot a charge whose gauge fills 180 frames per level until the chosen
// level is reached.
#pragma once

#include <array>
#include <cstdint>

#include "battle_ui/parts/battle_command_ui.h"

class cBaseTexture;

class cUiFlbBattleMotalSwordSelect {
public:
    class cController : public cBattleCommandViewTapEvent::TapEvent {
    public:
        explicit cController(cUiFlbBattleMotalSwordSelect* owner) : owner(owner) {}
        void OnTapDown(int id) override;
        int OnTapDecide(int id) override;
        cUiFlbBattleMotalSwordSelect* owner;
        uint8_t waiting = 1;
    };

    cUiFlbBattleMotalSwordSelect() = default;
    ~cUiFlbBattleMotalSwordSelect();
    cUiFlbBattleMotalSwordSelect(const cUiFlbBattleMotalSwordSelect&) = delete;
    cUiFlbBattleMotalSwordSelect& operator=(const cUiFlbBattleMotalSwordSelect&) = delete;

    // Its screen under the parent at the anchor, hidden; false when it could not be made.
    bool Create(int parent, const char* anchor);
    // A remembered cursor outside the learned techniques selects the first.
    void SetUp(int slot, int count, int cursor);
    void Open();
    void Close();
    // -1 while waiting, else the chosen technique.
    int GetChoice() const;
    void SetPaused(bool on);
    // The screen with its button effects destroyed.
    void Destroy();

    // The layout position of a technique (mirrored in the mirrored command layout).
    static int PositionOf(int technique);

    uint8_t count = 0xFF;
    int32_t screen = -1;
    std::array<int32_t, 8> taps = {-1, -1, -1, -1, -1, -1, -1, -1};
    std::array<int32_t, 8> effects = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t cursor = -1;
    int32_t slot = -1;
    cController controller{this};
    cBattleCommandUi* view = nullptr;
    uint8_t open = 0;

private:
    void Build();
    void ClearButtons();
};

class cUiFlbBattleMotalSwordWait {
public:
    explicit cUiFlbBattleMotalSwordWait(bool newLayout) : newLayout(newLayout) {}
    ~cUiFlbBattleMotalSwordWait();
    cUiFlbBattleMotalSwordWait(const cUiFlbBattleMotalSwordWait&) = delete;
    cUiFlbBattleMotalSwordWait& operator=(const cUiFlbBattleMotalSwordWait&) = delete;

    // The charge screens under the parent at the anchor; false when the gauge is missing.
    bool Open(int parent, const char* anchor);
    // The technique's level is the charge's maximum level plus one.
    void SetUp(int slot, int technique);
    void Start();
    // Per frame; 0 when the charge is complete.
    int Step();
    // Hides the charge screen and its effect and destroys its screens.
    void Close();
    void SetPaused(bool on);

    bool newLayout;
    uint8_t active = 0;
    uint8_t maximumLevel = 0xFF;
    int32_t slot = -1;
    int32_t frames = 0;
    int32_t chargeScreen = -1;
    int32_t gaugeScreen = -1;
    int32_t effectScreen = -1;
    int32_t levelsShown = 0;
    cBaseTexture* silver = nullptr;
    cBaseTexture* gold = nullptr;

private:
    void Reset();
    void Update();
    void UpdateGauge();
    void UpdateLevel();
    int ChargeFrames() const { return (maximumLevel + 1) * 180; }
};
