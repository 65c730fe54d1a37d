// Layouts for screens whose code looks up named instances: for each screen-table row, a
// layout written by tools/flb_writer.py that holds a small square sprite at every instance
// name the screen's code uses, so that screens build, place and hit-test headless.
//
// Each instance is a 10 x 10 pixel square placed at its own position (given, or 12 pixels
// further right for each next name); "TAP_Ins0000" is always there. Layouts are written
// once per distinct set of names and reused from a cache for the rest of the process.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "../render/render_test_support.h"
#include "support/test_paths.h"
#include "ui/screen_table.h"

namespace screenlayout {

struct Instance {
    std::string name;
    int x = -1, y = -1;  // pixels; -1: the next free place
};

// The flb bytes of a layout holding the instances (built by tools/flb_writer.py).
inline std::vector<uint8_t> BuildLayout(const std::vector<Instance>& instances) {
    std::vector<Instance> all = instances;
    bool hasTap = false;
    for (const Instance& i : all) hasTap = hasTap || i.name == "TAP_Ins0000";
    if (!hasTap) all.insert(all.begin(), Instance{"TAP_Ins0000", 0, 0});

    std::ostringstream key;
    for (const Instance& i : all) key << i.name << '@' << i.x << ',' << i.y << ';';
    static std::map<std::string, std::vector<uint8_t>> cache;
    if (auto it = cache.find(key.str()); it != cache.end()) return it->second;

    // Positions are in twips (20 to a pixel); the square is 200 twips wide.
    std::ostringstream json;
    json << R"({"shapes": [{"id": 2, "entries": [{"fill": 0, "colour": [255, 255, 255, 255],)"
         << R"( "vertices": [[0, 0], [200, 0], [200, 200], [0, 200]]}]}],)"
         << R"( "sprites": [{"id": 10, "timeline": {"frames": [[{"place": {"depth": 1, "character": 2}}]]}}],)"
         << R"( "timeline": {"frames": [[)";
    int next = 20;
    for (size_t d = 0; d < all.size(); ++d) {
        const Instance& i = all[d];
        const int x = i.x >= 0 ? i.x : next;
        const int y = i.y >= 0 ? i.y : 0;
        next = x + 12;
        json << (d ? ", " : "") << R"({"place": {"depth": )" << d + 1 << R"(, "character": 10, "name": ")" << i.name
             << R"(", "matrix": {"tx": )" << 20 * x << R"(, "ty": )" << 20 * y << "}}}";
    }
    json << "]]}}";

    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("qx7-layouts-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path description = dir / (std::to_string(cache.size()) + ".json");
    const fs::path out = dir / (std::to_string(cache.size()) + ".flb");
    std::ofstream(description) << json.str();
    const fs::path writer = fs::path(QX7_TEST_DATA) / ".." / ".." / "tools" / "flb_writer.py";
    const std::string command = "python3 '" + writer.string() + "' build '" + description.string() + "' '" +
                                out.string() + "' > /dev/null";
    std::vector<uint8_t> bytes;
    if (std::system(command.c_str()) == 0) {
        std::ifstream in(out, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    if (!bytes.empty()) cache[key.str()] = bytes;
    return bytes;
}

inline std::vector<Instance> Names(std::initializer_list<const char*> names) {
    std::vector<Instance> out;
    for (const char* n : names) out.push_back(Instance{n});
    return out;
}

// Writes the layout of screen-table row `row` into the data folder (gzip-compressed where
// its path says so); false when the row has no layout path or the writer failed.
inline bool WriteRow(const render_test::DataFolder& folder, int row, const std::vector<Instance>& instances) {
    const char* path = UiScreenTable[row].layoutPath;
    if (path == nullptr) return false;
    const std::vector<uint8_t> bytes = BuildLayout(instances);
    if (bytes.empty()) return false;
    folder.Write(path, bytes);
    return true;
}

}  // namespace screenlayout
