/*
 * Runs the status menu from its first frame to its exit code, drawing partly on an emulated text
 * layer and partly on touch screens laid over it. MenuRunStatus calls Step until the result's top
 * byte is 2; the first Step builds everything, and later ones run one frame each. Taps and flicks
 * either change the shown party member at once or store a request in auxWord1, which Step reads;
 * its 0x8000 bit means leave. The command page is a second screen that replaces the status page
 * for a while and reports back through flags that are polled every frame. Both pages show the same
 * character record, so a command chosen on one is redrawn on both.
 */
#include "menus/status_menu.h"

#include <cstdio>
#include <cstring>

#include "store/buttons.h"
#include "machine/memory_map.h"
#include "menus/character_panel.h"
#include "menus/handheld_menu.h"
#include "store/menu_game_data.h"
#include "menus/menu_runners.h"
#include "menus/menu_utils.h"
#include "menus/status_menu_hh.h"
#include "render/fade_controls.h"
#include "screens/common_panels.h"
#include "store/rom_views.h"
#include "ui/flb_shape.h"
#include "ui/mes_mgr.h"
#include "ui/tap_group.h"
#include "ui/ui_icons.h"
#include "ui/ui_mgr.h"

namespace {

// The top byte 1 tells the caller to go on; a finished menu answers with 2 there.
constexpr uint32_t kRunning = 0x01000000;
constexpr int kStatusRow = 97;
constexpr int kInfoRow = 262;
constexpr uint32_t kPriority = 0x800000;
constexpr int kCommandCharacterPicture = 12;
constexpr int kHiddenCommand = 18;
constexpr int kLearnedCommand = 19;
// Background palette 15, the text layer's colours.
constexpr uint32_t kTextPaletteOffset = 15 * 32, kTextPaletteBytes = 32;

const cReg16SetTask::Record kStatusRegisters[12] = {
    {0x04000000, 0x3740}, {0x04000008, 0x0F09}, {0x04000010, 0},      {0x04000012, 0},
    {0x04000014, 0},      {0x04000016, 0},      {0x04000050, 0x00C4}, {0x04000054, 0},
    {0x04000048, 0x3F3F}, {0x0400004A, 0x003D}, {0x04000040, 0x0064}, {0x04000044, 0x4898},
};

const char* Label(int id) { return UiMesLabelById(id, 1); }

// Layout instances carry a four-digit suffix, so index 4 gives a name ending in "Ins0004".
std::string Numbered(const char* stem, int n) {
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%s%04d", stem, n);
    return buffer;
}

void SetNumberText(cUiFlbBase* screen, const char* name, uint32_t value) {
    if (screen == nullptr) return;
    char text[16];
    std::snprintf(text, sizeof text, "%u", value);
    screen->SetInstanceText(name, text);
}

}  // namespace

// ---------------------------------------------------------------------------- texts

int cMenuStringStatus::PartyMember(int position) const {
    return data_ != nullptr && position >= 0 && position < 4 ? data_->GetPartyMember(position) : kMenuNoCharacter;
}

// Two commands depend on what the hands hold: command 7 needs bit 0x02 and command 11 bit 0x80 of
// an item whose kind has 1 in its low two bits. One fitting hand is enough. Without a record these
// two are unusable, while the others pass before the record is looked up.
bool cMenuStringStatus::IsCommandUsable(int character, int command) {
    if (command != 7 && command != 11) return true;
    MenuGameData* data = MenuGameData::Get();
    uint8_t* record = data != nullptr ? data->Record(character) : nullptr;
    if (record == nullptr) return false;
    const int bit = command == 7 ? 0x02 : 0x80;
    const MenuCharacterRef member(record);
    for (int hand = 0; hand < 2; ++hand) {
        const int item = member.GetEquip(hand);
        if (item == kMenuEmptyItem) continue;
        const ItemDataRef ref(item);
        if ((ref.GetKind() & 3) == 1 && (ref.GetFlags19() & bit) != 0) return true;
    }
    return false;
}

// Command bytes 22 to 25 of the record go to four texts on the status page (page 0). The command
// page shows the last three, byte 23 in its first slot, which is the same shift that
// CommandPageStep uses when it writes.
void cMenuStringStatus::ShowCommands(cUiFlbBase* screen, int character, int, int page) {
    if (screen == nullptr) return;
    // Hidden up front because the method may return early and empty entries are skipped below;
    // otherwise the previous member's commands would stay visible.
    if (page == 0)
        for (int i = 0; i < 4; ++i) screen->HideInstance(Numbered("MES_LC_h_com_mes_Ins", i).c_str());
    if (character == 13 || character == kMenuNoCharacter || data_ == nullptr) return;
    uint8_t* record = data_->Record(character);
    if (record == nullptr) return;
    for (int i = 0; i < 4; ++i) {
        const int command = record[22 + i];
        // 255 marks an empty entry and bypasses the lookup. The lookup's own answer is tested for
        // 255 again further down.
        const int shown = command == 255 ? 255 : data_->GetEffectiveCommand(character, command);
        std::string name;
        if (page == 0)
            name = Numbered("MES_LC_h_com_mes_Ins", i);
        else if (i >= 1)
            name = Numbered("MES_LC_hcamp_str_table849_Ins", i - 1);
        else
            continue;
        if (shown == 255) {
            // The status page hid its texts above. A slot of the command page that was
            // emptied while the page is open gets the layout's own text back, as the page
            // shows an empty slot when it opens, not the command it held (nor its grey: the
            // new label brings a message in the instance's own colour).
            if (page != 0) screen->SetInstanceLabel(name.c_str(), name.c_str() + FlbMesLabelStart(name.c_str()));
            continue;
        }
        const uint32_t colour = IsCommandUsable(character, shown) ? 0xFFFFFFFFu : kGrey;
        screen->SetInstanceLabel(name.c_str(), Label(MenuCommandNameId(shown)));
        // Set either way: a label that stays the same keeps its message, and with it the
        // grey of the character shown before.
        screen->SetInstanceTextColour(name.c_str(), colour);
        screen->ShowInstance(name.c_str());
    }
}

void cMenuStringStatus::ShowParameters(cUiFlbFieldMenuStatus* screen, int position, bool hideButton) {
    const int member = PartyMember(position);
    uint8_t* record = data_ != nullptr ? data_->Record(member) : nullptr;
    if (screen == nullptr || record == nullptr) return;
    cCommonMenu().MenuFillCharacterPanel(screen->StatusPanel(), member, false);
    if (cUiFlbCommonParameter* parameters = screen->ParameterPanel()) parameters->SetCharacter(member);
    // A 24-bit number stored low byte first: bytes 0x10, 0x27, 0x00 read as 10000.
    SetNumberText(screen, "MES_LC_num_Ins0000", static_cast<uint32_t>(record[17] | record[18] << 8 | record[19] << 16));
    SetNumberText(screen, "MES_LC_num_Ins0001", data_->GetExpToNextLevel(record));
    ShowCommands(screen, member, 4, 0);
    static constexpr int kRowLabels[3] = {6171, 6170, 6182};
    const int id = record[0];
    // Ids up to 12 get three row labels, 13 none and higher ids two; the remaining labels are
    // hidden, since the member shown before may have had more.
    const int rows = id <= 12 ? 3 : id == 13 ? 0 : 2;
    for (int k = 0; k < 3; ++k) {
        const std::string name = Numbered("MES_LC_h_com_mes_Ins", 4 + k);
        if (k < rows) {
            screen->SetInstanceLabel(name.c_str(), Label(kRowLabels[k]));
            screen->ShowInstance(name.c_str());
        } else {
            screen->HideInstance(name.c_str());
        }
    }
    // The command page edits the record of whoever is shown, so its button is offered to the
    // character with graphic 12 alone, and hideButton can withhold it even there.
    const bool button = !hideButton && MenuCharacterRef(record).GetGraphicIndex() == kCommandCharacterPicture;
    for (const char* name : {"MES_CC_hcamp_str_table830_Ins0000", "IMG_Btn_008_Df_Ins0000"}) {
        if (button)
            screen->ShowInstance(name);
        else
            screen->HideInstance(name);
    }
    if (button) {
        // The screen's own enable also puts the pad on the button, so that the confirm
        // reaches it after a member without one took the pad away.
        screen->EnableTap(cUiFlbFieldMenuStatus::kCommandTap);
    } else {
        // The lit button and its effect may still be showing from the previous member, so they are
        // hidden along with the tap.
        screen->HideInstance("COMMON_Common_anime_Btn_008_On_Ins0000");
        UiHideScreen(screen->CommandEffect());
        screen->DisableTap(cUiFlbFieldMenuStatus::kCommandTap);
    }
}

// Draws the title on the text layer when there is an id, then the six equipment names on the
// screen. A missing member still has the old names hidden.
void cMenuStringStatus::ShowEquipment(cUiFlbFieldMenuStatus* screen, int titleId, int position) {
    if (titleId != 0 && MenuTextBlocksRegistered()) {
        drawer1_.SetColor(1);
        drawer1_.SetAlignment(2);
        drawer1_.DrawMessage(titleId, 198, 12);
        // Colour and alignment are drawer state, put back so that later messages are not drawn in
        // the title's style.
        drawer1_.SetAlignment(0);
        drawer1_.SetColor(0);
        MarkForUpload();
    }
    const int member = PartyMember(position);
    uint8_t* record = data_ != nullptr ? data_->Record(member) : nullptr;
    if (screen == nullptr) return;
    for (int k = 0; k < 6; ++k) screen->HideInstance(Numbered("MES_LC_h_itm_mes_Ins", k).c_str());
    if (record == nullptr) return;
    const MenuCharacterRef ref(record);
    int items[6];
    // All six are read before any is shown because a hand's text depends on the other hand. The
    // loop below changes a copy, so items keeps the empty marker and two empty hands both get the
    // name of item 255.
    for (int k = 0; k < 6; ++k) items[k] = ref.GetEquip(k);
    for (int k = 0; k < 6; ++k) {
        int item = items[k];
        // An empty hand names the empty item only when the other hand is empty too.
        if (item == kMenuEmptyItem && k < 2 && items[1 - k] == kMenuEmptyItem) item = 255;
        else if (item == kMenuEmptyItem) continue;
        const std::string name = Numbered("MES_LC_h_itm_mes_Ins", k);
        screen->SetInstanceLabel(name.c_str(), Label(ItemDataRef(item).GetNameMessageId()));
        screen->ShowInstance(name.c_str());
    }
}

// Positions 0 to 2 and the emptying one are offered regardless of the list; the rest need their
// command in it. The pictures and labels of the others are excluded from the page, and the grid
// group is built last, once the offered positions have been added.
void cMenuStringStatus::ShowCommandPage(cUiFlbFieldMenuStatusZire* page, int position, const uint8_t* list, int count) {
    if (page == nullptr) return;
    const int member = PartyMember(position);
    ShowCommands(page, member, 4, 1);
    for (int k = 0; k < cUiFlbFieldMenuStatusZire::kPositions; ++k) {
        const int command = cUiFlbFieldMenuStatusZire::CommandOfPosition(k);
        bool shown = k <= 2 || k == cUiFlbFieldMenuStatusZire::kEmptyPosition;
        for (int i = 0; i < count && !shown && list != nullptr; ++i) shown = list[i] == command;
        const char* label = cUiFlbFieldMenuStatusZire::LabelOfPosition(k);
        if (!shown) {
            page->ExcludeInstance(cUiFlbFieldMenuStatusZire::PictureOfPosition(k));
            page->ExcludeInstance(label);
            continue;
        }
        page->AddCommand(k, command);
        // The emptying position has no command to name and keeps the layout's own text.
        if (command != cUiFlbFieldMenuStatusZire::kNoCommand) page->SetInstanceLabel(label, Label(MenuCommandNameId(command)));
        page->SetInstanceTextColour(label, IsCommandUsable(member, command) ? 0xFFFFFFFFu : kGrey);
    }
    page->BuildGridGroup();
}

// Ten rows of eight pixels from y 8, the last at y 80. A negative first leaves rows blank at the
// top: with -1, list[0] lands on the second row, at y 16.
void cMenuStringStatus::DrawCommandRows(int character, int first, const uint8_t* list, int count) {
    if (list == nullptr) return;
    for (int row = 0; row < 10 && first + row < count; ++row)
        if (first + row >= 0) DrawCommand(character, list[first + row], true, 24, 8 + 8 * row);
    MarkForUpload();
}

// Draws the single row about to scroll into view, in the margin above the ten rows (y 0) or below
// them (y 88).
void cMenuStringStatus::DrawScrollRow(int character, int first, int direction, const uint8_t* list, int count) {
    if (list == nullptr || first < 0 || first >= count) return;
    DrawCommand(character, list[first], true, 24, direction < 1 ? 0 : 88);
    MarkForUpload();
}

// The list is drawn on a canvas of its own when there is one, 12 tiles high: ten rows and a margin
// at either end. The canvas then has to go back to the main one, which the character's own
// commands and later text are drawn on.
void cMenuStringStatus::DrawCommandPage(int character, int first, const uint8_t* list, int count) {
    SetCanvas(listCanvas_ != nullptr ? listCanvas_ : tiles_, 32, 12);
    DrawCommandRows(character, first, list, count);
    SetCanvas(tiles_, 32, 21);
    DrawCommandList(character, 0x88, 0x47);
}

void cMenuStringStatus::DrawScrollPage(int character, int first, int direction, const uint8_t* list, int count) {
    SetCanvas(listCanvas_ != nullptr ? listCanvas_ : tiles_, 32, 12);
    DrawScrollRow(character, first, direction, list, count);
    SetCanvas(tiles_, 32, 21);
    DrawCommandList(character, 0x88, 0x47);
}

// ---------------------------------------------------------------------------- menu

cStatusMenu::cStatusMenu(uint32_t word) : cGradation(0) {
    // Bit 7 asks for the party menu on leaving, the low seven bits give the party position: 0x82
    // opens position 2 and returns there, while 5 opens position 0.
    const int operand = static_cast<int>(word & 0xFF);
    returnToParty = (operand & 0x80) != 0 ? 1 : 0;
    // Only positions 0-3 exist: any other shows the first.
    showIndex = (operand & 0x7F) <= 3 ? (operand & 0x7F) : 0;
    std::memset(mimicCommands, 0xFF, sizeof mimicCommands);
}

cStatusMenu::~cStatusMenu() {
    // Releasing the command page destroys its screen too, so no separate destroy follows as for
    // the other two.
    if (commandObject != nullptr) commandObject->Release();
    commandObject = nullptr;
    if (statusObject != nullptr) {
        // The listener is this menu, so it is detached before the screen is torn down and cannot
        // be called while the menu is going away.
        statusObject->listener = nullptr;
        statusObject->Release();
    }
    if (auto* flick = dynamic_cast<cUiFlbFlickControl*>(UiGetScreen(infoScreen))) flick->listener = nullptr;
    RemoveTouchGuard();
    if (infoScreen >= 0) UiDestroyScreenKeepTextures(infoScreen);
    if (statusScreen >= 0) UiDestroyScreenKeepTextures(statusScreen);
    // These tasks are members of the menu; a list still holding one would be left with a pointer
    // into freed memory.
    textTask.Unlink();
    for (cDma32CpyTask& task : textCopy) task.Unlink();
}

int cStatusMenu::TitleId() const {
    // The title is the id of the fifth top-level node of the menu's parameter tree.
    const auto* top = params != nullptr ? static_cast<const MenuParamNode*>(params->data) : nullptr;
    return top != nullptr ? top[4].id : 0;
}

// Collects the commands the grid may offer: four fixed entries, then those found in the other
// characters' records. ShowCommandPage only asks whether a command is in the list, so the order
// does not matter.
void cStatusMenu::BuildMimicCommands() {
    std::memset(mimicCommands, 0xFF, sizeof mimicCommands);
    static constexpr uint8_t kAlways[4] = {0xFF, 0x00, 0x01, 0x02};
    std::memcpy(mimicCommands, kAlways, sizeof kAlways);
    mimicCommandCount = 4;
    if (gameData == nullptr) return;
    const bool learned19 = gameData->GetLearnedFlagsAt1868() != 0;
    for (int c = 0; c < 14; ++c) {
        const uint8_t* record = gameData->Record(c);
        // The character with id 12 is left out, since his bytes are the ones the page sets and
        // would otherwise feed back into the choice.
        if (record == nullptr || !MenuTestCharacterFlag(c) || record[0] == 12) continue;
        for (int i = 22; i <= 25; ++i) {
            const int command = record[i];
            // 0 to 2 are already in the list, and 3 is not offered through it at all.
            if (command == 255 || command <= 3 || MenuCommandFlag(command) == 0 || command == kHiddenCommand) continue;
            if (command == kLearnedCommand && !learned19) continue;
            bool known = false;
            for (int k = 0; k < mimicCommandCount && !known; ++k) known = mimicCommands[k] == command;
            if (!known && mimicCommandCount < kMimicCapacity) mimicCommands[mimicCommandCount++] = static_cast<uint8_t>(command);
        }
    }
}

// Builds the menu in dependency order: the game data before the command list, the parameter tree
// before the title id, and the screens before the texts and the face. The emulated memory is
// cleared before anything is queued for it.
void cStatusMenu::FirstStep(const StatusRunRecord& record) {
    previousInterrupt = cInterrupt::SetCurrent(this);
    std::memset(EmuMemory::Vram(), 0, 96 * 1024);
    std::memset(EmuMemory::Palette(), 0, 1024);
    uint8_t* tiles = MenuHandheldTextTiles();
    if (tiles != nullptr) std::memset(tiles, 0, kMenuTextBufferSize);
    gameData = MenuGameData::Get();
    params = record.params;
    optionTree = const_cast<MenuParamNode*>(params);
    BuildMimicCommands();
    Init(tiles, 15, 2);
    // The text layer's colours reach palette memory with the start-up registers.
    SetWindowColors(reinterpret_cast<uint8_t*>(palette));
    textCopy[0].Set(EmuMemory::Palette() + kTextPaletteOffset, palette + kTextPaletteOffset / 2, kTextPaletteBytes);

    statusScreen = UiCreateScreen(kStatusRow, -1, nullptr, kPriority);
    statusObject = statusScreen >= 0 ? dynamic_cast<cUiFlbFieldMenuStatus*>(UiGetScreen(statusScreen)) : nullptr;
    if (statusObject != nullptr) {
        infoScreen = UiCreateScreen(kInfoRow, statusScreen, "COMMON_Common_CharaInfo_Status_Ins0000", kPriority + 16);
        statusObject->listener = this;
        // If the information panel could not be made, the status screen itself stands in as the
        // holder of the status panel.
        statusObject->Init(statusScreen, infoScreen >= 0 ? infoScreen : statusScreen);
    }
    ShowParameters(statusObject, showIndex);
    ShowEquipment(statusObject, TitleId(), showIndex);
    state = 1;
    if (statusObject != nullptr) {
        SetTouchGuard(statusScreen, "SCISSOR_Ins0101");
        if (auto* flick = dynamic_cast<cUiFlbFlickControl*>(UiGetScreen(infoScreen))) {
            flick->listener = this;
            // The screen's own taps are registered with the flick control, which covers the same
            // page.
            for (int i = 0; i < cUiFlbFieldMenuStatus::kTaps; ++i) flick->AddGuardedTap(statusScreen, statusObject->TapId(i));
        }
        UiSetScreenScissor(infoScreen, statusScreen, "SCISSOR_Ins0100", statusScreen, "SCISSOR_Ins0101");
        ShowFace();
    }
    regTask.records = kStatusRegisters;
    regTask.count = 12;
    if (!regTask.IsQueued()) tasks.Append(&regTask);
    if (!textCopy[0].IsQueued()) tasks.Append(&textCopy[0]);
    GfxUnfreezeScreen();
    setupDone = 1;
    auxWord1 = kStatusIdle;
    // Without its page nothing could be tapped: leave as the back button would.
    if (MenuScreenFailed(statusScreen, "status")) auxWord1 = kStatusToMain;
}

// Runs one frame, or ends the menu. The first call does the setup and goes straight on into its
// first frame.
uint32_t cStatusMenu::Step(const StatusRunRecord& record) {
    if (setupDone == 0) FirstStep(record);
    AppUpdateKeyRepeat();
    if (auxWord1 == kStatusCommandPage) CommandPageStep();
    // What was drawn on the text layer reaches video memory at the frame's VBlank.
    FlushUpload(&tasks);
    // A tap handled earlier may have asked to leave; the wait is skipped then. The request is
    // tested again below, because the wait itself or the countdown can raise one.
    if ((auxWord1 & 0x8000) == 0) WaitFrame(true);
    const bool expired = MenuGameData::IsTimerExpired(0);
    // An expired countdown overrides whatever exit or page was asked for.
    if (expired) auxWord1 = kStatusLeaveAll;
    if ((auxWord1 & 0x8000) == 0) return kRunning;
    if (expired) {
        FadeOutScreen(0, 16);
        GfxEnableBrightnessOverlay();
    }
    WaitSoundEffects(false);
    // Back to the party menu when it sent us (after an expired countdown too: the party
    // menu sees the countdown and ends the menu system itself).
    if (returnToParty != 0) auxWord1 = static_cast<uint16_t>((auxWord1 & ~1u) | 0x10);
    StopGradation();
    cInterrupt::SetCurrent(previousInterrupt);
    // The leave bit is dropped and 0x200 set, which puts 2 in the top byte: 0x8010 gives 0x0210 in
    // the upper half. MenuRunStatus compares the whole byte, so an exit code must not use bit 8 or
    // bits 10 to 14.
    return static_cast<uint32_t>((auxWord1 & 0x7DFF) | 0x200) << 16 | auxWord0;
}

void cStatusMenu::ShowFace() {
    const int member = PartyMember(showIndex);
    uint8_t* record = gameData != nullptr ? gameData->Record(member) : nullptr;
    if (statusObject == nullptr || record == nullptr) return;
    if (const char* path = UiFacePathM(MenuCharacterRef(record).GetGraphicIndex()))
        statusObject->SetFace(infoScreen, UiGetPngTexture(path));
}

void cStatusMenu::RefreshPage() {
    ShowFace();
    ShowParameters(statusObject, showIndex);
    state = 1;
    ShowEquipment(statusObject, TitleId(), showIndex);
}

// Called every frame while the command page is asked for. The first call sees another state and
// swaps the pages; later calls poll the page's two flags.
void cStatusMenu::CommandPageStep() {
    if (state != kStatusCommandPage) {
        WaitSoundEffects(false);
        UiHideScreen(statusScreen);
        UiHideScreen(infoScreen);
        // The status page's tap groups go before the new page sets up its own; SetUpGroups makes
        // them again on the way back.
        if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->DeleteAllGroups();
        commandScreen = UiCreateScreen(cUiFlbFieldMenuStatusZire::kScreenId, -1, nullptr, kPriority);
        commandObject = commandScreen >= 0 ? dynamic_cast<cUiFlbFieldMenuStatusZire*>(UiGetScreen(commandScreen)) : nullptr;
        if (commandObject != nullptr) commandObject->Init(commandScreen);
        ShowCommandPage(commandObject, showIndex, mimicCommands, mimicCommandCount);
        // The page opens on the first slot, its grid cursor on that slot's command.
        if (commandObject != nullptr) commandObject->SelectSlot(0);
        state = kStatusCommandPage;
        if (commandObject == nullptr) {
            // No page could be made: back to the status page.
            UiShowScreen(statusScreen);
            UiShowScreen(infoScreen);
            if (statusObject != nullptr) statusObject->SetUpGroups();
            auxWord1 = kStatusIdle;
            // Any value but the command page's own will do: it makes the next request open the
            // page afresh instead of polling.
            state = 0xFF;
        }
        return;
    }
    if (commandObject == nullptr) return;
    if (commandObject->closeRequested != 0) {
        WaitSoundEffects(true);
        commandObject->Release();
        // Release has destroyed the screen, so the pointer and handle are dropped at once; the
        // destructor would otherwise release it again.
        commandObject = nullptr;
        commandScreen = -1;
        UiShowScreen(statusScreen);
        UiShowScreen(infoScreen);
        if (statusObject != nullptr) statusObject->SetUpGroups();
        auxWord1 = kStatusIdle;
        state = 0xFF;
        return;
    }
    if (commandObject->commandChosen != 0) {
        commandObject->commandChosen = 0;
        const int slot = commandObject->CurrentSlot();
        const int member = PartyMember(showIndex);
        uint8_t* record = gameData != nullptr ? gameData->Record(member) : nullptr;
        // Slot 0 writes byte 23 and slot 2 byte 25; byte 22 is not open to change here.
        if (record != nullptr && slot >= 0 && slot < cUiFlbFieldMenuStatusZire::kSlots)
            record[22 + slot + 1] =
                static_cast<uint8_t>(cUiFlbFieldMenuStatusZire::CommandOfPosition(commandObject->CurrentPosition()));
        // The hidden status page is brought up to date as well, so it is right when it comes back.
        ShowCommands(statusObject, member, 4, 0);
        ShowCommands(commandObject, member, 4, 1);
    }
}

// Steps in direction d past empty positions. With members at 0 and 2, going on from 0 tries 1 and
// stops at 2. Four tries come back round to the start, so a lone member ends where it was and
// nothing is redrawn.
void cStatusMenu::ChangeMember(int d) {
    int position = showIndex;
    for (int attempt = 0; attempt < 4; ++attempt) {
        position = MenuWrapIndex(position, 4, d, 1);
        const int member = PartyMember(position);
        if (member != kMenuNoCharacter && member < 16) break;
    }
    if (position == showIndex) return;
    showIndex = position;
    RefreshPage();
}

void cStatusMenu::OnTapDecide(int index) {
    switch (index) {
    case 0: auxWord1 = kStatusToMain; break;
    case 1: ChangeMember(-1); break;
    case 2: ChangeMember(1); break;
    // The page is opened by the next Step and not from within the tap call.
    case 3: auxWord1 = kStatusCommandPage; break;
    default: break;
    }
}

void cStatusMenu::OnFlickPage(int direction) {
    if (direction == 0)
        ChangeMember(1);
    else if (direction == 1)
        ChangeMember(-1);
}

void cStatusMenu::OnFlickEnd() {
    DisableTouchGuard();
    UiResetAllTaps();
}

// Blocks until the menu is left, since each Step waits for its own frame. The result is kept
// before the menu, and with it the screens, is deleted.
uint32_t MenuRunStatus(uint32_t word) {
    auto* menu = new cStatusMenu(word);
    StatusRunRecord record;
    // The status menu's parameter tree, which the handheld-style status menu shares.
    record.params = cStatusMenuHh::DefaultParams();
    uint32_t result = 0;
    do {
        result = menu->Step(record);
    } while ((result & 0xFF000000u) != 0x02000000u);
    delete menu;
    return result;
}
