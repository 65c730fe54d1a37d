// What a test of the field message changes beyond the message driver: the emulated block,
// the line tables, the display defaults, the key state, the message window and the field
// message's own latches. Start() keeps them and opens the window clear with no message
// open; Stop() closes the window and puts everything back. Fixtures run on the test
// thread only.
#pragma once

#include <cstdint>
#include <cstring>

#include "machine/display_regs.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "native/field_display.h"
#include "native/field_mode.h"
#include "support/memory_snapshot.h"
#include "ui/mes_line_buffer.h"

class FieldMessageSandbox {
public:
    void Start() {
        saved_.assign(g_emuArena, g_emuArena + kEmuArenaFreeOffset);
        lines_ = EmuLineTables;
        defaults_ = EmuDisplayDefaults;
        EmuKeyState = {};
        UiMesWindowInit();
        ClearLatches();
    }
    void Stop() {
        UiMesWindowClose();
        EmuKeyState = {};
        std::memcpy(g_emuArena, saved_.data(), saved_.size());
        EmuLineTables = lines_;
        EmuDisplayDefaults = defaults_;
        ClearLatches();
        for (uint8_t& f : MessageWindowFlags) f = 0;
    }

private:
    static void ClearLatches() {
        FieldMessageOpen = 0;
        MessageBandMode = 0;
        FieldMessageItem = 0;
    }

    MemorySnapshot saved_;
    EmuLineTablesState lines_{};
    EmuDisplayDefaultsState defaults_{};
};
