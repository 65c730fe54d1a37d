// Shared fixture of the battle window image tests: cleared work RAM with the battle's data
// bank, and stand-ins for the window text drawer and its tint helper while they are not
// built. The drawer's stand-in keeps what each draw was handed (the text bytes of the
// loaded template copy and the drawer's parameters) and doubles the row width in place as
// the drawer does.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/pending_call.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "support/memory_snapshot.h"

namespace window_images {

inline constexpr uint32_t kTemplateCopy = 0x020056D6;
inline constexpr uint32_t kDrawTextAddress = 0x020088AB, kDrawDestination = 0x020088AD;
inline constexpr uint32_t kDrawRowWidth = 0x020088AF, kDrawAttribute = 0x020088B0;

inline constexpr uint32_t kLongestTemplate = 57;

// What one draw was handed.
struct Draw {
    std::vector<uint8_t> text;  // the longest template's length from the text address on
    uint16_t destination;
    uint8_t rowWidth;
    uint8_t attribute;
};

// The first n bytes of a draw's text.
inline std::vector<uint8_t> Text(const Draw& d, size_t n) { return {d.text.begin(), d.text.begin() + n}; }

inline std::vector<Draw>& DrawLog() {
    static std::vector<Draw> log;
    return log;
}

inline void StandInDrawer() {
    Draw d{{}, EmuMapRead16(kDrawDestination), EmuMapRead8(kDrawRowWidth), EmuMapRead8(kDrawAttribute)};
    const uint32_t text = 0x02000000u + EmuMapRead16(kDrawTextAddress);
    // Argument bytes may be 0x00 too: the text's end is the reader's business.
    for (uint32_t i = 0; i < kLongestTemplate; ++i) d.text.push_back(EmuMapRead8(text + i));
    DrawLog().push_back(d);
    EmuMapWrite8(kDrawRowWidth, 2u * d.rowWidth);
    emu::Put<16>(emu::kA, 0);
}

inline void StandInTint() { emu::Put<8>(emu::kA, (emu::Get<8>(emu::kA) & 0x80u) >> 5); }

class WindowImagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedWram_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        savedIram_.assign(EmuMemory::InternalRam(), EmuMemory::InternalRam() + kEmuInternalRamSize);
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        std::memset(EmuMemory::InternalRam(), 0, kEmuInternalRamSize);
        EmuResetCpuState();
        EmuRegisterFileHost()[kEmuRegDataBank] = 0x7E;
        PendingReset();
        PendingSetAnswer("BCmdIsActive", 0);
        PendingSetAction("BMenuDrawText", StandInDrawer);
        PendingSetAction("BMenuTintIfUnusable", StandInTint);
        DrawLog().clear();
    }
    void TearDown() override {
        std::memcpy(EmuMemory::WorkRam(), savedWram_.data(), kEmuWorkRamSize);
        std::memcpy(EmuMemory::InternalRam(), savedIram_.data(), kEmuInternalRamSize);
        EmuResetCpuState();
        PendingReset();
        DrawLog().clear();
    }

    static uint8_t B(uint32_t a) { return EmuMapRead8(a); }
    static uint16_t W(uint32_t a) { return EmuMapRead16(a); }
    static void SetB(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }
    static void SetW(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }
    static std::vector<uint8_t> Bytes(uint32_t a, uint32_t n) {
        std::vector<uint8_t> out;
        for (uint32_t i = 0; i < n; ++i) out.push_back(EmuMapRead8(a + i));
        return out;
    }
    // The destinations of the draws so far, in order.
    static std::vector<uint16_t> DrawnDestinations() {
        std::vector<uint16_t> out;
        for (const Draw& d : DrawLog()) out.push_back(d.destination);
        return out;
    }

private:
    MemorySnapshot savedWram_;
    MemorySnapshot savedIram_;
};

}  // namespace window_images
