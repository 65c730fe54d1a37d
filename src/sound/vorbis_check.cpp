/*
 * Walks the pages of Ogg data and checks the Vorbis headers found there, returning a message for
 * the first fault or null when none was found. Pages are cut into packets per stream; the first
 * packet yields the channel count and long block size, which the setup check on the third then
 * needs. Within the setup header the codebooks are read first, as floors and residues refer to
 * them by number. Fields come through a bit reader that remembers running out, so a group of them
 * can be read before testing for it.
 */
#include "sound/vorbis_check.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "sound/akb_reader.h"
#include "sound/vorbis_api.h"

namespace {

// Bits of a packet, least significant bit of each byte first, as Vorbis packs them.
class BitReader {
public:
    BitReader(const uint8_t* data, size_t bytes) : data_(data), bits_(uint64_t{bytes} * 8) {}

    // Past the end it returns 0 and sets a flag that stays set, and later bits read as 0 as well.
    // Callers may thus read several fields and test Over() once. A count of 0 reads nothing and
    // gives 0.
    uint32_t Read(int count) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            if (position_ >= bits_) {
                over_ = true;
                return 0;
            }
            value |= static_cast<uint32_t>((data_[position_ >> 3] >> (position_ & 7)) & 1) << i;
            ++position_;
        }
        return value;
    }
    bool Left(uint64_t count) const { return bits_ - std::min(position_, bits_) >= count; }
    bool Over() const { return over_; }

private:
    const uint8_t* data_;
    uint64_t bits_;
    uint64_t position_ = 0;
    bool over_ = false;
};

// The number of bits needed to write v: 0 gives 0, 1 gives 1, 7 gives 3 and 8 gives 4.
int ILog(uint32_t v) {
    int n = 0;
    while (v != 0) {
        ++n;
        v >>= 1;
    }
    return n;
}

// The greatest r with r^dimensions <= entries (the value count of a lookup type 1 book).
uint64_t Lookup1Values(uint32_t entries, uint32_t dimensions) {
    auto fits = [&](uint64_t r) {
        uint64_t product = 1;
        for (uint32_t i = 0; i < dimensions; ++i) {
            product *= r;
            if (product > entries) return false;
        }
        return true;
    };
    // The floating-point root may land slightly off, so the loops correct it with whole numbers.
    // For 27 entries and 3 dimensions an estimate of 2 is raised to 3, because 3 cubed, 27, fits
    // and 4 cubed, 64, does not.
    uint64_t r = static_cast<uint64_t>(std::floor(std::pow(static_cast<double>(entries), 1.0 / dimensions)));
    while (r > 0 && !fits(r)) --r;
    while (fits(r + 1)) ++r;
    return r;
}

struct Codebook {
    uint32_t dimensions;
    uint32_t entries;
    uint32_t lookup;
};

struct Identification {
    uint32_t channels;
    uint32_t long_block;
};

// The length test comes first so that the comparison stays inside the packet.
bool IsHeader(const ogg_packet& packet, uint8_t type) {
    return packet.bytes >= 7 && packet.packet[0] == type && std::memcmp(packet.packet + 1, "vorbis", 6) == 0;
}

const char* CheckIdentification(const ogg_packet& packet, Identification* id) {
    if (!IsHeader(packet, 1)) return "Vorbis stream does not begin with an identification header";
    BitReader bits(packet.packet + 7, static_cast<size_t>(packet.bytes - 7));
    const uint32_t version = bits.Read(32);
    id->channels = bits.Read(8);
    const uint32_t rate = bits.Read(32);
    bits.Read(32);
    bits.Read(32);
    bits.Read(32);
    const uint32_t short_exponent = bits.Read(4), long_exponent = bits.Read(4);
    const uint32_t framing = bits.Read(1);
    // Tested before the values, since missing bits read as 0 and would otherwise be reported as a
    // wrong field.
    if (bits.Over()) return "Vorbis identification header ends early";
    if (version != 0) return "Vorbis version not 0";
    if (id->channels == 0) return "Vorbis stream without channels";
    if (rate == 0) return "Vorbis sample rate 0";
    // Block sizes are powers of two, so exponents 6 to 13 mean 64 to 8192 samples; a byte of 0xB8
    // gives 8 and 11, that is 256 and 2048.
    if (short_exponent < 6 || long_exponent > 13 || short_exponent > long_exponent) {
        return "Vorbis block sizes out of range";
    }
    if (framing != 1) return "Vorbis identification header not framed";
    id->long_block = 1u << long_exponent;
    return nullptr;
}

const char* ReadCodebook(BitReader& bits, Codebook* book) {
    if (bits.Read(24) != 0x564342) return "Vorbis codebook without its sync pattern";
    book->dimensions = bits.Read(16);
    book->entries = bits.Read(24);
    if (bits.Over()) return "Vorbis setup header ends early";
    if (book->dimensions == 0) return "Vorbis codebook of dimension 0";
    if (book->entries == 0) return "Vorbis codebook without entries";
    // The codeword lengths must fill the code tree exactly (a book with one codeword or
    // none excepted): the decoder cannot build a book whose lengths overfill or underfill
    // it, clears the book, and a later read decodes with the cleared book, dividing by
    // its dimension 0. Each codeword of length n takes 2^(32 - n) of 2^32 leaves.
    uint64_t leaves = 0, used = 0;
    if (bits.Read(1) == 0) {  // lengths entry by entry
        const bool sparse = bits.Read(1) != 0;
        // A sparse entry takes at least its one flag bit and a dense one five bits, so a count the
        // packet cannot hold is refused before the loop.
        if (!bits.Left(uint64_t{book->entries} * (sparse ? 1 : 5))) return "Vorbis setup header ends early";
        for (uint32_t i = 0; i < book->entries && !bits.Over(); ++i) {
            if (sparse && bits.Read(1) == 0) continue;
            // Lengths 1, 2 and 2 add 2^31, 2^30 and 2^30, which is exactly 2^32.
            leaves += uint64_t{1} << (32 - (bits.Read(5) + 1));
            ++used;
        }
    } else {  // lengths in ascending runs
        uint32_t entry = 0;
        uint32_t length = bits.Read(5) + 1;
        // Each pass reads how many entries share the current length. A run of 0 is allowed, and
        // the loop still ends because the length grows every pass and is refused above 32, which
        // also keeps the shift below in range.
        while (entry < book->entries) {
            if (length > 32) return "Vorbis codeword longer than 32 bits";
            const uint32_t run = bits.Read(ILog(book->entries - entry));
            if (bits.Over()) return "Vorbis setup header ends early";
            // The field can hold more than remains: with 8 entries left it has 4 bits and reaches
            // 15.
            if (run > book->entries - entry) return "Vorbis codebook lengths beyond its entries";
            leaves += uint64_t{run} << (32 - length);
            used += run;
            entry += run;
            ++length;
        }
    }
    if (bits.Over()) return "Vorbis setup header ends early";
    if (used > 1 && leaves != uint64_t{1} << 32) return "Vorbis codebook lengths do not form a complete code";
    book->lookup = bits.Read(4);
    if (book->lookup > 2) return "Vorbis codebook of unknown lookup type";
    if (book->lookup != 0) {
        bits.Read(32);
        bits.Read(32);
        const uint32_t value_bits = bits.Read(4) + 1;
        bits.Read(1);
        // Type 1 shares a small set of values among the dimensions, type 2 stores one per entry
        // and dimension: 27 entries of 3 dimensions take 3 values or 81.
        const uint64_t values = book->lookup == 1 ? Lookup1Values(book->entries, book->dimensions)
                                                  : uint64_t{book->entries} * book->dimensions;
        if (values == 0) return "Vorbis codebook without lookup values";
        // The count can reach about 2^40, so it is measured against the packet before looping.
        if (!bits.Left(values * value_bits)) return "Vorbis setup header ends early";
        for (uint64_t i = 0; i < values; ++i) bits.Read(static_cast<int>(value_bits));
    }
    return bits.Over() ? "Vorbis setup header ends early" : nullptr;
}

const char* ReadFloor(BitReader& bits, const std::vector<Codebook>& books) {
    const uint32_t type = bits.Read(16);
    if (type == 0) {
        const uint32_t order = bits.Read(8), rate = bits.Read(16), bark_size = bits.Read(16);
        bits.Read(6);
        bits.Read(8);
        const uint32_t count = bits.Read(4) + 1;
        if (order == 0 || rate == 0 || bark_size == 0) return "Vorbis floor 0 with order, rate or bark map 0";
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t book = bits.Read(8);
            if (book >= books.size()) return "Vorbis floor names a missing codebook";
            if (books[book].lookup == 0) return "Vorbis floor 0 book without values";
        }
        return nullptr;
    }
    if (type != 1) return "Vorbis floor of unknown type";
    const uint32_t partitions = bits.Read(5);
    uint32_t classes_of[31];
    uint32_t class_count = 0;
    for (uint32_t i = 0; i < partitions; ++i) {
        classes_of[i] = bits.Read(4);
        class_count = std::max(class_count, classes_of[i] + 1);
    }
    uint32_t dimensions[16];
    for (uint32_t c = 0; c < class_count; ++c) {
        dimensions[c] = bits.Read(3) + 1;
        const uint32_t subclasses = bits.Read(2);
        if (subclasses != 0 && bits.Read(8) >= books.size()) return "Vorbis floor names a missing codebook";
        for (uint32_t s = 0; s < (1u << subclasses); ++s) {
            // Stored plus one: 0 becomes -1, meaning no book, and passes.
            const int32_t book = static_cast<int32_t>(bits.Read(8)) - 1;
            if (book >= static_cast<int32_t>(books.size())) return "Vorbis floor names a missing codebook";
        }
    }
    bits.Read(2);  // multiplier - 1
    const int range_bits = static_cast<int>(bits.Read(4));
    // The two end points and the listed ones; the curve between neighbours divides by
    // their distance, so no x may repeat.
    std::vector<uint32_t> xs = {0, 1u << range_bits};
    for (uint32_t i = 0; i < partitions; ++i) {
        for (uint32_t d = 0; d < dimensions[classes_of[i]]; ++d) xs.push_back(bits.Read(range_bits));
    }
    if (bits.Over()) return "Vorbis setup header ends early";
    if (xs.size() > 65) return "Vorbis floor 1 with more than 65 points";
    // Sorting brings equal positions together: 0, 12, 12, 46, 128 is refused. Listed positions are
    // below 1 << range_bits, so they can match the left end point but not the right.
    std::sort(xs.begin(), xs.end());
    if (std::adjacent_find(xs.begin(), xs.end()) != xs.end()) return "Vorbis floor 1 repeats an x position";
    return nullptr;
}

const char* ReadResidue(BitReader& bits, const std::vector<Codebook>& books, const Identification& id) {
    const uint32_t type = bits.Read(16);
    if (type > 2) return "Vorbis residue of unknown type";
    const uint32_t begin = bits.Read(24), end = bits.Read(24);
    const uint32_t partition_size = bits.Read(24) + 1;
    const uint32_t classifications = bits.Read(6) + 1;
    const uint32_t classbook = bits.Read(8);
    uint32_t cascade[64];
    for (uint32_t i = 0; i < classifications; ++i) {
        const uint32_t low = bits.Read(3);
        const uint32_t high = bits.Read(1) != 0 ? bits.Read(5) : 0;
        // One bit per stage: low 5 and high 2 give 21, binary 10101, so stages 0, 2 and 4 each
        // have a book to read below.
        cascade[i] = high * 8 + low;
    }
    if (bits.Over()) return "Vorbis setup header ends early";
    if (end < begin) return "Vorbis residue ends before it begins";
    // Half the long block per channel; type 2 treats the channels as one vector. A long block of
    // 2048 in stereo gives 1024, or 2048 for type 2.
    const uint64_t vector = uint64_t{id.long_block} / 2 * (type == 2 ? id.channels : 1);
    if (end > vector) return "Vorbis residue beyond its vector";
    if (classbook >= books.size()) return "Vorbis residue names a missing codebook";
    // One classbook entry numbers as many partitions as the book has dimensions.
    uint64_t numbered = 1;
    // With 10 classifications and a classbook of dimension 2, the book needs at least 100 entries.
    for (uint32_t d = 0; d < books[classbook].dimensions; ++d) {
        numbered *= classifications;
        if (numbered > books[classbook].entries) return "Vorbis residue classbook cannot number its partitions";
    }
    for (uint32_t i = 0; i < classifications; ++i) {
        for (int stage = 0; stage < 8; ++stage) {
            if ((cascade[i] & (1u << stage)) == 0) continue;
            const uint32_t book = bits.Read(8);
            if (bits.Over()) return "Vorbis setup header ends early";
            if (book >= books.size()) return "Vorbis residue names a missing codebook";
            if (books[book].lookup == 0) return "Vorbis residue book without values";
            if (partition_size % books[book].dimensions != 0) {
                return "Vorbis residue partition not a whole number of book vectors";
            }
        }
    }
    return nullptr;
}

const char* CheckSetup(const ogg_packet& packet, const Identification& id) {
    if (!IsHeader(packet, 5)) return "Vorbis setup header missing";
    BitReader bits(packet.packet + 7, static_cast<size_t>(packet.bytes - 7));

    std::vector<Codebook> books(bits.Read(8) + 1);
    for (Codebook& book : books) {
        if (const char* fault = ReadCodebook(bits, &book)) return fault;
    }
    const uint32_t times = bits.Read(6) + 1;
    for (uint32_t i = 0; i < times; ++i) {
        if (bits.Read(16) != 0) return "Vorbis time domain transform not 0";
    }
    const uint32_t floors = bits.Read(6) + 1;
    for (uint32_t i = 0; i < floors; ++i) {
        if (const char* fault = ReadFloor(bits, books)) return fault;
    }
    const uint32_t residues = bits.Read(6) + 1;
    for (uint32_t i = 0; i < residues; ++i) {
        if (const char* fault = ReadResidue(bits, books, id)) return fault;
    }
    const uint32_t mappings = bits.Read(6) + 1;
    // Enough bits for the highest channel index, though they can also hold larger ones: 6 channels
    // take 3 bits, so 6 and 7 must be refused. Mono takes 0 bits, so a coupling step there names
    // channel 0 twice and fails.
    const int channel_bits = ILog(id.channels - 1);
    for (uint32_t i = 0; i < mappings; ++i) {
        if (bits.Read(16) != 0) return "Vorbis mapping of unknown type";
        const uint32_t submaps = bits.Read(1) != 0 ? bits.Read(4) + 1 : 1;
        if (bits.Read(1) != 0) {
            const uint32_t steps = bits.Read(8) + 1;
            for (uint32_t s = 0; s < steps; ++s) {
                const uint32_t magnitude = bits.Read(channel_bits), angle = bits.Read(channel_bits);
                if (magnitude == angle || magnitude >= id.channels || angle >= id.channels) {
                    return "Vorbis channel coupling names a missing channel";
                }
            }
        }
        if (bits.Read(2) != 0) return "Vorbis mapping reserved bits set";
        if (submaps > 1) {
            for (uint32_t c = 0; c < id.channels; ++c) {
                if (bits.Read(4) >= submaps) return "Vorbis mapping names a missing submap";
            }
        }
        for (uint32_t s = 0; s < submaps; ++s) {
            bits.Read(8);
            if (bits.Read(8) >= floors) return "Vorbis mapping names a missing floor";
            if (bits.Read(8) >= residues) return "Vorbis mapping names a missing residue";
        }
    }
    const uint32_t modes = bits.Read(6) + 1;
    for (uint32_t i = 0; i < modes; ++i) {
        bits.Read(1);
        if (bits.Read(16) != 0 || bits.Read(16) != 0) return "Vorbis mode of unknown window or transform";
        if (bits.Read(8) >= mappings) return "Vorbis mode names a missing mapping";
    }
    // If the packet has run out this bit reads as 0, so a cut header is refused here even when a
    // section above did not test for it.
    if (bits.Read(1) != 1) return "Vorbis setup header not framed";
    return bits.Over() ? "Vorbis setup header ends early" : nullptr;
}

// One logical stream whose headers are being gathered.
struct Stream {
    ogg_stream_state state;
    // Header packets seen so far: 0 awaits identification, 1 comments, 2 setup, and 3 means done.
    int headers = 0;
    Identification id{};
};

constexpr int kMaxStreams = 16;
constexpr size_t kChunk = 4096;

}  // namespace

// Null means no fault was found, which includes data with no pages or ending before a stream's
// third header. `at` is written only with a fault.
const char* SndCheckVorbisHeaders(const uint8_t* data, size_t size, bool scrambled, uint64_t* at) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    std::vector<Stream> streams;
    // Room for the full limit, so adding a stream never moves the ones whose state is in use.
    streams.reserve(kMaxStreams);
    const char* fault = nullptr;
    uint64_t page_at = 0;  // of the next page
    size_t fed = 0;
    while (fault == nullptr) {
        ogg_page page;
        // Negative is bytes skipped, 0 asks for more data, positive is a page's length. Adding
        // both kinds keeps the offset true: 10 stray bytes and then a page of 58 put that page at
        // 10 and the next at 68.
        const long n = ogg_sync_pageseek(&sync, &page);
        if (n < 0) {
            page_at += static_cast<uint64_t>(-n);
            continue;
        }
        if (n == 0) {
            if (fed >= size) break;
            const size_t chunk = std::min(kChunk, size - fed);
            char* buffer = ogg_sync_buffer(&sync, static_cast<long>(chunk));
            if (buffer == nullptr) break;
            for (size_t i = 0; i < chunk; ++i) {
                const uint8_t b = data[fed + i];
                // Indexed by the offset within the whole data, not the chunk, so the table repeats
                // every 256 bytes across chunk borders.
                buffer[i] = static_cast<char>(scrambled ? b ^ kAkbScrambleTable[(fed + i) & 0xFF] : b);
            }
            ogg_sync_wrote(&sync, static_cast<long>(chunk));
            fed += chunk;
            continue;
        }
        const uint64_t this_page = page_at;
        page_at += static_cast<uint64_t>(n);
        const int serial = ogg_page_serialno(&page);
        Stream* stream = nullptr;
        for (Stream& s : streams) {
            if (s.state.serialno == serial) stream = &s;
        }
        if (stream == nullptr) {
            if (!ogg_page_bos(&page)) continue;
            if (streams.size() == kMaxStreams) {
                fault = "more Ogg streams than a material may chain";
                if (at != nullptr) *at = this_page;
                break;
            }
            streams.emplace_back();
            stream = &streams.back();
            ogg_stream_init(&stream->state, serial);
        }
        // The walk goes on after a stream's headers, as another stream may follow in the chain.
        if (stream->headers >= 3) continue;
        ogg_stream_pagein(&stream->state, &page);
        ogg_packet packet;
        while (fault == nullptr && stream->headers < 3) {
            const int got = ogg_stream_packetout(&stream->state, &packet);
            if (got == 0) break;
            if (got < 0) continue;  // a hole: the decoder refuses such a stream itself
            if (stream->headers == 0) {
                fault = CheckIdentification(packet, &stream->id);
            } else if (stream->headers == 2) {
                fault = CheckSetup(packet, stream->id);
            }
            ++stream->headers;
        }
        // The page on which the refused packet was completed, which for a long header may come
        // after the one it began on.
        if (fault != nullptr && at != nullptr) *at = this_page;
    }
    for (Stream& s : streams) ogg_stream_clear(&s.state);
    ogg_sync_clear(&sync);
    return fault;
}
