// A fixture for tests that run game routines through the real end of frame and host
// frame (no window): the machine starts from its reset state with the interrupts
// installed and the display defaults cleared, and the frame pacing runs on the fake
// clock (fake_clock.h), so that no frame waits for real time. The pending call log is
// emptied before and after each test.
#pragma once

#include <gtest/gtest.h>

#include "common/pending_call.h"
#include "machine/cpu_state.h"
#include "machine/display_regs.h"
#include "machine/dma.h"
#include "machine/line_tables.h"
#include "machine/vblank.h"
#include "store/pacing.h"
#include "store/run_state.h"
#include "support/fake_clock.h"

namespace pacedmachine {

class PacedMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakeclock::Install();
        PendingReset();
        AppRunningFlag = 1;
        EmuResetCpuState();
        EmuInitLineTables();
        EmuResetDisplayState();
        EmuInstallInterrupts();
        EmuDisplayDefaults = {};
        EmuClearObjVramWindow();
        AppStartFramePacing();
    }
    void TearDown() override {
        fakeclock::Remove();
        PendingReset();
    }
};

}  // namespace pacedmachine
