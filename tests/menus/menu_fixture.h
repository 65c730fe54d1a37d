// The menus' test fixture: work RAM, the I/O registers and the live parameter record
// cleared for each test and given back after it, an empty inventory, no game-data view
// and a fresh pending log.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "common/pending_call.h"
#include "game/save/save_packing.h"
#include "store/param_record.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "store/menu_game_data.h"
#include "support/memory_snapshot.h"

// The display's memories (video memory, palette memory, the sprite table), which a
// fixture of a menu that draws takes before a test and puts back after it.
class DisplayMemories {
public:
    void Take() {
        vram_.assign(EmuMemory::Vram(), EmuMemory::Vram() + kEmuVramSize);
        palette_.assign(EmuMemory::Palette(), EmuMemory::Palette() + kEmuPaletteSize);
        oam_.assign(EmuMemory::Oam(), EmuMemory::Oam() + kEmuOamSize);
    }
    void PutBack() const {
        std::memcpy(EmuMemory::Vram(), vram_.data(), vram_.size());
        std::memcpy(EmuMemory::Palette(), palette_.data(), palette_.size());
        std::memcpy(EmuMemory::Oam(), oam_.data(), oam_.size());
    }

private:
    MemorySnapshot vram_, palette_, oam_;
};

class MenuTest : public ::testing::Test {
protected:
    static constexpr uint32_t kBlock = 0x02001600;

    void SetUp() override {
        MenuGameData::Release();
        wram_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        io_.assign(EmuMemory::Io(), EmuMemory::Io() + EmuMemory::Size(EmuRegion::Io));
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        std::memset(EmuMemory::Io(), 0, EmuMemory::Size(EmuRegion::Io));
        for (int p = 0; p < kMenuInventorySlots; ++p) AppSetInventoryEntry(p, kMenuEmptyItem, 0);
        cMobileAdditionalParam::GetInstance()->Reset();
        PendingReset();
        // The game's rules run on the game's context, saved as game code enters the menus.
        EmuResetCpuState();
        EmuSaveContext();
    }
    void TearDown() override {
        MenuGameData::Release();
        std::memcpy(EmuMemory::WorkRam(), wram_.data(), wram_.size());
        std::memcpy(EmuMemory::Io(), io_.data(), io_.size());
        cMobileAdditionalParam::GetInstance()->Reset();
        PendingReset();
    }

    static uint8_t* Live(uint32_t address) { return EmuMemory::WorkRam() + (address - kEmuWorkRamBase); }
    static uint8_t* BlockAt(int offset) { return Live(kBlock) + offset; }
    static uint8_t* RecordOf(int c) { return BlockAt(kMenuRecordSize * c); }
    static void Put16(uint8_t* p, uint16_t v) {
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
    }
    // Character c in the current party (number 0) at a position.
    static void Join(int c, int position) { *BlockAt(592 + c) = static_cast<uint8_t>(0x40 | position << 3); }

private:
    MemorySnapshot wram_;
    MemorySnapshot io_;
};
