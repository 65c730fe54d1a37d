// The keypad as the handheld-style menus read it: a menu of class Menu stepped frame by
// frame with the keys held in each frame (the key register is active low).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "store/buttons.h"
#include "machine/memory_map.h"
#include "menu_frame_driver.h"

template <class Menu>
class HandheldMenuTest : public MenuFrameTest {
protected:
    static constexpr uint32_t kKeyInput = 0x04000130;

    void SetUp() override {
        MenuFrameTest::SetUp();
        AppResetKeyRepeat();
    }
    void TearDown() override {
        menu_.reset();
        EmuMapWrite16(kKeyInput, 0x3FF);
        MenuFrameTest::TearDown();
    }
    // One frame with the keys held; every answer is kept in `words_`.
    uint32_t Frame(uint32_t keys) {
        EmuMapWrite16(kKeyInput, ~keys & 0x3FF);
        last_ = menu_->Step();
        words_.push_back(last_);
        return last_;
    }
    // Frames without keys until the menu answers an end word (at most `limit`).
    uint32_t RunToEnd(int limit = 64) {
        for (int n = 0; n < limit && (last_ & 0xFF000000u) != 0x02000000u; ++n) Frame(0);
        return last_;
    }
    // Presses in order, each followed by a release frame.
    void Script(std::initializer_list<uint32_t> keys) {
        for (uint32_t k : keys) Press(k);
    }
    bool Ended() const { return (last_ & 0xFF000000u) == 0x02000000u; }
    static uint16_t Io16(uint32_t address) { return static_cast<uint16_t>(EmuMapRead16(address)); }
    // A press and, while the menu runs, a release.
    void Press(uint32_t keys) {
        Frame(keys);
        if ((last_ & 0xFF000000u) == 0x01000000u) Frame(0);
    }
    Menu& M() { return *menu_; }

    std::unique_ptr<Menu> menu_;
    uint32_t last_ = 0;
    std::vector<uint32_t> words_;
};
