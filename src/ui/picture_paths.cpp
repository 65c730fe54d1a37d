// The tables of picture paths that screens and menus load by number: faces in three sizes,
// small character pictures, summon pictures, icons, status icons, other pictures and the
// pad arrows. Each hook answers a path, or null for a number without a picture.
#include <array>
#include <iterator>
#include <string>

#include "ui/ui_icons.h"

namespace {

constexpr int kCharacters = 23;
constexpr int kSmallCharacters = 14;  // 0-13 have small pictures

// Two lower-case hex digits per character number; 15 onwards are not in number order.
constexpr const char* kFaceCodes[kCharacters] = {"00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "0a", "0b",
                                                 "0c", "0d", "0e", "13", "12", "0f", "10", "14", "11", "15", "16"};
// Characters without a medium and a small face.
constexpr bool NoSmallFace(int n) { return n == 18 || n == 19 || n == 21 || n == 22; }

constexpr const char* kSummonNames[] = {
    "mon180", "mon191", "mon183", "mon188", "mon181", "mon182", "mon197",   "mon186", "mon185", "mon194", "mon193",
    "mon187", "mon196", "mon192", "mon195", "mon189", "mon198", "mon18a",   "mon184", "mon199", "mon18e", "mon19a",
    "mon18b", "mon18d", "magic046", "mon18f", "mon18c", "mon19f", "mon1a1", "mon1a0", "mon1a2"};

// Icon 24 has no picture.
constexpr const char* kIconNames[] = {
    "ICON_HOLY",  "ICON_THUNDER", "ICON_WIND",  "ICON_GROUND", "ICON_ICE",     "ICON_FIRE",    "ICON_WATER",
    "ICON_POISON", "ICON_KNIFE",  "ICON_SWORD", "ICON_LANCE",  "ICON_KATANA",  "ICON_ROD",     "ICON_BRUSH",
    "ICON_NINJA", "ICON_THROW",   "ICON_CARD",  "ICON_CROW",   "ICON_SHIELD",  "ICON_HELMET",  "ICON_ARMOR",
    "ICON_MECHA", "ICON_MAKI",    "ICON_RING",  nullptr,       "ICON_BMGC",    "ICON_WMGC",    "ICON_GMGC",
    "ICON_RAGE",  "ICON_LEARN",   "ICON_DANCE", "ICON_ITEM",   "ICON_VORAR",   "ICON_FIST",    "UP",
    "UP_RIGHT",   "RIGHT",        "DOWN_RIGHT", "DOWN",        "DOWN_LEFT",    "LEFT",         "UP_LEFT",
    "Ico_Star_00", "Ico_Crystal_00", "Ico_New_00", "Ico_Medal_g_00", "Ico_Medal_s_00", "Ico_Medal_b_00"};

constexpr const char* kStatusNames[] = {"Rebiteto", "Stone", "Goblin", "Limpidity", "Poison", "Zombie", "Darkness", "None"};

constexpr const char* kOtherNames[] = {
    "Frame_Medal_g_00",      "Frame_Medal_g_01",      "Frame_Medal_g_02",  "Frame_Medal_s_00",  "Frame_Medal_s_01",
    "Frame_Medal_s_02",      "Frame_Medal_b_00",      "Frame_Medal_b_01",  "Frame_Medal_b_02",  "Tutorial_PartyEdit_10",
    "Tutorial_PartyEdit_01", "Tutorial_Battle_10",    "Tutorial_Battle_11", "Tutorial_Battle_12", "Tutorial_Battle_13"};

static_assert(std::size(kSummonNames) == 31 && std::size(kIconNames) == 48 && std::size(kStatusNames) == 8 &&
              std::size(kOtherNames) == 15);

// One table of paths per hook, made on its first use and kept for the program's life, so
// that the answered pointers stay valid. An empty entry answers null.
template <size_t N, typename Make>
const char* Lookup(int n, Make make) {
    static const std::array<std::string, N> paths = [&make] {
        std::array<std::string, N> t;
        for (size_t i = 0; i < N; ++i) t[i] = make(static_cast<int>(i));
        return t;
    }();
    if (n < 0 || static_cast<size_t>(n) >= N || paths[static_cast<size_t>(n)].empty()) return nullptr;
    return paths[static_cast<size_t>(n)].c_str();
}

std::string TwoDigits(int n, bool hex) {
    static constexpr char kDigits[] = "0123456789abcdef";  // lower case, as the face codes
    const int base = hex ? 16 : 10;
    return {kDigits[(n / base) % base], kDigits[n % base]};
}

}  // namespace

extern "C" {

const char* UiFacePathL(int n) {
    return Lookup<kCharacters>(n, [](int i) { return std::string("Graphic/Ui/Face_L/F_") + kFaceCodes[i] + "000.png"; });
}

const char* UiFacePathM(int n) {
    return Lookup<kCharacters>(n, [](int i) {
        return NoSmallFace(i) ? std::string() : std::string("Graphic/Ui/Face_M/F_") + kFaceCodes[i] + "000_M.png";
    });
}

const char* UiFacePathS(int n) {
    return Lookup<kCharacters>(n, [](int i) {
        return NoSmallFace(i) ? std::string() : std::string("Graphic/Ui/Face_S/F_") + kFaceCodes[i] + "000_S.png";
    });
}

const char* UiSdCharaPath(int n) {
    return Lookup<kCharacters>(n, [](int i) {
        return i < kSmallCharacters ? "Graphic/Ui/SdChara/SdChara_" + TwoDigits(i, true) + "000.png" : std::string();
    });
}

const char* UiSdCharaSidePath(int n) {
    return Lookup<kCharacters>(n, [](int i) {
        return i < kSmallCharacters
                   ? "Graphic/Ui/SdChara_Side/Common_anime_chara_" + TwoDigits(i, false) + "_00.png"
                   : std::string();
    });
}

const char* UiSummonPicturePath(int n) {
    return Lookup<std::size(kSummonNames)>(n, [](int i) {
        const std::string number = std::to_string(i);
        return "Graphic/Ui/Beast/G" + std::string(3 - number.size(), '0') + number + "_" + kSummonNames[i] + ".png";
    });
}

const char* UiIconPath(int n) {
    return Lookup<std::size(kIconNames)>(n, [](int i) {
        return kIconNames[i] ? std::string("Graphic/Ui/ICON/") + kIconNames[i] + ".png" : std::string();
    });
}

const char* UiStatusIconPath(int n) {
    return Lookup<std::size(kStatusNames)>(
        n, [](int i) { return std::string("Graphic/Ui/Ico_Status/Ico_Status_") + kStatusNames[i] + "_00.png"; });
}

const char* UiOtherPicturePath(int n) {
    return Lookup<std::size(kOtherNames)>(n, [](int i) { return std::string("Graphic/Ui/Other/") + kOtherNames[i] + ".png"; });
}

const char* UiPadArrowPath4(int n) {
    return Lookup<4>(n, [](int i) { return "Graphic/Ui/Other/_padArrow_a_4_0" + std::to_string(i) + ".png"; });
}

const char* UiPadArrowPath8(int n) {
    return Lookup<8>(n, [](int i) { return "Graphic/Ui/Other/_padArrow_a_0" + std::to_string(i) + ".png"; });
}

}  // extern "C"
