// A clean machine for one test of the field's translated routines: work RAM, internal
// RAM and the CPU state start at zero, the pending log is empty, and everything is put
// back afterwards. A test that needs ROM tables plants them in a RomImageSandbox.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/pending_call.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "screens/field_overlays.h"

class FieldRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedWram_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        savedIram_.assign(EmuMemory::InternalRam(), EmuMemory::InternalRam() + kEmuInternalRamSize);
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        std::memset(EmuMemory::InternalRam(), 0, kEmuInternalRamSize);
        EmuResetCpuState();
        PendingReset();
        UiFlags = 0;
    }
    void TearDown() override {
        std::memcpy(EmuMemory::WorkRam(), savedWram_.data(), kEmuWorkRamSize);
        std::memcpy(EmuMemory::InternalRam(), savedIram_.data(), kEmuInternalRamSize);
        PendingReset();
        UiFlags = 0;
    }

    static uint8_t B(uint32_t a) { return EmuMapRead8(a); }
    static uint16_t W(uint32_t a) { return EmuMapRead16(a); }
    static void SetB(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }
    static void SetW(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }

    // The names of the pending calls in order, filtered to those in `names`.
    static std::vector<std::string> Sequence(std::initializer_list<const char*> names) {
        std::vector<std::string> out;
        for (const PendingCallRecord& r : PendingCallLog())
            for (const char* n : names)
                if (r.name == n) out.push_back(r.name);
        return out;
    }

private:
    std::vector<uint8_t> savedWram_;
    std::vector<uint8_t> savedIram_;
};
