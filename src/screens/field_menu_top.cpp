/*
 * Drives a scrolling command list that carries a linked screen along with it, and a row of party
 * buttons that show member names. The list's scroll callback only sets a moving flag; Update then
 * steps the flick and places the linked screen while that flag is set. For the buttons, Init must
 * come first, because Refresh works on the taps and effects it creates. Refresh packs the members
 * to show into the first buttons and records each one's party position, which GetPartyPosition
 * later reads back from a tap id.
 */
#include "screens/field_menu_top.h"

#include <cmath>
#include <string>

#include "store/menu_game_data.h"
#include "screens/screen_factories.h"
#include "ui/ui_mgr.h"

// ---------------------------------------------------------------------------- command list

int32_t cUiFlbCommonFieldMenuCommand::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    const int32_t result = cUiFlbListBase::LoadLayout(file, size, path);
    SetScrollCallback(OnScroll, handle);
    return result;
}

// The callback receives a screen handle instead of a pointer; a handle that yields no screen, or
// one of another type, is ignored.
void cUiFlbCommonFieldMenuCommand::OnScroll(bool atRest, int32_t user) {
    if (auto* list = dynamic_cast<cUiFlbCommonFieldMenuCommand*>(UiGetScreen(user))) list->moving = !atRest;
}

void cUiFlbCommonFieldMenuCommand::Update() {
    cUiFlbListBase::Update();
    if (!moving) return;
    CPartsFlick::Update();
    PlaceLinked();
}

void cUiFlbCommonFieldMenuCommand::SetScrollPos(int row, int column) {
    cUiFlbListBase::SetScrollPos(row, column);
    PlaceLinked();
}

void cUiFlbCommonFieldMenuCommand::PlaceLinked() {
    if (cUiFlbBase* linked = linkedHandle >= 0 ? UiGetScreen(linkedHandle) : nullptr) {
        // Truncation goes toward zero, so a scroll of -12.7 places the linked screen at -12, not
        // -13.
        linked->SetPosition(static_cast<int>(std::trunc(scrollX)), static_cast<int>(std::trunc(scrollY)));
    }
}

void cUiFlbCommonFieldMenuCommand::SetUpLinkedList(int linked, const UiCommonListSetup& setup) {
    linkedHandle = linked;
    // The manager gives the screen its handle after loading: the scroll callback finds
    // the screen by it.
    SetScrollCallback(OnScroll, handle);
    SetupFromRecord(setup);
}

// ---------------------------------------------------------------------------- party faces

namespace {

// The number is appended without padding: "TAP_Ins000" and 3 give "TAP_Ins0003". The prefixes
// therefore suit single digits only.
std::string Numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

}  // namespace

void cUiFlbFieldMenuFace::Init(int own) {
    ownHandle = own;
    for (int b = 0; b < kButtons; ++b) {
        effects[b] = UiCreateScreen(kEffectScreenId, own, Numbered("COMMON_Common_anime_Btn_007_On_Ins000", b).c_str(),
                                    priority + 1);
        UiHideScreen(effects[b]);
        taps[b] = UiAddTapEx(own, 2, Numbered("TAP_Ins000", b).c_str(), effects[b], effects[b], -1, nullptr, 0);
        // The faces play no sound of their own.
        UiSetTapSounds(own, taps[b], kUiNoSound, kUiNoSound, kUiNoSound);
    }
}

// Entries keep their party position, so a skipped member leaves a kMenuNoCharacter gap in the
// output. Without game data the whole output is gaps.
void cUiFlbFieldMenuFace::ShownMembers(bool includeGuests, uint8_t out[kButtons]) {
    for (int k = 0; k < kButtons; ++k) out[k] = kMenuNoCharacter;
    MenuGameData* data = MenuGameData::Get();
    if (data == nullptr) return;
    uint8_t party[kButtons];
    data->GetPartyMembers(party);
    for (int k = 0; k < kButtons; ++k) {
        const uint8_t* record = party[k] != kMenuNoCharacter ? data->Record(party[k]) : nullptr;
        if (record == nullptr) continue;
        // The guest test reads the first byte of the member's record, not the party entry.
        if (!includeGuests && record[0] >= kFirstGuestActor) continue;
        out[k] = party[k];
    }
}

void cUiFlbFieldMenuFace::Refresh(bool includeGuests) {
    EnableInput(false);
    Show();
    for (int b = 0; b < kButtons; ++b) {
        HideInstance(Numbered("MES_CC_h_cha_mes_Ins000", b).c_str());
        HideInstance(Numbered("IMG_Btn_007_Df_Ins000", b).c_str());
        UiDisableTap(ownHandle, taps[b]);
        UiHideScreen(effects[b]);
        // Cleared for each button, so one left unused by this refresh doesn't keep the position of
        // an earlier member.
        positions[b] = -1;
    }
    uint8_t shown[kButtons];
    ShownMembers(includeGuests, shown);
    MenuGameData* data = MenuGameData::Get();
    int button = 0;
    for (int k = 0; k < kButtons && data != nullptr; ++k) {
        if (shown[k] == kMenuNoCharacter) continue;
        const std::string name = Numbered("MES_CC_h_cha_mes_Ins000", button);
        const char* text = data->Name(shown[k]);
        SetInstanceText(name.c_str(), text != nullptr ? text : "");
        ShowInstance(name.c_str());
        ShowInstance(Numbered("IMG_Btn_007_Df_Ins000", button).c_str());
        UiEnableTap(ownHandle, taps[button]);
        // Button and party position drift apart after a gap: with members at positions 0 and 2
        // only, button 1 stores 2.
        positions[button] = k;
        ++button;
    }
}

int cUiFlbFieldMenuFace::CountShown(bool includeGuests) const {
    uint8_t shown[kButtons];
    ShownMembers(includeGuests, shown);
    int count = 0;
    for (uint8_t c : shown) count += c != kMenuNoCharacter ? 1 : 0;
    return count;
}

int cUiFlbFieldMenuFace::GetPartyPosition(int tapId) const {
    for (int b = 0; b < kButtons; ++b) {
        // Released taps are -1, so the sign check keeps a tapId of -1 from matching one. An unused
        // button also yields -1, through its position.
        if (taps[b] >= 0 && taps[b] == tapId) return positions[b];
    }
    return -1;
}

int cUiFlbFieldMenuFace::GetTapId(int button) const { return button >= 0 && button < kButtons ? taps[button] : -1; }

void cUiFlbFieldMenuFace::Release() {
    for (int32_t& tap : taps) {
        if (tap >= 0) UiRemoveTap(ownHandle, tap);
        tap = -1;
    }
}

cUiFlbBase* UiNewCommonFieldMenuTop() { return new cUiFlbCommonFieldMenuTop(); }
cUiFlbBase* UiNewCommonFieldMenuCommand() { return new cUiFlbCommonFieldMenuCommand(); }
cUiFlbBase* UiNewFieldMenuFace() { return new cUiFlbFieldMenuFace(); }
