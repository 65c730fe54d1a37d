// Two flick-paged pages of the character information: the equipment page with six
// equipment places (name, highlight, finger cursor and release flash each) that reports
// taps to a listener of its owning screen, and the page with a large face and a status
// block.
#pragma once

#include <cstdint>

#include "ui/tap_screen.h"

class cBaseTexture;
class cUiFlbCommonStatus;

class cUiFlbCommonCharaInfoEqu : public cUiFlbFlickControl {
public:
    static constexpr int kScreenId = 52;
    static constexpr int kPlaces = 6;
    static constexpr int kFingerScreenId = 216;
    static constexpr int kFlashScreenId = 222;
    static constexpr int kHighlightScreenId = 185;
    static constexpr int kPlaceGroup = 1;  // pad group of the six places
    static constexpr int kListGroup = 2;   // the owner's item list

    class cEventListener {
    public:
        virtual ~cEventListener() = default;
        // Place -1: a tap that is none of the six.
        virtual void PlacePressed(int) {}
        virtual void PlaceReleased(int) {}
        virtual void PlaceDecided(int) {}
        virtual void FlashFinished() {}
    };

    void Update() override;
    void OnTapDown(int id) override;
    void OnTapUp(int id) override;
    void OnTapDecide(int id) override;
    virtual void RemoveTaps();

    void Create(int screenHandle);
    void SetPlaceName(int place, const char* label);
    void SetPlaceNameVisible(int place, bool on);
    void Select(int place);
    void SetSlotMode(int mode);
    void PlayFlash();
    void SetRestricted(int mode);
    void DisableTaps();
    void EnableTaps();
    void HideCursorsForPad();
    void SetScissor(int ownerA, const char* instanceA, int ownerB, const char* instanceB);

    int32_t placeParent = -1;
    int32_t taps[kPlaces] = {-1, -1, -1, -1, -1, -1};
    int32_t highlights[kPlaces] = {-1, -1, -1, -1, -1, -1};
    int32_t fingers[kPlaces] = {-1, -1, -1, -1, -1, -1};
    int32_t flashes[kPlaces] = {-1, -1, -1, -1, -1, -1};
    int32_t currentPlace = 0;
    int32_t slotMode = 0;
    uint8_t flashRunning = 0;
    int32_t restricted = 0;
    cEventListener* listener = nullptr;  // not owned

private:
    int PlaceOfTap(int id) const;
    // In restricted mode 1 the hands, head and body take no taps: a tap there moves to
    // an accessory or does nothing, and the listener hears nothing. True when it did so.
    bool Restricted(int place, bool down);
    void ShowPlace(int place, bool on);
    static bool PadCallback(int32_t user, int code, int index, int screen, int tapId);
};

class cUiFlbCommonCharaInfoSpecial : public cUiFlbFlickControl {
public:
    static constexpr int kScreenId = 53;

    void Create(int screenHandle);
    void SetFace(cBaseTexture* picture);
    cUiFlbCommonStatus* Status() const;

    int32_t parentHandle = -1;
    int32_t statusHandle = -1;
};
