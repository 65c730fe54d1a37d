// The handheld-style item menu as the colosseum's wager screen: the fighter is chosen in
// front of a backdrop with the opponent and the prize; the choice goes back to the game.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "machine/bios.h"
#include "machine/memory_map.h"
#include "menus/item_menu_hh.h"
#include "store/menu_game_data.h"
#include "menus/menu_runners.h"
#include "menus/menu_utils.h"
#include "menus/sprite_objects.h"
#include "menus/window_layer.h"
#include "store/rom_views.h"
#include "sound/sound_bridge.h"

namespace {

constexpr int kSoundMove = 356;
constexpr uint32_t kBackdropTable = 0x085D0000;
constexpr uint32_t kBackdropPalettes = 0x085D0150;
constexpr uint32_t kLargePartOffsets = 0x085D1650;
constexpr uint32_t kSmallPartOffsets = 0x085D1848;
constexpr int kBackdrops = 56;
constexpr uint32_t kScratchBytes = 0x5400;
// Places of the five backdrop parts in the scratch buffer, in record order. Part 2 lies in front
// of parts 0 and 1, and together these fill the first 12 KiB; parts 3 and 4 follow from kMapOffset
// on.
constexpr uint32_t kPartOffsets[5] = {4096, 8192, 0, 12288, 14336};
constexpr uint32_t kMapOffset = 12288;
constexpr uint32_t kSymbolTiles[2] = {0x087F0100, 0x087F0300};
constexpr uint32_t kRequestOperand = 0x02000201;
constexpr int kOpponentCharacter = 3;
constexpr int kOpponentFigureSet = 4;

uint8_t* Vram(uint32_t address) { return EmuMemory::Vram() + (address - kEmuVramBase); }

// Compares by subtraction because address + bytes could wrap around in 32 bits and pass. A range
// that ends exactly at the end of the image is accepted.
bool InRom(uint32_t address, uint32_t bytes) {
    return address >= kEmuRomBase && address - kEmuRomBase <= kEmuRomSize && bytes <= kEmuRomSize - (address - kEmuRomBase);
}

const uint8_t* Rom(uint32_t address) { return EmuMemory::Rom() + (address - kEmuRomBase); }

}  // namespace

void cItemMenuHh::DrawOpponentPicture(int monster) { MenuDrawMonsterPicture(monster); }

// Builds one backdrop in the text tile buffer, which serves as scratch space, then copies it to
// video memory. Anything in that buffer is lost, so text may be drawn only afterwards. A bad
// number or a missing buffer leaves the screen unchanged.
void cItemMenuHh::LoadBackdrop(int n) {
    uint8_t* scratch = MenuHandheldTextTiles();
    const uint32_t record = kBackdropTable + 6u * static_cast<uint32_t>(n);
    if (scratch == nullptr || n < 0 || n >= kBackdrops || !InRom(record, 6)) return;
    // Six bytes per backdrop: five part numbers, then the palette number in the low seven bits of
    // the last byte. A palette is 96 bytes, or 48 colours, which land in entries 96 to 143.
    const uint8_t* r = Rom(record);
    const uint32_t colours = kBackdropPalettes + 96u * (r[5] & 0x7Fu);
    if (InRom(colours, 96) && palette != nullptr) std::memcpy(palette + 96, Rom(colours), 96);

    for (int part = 0; part < 5; ++part) {
        // 255 means the backdrop lacks this part. Otherwise the low seven bits are the index into
        // an offset table, and bit 7 gives the size of an unpacked part.
        if (r[part] == 255) continue;
        const uint32_t e = r[part] & 0x7Fu;
        uint32_t offset = 0;
        bool plain = false;
        if (part < 3) {
            if (!InRom(kLargePartOffsets + 3 * e, 3)) continue;
            const uint8_t* o = Rom(kLargePartOffsets + 3 * e);
            // Three bytes, lowest first, with bit 23 marking a part stored unpacked. Bytes 34 12
            // 80 (hex) give 0x801234: unpacked, at offset 0x1234 from kBackdropTable.
            offset = o[0] | o[1] << 8 | static_cast<uint32_t>(o[2]) << 16;
            plain = (offset & 0x800000) != 0;
            offset &= 0x7FFFFF;
        } else {
            // Parts 3 and 4 have two-byte offsets with no such mark, so plain stays false and they
            // always go through the decoder.
            if (!InRom(kSmallPartOffsets + 2 * e, 2)) continue;
            const uint8_t* o = Rom(kSmallPartOffsets + 2 * e);
            offset = o[0] | o[1] << 8;
        }
        const uint32_t source = kBackdropTable + offset;
        const uint32_t at = kPartOffsets[part];
        const uint32_t room = kScratchBytes - at;
        if (plain) {
            // Counted in 16-bit units, so 4096 means 8192 bytes. Backdrop 50 has fixed sizes that
            // override bit 7: 2048 bytes for part 2 and 4096 for the other unpacked parts.
            uint32_t words = (r[part] & 0x80) != 0 ? 4096 : 2048;
            if (n == 50) words = part == 2 ? 1024 : 2048;
            // A part larger than the room behind its offset, or not in the image, is left out.
            if (2 * words > room || !InRom(source, 2 * words)) {
                std::fprintf(stderr, "[menu] backdrop %d part %d (%u bytes) does not fit; left out\n", n, part, 2 * words);
                continue;
            }
            std::memcpy(scratch + at, Rom(source), 2 * words);
        } else {
            // The packed length is not known beforehand, so only the first four bytes are checked
            // against the image; room limits what the decoder may write.
            if (!InRom(source, 4)) {
                std::fprintf(stderr, "[menu] backdrop %d part %d lies outside the image; left out\n", n, part);
                continue;
            }
            // A part that fills its room to the last byte is whole; only one the decoder had
            // to stop there ran past it.
            bool cut = false;
            EmuLzssDecode(source, EmuHostAddress(scratch + at), room, &cut);
            if (cut) {
                std::fprintf(stderr, "[menu] backdrop %d part %d unpacks past its room; left out\n", n, part);
                std::memset(scratch + at, 0, room);
            }
        }
    }
    // Takes just the 12 KiB of parts 2, 0 and 1 as tiles. The map behind them is not copied raw
    // but goes through the blit below, which changes its palettes.
    std::memcpy(Vram(0x06001000), scratch, 12 * 1024);
    // The map's palettes are raised by 9, as the bestiary does with the same backdrops:
    // the backdrop's colours lie in 96-143, and a map palette of 13 to 15 lands there.
    MenuBlitMapEntries(reinterpret_cast<uint16_t*>(Vram(kMenuItemBackdropMap)), 0, 0, 32,
                       reinterpret_cast<const uint16_t*>(scratch + kMapOffset), 0, 0, 32, 32, 20, 0, 9);
    std::memset(scratch, 0, 16 * 1024);
}

// Rebuilds the whole screen between a palette fade-out and FadeInComposed, so the rewriting of
// video memory is not seen. Fighter calls it whenever state is not kShowFighter, both on entry and
// after a change of backdrop.
void cItemMenuHh::ComposeFighterScreen() {
    FadeOutPalette();
    ListWindow(false);
    windowRegs[0].value = 0x1F40;
    SetGradationRamp(0, 16);
    SetGradationRamp(110, 50);
    BuildGradation();
    uint8_t* text = MenuHandheldTextTiles();
    if (text != nullptr) std::memset(text, 0, kMenuTextBufferSize);
    ClearHelp();
    // The header canvas is the opponent picture's tile area on this screen.
    std::memset(cMenuStringItemHh::HeaderCanvas(), 0, 32 * 32 * kMenuItemHeaderRows);
    std::memset(Vram(0x0600C000), 0, 16 * 1024);
    std::memset(Vram(0x06006800), 0, 64 * 21);
    LoadBackdrop(backdrop);
    // LoadBackdrop has used this buffer as scratch space, so it is wiped in full before
    // DrawWagerSummary puts text into it.
    if (text != nullptr) std::memset(text, 0, kMenuTextBufferSize);

    windowLayer->scrollY = 27;
    windowLayer->DrawMapRows(14, 0, 0, 0, 14 << 10);
    // Fills rows 2 to 13 of the window map with tile 53; the rows above and below keep what
    // DrawMapRows puts there.
    for (int i = 2 * MenuWindowLayer::kColumns; i < 14 * MenuWindowLayer::kColumns; ++i) windowLayer->mapBuffer[i] = 53;
    windowLayer->scrollY = 36;
    windowLayer->DrawMapRows(14, 0, 14, 14, 6 << 10);
    windowLayer->scrollY = 0;

    // Party places are 52 pixels apart: the cursor stands at x 12, 64, 116 or 168, and the member
    // figures below stand 20 pixels to the right of it. Fighter repeats this formula when the
    // cursor moves.
    PlaceObject(5, 52 * memberPosition + 12, 130);
    SetObjectBlink(5, false);
    for (int e : {6, 10, 11}) HideObject(e);
    // Two strips of four 32-byte tiles. Counted from 0x06008000, address 0x0600FC00 is tile 992,
    // which gives the numbers 992 to 995 and 996 to 999 used in the map entries below.
    for (int k = 0; k < 2; ++k)
        if (InRom(kSymbolTiles[k], 128)) std::memcpy(Vram(0x0600FC00 + 128 * k), Rom(kSymbolTiles[k]), 128);
    for (int c = 0; c < 4; ++c) {
        // Entry 301 is row 9, column 13 of a map 32 wide, and 333 is the place right below it.
        // 0xF000 selects palette 15.
        EmuMapWrite16(0x06007800 + 2u * (301 + c), static_cast<uint32_t>((992 + c) | 0xF000));
        EmuMapWrite16(0x06007800 + 2u * (333 + c), static_cast<uint32_t>((996 + c) | 0xF000));
    }
    if (palette != nullptr) {
        palette[12] = 0x0000;
        palette[13] = 0x7BDE;
        palette[14] = 0x4E73;
        palette[15] = 0x4E73;
    }
    for (int p = 0; p < 4; ++p) {
        if (Occupied(p))
            PlaceObject(64 + p, 52 * p + 32, 124);
        else
            HideObject(64 + p);
    }
    const int item = InventorySlotRef(cursor).GetItemId();
    const ColosseumEntryRef entry(item);
    // The wagered item decides the kind of opponent. A character is shown as object 69, mirrored
    // and across from the fighter; a monster is drawn as a picture and object 69 is hidden.
    const bool characterOpponent = data != nullptr && data->IsCharacterOpponent(item);
    if (characterOpponent) {
        uint8_t* record = data->Record(kOpponentCharacter);
        if (record != nullptr) {
            const int picture = MenuCharacterRef(record).GetGraphicIndex();
            sprites->UploadTileSet(picture, kOpponentFigureSet);
            sprites->SetObject(69, cAobAnmSys::kFirstFigureSlot + picture, 0, 0, 255);
            PlaceObject(69, 60, 78);
            sprites->objects[69].objFlags |= OamObject::kMirrorX;
        }
        std::memset(Vram(0x06007000), 0, 0x800);
    } else {
        HideObject(69);
        DrawOpponentPicture(entry.GetOpponent());
    }
    ShowFighter();
    // -1 stands for a character opponent and kMenuEmptyItem for a prize that must stay hidden.
    strings.DrawWagerSummary(memberPosition, characterOpponent ? -1 : entry.GetOpponent(), item,
                             entry.IsPrizeHidden() != 0 ? kMenuEmptyItem : entry.GetPrize());
    // Marks the screen as built; without it Fighter would compose everything again on its next
    // call.
    state = kShowFighter;
    FadeInComposed();
}

// Used for the first display and after each cursor move. A place without a character record hides
// object 68, so the previous fighter does not stay visible.
void cItemMenuHh::ShowFighter() {
    const int member = data != nullptr ? data->GetPartyMember(memberPosition) : kMenuNoCharacter;
    uint8_t* record = data != nullptr ? data->Record(member) : nullptr;
    if (record == nullptr) {
        HideObject(68);
        return;
    }
    sprites->SetObject(68, cAobAnmSys::kFirstFigureSlot + MenuCharacterRef(record).GetGraphicIndex(), 0, 0, 255);
    PlaceObject(68, 172, 78);
}

// Handles one frame of input. The branches compare for equality, so two decision keys pressed
// together, such as A with B, match none of them and nothing happens; Left with Right is ignored
// in the same way.
void cItemMenuHh::Fighter(const MenuKeys& keys) {
    if (state != kShowFighter) ComposeFighterScreen();
    const uint32_t decision = keys.pressed & (kMenuKeyA | kMenuKeyB | kMenuKeyR | kMenuKeyL);
    const int item = InventorySlotRef(cursor).GetItemId();
    const ColosseumEntryRef entry(item);
    if (decision == 0) {
        const uint32_t sideways = keys.repeat & (kMenuKeyLeft | kMenuKeyRight);
        if (sideways != kMenuKeyLeft && sideways != kMenuKeyRight) return;
        SndPlaySoundById(kSoundMove);
        memberPosition = static_cast<uint8_t>(StepMember(memberPosition, sideways == kMenuKeyLeft ? -1 : 1));
        PlaceObject(5, 52 * memberPosition + 12, 130);
        ShowFighter();
        // The old summary is erased first, because the new one depends on the chosen member and
        // may not cover the same places.
        ClearTextRows(0, 20);
        const bool characterOpponent = data != nullptr && data->IsCharacterOpponent(item);
        strings.DrawWagerSummary(memberPosition, characterOpponent ? -1 : entry.GetOpponent(), item,
                                 entry.IsPrizeHidden() != 0 ? kMenuEmptyItem : entry.GetPrize());
    } else if (decision == kMenuKeyR || decision == kMenuKeyL) {
        backdrop = static_cast<uint8_t>(MenuWrapIndex(backdrop, kBackdrops, decision == kMenuKeyL ? -1 : 1, 1));
        // Any value other than kShowFighter would do: the next call composes the screen again with
        // the new backdrop and the same fighter.
        state = 0xFF;
    } else if (decision == kMenuKeyA) {
        SndPlaySoundById(kSoundMove);
        if (data != nullptr) {
            data->SetResultWord(0, static_cast<uint16_t>(item));
            data->SetResultWord(1, static_cast<uint16_t>(data->GetPartyMember(memberPosition)));
            data->SetResultWord(2, static_cast<uint16_t>(entry.GetOpponent()));
            // The real prize is stored even when it is hidden on screen; word 4 carries the hidden
            // flag separately. Words 0, 2 and 3 are the ones the challenger menu reads for its own
            // display.
            data->SetResultWord(3, static_cast<uint16_t>(entry.GetPrize()));
            data->SetResultWord(4, static_cast<uint16_t>(entry.IsPrizeHidden()));
            if (data->IsCharacterOpponent(item)) EmuMapWrite8(kRequestOperand, 1);
        }
        stateWord = kItemLeaveAll;
    } else if (decision == kMenuKeyB) {
        SndPlaySoundById(kSoundMove);
        // Going back stores no result words, so an earlier wager in the game data is left as it
        // was.
        stateWord = kItemWager;
    }
}
