// The world map's character pose tiles, its overlay feeds and its sprite table.
#include "game/worldmap/worldmap_sprites.h"

#include <array>
#include <bitset>
#include <cstdio>

#include "game/worldmap/world_travel.h"
#include "machine/cpu_ops.h"
#include "machine/bios.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "screens/field_overlay_bridges.h"
#include "machine/wram.h"
#include "store/event_flags.h"
#include "native/worldmap_view.h"
#include "screens/field_overlays.h"
#include "wram/field.h"
#include "wram/native.h"

namespace {

// The pieces still to place, counted down in the low byte of the tile-map builders' loop
// counter (one zero-page word of the world map, used by one routine at a time).
constexpr EmuByte kPiecesLeft{wram::wm::kWmStreamCount2.address};

// ---- Character pose tiles -------------------------------------------------------------

// The tables that locate the character graphics in the ROM image: the offset of each
// graphic within its bank, its bank with the tile size (bank | 0x20 << 8), and the byte
// offsets of the six tiles of each pose row within a graphic. A graphic or row not marked
// present has no tiles to upload.
std::array<uint16_t, kWmCharacterGraphics> WmCharacterImageTable{};
std::array<uint16_t, kWmCharacterGraphics> WmCharacterBankTable{};
std::array<std::array<uint16_t, 6>, kWmPoseRows> WmPoseTileTable{};
// Presence is tracked apart from the tables because zero is a valid entry: graphic 0 starts at
// offset 0 and pose row 0 begins with tile offset 0.
std::bitset<kWmCharacterGraphics> g_graphicPresent;
std::bitset<kWmPoseRows> g_poseRowPresent;

// The rows the program carries itself: graphics 0-3 one after another from the start of
// bank 0xF6, graphic 12 at 0x0F80 of bank 0xF7 (it begins in the bank before), and pose
// rows 0, 1 and 3. The rest stay empty until the full tables are registered.
struct BuiltInGraphic {
    uint32_t graphic;
    uint16_t offset;
    uint8_t bank;
};
// The graphics lie 0x16A0 bytes apart, counted through the banks: 12 x 0x16A0 is 0x10F80, which is
// offset 0x0F80 one bank after 0xF6.
constexpr BuiltInGraphic kBuiltInGraphics[] = {
    {0, 0x0000, 0xF6}, {1, 0x16A0, 0xF6}, {2, 0x2D40, 0xF6}, {3, 0x43E0, 0xF6}, {12, 0x0F80, 0xF7},
};
struct BuiltInPoseRow {
    uint32_t row;
    uint16_t tiles[6];
};
constexpr BuiltInPoseRow kBuiltInPoseRows[] = {
    {0, {0x000, 0x020, 0x040, 0x060, 0x080, 0x0A0}},
    {1, {0x000, 0x020, 0x0C0, 0x0E0, 0x100, 0x120}},
    {3, {0x180, 0x1A0, 0x1C0, 0x1E0, 0x200, 0x220}},
};

constexpr uint32_t kTileBytes = 32;
constexpr uint8_t kFirstGraphicBank = 0xF6, kLastGraphicBank = 0xF9;

// Cleared whenever the tables are replaced, so each new set of tables can report its first
// refusal.
bool g_poseRefusalLogged = false;

void LogPoseRefusal(uint32_t row, uint32_t graphic) {
    if (g_poseRefusalLogged) return;
    g_poseRefusalLogged = true;
    std::fprintf(stderr, "[worldmap] no character tiles for pose row %u of graphic %u\n", row, graphic);
}

// ---- Sprite table ---------------------------------------------------------------------

constexpr uint32_t kFirstScreenEntryOffset = 0x50;  // entry 20
// The flight views must stop here because the grid of WmSetUpSpriteGrid starts at entry 52.
constexpr uint32_t kFlightEndOffset = 0xD0;         // entry 52
constexpr uint32_t kGroundEndOffset = 0x200;        // past entry 127
constexpr uint8_t kHiddenY = 0xE0;

bool g_badDefinitionLogged = false;
bool g_overflowLogged = false;

// The flag belongs to the caller, and the two bad-definition messages share one: after either has
// been printed, neither appears again. This keeps a bad record from logging on every build.
void LogOnce(bool& logged, const char* text, uint32_t value) {
    if (logged) return;
    logged = true;
    std::fprintf(stderr, "[worldmap] %s (%u)\n", text, value);
}

// Adds a piece's offset to the record's x and answers 0 for a piece that falls off the screen. The
// high byte tells where the record lies: 0 on the screen, bit 7 set to its left, otherwise to its
// right. Off-screen records show only pieces that reach back in: x 0xFFF8 with dx 16 gives 8, and
// x 0x0108 with dx -16 gives 248.
uint8_t ClippedX(uint32_t recordX, int8_t dx) {
    const uint32_t h = recordX >> 8 & 0xFF, l = recordX & 0xFF;
    const int sum = static_cast<int>(l) + dx;
    const uint8_t s = static_cast<uint8_t>(sum);
    if (h == 0) return sum >= 0 && sum <= 255 ? s : 0;
    if (h & 0x80) return dx < 0 || s >= 0x80 ? 0 : s;
    return dx >= 0 || s < 0x80 ? 0 : s;
}

// Expands records 0 to records - 1 from entry 20 on, stopping at the view's last entry.
// Answers the offset of the next free entry.
void ExpandRecords(uint32_t records, uint32_t endOffset, bool clipped) {
    uint32_t e = kFirstScreenEntryOffset;
    wram::wm::kWmFreeSpriteOffset.Set(e);
    for (uint32_t i = 0; i < records; ++i) {
        const uint32_t record = WmScreenSpriteRecord(i);
        const uint32_t x = EmuMapRead16(record + 2), y = EmuMapRead16(record + 4);
        wram::wm::kWmScratch.Set(x);
        wram::wm::kWmMoveUp.Word().Set(y);
        const uint32_t id = EmuMapRead16(record);
        // An id of 0 marks an unused record. It takes no entries, so the next record's pieces
        // follow directly on the last ones placed.
        if (id == 0) continue;
        if (id >= wram::wm::kWmMetaspriteCount) {
            LogOnce(g_badDefinitionLogged, "screen sprite with an id past the definitions skipped", id);
            continue;
        }
        const uint32_t offset = EmuMapRead16(wram::wm::kWmMetaspriteIndex + 2 * id);
        uint32_t count = offset < wram::wm::kWmMetaspriteDataBytes ? EmuMapRead8(wram::wm::kWmMetaspriteData + offset) : 0;
        if (count == 0) count = 256;  // a count byte of 0 stands for 256 pieces
        // A definition is one count byte and 4 bytes a piece, so 3 pieces need 13 bytes. The whole
        // length is checked before any piece is read, so a bad definition places nothing rather
        // than a part of itself.
        if (offset >= wram::wm::kWmMetaspriteDataBytes || offset + 1 + 4 * count > wram::wm::kWmMetaspriteDataBytes) {
            LogOnce(g_badDefinitionLogged, "screen sprite whose definition runs past the definition area skipped", id);
            continue;
        }
        kPiecesLeft.Set(count);
        uint32_t piece = wram::wm::kWmMetaspriteData + offset + 1;
        for (uint32_t n = 0; n < count; ++n, piece += 4) {
            // The break leaves only this record, but e stays at the end, so pieces of later
            // records are dropped by the same test.
            if (e >= endOffset) {
                LogOnce(g_overflowLogged, "screen sprite pieces past the view's last entry dropped", id);
                break;
            }
            const auto dx = static_cast<int8_t>(EmuMapRead8(piece));
            const auto dy = static_cast<int8_t>(EmuMapRead8(piece + 1));
            // Without clipping the sum wraps within a byte: x 0xF8 with dx 16 lands at 8.
            const uint8_t xb = clipped ? ClippedX(x, dx) : static_cast<uint8_t>((x & 0xFF) + dx);
            EmuMapWrite8(wram::wm::kWmSpriteTableBuffer + e, xb);
            EmuMapWrite8(wram::wm::kWmSpriteTableBuffer + e + 1, static_cast<uint8_t>((y & 0xFF) + dy));
            EmuMapWrite16(wram::wm::kWmSpriteTableBuffer + e + 2, EmuMapRead16(piece + 2));
            e += 4;
            kPiecesLeft.Set(count - n - 1);
        }
        // Stored after each placed record so that the builder knows where the unused entries
        // begin.
        wram::wm::kWmFreeSpriteOffset.Set(e);
    }
}

// The 32 size bytes through the work-RAM data port, as the game writes them.
void FillHighTable(uint8_t middle) {
    // The address is set once, since the port moves on by itself after each byte.
    EmuMapWrite16(kEmuWramPort + 1, kWmSpriteHighTable & 0xFFFF);
    EmuMapWrite8(kEmuWramPort + 3, 0);
    for (uint32_t i = 0; i < 32; ++i) {
        EmuMapWrite8(kEmuWramPort, i < 5 ? 0xAA : i < 13 ? 0x00 : middle);
        EmuWriteWramPort();
    }
}

}  // namespace

extern "C" {

int WmRegisterCharacterGraphics(const uint16_t* offsets, const uint8_t* banks, uint32_t graphicCount,
                                const uint16_t (*poseRows)[6], uint32_t rowCount) {
    auto refuse = [](const char* why) {
        std::fprintf(stderr, "WmRegisterCharacterGraphics: refused: %s\n", why);
        return 0;
    };
    // Every check comes before the first write to a table, so a refused call leaves the earlier
    // tables whole.
    if (offsets == nullptr || banks == nullptr || poseRows == nullptr) return refuse("a table is missing");
    if (graphicCount == 0 || graphicCount > kWmCharacterGraphics) return refuse("graphic count out of range");
    if (rowCount == 0 || rowCount > kWmPoseRows) return refuse("pose row count out of range");
    for (uint32_t g = 0; g < graphicCount; ++g) {
        if (banks[g] < kFirstGraphicBank || banks[g] > kLastGraphicBank) return refuse("a bank outside 0xF6-0xF9");
        if (offsets[g] % kTileBytes != 0) return refuse("a graphic offset that is not a multiple of 32");
    }
    for (uint32_t r = 0; r < rowCount; ++r)
        for (uint16_t t : poseRows[r])
            if (t % kTileBytes != 0) return refuse("a tile offset that is not a multiple of 32");
    // The tables are emptied rather than overlaid: a registration with fewer rows also removes the
    // built-in rows it does not supply.
    WmCharacterImageTable = {};
    WmCharacterBankTable = {};
    WmPoseTileTable = {};
    g_graphicPresent.reset();
    g_poseRowPresent.reset();
    for (uint32_t g = 0; g < graphicCount; ++g) {
        WmCharacterImageTable[g] = offsets[g];
        // The tile size sits above the bank, 0xF6 becoming 0x20F6, so that the upload can set the
        // bank and the transfer length's low byte with one word write.
        WmCharacterBankTable[g] = static_cast<uint16_t>(banks[g] | kTileBytes << 8);
        g_graphicPresent.set(g);
    }
    for (uint32_t r = 0; r < rowCount; ++r) {
        for (int k = 0; k < 6; ++k) WmPoseTileTable[r][k] = poseRows[r][k];
        g_poseRowPresent.set(r);
    }
    g_poseRefusalLogged = false;
    return 1;
}

// Run by a static initialiser so that the tables are filled at program start. Calling it later
// discards registered tables, and rows not listed are marked missing again.
void WmRestoreBuiltInCharacterGraphics() {
    WmCharacterImageTable = {};
    WmCharacterBankTable = {};
    WmPoseTileTable = {};
    g_graphicPresent.reset();
    g_poseRowPresent.reset();
    for (const BuiltInGraphic& b : kBuiltInGraphics) {
        WmCharacterImageTable[b.graphic] = b.offset;
        WmCharacterBankTable[b.graphic] = static_cast<uint16_t>(b.bank | kTileBytes << 8);
        g_graphicPresent.set(b.graphic);
    }
    for (const BuiltInPoseRow& r : kBuiltInPoseRows) {
        for (int k = 0; k < 6; ++k) WmPoseTileTable[r.row][k] = r.tiles[k];
        g_poseRowPresent.set(r.row);
    }
    g_poseRefusalLogged = false;
}

// Takes the pose row in the low 6 bits of A and the VRAM word address in X; the graphic is the
// world leader's type. Both ways out leave A at 0 and HDMA switched off, so a caller that needs
// HDMA must turn it on again.
void WmUploadCharacterPoseTiles() {
    const uint32_t row = emu::Get<16>(emu::kA) & 63;
    const uint32_t graphic = wram::kWorldLeaderType.Get();
    cpureg::kHdmaEnable.Set(0);
    EmuMapWrite16(kEmuVmadd, emu::Get<16>(emu::kX));
    EmuMapWrite16(kEmuDmaChannels + 5, kTileBytes);
    // A pose row is six 16-bit offsets, hence 12 bytes a row.
    wram::wm::kWmPoseRowOffset.Set(row * 12);
    if (row >= kWmPoseRows || graphic >= kWmCharacterGraphics || !g_poseRowPresent.test(row) ||
        !g_graphicPresent.test(graphic)) {
        // Past the tables the game would read other constants as offsets: nothing to show.
        LogPoseRefusal(row, graphic);
        emu::LoadImm<16>(emu::kA, 0);
        return;
    }
    wram::wm::kWmGraphicOffset.Set(WmCharacterImageTable[graphic]);
    wram::wm::kWmGraphicBank.Set(WmCharacterBankTable[graphic]);
    EmuMapWrite8(kEmuMdmaen, 0);
    // Mode 1 on port 0x18 writes the low and high VRAM data bytes in turn, and the VRAM address
    // steps after the high one. Each tile therefore fills 16 words and the next transfer continues
    // behind it without a new address.
    EmuMapWrite8(kEmuDmaChannels + 0, 0x41);
    EmuMapWrite8(kEmuVmain, 0x80);
    EmuMapWrite8(kEmuDmaChannels + 1, 0x18);
    emu::Put<16>(emu::kY, 1);
    for (uint32_t k = 0; k < 6; ++k) {
        const uint32_t source = WmPoseTileTable[row][k] + wram::wm::kWmGraphicOffset.Get();
        EmuMapWrite16(kEmuDmaChannels + 2, source & 0xFFFF);
        // A transfer counts its length down to 0, so it has to be set again for each tile. This
        // word write does so: its low byte is the bank and its high byte the length 0x20. A source
        // sum past 64 KB carries into the bank: 0xFFE0 + 0x40 reads from 0x0020 of the next bank.
        EmuMapWrite16(kEmuDmaChannels + 4, wram::wm::kWmGraphicBank.Get() + (source >> 16));
        EmuMapWrite16(kEmuMdmaen, 1);
        EmuRunDmaChannels();
        emu::Put<16>(emu::kX, 2 * (k + 1));
    }
    emu::LoadImm<16>(emu::kA, 0);
}

// ---- Overlays -------------------------------------------------------------------------

void WmTestWorldFlag() {
    const uint32_t n = emu::Get<8>(emu::kA);
    emu::Put<16>(emu::kY, n >> 3);
    emu::Put<16>(emu::kX, n & 7);
    emu::At(EvtFlagPageBase(1) + (n >> 3));
    emu::Load<8>(emu::kA);
    emu::And<8>(1u << (n & 7));
}

int WmSetSpecialSpriteFromRecord() {
    WmSpecialSpriteSlotRecord& slot = WmSpecialSpriteSlot[0];
    slot.kind = 18;
    // Only the low byte of the record's id is used, added to the base 0xEA00; y is likewise read
    // as a byte, while x keeps its full word.
    slot.spriteId = 0xEA00 + EmuMapRead8(WmScreenSpriteRecord(0));
    slot.x = EmuMapRead16(WmScreenSpriteRecord(0) + 2);
    slot.y = EmuMapRead8(WmScreenSpriteRecord(0) + 4);
    slot.scale = 0.0f;
    slot.hasScreenPosition = 0;
    return 1;
}

void WmCloseNaviMapMarkers() {
    UiNaviMapMarkerClose(1);
    UiNaviMapMarkerClose(0);
    UiNaviMapMarkerClose(2);
}

void WmUpdateNaviMapMarkers() {
    if (UiNaviMapGetSize() == 0) {
        WmCloseNaviMapMarkers();
        return;
    }
    UiNaviMapMarkerOpen(1);
    UiNaviMapMarkerOpen(0);
    // Positions run to 4095, so the shift by 4 gives map coordinates of 0-255: 2048 becomes 128.
    UiNaviMapMarkerSetPos(1, wram::wm::kWmPositionX.Get() >> 4, wram::wm::kWmPositionY.Get() >> 4);
    UiNaviMapMarkerSetPos(0, UiNaviMapPlaceX(), UiNaviMapPlaceY());
    const uint32_t kind = wram::wm::kWmViewKind.Get();
    if (EvtTestFlag(441) && ((wram::wm::kWmHdmaFlags.Get() & 4) != 0 || kind == 2)) {
        UiNaviMapMarkerOpen(2);
        UiNaviMapMarkerSetPos(2, wram::wm::kWmAirshipMarkerX.Get(), wram::wm::kWmAirshipMarkerY.Get());
    }
    if (kind != 3) {
        UiNaviMapMarkerSetHeading(wram::wm::kWmViewHeading.Get());
        return;
    }
    // Facings count round the circle in the opposite direction to headings. A facing above 3 has
    // no entry and leaves the marker's heading as it was.
    static constexpr int kFacingHeadings[4] = {0, 270, 180, 90};
    const uint32_t facing = wram::wm::kWmGroundFacing.Get();
    if (facing < 4) UiNaviMapMarkerSetHeading(kFacingHeadings[facing]);
}

void WmCloseFieldOverlays() {
    UiNaviMapClose();
    UiFieldCompassClose();
    EmuCloseBlowIcon();
}

void WmHideBlowIcon() { UiClearFlags(3); }

// ---- Sprite table ---------------------------------------------------------------------

void WmBuildScreenSprites() {
    wram::wm::kWmStreamCount.Set(8);
    ExpandRecords(8, kFlightEndOffset, false);
    // Hides what the records left unused up to entry 51. The word 0xE000 puts 0 in the x byte and
    // 0xE0 in the y byte; entries from 52 on are not touched.
    for (uint32_t e = wram::wm::kWmFreeSpriteOffset.Get(); e < kFlightEndOffset; e += 4)
        EmuMapWrite16(wram::wm::kWmSpriteTableBuffer + e, 0xE000);
}

// Places ten records and may fill the table to its end. Clipping keeps pieces beyond one screen
// edge from wrapping round to the other.
void WmBuildScreenSpritesClipped() {
    ExpandRecords(10, kGroundEndOffset, true);
    NFldHideSpritesFrom();
}

void WmClearScreenSprites() {
    // Zeroed records have id 0, which ExpandRecords skips.
    EmuFill(0, WmScreenSpriteRecord(0), kWmScreenSpriteRecords * kWmScreenSpriteRecordBytes);
    WmClearSpecialSpriteSlots();
}

void WmClearSpecialSpriteSlots() {
    for (WmSpecialSpriteSlotRecord& slot : WmSpecialSpriteSlot) {
        slot.kind = -1;
        slot.hasScreenPosition = 0;
    }
    // The tracked indices must be reset together with the slots, or they would go on naming slots
    // that are now empty.
    WmPartySpriteIndex = -1;
    WmObjectSpriteIndex = -1;
}

// Lays out 5 rows of 15 entries, 52 to 126, with x from 8 to 232 in steps of 16. The rows' y and
// tile bytes are not set in this loop.
void WmSetUpSpriteGrid() {
    for (uint32_t c = 0; c < 15; ++c) {
        for (uint32_t r = 0; r < 5; ++r) {
            const uint32_t entry = wram::wm::kWmSpriteTableBuffer + 4 * (52 + 15 * r + c);
            EmuMapWrite8(entry, 8 + 16 * c);
            EmuMapWrite8(entry + 3, r < 2 ? 0x16 : 0x08);
        }
    }
    // The game steps a byte-wide offset 128 times: it wraps after entry 63, so only
    // entries 0-63 are hidden (each twice) and 64-127 keep their y.
    uint8_t offset = 0;
    for (int i = 0; i < 128; ++i, offset = static_cast<uint8_t>(offset + 4))
        EmuMapWrite8(wram::wm::kWmSpriteTableBuffer + offset + 1, kHiddenY);
}

// Changes only the y bytes, so x, tile and attributes survive until an entry is placed again.
void WmHideAllSprites() {
    for (uint32_t n = 0; n < 128; ++n) EmuMapWrite8(wram::wm::kWmSpriteTableBuffer + 4 * n + 1, kHiddenY);
}

void WmFillWorkBlockPattern() { FillHighTable(0x00); }
void WmFillSpriteHighTableFlight() { FillHighTable(0xAA); }

void WmFillSpriteHighTableRail() {
    uint8_t* registers = EmuRegisterFileHost();
    const uint8_t bank = registers[kEmuRegDataBank];
    // The fill runs with data bank 0, and the caller's bank is put back afterwards.
    registers[kEmuRegDataBank] = 0;
    FillHighTable(0xAA);
    registers[kEmuRegDataBank] = bank;
}

}  // extern "C"

namespace {
// The program starts with its own rows in place.
[[maybe_unused]] const bool g_builtInCharacterGraphics = (WmRestoreBuiltInCharacterGraphics(), true);
}  // namespace
