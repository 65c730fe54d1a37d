// The special menu drawn the handheld way: one party member's abilities. A phantom beast
// is attached or removed, field magic is cast on one or all members, five learned-ability
// lists are browsed, and a technique is handed to the name-entry menu. While the menu is
// open, character 12's learning table holds the spells the whole party has learned.
#pragma once

#include <cstdint>

#include "menus/handheld_menu.h"
#include "menus/special_menu_texts.h"
#include "menus/vblank_tasks.h"

struct MenuParamNode;

// The texts of the handheld special menu: the text layer (the menu's text tile buffer)
// and the header and help canvas in video memory (0x06004000: header y 0-55, help line
// y 56, cost line y 66). A routine that draws on the canvas selects the text layer again
// before it returns. The magic order is the touch menu's member, built with gaps.
class cMenuStringSpecialHh : public cMenuStringSpecial {
public:
    static constexpr uint32_t kHeaderCanvas = 0x06004000;

    // The magic order of an option (0-5; any other value orders as 0): three spell groups,
    // each later group starting on a new row after one empty row.
    void BuildSpellOrder(int option);

    void DrawCommandScreen(const MenuParamNode* root, int position);
    void DrawCommandNames(const MenuParamNode* root, int position);
    void DrawHeader(int position);
    void DrawTitle(int message);
    void DrawHelpLine(int message);
    // Message 228 in the label colour and the cost in three blank-padded digits.
    void DrawMpCost(int cost);

    void DrawBeastListScreen(int position, int cursor, int top, uint32_t mask);
    void DrawBeastNames(int top, uint32_t mask);
    // The help line and summon cost of list place `cursor` (the stats computed last).
    void DrawBeastHelp(int cursor);
    void DrawBeastScrollRow(int top, int direction, uint32_t mask, int cursor);
    void DrawBeastDetailHelp(int position, int beast, int row);
    void DrawBeastTaken(int character);

    void DrawMagicScreen(int position, int cursor, int top);
    void DrawMagicNames(int position, int top);
    // The help line and cost of the spell at list place `cursor` (the stats computed last).
    void DrawMagicHelp(int position, int cursor);
    void DrawMagicScrollRow(int position, int top, int direction, int cursor);

    void DrawTargetScreen(int position, int spell);
    // The party members' summaries of the target screen: party position `count` (0-3),
    // or all four for 4.
    void DrawTargetPanels(int count);
    // Clears the text of party position `position`'s summary: tiles 6-18 of text rows
    // 5p to 5p + 4.
    void ClearTargetPanel(int position);

    // The five ability lists (states 4-8): title, names and the help line of `cursor`.
    void DrawAbilityScreen(int state, int position, int cursor, int top);
    void DrawAbilityNames(int state, int top);
    void DrawAbilityHelp(int state, int cursor);
    void DrawAbilityRow(int state, int top, int direction);

    // The 6-byte stored technique name i (language 0) at (x, y).
    void DrawTechniqueName(int i, int x, int y);
    // The symbols of key sequence i from (x, y): its bytes up to the first 0 or 1, at
    // most 12, each a key glyph.
    void DrawKeySequence(int i, int x, int y);

    int ShownCharacter(int position) const { return PartyMember(position); }

private:
    void SelectHeaderCanvas();
    void SelectMainCanvas();
    void DrawBeastNameAt(int place, int y, uint32_t mask);
    void DrawSpellAt(int member, int place, int y);
    void DrawAbilityName(int state, int n, int y);
};

enum SpecialHhState : uint16_t {
    kSpecialHhCommands = 1,
    kSpecialHhBeasts = 2,
    kSpecialHhMagic = 3,
    kSpecialHhCommand7 = 4,
    kSpecialHhCommand10 = 5,
    kSpecialHhCommand12 = 6,
    kSpecialHhCommand16 = 7,
    kSpecialHhCommand19 = 8,
    kSpecialHhBeastDetail = 9,
    kSpecialHhTarget = 10,
    kSpecialHhBeastTaken = 11,
    kSpecialHhScroll = 12,
    kSpecialHhLeaveAll = 0x8000,
    kSpecialHhToMain = 0x8001,
    kSpecialHhToNameEntry = 0x800F,
};

// A list's shape (states 2-8).
struct SpecialHhListGeometry {
    int entries;  // cursor positions
    int columns;
    int visibleRows;
};
const SpecialHhListGeometry* SpecialHhGeometryOf(int state);

class cSpecialMenuHh : public cHandheldMenu {
public:
    static constexpr int kStates = 13;
    static constexpr int kPooledCharacter = 12;
    static constexpr int kSpells = 62;

    // The parameter tree: the command node's seven children name the commands.
    static const MenuParamNode* DefaultParams();

    // The low byte of the request word is the party position.
    explicit cSpecialMenuHh(uint32_t word);
    ~cSpecialMenuHh() override;

    int CommandCursor() const { return rowCursor; }
    int ShownCharacter() const;
    // Bit n for every owned phantom beast 0-31 that any of characters 0-13 has attached.
    uint32_t EquippedBeastMask() const;
    // Whether a field spell acts on a character (255: never).
    bool CanSpellAffect(int spell, int character) const;

    cReg16SetTask::Record windowRecords[6] = {};
    cReg16SetTask windowTask;
    cDma32CpyTask scrollCopyTask;
    cDma32CpyTask headerCopyTask;
    cDma32CpyTask helpCopyTask;
    uint16_t selectedEntry = 255;
    uint16_t shownTop = 0;
    uint16_t targetTop = 0;
    uint16_t listCursor = 0;
    uint16_t scrollReturnState = 255;
    uint8_t scrollPhase = 0;
    uint8_t allTargets = 0;
    uint8_t partyPosition = 0;
    uint8_t panelsDirty = 0;
    uint32_t equippedMask = 0;
    cMenuStringSpecialHh strings;

protected:
    void Start() override;
    void RunState(const MenuKeys& keys) override;
    void Cleanup() override;

private:
    using Handler = uint16_t (cSpecialMenuHh::*)(const MenuKeys&);
    static const Handler* StateTable();

    uint16_t OnCommandList(const MenuKeys& keys);
    uint16_t OnBeastList(const MenuKeys& keys);
    uint16_t OnMagicList(const MenuKeys& keys);
    uint16_t OnAbilityList(const MenuKeys& keys);
    uint16_t OnCommand7List(const MenuKeys& keys) { return OnAbilityList(keys); }
    uint16_t OnCommand10List(const MenuKeys& keys) { return OnAbilityList(keys); }
    uint16_t OnCommand12List(const MenuKeys& keys) { return OnAbilityList(keys); }
    uint16_t OnCommand16List(const MenuKeys& keys) { return OnAbilityList(keys); }
    uint16_t OnCommand19List(const MenuKeys& keys) { return OnAbilityList(keys); }
    uint16_t OnBeastDetail(const MenuKeys& keys);
    uint16_t OnTargetSelect(const MenuKeys& keys);
    uint16_t OnBeastTaken(const MenuKeys& keys);
    uint16_t OnListScroll(const MenuKeys& keys);

    // First frame: video memory, objects and the magic order; then the texts, the pooled
    // spells and the tasks. Leave undoes what the menu changed.
    void SetUp();
    void SetUpText();
    void Leave();
    void ShowCommandScreen();
    void ShowCharacterSprite(bool immediate);
    void ShowList(int screen);
    void EndListFrame(int screen, uint16_t next);
    void ShowBeastDetail();
    void ShowTargetScreen();
    void ShowBeastTaken();
    void ShowScrollRow();
    void ShowPartySprites(bool immediate);
    void UpdateFrame();
    void SetListWindow(bool on);
    void UpdateScrollArrows(int top, int state);
    void SetUpTextMap();
    void ClearHeaderCanvas();
    void ClearTextBuffer();
    void ComposeWindowFrame();
    void ChangeMember(int direction);
    bool MemberQualifies(int position) const;
    uint16_t BackToCommands();
    void StoreCommandCursor();
    void StoreMagicCursor();
    // Cursor keys and paging of a list; answers the next state.
    uint16_t BrowseList(const MenuKeys& keys, int state);
    uint16_t BrowseGrid(const MenuKeys& keys, int state);
    uint16_t BrowseCommand10(const MenuKeys& keys);
    void PlaceListCursor(int state, int top);
    void DrawListHelp(int state);
    int CursorSpell() const;
    int ListBeast(int place) const;
};

extern "C" uint32_t MenuRunSpecialHh(uint32_t word);
