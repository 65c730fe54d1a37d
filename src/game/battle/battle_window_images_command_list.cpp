// The command list of the member whose menu is open, redrawn into its window with the
// names of its four commands, and the name window's highlight of that member's line.
#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle/battle_window_images.h"
#include "game/battle/battle_window_images_internal.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "wram/battle.h"

namespace {

// The three forms of the command list: the alternate list, the list of four and the cross
// layout. Each entry of a form's template is `entryBytes` long, with the attribute of the
// entry's name at +3 and the name's command id at +5 of the loaded copy.
struct CommandListForm {
    uint32_t templateNumber;
    uint32_t entryBytes;
    bool lightsNameLine;  // the list forms light the member's name line; the cross does not
};
constexpr CommandListForm kAlternateList = {32, 8, true};
constexpr CommandListForm kListOfFour = {4, 8, true};
constexpr CommandListForm kCrossLayout = {31, 9, false};

constexpr uint32_t kCommandEntries = 4;
constexpr uint32_t kCommandEntryBytes = 3;  // command id, flags, argument
constexpr uint32_t kSlotListOffsets[4] = {0, 12, 24, 36};
constexpr uint32_t kEntryAttribute = btl::kTemplateCopy + 3;
constexpr uint32_t kEntryCommandId = btl::kTemplateCopy + 5;

constexpr uint32_t kNameWindowPiece = 1;
constexpr uint32_t kCommandWindowTransferKind = 1;
constexpr uint32_t kCommandWindowTileMap = 0x5856;

constexpr uint32_t kLitNameAttribute = 0x29;
constexpr uint32_t kNameAttribute = 0x21;
// Window line k of the name window takes rows 2k and 2k + 1: 14 tile words from here on.
constexpr uint32_t kNameLineOffsets[4] = {0x00, 0x1C, 0x38, 0x54};
constexpr uint32_t kNameLineTiles = 14;
// The tile counter shares the battle direct page's 0x12.
constexpr EmuByte kNameTileCounter = wram::btl::kRectDestination.Low();

}  // namespace

extern "C" {

void BMenuRedrawCommandList() {
    const uint32_t slot = wram::kBattleSlotByte.Word().Get() & 3;
    uint32_t list = wram::kBattleMenus;
    const CommandListForm* form = &kListOfFour;
    if (EmuMapRead8(wram::kAlternateListBytes + slot) != 0) {
        list = wram::kLinkedAttackLists;
        form = &kAlternateList;
    } else if (wram::kBattleMenuMode.Get() != 0) {
        form = &kCrossLayout;
    }
    if (form->lightsNameLine) {
        BMenuFindPartySlot();
        emu::LoadImm<8>(emu::kA, kLitNameAttribute);
        BMenuHighlightNameLine();
        emu::LoadImm<8>(emu::kA, kNameWindowPiece);
        BMenuCopyWindowPiece();
    }
    emu::LoadImm<8>(emu::kA, form->templateNumber);
    BMenuLoadTextTemplate();
    uint32_t x = kSlotListOffsets[slot];
    for (uint32_t i = 0; i < kCommandEntries; ++i) {
        const uint32_t y = form->entryBytes * i;
        EmuMapWrite8(kEntryCommandId + y, EmuMapRead8(list + x));
        emu::LoadImm<8>(emu::kA, EmuMapRead8(list + x + 1));
        BMenuTintIfUnusable();
        EmuMapWrite8(kEntryAttribute + y, EmuMapRead8(kEntryAttribute + y) | emu::Get<8>(emu::kA));
        x += kCommandEntryBytes;
    }
    BMenuDrawText();
    emu::LoadImm<8>(emu::kA, kCommandWindowTransferKind);
    emu::LoadImm<16>(emu::kY, kCommandWindowTileMap);
    BMenuQueueWindowTransfer();
}

void BMenuFindPartySlot() {
    const uint32_t member = wram::kBattleSlotByte.Get();
    for (uint32_t line = 0; line < 4; ++line) {
        const uint32_t shown = EmuMapRead8(wram::kWindowLineOrder + line);
        if (shown == member) {
            emu::Put<16>(emu::kX, line);
            emu::Put<16>(emu::kA, shown);
            return;
        }
    }
    emu::Put<16>(emu::kX, 0);
    emu::Put<16>(emu::kA, 0);
}

void BMenuHighlightNameLine() {
    emu::PushReg<8>(emu::kA);
    emu::PushReg<16>(emu::kX);
    for (uint32_t line = 0; line < 4; ++line) {
        emu::LoadImm<8>(emu::kA, kNameAttribute);
        emu::LoadImm<16>(emu::kX, line);
        BMenuSetNameLineAttribute();
    }
    emu::Pull<16>(emu::kX);
    emu::Pull<8>(emu::kA);
    BMenuSetNameLineAttribute();
}

void BMenuSetNameLineAttribute() {
    emu::PushReg<16>(emu::kX);
    const uint32_t first = wram::kNameWindowBuffer + kNameLineOffsets[emu::Get<16>(emu::kX) & 3];
    kNameTileCounter.Set(kNameLineTiles);
    BMenuConvertAttributeByte();
    const uint32_t attribute = emu::Get<8>(emu::kA);
    for (uint32_t i = 0; i < kNameLineTiles; ++i) EmuMapWrite8(first + 2 * i + 1, attribute);
    kNameTileCounter.Set(0);
    emu::Pull<16>(emu::kX);
}

void BMenuConvertAttributeByte() {
    // Three bytes of the emulated stack hold the pieces while they are moved.
    const uint32_t a = emu::Get<8>(emu::kA);
    emu::Push<8>(a & 0x03);
    emu::Push<8>((a & 0xC0) >> 4);
    emu::Push<8>((a & 0x1C) << 2);
    uint32_t converted = emu::PullRaw<8>();
    converted |= emu::PullRaw<8>();
    converted |= emu::PullRaw<8>();
    emu::Put<8>(emu::kA, converted);
    emu::SetNZ<8>(converted);
}

}  // extern "C"
