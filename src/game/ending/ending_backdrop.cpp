// The ending's backdrops: unpacking, tile uploads, the mode-7 map build, the set-ups and
// the floor pictures.
#include "game/ending/ending_backdrop.h"

#include <cstdio>

#include "bridges/screen_setup.h"
#include "game/ending/ending_run.h"
#include "game/ending/ending_scene_graphics.h"
#include "game/ending/ending_utility.h"
#include "game/ending/scene_registers.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/native_params.h"
#include "machine/screen_mode.h"
#include "machine/wram.h"
#include "native/field_mode.h"
#include "render/mosaic.h"
#include "render/scanline_layers.h"
#include "wram/ending.h"
#include "wram/events.h"

using namespace wram::end;

namespace {

// The routines' operands in the scene scratch.
constexpr EmuWord kSource = wram::scene::kScratchE7;  // bank byte at E9
constexpr EmuByte kSourceBank = wram::scene::kScratchE9.Low();
constexpr EmuWord kDestination = wram::scene::kScratchEB;  // bank byte at ED
constexpr EmuByte kDestinationBank = wram::scene::kScratchED.Low();
constexpr EmuWord kByteCount = wram::scene::kScratchEB;  // EndWriteObjectTiles
constexpr EmuWord kAddend = wram::scene::kScratchED;     // EndWriteObjectTiles
constexpr EmuWord kLength = wram::scene::kScratchEF;     // EndCopyWords
constexpr EmuWord kCopyAddend = wram::scene::kScratchF1;
constexpr EmuWord kStagingOffset = wram::scene::kScratchE7;  // EndCopyMapBlock
constexpr EmuWord kMapSource = wram::scene::kScratchF1;      // bank byte at F3
constexpr EmuByte kMapSourceBank = wram::scene::kScratchF3.Low();

// Emulated-cartridge addresses. RomBank turns the first into bank 0xDF and the last, 0x0872D818,
// into 0xF2, while the low 16 bits stay as the offset.
constexpr uint32_t kBackdropBlock = 0x085F7D5E;
constexpr uint32_t kSpriteTileBlock = 0x085FD018;
constexpr uint32_t kSecondSpriteTiles = 0x0872D818;
constexpr uint32_t kObjectTileBytes = 0x17BA;
constexpr uint32_t kTileStaging = wram::kTiles8bppSource;

// A block is 32 x 32 cells. A staging row of 0x100 bytes holds 128 two-byte cells, so four blocks
// fit side by side and the 8 blocks of one layout table fill 128 x 64 cells, half of a 128 x 128
// mode-7 map.
constexpr uint32_t kMapBlockRows = 32;
constexpr uint32_t kMapBlockColumns = 32;
constexpr uint32_t kStagingRowBytes = 0x100;
constexpr uint32_t kLayoutEntries = 8;
constexpr uint32_t kLayoutTableBank = 0xF1;

// [pointer],Y of the game: the index is added to the whole 24-bit pointer, so a run
// carries on into the next bank.
uint32_t Indexed(uint32_t bank, uint32_t offset, uint32_t y) {
    const uint32_t full = ((bank << 16) | (offset & 0xFFFF)) + y;
    return EmuLongToAddress(full & 0xFFFF, (full >> 16) & 0xFF);
}

uint32_t RomBank(uint32_t address) { return 0x80 + ((address - kEmuRomBase) >> 16); }
// Work RAM spans two banks: 0x0200ED3A lies in 0x7E and 0x0201141A in 0x7F. Callers pair this bank
// with the address's low 16 bits.
uint32_t WramBank(uint32_t address) { return address >= 0x02010000 ? 0x7F : 0x7E; }

// Passes the address the way EndUnpackToBuffer takes it, bank in A and offset in Y. Whatever the
// buffer held before is overwritten.
void Unpack(uint32_t romAddress) {
    EmuSetA(RomBank(romAddress));
    EmuSetY(romAddress & 0xFFFF);
    EndUnpackToBuffer();
}

// Only stores the pointer; EndBuildFloorMap reads it later, so a table has to be selected before a
// build.
void SelectTable(uint32_t offset) {
    kEndBlockList.Set(offset);
    kEndBlockListBank.Set(kLayoutTableBank);
}

// Counts are even in every call the game makes; an odd one would write past its end.
bool EvenCount(uint32_t count, const char* what) {
    if ((count & 1) == 0) return true;
    std::fprintf(stderr, "[ending] %s refused: odd byte count %u\n", what, count);
    return false;
}

// The byte count goes into the word at EB, which EndCopyWords uses as its destination offset. The
// operands are therefore set afresh for each upload and do not outlive it.
void Upload2bpp(uint32_t bank, uint32_t source, uint32_t bytes, uint32_t vramWord) {
    kSource.Set(source & 0xFFFF);
    kSourceBank.Set(bank);
    wram::scene::kScratchEB.Set(bytes);
    EmuSetY(vramWord);
    EndUpload2bppTiles();
}

// Unpacks the backdrop block again on each call, because the sprite tiles go through the same
// buffer. The block then stays there for the object tiles and the map sources. Set B ends at
// 0x0200ED3A + 0x0EE0 = 0x0200FC1A, exactly where the cloud map's source begins.
void CopyTileSet(uint32_t from, uint32_t bytes) {
    EndUnpackBackdropBlock();
    kSource.Set(from & 0xFFFF);
    kSourceBank.Set(WramBank(from));
    kDestination.Set(kTileStaging & 0xFFFF);
    kDestinationBank.Set(WramBank(kTileStaging));
    kLength.Set(bytes);
    EndCopyWords();
}

// The three machine services of a set-up, with the zero source and flags kept.
void ConvertTiles() { emu::CallNative(EmuConvertTilesTo8bpp); }
void UploadMapA() { emu::CallNative(EmuUploadMode7MapA); }
void UploadMapB() { emu::CallNative(EmuUploadMode7MapB); }

// One set-up as data. The flag tileSetA picks both the tile load and the matching tile-row
// selection, so the two cannot disagree. With buildTwice off, the second upload follows without a
// fresh build.
struct Backdrop {
    bool spriteTiles;
    bool tileSetA;
    bool objectTiles;
    void (*build)();
    bool buildTwice;
};

// The order matters. Sprite tiles come first because they pass through the unpack buffer; the tile
// set load then puts the backdrop block there, which the object tiles and the map builders read.
// Tiles are staged before ConvertTiles runs, and each build comes before the upload it feeds.
void SetUp(const Backdrop& b) {
    if (b.spriteTiles) EndLoadSpriteTiles();
    if (b.tileSetA)
        EndLoadBackdropTilesA();
    else
        EndLoadBackdropTilesB();
    if (b.objectTiles) EndUploadObjectTiles();
    if (b.tileSetA)
        EndSelectTileRowsA();
    else
        EndSelectTileRowsB();
    ConvertTiles();
    b.build();
    UploadMapA();
    if (b.buildTwice) b.build();
    UploadMapB();
}

}  // namespace

// The source base goes into the word at F1, which EndCopyWords clears as its addend, so it is set
// here after any tile copy and right before the build. The base points into the unpacked backdrop
// block, which must still be in the buffer.
void EndBuildMapHalfFrom(void (*selectTable)(), uint32_t sourceBase) {
    selectTable();
    kMapSource.Set(sourceBase & 0xFFFF);
    kMapSourceBank.Set(WramBank(sourceBase));
    EndBuildFloorMap();
}

extern "C" {

// Fills the parameter block with two 24-bit pointers, low byte first: the destination 0x7E:C000 in
// bytes 0-2 and the source from A and Y in bytes 4-6. The capacity handed over is 0x02014000 -
// 0x0200C000 = 0x8000 bytes.
void EndUnpackToBuffer() {
    EmuNativeParamBlock[0] = kEndUnpackBuffer & 0xFF;
    EmuNativeParamBlock[1] = (kEndUnpackBuffer >> 8) & 0xFF;
    EmuNativeParamBlock[2] = 0x7E;
    EmuNativeParamBlock[4] = EmuGetY() & 0xFF;
    EmuNativeParamBlock[5] = (EmuGetY() >> 8) & 0xFF;
    EmuNativeParamBlock[6] = EmuGetA() & 0xFF;
    emu::CallNative([] { NFldDecompressLzssWithin(kEndUnpackCapacity, "ending unpack buffer"); });
}

void EndUnpackBackdropBlock() { Unpack(kBackdropBlock); }

// Replaces the unpack buffer's contents, so it has to run before the backdrop block is loaded. The
// second upload reads straight from the cartridge image and needs no unpacking.
void EndLoadSpriteTiles() {
    Unpack(kSpriteTileBlock);
    EndExpandTwoBitTiles();
    Upload2bpp(0x7E, kEndUnpackBuffer, 0x0C00, 0x7000);
    Upload2bpp(RomBank(kSecondSpriteTiles), kSecondSpriteTiles, 0x0200, 0x7E00);
}

// The end is tested before each word, so that a zero length copies nothing.
void EndCopyWords() {
    // A zero addend makes this a plain copy. The word at F1 is also the map source offset, so a
    // source set earlier is lost here.
    kCopyAddend.Set(0);
    const uint32_t length = kLength.Get();
    if (!EvenCount(length, "word copy")) return;
    // The index starts from the shared zero word, so the copy begins at the first word only while
    // that word holds zero.
    uint32_t y = wram::kZeroWord.Get();
    for (; y < length; y += 2) {
        const uint32_t word = EmuMapRead16(Indexed(kSourceBank.Get(), kSource.Get(), y)) + kCopyAddend.Get();
        EmuMapWrite16(Indexed(kDestinationBank.Get(), kDestination.Get(), y), word & 0xFFFF);
    }
    // Y ends at the length, for example 0x18E0 after the 0x0C70 words of tile set A. A refused odd
    // length returns earlier and leaves Y as it was.
    EmuSetY(y);
}

void EndLoadBackdropTilesA() { CopyTileSet(0x0201141A, 0x18E0); }
void EndLoadBackdropTilesB() { CopyTileSet(0x0200ED3A, 0x0EE0); }

// The video address is set once from Y and not again in the loop. Each word goes into the data
// register and is then handed on by the port service, so the two calls have to stay paired. An odd
// count is refused after the address has been set, but before any data is written.
void EndWriteObjectTiles() {
    EmuMapWrite16(kEmuVmadd, EmuGetY());
    emu::CallNative(EmuVramAddressToBytesInWindow);
    const uint32_t count = kByteCount.Get();
    if (!EvenCount(count, "object tile write")) return;
    const uint32_t bank = kSourceBank.Get();
    for (uint32_t y = 0; y < count; y += 2) {
        EmuMapWrite16(kEmuVmdata, (EmuMapRead16(Indexed(bank, kSource.Get(), y)) + kAddend.Get()) & 0xFFFF);
        emu::CallNative(EmuWriteObjVramPort);
    }
}

// Needs the backdrop block in the unpack buffer. The conversion runs before the source pointer is
// set and the words are sent: 0x17BA bytes make 3037 words. The count and addend overwrite the
// destination pointer of EndCopyWords, so the tile copy must be finished by now.
void EndUploadObjectTiles() {
    emu::CallNative([] { EmuConvertPlanarTiles(kEndUnpackBuffer, kObjectTileBytes); });
    EndSetTileSourceC000();
    kByteCount.Set(kObjectTileBytes);
    kAddend.Set(0);
    EmuSetY(0x6000);
    EndWriteObjectTiles();
}

// The tables lie 0x20 bytes apart, which is 8 entries of 4 bytes each.
void EndSelectMapTable1() { SelectTable(0x0904); }
void EndSelectMapTable2() { SelectTable(0x0924); }
void EndSelectMapTable3() { SelectTable(0x0944); }
void EndSelectMapTable4() { SelectTable(0x0964); }

// Source bytes are read back to back while the destination skips to the next staging row after
// each 32 cells. Only the even byte of a cell is written; the odd one keeps its value. The staging
// offset in work RAM is advanced as well and ends 32 * 0x100 = 0x2000 higher, so a caller must set
// it again for each block.
void EndCopyMapBlock() {
    const uint8_t saved = scene::DataBank();
    // The caller's data bank is put back after the loops, so no exit may be added between the two.
    scene::SetDataBank(0x7F);
    uint32_t y = EmuGetY();
    for (uint32_t row = 0; row < kMapBlockRows; ++row) {
        uint32_t cell = kStagingOffset.Get();
        for (uint32_t column = 0; column < kMapBlockColumns; ++column, ++y, cell += 2)
            EmuMapWrite8(scene::LongAddress(0x7F, (wram::kMode7MapStaging & 0xFFFF) + cell),
                         EmuMapRead8(Indexed(kMapSourceBank.Get(), kMapSource.Get(), y)));
        kStagingOffset.Set(kStagingOffset.Get() + kStagingRowBytes);
    }
    EmuSetY(y & 0xFFFF);
    scene::SetDataBank(saved);
}

// Each 4-byte entry holds the source offset first and the staging offset second. Both are loaded
// anew for each entry because EndCopyMapBlock changes Y and the staging offset. The source base
// stays fixed, so several entries may name the same source block.
void EndBuildFloorMap() {
    const uint32_t bank = kEndBlockListBank.Get();
    const uint32_t table = kEndBlockList.Get();
    for (uint32_t entry = 0; entry < kLayoutEntries; ++entry) {
        kStagingOffset.Set(scene::ReadLong16(bank, table + 4 * entry + 2));
        EmuSetY(scene::ReadLong16(bank, table + 4 * entry));
        EndCopyMapBlock();
    }
}

void EndBuildGrasslandMapHalf() { EndBuildMapHalfFrom(&EndSelectMapTable3, 0x0200DD3A); }
void EndBuildSeaMapHalf() { EndBuildMapHalfFrom(&EndSelectMapTable2, 0x02012CFA); }
void EndBuildCloudMapHalf() { EndBuildMapHalfFrom(&EndSelectMapTable1, 0x0200FC1A); }

// Follows the tail of SetUp for tile set A with two builds. It does not load tiles itself: set A
// must already be staged and the backdrop block still unpacked, as both callers here ensure.
void EndUploadGrasslandMap() {
    EndSelectTileRowsA();
    ConvertTiles();
    EndBuildGrasslandMapHalf();
    UploadMapA();
    EndBuildGrasslandMapHalf();
    UploadMapB();
}

void EndSetupGrasslandBackdrop() {
    EndLoadSpriteTiles();
    EndLoadBackdropTilesA();
    EndUploadObjectTiles();
    EndUploadGrasslandMap();
}

void EndSetupSeaBackdropA() { SetUp({true, true, true, &EndBuildSeaMapHalf, true}); }
void EndSetupSeaBackdropB() { SetUp({true, true, true, &EndDrawMode7BlocksC, true}); }
void EndSetupCloudBackdrop() { SetUp({true, false, true, &EndBuildCloudMapHalf, false}); }
void EndSetupCloudAirshipBackdrop() { SetUp({true, false, false, &EndDrawMode7BlocksA, false}); }
// Loads neither sprite nor object tiles, so those already in video memory stay in use.
void EndSetupAirshipBackdrop() { SetUp({false, false, false, &EndDrawMode7BlocksB, true}); }

// The floor is created before its picture is loaded and switched on last, so it is not enabled
// before it has its texture.
void EndShowFloorPicture(int, const char* path) {
    EmuScreenMode = kScreenModeEnding;
    GfxCreateMode7Floor();
    GfxLoadMode7FloorTexture(path);
    GfxSetMode7FloorEnabled(1);
    EndFloorActive = 1;
}

// Loading the tile set also unpacks the backdrop block that the map builds read. Sprite and object
// tiles are left as they are.
void EndSetupGrasslandFloor() {
    EndLoadBackdropTilesA();
    EndUploadGrasslandMap();
    EndShowFloorPicture(kEndFloorPictureSlot, kEndGrasslandPicture);
}

}  // extern "C"
