// The party members' sheet states (host side, outside the emulated memory), taken when a
// fixture is made and put back when it goes: a test that loads the party's battle figures
// leaves the tests after it the sheets they had.
#pragma once

#include <array>

#include "render/char_sheets.h"

class MemberSheetKeeper {
public:
    MemberSheetKeeper() {
        for (int m = 0; m < kPartySheetCount; ++m) saved_[m] = *GfxGetSheetState(kFirstSlot + m);
    }
    ~MemberSheetKeeper() {
        GfxResetBattleSheets();
        for (int m = 0; m < kPartySheetCount; ++m) *GfxGetSheetState(kFirstSlot + m) = saved_[m];
    }
    MemberSheetKeeper(const MemberSheetKeeper&) = delete;
    MemberSheetKeeper& operator=(const MemberSheetKeeper&) = delete;

private:
    static constexpr int kFirstSlot = 18;
    std::array<CharacterSheetState, kPartySheetCount> saved_{};
};
