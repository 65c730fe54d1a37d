// A synthetic ROM image for one test. The project has no game image, so a test that
// needs the image's own bytes (guards, scripts, tables) plants them in an 8 MB image of
// zeros or of noise; the image the process held is put back at the end.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "machine/memory_map.h"
#include "support/memory_snapshot.h"

class RomImageSandbox {
public:
    enum class Fill { Zero, Noise };

    explicit RomImageSandbox(Fill fill = Fill::Zero) : saved_(Rom(), Rom() + kEmuRomSize) {
        if (fill == Fill::Zero) {
            std::memset(Rom(), 0, kEmuRomSize);
            return;
        }
        // Noise everywhere, so that only the planted bytes can satisfy a comparison. The
        // same noise every time: made once, copied for each test.
        static const std::vector<uint8_t> noise = [] {
            std::vector<uint8_t> bytes(kEmuRomSize);
            uint32_t s = 0x12345678;
            for (uint8_t& b : bytes) {
                s ^= s << 13, s ^= s >> 17, s ^= s << 5;
                b = static_cast<uint8_t>(s);
            }
            return bytes;
        }();
        std::memcpy(Rom(), noise.data(), kEmuRomSize);
    }
    ~RomImageSandbox() { std::memcpy(Rom(), saved_.data(), kEmuRomSize); }
    RomImageSandbox(const RomImageSandbox&) = delete;
    RomImageSandbox& operator=(const RomImageSandbox&) = delete;

    static uint8_t* Rom() { return EmuMemory::Rom(); }
    // The image byte at an emulated ROM address (0x08000000-0x087FFFFF).
    static uint8_t& At(uint32_t address) { return Rom()[address - kEmuRomBase]; }

    // Continuous hexadecimal, two digits a byte.
    static std::vector<uint8_t> Hex(std::string_view text) {
        auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
        std::vector<uint8_t> out;
        for (size_t i = 0; i + 1 < text.size(); i += 2)
            out.push_back(static_cast<uint8_t>(digit(text[i]) << 4 | digit(text[i + 1])));
        return out;
    }
    static void Plant(uint32_t address, std::string_view hex) {
        const std::vector<uint8_t> bytes = Hex(hex);
        std::memcpy(&At(address), bytes.data(), bytes.size());
    }
    static std::vector<uint8_t> Read(uint32_t address, uint32_t count) {
        return std::vector<uint8_t>(&At(address), &At(address) + count);
    }

private:
    MemorySnapshot saved_;
};
