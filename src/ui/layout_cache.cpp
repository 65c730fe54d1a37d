// The UI manager's cache of whole layout files and the re-tint of window layouts with
// the player's window colour.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/hook.h"
#include "store/menu_game_data.h"
#include "ui/flb_format.h"
#include "ui/hash_container.h"
#include "ui/ui_mgr.h"

#define UI_WINDOW(name) "Flb/Ui/" name ".flb.gz"

const char* const UiWindowLayoutList[kUiWindowLayoutCount] = {
    UI_WINDOW("Battle/Battle_LeftCorner"),
    UI_WINDOW("Battle/Battle_Magic"),
    UI_WINDOW("Battle/Battle_Magic_Back"),
    UI_WINDOW("Battle/Battle_PauseIcon"),
    UI_WINDOW("Battle/Battle_RightCorner"),
    UI_WINDOW("Battle/Battle_Win_top"),
    UI_WINDOW("Colosseum/Colosseum_Challenger"),
    UI_WINDOW("Colosseum/Colosseum_Item"),
    UI_WINDOW("Common/Common_Battle_Cmd"),
    UI_WINDOW("Common/Common_Battle_CmdButton"),
    UI_WINDOW("Battle/Common_Battle_MortalSword_select"),
    UI_WINDOW("Common/Common_Bg"),
    UI_WINDOW("Common/Common_BtmPanel"),
    UI_WINDOW("Common/Common_BtmPanel_S"),
    UI_WINDOW("Common/Common_Buy_Item"),
    UI_WINDOW("Common/Common_CharaInfo_Equ"),
    UI_WINDOW("Common/Common_CharaInfo_PhantomBeast"),
    UI_WINDOW("Common/Common_CharaInfo_Special"),
    UI_WINDOW("Common/Common_CharaInfo_Status"),
    UI_WINDOW("Common/Common_CharaSelect"),
    UI_WINDOW("Common/Common_Config"),
    UI_WINDOW("Common/Common_Equ"),
    UI_WINDOW("Common/Common_EventAlbum"),
    UI_WINDOW("Common/Common_Field_win_1line_2select"),
    UI_WINDOW("Common/Common_Field_win_1line_2select_face"),
    UI_WINDOW("Common/Common_Field_win_1line_3select"),
    UI_WINDOW("Common/Common_Field_win_2line_2select"),
    UI_WINDOW("Common/Common_Field_win_2select"),
    UI_WINDOW("Common/Common_Field_win_3line"),
    UI_WINDOW("Common/Common_Field_win_3line_face"),
    UI_WINDOW("Common/Common_Field_win_3select"),
    UI_WINDOW("Common/Common_Field_win_4line"),
    UI_WINDOW("Common/Common_Field_win_4line_face"),
    UI_WINDOW("Common/Common_Field_win_4select"),
    UI_WINDOW("Common/Common_Field_win_6select"),
    UI_WINDOW("Common/Common_Fieldmenu_Chara"),
    UI_WINDOW("Common/Common_Fieldmenu_Cmd"),
    UI_WINDOW("Common/Common_Item"),
    UI_WINDOW("Common/Common_MonsterList_L"),
    UI_WINDOW("Common/Common_MonsterList_M"),
    UI_WINDOW("Common/Common_MonsterList_S"),
    UI_WINDOW("Common/Common_NumSelect"),
    UI_WINDOW("Common/Common_PartyEditChara"),
    UI_WINDOW("Common/Common_PartyOrder"),
    UI_WINDOW("Common/Common_PartySet"),
    UI_WINDOW("Common/Common_PhantomBeast"),
    UI_WINDOW("Common/Common_PhantomBeast_Change"),
    UI_WINDOW("Common/Common_Sell_Item"),
    UI_WINDOW("Common/Common_Status"),
    UI_WINDOW("Common/Common_Tutorial_PartyEdit"),
    UI_WINDOW("Field/Field_MenuIcon"),
    UI_WINDOW("Field/Field_PartyChange"),
    UI_WINDOW("Field/Field_Question"),
    UI_WINDOW("Field/Field_Rd"),
    UI_WINDOW("Field/Field_Snake"),
    UI_WINDOW("Field/Field_Win_name"),
    UI_WINDOW("FieldMenu/FieldMenu_Config"),
    UI_WINDOW("FieldMenu/FieldMenu_Equ"),
    UI_WINDOW("FieldMenu/FieldMenu_EventAlbum"),
    UI_WINDOW("FieldMenu/FieldMenu_Item"),
    UI_WINDOW("FieldMenu/FieldMenu_MonsterContents"),
    UI_WINDOW("FieldMenu/FieldMenu_MonsterList"),
    UI_WINDOW("FieldMenu/FieldMenu_PhantomBeast"),
    UI_WINDOW("FieldMenu/FieldMenu_Special"),
    UI_WINDOW("FieldMenu/FieldMenu_Status"),
    UI_WINDOW("FieldMenu/FieldMenu_StatusZire"),
    UI_WINDOW("FieldMenu/FieldMenu_Top"),
    UI_WINDOW("Input/Input"),
    UI_WINDOW("Load/LoadSave"),
    UI_WINDOW("PartyEdit/PartyEdit"),
    UI_WINDOW("Shop/Shop"),
    UI_WINDOW("Battle/Battle_Pause"),
    UI_WINDOW("Common/Common_anime_Cur_Page_00"),
    UI_WINDOW("Common/Common_anime_Question"),
    UI_WINDOW("Common/Common_Config_NoWide"),
    UI_WINDOW("Common/Common_Config_NoWide_WT1line"),
    UI_WINDOW("Common/Common_Config_WT1line"),
    UI_WINDOW("Common/Common_Battle_win_3line"),
    UI_WINDOW("Load/LoadSave_Cloud"),
    UI_WINDOW("Battle/Common_Battle_MortalSword_wait"),
    UI_WINDOW("Common/Common_MonsterList_L"),
    UI_WINDOW("Common/Common_MonsterList_M"),
    UI_WINDOW("Common/Common_MonsterList_S"),
    UI_WINDOW("Battle/Battle_Tutorial"),
    UI_WINDOW("Battle/Battle_Magic_Puzzle"),
    UI_WINDOW("Common/Common_Field_win_cleardata"),
    UI_WINDOW("Field/Field_Dashoes"),
    UI_WINDOW("Field/Field_Virtualpad"),
    UI_WINDOW("Field/Field_GroundArrow"),
    UI_WINDOW("Common/Common_Config_Null"),
    UI_WINDOW("Common/Common_Config_Top01"),
    UI_WINDOW("Common/Common_Config_Bottom01"),
    UI_WINDOW("Common/Common_Config_Bottom02"),
    UI_WINDOW("Common/Common_Config_Bottom03"),
    UI_WINDOW("Common/Common_Config_Bottom04"),
    UI_WINDOW("Battle/Battle_TabWindow"),
    UI_WINDOW("Common/Common_Battle_ButtonMenu"),
};

#undef UI_WINDOW

const UiTintVariant UiWindowTintTable[kUiTintVariantCount] = {
    {0, 0}, {60, 0}, {140, 0}, {110, 0}, {-90, 0}, {0, -100}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
};

namespace {

constinit Hook<int()> g_windowScreensCloser{"UiSetWindowScreensCloser"};
constinit Hook<int()> g_menuWindowColour{"UiSetMenuWindowColour"};
const HookList kLayoutHooks{g_windowScreensCloser, g_menuWindowColour};

float Kilobytes(uint32_t size) { return static_cast<float>(size) / 1024.0f; }

bool IsWindowLayout(const char* path) {
    static uint32_t keys[kUiWindowLayoutCount];
    static bool made = false;
    if (!made) {
        for (int i = 0; i < kUiWindowLayoutCount; ++i) keys[i] = UiCrc32(kUiMgrNameSeed, UiWindowLayoutList[i], 0);
        made = true;
    }
    const uint32_t key = UiCrc32(kUiMgrNameSeed, path, 0);
    for (uint32_t k : keys) {
        if (k == key) return true;
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------- cache

UiLayoutCacheEntry* cUiMgr::FindCachedLayout(const char* path) {
    if (path == nullptr) return nullptr;
    const uint32_t key = UiCrc32(kUiMgrNameSeed, path, 0);
    for (UiLayoutCacheEntry& entry : layouts_) {
        if (entry.key == key) {
            ++entry.useCount;
            return &entry;
        }
    }
    return nullptr;
}

UiLayoutCacheEntry* cUiMgr::CacheLayout(const char* path, uint8_t* data, uint32_t size) {
    cachedKilobytes_ += Kilobytes(size);
    while (!layouts_.empty() &&
           (layouts_.size() > static_cast<size_t>(kUiMaxLayoutEntries - 1) || cachedKilobytes_ > kUiMaxLayoutKilobytes)) {
        if (!EvictUnusedLayout()) break;
    }
    UiLayoutCacheEntry entry;
    entry.data = data;
    entry.size = size;
    entry.key = UiCrc32(kUiMgrNameSeed, path, 0);
    entry.pathCrc = UiCrc32(0, path, 0);
    entry.useCount = 1;
    // Screens hold the id, not the place: entries move down when earlier ones go.
    if (++lastLayoutId_ == 0) ++lastLayoutId_;
    entry.id = lastLayoutId_;
    layouts_.push_back(entry);
    return &layouts_.back();
}

void cUiMgr::FreeLayoutAt(size_t index) {
    std::free(layouts_[index].data);
    cachedKilobytes_ -= Kilobytes(layouts_[index].size);
    layouts_.erase(layouts_.begin() + static_cast<std::ptrdiff_t>(index));
}

bool cUiMgr::EvictUnusedLayout() {
    for (size_t i = 0; i < layouts_.size(); ++i) {
        if (layouts_[i].useCount <= 0) {
            FreeLayoutAt(i);
            return true;
        }
    }
    return false;
}

void cUiMgr::DropCachedLayout(uint32_t pathCrc) {
    for (size_t i = 0; i < layouts_.size(); ++i) {
        if (layouts_[i].pathCrc == pathCrc) {
            FreeLayoutAt(i);
            return;
        }
    }
}

int cUiMgr::DropWindowLayouts() {
    for (const char* path : UiWindowLayoutList) DropCachedLayout(UiCrc32(0, path, 0));
    return g_windowScreensCloser();
}

void UiSetWindowScreensCloser(UiWindowScreensCloser closer) { g_windowScreensCloser = closer; }

void UiSetMenuWindowColour(UiMenuWindowColour colour) { g_menuWindowColour = colour; }

UiLayoutCacheEntry* cUiMgr::FindLayoutById(uint32_t id) {
    for (UiLayoutCacheEntry& entry : layouts_) {
        if (entry.id == id) return &entry;
    }
    return nullptr;
}

void cUiMgr::ReleaseLayout(uint32_t id) {
    UiLayoutCacheEntry* entry = id != 0 ? FindLayoutById(id) : nullptr;
    if (entry != nullptr && entry->useCount > 0) --entry->useCount;
}

// ---------------------------------------------------------------------------- re-tint

int cUiMgr::WindowColourSetting() const {
    int setting = 0;
    if (colourSource_ == 1) {
        setting = MenuConfigRef::GetWallpaper();
    } else {
        setting = g_menuWindowColour() & 0x1F;
    }
    // The setting has 5 bits but only 12 colours exist: the others are the first one.
    return setting < kUiTintVariantCount ? setting : 0;
}

void cUiMgr::ShiftColour(int variant, uint8_t* red, uint8_t* green, uint8_t* blue) {
    const int r = *red, g = *green, b = *blue;
    const int max = std::max({r, g, b});
    const int min = std::min({r, g, b});
    const int d = max - min;
    int h = 0, s = 0;
    if (max != 0 && d > 0) {
        if (max == r) {
            h = ((g - b) * 60 / d + 360) % 360;
        } else if (max == g) {
            h = (b - r) * 60 / d + 120;
        } else {
            h = (r - g) * 60 / d + 240;
        }
        s = static_cast<int>(static_cast<float>(d) / static_cast<float>(max) * 255.0f);
    }
    const UiTintVariant& tint = UiWindowTintTable[variant >= 0 && variant < kUiTintVariantCount ? variant : 0];
    h += tint.hueOffset;
    if (h >= 360) {
        h -= 360;
    } else if (h < 0) {
        h += 360;
    }
    if (tint.contrastPercent == -100) {
        const uint8_t grey = static_cast<uint8_t>(max + min == 0 ? 0 : (max + min) / 2);
        *red = *green = *blue = grey;
        return;
    }
    const int v = max;
    const float S = s == 0 ? 0.0f : static_cast<float>(s) / 255.0f;
    int i = 0;
    float f = 0.0f;
    if (h != 0) {
        i = h / 60;
        f = static_cast<float>(h) / 60.0f - static_cast<float>(i);
    }
    const int p = static_cast<int>((1.0f - S) * static_cast<float>(v));
    const int q = static_cast<int>((1.0f - f * S) * static_cast<float>(v));
    const int t = static_cast<int>((1.0f - (1.0f - f) * S) * static_cast<float>(v));
    int out[3];
    switch (i) {
    case 0: out[0] = v, out[1] = t, out[2] = p; break;
    case 1: out[0] = q, out[1] = v, out[2] = p; break;
    case 2: out[0] = p, out[1] = v, out[2] = t; break;
    case 3: out[0] = p, out[1] = q, out[2] = v; break;
    case 4: out[0] = t, out[1] = p, out[2] = v; break;
    default: out[0] = v, out[1] = p, out[2] = q; break;
    }
    int c = (max - min) / 2;
    if (c < 0) c = 0;
    uint8_t* channels[3] = {red, green, blue};
    for (int k = 0; k < 3; ++k) {
        const int x = out[k];
        const int shifted = x - static_cast<int>(static_cast<float>(c - x) * static_cast<float>(tint.contrastPercent) * 0.01f);
        *channels[k] = static_cast<uint8_t>(shifted);
    }
}

bool cUiMgr::TintColour(int variant, uint8_t* red, uint8_t* green, uint8_t* blue) {
    if (tintCache_[6] == static_cast<uint8_t>(variant) && tintCache_[0] == *red && tintCache_[1] == *green &&
        tintCache_[2] == *blue) {
        *red = tintCache_[3];
        *green = tintCache_[4];
        *blue = tintCache_[5];
        return true;
    }
    tintCache_[0] = *red;
    tintCache_[1] = *green;
    tintCache_[2] = *blue;
    ShiftColour(variant, red, green, blue);
    tintCache_[3] = *red;
    tintCache_[4] = *green;
    tintCache_[5] = *blue;
    tintCache_[6] = static_cast<uint8_t>(variant);
    return false;
}

void cUiMgr::TintWindowLayout(uint8_t* data, uint32_t size, const char* path) {
    if (data == nullptr || colourSource_ == 2 || path == nullptr || !IsWindowLayout(path)) return;
    const int variant = WindowColourSetting();
    // The file is not validated yet: every place is checked against it, and only the
    // 32-bit pictures that lie wholly inside it are touched.
    const FlbSpan file{data, size};
    if (!file.Has(0, kFlbHeaderSize + 4) || file.U32(12) == 0) return;
    const uint64_t table = uint64_t{file.U32(8)} + file.U32(20);
    if (!file.Has(table, 12)) return;
    const uint64_t itemBase = table + file.U32(static_cast<size_t>(table) + 4);
    const uint32_t count = file.U32(static_cast<size_t>(table) + 8);
    if (!file.Has(table + 12, uint64_t{count} * 4)) return;
    for (uint32_t n = 0; n < count; ++n) {
        const uint64_t record = itemBase + file.U32(static_cast<size_t>(table + 12 + 4 * uint64_t{n}));
        if (!file.Has(record, kFlbImageHeaderSize)) continue;
        if (file.U8(static_cast<size_t>(record) + 22) != 0) continue;
        const uint64_t pixels = uint64_t{file.U16(static_cast<size_t>(record) + 24)} * file.U16(static_cast<size_t>(record) + 26);
        if (!file.Has(record + kFlbImageHeaderSize, pixels * 4)) continue;
        uint8_t* p = data + record + kFlbImageHeaderSize;
        for (uint64_t k = 0; k < pixels; ++k, p += 4) TintColour(variant, p + 1, p + 2, p + 3);
    }
}
