// The title logo's packed graphics block and the opening's ROM tables, planted in a
// synthetic ROM image: the block is packed with the test LZSS encoder at the place the
// loaders unpack it from.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "support/lzss_encoder.h"
#include "support/rom_image.h"

namespace openingrom {

inline constexpr uint32_t kPackedLogo = 0x087469F0;
inline constexpr uint32_t kLogoBytes = 0xAA40;  // to the end of the last tile block
inline constexpr uint32_t kLogoBlock = 0x02010000;

// A block whose every word differs from its neighbours; answers the bytes before unpacking.
inline std::vector<uint8_t> PlantLogoBlock() {
    std::vector<uint8_t> block(kLogoBytes);
    for (uint32_t i = 0; i < kLogoBytes; ++i) block[i] = static_cast<uint8_t>(i * 37 + (i >> 9));
    const std::vector<uint8_t> packed = LzssEncode(block);
    std::memcpy(&RomImageSandbox::At(kPackedLogo), packed.data(), packed.size());
    return block;
}

}  // namespace openingrom
