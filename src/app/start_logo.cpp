// The maker logo the program shows at start.
#include "app/start_logo.h"

#include <cstdint>

#include "machine/display_regs.h"
#include "machine/vblank.h"
#include "machine/wram.h"
#include "screens/logo.h"
#include "ui/ui_mgr.h"

extern "C" {

void EmuRunStartLogo() {
    UiLogoOpen();
    // The fade in starts from the brightness already set: from 0 it takes 15 frames, from 15 none.
    uint32_t level = ppu::kInidisp.Get() & 0x0F;
    while (level < 15) {
        ppu::kInidisp.Set(++level);
        EmuEndFrame();
    }
    for (int i = 0; i < kEmuStartLogoHoldFrames; ++i) EmuEndFrame();
    while (level > 0) {
        ppu::kInidisp.Set(--level);
        EmuEndFrame();
    }
    // The loop above already ended a frame at level 0, so the logo's screen is destroyed only
    // after a second frame at that level.
    EmuEndFrame();
    EmuDisplayShadow::Write16(kShadowDispcnt, 0);
    UiDestroyScreen(UiLogoGetHandle());
}

}  // extern "C"
