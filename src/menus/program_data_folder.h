// The handheld-style menus' window graphics read from the data folder: layout maps,
// window-style tiles, bar graphics and the other named resources of MenuProgramData.
//
// Every file lies in the data folder's "program/" (obb/program/, or the archive entry of
// that name), one file a resource:
//   program/<name>.bin          the graphics resource the menus look up as <name>
//                               ("base_asc", "window_style_0", "col_bar_acg", ...),
//                               or program/<name>.bin.gz where the plain file is absent
// (The texts and fonts of the menus' text layer lie there too; they are read at start-up
// with the rest of the program's texts and fonts, src/app/program_data_texts.cpp.)
//
// A graphics resource is read the first time a menu asks for its name and kept for the
// rest of the run, in the program data's own storage (never the menus' arena). A missing
// file is named once on standard error and the menus go on without it; a file that does
// not hold what its header announces (a count past its end, a packed stream that stops
// short) is refused with its name and never used.
#pragma once

#include <cstdint>
#include <string>

// From now on looks unregistered graphics names up in the data folder (the start-up of
// the game program turns this on; nothing is read until a menu asks for a name).
void MenuLookUpProgramDataFolder();

// Reads "program/<name>.bin" once per name while the folder is looked up: answers true when
// the file was read now, checked and registered. Later calls for the same name answer false.
bool MenuFetchProgramData(const char* name);

// Whether `size` bytes hold a usable resource of the kind its name says (a name ending in
// "_asc" a screen map; "_acg", "_tiles" or "window_style_" a tile set; "_acl" or "_palette"
// a palette; "_aob" or "_frames" sprite frames; each with an optional number after it),
// packed or not; what is wrong goes to `problem`.
bool MenuCheckProgramData(const std::string& name, const uint8_t* data, uint32_t size, std::string* problem);
