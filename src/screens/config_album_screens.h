// The remaining field-menu screens: the configuration screen with its help line, the two
// bestiary screens, the summon screen, the event album screen and the colosseum's
// challenger screen.
#pragma once

#include <cstdint>

#include "ui/list_screen.h"

class MenuGameData;
class cBaseTexture;
class cTapGroupTable;
class cUiFlbCommonEventAlbum;

class cUiFlbFieldMenuConfig : public cUiFlbListBase {
public:
    // The list's update, then the linked screen placed at the list's scroll offset.
    void Update() override;
    void SetUpLinkedList(int linked, int parent, const char* listArea, int listScreen, const char* area,
                         int barOwner, const char* barImage, const char* barArea, int visibleRows,
                         int visibleColumns, int rows, int columns);
    // Shows the help line of option 0-63 (the group's label set only when it changes);
    // answers the first option of the group, -1 above 63.
    int ShowHelpForOption(int option);
    // The help of a list row from the configuration bytes (rows 0-14).
    void ShowHelpForRow(const uint8_t* bytes, int row);

    int32_t word = 0;
    int32_t linkedHandle = -1;

private:
    void ShowHelpLabel(const char* label);

    char shownLabel_[32] = {};
};

// The bestiary screens are driven wholly through the manager's instance operations.
class cUiFlbFieldMenuMonsterList : public cUiFlbTapBase {
public:
    int32_t ownHandle = -1;
};
class cUiFlbFieldMenuMonsterContents : public cUiFlbTapBase {
public:
    int32_t ownHandle = -1;
};

class cUiFlbFieldMenuPhantomBeast : public cUiFlbTapBase {
public:
    void HideDetail();
    // The summon's MP cost under the computed stats' cost flags.
    static int GetMpCost(int order);
    void ShowSummary(int order);
    void ShowLearnList(MenuGameData* data, int order, int character);

    int32_t ownHandle = -1;
};

class cUiFlbFieldMenuEventAlbum : public cUiFlbTapBase {
public:
    class cTapListener {
    public:
        virtual ~cTapListener() = default;
        virtual void OnTapDown(int index) = 0;
        virtual void OnTapUp(int index) = 0;
        virtual void OnTapDecide(int index) = 0;
        virtual void OnTapExtra(int index) = 0;
        virtual void OnTapCancel(int index) = 0;
    };

    void Init(int ownHandle);
    void SetUpList(int visibleRows, int visibleColumns, int rows, int columns);
    void SetBackEnabled(int index, bool on);
    bool IsBackEnabled(int index) const;
    void ShowPage(int number, const char* title, const char* content, cBaseTexture* picture);
    virtual void Release();

    void OnTapDown(int id) override;
    void OnTapUp(int id) override;
    void OnTapDecide(int id) override;
    void OnTapExtra(int id) override;
    void OnTapCancel(int id) override;

    cUiFlbCommonEventAlbum* List() const { return list_; }

    cTapListener* listener = nullptr;

private:
    int IndexOf(int id) const { return id == backTap_ && id >= 0 ? 0 : -1; }

    int32_t own_ = -1;
    int32_t background_ = -1;
    int32_t listHandle_ = 0;
    int32_t backTap_ = -1;  // never registered
    cUiFlbCommonEventAlbum* list_ = nullptr;
    int32_t lastDecided_ = 0;
};

class cUiFlbFieldMenuSelectChallenger : public cUiFlbTapBase {
public:
    class cTapListener {
    public:
        virtual ~cTapListener() = default;
        virtual void OnTapDown(int index) = 0;
        virtual void OnTapUp(int index) = 0;
        virtual void OnTapDecide(int tapId, int index) = 0;
        virtual void OnTapExtra(int index) = 0;
        virtual void OnTapCancel(int index) = 0;
    };
    static constexpr int kEntries = 4;

    void Init(int ownHandle);
    // A character (record entry) or -1 for none.
    void SetEntry(int entry, int character);
    void SetEntries(const int characters[kEntries]);
    void SetLeftCharacter(int character);
    void SetRightCharacter(int character);
    void SetMonster(int monster);
    void SetPrizeLabels(int item, int prize);
    void SelectEntry(int entry);
    virtual void Release();

    void OnTapDown(int id) override;
    void OnTapUp(int id) override;
    void OnTapDecide(int id) override;
    void OnTapExtra(int id) override;
    void OnTapCancel(int id) override;

    int TapId(int entry) const { return entry >= 0 && entry < kEntries ? taps_[entry] : -1; }
    int Selected() const { return selected_; }
    int Filled() const { return filled_; }
    int Panel() const { return panel_; }

    cTapListener* listener = nullptr;

private:
    int IndexOf(int id) const;
    void SetCharacterPicture(int character, const char* instance, bool mirrored, const char* nameInstance);
    static bool OnGroup(int32_t user, int code, int index, int screen, int tapId);

    int32_t own_ = -1;
    int32_t panel_ = -1;
    int32_t background_ = -1;
    int32_t effects_[kEntries] = {-1, -1, -1, -1};
    int32_t taps_[kEntries] = {-1, -1, -1, -1};
    int32_t selected_ = 0;
    int32_t lastDecided_ = 0;
    int32_t filled_ = 0;
    cTapGroupTable* group_ = nullptr;
};
