// The key monkey: the real game program, run as the end-to-end suites run it (a private X
// server, keys as X events, the state report: e2e_harness.h), played by a restless player
// whose keys come from a seeded stream, while the rules that every screen keeps are checked
// in the report after every frame (the run asks the program for a report every frame).
//
// A run is a seed: the seed chooses the battle-command layout setting and the cursor-memory
// option, which reach the program through the save it starts from (tools/monkey_save.py) or,
// on a data set that starts a new game, through the configuration sheet; on the monkey data
// set the place it walks to first (kHeads: a shop, an inn, a wager, a battle...); and every key: the player's twelve keys (arrows, confirm, back, menu, X, the shoulders,
// select, start / pause), short presses, held keys, bursts and pauses, and now and then the
// back key pressed until the menus are left. Each key is logged with the game frame it was
// seen in, so a failing run can be played again from its log (Replay), and the log ends with
// the screens the run reached and the frames it spent on each.
//
// What is checked (Checks::Observe):
//   - the program runs on: it does not end or crash, its frame count moves (the harness's
//     stall guard), its standard error holds no sanitizer report and no fault line, and it
//     quits with exit code 0 (which includes the leak check);
//   - the keys are somewhere: once the keys and the screens have rested for kSettleFrames, a
//     screen that takes keys has a current pad group that is enabled, not passive, with its
//     cursor on an entry that can be chosen and whose button is shown (Checks::KeysIdle names
//     the states in which the rules leave the keys idle);
//   - a list's cursor row lies on the page the list shows, and the help line or detail
//     panel of the page describes the entry under the cursor: the message the rules give
//     for that entry (Checks::HelpRule), turned into the label the line shows through the
//     data set's message data (Messages), or hidden or blank where the rules say so;
//   - one decision sends one command: the battle's command ring takes no command without a
//     key pressed since the command before, unless auto-battle is on;
//   - back leads out: from the menus the back key, pressed a bounded number of times, reaches
//     the field or the title, except from a screen the rules give no way back from
//     (NoWayBack).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_harness.h"
#include "support/test_paths.h"

namespace monkey {

namespace fs = std::filesystem;
using e2e::Report;

// Screen-mode values of the report (machine/screen_mode.h).
constexpr long kModeField = 1;
constexpr long kModeBattle = 6;
constexpr long kModeTitleDemo = 7;
constexpr long kModeOpening = 12;
constexpr long kModeMenus = 16;

// Frames the keys and the screens must rest before the keys are looked for: a menu fades
// in and out over about 24 to 40 frames and a battle menu slides open in fewer.
constexpr long kSettleFrames = 60;
// Frames what is up must rest before a list's cursor is held against its page.
constexpr long kPageSettleFrames = 12;
// The back key is pressed at most this often, each press given kBackFrames to show its
// effect, to leave the menus.
constexpr int kBackPresses = 10;
constexpr long kBackFrames = 90;
// Frames a stage of the start (the title, its menu, the load) may take.
constexpr long kStartFrames = 1800;

// ---- the plan of a run

struct KeyEvent {
    long frame = 0;  // the game frame the game saw the event in
    bool down = true;
    std::string key;  // "" for the program started again after the player quit it
};

// Where a run on the monkey data set goes first, before its seed's keys: a place the data
// set holds and the keys that walk there from the new game's first field frame (the leader
// on map 3's tile (8, 8); tools/e2e_dataset_monkey.py lists the same paths). An arrow is one
// step, "face:" a press that only turns the leader against what stands in front. A restless
// player wanders off from there, so that a short run spends its frames on a shop, an inn's
// question, a wager, a battle or the world map rather than on a walk that finds none.
struct Head {
    const char* place;
    const char* keys;
};
constexpr Head kHeads[] = {
    {"the field", ""},
    {"the shop", "Up Left Left Left Left Up face:Up Return"},
    {"the inn's question", "Up Left Left Up face:Up Return"},
    {"the colosseum's wager", "Up Right Right Up face:Up Return"},
    {"the rename screen", "Up Left Left Left Left Left Left Up face:Up Return"},
    {"the chronicler's save", "Up Right Right Right Right Up face:Up Return"},
    {"the battle of three speeds", "Down Down Down Down Down"},
    {"the pincer battle", "Down Down Down Down Left Left Down"},
    {"the battle on map 4", "Right Right Right Right Right Right Right Right Right Right Right Right Right Right"},
    {"the world map", "Up Right Right Right Right Right Right Up Up"},
};
constexpr int kHeadCount = static_cast<int>(sizeof(kHeads) / sizeof(kHeads[0]));

struct Plan {
    uint32_t seed = 1;
    long frames = 3600;    // frames of the seed's keys after the start
    int layout = 0;        // the battle-command layout setting (0 classic, 1 New, 2 New mirrored)
    int cursorMemory = 1;  // the cursor-memory option
    int head = 0;          // kHeads: where a run on the monkey data set goes first
    std::string dataSet = "title";  // the data set's folder (tests/CMakeLists.txt)
    bool replay = false;
    std::vector<KeyEvent> keys;  // a log's keys, when replaying

    // The seed's choices of the settings.
    static Plan OfSeed(uint32_t seed, long frames, const std::string& dataSet = "title") {
        Plan p;
        p.seed = seed;
        p.frames = frames;
        p.dataSet = dataSet;
        p.layout = static_cast<int>(seed % 3);
        p.cursorMemory = static_cast<int>(seed / 3 % 2);
        p.head = dataSet == "monkey" ? static_cast<int>(seed / 6 % kHeadCount) : 0;
        return p;
    }
};

// A small generator of our own, so that a seed gives the same keys on every machine.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint32_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
    }
    int Below(int n) { return n > 0 ? static_cast<int>(Next() % static_cast<uint32_t>(n)) : 0; }
    int Between(int low, int high) { return low + Below(high - low + 1); }

private:
    uint64_t state_;
};

// The player's keys (the keyboard's default map: store/settings.h) and how often the
// restless player reaches for each.
struct Key {
    const char* name;
    int weight;
};
constexpr Key kKeys[] = {
    {"Up", 12},    {"Down", 12},    {"Left", 10},    {"Right", 12},  {"Return", 18}, {"BackSpace", 9},
    {"Escape", 5}, {"x", 3},        {"Shift_L", 3},  {"Shift_R", 3}, {"Tab", 3},     {"space", 4},
};
constexpr const char* kBackKey = "BackSpace";

inline const char* PickKey(Random& random) {
    int total = 0;
    for (const Key& k : kKeys) total += k.weight;
    int r = random.Below(total);
    for (const Key& k : kKeys) {
        if (r < k.weight) return k.name;
        r -= k.weight;
    }
    return kKeys[0].name;
}

// ---- the log

// The log of a run: its plan, each key with the frame the game saw it in, what the run reached
// and how it ended. A log is a replay file too (Plan ReadLog).
class Log {
public:
    void Open(const fs::path& path) {
        path_ = path;
        std::error_code error;
        fs::create_directories(path.parent_path(), error);
        out_.open(path);
    }
    void Line(const std::string& line) {
        text_ += line + "\n";
        if (out_) out_ << line << "\n" << std::flush;
    }
    const std::string& Text() const { return text_; }

private:
    fs::path path_;
    std::ofstream out_;
    std::string text_;
};

// The plan of a log written by a run: its settings and its keys.
inline Plan ReadLog(const fs::path& path, std::string* error) {
    Plan p;
    p.replay = true;
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read the log " + path.string();
        return p;
    }
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first, second, third;
        words >> first >> second >> third;
        if (first == "seed") p.seed = static_cast<uint32_t>(std::strtoul(second.c_str(), nullptr, 10));
        else if (first == "layout") p.layout = std::atoi(second.c_str());
        else if (first == "cursor_memory") p.cursorMemory = std::atoi(second.c_str());
        else if (first == "data_set") p.dataSet = second;
        else if (first == "frames") p.frames = std::atol(second.c_str());
        else if (!first.empty() && std::isdigit(static_cast<unsigned char>(first[0])) && (second == "down" || second == "up"))
            p.keys.push_back(KeyEvent{std::atol(first.c_str()), second == "down", third});
        else if (first == "restart")
            p.keys.push_back(KeyEvent{0, true, ""});
    }
    if (p.keys.empty()) *error = "no keys in the log " + path.string();
    return p;
}

// ---- reading the report

inline std::vector<long> Numbers(const Report& r, const std::string& key, int base = 10) {
    std::vector<long> n;
    const auto it = r.values.find(key);
    if (it == r.values.end()) return n;
    std::istringstream in(it->second);
    for (std::string w; in >> w;) n.push_back(std::strtol(w.c_str(), nullptr, base));
    return n;
}
inline long At(const std::vector<long>& v, size_t i, long otherwise = -1) { return i < v.size() ? v[i] : otherwise; }
inline std::string Value(const Report& r, const std::string& key) {
    const auto it = r.values.find(key);
    return it != r.values.end() ? it->second : "";
}

// The message data of a data set (its obb/program/): the labels of the 8838 messages and
// the menus' id table. The screens show a message id of the menus as the label that the
// id leads to: the index the table gives it, or the id itself (0 to 8837) when the table
// does not name it.
class Messages {
public:
    static constexpr long kCount = 8838;

    bool Read(const fs::path& program) {
        labels_.clear();
        ids_.clear();
        std::ifstream labels(program / "mes_labels.bin", std::ios::binary);
        for (std::string label; std::getline(labels, label, '\0');) labels_.push_back(label);
        std::ifstream ids(program / "mes_menu_ids.bin", std::ios::binary);
        for (unsigned char pair[4]; ids.read(reinterpret_cast<char*>(pair), 4);) {
            const auto word = [&](int at) { return static_cast<long>(static_cast<int16_t>(pair[at] | pair[at + 1] << 8)); };
            ids_[word(0)] = word(2);
        }
        return static_cast<long>(labels_.size()) >= kCount;
    }
    // The label of a label index, "" outside the messages.
    std::string LabelOfIndex(long index) const {
        return index >= 0 && index < static_cast<long>(labels_.size()) ? labels_[static_cast<size_t>(index)] : "";
    }
    // The label a message id of the menus leads to.
    std::string LabelOfMenuId(long id) const {
        const auto it = ids_.find(id);
        return LabelOfIndex(it != ids_.end() && it->second < kCount ? it->second : id);
    }

private:
    std::vector<std::string> labels_;
    std::map<long, long> ids_;
};

// The help line or detail panel of the page that is up, as the report gives it ("help
// item 5 232 3 | label L8201"): the page, the numbers that name the entry under its list's
// cursor, and what the line shows ("hidden", "label NAME", "text \"...\"", "absent").
struct Help {
    std::string page;
    std::vector<std::string> entry;
    std::string shown;
    explicit Help(const Report& r) {
        const auto it = r.values.find("help");
        if (it == r.values.end()) return;
        const size_t bar = it->second.find(" | ");
        std::istringstream in(it->second.substr(0, bar));
        in >> page;
        for (std::string w; in >> w;) entry.push_back(w);
        if (bar != std::string::npos) shown = it->second.substr(bar + 3);
    }
    long Entry(size_t i, int base = 10) const { return i < entry.size() ? std::strtol(entry[i].c_str(), nullptr, base) : -1; }
};

// The pad cursor as the report gives it ("keys").
struct Keys {
    long group = -1, enabled = 0, passive = 0, cursor = -1, entry = -1, selectable = 0, shown = 0, page = -1;
    explicit Keys(const Report& r) {
        const std::vector<long> n = Numbers(r, "keys");
        group = At(n, 0), enabled = At(n, 1, 0), passive = At(n, 2, 0), cursor = At(n, 3), entry = At(n, 4);
        selectable = At(n, 5, 0), shown = At(n, 6, 0), page = At(n, 7);
    }
    // A current group that takes the keys, its cursor on an entry the player can choose,
    // whose button is shown. A button that the data set's layout does not lay out (shown
    // -1) has nothing to see in this data set, while the game's own layouts draw it: the
    // keys are on it all the same (Checks notes it).
    bool Somewhere() const { return group >= 0 && enabled && !passive && cursor >= 0 && selectable && shown != 0; }
};

// The touch battle interface ("battle_ui").
struct BattleUi {
    long state = -1, paused = 0, gfxIdle = 1, busy = 0, active = -1, ready = 0, automatic = 0, open = 0, usable = 0;
    explicit BattleUi(const Report& r) {
        const std::vector<long> n = Numbers(r, "battle_ui");
        const std::vector<long> hex = Numbers(r, "battle_ui", 16);
        state = At(n, 0), paused = At(n, 1, 0), gfxIdle = At(n, 2, 1), busy = At(n, 3, 0), active = At(n, 4);
        ready = At(hex, 5, 0), automatic = At(n, 6, 0), open = At(hex, 7, 0), usable = At(hex, 8, 0);
    }
};

inline bool InMode(const Report& r, long mode) { return r.Number("screen_mode") == mode; }
// Whether the screen `name` is shown under the UI root ("shown_screens").
inline bool Shows(const Report& r, const std::string& name) {
    const auto it = r.values.find("shown_screens");
    if (it == r.values.end()) return false;
    std::istringstream in(it->second);
    for (std::string screen; in >> screen;)
        if (screen == name) return true;
    return false;
}
inline bool HandheldMenuRuns(const Report& r) { return At(Numbers(r, "handheld_menu"), 0, 0) == 1; }
// Out of the menus: anywhere but the menus, or the title's own menu.
inline bool OutOfTheMenus(const Report& r) { return !InMode(r, kModeMenus) || Shows(r, "Title"); }
// A screen the rules give no way back from, named; "" for any other. The rename screen
// hides its back icon and switches its back key's group off: the name is left only through
// its OK button.
inline std::string NoWayBack(const Report& r) {
    if (Shows(r, "Input")) return "the rename screen";
    // The save menu's clear-data question switches the back key's group off and waits for
    // one of its two answers.
    if (Shows(r, "Common_Field_win_cleardata") && Keys(r).group == 2) return "the clear-data question";
    return "";
}

// ---- the checks

class Checks {
public:
    // The first report of the run: the totals it carries are the run's starting point.
    void Start(const Report& r) {
        withoutKeyBefore_ = At(Numbers(r, "commands"), 1, 0);
        started_ = true;
    }
    // A key event sent at `frame`.
    void KeySent(long frame) { lastKey_ = frame; }
    // The program was started again: its frames and totals begin anew.
    void Restarted() {
        started_ = false;
        lastFrame_ = -1;
        lastKey_ = 0;
        situation_.clear();
        situationSince_ = 0;
    }
    // Runs every check on a report; false once one has failed (Failure says which).
    bool Observe(const Report& r) {
        if (!failure_.empty()) return false;
        const long frame = r.Number("frames");
        if (frame < 0 || frame == lastFrame_) return true;
        if (!started_) Start(r);
        Reached(r, frame);
        lastFrame_ = frame;
        if (InMode(r, kModeField) || InMode(r, kModeBattle)) options_ = Value(r, "options");

        const std::vector<long> commands = Numbers(r, "commands");
        if (At(commands, 1, 0) > withoutKeyBefore_) {
            // One decision sends one command: every command the ring takes was decided by a
            // key pressed since the command before; only auto-battle issues commands by itself.
            return Fail("one decision sends one command: the battle's command ring took a command at frame " +
                            std::to_string(At(commands, 3)) + " with no key pressed since the command before, auto-battle off",
                        r);
        }

        const std::string situation = Situation(r);
        if (situation != situation_) {
            situation_ = situation;
            situationSince_ = frame;
            if (trace_ != nullptr) trace_("# " + std::to_string(frame) + " is " + Trace(r));
        }
        // A list follows its cursor in the frame the cursor moves: once what is up has rested a
        // few frames, the cursor of a list that takes the keys lies on the page it shows.
        if (frame - situationSince_ < kPageSettleFrames) return true;
        const std::string idle = KeysIdle(r);
        const Keys keys(r);
        if (idle.empty() && !ListCursorOnItsPage(r, keys)) return false;
        if (idle.empty() && !HelpDescribesTheEntry(r, keys)) return false;
        if (frame - lastKey_ < kSettleFrames || frame - situationSince_ < kSettleFrames) return true;

        if (idle.empty() && keys.Somewhere() && keys.shown == -1)
            notes_.insert("the data set lays out no button for group " + std::to_string(keys.group) + " entry " +
                          std::to_string(keys.entry) + " on " + Value(r, "shown_screens"));
        if (idle.empty() && !keys.Somewhere())
            return Fail("the keys are nowhere: " + std::to_string(frame - lastKey_) +
                            " frames after the last key no group is current and enabled with its cursor on a shown button",
                        r);
        return true;
    }
    // A list's cursor row is on the page the list shows: the button under the cursor lies in
    // the window of the list that shows it, and a list table's cursor item in its shown rows.
    bool ListCursorOnItsPage(const Report& r, const Keys& keys) {
        if (keys.page == 0)
            return Fail("a list's cursor is off its page: the button under the cursor lies outside the window of the "
                        "list that shows it",
                        r);
        const std::vector<long> list = Numbers(r, "list");
        if (At(list, 0) >= 0 && At(list, 4) > 0) {
            const long item = list[0], top = At(list, 1), rows = At(list, 2), columns = std::max(1L, At(list, 3, 1));
            const long row = item / columns;
            if (row < top || row >= top + rows || item >= At(list, 4))
                return Fail("a list's cursor is off its page: item " + std::to_string(item) + " (row " + std::to_string(row) +
                                ") while the list shows rows " + std::to_string(top) + " to " + std::to_string(top + rows - 1),
                            r);
        }
        return true;
    }
    // The help line or detail panel describes the entry under the cursor: while the list
    // of a page with such a line holds the keys, the line shows what the rules give for
    // that entry (HelpRule), except in the states the rules make right (HelpException).
    bool HelpDescribesTheEntry(const Report& r, const Keys& keys) {
        if (!messagesRead_) return true;
        const Help help(r);
        long group = -1;
        const std::string expected = HelpRule(help, &group);
        if (group < 0 || keys.group != group || !keys.enabled || keys.passive) return true;
        if (help.shown == expected) return true;
        // A layout without the line has nothing to see in this data set (the game's own
        // layouts lay it out).
        if (help.shown == "absent") {
            notes_.insert("the data set lays out no help line on the " + help.page + " page");
            return true;
        }
        const std::string exception = HelpException(help);
        if (!exception.empty()) {
            notes_.insert("a help line the rules make right: " + exception);
            return true;
        }
        std::string entry;
        for (const std::string& w : help.entry) entry += " " + w;
        return Fail("a help line describes another entry than the cursor's: on the " + help.page + " page the entry" +
                        entry + " is under the cursor, and its line shows " + help.shown + " where the rules give " +
                        expected,
                    r);
    }
    // What the help line of a page shows for the entry under its list's cursor, by the
    // rules of the page, and the pad group of that list (-1 for a page without a rule).
    std::string HelpRule(const Help& h, long* group) const {
        const auto label = [](const std::string& name) { return "label " + name; };
        const auto itemHelp = [&](long item) { return label(messages_.LabelOfMenuId(item + kItemHelp)); };
        const std::string blank = "text \" \"";
        *group = 0;
        if (h.page == "main") {
            // The commands' help label indexes: Items 5661, Magic 5662, Equip 5664; the other
            // commands have none and the line is hidden.
            const long b = h.Entry(0);
            return b == 0 ? label(messages_.LabelOfIndex(5661))
                   : b == 1 ? label(messages_.LabelOfIndex(5662))
                   : b == 2 ? label(messages_.LabelOfIndex(5664))
                            : "hidden";
        }
        if (h.page == "item") return h.Entry(2) > 0 ? itemHelp(h.Entry(1)) : "hidden";
        if (h.page == "rare") {
            // The Rare list holds the rare items whose flag is set, in the order of the flags;
            // the help of rare item j is message 1870 + j.
            const long n = h.Entry(0), flags = h.Entry(1, 16);
            for (long j = 0, k = 0; j < 30; ++j)
                if ((flags >> j & 1) != 0 && k++ == n) return label(messages_.LabelOfMenuId(1870 + j));
            return "hidden";
        }
        if (h.page == "buy") {
            *group = 1;
            return h.Entry(1) >= 0 && h.Entry(1) != 255 ? itemHelp(h.Entry(1)) : blank;
        }
        if (h.page == "sell") return h.Entry(2) > 0 ? itemHelp(h.Entry(1)) : blank;
        if (h.page == "config") {
            // Row r of the sheet (the window size row left out) and the help label of its
            // option group: the header entry of each row's option, and the group it lies in.
            static constexpr int kRowHelp[] = {967, 968, 862, 863, 864, 865, 988, 866, 867, 868, 869, 870};
            const long row = h.Entry(0);
            if (row < 0 || row >= static_cast<long>(std::size(kRowHelp))) return "hidden";
            return label("hcamp_str_table" + std::to_string(kRowHelp[row]));
        }
        if (h.page == "equip") {
            // Entry 0 of the candidates empties the slot and has no help line.
            *group = 2;
            return h.Entry(1) >= 1 ? itemHelp(h.Entry(2)) : "hidden";
        }
        if (h.page == "magic") {
            const long spell = SpellAt(h.Entry(0), h.Entry(1));
            return spell >= 0 ? label(messages_.LabelOfMenuId(SpellHelp(spell))) : "hidden";
        }
        if (h.page == "ability") {
            // The help of each command's abilities; the long list of state 7 has none.
            const long state = h.Entry(0), n = h.Entry(1);
            switch (state) {
            case 4: return label(messages_.LabelOfMenuId(1854 + n));
            case 5: return label(messages_.LabelOfMenuId(1862 + n));
            case 6: return label(messages_.LabelOfMenuId(SpellHelp(139 + n)));
            case 8: return label(messages_.LabelOfMenuId(2662 + n));
            default: return "hidden";
            }
        }
        *group = -1;
        return "";
    }
    // A help line that the rules make right although it does not describe the entry, named.
    std::string HelpException(const Help& h) const {
        // An accessory that changes what the hands may hold empties them (and may fill them
        // again): the help line tells so (message 157 or 273) until the cursor moves on.
        if (h.page == "equip" && (h.Entry(0) == 4 || h.Entry(0) == 5) &&
            (h.shown == "label " + messages_.LabelOfMenuId(157) || h.shown == "label " + messages_.LabelOfMenuId(273)))
            return "the equip page's notice that an accessory emptied the hands";
        return "";
    }
    // The spell at a place of a magic list: kind 1 spells 45-53, kind 0 spells 0-23, 54
    // and 55, kind 2 spells 24-44 and 56; -1 past the list.
    static long SpellAt(long kind, long position) {
        if (position < 0) return -1;
        switch (kind) {
        case 0: return position < 24 ? position : position < 26 ? 54 + position - 24 : -1;
        case 1: return position < 9 ? 45 + position : -1;
        case 2: return position < 21 ? 24 + position : position == 21 ? 56 : -1;
        default: return -1;
        }
    }
    // The help message id of a spell.
    static long SpellHelp(long spell) { return spell < 54 ? spell + 1800 : spell <= 138 ? spell + 2601 : spell + 1366; }
    // Reads the message data of the data set that the help lines show; without it the help
    // lines are not checked (a note says so).
    bool ReadMessages(const fs::path& program) {
        messagesRead_ = messages_.Read(program);
        if (!messagesRead_) notes_.insert("no message data at " + program.string() + ": the help lines are not checked");
        return messagesRead_;
    }

    // Where the rules leave the keys idle on this report, named; "" when a screen that takes
    // keys is up, so that the keys must be somewhere.
    static std::string KeysIdle(const Report& r) {
        const long mode = r.Number("screen_mode");
        if (mode == kModeMenus) {
            // The handheld-style menus read the key register, not the pad groups.
            if (HandheldMenuRuns(r)) return "a handheld-style menu";
            // A fade covers the screen: the menus take no key until it has run.
            if (r.Number("fade") == 1) return "a fade";
            // The item page's Rare tab makes its list current even when no rare item is
            // held: an empty list holds the keys, and the back key hands them to the tabs.
            if (Shows(r, "FieldMenu_Item") && Keys(r).group == 0 && At(Numbers(r, "list"), 4) == 0)
                return "the item page's empty Rare list";
            // The status page of a member without the command-setting button leaves every
            // group (none current): its back key and its L and R arrows are passive buttons.
            if (Shows(r, "FieldMenu_Status") && Keys(r).group == -1 && r.Number("passive_keys") > 0)
                return "the status page without its command-setting button";
            return "";
        }
        if (mode == kModeBattle) {
            const BattleUi b(r);
            // The command interface takes keys only while the rounds run (manager state 3).
            if (b.state != 3) return "the battle's set-up or tutorial";
            // The pause screen takes only the resume key, every command group switched off.
            if (b.paused) return "the battle's pause";
            // While the battle graphics run a sequence no menu is activated.
            if (!b.gfxIdle) return "the battle graphics busy";
            // No member's command menu is open (the gauges fill, or a member's turn has not
            // come yet) and nothing is being chosen: nothing on the screen takes keys.
            if (b.usable == 0 && !b.busy) return "no member's command menu open";
            // Auto-battle issues the remembered commands by itself.
            if (b.automatic) return "auto-battle";
            return "";
        }
        if (mode == kModeField) {
            // A field message takes keys through its choices once they take input; a page
            // still typing, or one without choices, waits for the confirm key alone.
            const std::vector<long> choices = Numbers(r, "message_choices");
            if (At(choices, 0, 0) > 0 && At(choices, 1, 0) == 1) return "";
            return "the field";
        }
        return "a scene without screens";
    }

    // Where each change of the situation goes (the run's log).
    void TraceTo(std::function<void(const std::string&)> trace) { trace_ = std::move(trace); }
    const std::string& Failure() const { return failure_; }
    // Fails the run from outside the report (the program ended, a key was not seen...).
    bool Fail(const std::string& what, const Report& r) {
        if (failure_.empty()) failure_ = what + "\n  at frame " + std::to_string(r.Number("frames")) + ": " + r.Text();
        return false;
    }
    // The screens and modes the run reached, each with the frames it was up.
    std::string ReachedText() const {
        std::vector<std::pair<long, std::string>> sorted;
        for (const auto& [name, frames] : reached_) sorted.emplace_back(-frames, name);
        std::sort(sorted.begin(), sorted.end());
        std::string text;
        for (const auto& [frames, name] : sorted) text += "reached " + name + " " + std::to_string(-frames) + "\n";
        return text;
    }
    const std::map<std::string, long>& ReachedScreens() const { return reached_; }
    const std::set<std::string>& Notes() const { return notes_; }
    // The battle-command layout setting and the cursor-memory option the game last played
    // with ("1 0"), "" before the field.
    const std::string& Options() const { return options_; }

private:
    // What is up, as far as it decides where the keys go; the keys are looked for once it
    // has rested.
    static std::string Situation(const Report& r) {
        std::string s;
        for (const char* key : {"screen_mode", "map", "leader_tile", "event", "buttons", "screens", "shown_screens", "keys",
                                "list", "handheld_menu", "message_choices", "battle_ui", "battle_menu_state", "battle_list",
                                "battle_pause", "fade"})
            s += Value(r, key) + "|";
        // Of the help line the page and the entry under the cursor, not what it shows: a line
        // that lags behind its entry is what the help check looks for.
        const std::string help = Value(r, "help");
        s += help.substr(0, help.find(" | ")) + "|";
        // Of the message window only the type on screen: its count of frames moves every frame.
        return s + std::to_string(At(Numbers(r, "message_window"), 0));
    }
    // A change of the situation, as the log shows it.
    static std::string Trace(const Report& r) {
        std::string t = "mode " + std::to_string(r.Number("screen_mode")) + " map " + std::to_string(r.Number("map"));
        const auto tile = r.LeaderTile();
        t += " tile " + std::to_string(tile.first) + " " + std::to_string(tile.second) + ";";
        for (const char* key : {"event", "buttons", "input", "shown_screens", "keys", "list", "help", "message_window",
                                "message_choices", "battle_ui", "battle_menu_state", "fade", "handheld_menu", "options"}) {
            const auto it = r.values.find(key);
            if (it != r.values.end()) t += std::string(" ") + key + " " + it->second + ";";
        }
        return t;
    }
    void Reached(const Report& r, long frame) {
        const long delta = lastFrame_ >= 0 ? frame - lastFrame_ : 0;
        reached_["mode " + std::to_string(r.Number("screen_mode"))] += delta;
        const auto it = r.values.find("shown_screens");
        if (it != r.values.end()) {
            std::istringstream in(it->second);
            for (std::string screen; in >> screen;) reached_[screen] += delta;
        }
        if (InMode(r, kModeBattle)) {
            const BattleUi b(r);
            if (b.state == 3 && (b.usable != 0 || b.busy) && !b.paused) reached_["battle command input"] += delta;
            if (b.paused) reached_["battle pause"] += delta;
        }
        const std::vector<long> window = Numbers(r, "message_window");
        if (At(window, 0) >= 0) reached_["field message window " + std::to_string(window[0])] += delta;
    }

    bool started_ = false;
    long withoutKeyBefore_ = 0;
    long lastFrame_ = -1;
    long lastKey_ = 0;
    std::string situation_;
    long situationSince_ = 0;
    std::string failure_;
    std::map<std::string, long> reached_;
    std::set<std::string> notes_;
    std::string options_;
    std::function<void(const std::string&)> trace_;
    Messages messages_;
    bool messagesRead_ = false;
    // The help message of an item is its id + 1529.
    static constexpr long kItemHelp = 1529;
};

// Lines of the program's standard error that report a fault: a sanitizer's report, a
// failed check of the program, a battle diagnostic, a pending call no branch builds, a
// map's entrance event that the map load had to stop.
inline std::vector<std::string> FaultLines(const e2e::Game& game) {
    std::vector<std::string> faults;
    const std::vector<std::string> pending = game.UnexpectedPendingCalls();
    for (const std::string& name : pending) faults.push_back("[pending] " + name);
    for (const std::string& line : apptest::Lines(game.Err())) {
        for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "[battle]",
                                 "terminate called", "Assertion", "[hook]", "[map] entrance event"}) {
            if (line.find(mark) != std::string::npos) {
                faults.push_back(line);
                break;
            }
        }
    }
    return faults;
}

// ---- the run

class Run {
public:
    explicit Run(Plan plan)
        : plan_(std::move(plan)), game_(plan_.dataSet), random_(plan_.seed), drift_(kKeys[Random(plan_.seed ^ 0xD1F7u).Below(4)].name) {}

    // Plays the plan; false with Failure() set when a check failed.
    bool Play(const fs::path& logPath) {
        log_.Open(logPath);
        checks_.TraceTo([this](const std::string& line) { log_.Line(line); });
        log_.Line("# QX7 key monkey: replay with `make monkey REPLAY=" + logPath.string() + "`");
        log_.Line("seed " + std::to_string(plan_.seed));
        log_.Line("layout " + std::to_string(plan_.layout));
        log_.Line("cursor_memory " + std::to_string(plan_.cursorMemory));
        log_.Line("data_set " + plan_.dataSet);
        log_.Line("frames " + std::to_string(plan_.frames));
        if (!plan_.replay) log_.Line("# the seed walks most: " + drift_);
        if (!plan_.replay && plan_.head > 0) log_.Line(std::string("# the seed goes first to ") + kHeads[plan_.head].place);
        if (!game_.DataSetBuilt()) return Stop("no data set at " + game_.DataSet());
        if (!game_.HasDisplay()) return Stop("no private X server (Xvfb) could be started");
        checks_.ReadMessages(fs::path(game_.DataSet()) / "program");
        if (!WriteSave()) return Stop("the save of the run could not be written (tools/monkey_save.py)");
        game_.SetEnvironment("QX7_STATE_REPORT_EVERY", "1");
        game_.Start();
        if (!game_.WaitFor([](const Report& r) { return r.Number("frames") >= 1; }, kStartFrames))
            return Stop("no state report; the game's output:\n" + game_.Out() + game_.Err());
        checks_.Start(game_.ReadReport());
        const bool played = plan_.replay ? Replay() : (Begin() && Roam());
        if (played && game_.Running() && InMode(game_.ReadReport(), kModeMenus)) BackOut();
        End();
        return checks_.Failure().empty();
    }

    std::string Failure() const { return checks_.Failure(); }
    const Log& KeyLog() const { return log_; }
    const Checks& Checked() const { return checks_; }

private:
    // The save of the run: the data set's game on map 3 with the plan's settings.
    bool WriteSave() {
        const fs::path home = game_.DataHome() / "QX7";
        std::error_code error;
        fs::create_directories(home / "remote", error);
        const std::string tool = (fs::path(qx7_test::DataDir()).parent_path().parent_path() / "tools" / "monkey_save.py").string();
        const std::string command = std::string(qx7_test::Python()) + " '" + tool + "' '" + (home / "data").string() +
                                    "' --layout " + std::to_string(plan_.layout) + " --cursor-memory " +
                                    std::to_string(plan_.cursorMemory);
        if (std::system(command.c_str()) != 0) return false;
        fs::copy_file(home / "data", home / "remote" / "data", fs::copy_options::overwrite_existing, error);
        return !error;
    }

    long Frame() {
        const long frame = game_.ReadReport().Number("frames");
        if (frame >= 0) lastFrame_ = frame;
        return frame;
    }

    // Waits `n` frames with the checks on every report; false when a check failed or the
    // game stopped.
    bool Wait(long n) {
        const long target = Frame() + n;
        const bool reached =
            game_.WaitFor([&](const Report& r) { return !checks_.Observe(r) || r.Number("frames") >= target; }, n + 30);
        return Alive() && checks_.Failure().empty() && reached;
    }
    // Waits until `done` holds or `n` frames pass, with the checks; answers whether it held.
    bool WaitUntil(const std::function<bool(const Report&)>& done, long n) {
        bool held = false;
        game_.WaitFor([&](const Report& r) { return !checks_.Observe(r) || (held = done(r)); }, n);
        return held && Alive() && checks_.Failure().empty();
    }
    // Whether the program runs. One that ended with exit code 0 was quit by the player (the
    // title menu's Quit): not a failure, the run starts it again (quit_); any other end fails.
    bool Alive() {
        if (game_.Running()) return true;
        const int code = game_.Quit();
        if (code == 0 && checks_.Failure().empty()) {
            quit_ = true;
            return false;
        }
        return checks_.Fail("the program ended (exit code " + std::to_string(code) + "); its standard error:\n" +
                                Tail(game_.Err(), 40),
                            game_.ReadReport());
    }
    // After the player quit: the faults of the ended run are taken, and the program starts
    // again on the same data home, its report every frame.
    bool StartAgain() {
        CollectFaults();
        log_.Line("restart");
        quit_ = false;
        game_.Restart();
        checks_.Restarted();
        if (!game_.WaitFor([](const Report& r) { return r.Number("frames") >= 1; }, kStartFrames))
            return Stop("no state report after the restart; the game's output:\n" + game_.Out() + game_.Err());
        checks_.Start(game_.ReadReport());
        return true;
    }
    // The fault lines of the program's standard error so far (of this start of it).
    void CollectFaults() {
        for (const std::string& line : FaultLines(game_)) faults_.push_back(line);
    }
    static std::string Tail(const std::string& text, size_t lines) {
        size_t at = text.size();
        for (size_t k = 0; k <= lines && at > 0 && at != std::string::npos; ++k) at = text.rfind('\n', at - 1);
        return at == std::string::npos ? text : text.substr(at + 1);
    }

    // A key goes down or up, logged with the frame the game saw it in (the first report that
    // shows it held, or let go); a replay sends it a frame before that.
    bool Send(const std::string& key, bool down) {
        checks_.KeySent(Frame());
        const bool seen = down ? game_.HoldKey(key) : game_.ReleaseKey(key);
        const long frame = Frame();
        log_.Line(std::to_string(frame) + (down ? " down " : " up ") + key + (seen ? "" : " (not seen)"));
        checks_.KeySent(frame);
        return Alive();
    }
    bool Press(const std::string& key, long hold = 0) {
        if (!Send(key, true)) return false;
        if (hold > 0 && !Wait(hold)) return false;
        return Send(key, false);
    }
    // Presses `key` until `done` holds, `tries` presses at most, each given `frames`.
    bool PressUntil(const std::string& key, const std::function<bool(const Report&)>& done, long frames, int tries) {
        for (int i = 0; i < tries; ++i) {
            if (done(game_.ReadReport())) return true;
            if (!Press(key) || !checks_.Failure().empty()) return false;
            if (WaitUntil(done, frames)) return true;
            if (!checks_.Failure().empty()) return false;
        }
        return done(game_.ReadReport());
    }

    // The start: past the start logo and the title scene to the title menu, where the
    // load entry takes the run's save (its file, then Yes) on to the field. A data set
    // whose new game sets up what the run is to reach (any but "title") starts a new game
    // instead, past its opening scene, and the seed's settings are chosen on the
    // configuration sheet (ChooseSettings).
    bool Begin() {
        const bool load = plan_.dataSet == "title";
        log_.Line(load ? "# the start: the title menu's load entry takes the run's save"
                       : "# the start: a new game from the title menu");
        if (!WaitUntil([](const Report& r) { return InMode(r, kModeTitleDemo); }, kStartFrames))
            return Stop("the title scene did not come up");
        if (!PressUntil("Return", [](const Report& r) { return InMode(r, kModeMenus); }, 120, 5))
            return Stop("the title menu did not open");
        // The title menu takes no key in the first 32 frames of its loop.
        if (!WaitUntil([](const Report& r) { return r.ModeFrames(kModeMenus) >= 60; }, kStartFrames))
            return Stop("the title menu did not wait for the keys");
        const auto onTheField = [](const Report& r) {
            return InMode(r, kModeField) && r.Number("map") == 3 && Value(r, "event") == "FA0000";
        };
        // The title menu remembers the entry it was left on (after a quit, Quit itself): the
        // cursor goes to its first entry (New Game, or Continue over a quicksave) or the load
        // entry (1) first.
        const long entry = load ? 1 : 0;
        if (!PressUntil(load ? "Down" : "Up", [entry](const Report& r) { return Keys(r).cursor == entry; }, 20, 6))
            return Stop("the title menu's cursor did not reach its entry " + std::to_string(entry));
        if (load) {
            // Over a quicksave entry 1 is New Game (Continue comes first): the player plays
            // the new game, which begins on the same field after its opening.
            const auto opening = [](const Report& r) { return InMode(r, kModeOpening); };
            if (!PressUntil("Return", [&](const Report& r) { return onTheField(r) || opening(r); }, 30, 8))
                return Stop("the load did not reach the field");
            if (opening(game_.ReadReport()) &&
                !PressUntil("Return", [](const Report& r) { return !InMode(r, kModeOpening); }, 120, 10))
                return Stop("no opening scene to skip");
            if (!WaitUntil(onTheField, kStartFrames)) return Stop("the load did not reach the field");
            return Wait(30);
        }
        // With a quicksave (the field saves one by itself, so after a quit there is one) the
        // title menu's first entry is Continue, whose question (asked from the title choice's
        // script, event FA000C) resumes the quicksave: the player takes it, and the run goes
        // on from the field it leads to. New Game over a quicksave asks first too, from the
        // title's own script: its first answer, Yes, goes on to the new game.
        const auto opening = [](const Report& r) { return InMode(r, kModeOpening); };
        const auto question = [](const Report& r) { return InMode(r, kModeMenus) && Shows(r, "Common_Field_win_cleardata"); };
        if (!PressUntil("Return", [&](const Report& r) { return opening(r) || question(r); }, 240, 5))
            return Stop("the title menu did not start a new game");
        if (question(game_.ReadReport())) {
            const bool resume = Value(game_.ReadReport(), "event") == "FA000C";
            log_.Line(resume ? "# Continue: Yes resumes the quicksave" : "# New Game over the quicksave: Yes to its question");
            if (!Wait(30) || !PressUntil("Up", [](const Report& r) { return Keys(r).cursor == 0; }, 20, 4))
                return Stop("the question after the title menu did not take the keys");
            if (resume) {
                if (!PressUntil("Return", [](const Report& r) { return InMode(r, kModeField); }, 240, 3))
                    return Stop("Continue did not resume the quicksave on the field");
                return Wait(30);
            }
            if (!PressUntil("Return", opening, 240, 3))
                return Stop("the question before a new game over the quicksave did not start it");
        }
        if (!WaitUntil(opening, kStartFrames) ||
            !PressUntil("Return", [](const Report& r) { return !InMode(r, kModeOpening); }, 120, 10))
            return Stop("no opening scene to skip");
        if (!WaitUntil(onTheField, kStartFrames)) return Stop("the new game did not reach the field");
        return Wait(30) && ChooseSettings() && GoToHead();
    }

    // The walk to the plan's head (kHeads), step by step: each arrow given the frames of a
    // step (or of a change of map), then the confirm that talks to what stands in front. A
    // walk that goes astray is no fault of the program's: the seed's keys go on from there.
    bool GoToHead() {
        const Head& head = kHeads[plan_.head];
        if (*head.keys == '\0') return true;
        log_.Line(std::string("# heading for ") + head.place);
        std::istringstream keys(head.keys);
        for (std::string key; keys >> key;) {
            if (key.rfind("face:", 0) == 0) {
                if (!Press(key.substr(5), 2) || !Wait(10)) return false;
                continue;
            }
            if (key == "Return") {
                // The field, too, reads the confirm that talks only when held a few frames.
                if (!Press(key, 8) || !Wait(90)) return false;
                continue;
            }
            // The field turns the leader for an arrow held a frame or two and walks one step
            // for an arrow held a few frames; held on, the walk goes on to the next tile.
            const Report before = game_.ReadReport();
            const auto moved = [&before](const Report& r) {
                return r.LeaderTile() != before.LeaderTile() || r.Number("map") != before.Number("map") ||
                       !InMode(r, kModeField);
            };
            // An arrow held while the field still settles (a new map's first frames) is lost:
            // it is held once more.
            bool stepped = false;
            for (int attempt = 0; attempt < 2 && !stepped; ++attempt) {
                if (!Press(key, 8)) return false;
                stepped = WaitUntil(moved, 60);
                if (!checks_.Failure().empty()) return false;
            }
            if (!Alive() || !Wait(6)) return false;
        }
        const Report there = game_.ReadReport();
        const auto tile = there.LeaderTile();
        log_.Line("# at map " + std::to_string(there.Number("map")) + " tile " + std::to_string(tile.first) + " " +
                  std::to_string(tile.second) + ", screens " + Value(there, "shown_screens"));
        return true;
    }

    // The seed's settings chosen as a player chooses them after a new game: the main menu's
    // Config command, then on the configuration sheet the Battle Window row (row 6: Default,
    // Tab (Left), Tab (Right)) and the Cursor Position row (row 9: Reset, Remember), each
    // stepped with Right from its default (0 and 1) to the seed's value, and the back key out
    // to the field. The game then plays with them ("options" of the report).
    bool ChooseSettings() {
        constexpr int kConfigCommand = 8, kBattleWindowRow = 6, kCursorPositionRow = 9;
        const auto cursorOn = [](long group, long entry) {
            return [group, entry](const Report& r) { return Keys(r).group == group && Keys(r).cursor == entry; };
        };
        const auto sheet = [](const Report& r) { return Shows(r, "FieldMenu_Config") && Keys(r).group == 0; };
        if (!PressUntil("Escape", [](const Report& r) { return Shows(r, "FieldMenu_Top") && Keys(r).group == 0; }, 120, 5) ||
            !PressUntil("Down", cursorOn(0, kConfigCommand), 20, 12) || !PressUntil("Return", sheet, 120, 5))
            return Stop("the main menu's Config command did not open the configuration sheet");
        // The first key on the sheet only wakes its cursor.
        if (!Press("Down") || !Wait(12)) return false;
        const auto set = [&](int row, int steps) {
            if (steps == 0) return true;
            if (!PressUntil(steps > 0 || row > Keys(game_.ReadReport()).cursor ? "Down" : "Up", cursorOn(0, row), 20, 12))
                return false;
            for (int i = 0; i < steps; ++i)
                if (!Press("Right") || !Wait(12)) return false;
            return true;
        };
        if (!set(kBattleWindowRow, plan_.layout) || !set(kCursorPositionRow, plan_.cursorMemory == 1 ? 0 : 1))
            return Stop("the configuration sheet did not take the seed's settings");
        const auto settled = [this](const Report& r) {
            return OutOfTheMenus(r) && Value(r, "options") == std::to_string(plan_.layout) + " " + std::to_string(plan_.cursorMemory);
        };
        if (!BackOut()) return false;
        if (!WaitUntil(settled, 120)) return Stop("the game did not play with the seed's settings after the configuration sheet");
        return Wait(30);
    }

    // The seed's keys until the plan's frames have passed. A player who quits the program
    // (the title menu's Quit) starts it again and goes on from the start.
    bool Roam() {
        log_.Line("# the seed's keys");
        long left = plan_.frames;
        while (left > 0) {
            const long from = Frame();
            const bool ok = Action();
            if (!ok && !quit_) return false;
            left -= std::max(0L, (quit_ ? lastFrame_ : Frame()) - from);
            if (quit_ && (!StartAgain() || !Begin())) return false;
        }
        return true;
    }
    // One action of the restless player, and a short breath after it.
    bool Action() {
        const int r = random_.Below(100);
        bool ok = true;
        if (r < 40) {
            ok = Press(PickKey(random_));
        } else if (r < 62) {
            // A held key: mostly an arrow (a walk, a cursor running on by itself), half of
            // those the seed's favourite direction, so that walks lead somewhere.
            const int kind = random_.Below(8);
            const std::string key = kind < 3 ? drift_ : kind < 6 ? kKeys[random_.Below(4)].name : PickKey(random_);
            ok = Press(key, random_.Between(15, 120));
        } else if (r < 75) {
            const int n = random_.Between(2, 6);
            for (int i = 0; i < n && ok; ++i) ok = Press(PickKey(random_)) && Wait(random_.Between(0, 3));
        } else if (r < 95) {
            ok = Wait(random_.Below(20) == 0 ? random_.Between(120, 240) : random_.Between(10, 90));
        } else {
            ok = InMode(game_.ReadReport(), kModeMenus) ? BackOut() : Press(kBackKey);
        }
        return ok && Wait(random_.Between(2, 12));
    }

    // The keys of a log, each sent so that the game sees it as many frames after the key
    // before as the log gives, as near as the X server's and the game's timing allow.
    bool Replay() {
        // Each key keeps its distance in frames from the key before: the lengths of holds
        // and pauses are what decides how far a walk goes and what a menu takes.
        long previousLogged = -1, previousSeen = -1;
        for (const KeyEvent& e : plan_.keys) {
            if (e.key.empty()) {
                // The player quit here: the program should end by itself on the keys before;
                // when the replay's timing missed the quit it is closed as the player did.
                if (!quit_) {
                    WaitUntil([](const Report&) { return false; }, kSettleFrames * 4);
                    if (!quit_ && game_.Running()) quit_ = game_.Quit() == 0;
                }
                if (!quit_ && !checks_.Failure().empty()) return false;
                if (!StartAgain()) return false;
                previousLogged = previousSeen = -1;
                continue;
            }
            const long now = Frame();
            const long at = previousLogged >= 0 ? previousSeen + (e.frame - previousLogged) : e.frame;
            if (at - 1 > now && !Wait(at - 1 - now) && !quit_) return false;
            if (quit_) continue;
            if (!Send(e.key, e.down) && !quit_) return false;
            previousLogged = e.frame;
            previousSeen = lastFrame_;
        }
        return quit_ || Wait(kSettleFrames * 2);
    }

    // Back leads out: from the menus, the back key pressed at most kBackPresses times
    // reaches the field or the title.
    bool BackOut() {
        const Report before = game_.ReadReport();
        log_.Line("# back out of the menus from " + Value(before, "shown_screens"));
        for (int i = 0; i < kBackPresses; ++i) {
            if (OutOfTheMenus(game_.ReadReport())) return true;
            if (const std::string none = NoWayBack(game_.ReadReport()); !none.empty()) {
                log_.Line("# no way back from " + none);
                return true;
            }
            if (!Press(kBackKey)) return false;
            if (WaitUntil(OutOfTheMenus, kBackFrames)) return true;
            if (!checks_.Failure().empty()) return false;
        }
        if (OutOfTheMenus(game_.ReadReport())) return true;
        return checks_.Fail("back leads out: " + std::to_string(kBackPresses) + " presses of the back key from the screens " +
                                Value(before, "shown_screens") + " did not leave the menus",
                            game_.ReadReport());
    }

    // A stage of the start that did not come fails the run. What kept it may be a screen that
    // breaks a rule (the keys nowhere, a cursor off its page): the game rests under the checks
    // first, so that the rule broken is what the run reports.
    bool Stop(const std::string& why) {
        if (checks_.Failure().empty() && game_.Running()) {
            checks_.KeySent(Frame());
            Wait(kSettleFrames + kPageSettleFrames);
        }
        checks_.Fail(why, game_.ReadReport());
        return false;
    }

    // The run's end: what it reached, the program's quit and its standard error.
    void End() {
        const Report last = game_.ReadReport();
        if (game_.Running()) {
            const int code = game_.Quit();
            if (code != 0) checks_.Fail("the program quit with exit code " + std::to_string(code) + ":\n" + Tail(game_.Err(), 40), last);
        }
        CollectFaults();
        if (!faults_.empty()) {
            std::string text;
            for (const std::string& line : faults_) text += "  " + line + "\n";
            checks_.Fail("the program's standard error reports faults:\n" + text, last);
        }
        const std::string chosen = std::to_string(plan_.layout) + " " + std::to_string(plan_.cursorMemory);
        log_.Line("# the game played with the layout setting and cursor memory " + checks_.Options() +
                  (checks_.Options() == chosen ? " (the seed's)" : " (the seed chose " + chosen + ")"));
        for (const std::string& note : checks_.Notes()) log_.Line("# note: " + note);
        log_.Line("# reached (frames)");
        std::istringstream reached(checks_.ReachedText());
        for (std::string line; std::getline(reached, line);) log_.Line("# " + line);
        if (!checks_.Failure().empty()) {
            std::istringstream failure(checks_.Failure());
            for (std::string line; std::getline(failure, line);) log_.Line("# FAILED " + line);
        } else {
            log_.Line("# passed");
        }
    }

    Plan plan_;
    e2e::Game game_;
    Random random_;
    std::string drift_;  // the arrow the seed's player walks most
    Checks checks_;
    Log log_;
    bool quit_ = false;   // the player quit the program; it is started again
    long lastFrame_ = 0;  // the frame count of the last report read
    std::vector<std::string> faults_;
};

}  // namespace monkey
