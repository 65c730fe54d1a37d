// The window modes that open and close the battle menu's windows: the command window,
// the list windows, the short and header windows above a list, the reel window, the side,
// gauge and bit-list windows, and the whole menu around a battle message.
//
// Each is a short fixed sequence: it fills the line-strip and band-exchange requests,
// draws and queues a window image where it needs one, and ends with one of the endings
// of the window-mode queue, which leave a wait mode at its head. The screen changes when
// the frame update carries the requests out.
#include <cstdint>
#include <initializer_list>

#include "game/battle/battle_menu.h"
#include "game/battle/battle_regs.h"
#include "game/battle/battle_window_geometry.h"
#include "game/battle/battle_window_images.h"
#include "game/battle/battle_window_text.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "native/battle_display.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

using namespace wram;
namespace dp = wram::btl;  // the battle's direct page

// The low byte of the direct-page scratch word orders the set-ups: 0 open, else close.
constexpr EmuByte kOrderFlag = dp::kSlotArgument;
constexpr EmuByte kWindowTransferFlag = kTileAnimBRequest;
constexpr EmuWord kActingMember = kBattleSlotByte.Word();
// Non-zero: the command window has the cross layout, 0 the list of four.
constexpr EmuByte kCrossLayout = kBattleMenuMode;
constexpr EmuByte kGaugeLevel = kCommand07Bound;
// The gauge cells' tile words in the window buffer; their high bytes are attributes.
constexpr uint32_t kGaugeCellAttributes = kTileRowsA + 1;

constexpr uint32_t kWorkRamBank = 0x7E0000;
constexpr uint32_t kWaitMode = 1;   // the open ending's wait mode
constexpr uint32_t kImageTransfer = 2;

// Cells 0 to n of the gauge light up: entry 7 - n + k of this table goes to cell k.
constexpr uint8_t kGaugeAttributes[15] = {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
                                          0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11};
bool saidGaugeLevel = false;

void Raise(EmuByte request) { request.Set(request.Get() + 1); }

void Strips(uint32_t record) {
    emu::Put<8>(emu::kA, record);
    BMenuSetUpScrollStrips();
}
void Exchange(uint32_t record) {
    emu::Put<8>(emu::kA, record);
    BMenuSetUpBandExchange();
}
void CloseOrder() { Raise(kOrderFlag); }
// The strips of the side and gauge windows go into line table 1.
void StripsIntoLineTable1() { kStripTableSelect.Set(kStripTableSelect.Get() + 1); }
void SkipOneExchangeFrame() { Raise(kExchangeSkip); }

void SetBlockAttributes(uint32_t attribute) {
    emu::Put<8>(emu::kA, attribute);
    BMenuSetBlockAttributes();
}
void LowerLinePair(uint32_t first, uint32_t second) {
    emu::Put<16>(emu::kX, first);
    emu::Put<16>(emu::kY, second);
    BMenuSetLowerLinePair();
}
void Pieces(std::initializer_list<uint32_t> pieces) {
    for (uint32_t p : pieces) {
        emu::Put<8>(emu::kA, p);
        BMenuCopyWindowPiece();
    }
}
// Sends the window image buffer with window transfer 2.
void QueueImageTransfer() {
    emu::Put<8>(emu::kA, kImageTransfer);
    emu::Put<16>(emu::kY, kWindowImageBuffer & 0xFFFF);
    BMenuQueueWindowTransfer();
}

uint32_t ActingSlot() { return kActingMember.Get(); }
bool CrossLayout() { return kCrossLayout.Get() != 0; }
uint32_t CommandCursor() { return EmuMapRead8(kBMenuRememberedCursors + ActingSlot()); }

// Line table 3 records 151 to 214 and the 64 records of a band, 16 bits at a time.
void CopyLowerRows(uint32_t from, uint32_t to) {
    for (uint32_t i = 0; i < 256; i += 2) EmuMapWrite16(to + i, EmuMapRead16(from + i));
}
constexpr uint32_t kLowerRows = kLineTable3 + 4 * 151;

}  // namespace

extern "C" {

// ---- list, command and menu windows --------------------------------------------------------

void BMenuOpenListWindow() {
    BMenuRestoreWindowLineTable();
    Strips(3);
    Exchange(2);
    BMenuRequestStepsAndRelease();
}

void BMenuCloseListWindow() {
    BMenuListCaptionFlag = 0;
    CloseOrder();
    Strips(6);
    Exchange(2);
    SkipOneExchangeFrame();
    BMenuRequestStepsAndWait();
}

void BMenuOpenShortWindow() {
    Strips(5);
    Exchange(4);
    BMenuRequestStepsAndRelease();
}

void BMenuCloseShortWindow() {
    CloseOrder();
    Strips(7);
    Exchange(4);
    BMenuRequestStepsAndWait();
}

void BMenuOpenMarkedListWindow() {
    SetBlockAttributes(0x82);
    BMenuRestoreWindowLineTable();
    Strips(4);
    Exchange(2);
    BMenuRequestStepsAndRelease();
}

void BMenuOpenHeaderWindow() {
    BMenuListCaptionFlag = 0;
    Strips(8);
    Exchange(3);
    BMenuRequestStepsAndRelease();
}

void BMenuCloseHeaderWindow() {
    CloseOrder();
    Strips(9);
    Exchange(3);
    BMenuRequestStepsAndWait();
}

void BMenuOpenReelWindow() {
    BMenuRestoreWindowLineTable();
    LowerLinePair(0x0100, 0x004C);
    Strips(2);
    Exchange(2);
    BattleDisplayFlags.bottomArea = 1;
    BMenuRequestStepsAndRelease();
}

void BMenuCloseReelWindow() {
    LowerLinePair(0, 0);
    kReelWindowOpened.Set(0);
    BattleDisplayFlags.bottomArea = 0;
    BMenuCloseListWindow();
}

void BMenuOpenCommandWindow() {
    const uint32_t s = ActingSlot();
    // The cross layout shows one strip pair fewer, unless the alternate list is up.
    Strips(EmuMapRead8(kAlternateListBytes + s) != 0 || !CrossLayout() ? 1 : 22);
    Exchange(0);
    BMenuRedrawCommandList();
    BMenuRequestTransferAndSteps();
    // Once more, and the steps run three times a frame until the next ending.
    Raise(kWindowTransferFlag);
    kBMenuWindowMode.Set(kWaitMode);
    kTripleStepFlag.Set(1);
    Raise(kExchangeRequest);
    Raise(kStripRequest);
    Raise(dp::kCommandWindowSound);
}

void BMenuCloseCommandWindow() {
    CloseOrder();
    Strips(0);
    BMenuFindPartySlot();
    emu::Put<8>(emu::kA, 0x21);  // every name line back to the plain attribute
    BMenuHighlightNameLine();
    Exchange(0);
    SkipOneExchangeFrame();
    BMenuRequestStepsAndWait();
}

void BMenuPutMenuAway() {
    CopyLowerRows(kLowerRows, kSavedLowerRows);
    BMenuResetWindowLineTable();
    Strips(20);
    Exchange(2);
    BMenuRequestStepsAndRelease();
}

void BMenuBringMenuBack() {
    CloseOrder();
    Strips(21);
    // The exchange then puts the saved rows back into line table 3.
    CopyLowerRows(kSavedLowerRows, kBandTableB);
    Exchange(2);
    SkipOneExchangeFrame();
    BMenuRequestStepsAndWait();
}

void BMenuCopyCommandImage() {
    emu::Put<16>(emu::kA, 0x1FF);
    emu::Put<16>(emu::kX, kCommandWindowImage & 0xFFFF);
    emu::Put<16>(emu::kY, kWindowImageBuffer & 0xFFFF);
    EmuBlockMove(kWorkRamBank, kWorkRamBank);
    emu::Put<16>(emu::kA, 0);
}

void BMenuSetBlockAttributes() {
    const uint32_t attribute = emu::Get<8>(emu::kA);
    uint32_t x = 0;
    for (; x < kWindowAttributeBlockSize; x += 4)
        for (uint32_t block = 0; block < 4; ++block)
            EmuMapWrite8(kWindowAttributeBlocks + block * kWindowAttributeBlockSize + x, attribute);
    emu::Put<16>(emu::kX, x);
}

// ---- side, gauge and bit-list windows ------------------------------------------------------

void BMenuSetUpSideWindowSteps() {
    if (CrossLayout()) {
        Strips(23);
        Exchange(5);
    } else {
        const uint32_t c = CommandCursor();
        Strips(10 + c);
        Exchange(5 + c);
    }
}

void BMenuDrawLeftSideWindow() {
    Pieces({12, 13, CrossLayout() ? 15u : 4 + CommandCursor()});
    QueueImageTransfer();
}

void BMenuDrawRightSideWindow() {
    Pieces({12, 13, CrossLayout() ? 16u : 8 + CommandCursor()});
    QueueImageTransfer();
}

void BMenuOpenLeftSideWindow() {
    SetBlockAttributes(0x83);
    BMenuSetUpSideWindowSteps();
    BMenuDrawLeftSideWindow();
    StripsIntoLineTable1();
    BMenuRequestTransferAndSteps();
}

void BMenuOpenRightSideWindow() {
    SetBlockAttributes(0x83);
    BMenuSetUpSideWindowSteps();
    BMenuDrawRightSideWindow();
    // The right window's strips are the left window's, shifted across.
    const uint32_t shift = CrossLayout() ? 0x60 : 0x30;
    dp::kSlotArgument.Word().Set(shift);
    kStripFirstValue.Set(kStripFirstValue.Get() - shift);
    StripsIntoLineTable1();
    BMenuRequestTransferAndSteps();
}

void BMenuCloseSideWindow() {
    CloseOrder();
    uint32_t c = 0;
    if (CrossLayout()) {
        Strips(24);
    } else {
        c = CommandCursor();
        Strips(14 + c);
    }
    Exchange(5 + c);
    StripsIntoLineTable1();
    BMenuRequestStepsAndWait();
    // A fresh command window image for the next side window.
    BMenuCopyCommandImage();
}

void BMenuDrawGaugeWindow() {
    uint32_t n = kGaugeLevel.Get();
    if (n > 7) {
        // Levels run 0 to 7; a larger one would read before the attribute table.
        ::btl::LogOnce(saidGaugeLevel, "gauge level above 7 shown as 7");
        n = 7;
    }
    for (uint32_t k = 0; k < 8; ++k) EmuMapWrite8(kGaugeCellAttributes + 2 * k, kGaugeAttributes[7 - n + k]);
    Pieces({12, 13, 14});
    QueueImageTransfer();
}

void BMenuOpenGaugeWindow() {
    SetBlockAttributes(0x83);
    Strips(18);
    Exchange(9);
    StripsIntoLineTable1();
    BMenuDrawGaugeWindow();
    BMenuRequestTransferAndSteps();
}

void BMenuCloseGaugeWindow() {
    CloseOrder();
    Strips(19);
    StripsIntoLineTable1();
    Exchange(9);
    BMenuRequestStepsAndWait();
    BMenuCopyCommandImage();
}

void BMenuOpenBitListWindow() {
    emu::Put<8>(emu::kA, 0x22);
    BMenuLoadTextTemplate();
    BMenuDrawText();
    BMenuDrawMemberFirstBits();
    Pieces({17, 18, 12, 13});
    QueueImageTransfer();
    // The piece copies used the scratch word: open order again.
    dp::kSlotArgument.Word().Set(0);
    Strips(25);
    Exchange(10);
    BMenuRequestTransferAndSteps();
}

void BMenuCloseBitListWindow() {
    CloseOrder();
    // Back to the view of the list that was open: plain or marked.
    Strips(26 + kLastListKind.Get());
    Exchange(10);
    BMenuRequestStepsAndWait();
    BMenuCopyCommandImage();
}

}  // extern "C"
