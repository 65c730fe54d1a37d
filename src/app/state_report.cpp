// The state report of end-to-end tests (app/state_report.h).
#include "app/state_report.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle_ui/battle_cmd.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/battle_pause_icon.h"
#include "battle_ui/parts/battle_list_window.h"
#include "game/battle/place_bits.h"
#include "store/buttons.h"
#include "store/controllers.h"
#include "store/run_state.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/screen_mode.h"
#include "machine/vblank.h"
#include "machine/wram.h"
#include "screens/field_win_screens.h"
#include "ui/mes_mgr.h"
#include "ui/tap_group.h"
#include "ui/ui_flb_base.h"
#include "ui/ui_mgr.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

constexpr unsigned long kFramesBetweenReports = 6;
constexpr uint32_t kHeldButtons = 0x02000006;  // the game's button word of this frame
constexpr uint32_t kCombatants = 10;
constexpr uint32_t kDisplayControl = 0x04000000;  // DISPCNT

// Host frames spent in each screen mode since the start; a scene that comes and goes
// between two reports still shows here.
std::array<unsigned long, 256> g_modeFrames{};
// Host frames with a field message window on screen since the start, and the type of the
// last one seen: a message that comes and goes between two reports still shows here.
unsigned long g_messageWindowFrames = 0;
int g_lastMessageWindow = -1;
// The actions a battle took from its queue so far, command and argument ("02:01"), one for
// each change of the performed action word; the last kBattleActionsKept of them.
constexpr size_t kBattleActionsKept = 8;
std::vector<uint16_t> g_battleActions;
int g_lastPerformed = -1;
// The input driver's buttons held in any frame since the last report: a key that a menu
// takes (and clears) in the frame after it went down still shows.
uint32_t g_inputSinceReport = 0;

// The type (0-14) of the field message window on screen now, or -1.
int ShownMessageWindow() {
    for (int type = 0; type < kFieldWinTypeCount; ++type) {
        const auto* screen = dynamic_cast<const cUiFlbBase*>(UiFieldWinGetMsg(type));
        if (screen != nullptr && (screen->flags & kUiScreenShown) != 0) return type;
    }
    return -1;
}

// The layouts of the screens directly under the UI manager's root, in the order they were
// made, by file name without folder and extension ("FieldMenu_Item"): which page of the
// menus is up.
std::string RootScreens() {
    std::string names;
    const cUiMgr* mgr = UiGetMgr();
    if (mgr == nullptr) return names;
    for (const cUiMgr::sUiControl& record : mgr->Records()) {
        if (record.parentScreen != nullptr || record.screen == nullptr) continue;
        std::string path = record.screen->Path();
        if (path.empty()) continue;
        path = path.substr(path.find_last_of('/') + 1);
        // Appended piece by piece: GCC 12 misreads the inlined join of a literal and a
        // temporary string as a copy that overlaps itself.
        names += ' ';
        names.append(path, 0, path.find('.'));
    }
    return names;
}

// The pad cursor: the tap group it moves in now and its entry there, -1 -1 when none
// (which main-menu command or battle list row a key press would decide).
std::string TapGroupCursor() {
    const cTapGroupCtrl* groups = UiGetTapGroupCtrl();
    const int current = groups != nullptr ? groups->GetCurrentGroup() : -1;
    return std::to_string(current) + ' ' + std::to_string(current >= 0 ? groups->GetGroupCursor(current) : -1);
}

// The list kind open in the touch battle interface's list window (0 the magic list), -1
// when none is.
int BattleListKind() {
    const cBattleCommand* tree = BCmdGetCommand();
    if (tree == nullptr || tree->model == nullptr || tree->model->palette == nullptr) return -1;
    const cUiFlbBattleCommonWindowList* list = tree->model->palette->listWindow;
    return list != nullptr ? list->kind : -1;
}

// The battle's pause: paused or not, the pause icon taking input, the pause screen up.
std::string BattlePause() {
    const cBattleCommand* tree = BCmdGetCommand();
    const cUiFlbBattlePauseIcon* icon = tree != nullptr && tree->model != nullptr ? tree->model->pauseIcon : nullptr;
    const auto* screen = icon != nullptr && icon->pauseHandle != -1
                             ? dynamic_cast<const cBattleCommandUi*>(UiGetScreen(icon->pauseHandle))
                             : nullptr;
    return std::to_string(BCmdIsPaused()) + ' ' + (icon != nullptr && icon->IsIconShownWithInput() ? '1' : '0') + ' ' +
           (screen != nullptr && screen->IsShownWithInput() ? '1' : '0');
}

const char* ReportPath() {
    static const char* path = [] {
        const char* p = std::getenv("QX7_STATE_REPORT");
        return p != nullptr && *p != '\0' ? p : nullptr;
    }();
    return path;
}

}  // namespace

std::string AppStateReportText(unsigned long hostFrames) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "frames %lu\nemu_frames %u\nscreen_mode %u\nmap %u\nleader_tile %u %u\nevent %02X%02X%02X\nbuttons %04X\n",
                  hostFrames, static_cast<unsigned>(EmuFrameCounter), static_cast<unsigned>(EmuScreenMode),
                  static_cast<unsigned>(wram::kFieldMapNumber.Get()), static_cast<unsigned>(wram::kPartyTileX.Get()),
                  static_cast<unsigned>(wram::kPartyTileY.Get()), static_cast<unsigned>(wram::kEventAddressHigh.Get()),
                  static_cast<unsigned>(wram::kEventAddressMid.Get()),
                  static_cast<unsigned>(wram::kEventAddressLow.Get()), static_cast<unsigned>(EmuMapRead16(kHeldButtons)));
    std::string report = text;
    std::snprintf(text, sizeof text, "input %X\nfocus %d\n", static_cast<unsigned>(g_inputSinceReport),
                  static_cast<int>(AppFocusState));
    report += text;
    std::snprintf(text, sizeof text, "world_position %u %u\nmodes", static_cast<unsigned>(wram::wm::kWmPositionX.Get()),
                  static_cast<unsigned>(wram::wm::kWmPositionY.Get()));
    report += text;
    for (size_t mode = 0; mode < g_modeFrames.size(); ++mode) {
        if (g_modeFrames[mode] == 0) continue;
        std::snprintf(text, sizeof text, " %zu:%lu", mode, g_modeFrames[mode]);
        report += text;
    }
    std::snprintf(text, sizeof text, "\nmessage_window %d %lu %d\n", ShownMessageWindow(), g_messageWindowFrames,
                  g_lastMessageWindow);
    report += text;
    report += "screens" + RootScreens() + "\n";
    report += "not_found_labels " + std::to_string(UiMesNotFoundLabels()) + "\n";
    report += "tap_group " + TapGroupCursor() + "\n";
    // Whether a handheld-style menu runs (it reads its keys from the key register), and
    // the display control it has set: which of its screens is up.
    std::snprintf(text, sizeof text, "handheld_menu %d %04X\n", AppIsMenuKeyRegister(),
                  static_cast<unsigned>(EmuMapRead16(kDisplayControl)));
    report += text;
    if (EmuScreenMode == kScreenModeBattle) {
        // The ten combatants (party slots 0-3, then monster slots 0-5): current HP, current
        // MP and turn gauge; the monster slots in use, the battle menu's state, the list
        // open in the touch interface and the actions taken so far.
        report += "battle_hp";
        for (uint32_t x = 0; x < kCombatants; ++x)
            (report += ' ') += std::to_string(wram::ForCombatant(wram::kCurrentHp, 2 * x).Get());
        report += "\nbattle_mp";
        for (uint32_t x = 0; x < kCombatants; ++x)
            (report += ' ') += std::to_string(wram::ForCombatant(wram::kCurrentMp, 2 * x).Get());
        report += "\nbattle_gauge";
        for (uint32_t x = 0; x < kCombatants; ++x)
            (report += ' ') += std::to_string(wram::ForCombatant(wram::kTurnGauge, 2 * x).Get());
        std::snprintf(text, sizeof text, "\nbattle_monsters %02X\nbattle_menu_state %u\nbattle_list %d\n",
                      static_cast<unsigned>(wram::kMonsterSlotsFilled.Get()), static_cast<unsigned>(wram::kBMenuStateByte.Get()),
                      BattleListKind());
        report += text;
        report += "battle_pause " + BattlePause() + "\n";
        // The effect row the last magic or summon effect started with, as copied into
        // work RAM: which row of the tables played.
        report += "battle_effect_row ";
        for (uint32_t i = 0; i < wram::kEffectRowCopied; ++i) {
            std::snprintf(text, sizeof text, "%02X", EmuMapRead8(wram::kEffectTargetAnimation.address + i));
            report += text;
        }
        report += "\nbattle_actions";
        for (const uint16_t action : g_battleActions) {
            std::snprintf(text, sizeof text, " %02X:%02X", action & 0xFF, action >> 8);
            report += text;
        }
        report += '\n';
    }
    return report;
}

void AppCountStateReportFrame() {
    if (EmuScreenMode == kScreenModeBattle) {
        const uint16_t performed = wram::kPerformedCommand.Word().Get();
        // A battle's first frame takes the word as it finds it; each change is an action.
        if (g_lastPerformed < 0) {
            g_battleActions.clear();
        } else if (performed != g_lastPerformed) {
            if (g_battleActions.size() == kBattleActionsKept) g_battleActions.erase(g_battleActions.begin());
            g_battleActions.push_back(performed);
        }
        g_lastPerformed = performed;
    } else {
        g_lastPerformed = -1;
    }
    ++g_modeFrames[EmuScreenMode];
    if (const Vok::SmartPhone::Input* input = AppGetInputObject()) g_inputSinceReport |= input->Held();
    if (const int window = ShownMessageWindow(); window >= 0) {
        ++g_messageWindowFrames;
        g_lastMessageWindow = window;
    }
}

void AppWriteStateReport() {
    static unsigned long frames = 0;
    ++frames;
    const char* path = ReportPath();
    if (path == nullptr) return;
    AppCountStateReportFrame();
    if (frames % kFramesBetweenReports != 0) return;
    const std::string temporary = std::string(path) + ".tmp";
    std::FILE* f = std::fopen(temporary.c_str(), "w");
    if (f == nullptr) return;
    const std::string text = AppStateReportText(frames);
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (std::fclose(f) == 0 && written) std::rename(temporary.c_str(), path);
    g_inputSinceReport = 0;
}
