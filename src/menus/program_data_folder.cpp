// The handheld-style menus' program data read from the data folder, checked before use.
#include "menus/program_data_folder.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

#include "machine/bios.h"
#include "menus/handheld_graphics.h"
#include "store/data_file.h"

namespace {

// Far more than any resource or text block of the menus; a larger file is not read.
constexpr int64_t kLargestFile = 32 * 1024 * 1024;

bool g_lookUpFolder = false;
std::set<std::string>& Tried() {
    static std::set<std::string> tried;
    return tried;
}

uint32_t Le16(const uint8_t* p) { return p[0] | uint32_t{p[1]} << 8; }
uint32_t Le24(const uint8_t* p) { return p[0] | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16; }

bool EndsWith(const std::string& s, const char* tail) {
    const size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

enum class Kind { kUnknown, kTiles, kPalette, kMap, kFrames };

// The kind a name says: its ending, after any number ("bestiary_sprite_acg0").
Kind KindOfName(std::string name) {
    if (name.rfind("window_style_", 0) == 0) return Kind::kTiles;
    while (!name.empty() && name.back() >= '0' && name.back() <= '9') name.pop_back();
    if (EndsWith(name, "_asc")) return Kind::kMap;
    if (EndsWith(name, "_acg") || EndsWith(name, "_tiles")) return Kind::kTiles;
    if (EndsWith(name, "_acl") || EndsWith(name, "_palette")) return Kind::kPalette;
    if (EndsWith(name, "_aob") || EndsWith(name, "_frames")) return Kind::kFrames;
    return Kind::kUnknown;
}

std::string Sizes(uint64_t need, uint32_t have) {
    return std::to_string(need) + " bytes, the data has " + std::to_string(have);
}

bool CheckUnpacked(Kind kind, const uint8_t* d, uint32_t size, std::string* problem) {
    switch (kind) {
        case Kind::kTiles: {
            if (size < 8) return *problem = "shorter than a tile set's 8-byte header", false;
            if (d[6] > 1) return *problem = "its tile depth byte is " + std::to_string(d[6]) + ", not 0 or 1", false;
            const uint64_t need = 8 + uint64_t{Le16(d + 4)} * (32u << d[6]);
            if (need > size) return *problem = "its " + std::to_string(Le16(d + 4)) + " tiles need " + Sizes(need, size), false;
            return true;
        }
        case Kind::kPalette: {
            if (size < 8) return *problem = "shorter than a palette's 8-byte header", false;
            const uint64_t need = 8 + 2 * uint64_t{Le16(d + 4)};
            if (need > size) return *problem = "its " + std::to_string(Le16(d + 4)) + " colours need " + Sizes(need, size), false;
            return true;
        }
        case Kind::kMap: {
            if (size < 12) return *problem = "shorter than a screen map's 12-byte header", false;
            if (d[6] > 2) return *problem = "its map kind byte is " + std::to_string(d[6]) + ", not 0, 1 or 2", false;
            const uint64_t need = 12 + uint64_t{Le16(d + 4)} * (d[6] == 2 ? 1 : 2);
            if (need > size) return *problem = "its " + std::to_string(Le16(d + 4)) + " entries need " + Sizes(need, size), false;
            return true;
        }
        case Kind::kFrames:
            if (size < 12) return *problem = "shorter than a sprite frame list's 12-byte header", false;
            return true;
        case Kind::kUnknown:
            return true;
    }
    return true;
}

}  // namespace

bool MenuCheckProgramData(const std::string& name, const uint8_t* data, uint32_t size, std::string* problem) {
    std::string ignored;
    if (problem == nullptr) problem = &ignored;
    if (data == nullptr || size == 0) return *problem = "it is empty", false;
    const Kind kind = KindOfName(name);
    // A first byte 0x1n marks the handheld's LZ77 packing: the stream must unpack whole
    // from these bytes alone, or the menus' unpacking would run on past them.
    if ((data[0] & 0xF0) == 0x10) {
        if (size < 4) return *problem = "shorter than a packed resource's 4-byte header", false;
        const uint32_t unpacked = Le24(data + 1);
        // A reference of two bytes gives at most 18: no stream unpacks to 9 times its size.
        if (uint64_t{unpacked} > 9 * uint64_t{size})
            return *problem = "it claims " + std::to_string(unpacked) + " unpacked bytes from " + std::to_string(size), false;
        std::vector<uint8_t> out(unpacked);
        if (EmuBiosLz77UnComp(data, size, out.data(), unpacked) != unpacked)
            return *problem = "its packed stream stops short of its " + std::to_string(unpacked) + " bytes", false;
        return CheckUnpacked(kind, out.data(), unpacked, problem);
    }
    return CheckUnpacked(kind, data, size, problem);
}

void MenuLookUpProgramDataFolder() {
    g_lookUpFolder = true;
    Tried().clear();
}

bool MenuFetchProgramData(const char* name) {
    if (!g_lookUpFolder || name == nullptr || *name == '\0') return false;
    // Names are the menus' own; one that could leave the folder is never a file name.
    if (std::strchr(name, '/') != nullptr || std::strchr(name, '\\') != nullptr || std::strstr(name, "..") != nullptr)
        return false;
    if (!Tried().insert(name).second) return false;
    const std::string file = std::string(name) + ".bin";
    AppProgramFile bytes;
    std::string problem;
    const AppProgramRead read = AppReadProgramFile(file, kLargestFile, &bytes, &problem);
    if (read == AppProgramRead::kMissing) {
        std::fprintf(stderr, "[program data] %s is missing; the menus go on without it\n", AppProgramFilePath(file).c_str());
        return false;
    }
    // Named as it was read: a file given only gzip-compressed by its ".gz" name.
    const std::string path = AppProgramFilePath(bytes.gzip ? file + kProgramGzipSuffix : file);
    if (read == AppProgramRead::kUnreadable) {
        std::fprintf(stderr, "[program data] %s cannot be used (%s)\n", path.c_str(), problem.c_str());
        return false;
    }
    if (!MenuCheckProgramData(name, bytes.bytes.get(), bytes.size, &problem)) {
        std::fprintf(stderr, "[program data] %s is damaged (%s): refused\n", path.c_str(), problem.c_str());
        return false;
    }
    if (!MenuRegisterProgramData(name, bytes.bytes.get(), bytes.size)) {
        std::fprintf(stderr, "[program data] %s cannot be kept (no storage left for %zu bytes)\n", path.c_str(),
                     static_cast<size_t>(bytes.size));
        return false;
    }
    return true;
}
