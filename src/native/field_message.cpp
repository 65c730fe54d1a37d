// The field's message hooks: opening a field message (native message window plus the
// field-window screen), stepping it to its end, the map name plate, the staff-roll face,
// tile-block redraw notices, tap-to-confirm and two party questions.
#include <cstdint>

#include "bridges/ui_bridges.h"
#include "screens/field_overlay_bridges.h"
#include "store/display.h"
#include "machine/bank.h"
#include "machine/bios.h"
#include "machine/display_regs.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "machine/wram.h"
#include "store/event_flags.h"
#include "native/field_display.h"
#include "native/field_mode.h"
#include "render/bg_layers.h"
#include "screens/field_win.h"
#include "screens/staffroll_flash.h"
#include "ui/mes_line_buffer.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/maps.h"
#include "wram/native.h"

namespace {

constexpr uint32_t kBlankTextTile = 0x82FF;  // tile 0x2FF, palette 8
constexpr int kMessageWindowOption = 0x8200;
constexpr int kFirstMapNameMessage = 5474;
// Compared with the message window's shown code only while the update answers 1, so it marks the
// end of a page inside a message that stays open.
constexpr int kDriverPageEndState = 1550;
constexpr uint8_t kPageByteEnded = 9;
constexpr uint8_t kWindowLayerAfterMessage = 0x80;
constexpr uint8_t kWindowLayerNamePlate = 1;
constexpr uint32_t kConfirmBit = 0x80;
constexpr uint32_t kCharacterRecordSize = 41;
constexpr uint32_t kOnlyMemberFlag = 93;

// Zeroes the glyph tiles and points each map cell at the blank tile, so no text of an earlier
// message remains. Map entries are halfwords, hence the step of 2 bytes.
void ClearTextArea() {
    EmuFill(0, wram::kMessageTextTiles, wram::kMessageTextTilesBytes);
    for (uint32_t i = 0; i < wram::kMessageTextMapWords; ++i) EmuMapWrite16(wram::kMessageTextMap + 2 * i, kBlankTextTile);
}

// The display half of opening a message: one frame, the display refreshed, and the
// line tables that draw the message band switched on.
void ResumeDisplay() {
    EmuWaitVBlank();
    NFldRefreshFieldDisplay();
    // With extra display-control bits present, the switch keeps whatever value the refresh left.
    if (EmuDisplayDefaults.dispcntExtraBits == 0) EmuLineTables.dispcntPresent = 1;
    MessageBandMode = static_cast<uint8_t>(EmuGetMessageWindowState());
    // Only bit 0 is added here, so other scroll bits survive, while the window switch below is
    // overwritten whole.
    EmuLineTables.scrollPresent |= 1;
    EmuLineTables.windowPresent = 1;
}

}  // namespace

extern "C" {

uint16_t FieldMessageItem = 0;

// The text area is cleared and the names are handed over before the message opens, because opening
// draws into that area and may insert them. The field-window screen is filled last, from the same
// message number.
void NFldOpenFieldMessage() {
    const int message = wram::kMessageNumber.Get();
    ClearTextArea();
    UiFieldWinClose();
    // The item and ability whose names the message may insert.
    UiMesWindowSetNames(FieldMessageItem, wram::kMessageSecondParam.Get());
    EmuOpenMessage(message, wram::kMessageTextTiles, wram::kMessageTextMap, 1, kMessageWindowOption);
    ResumeDisplay();
    FieldMessageOpen = 1;
    UiFieldWinBegin(message);
    UiFieldWinSetupPage();
    UiFieldWinFillPage();
    UiFieldWinSetChoiceTapSounds();
}

// Does nothing beyond clearing the third flag unless a message is open. An update result of 1
// means the message goes on; other results end it.
void NFldStepFieldMessage() {
    MessageWindowFlags[2] = 0;
    if (FieldMessageOpen == 0) return;
    const int r = EmuUpdateMessageWindow();
    UiFieldWinFillPage();
    if (r == 1) {
        if (UiMesWindowShownCode() == kDriverPageEndState) wram::kMessageWindowDelay.Set(kPageByteEnded);
        return;
    }
    // Results from 2 up carry a choice: 2 stores 0, 3 stores 1. A result of 0 leaves the earlier
    // choice byte untouched.
    if (r >= 2) wram::kMessageChoice.Set(static_cast<uint8_t>(r - 2));
    FieldMessageOpen = 0;
    MessageWindowFlags[0] = 0;
    MessageWindowFlags[1] = 0;
    NFldEndFieldWindow();
    UiFieldWinClose();
    EmuCloseNamePlate();
    wram::kMessageWindowDelay.Set(kPageByteEnded);
    wram::kMessageWindowState.Set(kWindowLayerAfterMessage);
    wram::kMessageReply.Set(1);
}

void NFldResumeFieldWindowDisplay() { ResumeDisplay(); }

void NFldShowMapNamePlate() {
    // The first byte of the map's property record selects the name: a byte of 3 gives message
    // 5477.
    const int message = kFirstMapNameMessage + EmuMapRead8(wram::kMapPropertyRecord);
    ClearTextArea();
    const int width = EmuMeasureText(message);
    EmuOpenMessage(message, wram::kMessageTextTiles, wram::kMessageTextMap, 0, kMessageWindowOption);
    // Centres the text on the 240-pixel screen, less 8 pixels: a width of 100 gives 70 - 8 = 62.
    // Widths above 224 give a negative position.
    EmuSetMessageWindowPos(((240 - width) >> 1) - 8, 0);
    wram::kMessageWindowState.Set(kWindowLayerNamePlate);
    EmuShowNamePlate(message);
    EmuMarkProgressForNamePlate(message);
}

void NFldOpenStaffRollFace() { UiStaffrollFaceOpen(wram::kMapSetupByte.Get()); }

void NFldNotifyTileBlockPlaced(int layer) {
    if (layer != 0 && layer != 1) return;
    const uint32_t block = EmuReadLongPointer(wram::kTileBlockAddress.address);
    // The renderer redraws the block from its high-resolution replacement when it has one.
    GfxApplyTileTransferHook(layer, wram::kFieldMapNumber.Get(), block, wram::kTileBlockX.Get(), wram::kTileBlockY.Get());
}

void NFldTapToConfirm() {
    // The tap is queried only once the touch is up; the OR keeps the other held buttons.
    if (AppGetTouchState(0) == kAppTouchStateUp && EmuWasTapped())
        wram::kHeldButtons.Set(wram::kHeldButtons.Get() | kConfirmBit);
}

// The low three bits of each record's first byte hold its party number. Records 0 and 3 matching
// give a count of 2 and a mask of 9. Pass null when only the count is needed.
int NFldCountPartyMembers(uint32_t* members) {
    const uint32_t party = wram::kCurrentParty.Get();
    int count = 0;
    uint32_t bits = 0;
    for (uint32_t i = 0; i < wram::kCharacterRecords; ++i) {
        if ((EmuMapRead8(wram::kFieldObjectRecords + kCharacterRecordSize * i) & 7u) != party) continue;
        ++count;
        bits |= 1u << i;
    }
    if (members) *members = bits;
    return count;
}

int NFldIsOnlyMemberThree() {
    uint32_t members = 0;
    const int count = NFldCountPartyMembers(&members);
    // The count rules out companions and the mask must be 8; the event flag, once set, turns the
    // answer to 0 even then.
    return count == 1 && (members & (1u << 3)) != 0 && EvtTestFlag(kOnlyMemberFlag) == 0 ? 1 : 0;
}

}  // extern "C"
