// Game data files: the data archive "main.obb" with its name index, the data folder
// "obb/", and gzip members inflated whole through zlib.
//
// A name such as "misc/rom.bin.gz" is looked up first in the archive's name index,
// then as the plain file "obb/" + name (both relative to the working folder). Names
// containing ".gz" are gzip members: Size() answers the uncompressed size from the
// gzip trailer and Read() inflates the whole member into the caller's buffer at once.
//
// Archive entries are stored scrambled. The unscrambling step is not known to this
// build, so unless one is installed (SetEntryDescrambler) no entry can be read: the
// archive index is still loaded and searched, the missing step is reported once, and
// every file is served from the data folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace Vok {

// A view of a name index buffer (header, entry records, sorted hash table).
class Xbb {
public:
    static constexpr size_t kHeaderSize = 32;
    static constexpr size_t kEntrySize = 16;
    static constexpr size_t kPairSize = 8;

    // Views `size` bytes at `buffer`; true when they start with the magic 'X' 'B' 'B' 1
    // and hold the whole index its count announces (32 + 24 x count bytes).
    bool Attach(const uint8_t* buffer, size_t size);
    void Detach();

    // Bytes an index of `count` entries occupies.
    static uint64_t IndexSize(uint32_t count) { return kHeaderSize + uint64_t{24} * count; }

    // Checks every entry's data range against the archive's size and every hash-table
    // entry index against the count; false with the reason otherwise.
    bool Validate(uint64_t archiveSize, std::string* problem) const;

    // The index's rotate-and-add name hash.
    static uint32_t HashName(const char* name, uint32_t seed);
    // Entry index for a hash, or -1: binary search of the hash table for table kinds 0
    // and 1, a scan of the entry records for any other kind.
    int32_t Lookup(uint32_t hash) const;
    bool Contains(const char* name) const;
    int32_t Find(const char* name) const;
    // How many entries carry the hash (names are not stored, so entries sharing a hash
    // cannot be told apart).
    uint32_t EntriesWithHash(uint32_t hash) const;

    uint32_t Count() const;
    uint32_t TableKind() const;
    uint32_t Seed() const;
    uint32_t EntryOffset(uint32_t n) const;  // 0 when n is not below the count
    uint32_t EntrySize(uint32_t n) const;    // 0 when n is not below the count
    uint32_t EntryHash(uint32_t n) const;    // 0 when n is not below the count

private:
    uint32_t Word(size_t offset) const;
    bool UsesHashTable() const { return TableKind() <= 1; }

    const uint8_t* buffer_ = nullptr;
    size_t size_ = 0;
};

// One whole-member gzip inflate.
class Gzip {
public:
    Gzip() = default;
    Gzip(const Gzip&) = delete;
    Gzip& operator=(const Gzip&) = delete;
    ~Gzip();

    // The output size is the gzip trailer's ISIZE: the last four bytes of the data
    // (0 when there are fewer than four).
    void SetSource(const uint8_t* data, size_t size);
    // Inflates the first member into `buffer`, which must hold OutputSize() bytes, or
    // into a new buffer the object owns (Output()) when `buffer` is null. True only when
    // the member ends exactly at OutputSize() bytes with its CRC and length checks met;
    // otherwise Error() tells why and an owned output is freed.
    bool Inflate(void* buffer);
    void Reset();

    uint32_t OutputSize() const { return outputSize_; }
    uint8_t* Output() const { return output_; }
    const std::string& Error() const { return error_; }

private:
    void FreeOwned();

    const uint8_t* source_ = nullptr;
    size_t sourceSize_ = 0;
    uint8_t* output_ = nullptr;
    uint32_t outputSize_ = 0;
    bool ownsOutput_ = false;
    std::string error_;
};

// Largest ISIZE a gzip file of `fileSize` bytes can honestly announce: deflate never
// expands data by more than 1032 to 1.
uint64_t GzipMaxInflatedSize(uint64_t fileSize);
// Largest gzip member a compressor writes for `inflatedSize` bytes, header fields and
// trailer included (see the definition for the reasoning).
uint64_t GzipMaxCompressedSize(uint64_t inflatedSize);

}  // namespace Vok

namespace Tarn {

// The unscrambling step of archive entries: called on every run of entry bytes in the
// order they are read, with the run's position inside the entry and a state that starts
// at 0 at each open of the entry.
using EntryDescrambler = void (*)(uint8_t* bytes, size_t count, uint64_t position, uint32_t* state);
// Null (the default) means archive entries cannot be read.
void SetEntryDescrambler(EntryDescrambler step);

// Last-error values of a file's archive-entry reader.
enum : uint8_t {
    kFileErrorNone = 0,
    kFileErrorNotOpen = 1,
    kFileErrorArchiveUnopenable = 2,
    kFileErrorNotInIndex = 3,
    kFileErrorEntryUnreadable = 4,  // no unscrambling step, or a hash shared by several entries
};

class File {
public:
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() { Close(); }

    // True when the name was found in the archive or under "obb/".
    bool Open(const char* name);
    // Bytes read, or -1 on failure. For a gzip file the buffer must hold Size() bytes
    // and the whole member is inflated into it (a `length` below Size() is refused);
    // the answer is then the number of compressed bytes. A gzip file is never read when
    // it holds more bytes than a member of its trailer's size can take: refused at the
    // open, or at the read when it grew in between.
    int64_t Read(void* buffer, int64_t length);
    // New position, or -1. Whence 0 from the start, 1 from the position, 2 back from the end.
    int64_t Seek(int64_t offset, int whence);
    // The uncompressed size for a gzip name, else the stored size.
    int64_t Size();
    void Close();

    uint8_t LastError() const { return lastError_; }
    // Why the last open or read failed for a file that is there (a gzip file that is cut
    // short or damaged, an archive entry cut short); empty when it succeeded or when the
    // name is simply not there. The reason also goes to standard error.
    const std::string& Problem() const { return problem_; }
    bool IsGzip() const { return gzip_; }
    bool IsArchiveEntry() const { return entryActive_; }

private:
    bool OpenEntry(int32_t index);
    bool OpenPlain();
    bool TakeGzipSize(uint64_t compressedSize, uint32_t isize);
    bool RefuseOverlongGzip(uint64_t compressedSize);
    void Refuse(const std::string& why);

    std::string name_;
    std::string problem_;
    std::FILE* plain_ = nullptr;
    bool gzip_ = false;
    uint32_t gzipSize_ = 0;                 // ISIZE of a gzip file
    std::vector<uint8_t> compressed_;       // the whole unscrambled entry of a gzip archive entry
    bool hasCompressed_ = false;

    // archive-entry reader
    bool entryActive_ = false;
    std::FILE* archive_ = nullptr;
    int32_t entryIndex_ = -1;
    uint32_t dataOffset_ = 0;
    uint32_t dataSize_ = 0;
    uint64_t position_ = 0;
    uint32_t descrambleState_ = 0;
    uint8_t lastError_ = kFileErrorNotOpen;
};

}  // namespace Tarn

// The folder of the data folder that holds the program data: the tables, texts, fonts and
// graphics that the original program carries in its own read-only data.
inline constexpr const char* kProgramDataFolder = "program/";

// A program file may also be given gzip-compressed under its name with this added.
inline constexpr const char* kProgramGzipSuffix = ".gz";

// One file of the program data read whole.
struct AppProgramFile {
    std::unique_ptr<uint8_t[]> bytes;  // exactly `size` bytes (one for an empty file)
    uint32_t size = 0;
    bool gzip = false;  // read (or refused) in its gzip form, <file>.gz
};
enum class AppProgramRead { kTaken, kMissing, kUnreadable };
// Reads program/<file> of the data folder whole into storage of exactly its size, so that
// a read past its end is a fault the sanitizers see. Where program/<file> is not there,
// program/<file>.gz is read instead and inflated whole (out->gzip says so); kMissing only
// when neither is there. A file of more than `largest` bytes (a gzip one by the inflated
// size its trailer gives), or one that cannot be read whole (a gzip one cut short or
// damaged), is kUnreadable with the reason in *problem.
AppProgramRead AppReadProgramFile(const std::string& file, int64_t largest, AppProgramFile* out, std::string* problem);
// "obb/program/<file>", the name a message gives the file.
std::string AppProgramFilePath(const std::string& file);

extern "C" {
// Loads the archive index of "main.obb" on the first call; later calls do nothing.
void AppOpenArchive();
// Frees the archive index.
void AppCloseArchive();
// A new open file, or null when the name is neither an archive entry nor a readable
// file "obb/" + name.
Tarn::File* AppFileOpen(const char* name);
int64_t AppFileSize(Tarn::File* file);                                 // -1 for null
int64_t AppFileRead(Tarn::File* file, void* buffer, int64_t length);   // -1 for null
void AppFileClose(Tarn::File* file);                                   // null ignored
}
