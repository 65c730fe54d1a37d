// The handheld-style screens' test fixture: the menu fixture (or one built on it, such as
// the frame driver) plus video, palette and sprite memory cleared and given back, a menu
// heap in arena storage, and ROM bytes that a test writes put back after it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "machine/memory_map.h"
#include "menus/handheld_graphics.h"
#include "menus/menu_entry.h"
#include "menu_fixture.h"

template <class Base>
class HhScreenFixture : public Base {
protected:
    static constexpr uint32_t kHeapBytes = 0x8000;

    void SetUp() override {
        Base::SetUp();
        display_.Take();
        std::memset(EmuMemory::Vram(), 0, kEmuVramSize);
        std::memset(EmuMemory::Palette(), 0, kEmuPaletteSize);
        std::memset(EmuMemory::Oam(), 0, kEmuOamSize);
        heap_ = MenuArenaTake(kHeapBytes);
        MenuHeapInit(heap_, kHeapBytes);
    }
    void TearDown() override {
        for (auto it = rom_.rbegin(); it != rom_.rend(); ++it)
            std::memcpy(EmuMemory::Rom() + it->first, it->second.data(), it->second.size());
        rom_.clear();
        display_.PutBack();
        MenuHeapInit(nullptr, 0);
        MenuArenaGive(heap_);
        Base::TearDown();
    }

    // Writes bytes into the ROM image at an emulated address, given back after the test.
    void PutRom(uint32_t address, const std::vector<uint8_t>& bytes) {
        const uint32_t offset = address - kEmuRomBase;
        rom_.emplace_back(offset, std::vector<uint8_t>(EmuMemory::Rom() + offset, EmuMemory::Rom() + offset + bytes.size()));
        std::memcpy(EmuMemory::Rom() + offset, bytes.data(), bytes.size());
    }
    static uint8_t* Vram(uint32_t address) { return EmuMemory::Vram() + (address - kEmuVramBase); }
    static uint16_t Vram16(uint32_t address) { return static_cast<uint16_t>(Vram(address)[0] | Vram(address)[1] << 8); }
    static uint16_t PaletteColour(int n) {
        return static_cast<uint16_t>(EmuMemory::Palette()[2 * n] | EmuMemory::Palette()[2 * n + 1] << 8);
    }
    static uint32_t Oam32(int word) {
        uint32_t v;
        std::memcpy(&v, EmuMemory::Oam() + 4 * word, 4);
        return v;
    }

private:
    DisplayMemories display_;
    void* heap_ = nullptr;
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> rom_;
};

using HhScreenTest = HhScreenFixture<MenuTest>;
