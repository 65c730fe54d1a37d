// Game data files: archive name index, data folder and whole-member gzip; see data_file.h.
#include "store/data_file.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <mutex>

namespace {

constexpr char kArchiveName[] = "main.obb";
constexpr char kDataFolder[] = "obb/";
constexpr uint8_t kIndexMagic[4] = {'X', 'B', 'B', 0x01};

// A gzip member holds at least a 10-byte header and an 8-byte trailer.
constexpr uint64_t kGzipMinimumSize = 18;

uint32_t ReadLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Size of an open stdio file, or -1; the file position is left at the start.
int64_t StreamSize(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(file);
    if (std::fseek(file, 0, SEEK_SET) != 0) return -1;
    return end;
}

bool ReadExactly(std::FILE* file, void* buffer, size_t count) {
    return count == 0 || std::fread(buffer, 1, count, file) == count;
}

// ---- the process-wide archive index ------------------------------------------------------

struct Archive {
    std::mutex mutex;
    std::string name;                 // set by AppOpenArchive; empty means no archive
    std::vector<uint8_t> buffer;      // the whole index, kept until AppCloseArchive
    Vok::Xbb index;
    bool loaded = false;
    bool unusable = false;            // present but damaged: reported once, not retried
    bool unreadableReported = false;
    Tarn::EntryDescrambler descrambler = nullptr;
};

Archive& TheArchive() {
    static Archive archive;
    return archive;
}

void ReportArchiveUnusable(Archive& a, const std::string& why) {
    std::fprintf(stderr, "data: %s has a damaged name index (%s); data files are read from %s instead\n",
                 a.name.c_str(), why.c_str(), kDataFolder);
    a.unusable = true;
}

// Loads the index when an archive name is set and no index is loaded yet. A missing
// archive is looked for again on later calls; a damaged one is reported once.
void EnsureIndexLoaded(Archive& a) {
    if (a.name.empty() || a.loaded || a.unusable) return;
    std::FILE* file = std::fopen(a.name.c_str(), "rb");
    if (!file) return;

    const int64_t fileSize = StreamSize(file);
    uint8_t header[Vok::Xbb::kHeaderSize];
    if (fileSize < static_cast<int64_t>(sizeof(header)) || !ReadExactly(file, header, sizeof(header))) {
        std::fclose(file);
        ReportArchiveUnusable(a, "shorter than its 32-byte header");
        return;
    }
    if (std::memcmp(header, kIndexMagic, sizeof(kIndexMagic)) != 0) {
        std::fclose(file);
        ReportArchiveUnusable(a, "no index magic");
        return;
    }
    const uint32_t count = ReadLe32(header + 4);
    const uint64_t indexSize = Vok::Xbb::IndexSize(count);
    if (indexSize > static_cast<uint64_t>(fileSize)) {
        std::fclose(file);
        ReportArchiveUnusable(a, "entry count " + std::to_string(count) + " needs " + std::to_string(indexSize) +
                                     " bytes, the file has " + std::to_string(fileSize));
        return;
    }
    std::vector<uint8_t> buffer(static_cast<size_t>(indexSize));
    const bool read = std::fseek(file, 0, SEEK_SET) == 0 && ReadExactly(file, buffer.data(), buffer.size());
    std::fclose(file);
    if (!read) {
        ReportArchiveUnusable(a, "the index could not be read");
        return;
    }
    Vok::Xbb index;
    std::string problem;
    if (!index.Attach(buffer.data(), buffer.size()) || !index.Validate(static_cast<uint64_t>(fileSize), &problem)) {
        ReportArchiveUnusable(a, problem.empty() ? "the index does not fit the file" : problem);
        return;
    }
    a.buffer = std::move(buffer);
    a.index.Attach(a.buffer.data(), a.buffer.size());
    a.loaded = true;
    if (!a.descrambler && !a.unreadableReported) {
        std::fprintf(stderr,
                     "data: files inside %s cannot be read: the archive stores them scrambled and this build "
                     "does not know how to unscramble them; every data file is read from the %s folder instead\n",
                     a.name.c_str(), kDataFolder);
        a.unreadableReported = true;
    }
}

// What the archive says about a name.
struct ArchiveHit {
    enum Kind { kNoArchive, kNotInIndex, kFound, kUnreadable, kAmbiguous } kind = kNoArchive;
    int32_t index = -1;
    uint32_t offset = 0;
    uint32_t size = 0;
    uint32_t sharing = 0;
    std::string archiveName;
    Tarn::EntryDescrambler descrambler = nullptr;
};

ArchiveHit LookUpInArchive(const char* name) {
    Archive& a = TheArchive();
    std::lock_guard<std::mutex> lock(a.mutex);
    EnsureIndexLoaded(a);
    ArchiveHit hit;
    if (!a.loaded) return hit;
    hit.archiveName = a.name;
    if (!a.index.Contains(name)) {
        hit.kind = ArchiveHit::kNotInIndex;
        return hit;
    }
    // The index keeps no names, only their hashes: entries sharing the hash cannot be
    // told apart, and picking one of them could hand out the wrong file.
    const uint32_t hash = Vok::Xbb::HashName(name, a.index.Seed());
    hit.sharing = a.index.EntriesWithHash(hash);
    if (hit.sharing > 1) {
        hit.kind = ArchiveHit::kAmbiguous;
        return hit;
    }
    if (!a.descrambler) {
        hit.kind = ArchiveHit::kUnreadable;
        return hit;
    }
    hit.kind = ArchiveHit::kFound;
    hit.index = a.index.Find(name);
    hit.offset = a.index.EntryOffset(static_cast<uint32_t>(hit.index));
    hit.size = a.index.EntrySize(static_cast<uint32_t>(hit.index));
    hit.descrambler = a.descrambler;
    return hit;
}

}  // namespace

// ---- Vok::Xbb --------------------------------------------------------------------------

namespace Vok {

bool Xbb::Attach(const uint8_t* buffer, size_t size) {
    Detach();
    if (!buffer || size < kHeaderSize || std::memcmp(buffer, kIndexMagic, sizeof(kIndexMagic)) != 0) return false;
    if (IndexSize(ReadLe32(buffer + 4)) > size) return false;
    buffer_ = buffer;
    size_ = size;
    return true;
}

void Xbb::Detach() {
    buffer_ = nullptr;
    size_ = 0;
}

uint32_t Xbb::Word(size_t offset) const { return offset + 4 <= size_ ? ReadLe32(buffer_ + offset) : 0; }

uint32_t Xbb::Count() const { return buffer_ ? Word(4) : 0; }
uint32_t Xbb::TableKind() const { return Word(8); }
uint32_t Xbb::Seed() const { return Word(12); }

uint32_t Xbb::EntryOffset(uint32_t n) const { return n < Count() ? Word(kHeaderSize + kEntrySize * n) : 0; }
uint32_t Xbb::EntrySize(uint32_t n) const { return n < Count() ? Word(kHeaderSize + kEntrySize * n + 4) : 0; }
uint32_t Xbb::EntryHash(uint32_t n) const { return n < Count() ? Word(kHeaderSize + kEntrySize * n + 12) : 0; }

bool Xbb::Validate(uint64_t archiveSize, std::string* problem) const {
    const uint32_t count = Count();
    const size_t table = kHeaderSize + kEntrySize * static_cast<size_t>(count);
    for (uint32_t n = 0; n < count; ++n) {
        const uint64_t end = uint64_t{EntryOffset(n)} + EntrySize(n);
        if (end > archiveSize) {
            if (problem) {
                *problem = "entry " + std::to_string(n) + " runs to byte " + std::to_string(end) + " of a " +
                           std::to_string(archiveSize) + "-byte file";
            }
            return false;
        }
        if (UsesHashTable() && Word(table + kPairSize * n + 4) >= count) {
            if (problem) *problem = "hash-table pair " + std::to_string(n) + " names an entry past the count";
            return false;
        }
    }
    return true;
}

uint32_t Xbb::HashName(const char* name, uint32_t seed) {
    if (!name) return 0;
    uint32_t total = 0;
    uint32_t s = 0;
    for (const char* p = name; *p; ++p) {
        const int32_t b = static_cast<int8_t>(*p);  // bytes from 0x80 up count as negative
        s += static_cast<uint32_t>(b);
        const unsigned n = s & 31u;
        // A rotate for bytes below 0x80; above, the right-hand part is an arithmetic
        // shift of the negative value, which fills with ones.
        const uint32_t x = (static_cast<uint32_t>(b) << n) | static_cast<uint32_t>(b >> ((32u - n) & 31u));
        total += x + std::rotl(seed, static_cast<int>(static_cast<uint32_t>(b) & 31u));
    }
    return total;
}

int32_t Xbb::Lookup(uint32_t hash) const {
    const uint32_t count = Count();
    if (count == 0) return -1;
    if (!UsesHashTable()) {
        for (uint32_t n = 0; n < count; ++n) {
            if (EntryHash(n) == hash) return static_cast<int32_t>(n);
        }
        return -1;
    }
    const size_t table = kHeaderSize + kEntrySize * static_cast<size_t>(count);
    uint32_t low = 0;
    uint32_t high = count - 1;
    uint32_t middle = high / 2;
    for (;;) {
        const uint32_t at = Word(table + kPairSize * middle);
        if (at == hash) {
            const uint32_t entry = Word(table + kPairSize * middle + 4);
            return entry < count ? static_cast<int32_t>(entry) : -1;
        }
        if (low == high) return -1;
        if (at > hash) {
            high = middle;
        } else {
            low = (low == middle) ? high : middle;
        }
        middle = low + (high - low) / 2;
    }
}

int32_t Xbb::Find(const char* name) const { return Lookup(HashName(name, Seed())); }

bool Xbb::Contains(const char* name) const { return static_cast<uint32_t>(Find(name)) < Count(); }

uint32_t Xbb::EntriesWithHash(uint32_t hash) const {
    uint32_t found = 0;
    for (uint32_t n = 0; n < Count(); ++n) {
        if (EntryHash(n) == hash) ++found;
    }
    return found;
}

// ---- Vok::Gzip -------------------------------------------------------------------------

uint64_t GzipMaxInflatedSize(uint64_t fileSize) { return fileSize * 1032; }

// Deflate can pad a stream without end (empty blocks), so a hand-made member may be of any
// size; a compressor's is not. It never spends more than 9 bits on a byte (a literal from
// 144 up in the fixed codes, where it finds no match: 9/8 n), and its shortest stored
// blocks (127 bytes, under a 5-byte head each) cost less than that. On top of the 9/8 n,
// n/64 covers the block heads and end codes (10 bits a block of 127 literals or more) and
// flush marks (5 bytes each) set no closer than every 320 bytes, and 16 bytes a closing
// empty block and the last byte's padding. The header is 10 bytes and its optional fields
// are allowed an extra field at its largest (2 + 65535 bytes), 64 KB each for the name and
// the comment with their closing zeros, and the 2-byte header CRC; then the 8-byte trailer.
uint64_t GzipMaxCompressedSize(uint64_t inflatedSize) {
    constexpr uint64_t kHeaderRoom = 10 + (2 + 65535) + 65536 + 65536 + 2;
    constexpr uint64_t kTrailer = 8;
    const uint64_t n = inflatedSize;
    return kHeaderRoom + n + (n + 7) / 8 + (n + 63) / 64 + 16 + kTrailer;
}

namespace {

// How far past a full output a stopped member is decoded to tell why it stopped.
constexpr uint64_t kGzipLookAhead = uint64_t{64} << 20;

// For an inflate stopped short of the member's end: true when the input ran out first (the
// member is cut short), false when the member has more bytes to give than the output had
// room for. A cut-short member's last four bytes are no trailer and may read as any size,
// even 0, so a full output alone does not tell; the member is decoded on into scratch
// space, up to kGzipLookAhead bytes, until its input runs out, it ends, or its data is
// found damaged.
bool RunsOutOfInput(z_stream* stream) {
    uint8_t scratch[16384];
    uint64_t looked = 0;
    while (stream->avail_in > 0) {
        if (looked >= kGzipLookAhead) return false;
        const uInt before = stream->avail_in;
        stream->next_out = scratch;
        stream->avail_out = sizeof(scratch);
        const int result = inflate(stream, Z_FINISH);
        const uInt made = sizeof(scratch) - stream->avail_out;
        looked += made;
        if (result != Z_OK && result != Z_BUF_ERROR) return false;
        if (made == 0 && stream->avail_in == before) return false;  // no way on
    }
    return true;
}

}  // namespace

Gzip::~Gzip() { FreeOwned(); }

void Gzip::FreeOwned() {
    if (ownsOutput_) delete[] output_;
    output_ = nullptr;
    ownsOutput_ = false;
}

void Gzip::SetSource(const uint8_t* data, size_t size) {
    source_ = data;
    sourceSize_ = size;
    outputSize_ = (data && size >= 4) ? ReadLe32(data + size - 4) : 0;
}

void Gzip::Reset() {
    source_ = nullptr;
    sourceSize_ = 0;
}

bool Gzip::Inflate(void* buffer) {
    FreeOwned();
    error_.clear();
    if (!source_ || sourceSize_ < kGzipMinimumSize) {
        error_ = "too short to be a gzip member";
        return false;
    }
    if (sourceSize_ > std::numeric_limits<uInt>::max()) {
        error_ = "too large";
        return false;
    }
    if (buffer) {
        output_ = static_cast<uint8_t*>(buffer);
    } else {
        output_ = new uint8_t[outputSize_ == 0 ? 1 : outputSize_];
        ownsOutput_ = true;
    }

    z_stream stream{};
    stream.next_in = const_cast<Bytef*>(source_);
    stream.avail_in = static_cast<uInt>(sourceSize_);
    uint8_t spare = 0;  // zlib wants somewhere to point when the output is empty
    stream.next_out = outputSize_ ? output_ : &spare;
    stream.avail_out = outputSize_;
    // Window bits 31: a gzip wrapper only, whose CRC-32 and length zlib checks.
    int result = inflateInit2(&stream, 31);
    if (result == Z_OK) {
        result = inflate(&stream, Z_FINISH);
        if (result != Z_STREAM_END) {
            if ((result == Z_BUF_ERROR || result == Z_OK) && RunsOutOfInput(&stream)) {
                error_ = "it ends before its compressed data does";
            } else if (result == Z_BUF_ERROR || result == Z_OK) {
                error_ = "inflates to more than the " + std::to_string(outputSize_) + " bytes its trailer gives";
            } else if (stream.msg) {
                error_ = stream.msg;
            } else {
                error_ = "inflate failed (" + std::to_string(result) + ")";
            }
        } else if (stream.total_out != outputSize_) {
            error_ = "inflates to " + std::to_string(stream.total_out) + " bytes, its trailer says " +
                     std::to_string(outputSize_);
            result = Z_DATA_ERROR;
        }
        inflateEnd(&stream);
    } else {
        error_ = "zlib could not start";
    }
    if (result != Z_STREAM_END) {
        FreeOwned();
        output_ = nullptr;
        return false;
    }
    return true;
}

}  // namespace Vok

// ---- Tarn::File ------------------------------------------------------------------------

namespace Tarn {

void SetEntryDescrambler(EntryDescrambler step) {
    Archive& a = TheArchive();
    std::lock_guard<std::mutex> lock(a.mutex);
    a.descrambler = step;
}

void File::Refuse(const std::string& why) {
    problem_ = why;
    std::fprintf(stderr, "data: %s: %s\n", name_.c_str(), why.c_str());
}

bool File::TakeGzipSize(uint64_t compressedSize, uint32_t isize) {
    if (compressedSize < kGzipMinimumSize) {
        Refuse("too short (" + std::to_string(compressedSize) + " bytes) to be a gzip file");
        return false;
    }
    if (isize > Vok::GzipMaxInflatedSize(compressedSize)) {
        Refuse("its gzip trailer claims " + std::to_string(isize) + " bytes uncompressed, more than " +
               std::to_string(compressedSize) + " compressed bytes can hold (cut short or damaged)");
        return false;
    }
    gzipSize_ = isize;
    // Checked before the file is read: a small trailer at the end of a huge file would
    // otherwise have the file taken into memory whole.
    return !RefuseOverlongGzip(compressedSize);
}

bool File::RefuseOverlongGzip(uint64_t compressedSize) {
    const uint64_t most = Vok::GzipMaxCompressedSize(gzipSize_);
    if (compressedSize <= most) return false;
    Refuse("it holds " + std::to_string(compressedSize) + " bytes, more than a gzip member inflating to the " +
           std::to_string(gzipSize_) + " bytes its trailer gives can take (" + std::to_string(most) +
           " at most): damaged, or not one gzip member");
    return true;
}

bool File::Open(const char* name) {
    Close();
    if (!name || !*name) {
        lastError_ = kFileErrorNotOpen;
        return false;
    }
    name_ = name;
    problem_.clear();
    gzip_ = std::strstr(name, ".gz") != nullptr;

    const ArchiveHit hit = LookUpInArchive(name);
    switch (hit.kind) {
        case ArchiveHit::kFound: {
            archive_ = std::fopen(hit.archiveName.c_str(), "rb");
            if (!archive_) {
                lastError_ = kFileErrorArchiveUnopenable;
                return false;
            }
            entryActive_ = true;
            entryIndex_ = hit.index;
            dataOffset_ = hit.offset;
            dataSize_ = hit.size;
            position_ = 0;
            descrambleState_ = 0;
            lastError_ = kFileErrorNone;
            if (std::fseek(archive_, static_cast<long>(dataOffset_), SEEK_SET) != 0) {
                Refuse("cannot reach its data in " + hit.archiveName);
                Close();
                return false;
            }
            if (!gzip_) return true;
            compressed_.resize(dataSize_);
            if (!ReadExactly(archive_, compressed_.data(), compressed_.size())) {
                Refuse("its data in " + hit.archiveName + " is cut short");
                Close();
                return false;
            }
            hit.descrambler(compressed_.data(), compressed_.size(), 0, &descrambleState_);
            hasCompressed_ = true;
            const uint32_t isize = dataSize_ >= 4 ? ReadLe32(compressed_.data() + dataSize_ - 4) : 0;
            if (!TakeGzipSize(dataSize_, isize)) {
                Close();
                return false;
            }
            return true;
        }
        case ArchiveHit::kAmbiguous:
            std::fprintf(stderr, "data: %s: %u entries of %s share its name hash; reading it from %s instead\n",
                         name, hit.sharing, hit.archiveName.c_str(), kDataFolder);
            lastError_ = kFileErrorEntryUnreadable;
            break;
        case ArchiveHit::kUnreadable:
            lastError_ = kFileErrorEntryUnreadable;
            break;
        case ArchiveHit::kNotInIndex:
            lastError_ = kFileErrorNotInIndex;
            break;
        case ArchiveHit::kNoArchive:
            lastError_ = kFileErrorNotOpen;
            break;
    }
    const bool opened = OpenPlain();
    if (!opened && (hit.kind == ArchiveHit::kUnreadable || hit.kind == ArchiveHit::kAmbiguous)) {
        std::fprintf(stderr, "data: %s is in %s, which cannot be read, and not in %s\n", name,
                     hit.archiveName.c_str(), kDataFolder);
    }
    return opened;
}

bool File::OpenPlain() {
    const std::string path = std::string(kDataFolder) + name_;
    plain_ = std::fopen(path.c_str(), "rb");
    if (!plain_) return false;
    if (!gzip_) return true;
    const int64_t size = StreamSize(plain_);
    uint8_t trailer[4] = {};
    bool ok = size >= 0 && (size < 4 || (std::fseek(plain_, static_cast<long>(size - 4), SEEK_SET) == 0 &&
                                         ReadExactly(plain_, trailer, 4)));
    ok = ok && std::fseek(plain_, 0, SEEK_SET) == 0;
    if (!ok) {
        Refuse("cannot read its gzip trailer");
        Close();
        return false;
    }
    if (!TakeGzipSize(static_cast<uint64_t>(size), ReadLe32(trailer))) {
        Close();
        return false;
    }
    return true;
}

int64_t File::Read(void* buffer, int64_t length) {
    uint8_t none = 0;  // somewhere to point for an empty read into no buffer
    if (!buffer && length == 0) buffer = &none;
    if (!buffer || length < 0) return -1;
    if (gzip_ && (entryActive_ || plain_)) {
        if (static_cast<uint64_t>(length) < gzipSize_) {
            Refuse("a buffer of " + std::to_string(length) + " bytes cannot take its " + std::to_string(gzipSize_) +
                   " uncompressed bytes");
            return -1;
        }
        std::vector<uint8_t> fromFile;
        const std::vector<uint8_t>* source = &compressed_;
        if (!entryActive_) {
            const int64_t size = StreamSize(plain_);
            if (size < 0) return -1;
            // It may have grown since the open.
            if (RefuseOverlongGzip(static_cast<uint64_t>(size))) return -1;
            fromFile.resize(static_cast<size_t>(size));
            if (!ReadExactly(plain_, fromFile.data(), fromFile.size())) {
                Refuse("read error");
                return -1;
            }
            source = &fromFile;
        } else if (!hasCompressed_) {
            return -1;
        }
        Vok::Gzip gzip;
        gzip.SetSource(source->data(), source->size());
        if (gzip.OutputSize() != gzipSize_ || !gzip.Inflate(buffer)) {
            Refuse("damaged gzip data (" +
                   (gzip.Error().empty() ? std::string("changed since it was opened") : gzip.Error()) + ")");
            return -1;
        }
        return static_cast<int64_t>(source->size());
    }
    if (entryActive_) {
        if (!archive_) return -1;
        const uint64_t left = dataSize_ > position_ ? dataSize_ - position_ : 0;
        const size_t want = static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(length), left));
        const size_t got = want ? std::fread(buffer, 1, want, archive_) : 0;
        Archive& a = TheArchive();
        EntryDescrambler step;
        {
            std::lock_guard<std::mutex> lock(a.mutex);
            step = a.descrambler;
        }
        if (got && step) step(static_cast<uint8_t*>(buffer), got, position_, &descrambleState_);
        position_ += got;
        return static_cast<int64_t>(got);
    }
    if (plain_) return static_cast<int64_t>(std::fread(buffer, 1, static_cast<size_t>(length), plain_));
    return -1;
}

int64_t File::Seek(int64_t offset, int whence) {
    if (entryActive_) {
        if (!archive_) return -1;
        int64_t target;
        switch (whence) {
            case 0: target = offset; break;
            case 1: target = static_cast<int64_t>(position_) + offset; break;
            case 2: target = static_cast<int64_t>(dataSize_) - offset; break;  // counts back from the end
            default: return -1;
        }
        if (target < 0 || target > static_cast<int64_t>(dataSize_)) return -1;
        if (std::fseek(archive_, static_cast<long>(dataOffset_ + target), SEEK_SET) != 0) return -1;
        position_ = static_cast<uint64_t>(target);
        return target;
    }
    if (!plain_) return -1;
    const int origin = whence == 0 ? SEEK_SET : whence == 1 ? SEEK_CUR : whence == 2 ? SEEK_END : -1;
    if (origin < 0 || std::fseek(plain_, static_cast<long>(offset), origin) != 0) return -1;
    return std::ftell(plain_);
}

int64_t File::Size() {
    if (gzip_) return (entryActive_ || plain_) ? gzipSize_ : 0;
    if (entryActive_) return dataSize_;
    if (!plain_) return 0;
    const long here = std::ftell(plain_);
    if (here < 0 || std::fseek(plain_, 0, SEEK_END) != 0) return 0;
    const long end = std::ftell(plain_);
    std::fseek(plain_, here, SEEK_SET);
    return end < 0 ? 0 : end;
}

void File::Close() {
    compressed_.clear();
    compressed_.shrink_to_fit();
    hasCompressed_ = false;
    if (archive_) std::fclose(archive_);
    archive_ = nullptr;
    entryActive_ = false;
    entryIndex_ = -1;
    dataOffset_ = 0;
    dataSize_ = 0;
    position_ = 0;
    if (plain_) std::fclose(plain_);
    plain_ = nullptr;
    gzipSize_ = 0;
}

}  // namespace Tarn

// ---- C entry points --------------------------------------------------------------------

extern "C" void AppOpenArchive() {
    Archive& a = TheArchive();
    std::lock_guard<std::mutex> lock(a.mutex);
    if (!a.name.empty()) return;
    a.name = kArchiveName;
    EnsureIndexLoaded(a);
}

extern "C" void AppCloseArchive() {
    Archive& a = TheArchive();
    std::lock_guard<std::mutex> lock(a.mutex);
    a.index.Detach();
    a.buffer.clear();
    a.buffer.shrink_to_fit();
    a.name.clear();
    a.loaded = false;
    a.unusable = false;
    a.unreadableReported = false;
}

extern "C" Tarn::File* AppFileOpen(const char* name) {
    auto file = std::make_unique<Tarn::File>();
    if (!file->Open(name)) return nullptr;
    return file.release();
}

extern "C" int64_t AppFileSize(Tarn::File* file) { return file ? file->Size() : -1; }

extern "C" int64_t AppFileRead(Tarn::File* file, void* buffer, int64_t length) {
    return file ? file->Read(buffer, length) : -1;
}

extern "C" void AppFileClose(Tarn::File* file) { delete file; }

namespace {

// What an open of one form of a program file found.
enum class ProgramOpen { kOpened, kAbsent, kRefused };

ProgramOpen OpenProgramFile(Tarn::File* f, const std::string& file, std::string* problem) {
    if (f->Open((std::string(kProgramDataFolder) + file).c_str())) return ProgramOpen::kOpened;
    // A file that is there but cannot be used says why; one that is not there says nothing.
    if (f->Problem().empty()) return ProgramOpen::kAbsent;
    *problem = f->Problem();
    return ProgramOpen::kRefused;
}

}  // namespace

AppProgramRead AppReadProgramFile(const std::string& file, int64_t largest, AppProgramFile* out, std::string* problem) {
    out->gzip = false;
    Tarn::File f;
    ProgramOpen open = OpenProgramFile(&f, file, problem);
    if (open == ProgramOpen::kAbsent) {
        // The gzip form is read only where the plain file is not there.
        out->gzip = true;
        open = OpenProgramFile(&f, file + kProgramGzipSuffix, problem);
    }
    if (open == ProgramOpen::kAbsent) {
        out->gzip = false;
        return AppProgramRead::kMissing;
    }
    if (open == ProgramOpen::kRefused) return AppProgramRead::kUnreadable;
    // For a gzip file the size is the inflated one its trailer gives, bounded at the open
    // by what its compressed bytes can hold.
    const int64_t size = f.Size();
    const std::string limit = "over " + std::to_string(largest / (1024 * 1024)) + " MB";
    if (size < 0) {
        *problem = "its size cannot be read";
        return AppProgramRead::kUnreadable;
    }
    if (size > largest) {
        *problem = (f.IsGzip() ? "its gzip trailer gives " + std::to_string(size) + " bytes inflated, "
                               : "it holds " + std::to_string(size) + " bytes, ") +
                   limit;
        return AppProgramRead::kUnreadable;
    }
    // Not zeroed first: the read fills it whole, or the file is refused.
    out->bytes = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(std::max<int64_t>(size, 1)));
    out->size = static_cast<uint32_t>(size);
    // A gzip member is inflated even when its trailer says 0 bytes: only the inflate finds
    // out that a member's last four bytes are no trailer. Its read answers the compressed
    // bytes it took, and succeeds only when the member inflated to exactly `size` bytes.
    const int64_t got = size > 0 || f.IsGzip() ? f.Read(out->bytes.get(), size) : 0;
    if (f.IsGzip() ? got < 0 : got != size) {
        *problem = f.Problem().empty() ? "it cannot be read whole" : f.Problem();
        return AppProgramRead::kUnreadable;
    }
    return AppProgramRead::kTaken;
}

std::string AppProgramFilePath(const std::string& file) { return std::string(kDataFolder) + kProgramDataFolder + file; }
