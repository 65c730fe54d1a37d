// The layouts of the sword technique selection, its button effect and the charge gauge.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "../ui/screen_layout_builder.h"

namespace battlesword {

// Holds one bit per technique from bit 0: 0x07 means that techniques 0 to 2 are learned.
inline constexpr uint32_t kLearnedTechniques = 0x02001CF7;

// Has to run before the battle starts. A failed write is reported through EXPECT_TRUE, so the
// calling test carries on.
inline void WriteSwordLayouts(const render_test::DataFolder& folder) {
    std::vector<screenlayout::Instance> select;
    const char* icons[8] = {"Kiba", "Sora", "Tora", "Mai", "Ryu", "Tsuki", "Retsu", "Dan"};
    for (int i = 0; i < 8; ++i) {
        const std::string n = std::to_string(i);
        // The eight buttons stand 40 units apart, from x 20 to x 300.
        select.push_back({"TAP_Ins000" + n, 20 + 40 * i, 100});
        select.push_back({std::string("IMG_Ico_Vorar_") + icons[i] + "_00_Ins000" + n});
        // Each icon has two instances, told apart by the tens digit: Kiba has Ins0000 and Ins0010,
        // Dan has Ins0007 and Ins0017.
        select.push_back({std::string("IMG_Ico_Vorar_") + icons[i] + "_00_Ins001" + n});
        select.push_back({"IMG_Btn_023_Df_Ins000" + n});
        select.push_back({"COMMON_Common_anime_Btn_023_On_Ins000" + n});
    }
    for (int i = 0; i < 4; ++i) select.push_back({"IMG_Win_Battle_SpecialSkill_0" + std::to_string(i) + "_Ins0000"});
    // Kiba, technique 0, has no icon here because it needs no charge. The numbers therefore run
    // one behind the technique: Sora, technique 1, is Ins0000 and Dan, technique 7, is Ins0006.
    std::vector<screenlayout::Instance> charge = screenlayout::Names(
        {"NULL_IMG_Ico_Vorar_Silver_00_Ins0000", "NULL_IMG_Ico_Vorar_Gold_00_Ins0000", "IMG_Ico_Vorar_Sora_00_Ins0000",
         "IMG_Ico_Vorar_Tora_00_Ins0001", "IMG_Ico_Vorar_Mai_00_Ins0002", "IMG_Ico_Vorar_Ryu_00_Ins0003",
         "IMG_Ico_Vorar_Tsuki_00_Ins0004", "IMG_Ico_Vorar_Retsu_00_Ins0005", "IMG_Ico_Vorar_Dan_00_Ins0006",
         "COMMON_Common_anime_Buttlegage_Ins0000", "COMMON_Common_anime_BattleGauge_On_Ins0000"});
    std::vector<screenlayout::Instance> gauge = screenlayout::Names(
        {"IMG_Ico_BattleGauge_Base_00_Ins0000", "IMG_Ico_BattleGauge_Gray_00_Ins0000", "IMG_Ico_BattleGauge_Yellow_00_Ins0000",
         "IMG_Ico_BattleGauge_Trans_00_Ins0000", "COMMON_Common_anime_BattleGauge_On_Ins0000"});
    EXPECT_TRUE(screenlayout::WriteRows(folder, {{133, select}, {199, {}}, {134, charge}, {135, gauge}, {136, {}}}));
}

}  // namespace battlesword
