// The door from game code into the menu system: prepares the emulated interrupt and
// display registers, turns the menu request into the first menu, runs the menus and
// hands their result back.
#include "menus/menu_entry.h"

#include <cstdio>
#include <new>

#include "store/buttons.h"
#include "machine/bios.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "menus/interrupt.h"
#include "store/menu_game_data.h"
#include "wram/field.h"

namespace {

constexpr uint32_t kEmuDispcnt = kEmuIoBase;
constexpr uint32_t kEmuIf = 0x04000202u;
constexpr uint32_t kEmuScrollRegisters = 0x04000010u;  // 16 bytes
constexpr uint32_t kEmuWindowBounds = 0x04000040u;     // 8 bytes
// While the menus run only the VBlank interrupt (and the game pak's) is enabled.
constexpr uint16_t kMenuIe = 0x2001;
constexpr uint16_t kMenuDispstat = 8;

// The interrupt object of one stay in the menu system: it does nothing, so no VBlank
// work but what the menus install later runs.
class cPellDefaultInterrupt : public cInterrupt {};

// The first menu id by request type.
constexpr uint8_t kMenuFirstIdByRequestType[16] = {1, 13, 19, 14, 16, 16, 15, 11, 17, 20, 21, 22, 23, 18, 24, 25};

void WriteInterruptRegisters(uint16_t ie, uint16_t dispstat) {
    EmuMapWrite16(kEmuIme, 0);
    EmuMapWrite16(kEmuIf, 0);
    EmuMapWrite16(kEmuIe, ie);
    EmuMapWrite16(kEmuDispstat, dispstat);
    EmuMapWrite16(kEmuIme, 1);
}

}  // namespace

extern "C" int MenuRun() {
    AppResetKeyRepeat();
    cPellDefaultInterrupt* own = new (std::nothrow) cPellDefaultInterrupt();
    cInterrupt* previous = cInterrupt::SetCurrent(own);
    const uint16_t ie = EmuMapRead16(kEmuIe);
    const uint16_t dispstat = EmuMapRead16(kEmuDispstat);
    WriteInterruptRegisters(kMenuIe, kMenuDispstat);
    EmuMapWrite16(kEmuDispcnt, 0);
    EmuFill(0, kEmuScrollRegisters, 16);
    EmuFill(0, kEmuWindowBounds, 8);

    MenuGameData* view = MenuGameData::Get();
    if (view != nullptr) {
        int operand = 0;
        const int type = view->ReadRequest(&operand);
        if (type < 16) {
            MenuDispatch(kMenuFirstIdByRequestType[type], operand);
            view = MenuGameData::Get();  // a menu may have released and remade it
            if (view != nullptr) view->WriteResult(type);
        } else {
            std::fprintf(stderr, "[menu] request type %d names no menu; none is run\n", type);
            wram::kMenuExitCode.Set(0);
        }
        MenuGameData::Release();
    }

    cInterrupt::SetCurrent(previous);
    WriteInterruptRegisters(ie, dispstat);
    delete own;
    return 0;
}
