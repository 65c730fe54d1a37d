// The objects' graphics on map load: the object graphics reset (empty grid and slot list,
// the object window's first half zeroed, the common tiles in its second half), the images
// of the map objects that carry their own and the face portrait, and the object grid.
//
// VRAM addresses are word addresses of the VRAM address register; in field mode the words
// 0x8000-0x9FFF are the object VRAM window, so every transfer here lands in object VRAM.
#include <cstdio>

#include "game/maps/map_loading.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/field_display.h"
#include "native/field_mode.h"
#include "native/object_record.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/maps.h"
#include "wram/objects.h"
#include "wram/render.h"

namespace {

// The zero-page long pointer (low, high, bank) at 0x0200002A, the interpreter's command
// scratch word at other times.
constexpr uint32_t kLongPointer = wram::kCommandScratch.address;

// DMA channel 0 and its registers.
constexpr uint32_t kChannel0 = kEmuDmaChannels;
constexpr uint32_t kChControl = kChannel0 + 0;
constexpr uint32_t kChTarget = kChannel0 + 1;
constexpr uint32_t kChSource = kChannel0 + 2;  // low, high, bank
constexpr uint32_t kChCount = kChannel0 + 5;
constexpr uint32_t kChBankCopy = kChannel0 + 7;
constexpr uint8_t kControlFill = 0x09;  // one fixed source byte
constexpr uint8_t kControlCopy = 0x41;  // incrementing copy
constexpr uint8_t kTargetVramPort = 0x18;
constexpr uint8_t kVmainWordStep = 0x80;

constexpr uint32_t kObjectWindowEnd = 0xA000;  // first word past the object window

constexpr uint32_t kCommonObjectTiles = 0x00EF0000;  // ROM 0x086F0000
constexpr uint32_t kFacePalettes = 0x085FE55Eu;      // 32 bytes a face
constexpr uint32_t kEventFlag1C6Byte = 0x02001EB8;   // event flags 448-455: 0x1C6 is bit 6

constexpr uint32_t kSheetNumber = 18;  // record field: sprite-sheet number
constexpr uint32_t kSlotByte = 34;     // record field: bits 0-6 the VRAM slot, bit 7 to +1 bit 0

// `SpriteSheetAddressTable`: the game address of each sprite sheet 0-164.
// clang-format off
constexpr uint32_t kSpriteSheetAddressTable[165] = {
    0xF60000, 0xF616A0, 0xF62D40, 0xF643E0, 0xF65A80, 0xF67120, 0xF687C0, 0xF69E60, 0xF6B500, 0xF6CBA0, 0xF6E240,
    0xF6F8E0, 0xF70F80, 0xF72620, 0xF73CC0, 0xF75360, 0xF76A00, 0xF77F60, 0xF794C0, 0xF7AA20, 0xF7BF80, 0xF7D4E0,
    0xF7EA40, 0xF7F120, 0xF7F800, 0xF7FEE0, 0xF805C0, 0xF80CC0, 0xF813C0, 0xF81AC0, 0xF82080, 0xF82640, 0xF82C00,
    0xF831C0, 0xF83780, 0xF83D40, 0xF84300, 0xF848C0, 0xF84E80, 0xF85440, 0xF85A00, 0xF85FC0, 0xF86580, 0xF86B40,
    0xF87100, 0xF876C0, 0xF87C80, 0xF88240, 0xF88800, 0xF88DC0, 0xF892C0, 0xF897C0, 0xF89CC0, 0xF8A1C0, 0xF8A6C0,
    0xF8ABC0, 0xF8B0C0, 0xF8B5C0, 0xF8BAC0, 0xF8BFC0, 0xF8C4C0, 0xF8C9C0, 0xF8CEC0, 0xF8D3C0, 0xF8D520, 0xF8D660,
    0xF8D720, 0xF8D7E0, 0xF8D8A0, 0xF8D960, 0xF8DA20, 0xF8DAE0, 0xF8DBA0, 0xF8DC60, 0xF8DD20, 0xF8DDE0, 0xF8DEA0,
    0xF8DF60, 0xF8E020, 0xF8E0E0, 0xF8E1A0, 0xF8E260, 0xF8E320, 0xF8E3E0, 0xF8E4A0, 0xF8E560, 0xF8E620, 0xF8E6E0,
    0xF8E780, 0xF8E820, 0xF8E8C0, 0xF8E960, 0xF8EA00, 0xF8EAA0, 0xF8EB40, 0xF8EBE0, 0xF8EC80, 0xF8ED20, 0xF8EDC0,
    0xF8EE60, 0xF8EF00, 0xF8EFA0, 0xF8F040, 0xF8F160, 0xF8F280, 0xF8F3A0, 0xF8F4C0, 0xF8F5E0, 0xF8F700, 0xF8F820,
    0xF8F940, 0xF8FA60, 0xF8FC80, 0xF8FEA0, 0xF900C0, 0xF902E0, 0xF90500, 0xF90580, 0xF90600, 0xF90680, 0xF90700,
    0xF90900, 0xF90980, 0xF90A00, 0xF90A80, 0xF90B00, 0xF90B80, 0xF90C00, 0xF90C80, 0xF90D00, 0xF90D80, 0xF90E00,
    0xF90E80, 0xF90F00, 0xF91100, 0xF91300, 0xF91380, 0xF91400, 0xF91480, 0xF91500, 0xF91580, 0xF91600, 0xF91680,
    0xF91700, 0xF91900, 0xF91980, 0xF91A00, 0xF91A80, 0xF91B00, 0xF91D00, 0xF91F00, 0xF91F80, 0xF92000, 0xF92100,
    0xF92300, 0xF92500, 0xF92700, 0xF92900, 0xF92B00, 0xF92B80, 0xF92C00, 0xF92C80, 0xF92D00, 0xF92E00, 0xF92F00,
};
// clang-format on
constexpr uint32_t kSheetCount = sizeof kSpriteSheetAddressTable / sizeof kSpriteSheetAddressTable[0];

void SetVramAddress(uint32_t word) { EmuMapWrite16(kEmuVmadd, word); }

void SetSource(uint32_t address24) {
    EmuMapWrite8(kChSource, address24);
    EmuMapWrite8(kChSource + 1, address24 >> 8);
    EmuMapWrite8(kChSource + 2, address24 >> 16);
}

// One channel-0 transfer of `count` bytes to the VRAM port from the current VRAM address.
void RunChannel0(uint8_t control, uint32_t source24, uint32_t count) {
    EmuMapWrite8(kChControl, control);
    EmuMapWrite8(kChTarget, kTargetVramPort);
    SetSource(source24);
    EmuMapWrite8(kChBankCopy, source24 >> 16);
    EmuMapWrite16(kChCount, count);
    EmuMapWrite8(kEmuMdmaen, 1);
    EmuRunDmaChannels();
}

// A zero fill from one source byte. The runtime's fill repeats the 32-bit word at its
// source, so the three bytes after the zero byte (at 0x02000081 the current map number)
// would be laid into VRAM with it: they read as zero for the transfer and are put back.
void RunZeroFill(uint32_t sourceByte, uint32_t count) {
    uint8_t kept[3];
    for (uint32_t i = 0; i < 3; ++i) {
        kept[i] = EmuMapRead8(sourceByte + 1 + i);
        EmuMapWrite8(sourceByte + 1 + i, 0);
    }
    RunChannel0(kControlFill, 0x7E0000 | (sourceByte & 0xFFFF), count);
    for (uint32_t i = 0; i < 3; ++i) EmuMapWrite8(sourceByte + 1 + i, kept[i]);
}

uint32_t SheetPointer() {
    return EmuMapRead8(kLongPointer) | EmuMapRead8(kLongPointer + 1) << 8 |
           EmuMapRead8(kLongPointer + 2) << 16;
}
void SetSheetPointer(uint32_t address24) {
    EmuMapWrite8(kLongPointer, address24);
    EmuMapWrite8(kLongPointer + 1, address24 >> 8);
    EmuMapWrite8(kLongPointer + 2, address24 >> 16);
}

// Said once a run: images that would leave the object window, or a sheet the table lacks.
void NoteOnce(bool* told, const char* what, uint32_t record, uint32_t value) {
    if (*told) return;
    *told = true;
    std::fprintf(stderr, "[maps] object %u: %s (0x%X); left out (further cases are not reported)\n",
                 record / wram::kFieldObjectRecordSize, what, value);
}

bool g_toldSheet = false;
bool g_toldWindow = false;

}  // namespace

extern "C" {

void MapResetObjectGraphics() {
    emu::CallNative(NFldClearOccupancyMap);
    MapClearObjectVram();
    MapLoadCommonObjectTiles();
    MapResetObjectSlots();
}

void MapClearObjectVram() {
    wram::kVramFillZero.Set(0);
    EmuMapWrite8(kEmuVmain, kVmainWordStep);
    SetVramAddress(0x8000);
    RunZeroFill(wram::kVramFillZero.address, 0x2000);
}

void MapLoadCommonObjectTiles() {
    EmuMapWrite8(kEmuMdmaen, 0);
    EmuMapWrite8(kEmuVmain, kVmainWordStep);
    SetVramAddress(0x9200);
    RunChannel0(kControlCopy, kCommonObjectTiles, 0x1C00);
}

void MapResetObjectSlots() {
    wram::kObjectResetWord48.Set(0);
    EmuMapWrite16(wram::kObjectResetWord48.address + 1, 0);
    for (uint32_t x = wram::kZeroWord.Get(); x != 0x30; x += 2) EmuMapWrite16(wram::kObjectSlotList + x, obj::kCameraRecord);
    emu::Put<16>(emu::kA, 0);
}

void MapLoadObjectSprites() {
    if (wram::kMapObjectCount.Get() == 0) return;
    uint32_t k = 0;
    uint32_t y = obj::kFirstMapObject;
    do {
        if ((obj::Get8(y, obj::kBehaviour) & 0xE0) == 0x80) {
            emu::Push<16>(k);
            emu::Put<16>(emu::kY, y);
            MapLoadObjectImages();
            emu::PullRaw<16>();
        }
        ++k;
        y += wram::kFieldObjectRecordSize;
        emu::Put<16>(emu::kY, y);
    } while ((k & 0xFF) != wram::kMapObjectCount.Get());
}

void MapLoadObjectImages() {
    const uint32_t r = emu::Get<16>(emu::kY);
    obj::Set8(r, obj::kControl, obj::Get8(r, obj::kControl) | 0x10);
    const uint32_t sheet = obj::Get8(r, kSheetNumber);
    const uint32_t slot = obj::Get8(r, kSlotByte);
    obj::Set8(r, obj::kBehaviour, (obj::Get8(r, obj::kBehaviour) & 0xFE) | slot >> 7);
    // Sheet numbers past the table would take their address from whatever follows it.
    if (sheet >= kSheetCount) {
        NoteOnce(&g_toldSheet, "sprite sheet past the sheet table", r, sheet);
        emu::Put<16>(emu::kA, 0);
        return;
    }
    SetSheetPointer(kSpriteSheetAddressTable[sheet]);

    const bool large = (obj::Get8(r, obj::kControl) & 0x20) != 0;
    const uint32_t rows = large ? 4 : 2;
    const uint32_t rowBytes = large ? 0x80 : 0x40;
    const uint32_t imageStep = large ? 0x40 : 0x20;
    wram::kImageVramWord.Set(0x9000 + 32 * (slot & 0x7F));
    wram::kCharacterCounter.Set(((obj::Get8(r, obj::kIdleBits) & 0x18) >> 3) + 1);  // the image counter

    EmuMapWrite8(kChControl, kControlCopy);
    EmuMapWrite8(kEmuVmain, kVmainWordStep);
    EmuMapWrite8(kChTarget, kTargetVramPort);
    while (wram::kCharacterCounter.Get() != 0) {
        uint32_t row = wram::kImageVramWord.Get();
        for (uint32_t j = 0; j < rows; ++j, row += 0x100) {
            wram::kScratch2D.Set(row);  // the row's VRAM word, kept in the zero page
            const uint32_t source = SheetPointer();
            // A row reaching past word 0x9FFF would be written outside object VRAM.
            if (row + rowBytes / 2 <= kObjectWindowEnd) {
                EmuMapWrite8(kEmuMdmaen, 0);
                SetVramAddress(row);
                RunChannel0(kControlCopy, source, rowBytes);
            } else {
                NoteOnce(&g_toldWindow, "images reach past the object window", r, row);
            }
            SetSheetPointer((source + rowBytes) & 0xFFFFFF);
        }
        wram::kImageVramWord.Set(wram::kImageVramWord.Get() + imageStep);
        wram::kCharacterCounter.Set(wram::kCharacterCounter.Get() - 1);
    }
    emu::Put<16>(emu::kA, 0);
}

void MapSetUpFacePortrait() {
    if ((EmuMapRead8(kEventFlag1C6Byte) & 0x40) == 0) return;
    const uint32_t dataBank = EmuRegisterFilePtr + kEmuRegDataBank;
    uint32_t x = 32 * wram::kMapSetupByte.Get();
    EmuHostWrite8(dataBank, 0x7E);
    for (uint32_t y = wram::kZeroWord.Get(); y != 0x20; ++y, ++x) EmuMapWrite8(wram::kFacePalette + y, EmuMapRead8(kFacePalettes + x));
    EmuHostWrite8(dataBank, 0);

    EmuMapWrite8(kEmuMdmaen, 0);
    SetVramAddress(0x9000);
    EmuMapWrite8(kEmuVmain, kVmainWordStep);
    RunZeroFill(wram::kZeroWord.address, 0x1000);
    emu::CallNative(NFldOpenStaffRollFace);
}

void MapBuildObjectGrid() {
    // The byte at 0x0200001B (the field's character counter elsewhere) holds 2 x the
    // number of the record being visited.
    wram::kCharacterCounter.Set(0);
    const uint32_t leader = wram::kActiveLeader.Get();
    const uint32_t map = wram::kFieldMapNumber.Get();
    for (uint32_t y = wram::kZeroWord.Get(); y != obj::kCameraRecord; y += wram::kFieldObjectRecordSize) {
        emu::Put<16>(emu::kY, y);
        const bool entered = y != leader && obj::Get16(y, obj::kMap) == map &&
                             (obj::Get8(y, obj::kStatus) & 0x80) != 0 && (obj::Get8(y, obj::kControl) & 0x80) == 0 &&
                             (obj::Get8(y, obj::kBehaviour) & 0xE0) != 0x80 && (obj::Get8(y, obj::kIdleBits) & 0xC0) == 0;
        if (entered) {
            emu::CallNative(NFldUpdateObjectTile);
            const uint32_t cell = obj::Get16(y, obj::kTileX);
            emu::Put<16>(emu::kX, cell);
            ObjGridSet(cell, wram::kCharacterCounter.Get());
        }
        wram::kCharacterCounter.Set(wram::kCharacterCounter.Get() + 2);
    }

    EmuMapWrite16(kEmuDividend, leader);
    EmuMapWrite8(kEmuDivisor, wram::kFieldObjectRecordSize);
    EmuHardwareDivide();
    emu::Put<16>(emu::kY, leader);
    if ((EmuMapRead8(wram::kMaskFlagsB8) & 4) != 0 && EmuMapRead8(wram::kMaskFlagB2) == 2) return;
    emu::CallNative(NFldUpdateObjectTile);
    const uint32_t cell = obj::Get16(leader, obj::kTileX);
    emu::Put<16>(emu::kX, cell);
    ObjGridSet(cell, (2 * EmuMapRead8(kEmuQuotient)) & 0xFF);
}

}  // extern "C"
