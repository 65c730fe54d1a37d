// DMA channels, the VRAM and work-RAM data ports, the multipliers, the divider and the
// block moves.
//
// Bounds. Every transfer stays inside the storage it is meant for:
//   * video RAM destinations wrap: a byte offset past the end of the 96 KB continues at
//     its start (so does an offset that already starts past it), never in the palette or
//     I/O regions that follow video RAM in the memory block;
//   * the palette buffer lies far enough inside work RAM that the largest transfer
//     (CGADD 0xFF, 65535 bytes) ends inside it (checked below at compile time);
//   * block-move destinations are cut at the end of the region they start in (for raw
//     host addresses outside the memory block: the end of the arena);
//   * a source that runs past the end of its region (or of the arena) is read only as
//     far as it exists; the bytes past it read as 0. The transfer keeps its length, so
//     the destination gets a defined content and the registers (VMADD, CGADD, X, Y, the
//     channel's source) move on exactly as for an ordinary transfer.
#include "machine/dma.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "machine/bank.h"
#include "machine/bios.h"
#include "machine/cpu_state.h"
#include "machine/machine_hooks.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"

static_assert(uint64_t{kEmuGameColours} + 2 * 0xFF + 0xFFFF <= uint64_t{kEmuWorkRamBase} + kEmuWorkRamSize,
              "a palette DMA must end inside work RAM");

namespace {

constexpr uint32_t kObjVramOffset = kEmuObjVram - kEmuVramBase;  // 0x10000
constexpr uint32_t kColumnLookAhead = 128;  // the column transfer pairs byte i with byte i + 128

// Channel record layout.
constexpr uint32_t kChControl = 0;
constexpr uint32_t kChPort = 1;
constexpr uint32_t kChSourceLow = 2;
constexpr uint32_t kChSourceHigh = 3;
constexpr uint32_t kChSourceBank = 4;
constexpr uint32_t kChCount = 5;
constexpr uint32_t kControlIgnored = 0x04;
constexpr uint32_t kControlFixedSource = 0x08;

constexpr uint32_t kPortOam = 0x04;
constexpr uint32_t kPortVramLow = 0x18;
constexpr uint32_t kPortVramHigh = 0x19;
constexpr uint32_t kPortPalette = 0x22;

// Gathered transfer source: a 16-bit count plus the column transfer's look-ahead.
uint8_t g_source[0x10000 + kColumnLookAhead];

void NoteClamp(const char* what, uint32_t address) {
    static bool logged = false;
    if (!logged) {
        logged = true;
        std::fprintf(stderr, "[emu] %s at 0x%08X runs past the end of its region; kept inside it (further cases are not reported)\n", what,
                     address);
    }
}

// Bytes from an address to the end of the storage holding it (its region, or the rest
// of the arena for host storage behind the block); 0 for the null address and strays.
uint32_t Span(uint32_t address, bool mapped, uint8_t** host) {
    *host = nullptr;
    return mapped ? EmuSpan(address, host) : EmuHostSpan(address, host);
}

// Copies `count` source bytes into `out`: what lies inside the source's region is read,
// bytes past its end read as 0.
void GatherSource(uint32_t source, uint32_t count, uint8_t* out) {
    uint8_t* host = nullptr;
    const uint32_t n = std::min(Span(source, true, &host), count);
    if (n) std::memmove(out, host, n);
    if (n < count) {
        std::memset(out + n, 0, count - n);
        NoteClamp("DMA source", source);
    }
}

// ---- video RAM, wrapping at its end ------------------------------------------------

void VramPut(uint32_t offset, uint8_t v) { EmuMemory::Vram()[offset % kEmuVramSize] = v; }

void VramWrite(uint32_t offset, const uint8_t* src, uint32_t n) {
    offset %= kEmuVramSize;
    while (n) {
        const uint32_t piece = std::min(n, kEmuVramSize - offset);
        std::memcpy(EmuMemory::Vram() + offset, src, piece);
        src += piece;
        n -= piece;
        offset = 0;
    }
}

// Byte offset in video RAM of word `word` of the object window: rows of 256 words,
// one row per KB of object VRAM.
uint32_t ObjRowOffset(uint32_t word) { return kObjVramOffset + (word >> 8) * 1024 + (word & 0xFF) * 2; }

bool InObjWindow(uint32_t w) { return w >= EmuObjVramWindow.start && w < EmuObjVramWindow.end; }

// Lays a transfer of `count` bytes out in video RAM from VMADD on and moves VMADD on.
// `data` holds the first `written` bytes (a fill may leave an odd last byte alone);
// only copies know the column mode of VMAIN.
void BindToVram(const uint8_t* data, uint32_t count, uint32_t written, bool fill) {
    const uint32_t w = EmuMapRead16(kEmuVmadd);
    uint32_t next;
    if (InObjWindow(w)) {
        const uint32_t first = w - EmuObjVramWindow.start;
        for (uint32_t i = 0; i < written; ++i) VramPut(ObjRowOffset(first + (i >> 1)) + (i & 1), data[i]);
        if (!EmuObjVramWindow.exclusive) VramWrite(2 * w, data, written);
        next = w + count / 2;
    } else {
        const uint32_t vmain = EmuMapRead8(kEmuVmain);
        if (!fill && (vmain == 0x01 || vmain == 0x81 || vmain == 0x02 || vmain == 0x82)) {
            // Column mode: one halfword per 32-word row. VMADD moves on by 16 words per
            // halfword, not by the 32 of a row: the callers of column mode count on it.
            for (uint32_t k = 0; k < count / 2; ++k) {
                VramPut(2 * w + 64 * k, data[2 * k]);
                VramPut(2 * w + 64 * k + 1, data[2 * k + 1]);
            }
            next = w + (count / 2) * 16;
        } else {
            VramWrite(2 * w, data, written);
            next = w + count / 2;
        }
    }
    EmuMapWrite16(kEmuVmadd, next);
}

struct Channel {
    uint32_t port;
    uint32_t source;  // emulated address (or raw, for the host page)
    uint32_t count;
};

Channel ReadChannel(uint32_t record) {
    Channel ch;
    ch.port = EmuMapRead8(record + kChPort);
    const uint32_t low = EmuMapRead8(record + kChSourceLow);
    const uint32_t high = EmuMapRead8(record + kChSourceHigh);
    ch.source = EmuBankToRegionBase(EmuMapRead8(record + kChSourceBank)) + high * 256 + low;
    ch.count = EmuMapRead16(record + kChCount);
    return ch;
}

// The channel's source offset moves on by the count; the bank byte stays.
void AdvanceSource(uint32_t record, uint32_t count) {
    const uint32_t offset = (EmuMapRead8(record + kChSourceLow) | EmuMapRead8(record + kChSourceHigh) << 8) + count;
    EmuMapWrite8(record + kChSourceLow, offset);
    EmuMapWrite8(record + kChSourceHigh, offset >> 8);
}

// Base of a block-move bank argument: a 24-bit address names its bank, anything larger
// is an emulated (or raw) address whose high half is used as it is.
uint32_t BlockMoveBase(uint32_t argument) {
    return argument < 0x1000000u ? EmuBankToRegionBase(argument >> 16) : argument & 0xFFFF0000u;
}

// Bytes of a block move that fit the destination; the bytes whose source lies past its
// region's end are cleared.
struct BlockSpan {
    uint8_t* destination = nullptr;
    uint32_t total = 0;   // bytes written
    uint32_t copied = 0;  // of them, bytes taken from the source
};

BlockSpan ClampBlock(uint32_t destination, uint32_t sourceSpan, uint32_t count) {
    BlockSpan s;
    s.total = std::min(Span(destination, true, &s.destination), count);
    s.copied = std::min(s.total, sourceSpan);
    if (s.total < count) NoteClamp("block move destination", destination);
    return s;
}

void ClearTail(const BlockSpan& s, uint32_t source) {
    if (s.copied < s.total) {
        std::memset(s.destination + s.copied, 0, s.total - s.copied);
        NoteClamp("block move source", source);
    }
}

}  // namespace

extern "C" {

EmuObjVramWindowState EmuObjVramWindow = {0, 0, 1};

void EmuRunDmaChannels() {
    uint32_t enable = EmuMapRead8(kEmuMdmaen);
    for (uint32_t n = 0; enable != 0; ++n, enable >>= 1) {
        if (!(enable & 1)) continue;
        const uint32_t record = kEmuDmaChannels + 16 * n;
        const uint32_t control = EmuMapRead8(record + kChControl);
        if (control & kControlIgnored) continue;
        if (control & kControlFixedSource)
            EmuDmaFill(record);
        else
            EmuDmaCopy(record);
    }
}

void EmuDmaCopy(uint32_t record) {
    const Channel ch = ReadChannel(record);
    if (ch.count == 0) return;
    AdvanceSource(record, ch.count);
    switch (ch.port) {
    case kPortOam:
        EmuUpper.port.convertSpriteTable(ch.source, ch.count);
        break;
    case kPortVramLow:
    case kPortVramHigh:
        GatherSource(ch.source, ch.count, g_source);
        BindToVram(g_source, ch.count, ch.count, false);
        break;
    case kPortPalette: {
        GatherSource(ch.source, ch.count, g_source);
        const uint32_t cgadd = EmuMapRead8(kEmuCgadd);
        std::memcpy(EmuMemory::WorkRam() + (kEmuGameColours - kEmuWorkRamBase) + 2 * cgadd, g_source, ch.count);
        EmuMapWrite8(kEmuCgadd, (cgadd + ch.count / 2) & 0xFF);
        break;
    }
    default:
        break;
    }
}

void EmuDmaFill(uint32_t record) {
    const Channel ch = ReadChannel(record);
    if (ch.count == 0 || (ch.port != kPortVramLow && ch.port != kPortVramHigh)) return;
    uint8_t value[4];
    GatherSource(ch.source, 4, value);
    // As EmuFill lays it: the 32-bit pattern when the count is a multiple of 4, else the
    // low halfword repeated, an odd last byte left alone.
    const bool wide = ch.count % 4 == 0;
    const uint32_t written = wide ? ch.count : ch.count & ~1u;
    for (uint32_t i = 0; i < written; ++i) g_source[i] = value[wide ? i & 3 : i & 1];
    BindToVram(g_source, ch.count, written, true);
}

void EmuDmaVramColumns() {
    const uint32_t record = kEmuDmaChannels;
    const Channel ch = ReadChannel(record);
    if (ch.count == 0) return;
    AdvanceSource(record, ch.count);
    GatherSource(ch.source, ch.count + kColumnLookAhead, g_source);
    const uint32_t offset = EmuMapRead16(kEmuVmadd);  // a byte offset here
    if (!(EmuMapRead8(kEmuVmain) & 0x02)) {
        VramWrite(offset, g_source, ch.count);
        return;
    }
    for (uint32_t i = 0; i < ch.count; ++i) {
        VramPut(offset + 128 * i, g_source[i]);
        VramPut(offset + 128 * i + 1, g_source[i + kColumnLookAhead]);
    }
}

void EmuCopyToObjectRows(uint32_t source, uint32_t wordAddress, uint32_t bytes) {
    // Piece by piece: from the word's place to the end of its 512-byte half row, then on
    // at the start of the next row, a KB further. A piece that would end past video RAM
    // is dropped; the source still moves on past it.
    static uint8_t piece[512];
    static bool reported = false;
    uint32_t word = wordAddress;
    while (bytes > 0) {
        const uint32_t offset = ObjRowOffset(word);
        const uint32_t n = std::min(bytes, 512 - (word & 0xFF) * 2);
        if (uint64_t{offset} + n <= kEmuVramSize) {
            GatherSource(source, n, piece);
            std::memcpy(EmuMemory::Vram() + offset, piece, n);
        } else if (!reported) {
            reported = true;
            std::fprintf(stderr, "[emu] object row copy to word 0x%X lies past video RAM; dropped (further cases are not reported)\n",
                         word);
        }
        source += n;
        word += (n + 1) / 2;
        bytes -= n;
    }
}

void EmuSetObjVramWindow(uint32_t start, uint32_t end, uint32_t exclusive) {
    EmuObjVramWindow.start = static_cast<uint16_t>(start);
    EmuObjVramWindow.end = static_cast<uint16_t>(end);
    EmuObjVramWindow.exclusive = static_cast<uint8_t>(exclusive);
}

void EmuClearObjVramWindow() { EmuSetObjVramWindow(0, 0, 1); }

void EmuVramAddressToBytes() { EmuMapWrite16(kEmuVmadd, EmuMapRead16(kEmuVmadd) * 2u); }

void EmuVramAddressToBytesInWindow() {
    EmuMapWrite16(kEmuVmadd, (EmuMapRead16(kEmuVmadd) - uint32_t{EmuObjVramWindow.start}) * 2u);
}

void EmuWriteVramPort() {
    const uint32_t offset = EmuMapRead16(kEmuVmadd);
    const uint32_t data = EmuMapRead16(kEmuVmdata);
    VramPut(offset, static_cast<uint8_t>(data));
    VramPut(offset + 1, static_cast<uint8_t>(data >> 8));
    EmuMapWrite16(kEmuVmadd, offset + 2);
}

void EmuWriteObjVramPort() {
    const uint32_t vmadd = EmuMapRead16(kEmuVmadd);
    const uint32_t offset = kObjVramOffset + ((vmadd & 0xFE00) * 2 | (vmadd & 0x1FF));
    const uint32_t data = EmuMapRead16(kEmuVmdata);
    VramPut(offset, static_cast<uint8_t>(data));
    VramPut(offset + 1, static_cast<uint8_t>(data >> 8));
    EmuMapWrite16(kEmuVmadd, vmadd + 2);
}

void EmuWriteWramPort() {
    const uint32_t word = EmuMapRead32(kEmuWramPort);
    const uint32_t address = (word >> 8) & 0x1FFFF;  // 17 bits: always inside work RAM
    EmuMapWrite8(kEmuWorkRamBase + address, word & 0xFF);
    const uint32_t next = (address + 1) & 0x1FFFF;
    EmuMapWrite32(kEmuWramPort, (word & ~(0x1FFFFu << 8)) | next << 8);
}

void EmuWriteWramPortBytes(const uint8_t* bytes, uint32_t count) {
    if (bytes == nullptr || count == 0) return;
    const uint32_t word = EmuMapRead32(kEmuWramPort);
    uint32_t address = (word >> 8) & 0x1FFFF;  // 17 bits: always inside work RAM
    if (address + count <= 0x20000) {
        std::memcpy(EmuMemory::WorkRam() + address, bytes, count);
        address = (address + count) & 0x1FFFF;
    } else {
        for (uint32_t i = 0; i < count; ++i) {
            EmuMapWrite8(kEmuWorkRamBase + address, bytes[i]);
            address = (address + 1) & 0x1FFFF;
        }
    }
    EmuMapWrite32(kEmuWramPort, (word & ~(0x1FFFFu << 8) & ~0xFFu) | address << 8 | bytes[count - 1]);
}

void EmuLatchWramPortAddress() {
    const uint32_t offset = EmuMapRead16(kEmuWramPort + 1);
    const uint32_t bank = EmuMapRead8(kEmuWramPort + 3);
    EmuWrite32(EmuRegisterFilePtr + kEmuRegWramPortAddress, EmuBankToRegionBase(bank) + offset, 0);
}

void EmuHardwareDivide() {
    const uint32_t block = EmuRead32(EmuRegisterFilePtr + kEmuRegCpuBlock, 0);
    const uint32_t dividend = EmuMapRead16(block + 4);
    const uint32_t divisor = EmuMapRead8(block + 6);
    if (divisor == 0) {
        EmuMapWrite32(block + 0x14, 0x0000FFFFu);  // quotient 0xFFFF, remainder 0
        return;
    }
    EmuMapWrite16(block + 0x14, dividend / divisor);
    EmuMapWrite16(block + 0x16, dividend % divisor);
}

void EmuPostSoundCommand() { EmuUpper.port.soundCommand(); }

uint32_t EmuBlockMove(uint32_t sourceBank, uint32_t destinationBank) {
    const uint32_t x = EmuGetX(), y = EmuGetY();
    const uint32_t count = uint32_t{EmuGetA()} + 1;
    const uint32_t source = BlockMoveBase(sourceBank) + x;
    const uint32_t destination = BlockMoveBase(destinationBank) + y;
    uint8_t* sourceHost = nullptr;
    const BlockSpan s = ClampBlock(destination, Span(source, true, &sourceHost), count);
    if (s.copied) EmuCopy(source, destination, s.copied);
    ClearTail(s, source);
    EmuSetX(x + count);
    EmuSetY(y + count);
    return count;
}

void EmuBlockMoveFromHost(uint32_t hostPage, uint32_t destinationBank) {
    const uint32_t x = EmuGetX(), y = EmuGetY();
    const uint32_t count = uint32_t{EmuGetA()} + 1;
    const uint32_t source = (hostPage & 0xFFFF0000u) + x;
    const uint32_t destination = BlockMoveBase(destinationBank) + y;
    uint8_t* sourceHost = nullptr;
    const BlockSpan s = ClampBlock(destination, Span(source, false, &sourceHost), count);
    if (s.copied) std::memmove(s.destination, sourceHost, s.copied);
    ClearTail(s, source);
    EmuSetX(x + count);
    EmuSetY(y + count);
}

}  // extern "C"

void EmuMultiplyInline() {
    EmuMapWrite16(kEmuRemainder, uint32_t{EmuMapRead8(kEmuMultiplicandA)} * EmuMapRead8(kEmuMultiplicandB));
}

void EmuMode7MultiplyInline(uint32_t byteWritten) {
    const uint32_t multiplicand = EmuRead16(EmuRegisterFilePtr + kEmuRegMode7Multiplicand, 0);
    const uint32_t block = EmuRead32(EmuRegisterFilePtr + kEmuRegPpuBlock, 0);
    EmuMapWrite32(block + 0x34, multiplicand * (byteWritten & 0xFF));
}
