// Builds action display scripts in the ROM sandbox: records of the length their code fixes,
// planted in bank E7 from 0xA000 on, and their offsets in the script table at E7:9800.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "support/rom_image.h"

namespace action_script_builder {

inline constexpr uint32_t kBankE7 = 0x08670000;
inline constexpr uint32_t kScriptTable = kBankE7 + 0x9800;

// Bytes of a record with this code byte, the code byte included (bit 7 drops out; codes
// 21-127 run the code-19 handler).
inline uint32_t RecordLength(uint8_t code) {
    const uint8_t c = code & 0x7F;
    if (c <= 1) return 2;
    if (c == 2 || (c >= 14 && c <= 17)) return 1;
    if (c <= 13) return 4;
    if (c == 18) return 49;
    return 2;
}

class ActionScriptBuilder {
public:
    explicit ActionScriptBuilder(uint32_t number, uint16_t offset = 0xA000) : number_(number), offset_(offset) {}
    ActionScriptBuilder& Record(std::initializer_list<uint8_t> bytes) {
        EXPECT_EQ(bytes.size(), RecordLength(*bytes.begin())) << "code " << int{*bytes.begin()};
        bytes_.insert(bytes_.end(), bytes);
        return *this;
    }
    ActionScriptBuilder& Effect(uint8_t code, uint8_t who, uint16_t data) {
        return Record({code, who, static_cast<uint8_t>(data), static_cast<uint8_t>(data >> 8)});
    }
    ActionScriptBuilder& MemberEffects(const std::array<uint16_t, 24>& words) {
        bytes_.push_back(18);
        for (uint16_t w : words) {
            bytes_.push_back(static_cast<uint8_t>(w));
            bytes_.push_back(static_cast<uint8_t>(w >> 8));
        }
        return *this;
    }
    // Ends the script (unless `withEnd` is false) and plants it with its table word.
    uint16_t Plant(bool withEnd = true) {
        if (withEnd) bytes_.push_back(0xFF);
        RomImageSandbox::At(kScriptTable + 2 * number_) = static_cast<uint8_t>(offset_);
        RomImageSandbox::At(kScriptTable + 2 * number_ + 1) = static_cast<uint8_t>(offset_ >> 8);
        for (uint32_t i = 0; i < bytes_.size(); ++i) RomImageSandbox::At(kBankE7 + offset_ + i) = bytes_[i];
        return offset_;
    }

private:
    uint32_t number_;
    uint16_t offset_;
    std::vector<uint8_t> bytes_;
};

}  // namespace action_script_builder
