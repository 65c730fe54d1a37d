// The menu dispatcher: runs the menus of one call of the menu system by request word,
// choosing the touch or the handheld-style version of the menus that exist twice, until
// a menu answers an id that no menu has.
#include <cstdint>
#include <vector>

#include "game/field/field_game.h"
#include "game/save/save_packing.h"
#include "store/achievements.h"
#include "store/buttons.h"
#include "store/run_state.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "menus/menu_entry.h"
#include "store/menu_game_data.h"
#include "menus/menu_runners.h"
#include "menus/vblank_tasks.h"
#include "render/fade_controls.h"
#include "screens/screen_factories.h"
#include "wram/menus.h"

extern "C" {
uint8_t MenuTouchUiByMenu[11] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
}

namespace {

constexpr uint32_t kIdMain = 1;
constexpr uint32_t kIdEnd = 7;
constexpr uint32_t kIdTitle = 23;
constexpr uint32_t kLastId = 28;
constexpr uint32_t kSlotNone = 255;
constexpr uint32_t kDefeatCounterBytes = 2048;
constexpr uint32_t kSlotBufferBytes = 4096;

// The switch byte of each id (-1: MenuUseTouchUi alone decides).
constexpr int8_t kSwitchById[kLastId + 1] = {-1, 0, 1, 3, 7, -1, 8, -1, 2, 6, 5, -1, -1, -1, -1,
                                             -1, 10, 10, -1, 4, 6, -1, -1, -1, -1, 5, 9, -1, -1};

uint32_t Word(uint32_t id, uint32_t operand) { return id << 16 | (operand & 0xFFFFu); }

bool ChoosesTouch(uint32_t id) {
    const int s = kSwitchById[id];
    return MenuUseTouchUi != 0 || (s >= 0 && MenuTouchUiByMenu[s] != 0);
}

// The ids that have a handheld-style version besides the touch one.
bool HasHandheldVersion(uint32_t id) {
    switch (id) {
    case 1: case 2: case 3: case 4: case 6: case 8: case 9: case 10: case 16: case 17:
    case 18: case 19: case 20: case 21: case 24: case 25: case 26: return true;
    default: return false;
    }
}

// The menus that read their keys from the key register: every handheld-style version,
// the accessory menu, the name entry and the share screen (handheld-style in either
// style), and id 18, whose touch version asks its two-choice question by the key flags.
bool ReadsKeyRegister(uint32_t id, bool touch) {
    switch (id) {
    case 5: case 15: case 18: case 22: return true;
    default: return !touch && HasHandheldVersion(id);
    }
}

MenuGameData& Data() { return *MenuGameData::Get(); }

// The save menus of ids 20 and 24 run with the destination map as the current map
// number; the map number before them comes back whatever the menu did.
uint32_t RunSaveAtDestination(int mode, bool touch) {
    const uint16_t saved = wram::kFieldMapNumber.Get();
    wram::kFieldMapNumber.Set(wram::kDestinationMap.Get() & 0x1FF);
    const uint32_t next = touch ? MenuRunSave(mode) : MenuRunSaveHh(mode);
    wram::kFieldMapNumber.Set(saved);
    return next;
}

// The handheld-style bestiary: from the title (operand 0xFFFF) over a loaded slot's
// counters, else over the live game's.
uint32_t RunBestiaryHh(uint32_t operand, uint32_t titleOperand) {
    if (operand != 0xFFFF) {
        MenuRunMonsterLibHh(1, MenuGameData::GetLibrarySlot());
        return Word(8, 0);
    }
    MenuRunSaveHh(5);
    const uint32_t slot = Data().GetResultWord(0);
    if (slot != kSlotNone) {
        std::vector<uint8_t> image(kSlotBufferBytes);
        AppReadSlotImage(static_cast<int>(slot), image.data());
        Data().Load(image.data(), nullptr);
        AppReadSlotExtension(static_cast<int>(slot), EmuMemory::WorkRam() + (savepack::kExt2 - kEmuWorkRamBase));
        MenuRunMonsterLibHh(1, 1);
        // The loaded slot's counters go; the live game's come back with the next load.
        cDma16ClrTask clear;
        clear.Set(EmuHostAddress(EmuMemory::WorkRam() + (savepack::kExt2 - kEmuWorkRamBase)), 0, kDefeatCounterBytes);
        clear.Run();
        Data().Load(nullptr, nullptr);
    }
    return Word(kIdTitle, titleOperand);
}

// The title logo: the next word for the bestiary, share screen or cloud save, or 0
// (the call ends) for anything else.
uint32_t RunTitle(uint32_t word, uint8_t savedByte, bool* end) {
    Data().SetDefaultConfig();
    Data().SetOption(kMenuOptMessageScript, savedByte);
    Data().StoreConfig();
    AppSetPlayState(5);
    const uint8_t r = MenuRunTitleLogo(word);
    Data().SetResultWord(0, r);
    switch (r) {
    case 8: return 0x15FFFF;
    case 16: return 0x160000;
    case 32: return 0x1C0000;
    default:
        AppSetPlayState(0);
        *end = true;
        return 0;
    }
}

}  // namespace

extern "C" void MenuDispatch(int firstId, int operand) {
    AppAckMenuRequest(1);
    uint32_t word = Word(static_cast<uint32_t>(firstId), static_cast<uint32_t>(operand));
    const uint32_t titleOperand = (firstId & 0x7F) == static_cast<int>(kIdTitle) ? (operand & 0xFFFF) : 0;
    const uint8_t savedByte = wram::kMessageScriptSetting.Get();
    uint32_t previousId = static_cast<uint32_t>(firstId) & 0x7F;
    bool end = false;
    while (!end && MenuGameData::Get() != nullptr) {
        const uint32_t id = word >> 16 & 0x7F;
        const uint32_t op = word & 0xFFFF;
        if (id == 0 || id == kIdEnd || id > kLastId) break;
        if (id != kIdMain) previousId = id;
        const bool touch = ChoosesTouch(id);
        // A menu that reads its keys from the key register has nothing else: the host
        // frame fills it while one runs.
        AppSetMenuKeyRegister(ReadsKeyRegister(id, touch) ? 1 : 0);
        switch (id) {
        case 1:
            if (touch) {
                GfxEnableFadeLayer();
                word = MenuRunMain(static_cast<int>(previousId));
            } else {
                GfxDisableFadeLayer();
                word = MenuRunMainHh();
            }
            break;
        case 2: word = touch ? MenuRunItem(0) : MenuRunItemHh(0); break;
        case 3: word = touch ? MenuRunSpecial(word) : MenuRunSpecialHh(word); break;
        case 4: word = touch ? MenuRunEquip(word) : MenuRunEquipHh(word); break;
        case 5: word = MenuRunAccessory(word); break;
        case 6: word = touch ? MenuRunStatus(word) : MenuRunStatusHh(word); break;
        case 8: word = touch ? MenuRunConfig(0) : MenuRunConfigHh(0); break;
        case 9: word = touch ? MenuRunSave(1) : MenuRunSaveHh(1); break;
        case 10: word = touch ? MenuRunSave(0) : MenuRunSaveHh(0); break;
        case 11: word = MenuRunItem(1); break;
        case 12: word = MenuRunColosseum(); break;
        case 13: word = MenuRunRename(word); break;
        case 14: word = MenuRunShop(word); break;
        case 15: word = MenuRunNameEntry(word); break;
        case 16: word = touch ? MenuRunParty(word) : MenuRunPartyHh(word); break;
        case 17: word = touch ? MenuRunParty(3) : MenuRunPartyHh(3); break;
        case 18: word = touch ? MenuRunConfig(1) : MenuRunConfigHh(1); break;
        case 19: word = touch ? MenuRunSave(2) : MenuRunSaveHh(2); break;
        case 20: word = RunSaveAtDestination(3, touch); break;
        case 21: word = touch ? MenuRunMonsterLibrary() : RunBestiaryHh(op, titleOperand); break;
        case 22:
            MenuRunShareScreen();
            word = Word(kIdTitle, titleOperand);
            break;
        case 23: word = RunTitle(word, savedByte, &end); break;
        case 24: word = RunSaveAtDestination(4, touch); break;
        case 25:
            AppAchievementMenuOpened();
            UiTitleMenuSetChoice(AppGetConfirmStyle());
            word = touch ? MenuRunSave(6) : MenuRunSaveHh(6);
            break;
        case 26: word = touch ? MenuRunPhantomBeast(static_cast<int>(op)) : MenuRunSpecialHh(word); break;
        case 27: word = MenuRunEventAlbum(); break;
        case 28: word = MenuRunCloudSave(); break;
        default: break;
        }
    }
    AppSetMenuKeyRegister(0);
    AppAckMenuRequest(0);
}
