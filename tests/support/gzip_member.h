// One gzip member made by zlib, for the tests that hand the game gzip files.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The `size` bytes at `data` as one gzip member. Level 0 stores them, so a test can find
// them in the member; a header, when given, carries the optional fields. Empty when zlib
// does not finish the member.
inline std::vector<uint8_t> GzipMember(const void* data, size_t size, int level = Z_DEFAULT_COMPRESSION,
                                       int windowBits = 15, int strategy = Z_DEFAULT_STRATEGY,
                                       gz_header* header = nullptr) {
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, 16 + windowBits, 8, strategy) != Z_OK) return {};
    if (header != nullptr) deflateSetHeader(&stream, header);
    std::vector<uint8_t> out(deflateBound(&stream, static_cast<uLong>(size)) + 64);
    stream.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    stream.avail_in = static_cast<uInt>(size);
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : std::vector<uint8_t>();
}

inline std::vector<uint8_t> GzipMember(const std::vector<uint8_t>& bytes, int level = Z_DEFAULT_COMPRESSION,
                                       int windowBits = 15, int strategy = Z_DEFAULT_STRATEGY,
                                       gz_header* header = nullptr) {
    return GzipMember(bytes.data(), bytes.size(), level, windowBits, strategy, header);
}

inline std::string GzipMember(const std::string& bytes, int level = Z_DEFAULT_COMPRESSION) {
    const std::vector<uint8_t> member = GzipMember(bytes.data(), bytes.size(), level);
    return std::string(member.begin(), member.end());
}
