// The handheld-style menus' program data read from the data folder: their window
// graphics (layout maps, window-style tiles, bar graphics and the other named resources
// of MenuProgramData) and the text and font blocks of their text layer.
//
// Every file lies in the data folder's "program/" (obb/program/, or the archive entry of
// that name), one file a resource:
//   program/<name>.bin          the graphics resource the menus look up as <name>
//                               ("base_asc", "window_style_0", "col_bar_acg", ...)
//   program/text1.bin, program/text2.bin    the first and the second text block
//   program/font8.bin, program/font12.bin, program/font6.bin   the 8-pixel, 12-pixel and
//                               6-pixel advance fonts
//
// The texts and fonts are read at start-up, all five or none. A graphics resource is read
// the first time a menu asks for its name and kept for the rest of the run. A missing file
// is named once on standard error and the menus go on without it; a file that does not
// hold what its header announces (a count past its end, a packed stream that stops short)
// is refused with its name and never used.
#pragma once

#include <cstdint>
#include <string>

// Where the files lie inside the data folder.
inline constexpr const char* kMenuProgramDataFolder = "program/";

// Reads the text and font blocks and registers them (answers whether all five were taken),
// and from now on looks unregistered graphics names up in the data folder.
bool MenuLoadProgramDataFolder();

// Reads "program/<name>.bin" once per name while the folder is looked up: answers true when
// the file was read now, checked and registered. Later calls for the same name answer false.
bool MenuFetchProgramData(const char* name);

// Whether `size` bytes hold a usable resource of the kind its name says (a name ending in
// "_asc" a screen map; "_acg", "_tiles" or "window_style_" a tile set; "_acl" or "_palette"
// a palette; "_aob" or "_frames" sprite frames; each with an optional number after it),
// packed or not; what is wrong goes to `problem`.
bool MenuCheckProgramData(const std::string& name, const uint8_t* data, uint32_t size, std::string* problem);
