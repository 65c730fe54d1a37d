// Plants the ROM image's character tables (game data the project does not have) from
// their layouts: the 22-byte start data records, the HP and MP gains per level step, the
// experience steps and the 6-byte name entries. Writes go straight into the loaded image;
// the test's fixture is responsible for putting the image back.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "machine/memory_map.h"

namespace chartables {

inline constexpr uint32_t kStartData = 0x0862ACAC;   // record i at + 22 i
inline constexpr uint32_t kHpGains = 0x0862EC28;     // byte k: HP of the step from level k + 1
inline constexpr uint32_t kMpGains = 0x0862AA54;     // byte k: MP of the same step
inline constexpr uint32_t kExperience = 0x0862ABC8;  // word k: experience / 8 of that step
inline constexpr uint32_t kNames = 0x08799E8E;       // entry n at + 6 n

inline uint8_t& Rom(uint32_t address) { return EmuMemory::Rom()[address - kEmuRomBase]; }

// One record of start data, field by field.
struct StartEntry {
    uint8_t hpBase = 0;                  // byte 0: the HP base at level 1
    uint8_t mpBase = 0;                  // byte 1: the MP base at level 1
    std::array<uint8_t, 8> copied{};     // bytes 2-9: record bytes 0x16-0x1D
    std::array<uint8_t, 5> unread{};     // bytes 10-14
    std::array<uint8_t, 6> equipment{};  // bytes 15-20: record bytes 0x1F-0x24
    uint8_t levelCode = 0;               // byte 21: bits 2-3 pick the level adjustment
};

inline void PlantStartEntry(uint32_t i, const StartEntry& e) {
    const uint32_t at = kStartData + 22 * i;
    Rom(at) = e.hpBase;
    Rom(at + 1) = e.mpBase;
    for (uint32_t k = 0; k < 8; ++k) Rom(at + 2 + k) = e.copied[k];
    for (uint32_t k = 0; k < 5; ++k) Rom(at + 10 + k) = e.unread[k];
    for (uint32_t k = 0; k < 6; ++k) Rom(at + 15 + k) = e.equipment[k];
    Rom(at + 21) = e.levelCode;
}

// Gains of the steps 1 -> 2, 2 -> 3, ... in order.
inline void PlantHpGains(const std::vector<uint8_t>& gains) {
    for (uint32_t k = 0; k < gains.size(); ++k) Rom(kHpGains + k) = gains[k];
}
inline void PlantMpGains(const std::vector<uint8_t>& gains) {
    for (uint32_t k = 0; k < gains.size(); ++k) Rom(kMpGains + k) = gains[k];
}
// Experience of the steps 1 -> 2, 2 -> 3, ... in units of 8 points, little-endian words.
inline void PlantExperienceSteps(const std::vector<uint16_t>& steps) {
    for (uint32_t k = 0; k < steps.size(); ++k) {
        Rom(kExperience + 2 * k) = static_cast<uint8_t>(steps[k]);
        Rom(kExperience + 2 * k + 1) = static_cast<uint8_t>(steps[k] >> 8);
    }
}
inline void PlantName(uint32_t n, const std::array<uint8_t, 6>& bytes) {
    for (uint32_t k = 0; k < 6; ++k) Rom(kNames + 6 * n + k) = bytes[k];
}

}  // namespace chartables
