/*
 * Lets the player pick a party member to fight in the colosseum and hands the choice back through
 * the shared MenuGameData result words. MenuRunColosseum calls Step until it returns a value whose
 * top byte is 0x02. The first Step clears video memory and builds the screen from the stored
 * wager; after that the screen's listener callbacks drive the menu. A choice sets kDone in
 * auxWord1, and Step then fades out over several frames before it ends. The UI screen itself is
 * released by the destructor.
 */
#include "menus/colosseum_menu.h"

#include <cstdio>

#include "store/buttons.h"
#include "machine/bios.h"
#include "machine/memory_map.h"
#include "store/menu_game_data.h"
#include "menus/menu_runners.h"
#include "menus/menu_utils.h"
#include "menus/vblank_tasks.h"
#include "render/fade_controls.h"
#include "store/rom_views.h"
#include "ui/ui_mgr.h"

namespace {

constexpr uint32_t kRunning = 0x01000000;
constexpr uint32_t kScreenPriority = 0x800000;
constexpr uint16_t kDone = 0x8000;
constexpr int kWagerItem = 0, kChosenCharacter = 1, kOpponent = 2, kPrize = 3;
constexpr int kOpponentCharacter = 3;  // the character entry a character opponent is
constexpr int kFadeFrames = 16;

}  // namespace

cColosseumMenuSelectChallenger::cColosseumMenuSelectChallenger() : cGradation(1) {}

cColosseumMenuSelectChallenger::~cColosseumMenuSelectChallenger() {
    if (cInterrupt::Current() == this) cInterrupt::SetCurrent(previousInterrupt);
    // The pointer is used only if the handle still leads to the same object, since the UI may have
    // destroyed the screen already. The listener is cleared first so that the screen cannot call
    // into a deleted menu.
    if (screen != nullptr && UiGetScreen(screenHandle) == screen) {
        screen->listener = nullptr;
        screen->Release();
    }
    if (screenHandle > 0 && UiGetScreen(screenHandle) != nullptr) UiDestroyScreen(screenHandle);
}

void cColosseumMenuSelectChallenger::OnChallengerFocused(int slot) {
    if (screen == nullptr || slot < 0 || slot >= 4 || partySlots[slot] == 255) return;
    screen->SetLeftCharacter(partySlots[slot]);
}

// Stores the party member's character number, not the slot, and sets kDone; Step notices the flag
// and starts the fade on its own.
void cColosseumMenuSelectChallenger::OnChallengerChosen(int slot) {
    if (slot < 0 || slot >= 4 || data == nullptr) return;
    data->SetResultWord(kChosenCharacter, static_cast<uint16_t>(data->GetPartyMember(slot)));
    auxWord1 = kDone;
}

void cColosseumMenuSelectChallenger::Init() {
    previousInterrupt = cInterrupt::SetCurrent(this);
    GfxDisableBrightnessOverlay();
    // The fill value lives in arena storage: the BIOS service reads it by raw address.
    static uint8_t* const zero = EmuHostPtr(EmuArenaAlloc(4, 4));
    const uint32_t source = EmuHostAddress(zero);
    // The count is in 32-bit units, hence the division by 4: a region of 96 KiB takes 24576 of
    // them. With the fill flag the one source word is repeated instead of a block being copied.
    MenuHostCpuSet(source, EmuHostAddress(EmuMemory::Vram()),
                   kEmuCpuSetFill | kEmuCpuSet32 | (EmuMemory::Size(EmuRegion::Vram) / 4));
    MenuHostCpuSet(source, EmuHostAddress(EmuMemory::Palette()),
                   kEmuCpuSetFill | kEmuCpuSet32 | (EmuMemory::Size(EmuRegion::Palette) / 4));
    auxWord1 = 0;
    data = MenuGameData::Get();
    // 255 marks an empty place. A member stays in partySlots only if it has a record, and without
    // game data all four places are empty.
    uint8_t members[4] = {255, 255, 255, 255};
    if (data != nullptr) data->GetPartyMembers(members);
    for (int i = 0; i < 4; ++i) partySlots[i] = data != nullptr && data->Record(members[i]) != nullptr ? members[i] : 255;
}

void cColosseumMenuSelectChallenger::SetupScreen() {
    screenHandle = UiCreateScreen(kScreenId, -1, nullptr, kScreenPriority);
    screen = dynamic_cast<cUiFlbFieldMenuSelectChallenger*>(UiGetScreen(screenHandle));
    if (screen == nullptr || data == nullptr) {
        // Nothing could ever be chosen: the menu leaves at once with no challenger rather
        // than wait for a choice that cannot come.
        std::fprintf(stderr, "[menu] the colosseum screen could not be made; no challenger chosen\n");
        if (data != nullptr) data->SetResultWord(kChosenCharacter, 255);
        auxWord1 = kDone;
        return;
    }
    screen->Init(screenHandle);
    screen->SetEntries(partySlots);
    const int item = data->GetResultWord(kWagerItem);
    const int prize = data->GetResultWord(kPrize);
    // The wager and opponent words must have been stored before this menu opens. A hidden prize is
    // passed as 0xFFFF so that its real number never reaches the screen.
    screen->SetPrizeLabels(item, ColosseumEntryRef(item).IsPrizeHidden() ? 0xFFFF : prize);
    if (data->IsCharacterOpponent(prize))
        screen->SetRightCharacter(kOpponentCharacter);
    else
        screen->SetMonster(data->GetResultWord(kOpponent));
    // Preselects the first occupied place: slots {255, 4, 7, 255} show character 4 and select
    // place 1. With an empty party nothing is preselected.
    for (int i = 0; i < 4; ++i)
        if (partySlots[i] != 255) {
            screen->SetLeftCharacter(partySlots[i]);
            screen->SelectEntry(i);
            break;
        }
    // Attached last, so nothing done during setup can call back into this menu.
    screen->listener = this;
}

uint32_t cColosseumMenuSelectChallenger::Step(const void* paramRecord) {
    if (setupDone == 0) {
        optionTree = const_cast<void*>(paramRecord);
        Init();
        SetupScreen();
        fadeState = 0;
        setupDone = 1;
    }
    AppUpdateKeyRepeat();
    MenuKeyFlags();
    // Advances at most one stage per frame: the choice is noticed, the fade starts, then its end
    // is awaited. The limit is twice the fade length, so the wait is given up on the 33rd check at
    // the latest.
    if (fadeState == 0 && (auxWord1 & kDone) != 0) {
        fadeState = 1;
    } else if (fadeState == 1) {
        GfxFadeOut(0, kFadeFrames);
        fadeFrames = 0;
        fadeState = 2;
    } else if (fadeState == 2) {
        // Bounded: without a fade layer the fade never reports its end.
        if (GfxIsFadeFinished() != 0 || ++fadeFrames > 2 * kFadeFrames) fadeState = 3;
    }
    WaitFrame(true);
    if (fadeState != 3 || (auxWord1 & kDone) == 0) return kRunning;
    // Restoring the frame object here makes the destructor's own check a no-op on the normal way
    // out.
    GfxEnableBrightnessOverlay();
    StopGradation();
    cInterrupt::SetCurrent(previousInterrupt);
    // kDone is 0x8000, which the mask clears, leaving 0x0200; shifted up this is 0x02000000, with
    // auxWord0 in the low half.
    return static_cast<uint32_t>((auxWord1 & 0x7DFF) | 0x200) << 16 | auxWord0;
}

extern "C" uint32_t MenuRunColosseum() {
    auto* menu = new cColosseumMenuSelectChallenger();
    AppAckMenuRequest(0);
    uint32_t next = 0;
    do {
        next = menu->Step(nullptr);
    } while (next < 0x02000000 || next > 0x02FFFFFF);
    delete menu;
    return next;
}
