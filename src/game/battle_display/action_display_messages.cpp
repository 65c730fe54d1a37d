// The message codes of the action display scripts: a battle message in the message frame,
// or one shown while the touch command interface makes way for the message window.
#include "game/battle/battle_window_geometry.h"
#include "game/battle_display/action_script_pointer.h"
#include "game/battle_display/battle_display_scripts.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_frame_loop.h"
#include "machine/cpu_ops.h"
#include "native/battle_command_port.h"
#include "ui/mes_line_buffer.h"

using emu::kA;
using emu::kX;
using emu::kY;
namespace as = action_script;

namespace {

constexpr int kActionMessageKind = 7;
constexpr uint32_t kTextTargetByte = 0x0200627F;
// The menu's layout words and the table they are copied to: 12 passes of four words.
constexpr uint32_t kLayoutWords = 0x02000102;
constexpr uint32_t kLayoutWordsCopy = 0x02004D84;
constexpr uint32_t kLayoutCopyBytes = 0xC0;

}  // namespace

extern "C" {

void BGfxSetActionMessageNumber() {
    UiMesWindowSetKind(kActionMessageKind);
    emu::LoadImm<16>(kY, 1);
    emu::LoadImm<8>(kA, as::Operand(1));
    // The number is the operand alone: a high byte left over in A would name another text.
    UiMesWindowSetIndex(static_cast<int>(emu::Get<8>(kA)));
    as::Advance(1);
    emu::LoadImm<16>(kA, 0);
}

void BGfxShowActionMessage() {
    BFxDrawMessageFrame();
    BGfxSetActionMessageNumber();
    EmuMapWrite8(kTextTargetByte, 0);
    BFxShowBattleMessage();
    BFxWaitMessageDelay();
    BFxCloseMessageWindow();
}

void BGfxShowActionMenuMessage() {
    BCmdPort().requestMessageWindow();
    BMenuResetWindowLineTable();
    BFxSetTextTarget();
    BGfxSetActionMessageNumber();
    BFxShowBattleMessage();
    BCmdPort().requestMessageWindow();
    BMenuResetWindowLineTable();
    // Index registers 8 bits wide from here: their high bytes become 0.
    emu::Put<16>(kY, emu::Get<8>(kY));
    emu::LoadImm<16>(kA, 0);
    for (uint32_t x = 0; x != kLayoutCopyBytes; x += 16)
        for (uint32_t w = 0; w < 16; w += 4) EmuMapWrite16(kLayoutWordsCopy + x + w, EmuMapRead16(kLayoutWords + x + w));
    emu::Put<16>(kX, kLayoutCopyBytes);
    BGfxWaitFrame();
    UiMesWindowSetKind(0);
}

}  // extern "C"
