// Layouts for screens whose code looks up named instances: for each screen-table row, a
// layout written by tools/flb_writer.py that holds a small square sprite at every instance
// name the screen's code uses, so that screens build, place and hit-test headless.
//
// Each instance is a 10 x 10 pixel square (or a rectangle of a given size) placed at its
// own position (given, or 12 pixels further right for each next name); "TAP_Ins0000" is
// always there. Layouts are written
// once per distinct set of names and reused from a cache for the rest of the process.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "../render/render_test_support.h"
#include "support/test_paths.h"
#include "ui/screen_table.h"

namespace screenlayout {

struct Instance {
    std::string name;
    int x = -1, y = -1;  // pixels; -1: the next free place
    int width = 10, height = 10;  // pixels
};

namespace detail {

inline std::vector<Instance> WithTap(const std::vector<Instance>& instances) {
    std::vector<Instance> all = instances;
    bool hasTap = false;
    for (const Instance& i : all) hasTap = hasTap || i.name == "TAP_Ins0000";
    if (!hasTap) all.insert(all.begin(), Instance{"TAP_Ins0000", 0, 0});
    return all;
}

inline std::string KeyOf(const std::vector<Instance>& all) {
    std::ostringstream key;
    for (const Instance& i : all) key << i.name << '@' << i.x << ',' << i.y << ',' << i.width << 'x' << i.height << ';';
    return key.str();
}

// The writer's description of a layout: a 10 x 10 pixel square sprite at each instance,
// scaled to the instance's size (positions in twips, 20 to a pixel).
inline std::string Description(const std::vector<Instance>& all) {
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
             << R"(", "matrix": {"tx": )" << 20 * x << R"(, "ty": )" << 20 * y;
        if (i.width != 10 || i.height != 10) json << R"(, "sx": )" << i.width / 10.0 << R"(, "sy": )" << i.height / 10.0;
        json << "}}}";
    }
    json << "]]}}";
    return json.str();
}

inline std::map<std::string, std::vector<uint8_t>>& Cache() {
    static std::map<std::string, std::vector<uint8_t>> cache;
    return cache;
}

// Builds every layout not in the cache with one run of the writer.
inline void BuildMissing(const std::vector<std::vector<Instance>>& layouts) {
    namespace fs = std::filesystem;
    std::vector<std::string> keys;
    std::ostringstream batch;
    batch << "[";
    for (const std::vector<Instance>& instances : layouts) {
        const std::vector<Instance> all = WithTap(instances);
        const std::string key = KeyOf(all);
        if (Cache().count(key) || std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
        batch << (keys.empty() ? "" : ", ") << Description(all);
        keys.push_back(key);
    }
    batch << "]";
    if (keys.empty()) return;
    const fs::path dir = fs::temp_directory_path() / ("qx7-layouts-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "batch.json") << batch.str();
    const fs::path tools = fs::path(QX7_TEST_DATA) / ".." / ".." / "tools";
    const std::string script = "import json, sys; sys.path.insert(0, sys.argv[1]); import flb_writer; "
                               "[open('%s/%d.flb' % (sys.argv[3], n), 'wb').write(flb_writer.build(d)[0]) "
                               "for n, d in enumerate(json.load(open(sys.argv[2])))]";
    const std::string command = "'" + std::string(qx7_test::Python()) + "' -c \"" + script + "\" '" + tools.string() + "' '" + (dir / "batch.json").string() +
                                "' '" + dir.string() + "'";
    if (std::system(command.c_str()) == 0) {
        for (size_t n = 0; n < keys.size(); ++n) {
            std::ifstream in(dir / (std::to_string(n) + ".flb"), std::ios::binary);
            std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            if (!bytes.empty()) Cache()[keys[n]] = std::move(bytes);
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace detail

// The flb bytes of a layout holding the instances (empty when the writer failed).
inline std::vector<uint8_t> BuildLayout(const std::vector<Instance>& instances) {
    detail::BuildMissing({instances});
    auto it = detail::Cache().find(detail::KeyOf(detail::WithTap(instances)));
    return it != detail::Cache().end() ? it->second : std::vector<uint8_t>{};
}

inline std::vector<Instance> Names(std::initializer_list<const char*> names) {
    std::vector<Instance> out;
    for (const char* n : names) out.push_back(Instance{n});
    return out;
}

// The instances stem0000 .. of the numbers first to last, as the layouts number them
// ("TAP_Ins" 10 to 12: TAP_Ins0010, TAP_Ins0011, TAP_Ins0012).
inline std::vector<Instance> Numbered(const char* stem, int first, int last) {
    std::vector<Instance> out;
    for (int n = first; n <= last; ++n) {
        char name[80];
        std::snprintf(name, sizeof name, "%s%04d", stem, n);
        out.push_back(Instance{name});
    }
    return out;
}

// One instance list of several, in their order.
inline std::vector<Instance> Joined(std::vector<std::vector<Instance>> parts) {
    std::vector<Instance> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

namespace detail {

// The gzip member of a built layout, made once per layout for the rest of the process:
// most rows' paths end in ".gz", and fixtures write the same layouts before every test.
// The member is the one the data folder's writer makes of the same bytes.
inline const std::vector<uint8_t>& Gzipped(const std::string& key, const std::vector<uint8_t>& bytes) {
    static std::map<std::string, std::vector<uint8_t>> members;
    auto it = members.find(key);
    if (it == members.end()) it = members.emplace(key, render_test::GzipLayer(bytes)).first;
    return it->second;
}

}  // namespace detail

// Writes the layout of screen-table row `row` into the data folder (gzip-compressed where
// its path says so); false when the row has no layout path or the writer failed.
inline bool WriteRow(const render_test::DataFolder& folder, int row, const std::vector<Instance>& instances) {
    const char* path = UiScreenTable[row].layoutPath;
    if (path == nullptr) return false;
    detail::BuildMissing({instances});
    const std::string key = detail::KeyOf(detail::WithTap(instances));
    auto it = detail::Cache().find(key);
    if (it == detail::Cache().end() || it->second.empty()) return false;
    const std::string name = path;
    const bool gz = name.size() > 3 && name.compare(name.size() - 3, 3, ".gz") == 0;
    render_test::WriteFile(folder.Path(name), gz ? detail::Gzipped(key, it->second) : it->second);
    return true;
}

// Writes the layouts of several rows, building the missing ones in one run of the writer.
inline bool WriteRows(const render_test::DataFolder& folder, const std::vector<std::pair<int, std::vector<Instance>>>& rows) {
    std::vector<std::vector<Instance>> layouts;
    for (const auto& r : rows) layouts.push_back(r.second);
    detail::BuildMissing(layouts);
    bool ok = true;
    for (const auto& r : rows) ok = WriteRow(folder, r.first, r.second) && ok;
    return ok;
}

}  // namespace screenlayout
