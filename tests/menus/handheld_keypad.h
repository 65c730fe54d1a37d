// The keypad as the handheld-style menus read it: a menu of class Menu stepped frame by
// frame with the keys held in each frame (the key register is active low).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "host/buttons.h"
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
    // One frame with the keys held.
    uint32_t Frame(uint32_t keys) {
        EmuMapWrite16(kKeyInput, ~keys & 0x3FF);
        last_ = menu_->Step();
        return last_;
    }
    // A press and, while the menu runs, a release.
    void Press(uint32_t keys) {
        Frame(keys);
        if ((last_ & 0xFF000000u) == 0x01000000u) Frame(0);
    }
    Menu& M() { return *menu_; }

    std::unique_ptr<Menu> menu_;
    uint32_t last_ = 0;
};
