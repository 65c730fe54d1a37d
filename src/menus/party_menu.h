// The touch party menu (menu ids 16 and 17): the characters with the group are chips that
// the player drags (touch) or carries (keys) onto the places of up to three parties of
// four, or, in the order mode, onto twelve ordered places. The menu refuses to leave with
// an empty party, writes the parties back into the party bytes (or the order into the
// result words), and can visit the status menu and come back with everything as it was.
#pragma once

#include <cstdint>

#include "menus/character_panel.h"
#include "menus/menu_base.h"
#include "menus/party_menu_hh.h"
#include "ui/tap_group.h"

class MenuGameData;
class cBaseTexture;
class cPartyMenu;

// The key grid of the party menu: 35 cells in 5 rows of 7. Cells 0-13 are the pool
// cells (cell a is the home of pool character a), 14-27 the place cells (two rows of 7),
// 28 the OK tap, 29-34 nothing. A cell's entry is the chip (or button) standing in it.
class cTapGroupParty : public cTapGroupTable {
public:
    static constexpr int kCells = 35;
    static constexpr int kPoolCells = 14;
    static constexpr int kFirstPlaceCell = 14;
    static constexpr int kPlaceCells = 14;
    static constexpr int kOkCell = 28;

    explicit cTapGroupParty(cPartyMenu* owner);

    // Entries from the menu's chips: a placed character in its place cell, the others in
    // their pool cells; the OK tap in cell 28.
    void Fill();

    bool Update() override;
    // The nearest occupied cell of `cell`; a pool cell shows its character's chip cursor.
    void SetCursor(int cell) override;
    virtual void UpdateCarrying();

    // After a placement: pool character a into a party place (party, position) or an
    // order place (place, -1), or back to its own pool cell (-1, -1). An occupant of the
    // target goes back to its pool cell when a came from the pool, or changes cells with
    // a when a came from a place.
    void MoveCharacter(int a, int place, int position);

    // Pool index in a cell, -1 for none.
    int CharacterInCell(int cell) const;
    // The cell that holds pool character a, -1 when none does.
    int CellOfCharacter(int a) const;
    // Position of the instance a cell stands for (false when it has none).
    bool CellPosition(int cell, int* x, int* y) const;
    int NearestOccupied(int cell) const;
    // Where a carried character enters the place area from the pool.
    int FirstTarget(int a) const;
    bool IsValidPlaceCell(int cell) const;

    static int PartyCell(int party, int position) { return 14 + 7 * (position / 2) + 2 * party + position % 2; }
    static int OrderCell(int place) { return place < 6 ? 14 + place : 15 + place; }

    cPartyMenu* menu;
    int8_t poolCellMap[kPoolCells];   // pool index whose chip is in pool cell a, -1 empty
    int8_t placeCellMap[kPlaceCells];  // pool index in place cell 14 + k, -1 empty
    int32_t pendingCursor = -1;

private:
    // A place cell's (party, position), or (order place, -1); false for no place.
    bool PlaceOfCell(int cell, int* place, int* position) const;
    // Moves by `delta` over whole rows until a selectable cell, jumping on entering
    // another area; false (cursor kept) when none is found.
    bool StepRows(int delta);
    bool StepColumns(int delta);
    int CarryStep(int cell, int delta, bool rows) const;
    void SetEntry(int cell, const UiTapGroupEntry& entry);
};

// What the runner hands every step.
struct PartyRunRecord {
    uint8_t reserved[128] = {};
    uint8_t flag = 0;
    const void* params = nullptr;
    uint8_t zero = 0;
    uint32_t tail = 0;
};

class cPartyMenu : public cGradation, public cBackButton, public cMenuStringParty {
public:
    static constexpr int kPool = 14;
    static constexpr int kPlaces = 14;
    static constexpr int kUsedPlaces = 12;
    static constexpr int kOrderMode = 3;
    static constexpr uint8_t kNone = 255;

    // Exit words: bit 15 leaves at the end of the frame, bits 0-6 the next menu id.
    static constexpr uint16_t kExitLeave = 0x8000;
    static constexpr uint16_t kExitStatus = 0x8006;

    // Tap groups: the tutorial's button, the status button, the key grid.
    static constexpr int kTutorialGroup = 0;
    static constexpr int kStatusGroup = 1;
    static constexpr int kGridGroup = 2;

    // Bits 0-6 the mode (0-2: one to three parties, 3 the order mode); bit 7 starts
    // every character unplaced.
    explicit cPartyMenu(uint32_t argument);
    ~cPartyMenu() override;

    uint32_t Step(const PartyRunRecord& record);

    // 0 when the parties may be kept, 5 when not.
    int Check() const;
    // Pool index of a character, -1 when it is not in the pool.
    int PoolIndexOf(int character) const;
    // The place holding pool character i, -1 when none.
    int PlaceOf(int i) const;
    bool IsLocked(int character) const {
        return character >= 0 && character < 15 && (lockedMask >> character & 1) != 0;
    }
    // Shows pool character i in the status panel, the face and its chip cursor.
    void ShowCharacter(int i);
    void HideChipCursors();
    // Touch or key pick-up of pool character i: it leaves its place unless locked there.
    void PickUp(int i);
    // The drop of the character being moved at the place its chip overlaps most nearly.
    void Drop();
    // Chip i anchored at a place (its board's instance) or, for -1, at its pool instance.
    void AnchorChip(int i, int place);
    void SetChipRest(int i);
    // The screen and instance that stand for a place.
    bool PlaceInstance(int place, int* screen, const char** instance) const;
    // The priority base every screen of the menu is above.
    static uint32_t Base();

    // The kept menu: waiting for the status menu to come back (null otherwise).
    static cPartyMenu* KeptMenu();
    // Deletes a kept menu (for a fresh start).
    static void ResetKeptMenu();

    MenuGameData* gameData = nullptr;
    uint8_t mode = 0;
    uint8_t pool[kPool];
    uint8_t places[kPlaces];
    uint8_t poolCount = 0;
    uint8_t savedPartyBytes[kPool];
    uint16_t lockedMask = 0;

    int32_t mainScreen = -1;
    int32_t backgroundScreen = -1;
    int32_t boardScreens[3] = {-1, -1, -1};  // the order board in mode 3 is boardScreens[0]
    int32_t statusPanel = -1;
    int32_t bottomPanel = -1;
    int32_t chipScreens[kPool];
    int32_t chipTaps[kPool];
    int32_t chipCursors[kPool];
    int32_t okEffect = -1;
    int32_t okTap = -1;
    int32_t statusEffect = -1;
    int32_t statusTap = -1;
    int32_t tutorialScreen = -1;
    int32_t tutorialButton = -1;
    int32_t tutorialTap = -1;

    int32_t dragStartX = 0;
    int32_t dragStartY = 0;
    int32_t dragged = -1;  // pool index of the chip being moved
    int32_t origin = -1;   // the place it came from
    cBaseTexture* smallPictures[kPool] = {};
    cBaseTexture* faces[kPool] = {};
    cBaseTexture* tutorialPictures[2] = {};
    uint8_t warningShown = 0;
    uint8_t orderMode = 0;
    uint8_t shownCharacter = kNone;
    uint8_t groupSwitchLock = 0;
    cCommonMenu characterPanel;
    cTapGroupParty* partyGroup = nullptr;
    uint8_t keyHolding = 0;
    uint8_t screensBuilt = 0;
    uint8_t screenFailed = 0;  // the main screen could not be made: nothing is written back

private:
    void Start();
    void Load();
    void LoadPictures();
    void CreateScreens();
    void DestroyScreens();
    void WriteBack();
    void HideForStatus();
    void Resume();
    void QueueRegisters();
    void ShowTitle(bool warning);
    void SetAppTapsEnabled(bool on);
    void ReadInput();
    void OnTutorialTap();
    void DragByTouch(uint32_t event, int screen, int tap);
    void CancelCarry();
    int TitleId() const;
    int WarningId() const;
};

extern "C" uint32_t MenuRunParty(uint32_t word);
