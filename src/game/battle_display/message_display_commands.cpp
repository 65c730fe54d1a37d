// The message display commands: a line of text on the battle screen chosen by the display
// record's operands, shown in the battle message window by the native message display,
// held, and the window taken down again.
//
// The message is named by the native window's kind and index words (its type and number)
// and, for command 1, the battle display's message kind.
#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle/battle_window_geometry.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_frame_loop.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "game/battle_display/display_command_record.h"
#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "native/battle_display.h"
#include "ui/mes_line_buffer.h"
#include "wram/battle.h"

using emu::kA;
using namespace wram;
namespace dr = display_record;

namespace {

constexpr uint8_t kMessageLayers = 0x12;  // layer 2 and sprites while a message shows
constexpr uint8_t kSceneLayers = 0x17;
constexpr uint32_t kBarWindow = 12;
constexpr uint32_t kWorkRamBankByte = 0x7E;
constexpr uint32_t kBannerHoldFrames = 32;
constexpr uint32_t kShiftRoom = 104;

// Message type of each kind of action message (command 1's operand 1).
constexpr uint8_t kMessageKindTypeTable[8] = {14, 10, 14, 0, 21, 19, 0, 0};
constexpr uint32_t kWideNumberKind = 1;  // operand 3 gives the number's high byte
bool g_saidKindOutside = false;

constexpr uint32_t kWindowMessageType = 8, kBannerType = 1, kTypedType = 2;
// The window texts: 16-bit addresses in bank 0xDC, one per window message number.
constexpr uint32_t kWindowTextBank = 0xDC;
constexpr uint32_t kWindowTextTable = 0xF9A4;

// The commands write the type's low byte only.
void SetTypeLow(uint32_t type) { UiMesWindowSetKind(static_cast<int>((UiMesWindowKind() & 0xFF00) | (type & 0xFF))); }

// The window draws its text from the action text buffer.
void PointWindowAtActionText() {
    kBtlWindowTextDestination.Low().Set(kWorkRamBankByte);
    kBtlWindowTextAddress.Set(kActionTextBuffer & 0xFFFF);
}

void PrepareBarWindow() {
    emu::LoadImm<16>(kA, kBarWindow);
    BFxPrepareMessageWindow();
    BGfxBuildMessageBarMap();
}

// The shown text moves the window, the text layer gets the text buffer, the layer byte is
// as the caller keeps it.
void ShowOnBar() {
    BFxShowBattleMessage();
    BGfxShiftWindowForText();
    BGfxUploadTextBufferLow();
}

// The window down for one frame under the message layers, then the scene shown again and
// the window position back at rest.
void CloseBarWindow() {
    kDisplayLayerByte.Set(kMessageLayers);
    BFxCloseMessageWindow();
    BGfxWaitFrame();
    kDisplayLayerByte.Set(kSceneLayers);
    kMessageWindowPosition.Set(0);
}

}  // namespace

extern "C" {

void BGfxShowBattleActionMessage() {
    const uint8_t kind = dr::Operand(1);
    BattleDisplayFlags.messageKind = kind;
    uint8_t type = 0;
    if (kind < sizeof kMessageKindTypeTable) {
        type = kMessageKindTypeTable[kind];
    } else {
        // Past the table is other data: no native message, the window steps still run.
        ::btl::LogOnce(g_saidKindOutside, "action message kind above 7: shown as no message");
    }
    UiMesWindowSetKind(type);
    const uint8_t number = dr::Operand(2);
    uint32_t index = number;
    if (BattleDisplayFlags.messageKind == kWideNumberKind) index |= static_cast<uint32_t>(dr::Operand(3)) << 8;
    UiMesWindowSetIndex(static_cast<int>(index));
    kDisplayLayerByte.Set(kMessageLayers);
    PrepareBarWindow();
    PointWindowAtActionText();
    EmuMapWrite8(kActionTextBuffer, type);
    EmuMapWrite8(kActionTextBuffer + 1, number);
    EmuMapWrite8(kActionTextBuffer + 2, 0);
    kMessageTextFlag.Set(1);
    ShowOnBar();
    kDisplayLayerByte.Set(kSceneLayers);
    BFxWaitMessageDelay();
    CloseBarWindow();
}

void BGfxShowFramedWindowMessage() {
    const uint8_t layers = kDisplayLayerByte.Get();
    kDisplayLayerByte.Set(kMessageLayers);
    BFxDrawMessageFrame();
    BGfxSetWindowMessage();
    kMessageTextFlag.Set(1);
    kDisplayLayerByte.Set(layers);
    BFxShowBattleMessage();
    BGfxWaitAndCloseMessage();
}

void BGfxShowMenuWindowMessage() {
    BMenuHideWindows();
    BFxSetTextTarget();
    BGfxSetWindowMessage();
    BFxShowBattleMessage();
    SetTypeLow(0);
    BMenuRestoreWindows();
}

void BGfxShowTypedMessage() {
    BFxDrawMessageFrame();
    SetTypeLow(kTypedType);
    UiMesWindowSetIndex(dr::OperandWord(1));
    kMessageTextFlag.Set(0);
    BGfxShowMessageAndClose();
}

void BGfxShowBannerMessage() {
    PrepareBarWindow();
    PointWindowAtActionText();
    SetTypeLow(kBannerType);
    UiMesWindowSetIndex(dr::OperandWord(1));
    kMessageTextFlag.Set(1);
    const uint8_t layers = kDisplayLayerByte.Get();
    kDisplayLayerByte.Set(kMessageLayers);
    ShowOnBar();
    kDisplayLayerByte.Set(layers);
    emu::LoadImm<8>(kA, kBannerHoldFrames);
    BFxWaitFrames();
    SetTypeLow(0);
    CloseBarWindow();
}

void BGfxShowMessageAndClose() {
    BFxShowBattleMessage();
    BGfxWaitAndCloseMessage();
}

void BGfxWaitAndCloseMessage() {
    BFxWaitMessageDelay();
    BFxCloseMessageWindow();
}

void BGfxShiftWindowForText() {
    const uint32_t v = (emu::Get<16>(kA) & 0xFF00) | wram::btl::kMessageTextWidth.Get();
    const uint32_t w = ((((kShiftRoom - v) & 0xFFFF) >> 1) + 2) & 0xFFFF;
    wram::btl::kWindowShiftAmount.Set(w);
    kMessageWindowPosition.Set((kMessageWindowPosition.Get() - w) & 0xFFFF);
    emu::LoadImm<16>(kA, 0);
}

void BGfxSetWindowMessage() {
    kBtlWindowTextDestination.Low().Set(kWindowTextBank);
    SetTypeLow(kWindowMessageType);
    // The number is operand 1 alone: a high byte left in A would name another message and
    // read a text address from past the table.
    emu::LoadImm<16>(kA, dr::Operand(1));
    const uint32_t number = emu::Get<16>(kA);
    UiMesWindowSetIndex(static_cast<int>(number));
    kBtlWindowTextAddress.Set(EmuMapRead16(EmuBankToRegionBase(kWindowTextBank) + kWindowTextTable + 2 * number));
    emu::LoadImm<16>(kA, 0);
}

}  // extern "C"
