/*
 * Carries the calls of translated code to the native screens, message window and text services,
 * and keeps the port's record of progress. Three lookup tables (album conditions, navigation
 * hints, message-progress pairs) start as built-in rows and can be replaced; a candidate is
 * checked in full before it is put in use, so the lookups index it without checking again.
 * Conditions build on one another: a hint condition may name an album row, whose codes test port
 * flags or event-flag bits in emulated memory. The message-window calls mostly forward to the
 * UiMes services. The countdown and the window values share g_state, which one call resets, while
 * registered tables and the decimal buffer outlive that reset.
 */
#include "bridges/ui_bridges.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bridges/port_bridges.h"
#include "common/hook.h"
#include "store/achievements.h"
#include "store/event_flags.h"
#include "store/param_record.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/text_tables.h"
#include "machine/wram.h"
#include "ui/mes_line_buffer.h"
#include "ui/mes_mgr.h"
#include "ui/ui_mgr.h"

namespace {

constexpr uint32_t kRootPriority = 0x800000;
constexpr uint32_t kCountdownPriority = 0x800232;
constexpr int kCountdownScreen = 22;
// Codes from this value on add nothing to the width in EmuMeasureText, but reading goes on past
// them.
constexpr uint32_t kMeasuredCodeLimit = 1507;
constexpr int kTileFlagCount = 2048;

// `request` is what was asked for and `shown` what was last applied; the two meet in
// EmuApplyCountdownRequest. `screen` is the object behind `handle`, so both have to be dropped
// together, as EmuCloseCountdown does. `screen` may be null even while the handle is positive.
struct Countdown {
    int handle = 0;
    cUiFlbBase* screen = nullptr;
    int request = 0;  // 1 show, -1 hide
    int shown = 0;    // -2 after opening
};

// The values last handed to the native window, which receives them separately through the
// UiMesWindow calls; changing a member here does not move or resize anything.
struct MessageWindow {
    int x = 0, y = 0;
    int width = 0, height = 0;
    int selectedText = -1;
};

// EmuResetUiBridgeState assigns a fresh State, so a member added here needs an initializer that
// gives its start-of-process value.
struct State {
    Countdown countdown;
    char countdownText[16] = "";
    int blowIconKeyMode = 0;
    MessageWindow window;
};

State g_state;
// Kept out of State on purpose of lifetime: clearing it would make the next EmuFormatDecimal
// allocate another 16 bytes from the arena.
uint32_t g_decimalBuffer = 0;  // 16 bytes of arena storage for EmuFormatDecimal

cMobileAdditionalParam& Param() { return *cMobileAdditionalParam::GetInstance(); }
// Callers pass the number in two forms: AlbumCodeHolds strips bit 15, EmuTestHintCondition leaves
// it on. This relies on the flag store taking both.
bool PortFlag(uint32_t flag) { return Param().Flags().TestEventFlag(flag) != 0; }
void SetPortFlag(uint32_t flag, bool on) { Param().Flags().SetEventFlag(flag, on); }

// Event flags live in emulated memory, not in the parameter record. Flag 702, for example, is byte
// 87 of the main array (702 >> 3) with mask 0x40 (702 & 7 = 6).
bool EventFlag(uint32_t n) {
    uint32_t address = 0, mask = 0;
    EmuGetEventFlagBit(n, &address, &mask);
    return (EmuMapRead8(address) & mask) != 0;
}

// A non-empty album condition code: bit 15 names a port progress flag, else an event
// flag (bit 14 selecting the port flag array).
bool AlbumCodeHolds(uint16_t code) {
    if (code & 0x8000) return PortFlag(code & 0x7FFFu);
    return EventFlag(code);
}

// Whether a code is empty or names a flag inside its store.
bool AlbumCodeNamesAFlag(uint16_t code) {
    // Zero passes because a row may leave slots empty. Bit 15 is tested before bit 14, and each
    // store has its own limit: 0x83FF (flag 1023) passes and 0x8400 is refused; 0x407F (flag 127)
    // passes and 0x4080 is refused.
    if (code == 0) return true;
    if (code & 0x8000) return (code & 0x7FFFu) < static_cast<uint32_t>(kPortFlagCount);
    if (code & 0x4000) return (code & 0xBFFFu) < kEvtPortFlagCount;
    return code < kEvtMainFlagCount;
}

// The registered album condition table; null: the rows known here.
const EmuAlbumRow* g_albumRows = nullptr;

// Does not check the row; the caller must keep it within 0 to kEmuAlbumRowCount - 1.
const EmuAlbumRow& AlbumRow(int row) { return g_albumRows ? g_albumRows[row] : kEmuAlbumRows[row]; }

// A hint condition: -1, or a code (bit 31 negating) naming a progress flag below 0x80B0, an
// album row, or event flag 702 or 134.
bool HintCodeNamesSomething(int32_t code) {
    // Has to come before the mask: -1 without its top bit is 0x7FFFFFFF, which the tests below
    // would refuse.
    if (code == kEmuNoCondition) return true;
    const uint32_t n = static_cast<uint32_t>(code) & 0x7FFFFFFFu;
    // These two stand for event flags 702 and 134 in EmuTestHintCondition. They are taken out
    // first because their low bits would otherwise read as progress flags 176 and 177.
    if (n == 0x80B0 || n == 0x80B1) return true;
    if (n & 0x8000) return n < 0x80B0 && (n & 0x7FFFu) < static_cast<uint32_t>(kPortFlagCount);
    return n < static_cast<uint32_t>(kEmuAlbumRowCount);
}

// The pointer comparison also makes two null labels equal; a null and a non-null label differ.
bool SameLabel(const char* a, const char* b) { return a == b || (a && b && std::strcmp(a, b) == 0); }

// The registered navigation hints, with their own copies of the labels; empty: the rows
// known here.
struct HintTable {
    // The label pointers in `rows` point into these strings. Adding or changing a label after the
    // pointers are taken, or copying the whole struct, would leave rows pointing at the wrong
    // storage.
    std::vector<std::string> labels;
    std::vector<EmuNavigationHint> rows;
};
HintTable g_hints;

const EmuNavigationHint* HintRows() { return g_hints.rows.empty() ? kEmuNavigationHints.data() : g_hints.rows.data(); }

// The registered message-progress pairs; empty: the pair known here.
std::vector<EmuMessageProgress> g_progress;

const EmuMessageProgress* ProgressPairs() { return g_progress.empty() ? kEmuMessageProgress : g_progress.data(); }

bool NamesAProgressFlag(int32_t flag) { return flag >= 0x8000 && flag < 0x8000 + kPortFlagCount; }

// Zero and negative handles give null. The cast itself is unchecked, so T must match the class the
// screen was created as.
template <typename T>
T* ScreenObject(int handle) {
    return handle > 0 ? static_cast<T*>(UiGetScreen(handle)) : nullptr;
}

// The time of the countdown's screen, filled by the battle screens at start-up.
constinit Hook<void(cUiFlbBase* screen, int visible)> g_countdownTime{"EmuSetCountdownTimeVisibility"};
const HookList kCountdownTimeHook{g_countdownTime};

void SetCountdownTimeVisible(cUiFlbBase* screen, int visible) { g_countdownTime(screen, visible); }

// The language the text services read text table 0 in.
int TextLanguage() { return EmuCurrentTextLanguage(); }

}  // namespace

// Nothing is stored until all checks have passed, so a refusal leaves the table in use alone. The
// rows are not copied: codes the caller changes after registration are no longer checked.
int EmuSetAlbumConditionTable(const EmuAlbumRow* rows, uint32_t count) {
    if (rows == nullptr) {
        g_albumRows = nullptr;
        return 1;
    }
    if (count != static_cast<uint32_t>(kEmuAlbumRowCount)) {
        std::fprintf(stderr, "[emu] album condition table of %u rows refused (%d expected)\n", count, kEmuAlbumRowCount);
        return 0;
    }
    for (uint32_t row = 0; row < count; ++row) {
        for (uint16_t code : rows[row].codes) {
            if (!AlbumCodeNamesAFlag(code)) {
                std::fprintf(stderr, "[emu] album condition table refused: row %u holds code 0x%04X, which names no flag\n",
                             row, code);
                return 0;
            }
        }
    }
    // Compares codes alone; a label that differs from the known row's is accepted.
    for (int row : {0, kEmuAlbumRowCount - 1}) {
        if (std::memcmp(rows[row].codes, kEmuAlbumRows[row].codes, sizeof rows[row].codes) != 0) {
            std::fprintf(stderr, "[emu] album condition table refused: its row %d differs from the known one\n", row);
            return 0;
        }
    }
    g_albumRows = rows;
    return 1;
}

int EmuSetNavigationHintTable(const EmuNavigationHint* rows, uint32_t count) {
    if (rows == nullptr) {
        g_hints = HintTable{};
        return 1;
    }
    if (count != static_cast<uint32_t>(kEmuNavigationHintCount)) {
        std::fprintf(stderr, "[emu] navigation hint table of %u rows refused (%d expected)\n", count,
                     kEmuNavigationHintCount);
        return 0;
    }
    for (uint32_t row = 0; row < count; ++row) {
        const EmuNavigationHint& h = rows[row];
        for (int32_t code : {h.start, h.end, h.gate}) {
            if (!HintCodeNamesSomething(code)) {
                std::fprintf(stderr, "[emu] navigation hint table refused: row %u holds condition 0x%08X, naming nothing\n",
                             row, static_cast<uint32_t>(code));
                return 0;
            }
        }
        if (h.placeX < 0 || h.placeX > 0xFFFF || h.placeY < 0 || h.placeY > 0xFFFF) {
            std::fprintf(stderr, "[emu] navigation hint table refused: row %u places its hint at (%d, %d)\n", row,
                         h.placeX, h.placeY);
            return 0;
        }
    }
    // Label text and conditions must match here; the place on the map may differ.
    for (int row : {0, 129}) {
        const EmuNavigationHint& h = rows[row];
        const EmuNavigationHint& known = kEmuNavigationHints[size_t(row)];
        if (!SameLabel(h.label, known.label) || h.start != known.start || h.end != known.end || h.gate != known.gate) {
            std::fprintf(stderr, "[emu] navigation hint table refused: its row %d differs from the known one\n", row);
            return 0;
        }
    }
    if (rows[count - 1].label != nullptr) {
        std::fprintf(stderr, "[emu] navigation hint table refused: its last row has a label\n");
        return 0;
    }
    // Built aside and moved in at the end. All labels are stored before the first c_str() is
    // taken, because a growing vector would move its strings and short ones keep their characters
    // inside the string object.
    HintTable next;
    next.labels.reserve(count);
    for (uint32_t row = 0; row < count; ++row) next.labels.emplace_back(rows[row].label ? rows[row].label : "");
    next.rows.assign(rows, rows + count);
    // A null label stays null instead of becoming an empty string, since EmuSelectNavigationHint
    // takes null as the mark of an unused row.
    for (uint32_t row = 0; row < count; ++row)
        next.rows[row].label = rows[row].label ? next.labels[row].c_str() : nullptr;
    g_hints = std::move(next);  // the strings keep their places: the vector's storage moves whole
    return 1;
}

int EmuSetMessageProgressTable(const EmuMessageProgress* pairs, uint32_t count) {
    if (pairs == nullptr) {
        g_progress.clear();
        return 1;
    }
    if (count != static_cast<uint32_t>(kEmuMessageProgressCount)) {
        std::fprintf(stderr, "[emu] message progress table of %u pairs refused (%d expected)\n", count,
                     kEmuMessageProgressCount);
        return 0;
    }
    // The last pair is left out here and checked below. An early -1 is refused because it would
    // end the scan in EmuMarkProgressForMessage before the pairs after it.
    for (uint32_t i = 0; i + 1 < count; ++i) {
        const EmuMessageProgress& p = pairs[i];
        if (p.messageId < 0 || p.messageId > 0xFFFF || !NamesAProgressFlag(p.flag)) {
            std::fprintf(stderr, "[emu] message progress table refused: pair %u is {%d, 0x%X}\n", i, p.messageId,
                         static_cast<uint32_t>(p.flag));
            return 0;
        }
    }
    // The scan has no count and stops at this id alone, so a table without it would be read past
    // its end.
    if (pairs[count - 1].messageId != -1) {
        std::fprintf(stderr, "[emu] message progress table refused: its last pair does not end it (-1)\n");
        return 0;
    }
    if (pairs[0].messageId != kEmuMessageProgress[0].messageId || pairs[0].flag != kEmuMessageProgress[0].flag) {
        std::fprintf(stderr, "[emu] message progress table refused: its first pair differs from the known one\n");
        return 0;
    }
    g_progress.assign(pairs, pairs + count);
    return 1;
}

// The row and its label belong to the table in use; registering another table, or going back to
// the built-in rows, invalidates pointers into a registered one.
const EmuNavigationHint* EmuNavigationHintRow(int index) {
    return index >= 0 && index < kEmuNavigationHintCount ? &HintRows()[index] : nullptr;
}

const char* EmuGetCountdownText() { return g_state.countdownText; }

void EmuSetCountdownTimeVisibility(EmuCountdownTimeFn show) { g_countdownTime = show; }

// Forgets the countdown's handle without destroying its screen, so a screen still open has to be
// closed with EmuCloseCountdown first.
void EmuResetUiBridgeState() { g_state = State{}; }

extern "C" {

// ---- screens -------------------------------------------------------------------------------------

static int OpenScreen(int id) { return UiCreateScreen(id, -1, nullptr, kRootPriority); }

// Turns the manager's 0 for success into 1, and any other answer into 0.
static int CloseScreen(int handle) { return UiDestroyScreen(handle) == 0 ? 1 : 0; }

// ---- countdown ------------------------------------------------------------------------------------

void EmuShowCountdown(int frames) {
    // Counts 60 frames a second and drops the rest: 5430 frames give 1 minute and 90 % 60 = 30
    // seconds, "01:30". Minutes are not wrapped, so 360000 frames read "100:00".
    std::snprintf(g_state.countdownText, sizeof g_state.countdownText, "%02d:%02d", frames / 3600, frames / 60 % 60);
    Countdown& c = g_state.countdown;
    // With the screen already open, a further call just renews the text and the request. After a
    // failed creation the handle stays 0 and the next call tries again.
    if (c.handle <= 0) {
        const int handle = UiCreateScreen(kCountdownScreen, -1, nullptr, kCountdownPriority);
        if (handle > 0) {
            c.handle = handle;
            c.screen = ScreenObject<cUiFlbBase>(handle);
            // The time starts hidden and appears when EmuApplyCountdownRequest next runs.
            if (c.screen) SetCountdownTimeVisible(c.screen, -1);
            c.shown = -2;
        }
    }
    c.request = 1;
}

// The request is not cleared after use, so each call sets the same visibility again until the
// request changes or the countdown is closed.
void EmuApplyCountdownRequest() {
    Countdown& c = g_state.countdown;
    if (c.handle <= 0 || (c.request != 1 && c.request != -1)) return;
    c.shown = c.request;
    if (c.screen) SetCountdownTimeVisible(c.screen, c.request);
}

// Clears a waiting request even when no screen is open; the formatted text stays.
void EmuCloseCountdown() {
    Countdown& c = g_state.countdown;
    if (c.handle > 0) UiDestroyScreen(c.handle);
    c = Countdown{};
}

// ---- the blow icon's key mode, the name plate's progress flags -----------------------------------

// The key mode is a plain word of the world-map code; closing the icon clears it.
void EmuSetBlowIconKeyMode(int mode) { g_state.blowIconKeyMode = mode; }
int EmuGetBlowIconKeyMode() { return g_state.blowIconKeyMode; }

void EmuMarkProgressForNamePlate(int messageId) {
    switch (messageId) {
    case 5499: SetPortFlag(0x8073, true); break;
    case 5503:
        SetPortFlag(0x8075, true);
        SetPortFlag(0x8073, true);
        break;
    case 5510:
        // Anything but 0 sets the flag: 1 when all codes of row 86 hold, but also -1 when the row
        // has no codes.
        if (EmuEvalAlbumEntryConditions(86) != 0) SetPortFlag(0x80AE, true);
        break;
    case 5517: SetPortFlag(0x8076, true); break;
    case 5522:
        SetPortFlag(0x8078, true);
        SetPortFlag(0x8082, false);
        break;
    case 5523: SetPortFlag(0x80AF, true); break;
    case 5536: SetPortFlag(0x8079, true); break;
    case 5543: SetPortFlag(0x809B, true); break;
    default: break;
    }
}

// ---- progress flags, album and hints --------------------------------------------------------------

void EmuSetProgressFlag(int flag, int on) { SetPortFlag(static_cast<uint32_t>(flag), on != 0); }

// Bit 14 picks the array and is removed before the division by 8. For 0x4013, k is 19, so the
// result is byte 2 of the port array with mask 0x08. The number is not checked against the array's
// size.
void EmuGetEventFlagBit(uint32_t n, uint32_t* byteAddress, uint32_t* mask) {
    uint32_t address;
    if (n & 0x4000) {
        const uint32_t k = n & 0xBFFF;
        address = kEmuPortFlagArray + (k >> 3);
    } else {
        address = kEmuEventFlags + (n >> 3);
    }
    if (byteAddress) *byteAddress = address;
    if (mask) *mask = 1u << (n & 7);
}

// The codes are joined by AND and empty slots are skipped. With {0x8005, 0, 300, 0} the answer is
// 1 when port flag 5 and event flag 300 are both set. The separate -1 lets callers tell a row
// without codes from one that holds.
int EmuEvalAlbumEntryConditions(int row) {
    if (row < 0 || row >= kEmuAlbumRowCount) return -1;
    bool any = false;
    for (uint16_t code : AlbumRow(row).codes) {
        if (code == 0) continue;
        any = true;
        if (!AlbumCodeHolds(code)) return 0;
    }
    return any ? 1 : -1;
}

// Bit 31 inverts the result, and comparing `negate` with the test does the inversion: 0x80008073
// holds while progress flag 0x8073 is clear. An album row without codes counts as not holding, so
// its negated form holds.
int EmuTestHintCondition(int32_t code) {
    const uint32_t n = static_cast<uint32_t>(code) & 0x7FFFFFFFu;
    const bool negate = (static_cast<uint32_t>(code) & 0x80000000u) != 0;
    if (n < 0x80B0) {
        const bool holds = (n & 0x8000) ? PortFlag(n) : EmuEvalAlbumEntryConditions(static_cast<int>(n)) == 1;
        return negate != holds;
    }
    if (n == 0x80B0) return negate != EventFlag(702);
    if (n == 0x80B1) return negate != EventFlag(134);
    // Codes above 0x80B1 never hold, and hold when negated. kEmuNoCondition lands here and answers
    // 1, which is why callers compare with it before asking.
    return negate;
}

// Scans from the last row to the first, so the highest row whose start condition holds decides.
// The index answered is 0 both when row 0 was chosen and when no row matched.
const char* EmuSelectNavigationHint(int* index) {
    const char* label = nullptr;
    int ended = 0;
    for (int row = kEmuNavigationHintCount - 1; row >= 0; --row) {
        const EmuNavigationHint& h = HintRows()[row];
        if (!h.label) continue;
        // A labelled row without a start condition stops the scan with no label; lower rows are
        // not looked at.
        if (h.start == kEmuNoCondition) {
            ended = row;
            break;
        }
        // The gate works as a block: while it holds, the row is passed over and the scan goes on
        // below it.
        if (h.gate != kEmuNoCondition && EmuTestHintCondition(h.gate)) continue;
        if (EmuTestHintCondition(h.start)) {
            ended = row;
            // When the end condition holds too, the hint is over and the answer is null. The scan
            // still stops, so an older hint does not come back.
            if (h.end == kEmuNoCondition || !EmuTestHintCondition(h.end)) label = h.label;
            break;
        }
    }
    if (index) *index = ended;
    return label;
}

// Applies the table first and the fixed cases second, so for an id found in both, a flag cleared
// below wins over the table setting it. The table scan stops at the first match, and a later pair
// with the same id has no effect.
void EmuMarkProgressForMessage(int messageId) {
    for (const EmuMessageProgress* p = ProgressPairs(); p->messageId != -1; ++p) {
        if (p->messageId == messageId) {
            SetPortFlag(static_cast<uint32_t>(p->flag), true);
            break;
        }
    }
    switch (messageId) {
    case 1212:
    case 1217:
        SetPortFlag(0x8081, true);
        SetPortFlag(0x8078, false);
        SetPortFlag(0x8080, false);
        SetPortFlag(0x80A7, false);
        break;
    case 1255:
    case 1256:
    case 1257: SetPortFlag(0x8081, false); break;
    case 1264:
        SetPortFlag(0x8082, true);
        SetPortFlag(0x8098, false);
        SetPortFlag(0x803C, false);
        SetPortFlag(0x8097, false);
        break;
    case 147: SetPortFlag(0x8006, true); break;
    case 4191: SetPortFlag(0x802B, true); break;
    case 2119: SetPortFlag(0x8089, true); break;
    default: break;
    }
    // Runs for all ids, including those that matched nothing above.
    AppAchievementOnEvent(messageId);
}

void EmuMarkProgressForChoice(int messageId, int choice) {
    // Only the first choice, number 0, changes progress.
    if (choice != 0) return;
    switch (messageId) {
    case 979: SetPortFlag(0x807F, true); break;
    case 980:
        SetPortFlag(0x807E, true);
        SetPortFlag(0x807F, false);
        break;
    case 1797: SetPortFlag(0x8085, true); break;
    case 1798: SetPortFlag(0x8085, false); break;
    default: break;
    }
}

void EmuMarkProgressForMap() {
    const uint16_t map = wram::kFieldMapNumber.Get();
    const uint8_t x = wram::kDestinationTileX.Get();
    const uint8_t y = wram::kDestinationTileY.Get();
    if (map == 187 && x == 24 && y == 11) SetPortFlag(0x8077, true);
    // Compares with 1 because a row without codes answers -1, which must not set the flag.
    if (map == 20 && x == 38 && y == 61 && EmuEvalAlbumEntryConditions(51) == 1) SetPortFlag(0x80AC, true);
}

// ---- message window and text -------------------------------------------------------------------------

void EmuResetMessageWindow() { UiMesLineBufferInit(); }

// parameter1 is the VRAM tile area of the text, which the native window does not draw into;
// the window's map goes to parameter2, its entries counting from the option value.
void EmuOpenMessage(int id, int parameter1, int parameter2, int flag, int option) {
    (void)parameter1;
    UiMesWindowOpen(id, static_cast<uint32_t>(parameter2), option, flag != 0);
}

int EmuUpdateMessageWindow() { return UiMesWindowUpdate(0); }

void EmuClearMessageFlags() { UiMesWindowClearFlags(); }

int EmuGetMessageWindowState() { return UiMesWindowGetState(); }

void EmuSetMessageWindowPos(int x, int y) {
    g_state.window.x = x;
    g_state.window.y = y;
    UiMesWindowSetOrigin(x, y);
}

void EmuSetMessageWindowSize(int width, int height) {
    g_state.window.width = width;
    g_state.window.height = height;
    UiMesWindowSetSize(width, height);
}

void EmuCloseMessageWindow() { UiMesWindowClose(); }

// Moves both the window and the shared text reader to string n, so that text read through the
// reader belongs to the message shown.
void EmuSelectMessageText(int n) {
    g_state.window.selectedText = n;
    UiMesWindowSetMessage(n);
    EmuMessageTextReader().Select(n, TextLanguage());
}

int EmuMeasureText(int n) {
    // A reader of its own, so that measuring does not move the one EmuSelectMessageText has
    // placed.
    TextTableReader reader;
    const EmuTextTableBlob table = EmuTextTableData(0);
    reader.Bind(table.data, table.size);
    if (reader.Select(n, TextLanguage()) == 0) return 0;
    const GlyphFont& font = EmuGlyphFont(0);
    const uint32_t terminator = font.GetSpecialCode(0);
    int width = 0;
    for (;;) {
        // Asked before reading: once the reader has run out, the code fetched next is dropped and
        // the loop ends, even for a string without a terminator.
        const bool last = reader.Exhausted();
        const uint32_t c = reader.NextChar(true);
        if (c == terminator || last) break;
        if (c < kMeasuredCodeLimit) width += font.GetGlyphWidth(c);
    }
    return width;
}

uint32_t EmuDrawCodes(uint32_t codes, int* x, int y, int font) {
    const GlyphFont& f = EmuGlyphFont(font);
    uint8_t* tiles = EmuMemory::WorkRam() + (kEmuGlyphTileBuffer - kEmuWorkRamBase);
    const uint32_t terminator = f.GetSpecialCode(0);
    int pen = x ? *x : 0;
    // The codes are read no further than the region (or arena storage) they start in.
    uint8_t* host = nullptr;
    const uint32_t span = EmuSpan(codes, &host);
    // Needs both bytes of a code inside the span. If the address has no host memory, nothing is
    // drawn and *x keeps its value; the buffer's address is answered all the same.
    for (uint32_t at = 0; host && at + 2 <= span; at += 2) {
        const uint32_t code = uint32_t{host[at]} | uint32_t{host[at + 1]} << 8;
        if (code == terminator) break;
        pen += f.DrawGlyph(tiles, kEmuGlyphTileBufferBytes, kEmuGlyphTilesPerRow, code, pen, y, 0);
    }
    if (x) *x = pen;
    return kEmuGlyphTileBuffer;
}

int EmuGetFontSpaceCode() { return EmuGlyphFont(0).GetSpecialCode(32); }

const char* EmuGetMessageLine(int n) { return UiMesLineBufferGet(n); }
int EmuGetMessageLineOffset() { return UiMesLineOffset(); }

const uint8_t* EmuGetMessagePage(int n) { return UiMesPageRecordGet(n, nullptr); }

// Byte 0 is the lowest: bytes 1, 2, 3, 4 give 0x04030201. A record of four zeros also answers 0,
// so use EmuGetMessagePageCount to tell it from a missing one.
uint32_t EmuGetMessagePageInfo(int n) {
    const uint8_t* r = UiMesPageRecordGet(n, nullptr);
    return r ? uint32_t{r[0]} | uint32_t{r[1]} << 8 | uint32_t{r[2]} << 16 | uint32_t{r[3]} << 24 : 0;
}

int EmuGetMessagePageCount() {
    int count = 0;
    UiMesPageRecordGet(0, &count);
    return count;
}

int EmuGetMessageLineCount() { return UiMesWindowGetLineCount(); }
int EmuQueryMessageLine(int n) { return UiMesLineAttribute(n); }

// One buffer serves all calls, so a result has to be used or copied before the next call. The sign
// is dropped: -42 gives "0000000042".
uint32_t EmuFormatDecimal(int32_t v) {
    if (g_decimalBuffer == 0) g_decimalBuffer = EmuArenaAlloc(16);
    uint8_t* out = EmuHostPtr(g_decimalBuffer);
    if (!out) return 0;
    // Widened before negating, because the magnitude of -2147483648 does not fit in 32 bits.
    const long long magnitude = v < 0 ? -static_cast<long long>(v) : v;
    std::memset(out, 0, 16);
    std::snprintf(reinterpret_cast<char*>(out), 16, "%010lld", magnitude);
    return g_decimalBuffer;
}

uint32_t EmuGetBattleRecord5(int n) { return EmuGetWorkAreaRecord(static_cast<uint32_t>(n)); }

void EmuClearPortWorkArea() {
    if (uint8_t* area = EmuHostPtr(EmuGetWorkArea())) std::memset(area, 0, kEmuWorkAreaSize);
}

// Moves bit 15 of each tile word to its flag byte, then sets the bit in the word: 0x0123 gives
// byte 0 and word 0x8123, while 0x8123 gives byte 1 and stays. A second run over the same words
// would find the bit set everywhere and turn all flag bytes to 1.
void EmuMarkTileFlags() {
    for (int i = 0; i < kTileFlagCount; ++i) {
        const uint32_t word = wram::kQuadrantTileTables + 2u * static_cast<uint32_t>(i);
        const uint16_t v = EmuMapRead16(word);
        EmuMapWrite8(wram::kTileFlagBytes + static_cast<uint32_t>(i), v >> 15);
        EmuMapWrite16(word, v | 0x8000u);
    }
}

}  // extern "C"

// Fills these two members and leaves the others as they are, so other modules can add theirs to
// the same struct.
void EmuFillUiHooks(EmuUiHooks& hooks) {
    hooks.openScreen = OpenScreen;
    hooks.closeScreen = CloseScreen;
}

// Field message window choices: the driver keeps the text before the choices in its first
// extra line, then one line per choice.
const char* EmuGetMessageChoiceText(int n) { return n >= 0 ? UiMesExtraLineGet(n + 1) : " "; }
int EmuGetMessageChoiceInput() { return UiMesWindowChoiceInput(); }
