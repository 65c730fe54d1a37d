// The staff-roll credit screens of the ending.
#include "game/ending/ending_staff.h"

#include <cstdint>
#include <initializer_list>

#include "machine/memory_map.h"
#include "screens/staffroll_screens.h"
#include "ui/ui_flb_base.h"
#include "ui/ui_mgr.h"

namespace {

// Shows the credit sequence that belongs to the ending's event argument as two copies of one font
// screen, one for the text and one for its shadow. Open checks the event command in emulated
// memory, turns the argument beside it into a sequence number and starts both copies on it. Close
// unloads and then destroys them. Both methods share g_staff, whose open flag decides whether Open
// has to create the copies and whether Close has work to do.
constexpr uint32_t kEventCommand = 0x020000EA;
constexpr uint32_t kEventArgument = 0x020000EB;
constexpr uint32_t kEndingCommand = 0xBA;
constexpr int kStaffrollFontRow = 221;
constexpr uint32_t kTextPriority = 0x800010;
constexpr uint32_t kShadowPriority = 0x800000;
constexpr uint32_t kTextColours = 0x02021D02;  // 0xFFFF, then 0x598C

// The credit sequence of each ending argument that has one.
constexpr uint8_t kSequenceArguments[] = {5, 9, 12, 16, 20, 24, 28};

struct Copy {
    int handle = -1;
    cUiFlbStaffrollFont* screen = nullptr;
};

struct StaffState {
    bool open = false;
    Copy text, shadow;
};
StaffState g_staff;

// The place in the list is the sequence number: argument 12 gives 2, while an unlisted argument
// such as 6 gives -1.
int SequenceOf(uint32_t argument) {
    for (int i = 0; i < static_cast<int>(sizeof kSequenceArguments); ++i)
        if (kSequenceArguments[i] == argument) return i;
    return -1;
}

// A copy that could not be made keeps no handle and no screen: nothing is called on it.
Copy Create(uint32_t priority) {
    Copy c;
    const int handle = UiCreateScreen(kStaffrollFontRow, -1, nullptr, priority);
    if (handle < 0) return c;
    c.handle = handle;
    // The cast gives null for a screen of another class. The handle is kept even then, so Destroy
    // can still release the screen.
    c.screen = dynamic_cast<cUiFlbStaffrollFont*>(UiGetScreen(handle));
    return c;
}

void Unload(const Copy& c) {
    if (c.screen != nullptr) c.screen->UnloadLayout();
}
void Destroy(const Copy& c) {
    if (c.handle != -1) UiDestroyScreen(c.handle);
}

}  // namespace

void cEndingStaff::Open() {
    if (EmuMapRead8(kEventCommand) != kEndingCommand) return;
    const int sequence = SequenceOf(EmuMapRead8(kEventArgument));
    if (sequence < 0) {
        g_staff.open = false;
        return;
    }
    if (!g_staff.open) {
        g_staff.text = Create(kTextPriority);
        g_staff.shadow = Create(kShadowPriority);
        if (g_staff.shadow.screen != nullptr) g_staff.shadow.screen->Reset();
    }
    for (const Copy* c : {&g_staff.text, &g_staff.shadow})
        if (c->screen != nullptr) c->screen->StartScene(sequence);
    EmuMapWrite32(kTextColours, 0x598CFFFF);
    g_staff.open = true;
}

void cEndingStaff::Close() {
    if (!g_staff.open) return;
    g_staff.open = false;
    // Unload works through the screen pointers, so both layouts go before either screen is
    // destroyed.
    Unload(g_staff.text);
    Unload(g_staff.shadow);
    Destroy(g_staff.text);
    Destroy(g_staff.shadow);
    g_staff.text = {};
    g_staff.shadow = {};
}
