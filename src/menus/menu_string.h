// The menus' handheld-style text layer (`cMenuString`): a 0x5400-byte tile buffer that
// three text drawers render into, uploaded into a character block of emulated video
// memory on the next VBlank and shown through a screen-block map. Every field menu
// carries one; `cMenuStringUse` is the base of the per-menu providers.
//
// The text and font blocks are data of the original program that no document gives:
// they come in through MenuSetTextBlocks, which checks them; until then nothing is drawn.
#pragma once

#include <cstdint>

#include "menus/text_drawer.h"
#include "menus/vblank_tasks.h"

class MenuGameData;

inline constexpr uint32_t kMenuTextBufferSize = 0x5400;

// Registers the text and font blocks of the three drawers: the first text block (drawers
// 1 and 3), the second (drawer 2), the 8-pixel font (drawer 1), the 12-pixel font (drawer
// 2) and the 6-pixel advance font (drawer 3). Each block is checked: a 4-byte prefix,
// then "TEXT" or "FONT"; a font's glyph height byte (8, 12, 8) follows its magic. All
// five are taken or none (answers false, with a message); the blocks stay the caller's.
bool MenuSetTextBlocks(const uint8_t* text1, uint32_t text1Size, const uint8_t* text2, uint32_t text2Size,
                       const uint8_t* font8, uint32_t font8Size, const uint8_t* font12, uint32_t font12Size,
                       const uint8_t* font6, uint32_t font6Size);
bool MenuTextBlocksRegistered();

// The six equipment-row labels of the status and party pages (hands, head, body, two
// accessories) are message ids the original program holds and no document gives. They
// come in here, six at once (answers false for another count); until then the rows show
// the item names without labels. (null, 0) forgets them.
bool MenuSetEquipmentRowLabels(const uint16_t* ids, int count);

// The registered blocks ({null, 0} when none).
enum MenuTextBlockId : int { kMenuFirstText, kMenuSecondText, kMenuFont8, kMenuFont12, kMenuFont6 };
struct MenuTextBlock {
    const uint8_t* data;
    uint32_t size;
};
MenuTextBlock MenuGetTextBlock(int id);

class cMenuString {
public:
    cMenuString();
    virtual ~cMenuString() = default;

    void Init(uint8_t* tiles, int screenBlock, int characterBlock);
    void SetCanvas(uint8_t* tiles, int width, int rows);
    // Background palette 15 of a 512-byte palette copy: the text colour and the frame
    // colours of the text windows.
    void SetWindowColors(uint8_t* palette);
    void FlushUpload(cTaskList* tasks);
    void MarkForUpload() { uploadPending_ = 1; }
    void DrawCharacterName(int entry, int x, int y);
    void DrawCharacterNameColoured(int entry, int x, int y);
    void DrawCommand(int entry, int command, bool asIs, int x, int y);
    void DrawCommandList(int entry, int x, int y);

    // Labels in the label colours, values at the fixed advance of the number drawer
    // (greyed for a knocked-out character).
    void DrawGold(int x, int y);
    void DrawSteps(int x, int y);
    void DrawLocationName(int x, int y);
    // With countdown timer 0 running (and not `plain`), its minutes and seconds instead.
    void DrawTime(int hours, int minutes, int x, int y, bool plain);
    void DrawPlayTime(int x, int y, bool plain);
    void DrawSavedPlayTime(int x, int y, bool plain);
    void DrawCharacterCondition(int entry, int x, int y, bool showKnockedOut);
    void DrawCharacterNumbers(int entry, int x, int y);
    void DrawCharacterSummary(int entry, int nameX, int nameY, int numbersX, int numbersY);
    // Nine labels whose message ids lead nine 12-byte rows of `table`.
    void DrawStatLabels(const uint8_t* table, int x, int y);
    void DrawStatValues(int entry, int x, int y);
    void DrawStatList(const uint8_t* table, int labelX, int labelY, int entry, int valueX, int valueY);
    // The same with the nine labels taken from a menu's parameter tree: the children of the
    // first child of its fifth top-level node (no labels when the tree has none).
    void DrawStatTable(const struct MenuParamNode* root, int entry, int labelX, int labelY, int valueX, int valueY);
    // Label 84 and the experience (7 digits) 100 pixels right; 8 lower label 85 and the
    // points to the next level.
    void DrawExperience(int entry, int x, int y);
    // Message 61 at (x + 18, y + 48) and (x + 18, y + 64): the 8-pixel font in other
    // languages, else the 6-pixel one.
    void DrawStatRowMarks(int x, int y);
    // Six equipment rows 10 pixels apart: the row label in the label colour and, 52 pixels
    // right, the item's name when the slot holds one; a seventh row (label 211 and the
    // name) for an attached phantom beast.
    void DrawEquipmentBlock(int entry, int x, int y);

    const cDma32CpyTask& UploadTask() const { return upload_; }

protected:
    cDma32CpyTask upload_;
    cTDMsgMng drawer1_;  // 8-pixel font
    cTDMsgMng drawer2_;  // 12-pixel font
    cTDMsgMng drawer3_;  // 8-pixel glyphs, 6-pixel advance
    uint8_t* tiles_ = nullptr;
    uint16_t size_ = 0;
    uint8_t uploadPending_ = 0;
    MenuGameData* data_ = nullptr;

private:
    void DrawLabel(int id, int x, int y);
    // The separators come from the label drawer in other languages.
    void DrawSeparator(int id, int x, int y);
    void DrawValue(uint32_t value, int x, int y, int digits, bool zeroPad = false);
};

class cMenuStringUse : public cMenuString {};

struct MenuParamNode;

// The main menu's string provider.
class cMenuStringMain : public cMenuStringUse {
public:
    static constexpr int kCommands = 9;

    // The command labels (the ids of the list's nine nodes), location, steps, money, play
    // time and the party's summaries.
    void DrawMainScreen(const MenuParamNode* commands);
    using cMenuString::DrawCommandList;
    // The nine labels at x 168, 8 pixels apart; the last greyed unless the request allows
    // saving.
    void DrawCommandList(const MenuParamNode* commands);
    void DrawPartySummaries();
    void DrawTwoSummaries(int a, int b);

private:
    void DrawSummary(int position);
};
