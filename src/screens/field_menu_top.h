// The screens of the main field menu's first page: the top screen that holds the page,
// the scrolling command list that carries a linked screen with its scroll, and the row of
// party faces packed from the left.
#pragma once

#include <cstdint>

#include "ui/list_screen.h"
#include "ui/tap_screen.h"

class cUiFlbCommonFieldMenuTop : public cUiFlbTapBase {
public:
    static constexpr int kScreenId = 90;
};

class cUiFlbCommonFieldMenuCommand : public cUiFlbListBase {
public:
    static constexpr int kScreenId = 91;

    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override;
    // While the list moves, the linked screen follows the flick part's scroll offset.
    void Update() override;
    // A scroll set directly (a remembered position, a row brought into view) takes the
    // linked screen along at once.
    void SetScrollPos(int row, int column) override;
    void SetUpLinkedList(int linkedHandle, const UiCommonListSetup& setup);

    bool moving = false;
    int32_t linkedHandle = -1;

private:
    static void OnScroll(bool atRest, int32_t user);
    // The linked screen, when it exists, at the flick part's scroll offset.
    void PlaceLinked();
};

class cUiFlbFieldMenuFace : public cUiFlbTapBase {
public:
    static constexpr int kScreenId = 92;
    static constexpr int kButtons = 4;
    static constexpr int kEffectScreenId = 184;
    // Characters of this actor id and above are guests.
    static constexpr int kFirstGuestActor = 14;

    virtual void Release();

    void Init(int ownHandle);
    void Refresh(bool includeGuests);
    int CountShown(bool includeGuests) const;
    // The party position shown on the button of a tap id, -1 when no button has it.
    int GetPartyPosition(int tapId) const;
    // The tap id of a button, -1 outside 0-3.
    int GetTapId(int button) const;

    int32_t ownHandle = -1;
    int32_t taps[kButtons] = {-1, -1, -1, -1};
    int32_t effects[kButtons] = {-1, -1, -1, -1};
    int32_t positions[kButtons] = {255, 255, 255, 255};

private:
    // The characters that get a button, by party position (255: none).
    static void ShownMembers(bool includeGuests, uint8_t out[kButtons]);
};
