// The monster library's detail page: one defeated monster's picture on its background,
// name and list number, defeat count and eleven numbers of its monster record, four
// items, three element lists, two flags and a status list. The contents scroll by touch
// or keys; arrows, shoulder keys and a flick of the name plate step to the previous or
// next defeated entry of the list; the one entry with two forms has form arrows.
#pragma once

#include <cstdint>

#include "ui/parts.h"
#include "ui/tap_screen.h"

class cBaseTexture;
class cMonsterList;

// What the page reads of a monster: its record in the ROM image (32 bytes at 0x087379A6 +
// 32 x number) and its item quadruple (4 bytes at 0x0871BB9C + 4 x number), with the
// page's corrections of the items.
struct MonsterDetailRecord {
    int level = 0;
    int hp = 0, mp = 0;
    int word12 = 0, word14 = 0;
    int byte1 = 0, byte3 = 0, byte4 = 0, byte5 = 0, byte6 = 0, byte7 = 0;
    int items[4] = {255, 255, 255, 255};
    int elementsA = 0, elementsB = 0, elementsC = 0;
    int flagMask = 0;
    int statusMask = 0;
    int defeatCount = 0;
    bool twoForms = false, sharedPicture = false, unknown = false, elementsUnknown = false, mirrored = false;
};

MonsterDetailRecord MenuMonsterReadDetail(int monster);

// The message ids the page shows (0 none: hidden). Numbers hold the twelve values in
// their order, -1 for the unknown text.
struct MonsterDetailTexts {
    static constexpr int kNumbers = 12;
    static constexpr int kUnknownText = 2515;
    static constexpr int kEmptyText = 2497;
    int numbers[kNumbers] = {};
    int items[4] = {};  // message ids (item name or text), 0 hidden
    int elementsB[8] = {}, elementsC[8] = {}, elementsA[8] = {};
    int flags[2] = {};
    int statuses[11] = {};
};

MonsterDetailTexts MenuMonsterDetailTexts(const MonsterDetailRecord& record);

class cMonsterDetail : public CPartsFlick, public cUiFlbFlickControl::cEvent {
public:
    cMonsterDetail() = default;
    ~cMonsterDetail() override;

    void SetList(cMonsterList* grid);
    void Init(int parent);
    void Load();
    void Update() override;
    void HandleTap(int screen, int tapId);
    void StopOnPress(int screen, int tapId);
    void Hide();
    void Release();
    void ChangeForm(int delta);
    void ScrollContents();

    void OnFlickPage(int direction) override;
    bool OnFlickSettle(int direction) override;
    void OnFlickBegin() override;
    void OnFlickEnd() override;

    void ReadMonsterData(int number);
    void LoadBackground();
    void LoadPicture();
    void ShowNamePlate();
    void ShowTexts();
    void UpdateArrows();

    uint8_t bound = 0;
    cMonsterList* grid = nullptr;
    int32_t root = -1, contents = -1, picture = -1, background = -1, namePlate = -1, marker = -1;
    int32_t arrows[4] = {-1, -1, -1, -1};
    int32_t previousMonsterTap = -1, nextMonsterTap = -1, previousFormTap = -1, nextFormTap = -1;
    cBaseTexture* backgrounds[2] = {};
    cBaseTexture* pictures[2] = {};
    int32_t nextBackground = 0, nextPicture = 0;
    float scrollBarRatio = 1.0f;
    MonsterDetailRecord record;
    MonsterDetailTexts texts;
    int32_t listPosition = 0, monster = 0, form = 0;
    int32_t plateEvent = 0, flickDirection = 0;
    // Where the picture was last placed (x, y) and its horizontal scale.
    int32_t pictureX = 0, pictureY = 0;
    int32_t pictureScale = 1;
    uint8_t pictureShown = 0;
    int32_t markerPlace = -1;

private:
    void ShowGroup(const char* format, int firstInstance, const int* ids, int n);
};
