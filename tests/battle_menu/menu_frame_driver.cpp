/*
 * Runs the battle menu's state and window-mode handlers one frame at a time, answering the
 * requests they raise in place of the rest of the battle. Everything passes through emulated
 * memory: a handler sets a request byte, and a later step of RunFrame records it, clears it, or
 * holds it for some frames. The fixture copies both RAM areas before a test and puts them back
 * after it, so tests do not see each other's memory.
 */
#include "battle_menu/menu_frame_driver.h"

#include <cstring>

#include "common/pending_call.h"
#include "game/battle/battle_menu.h"
#include "machine/cpu_state.h"

namespace menutest {

namespace {

constexpr uint32_t kStateByte = 0x02007B95;
constexpr uint32_t kWindowModeHead = 0x02007BC4;
constexpr uint32_t kRowRequest = 0x02007B7C, kRowAddress = 0x02007B7D;
constexpr uint32_t kWindowTransfer = 0x02007B8E;
constexpr uint32_t kStripRequest = 0x02007BA5, kExchangeRequest = 0x02007BB1;
constexpr uint32_t kReadyBytes = 0x02004001;
constexpr uint32_t kActingMember = 0x0200629D;

// The sound request bytes in the order they are served, with their codes.
struct SoundRequest {
    uint32_t address;
    uint8_t code;
};
// The order is the priority, since RunFrame serves the first raised entry and leaves the rest for
// later frames.
constexpr SoundRequest kSoundRequests[] = {
    {0x02000093, 0x28}, {0x02000094, 0x21}, {0x02000095, 0x22}, {0x02000096, 0x20}, {0x02000097, 0x89}};

// What keeps a ready member's menu from opening.
constexpr uint32_t kMenuBlockers[] = {0x02007B9F, kWindowTransfer, 0x02007B9D, 0x0200625E, kWindowModeHead, 0x0200E9C6};

// Drops only immediate repeats, so a return to an earlier value stays visible: 55, 55, 54, 55
// becomes 55, 54, 55.
void Fold(std::vector<uint8_t>& into, uint8_t value) {
    if (into.empty() || into.back() != value) into.push_back(value);
}

// A ready byte of 0 means ready, and the lowest such slot wins. If anything blocks the menu, the
// function gives up for this frame without trying later slots.
void StartReadyMemberMenu() {
    for (uint32_t slot = 0; slot < 4; ++slot) {
        if (EmuMapRead8(kReadyBytes + slot) != 0) continue;
        for (uint32_t blocker : kMenuBlockers)
            if (EmuMapRead8(blocker) != 0) return;
        EmuMapWrite8(0x02007B9E, 0);
        EmuMapWrite16(kActingMember, slot);
        EmuMapWrite8(0x02007B6B, 1);
        EmuMapWrite8(kStateByte + 1, 4);
        EmuMapWrite8(kStateByte, 1);
        // Both counts raised here are among the blockers, so they were 0 and become 1, which keeps
        // a second menu from opening on the next frame.
        EmuMapWrite8(kWindowTransfer, EmuMapRead8(kWindowTransfer) + 1);
        EmuMapWrite8(0x02007B9D, EmuMapRead8(0x02007B9D) + 1);  // a menu is open
        return;
    }
}


}  // namespace

void MenuTest::SetUp() {
    // The copies must be taken before the clear, or TearDown would restore zeros.
    savedWram_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
    savedIram_.assign(EmuMemory::InternalRam(), EmuMemory::InternalRam() + kEmuInternalRamSize);
    ClearWorkRam();
    EmuResetCpuState();
    // Set after the CPU reset so that the reset cannot overwrite the bank.
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x7E;
    BMenuListCaptionFlag = 0;
    PendingReset();
}

void MenuTest::ClearWorkRam() { std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize); }

void MenuTest::TearDown() {
    std::memcpy(EmuMemory::WorkRam(), savedWram_.data(), kEmuWorkRamSize);
    std::memcpy(EmuMemory::InternalRam(), savedIram_.data(), kEmuInternalRamSize);
    EmuResetCpuState();
    BMenuListCaptionFlag = 0;
    PendingReset();
}

void PrintTo(const RowTransfer& t, std::ostream* os) {
    *os << "{frame " << t.frame << ", 0x" << std::hex << t.address << std::dec << "}";
}

std::vector<uint8_t> MenuTest::StateQueue() {
    std::vector<uint8_t> out;
    for (uint32_t i = 0; i < 8; ++i) out.push_back(EmuMapRead8(kStateByte + i));
    return out;
}

void MenuTest::SetStateQueue(const std::vector<uint8_t>& states) {
    // Unused places are filled with 0, so nothing of a previous queue remains; values past the
    // eighth are ignored.
    for (uint32_t i = 0; i < 8; ++i) EmuMapWrite8(kStateByte + i, i < states.size() ? states[i] : 0);
}

std::vector<uint8_t> MenuTest::WindowModes() {
    std::vector<uint8_t> out;
    for (uint32_t i = 0; i < 16 && EmuMapRead8(kWindowModeHead + i) != 0; ++i) out.push_back(EmuMapRead8(kWindowModeHead + i));
    return out;
}

void MenuTest::SetWindowModes(const std::vector<uint8_t>& modes) {
    for (uint32_t i = 0; i < 16; ++i) EmuMapWrite8(kWindowModeHead + i, i < modes.size() ? modes[i] : 0);
}

void MenuFrameDriver::RunFrame() {
    ++frame;
    if (EmuMapRead8(kRowRequest) != 0) {
        rows.push_back({frame, EmuMapRead16(kRowAddress)});
        EmuMapWrite8(kRowRequest, 0);
    }
    if (EmuMapRead8(kWindowTransfer) != 0) {
        // Counts frames that find the transfer pending. One raised by a handler during frame n is
        // cleared at the start of frame n + 8.
        if (++transferFrames_ == 8) {
            transferFrames_ = 0;
            EmuMapWrite8(kWindowTransfer, 0);
        }
    }
    // Tested after the transfer step, so requests held back by a transfer are cleared in the same
    // frame that ends it.
    if (!keepStepRequests && EmuMapRead8(kWindowTransfer) == 0) {
        EmuMapWrite8(kStripRequest, 0);
        EmuMapWrite8(kExchangeRequest, 0);
    }

    // Recorded before the handler runs, because the handler may change the state byte.
    Fold(states_, EmuMapRead8(kStateByte));
    BMenuRunState();

    for (const SoundRequest& s : kSoundRequests) {
        if (EmuMapRead8(s.address) == 0) continue;
        EmuMapWrite8(s.address, 0);
        sounds.push_back(s.code);
        break;
    }

    const uint8_t mode = EmuMapRead8(kWindowModeHead);
    // A mode waiting behind a window transfer is not recorded until the transfer has ended.
    if (EmuMapRead8(kWindowTransfer) == 0 && mode != 0 && mode != 1 && mode != 2) Fold(modes_, mode);
    BMenuRunWindowMode();

    // Comes last, so a menu opened here has its first state run in the next frame.
    StartReadyMemberMenu();
}

bool MenuFrameDriver::RunUntilState(uint8_t state, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (EmuMapRead8(kStateByte) == state) return true;
        RunFrame();
    }
    // The loop tests before each frame, so this last test covers the state left by the final
    // frame.
    return EmuMapRead8(kStateByte) == state;
}

std::vector<uint8_t> MenuFrameDriver::StatesRun() const { return states_; }

std::vector<uint8_t> MenuFrameDriver::ModesServed() const { return modes_; }

}  // namespace menutest
