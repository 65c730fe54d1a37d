// Registers the handheld-style menus' program data from the files of a folder, as
// tools/e2e_dataset_handheld.py writes them (OUT_DIR/program/): the text table of both
// text blocks, the three glyph fonts, the window tiles of the eight window styles and the
// bestiary's frame map. The program QX7 carries no such data and reads none from its data
// folder; a program that starts the game with them (the end-to-end game program, the host
// frame benchmark) registers them first, through the calls the menus take them from.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "menus/handheld_graphics.h"
#include "menus/menu_string.h"

namespace program_data_files {

inline std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// False, with a line on standard error naming what is missing or refused. The text and
// font blocks stay registered by address: they are kept here for the whole run.
inline bool Register(const std::string& folder) {
    static std::vector<uint8_t> text, font8, font12, font6;
    text = ReadFile(folder + "/text.bin");
    font8 = ReadFile(folder + "/font8.bin");
    font12 = ReadFile(folder + "/font12.bin");
    font6 = ReadFile(folder + "/font6.bin");
    const auto size = [](const std::vector<uint8_t>& v) { return static_cast<uint32_t>(v.size()); };
    if (!MenuSetTextBlocks(text.data(), size(text), text.data(), size(text), font8.data(), size(font8), font12.data(),
                           size(font12), font6.data(), size(font6))) {
        std::fprintf(stderr, "[program data] the texts and fonts of %s are missing or refused\n", folder.c_str());
        return false;
    }
    std::vector<std::string> names = {"bestiary_frame_asc"};
    for (int style = 0; style < 8; ++style) names.push_back("window_style_" + std::to_string(style));
    for (const std::string& name : names) {
        const std::vector<uint8_t> data = ReadFile(folder + "/" + name + ".bin");
        if (data.empty() || !MenuRegisterProgramData(name.c_str(), data.data(), size(data))) {
            std::fprintf(stderr, "[program data] %s/%s.bin is missing or refused\n", folder.c_str(), name.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace program_data_files
