// The game's own tables, texts and fonts that the original program carried in its
// read-only data (the message block, text tables and glyph fonts, trigger lists, effect
// rows, ...). They are the player's, like the ROM image, so QX7 reads each from the data
// folder's "program/" once at start-up and hands it to the registration call of the
// subsystem that uses it, which checks it.
//
// Each file may also be given gzip-compressed as NAME.gz, read (and inflated whole) where
// NAME is not there, through the same reader and checks; a plain NAME wins.
//
// A missing file (neither form there) leaves its subsystem on what is built in; all
// missing files are named together in one line. A file that a registration refuses (a
// count or an offset past its end, a wrong size, a bad header, a gzip form cut short) is
// named as it was read with the reason, and what was registered before stays. The bytes
// that a registration keeps pointers into live in storage of their own for the whole run;
// a registration that copies has them freed once it is done.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The bytes of one file of an entry; a missing optional file has no data and size 0.
struct AppProgramBytes {
    const uint8_t* data;
    uint32_t size;
};

inline constexpr int kAppProgramMaxFiles = 6;

// One registration: the files it reads and the call that checks and registers them.
struct AppProgramEntry {
    // Names inside program/, unused ones null; a leading '?' marks a file that may be
    // absent (it then comes as no data and size 0). The entry runs only when every file
    // without the mark is present.
    const char* files[kAppProgramMaxFiles];
    // The registration keeps pointers into the bytes: they stay for the whole run. False
    // when it copies what it needs, and the bytes are freed after the call.
    bool keepsBytes;
    // Checks and registers the files (in the order of `files`). Answers false with the
    // reason in *problem, having changed nothing.
    bool (*take)(const AppProgramBytes* files, std::string* problem);
};

// The files' numbers are little-endian.
inline uint32_t AppProgramLe16(const uint8_t* p) { return p[0] | uint32_t{p[1]} << 8; }
inline uint32_t AppProgramLe32(const uint8_t* p) { return AppProgramLe16(p) | AppProgramLe16(p + 2) << 16; }

struct AppProgramGroup {
    const char* what;  // what the group's data is for, for messages
    const AppProgramEntry* entries;
    size_t count;
};

// The groups, each beside its readers (program_data_*.cpp); AppLoadProgramData runs them
// in this order.
extern const AppProgramGroup kAppProgramTexts;     // machine text tables, glyph fonts, menus' texts
extern const AppProgramGroup kAppProgramMessages;  // message data and the UI bridges' tables
extern const AppProgramGroup kAppProgramField;     // field, map, object and palette tables
extern const AppProgramGroup kAppProgramScenes;    // world map, rail ride, scene and credit data
extern const AppProgramGroup kAppProgramBattle;    // battle effects and the menus' tables

struct AppProgramLoadReport {
    std::vector<std::string> missing;  // file names inside program/
    std::vector<std::string> refused;  // file names inside program/, as read (NAME.gz for a gzip form)
    int taken = 0;                     // entries registered
};

// Reads every entry's files from the data folder and registers them; writes one line
// naming the missing files and one line for each refused entry to standard error.
AppProgramLoadReport AppLoadProgramData();
// The same over the given groups, in their order.
AppProgramLoadReport AppLoadProgramGroups(const AppProgramGroup* const* groups, size_t count);

// The bytes the loader holds for the run for the registrations that keep pointers into them.
size_t AppProgramDataHeldBytes();
