// The battle command manager: the one owner of the touch command interface. The battle
// code sets its mode (1 entering a battle, 2 once the rounds begin, 0 leaving it) and asks
// it plain questions; the host frame runs its update once a frame, which builds the
// command tree, shows the tutorial once per layout, keeps the character menus in step with
// the battle, runs the pause request and tears the tree down when the battle ends.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

#include "battle_ui/battle_cmd.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/battle_pause_icon.h"
#include "battle_ui/parts/battle_tutorial.h"
#include "battle_ui/parts/battle_views.h"
#include "native/battle_command_port.h"
#include "store/buttons.h"
#include "store/param_record.h"
#include "render/fade_controls.h"
#include "screens/battle_switches.h"
#include "ui/ui_mgr.h"
#include "wram/battle.h"

namespace {

constexpr int kTutorialRow = 143;
constexpr uint32_t kTutorialPriority = 0x800600;
// Shown-flags of the tutorial in the parameter record's flag area: layout 0, the others.
constexpr int kTutorialShownClassic = 129;
constexpr int kTutorialShownNew = 149;
constexpr int kCommandCleared = 254;
// Values of the battle word 0x02003ED4 after which the remembered commands are cleared.
constexpr uint16_t kResetAfterA = 0x180;
constexpr uint16_t kResetAfterB = 0x1F8;

uint8_t g_actionMessage = 0;
uint8_t g_eventWindowRequest = 0;
uint8_t g_tutorialRequest = 0;

MobileOptionView& Options() { return cMobileAdditionalParam::GetInstance()->Options(); }
uint8_t* FlagArea() { return cMobileAdditionalParam::GetInstance()->Flags().area; }

// Remembered-command record: five little-endian words (command, argument, target mask,
// value, extra).
uint16_t WordOf(const uint8_t* r, int i) { return static_cast<uint16_t>(r[2 * i] | r[2 * i + 1] << 8); }
void SetWordOf(uint8_t* r, int i, uint16_t v) {
    r[2 * i] = static_cast<uint8_t>(v);
    r[2 * i + 1] = static_cast<uint8_t>(v >> 8);
}

// After a battle a remembered target keeps only the party part and an extra word only its
// low byte where the command's flags say the rest no longer means anything.
void TrimRememberedCommand(int character) {
    uint8_t record[10];
    std::copy_n(Options().GetCommandMemory(character), 10, record);
    const uint8_t* flags = Options().GetCommandMemoryFlags(character);
    if (flags[0] == 1 && flags[1] == 0) SetWordOf(record, 2, WordOf(record, 2) & 0xFF);
    if (flags[2] == 1 && flags[3] == 0) SetWordOf(record, 4, WordOf(record, 4) & 0xFF);
    Options().SetCommandMemory(character, record);
}

void DestroyTree(BattleCommandManager& m) {
    delete m.command;
    m.command = nullptr;
}

// The first update outside battle after one: the tree goes, the remembered commands are
// trimmed (or cleared after the two battles that call for it), and a menu request raised
// during the battle is acknowledged so that no menu opens afterwards. Later updates
// outside battle do nothing, so the field's own menu requests stay untouched.
void EndBattle(BattleCommandManager& m) {
    if (m.state == 0) return;
    DestroyTree(m);
    m.state = 0;
    for (int slot = 0; slot < 4; ++slot) {
        const int c = BCmdSlotCharacter(slot);
        if (c != 255) TrimRememberedCommand(c);
    }
    const uint16_t battleWord = wram::kRememberedFormation.Get();
    if (battleWord == kResetAfterA || battleWord == kResetAfterB) BCmdResetRememberedCommands();
    AppAckMenuRequest(0);
}

void CloseCharMenu(cBattleCommand& tree, int slot) {
    cBattleCommand::cCharMenu* menu = tree.model->charMenus[slot];
    menu->CloseButtons();
    menu->CloseView();
    menu->ClearList();
}

void BuildTree(BattleCommandManager& m) {
    BCmdResetCommandQueue();
    m.command = new cBattleCommand(UiIsNewBattleLayout() != 0);
    cBattleCommand& tree = *m.command;
    for (int slot = 0; slot < 4; ++slot) tree.model->slotCharacter[slot] = BCmdSlotCharacter(slot);
    tree.view->Create();
    tree.SetUp();
    tree.view->DisableInput();
    if (cBattleCommandUi* s = tree.view->Screen()) s->Hide();
    tree.CloseCommandButtonFocus();
    for (cBattleCommand::cCharMenu* menu : tree.model->charMenus) menu->ClearList();
    if (BCmdIsSpecialFormation()) {
        tree.model->tapRegions[4]->view->Close();
        for (int i = 0; i < 4; ++i) tree.model->tapRegions[i]->view->Close();
        for (cBattleCommand::cCharMenu* menu : tree.model->charMenus) menu->SetListShown(false);
    }
}

// Shows the tutorial when it is requested and due for the current layout; true when shown.
bool ShowTutorial(BattleCommandManager& m) {
    const bool layout0 = Options().GetCommandLayout() == 0;
    uint8_t& shown = FlagArea()[layout0 ? kTutorialShownClassic : kTutorialShownNew];
    if (!BCmdGetTutorialRequest() || shown != 0) return false;
    // The flag goes first: a tutorial that cannot be made is not tried again.
    shown = 1;
    const int h = UiCreateScreen(kTutorialRow, -1, nullptr, kTutorialPriority);
    m.tutorialScreen = h > 0 ? dynamic_cast<cUiFlbBattleTutorial*>(UiGetScreen(h)) : nullptr;
    m.tutorialHandle = m.tutorialScreen != nullptr ? h : -1;
    if (m.tutorialScreen != nullptr) {
        m.tutorialScreen->screen = h;
        m.tutorialScreen->Open(layout0 ? 0 : 1);
    } else if (h > 0) {
        UiDestroyScreen(h);
    }
    m.paused = 1;
    m.state = 4;
    return true;
}

void StartRounds(BattleCommandManager& m) {
    cBattleCommand& tree = *m.command;
    if (BCmdMustResetAutoBattle()) {
        Options().SetAutoBattle(false);
        if (tree.model->autoButton->on) {
            tree.model->autoButton->on = 0;
            tree.model->autoButton->ShowIcon(false);
        }
    }
    if (cBattleCommandUi* s = tree.view->Screen()) s->Open();
    tree.CloseCommandButtonFocus();
    tree.model->pauseIcon->Show();
    for (int slot = 0; slot < 4; ++slot) {
        if (BCmdIsSlotReady(slot)) continue;
        CloseCharMenu(tree, slot);
        tree.model->slotCharacter[slot] = 255;
    }
    m.firstReadyDone = 0;
    m.state = 3;
}

void UpdateCharMenu(BattleCommandManager& m, int slot) {
    cBattleCommand& tree = *m.command;
    cBattleCommand::cCharMenu& menu = *tree.model->charMenus[slot];
    if (!menu.IsViewShownWithInput()) menu.ResetListFocus();
    const bool ready = BCmdIsSlotReady(slot);
    if (menu.character == 255) {
        if (!ready) {
            menu.ResetListFocus();
            return;
        }
        menu.character = BCmdSlotCharacter(slot);
    }
    if (!ready) {
        CloseCharMenu(tree, slot);
        menu.character = 255;
        tree.model->slotCharacter[slot] = 255;
        // A member no longer among those who act (fallen, gone) leaves the ready queue as
        // a menu that lost its readiness does: left there, in front it would keep the
        // list and the keys from the member behind it, and behind it would come to the
        // front again once the others have chosen.
        const std::deque<int32_t>& queue = tree.model->readyQueue;
        if (std::find(queue.begin(), queue.end(), slot) != queue.end()) tree.MenuDone(slot);
        menu.ResetListFocus();
        return;
    }
    if (!menu.IsViewShownWithInput()) {
        if (tree.model->slotCharacter[slot] == 255) {
            tree.model->slotCharacter[slot] = BCmdSlotCharacter(slot);
            // The list comes up with the menu: a slot that lay empty when its list was
            // marked not shown (a fallen member, revived after a battle message) would
            // otherwise keep its rows hidden, or in place while the list scrolls.
            menu.SetListShown(m.paused == 0);
            menu.Open(slot);
            if (!tree.model->palette->IsSwordSelectionOpen()) tree.SetScissor(false);
        }
        menu.ResetListFocus();
    }
    if (!m.firstReadyDone && BCmdIsGaugeFilling(slot)) {
        menu.SetMode(0);
        m.firstReadyDone = 1;
    }
    menu.SetHp(BCmdSlotHp(slot));
    menu.SetMaxHp(BCmdSlotMaxHp(slot));
    menu.SetMp(BCmdSlotMp(slot));
    menu.SetMaxMp(BCmdSlotMaxMp(slot));
    menu.SetGauge(BCmdSlotGauge(slot));
    menu.SetSubGauge(BCmdSlotSubGauge(slot));
    menu.ReapplyListFocus();
}

void Run(BattleCommandManager& m) {
    cBattleCommand& tree = *m.command;
    for (int slot = 0; slot < 4; ++slot) UpdateCharMenu(m, slot);
    if (m.pauseRequested && !GfxIsFadeCovering()) {
        if (!m.paused && !m.pausedLastFrame) {
            m.paused = 1;
            tree.Pause();
            tree.model->pauseIcon->RequestPause();
        }
        m.pauseRequested = 0;
    }
    if (BCmdIsSpecialFormation()) {
        for (int slot = 0; slot < 4; ++slot) {
            CloseCharMenu(tree, slot);
            tree.model->slotCharacter[slot] = 255;
            tree.model->charMenus[slot]->ResetListFocus();
        }
        tree.view->DisableInput();
        if (cBattleCommandUi* s = tree.view->Screen()) s->Hide();
        tree.CloseAllCharMenus();
    }
    tree.Update();
}

void WatchTutorial(BattleCommandManager& m) {
    if (m.tutorialScreen != nullptr && m.tutorialScreen->open) {
        if (AppIsBackRequested()) AppAckBackRequest(0);
        m.pauseRequested = 0;
        return;
    }
    if (m.tutorialHandle != -1) UiDestroyScreen(m.tutorialHandle);
    m.tutorialScreen = nullptr;
    m.tutorialHandle = -1;
    m.paused = 0;
    UiResetAllTaps();
    m.state = 2;
}

// One update with a battle running: building, the wait for the rounds (and the tutorial),
// the running interface, or the tutorial shown.
void Step(BattleCommandManager& m) {
    if (m.state == 1) {
        BuildTree(m);
        m.state = 2;
        if (m.mode < 2) return;
    }
    if (m.state == 2) {
        if (m.mode < 2 || ShowTutorial(m)) return;
        StartRounds(m);
    }
    if (m.state == 3) Run(m);
    else if (m.state == 4) WatchTutorial(m);
}

}  // namespace

BattleCommandManager* BCmdManagerGet() {
    static BattleCommandManager* manager = new BattleCommandManager();
    return manager;
}

cBattleCommand* BCmdGetCommand() { return BCmdManagerGet()->command; }

void BCmdResetRememberedCommands() {
    for (int slot = 0; slot < 4; ++slot) {
        const int c = BCmdSlotCharacter(slot);
        if (c == 255) continue;
        uint8_t record[10];
        std::copy_n(Options().GetCommandMemory(c), 10, record);
        SetWordOf(record, 0, kCommandCleared);
        SetWordOf(record, 1, 0);
        SetWordOf(record, 4, 0);
        Options().SetCommandMemory(c, record);
    }
    Options().SetAutoBattle(false);
}

extern "C" {

void BCmdUpdate() {
    BattleCommandManager& m = *BCmdManagerGet();
    m.hasRun = 1;
    BCmdFlushPendingCommands();
    if (m.mode <= 0) {
        EndBattle(m);
    } else {
        if (m.state == 0) {
            m.state = 1;
            m.cornerOverride = 0;
        }
        Step(m);
    }
    m.pausedLastFrame = m.paused;
}

void BCmdSetMode(int mode) { BCmdManagerGet()->mode = mode; }

int BCmdIsActive() {
    const BattleCommandManager& m = *BCmdManagerGet();
    return m.mode > 0 && m.hasRun ? 1 : 0;
}

int BCmdIsPaused() { return BCmdManagerGet()->paused; }

void BCmdSetPaused(int pause, int update) {
    BattleCommandManager& m = *BCmdManagerGet();
    // Regaining focus leaves a battle under its pause screen paused: the player resumes
    // from that screen.
    if (!pause && update && m.command != nullptr && m.command->model->pauseIcon->HoldsPause()) return;
    if (update && m.command != nullptr) {
        if (pause) {
            m.command->Pause();
            // The host pauses on focus loss. Once the rounds run (the icon takes input), the
            // pause screen comes up with the icon's next update and stays up until the
            // player resumes from it. Before the rounds nothing would bring that screen
            // up, and a pause waiting for it would hold the battle's set-up for ever: the
            // pause then only lasts until the focus comes back.
            cUiFlbBattlePauseIcon& icon = *m.command->model->pauseIcon;
            if (icon.IsIconShownWithInput()) icon.RequestPause();
        } else {
            m.command->Resume();
        }
    }
    m.paused = pause ? 1 : 0;
}

int BCmdIsPauseIconActive() { return BCmdIsActive() && BCmdManagerGet()->command != nullptr ? 1 : 0; }

int BCmdHitPauseIcon(int x, int y) {
    const cBattleCommand* tree = BCmdManagerGet()->command;
    return tree != nullptr && tree->model->pauseIcon->HitIcon(x, y) ? 1 : 0;
}

int BCmdIsTutorialOpen() { return BCmdManagerGet()->state == 4 ? 1 : 0; }

int BCmdTurnSteps() {
    const cBattleCommand* tree = BCmdManagerGet()->command;
    return tree != nullptr && tree->model->autoButton->on ? 4 : 1;
}

void BCmdPublishBusy() {
    const cBattleCommand* tree = BCmdManagerGet()->command;
    if (!BCmdIsActive() || tree == nullptr) return;
    BCmdWriteBusy(tree->IsBusy() ? 1 : 0);
}

void BCmdAllowCornerButtons() { BCmdManagerGet()->cornerOverride = 1; }
void BCmdDisallowCornerButtons() { BCmdManagerGet()->cornerOverride = 0; }

void BCmdSetActionFlag() { BCmdManagerGet()->actionFlag = 1; }
void BCmdClearActionFlag() { BCmdManagerGet()->actionFlag = 0; }
int BCmdTestActionFlag() { return BCmdManagerGet()->actionFlag & 1; }

void BCmdBlankMessageLines() { g_actionMessage = 1; }
void BCmdRestoreMessageLines() { g_actionMessage = 0; }
void BCmdRequestMessageWindow() { g_eventWindowRequest = 1; }
void BCmdClearMessageWindowRequest() { g_eventWindowRequest = 0; }

}  // extern "C"

void BCmdRequestPause() { BCmdManagerGet()->pauseRequested = 1; }
int BCmdIsResumeBlocked() { return 0; }
void BCmdSetTutorialRequest(int on) { g_tutorialRequest = on != 0 ? 1 : 0; }
int BCmdGetTutorialRequest() { return g_tutorialRequest; }
int BCmdIsActionMessage() { return g_actionMessage; }
int BCmdIsEventWindowRequested() { return g_eventWindowRequest; }

void BCmdAddPauseExclusion(int handle) {
    std::vector<int32_t>& exclusions = *UiPauseExclusionList();
    if (std::find(exclusions.begin(), exclusions.end(), handle) == exclusions.end()) exclusions.push_back(handle);
}

void BCmdRemovePauseExclusion(int handle) {
    std::vector<int32_t>& exclusions = *UiPauseExclusionList();
    auto it = std::find(exclusions.begin(), exclusions.end(), handle);
    if (it != exclusions.end()) exclusions.erase(it);
}

void BCmdInstallPort() {
    BCmdSetPort({
        .isActive = BCmdIsActive,
        .isPaused = BCmdIsPaused,
        .isTutorialOpen = BCmdIsTutorialOpen,
        .publishBusy = BCmdPublishBusy,
        .targetCursorClose = BCmdTargetCursorClose,
        .targetCursorOpen = BCmdTargetCursorOpen,
        .targetCursorMoveTo = BCmdTargetCursorMoveTo,
        .requestMessageWindow = BCmdRequestMessageWindow,
        .clearMessageWindowRequest = BCmdClearMessageWindowRequest,
        .blankMessageLines = BCmdBlankMessageLines,
        .restoreMessageLines = BCmdRestoreMessageLines,
        .clearActionFlag = BCmdClearActionFlag,
        .testActionFlag = BCmdTestActionFlag,
        .setActionFlag = BCmdSetActionFlag,
        .findItemEntry = BCmdFindItemEntry,
        .testStatusWord2Bit13 = BCmdTestStatusWord2Bit13,
        .testStatusWord2Bit1 = BCmdTestStatusWord2Bit1,
        .setSlotReady = BCmdSetSlotReady,
        .setMode = BCmdSetMode,
        .allowCornerButtons = BCmdAllowCornerButtons,
        .disallowCornerButtons = BCmdDisallowCornerButtons,
        .turnSteps = BCmdTurnSteps,
        .handItemA = BCmdHandItemA,
        .handItemB = BCmdHandItemB,
        .slotCharacter = BCmdSlotCharacter,
    });
}
