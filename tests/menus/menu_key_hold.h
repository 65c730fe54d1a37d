// Keys for the handheld-style menus that run for real inside a test: while a hold lives,
// host frames end before their input step (the running flag is off), so the emulated key
// register keeps the keys set here instead of being released every frame.
#pragma once

#include <cstdint>

#include "app/app.h"
#include "store/buttons.h"
#include "machine/memory_map.h"

class MenuKeyHold {
public:
    // Handheld key bits (A 0x001, B 0x002, ... as the key register has them), held.
    explicit MenuKeyHold(uint32_t keys = 0) : running_(AppRunningFlag) {
        AppRunningFlag = 0;
        AppResetKeyRepeat();
        Hold(keys);
    }
    ~MenuKeyHold() {
        AppRunningFlag = running_;
        AppResetKeyRepeat();
        Hold(0);
    }
    MenuKeyHold(const MenuKeyHold&) = delete;
    MenuKeyHold& operator=(const MenuKeyHold&) = delete;

    static void Hold(uint32_t keys) { EmuMapWrite16(kKeyInputAddress, static_cast<uint16_t>(0x3FF & ~keys)); }

private:
    int32_t running_;
};
