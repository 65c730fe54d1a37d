// The lists of the handheld special menu: browsing, paging and the smooth ring scroll,
// the phantom beasts, magic with targeting and field casting, and the ability lists.
#include <algorithm>
#include <cstring>

#include "machine/memory_map.h"
#include "menus/main_menu_hh.h"
#include "store/menu_game_data.h"
#include "menus/menu_utils.h"
#include "menus/special_menu_hh.h"
#include "menus/sprite_objects.h"
#include "menus/window_layer.h"
#include "store/rom_views.h"
#include "sound/sound_bridge.h"

namespace {

constexpr int kSoundMove = 356, kSoundRefused = 358, kSoundCast = 338;
constexpr int kCharacters = 14;
constexpr int kWindowMap = 3;
constexpr int kExitSpell = 42;
// Places run from 0 to 32. A place outside that range gives kNoBeast, and since 255 is not below
// 32 it fails the beast < 32 tests that guard the detail screen and the attaching.
constexpr int kBeastPlaces = 33;
constexpr int kDetailRows = 7;
constexpr int kNoBeast = 255;

// Gives the pressed direction bit, or 0 when none or several are down. Subtracting 1 and masking
// clears the lowest set bit, so 0x40 leaves 0 and is accepted, while 0x50 leaves 0x40 and is
// rejected. A diagonal therefore moves nothing.
int SingleDirection(uint32_t repeat) {
    const uint32_t d = repeat & 0xF0;
    return d != 0 && (d & (d - 1)) == 0 ? static_cast<int>(d) : 0;
}

// The same lowest-bit test over a whole word; zero does not count as one bit.
bool OneBit(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

// The party slot mask the first target cursor looks for.
int FirstTargetMask(int spell) {
    // These are the status bits CanSpellAffect tests for the same spells, so the target cursor can
    // open on a member the spell acts on. Keep the two tables in step.
    switch (spell) {
    case 44: return 0x9010;
    case 48:
    case 49: return 0x0080;
    case 50: return 0x0004;
    case 51: return 0x0045;
    default: return 0;
    }
}

// The lists that ShowList redraws whole when the target top differs from the shown one. List 5 is
// left out because its pages run through the scroll state, and lists 4 and 8 place their cursor
// without a top.
bool Scrolling(int screen) { return screen == 2 || screen == 3 || screen == 6 || screen == 7; }

}  // namespace

// ---------------------------------------------------------------------------- shared

int cSpecialMenuHh::ListBeast(int place) const {
    if (place < 0 || place >= kBeastPlaces) return kNoBeast;
    return MenuPhantomBeastFromOrder(place);
}

// Goes from list place to beast number, then compares that number with byte 30 of the 14 character
// records. A beast 5 found in a record sets bit 5, which is 0x20; finding it twice changes
// nothing. Without game data the mask is empty.
uint32_t cSpecialMenuHh::EquippedBeastMask() const {
    uint32_t mask = 0;
    if (data == nullptr) return 0;
    for (int place = 0; place < 32; ++place) {
        const int beast = ListBeast(place);
        // Only beasts 0-31 have a bit.
        if (beast < 0 || beast >= 32 || !data->HasPhantomBeast(beast)) continue;
        for (int c = 0; c < kCharacters; ++c) {
            const uint8_t* record = data->Record(c);
            if (record != nullptr && record[30] == beast) mask |= 1u << beast;
        }
    }
    return mask;
}

int cSpecialMenuHh::CursorSpell() const { return strings.GetOrderEntry(listCursor); }

// Each party position has its own pair of memory slots, three apart: position 0 uses 8 and 9,
// position 2 uses 14 and 15. The mask keeps the position within 0-3, so the highest slot is 18.
void cSpecialMenuHh::StoreMagicCursor() {
    Remember(8 + 3 * (partyPosition & 3), listCursor);
    Remember(9 + 3 * (partyPosition & 3), shownTop);
}

void cSpecialMenuHh::PlaceListCursor(int screen, int top) {
    const SpecialHhListGeometry* g = SpecialHhGeometryOf(screen);
    if (g == nullptr) return;
    const int column = listCursor % g->columns, row = listCursor / g->columns;
    // In list 5 the top counts entries, two to a row, so it is halved before use. Cursor 7 with
    // top 2 is row 3 less row 1, so visible row 2, and its y is 20 * 2 + 64 = 104.
    const int visible = row - (screen == 5 ? top / 2 : top);
    switch (screen) {
    // The beast list moves object 6, because ShowList has already put object 5 at a fixed place on
    // that screen.
    case 2: PlaceObject(6, 76 * column, 12 * visible + 64); break;
    case 3: PlaceObject(5, column != 0 ? 124 : 4, 12 * visible + 64); break;
    case 4: PlaceObject(5, column != 0 ? 120 : 16, 16 * row + 62); break;
    case 5: PlaceObject(5, column != 0 ? 120 : 8, 20 * visible + 64); break;
    case 6: PlaceObject(5, 76 * column, 12 * visible + 64); break;
    case 7: PlaceObject(5, column != 0 ? 120 : 16, 12 * visible + 64); break;
    default: PlaceObject(5, column != 0 ? 120 : 16, 16 * row + 64); break;
    }
}

void cSpecialMenuHh::DrawListHelp(int screen) {
    switch (screen) {
    case 2: strings.DrawBeastHelp(listCursor); break;
    case 3: strings.DrawMagicHelp(partyPosition, listCursor); break;
    default: strings.DrawAbilityHelp(screen, listCursor); break;
    }
}

void cSpecialMenuHh::ShowList(int screen) {
    // The state field names the screen that is drawn, while the handlers return the one wanted
    // next. When they differ, everything is rebuilt here; otherwise only a changed top causes
    // drawing.
    if (state != screen) {
        const bool fromTarget = screen == 3 && state == 10;
        if (fromTarget) {
            // Coming back from the target screen replaces the map and the sprites as well, so the
            // palette stays faded out until the new list is complete.
            FadeOutPalette();
            windowLayer->scrollY = 16;
            windowLayer->DrawMapRows(kWindowMap, 0, 0, 16, 4096);
            windowLayer->scrollY = 0;
            WaitFrame(true);
            ShowCharacterSprite(true);
        }
        ClearTextBuffer();
        MenuClearVram5C00();
        if (screen == 2) ClearHeaderCanvas();
        SetListWindow(screen != 4 && screen != 8);
        if (screen == 3) SetUpTextMap();
        ComposeWindowFrame();
        HideObject(16);
        HideObject(17);
        if (screen == 2) {
            PlaceObject(5, 72, 4);
            SetObjectBlink(5, true);
        } else {
            HideObject(6);
        }
        if (screen == 3) {
            HideObject(14);
            HideObject(15);
        }
        if (screen == 4 || screen == 8) {
            HideObject(10);
            HideObject(11);
        } else {
            UpdateScrollArrows(shownTop, screen);
        }
        PlaceListCursor(screen, shownTop);
        switch (screen) {
        case 2:
            // The mask is worked out once on entry and reused by the page and scroll drawing. Code
            // that changes an attachment while the list is shown must force a new entry, or the
            // names keep the old marking.
            equippedMask = EquippedBeastMask();
            strings.DrawBeastListScreen(partyPosition, listCursor, shownTop, equippedMask);
            break;
        case 3: strings.DrawMagicScreen(partyPosition, listCursor, shownTop); break;
        default: strings.DrawAbilityScreen(screen, partyPosition, listCursor, shownTop); break;
        }
        // Marks the screen as drawn, so the handler starts reading keys on the next frame.
        state = static_cast<uint8_t>(screen);
        UpdateFrame();
        if (fromTarget) FadeInPalette();
        return;
    }
    if (Scrolling(screen) && shownTop != targetTop) {
        // A page turned: the whole list from the new top.
        ClearTextBuffer();
        MenuClearVram5C00();
        UpdateScrollArrows(targetTop, screen);
        SetListWindow(true);
        switch (screen) {
        case 2: strings.DrawBeastNames(targetTop, equippedMask); break;
        case 3: strings.DrawMagicNames(partyPosition, targetTop); break;
        default: strings.DrawAbilityNames(screen, targetTop); break;
        }
        DrawListHelp(screen);
        // Paging changed targetTop only. Making the tops equal after the redraw stops the list
        // from being redrawn every frame.
        shownTop = targetTop;
    }
    UpdateFrame();
}

// ---------------------------------------------------------------------------- browsing

void cSpecialMenuHh::EndListFrame(int screen, uint16_t next) {
    // A starting scroll draws its entering row next frame; the list is not redrawn.
    if (next == kSpecialHhScroll)
        UpdateFrame();
    else
        ShowList(screen);
}

uint16_t cSpecialMenuHh::BrowseList(const MenuKeys& keys, int screen) {
    const SpecialHhListGeometry* g = SpecialHhGeometryOf(screen);
    if (g == nullptr) return static_cast<uint16_t>(screen);
    const int columns = g->columns, count = g->entries;
    const uint32_t page = keys.repeat & (kMenuKeyR | kMenuKeyL);
    if (page != 0) {
        // No key is acted on while this reports true, so the cursor and the tops keep their values
        // until a later frame.
        if (StartupRegistersQueued()) return static_cast<uint16_t>(screen);
        int delta = 0;
        // A page needs one shoulder key alone: if the other is held as well, delta stays 0 and
        // nothing moves.
        if (page == kMenuKeyR && (keys.held & kMenuKeyL) == 0) delta = g->visibleRows;
        if (page == kMenuKeyL && (keys.held & kMenuKeyR) == 0) delta = -g->visibleRows;
        if (delta == 0) return static_cast<uint16_t>(screen);
        if (MenuPageListCursor(&listCursor, &shownTop, &targetTop, count, delta, columns) != 0) {
            SndPlaySoundById(kSoundMove);
            // A page jumps without animation, so the ring phase is set to match the new top. There
            // are two phases to a row and four rows to the ring: top 5 gives 5 % 4 = 1, so phase
            // 2, which is 12 pixels or one row.
            scrollPhase = static_cast<uint8_t>(2 * (targetTop % 4));
            PlaceListCursor(screen, targetTop);
        }
        return static_cast<uint16_t>(screen);
    }
    const int d = SingleDirection(keys.repeat);
    if (d == 0 || StartupRegistersQueued()) return static_cast<uint16_t>(screen);
    const int delta = d == kMenuKeyRight ? 1 : d == kMenuKeyLeft ? -1 : d == kMenuKeyUp ? -columns : columns;
    const int moved = MenuWrapIndex(listCursor, count, delta, 0);
    // Up in the first row and Down in the last row only clamp sideways: ignored.
    if ((d == kMenuKeyUp || d == kMenuKeyDown) && moved / columns == listCursor / columns)
        return static_cast<uint16_t>(screen);
    if (moved == listCursor) return static_cast<uint16_t>(screen);
    SndPlaySoundById(kSoundMove);
    listCursor = static_cast<uint16_t>(moved);
    const int row = moved / columns;
    // The new row is already visible, so only the cursor and the help line change. With top 2 and
    // six visible rows, that covers rows 2 to 7.
    if (row >= shownTop && row < shownTop + g->visibleRows) {
        PlaceListCursor(screen, shownTop);
        MenuClearVram5C00();
        DrawListHelp(screen);
        return static_cast<uint16_t>(screen);
    }
    // The top moves one row towards the cursor and OnListScroll animates it. The cursor is placed
    // for the final top at once, so it stands still while the rows slide beneath it.
    targetTop = static_cast<uint16_t>(row > shownTop ? shownTop + 1 : shownTop - 1);
    scrollReturnState = static_cast<uint16_t>(screen);
    PlaceListCursor(screen, targetTop);
    return kSpecialHhScroll;
}

uint16_t cSpecialMenuHh::BrowseGrid(const MenuKeys& keys, int screen) {
    const int d = SingleDirection(keys.repeat);
    if (d == 0) return static_cast<uint16_t>(screen);
    // The grid is four rows of two, entries 0 to 7. Left and Right both flip the column, and rows
    // wrap with the mask: Up from entry 1 gives row (0 + 3) & 3 = 3, so entry 7.
    int column = listCursor % 2, row = listCursor / 2;
    if (d == kMenuKeyRight || d == kMenuKeyLeft) column ^= 1;
    if (d == kMenuKeyUp) row = (row + 3) & 3;
    if (d == kMenuKeyDown) row = (row + 1) & 3;
    SndPlaySoundById(kSoundMove);
    listCursor = static_cast<uint16_t>(2 * row + column);
    if (screen == 5) {
        // Six entries, or three rows, are visible and the top counts entries. With four rows in
        // all the top is 0 or 2, so one step of 2 is enough even for a wrap: Up from row 0 lands
        // on entry 6 or 7 and moves the top from 0 to 2.
        if (listCursor >= shownTop + 6 || listCursor < shownTop) {
            targetTop = static_cast<uint16_t>(listCursor >= shownTop + 6 ? shownTop + 2 : shownTop - 2);
            scrollReturnState = 5;
            PlaceListCursor(5, targetTop);
            return kSpecialHhScroll;
        }
    }
    PlaceListCursor(screen, shownTop);
    MenuClearVram5C00();
    DrawListHelp(screen);
    return static_cast<uint16_t>(screen);
}

uint16_t cSpecialMenuHh::BrowseCommand10(const MenuKeys& keys) {
    // Paging reads newly pressed keys here, not repeats, so holding a shoulder key turns one page.
    // Without a shoulder key the grid handles the directions.
    const uint32_t page = keys.pressed & (kMenuKeyR | kMenuKeyL);
    if (page == 0) return BrowseGrid(keys, 5);
    if (StartupRegistersQueued()) return 5;
    int delta = 0;
    if (page == kMenuKeyR && (keys.held & kMenuKeyL) == 0) delta = 3;
    if (page == kMenuKeyL && (keys.held & kMenuKeyR) == 0) delta = -3;
    if (delta == 0) return 5;
    // The tops count entries here: the page works on rows.
    uint16_t shownRow = static_cast<uint16_t>(shownTop / 2), targetRow = static_cast<uint16_t>(targetTop / 2);
    const uint16_t before = targetRow;
    if (MenuPageListCursor(&listCursor, &shownRow, &targetRow, 8, delta, 2) == 0) return 5;
    SndPlaySoundById(kSoundMove);
    if (targetRow != before && shownRow != 255 && targetRow != 255) {
        scrollReturnState = 5;
        targetTop = static_cast<uint16_t>(targetRow * 2);
        // The phase is set from the top still on screen, because the scroll starts there. This
        // list takes four phases of 5 pixels to a 20-pixel row, so top 2 is phase 4 at offset 20.
        scrollPhase = static_cast<uint8_t>(shownTop * 2);
        PlaceListCursor(5, targetTop);
        return kSpecialHhScroll;
    }
    // The page moved the cursor but not the top, so the cursor and help line are enough.
    PlaceListCursor(5, shownTop);
    MenuClearVram5C00();
    DrawListHelp(5);
    return 5;
}

// Draws what the scroll needs before the first movement: the arrows for the final top, the help
// line and, except in list 5, the row coming into view. Setting the state at the end keeps this to
// once per scroll.
void cSpecialMenuHh::ShowScrollRow() {
    MenuClearVram5C00();
    UpdateScrollArrows(targetTop, scrollReturnState);
    const int direction = targetTop > shownTop ? 1 : -1;
    switch (scrollReturnState) {
    case 2: strings.DrawBeastScrollRow(shownTop, direction, equippedMask, listCursor); break;
    case 3: strings.DrawMagicScrollRow(partyPosition, shownTop, direction, listCursor); break;
    case 5: strings.DrawAbilityHelp(5, listCursor); break;
    case 6:
        strings.DrawAbilityRow(6, shownTop, direction);
        strings.DrawAbilityHelp(6, listCursor);
        break;
    case 7: strings.DrawAbilityRow(7, shownTop, direction); break;
    default: break;
    }
    state = kSpecialHhScroll;
}

uint16_t cSpecialMenuHh::OnListScroll(const MenuKeys&) {
    if (state != kSpecialHhScroll) ShowScrollRow();
    // Lists with 12-pixel rows move 6 pixels a frame, two frames to a row. List 5 moves 5 pixels a
    // frame, and since its top counts entries, a 20-pixel row takes four frames and raises the top
    // by 2.
    const int step = scrollReturnState == 5 ? 5 : 6;
    uint8_t* tiles = MenuHandheldTextTiles();
    uint8_t* scratch = EmuMemory::Vram() + 0xC00;
    int offset = scrollPhase * step;
    if (targetTop > shownTop) {
        ++scrollPhase;
        offset = scrollPhase * step;
        // An even phase completes one step of the top; an odd phase is halfway, so the top stays
        // as it is.
        if ((scrollPhase & 1) == 0) {
            if (scrollPhase == 8) {
                // The rows move up 48 pixels: the ring starts again at offset 0.
                if (tiles != nullptr) {
                    // The rows must reach the scratch area before the clear, since the cleared
                    // range 0x2000-0x53FF contains the source at 0x3800. The queued copy then puts
                    // them back 0x1800 bytes lower, which is six tile rows of 0x400 bytes, or 48
                    // pixels.
                    std::memcpy(scratch, tiles + 0x3800, 0x1C00);
                    std::memset(tiles + 0x2000, 0, 0x3400);
                    scrollCopyTask.Set(tiles + 0x2000, scratch, 0x1C00);
                    // A task that is still queued must not be appended a second time; its new
                    // settings are already in place.
                    if (!scrollCopyTask.IsQueued()) tasks.Append(&scrollCopyTask);
                }
                // Phase 8 would be offset 48. With the rows moved up by the same 48 pixels, offset
                // 0 shows the same picture, so the jump is not seen.
                scrollPhase = 0;
                offset = 0;
            }
            ++shownTop;
        }
    } else if (targetTop < shownTop) {
        // Going up from phase 0, the byte wraps to 255. Multiplying that by the step would be
        // wrong, so the offset is given directly as one step before 256: 250 for a 6-pixel step.
        const bool wrapped = scrollPhase == 0;
        --scrollPhase;
        offset = wrapped ? 256 - step : scrollPhase * step;
        if ((scrollPhase & 1) == 0) {
            // Phase 254 is two phases below 0, an offset of -12. Once the rows have moved down 48
            // pixels the same picture lies at 36, which is phase 6.
            if (scrollPhase == 254) {
                // The rows move down 48 pixels.
                if (tiles != nullptr) {
                    // Again the source lies inside the range cleared next, so it is saved first.
                    // The copy returns it 0x1800 bytes higher, from 0x1800 to 0x3000.
                    std::memcpy(scratch, tiles + 0x1800, 0x2000);
                    std::memset(tiles + 0x1800, 0, 0x3400);
                    scrollCopyTask.Set(tiles + 0x3000, scratch, 0x2000);
                    if (!scrollCopyTask.IsQueued()) tasks.Append(&scrollCopyTask);
                }
                scrollPhase = 6;
                offset = 6 * step;
            }
            --shownTop;
        }
    }
    uint16_t next = kSpecialHhScroll;
    // On arrival the state becomes the list's own again. With equal tops as well, ShowList finds
    // nothing to redraw and the scrolled picture stays.
    if (shownTop == targetTop) {
        state = static_cast<uint8_t>(scrollReturnState);
        next = scrollReturnState;
        scrollReturnState = 255;
    }
    // Record 5 carries the scroll offset, and the window task writes it when it runs.
    windowRecords[5].value = static_cast<uint16_t>(offset);
    if (!windowTask.IsQueued()) tasks.Append(&windowTask);
    UpdateFrame();
    return next;
}

// ---------------------------------------------------------------------------- beasts

uint16_t cSpecialMenuHh::OnBeastList(const MenuKeys& keys) {
    // The first frame only draws; keys count from the next one. The other list handlers and the
    // detail and target screens start the same way.
    if (state != kSpecialHhBeasts) {
        ShowList(kSpecialHhBeasts);
        return stateWord;
    }
    uint16_t next = kSpecialHhBeasts;
    if ((keys.pressed & kMenuKeyB) != 0) {
        next = BackToCommands();
    } else if ((keys.pressed & kMenuKeyA) != 0) {
        SndPlaySoundById(kSoundMove);
        const int beast = ListBeast(listCursor);
        if (beast < 32 && data != nullptr && data->HasPhantomBeast(beast)) {
            // Keeps the list place, not the beast number. On the detail screen listCursor becomes
            // the row, and the place is what brings the list cursor back.
            selectedEntry = listCursor;
            listCursor = 0;
            next = kSpecialHhBeastDetail;
        } else if (data != nullptr) {
            // An empty place takes the shown character's beast off.
            if (uint8_t* record = data->Record(ShownCharacter())) record[30] = 255;
            // 255 matches no screen, so ShowList at the end of this frame takes the full path and
            // computes the attached mask again.
            state = 0xFF;
        }
    } else {
        next = BrowseList(keys, kSpecialHhBeasts);
    }
    EndListFrame(kSpecialHhBeasts, next);
    return next;
}

void cSpecialMenuHh::ShowBeastDetail() {
    if (state != kSpecialHhBeastDetail) {
        ClearTextBuffer();
        SetListWindow(false);
        PlaceObject(5, 72, 4);
        SetObjectBlink(5, true);
        for (int e : {10, 11, 16, 17}) HideObject(e);
        const int beast = ListBeast(selectedEntry);
        if (beast < 32) strings.DrawSummonDetail(partyPosition, beast);
        state = kSpecialHhBeastDetail;
    }
    const int row = listCursor;
    // Rows are 8 pixels apart from y 64. Row 0, the one that attaches the beast, starts further
    // left, and row 6 sits 2 pixels lower: 8 * 6 + 64 + 2 = 114.
    PlaceObject(6, row == 0 ? 4 : 12, 8 * row + 64 + (row == 6 ? 2 : 0));
    UpdateFrame();
}

uint16_t cSpecialMenuHh::OnBeastDetail(const MenuKeys& keys) {
    if (state != kSpecialHhBeastDetail) {
        ShowBeastDetail();
        return stateWord;
    }
    uint16_t next = kSpecialHhBeastDetail;
    const int beast = ListBeast(selectedEntry);
    if ((keys.pressed & kMenuKeyA) != 0) {
        if (listCursor == 0 && beast < 32 && data != nullptr) {
            int holder = -1;
            // Looks through all 14 records, including the shown character's own, and stops at the
            // first holder. A beast is attached only when nobody has it, which keeps it to one
            // holder.
            for (int c = 0; c < kCharacters && holder < 0; ++c) {
                const uint8_t* record = data->Record(c);
                if (record != nullptr && record[30] == beast) holder = c;
            }
            if (holder >= 0) {
                SndPlaySoundById(kSoundRefused);
                // From here selectedEntry is the holder's character number, which the next screen
                // prints. The list place is lost by this, which is why OnBeastTaken returns to the
                // top of the list.
                selectedEntry = static_cast<uint16_t>(holder);
                next = kSpecialHhBeastTaken;
            } else {
                SndPlaySoundById(kSoundMove);
                if (uint8_t* record = data->Record(ShownCharacter())) record[30] = static_cast<uint8_t>(beast);
                listCursor = selectedEntry;
                next = kSpecialHhBeasts;
            }
        }
    } else if ((keys.pressed & kMenuKeyB) != 0) {
        SndPlaySoundById(kSoundMove);
        listCursor = selectedEntry;
        next = kSpecialHhBeasts;
    } else {
        const uint32_t d = keys.repeat & (kMenuKeyUp | kMenuKeyDown);
        if (d == kMenuKeyUp || d == kMenuKeyDown) {
            SndPlaySoundById(kSoundMove);
            listCursor = static_cast<uint16_t>(MenuWrapIndex(listCursor, kDetailRows, d == kMenuKeyUp ? -1 : 1, 1));
            MenuClearVram5C00();
            strings.DrawBeastDetailHelp(partyPosition, beast, listCursor);
        }
    }
    // Still shows this screen for the frame in which it is left. The state stays at the detail
    // screen, so the next handler sees a difference and draws its own.
    ShowBeastDetail();
    return next;
}

void cSpecialMenuHh::ShowBeastTaken() {
    if (state != kSpecialHhBeastTaken) {
        MenuClearVram5C00();
        strings.DrawBeastTaken(selectedEntry);
        state = kSpecialHhBeastTaken;
    }
    UpdateFrame();
}

uint16_t cSpecialMenuHh::OnBeastTaken(const MenuKeys& keys) {
    uint16_t next = kSpecialHhBeastTaken;
    // A key counts only once the message has been drawn, so the press that led here cannot dismiss
    // it unseen.
    if (state == kSpecialHhBeastTaken && keys.pressed != 0) {
        SndPlaySoundById(kSoundMove);
        selectedEntry = 0;
        listCursor = shownTop = targetTop = 0;
        scrollPhase = 0;
        next = kSpecialHhBeasts;
    }
    ShowBeastTaken();
    return next;
}

// ---------------------------------------------------------------------------- magic

bool cSpecialMenuHh::CanSpellAffect(int spell, int character) const {
    if (data == nullptr || character == kMenuNoCharacter) return false;
    uint8_t* record = data->Record(character);
    if (record == nullptr) return false;
    // Joins two bytes into a 16-bit status, low byte first: 0x10 and 0x90 give 0x9010.
    const int status = record[20] | record[21] << 8;
    // With bit 0x80 set, spells 48 and 49 are the only ones that act. Without it those two reach
    // the default case and are refused.
    if ((status & 0x80) != 0) return spell == 48 || spell == 49;
    switch (spell) {
    case 34:
        // Must run before the read of byte 52, which comes from the shared block of the last
        // computed stats. Anything drawn afterwards from that block sees this character's values.
        data->ComputeCharacterStats(character);
        return (status & 0x8000) == 0 && (MenuStatBlock().Byte(52) & 1) == 0;
    // Spell 35 passes for any existing member without bit 0x80; OnTargetSelect adds its own
    // equipment check.
    case 35: return true;
    case 44: return (status & 0x9010) != 0;
    case 45:
    case 46:
    case 47: {
        const MenuCharacterRef ref(record);
        // Healthy enough to receive it, but below full HP: a member at maximum is refused, so no
        // MP is spent for nothing.
        return (status & 0xC2) == 0 && ref.GetHp() < ref.GetMaxHp();
    }
    case 50: return (status & 0x04) != 0;
    case 51: return (status & 0x45) != 0;
    default: return false;
    }
}

uint16_t cSpecialMenuHh::OnMagicList(const MenuKeys& keys) {
    if (state != kSpecialHhMagic) {
        ShowList(kSpecialHhMagic);
        return stateWord;
    }
    uint16_t next = kSpecialHhMagic;
    if ((keys.pressed & kMenuKeyA) != 0) {
        selectedEntry = listCursor;
        const int spell = CursorSpell();
        const int caster = ShownCharacter();
        // The data test comes first because the last test uses it. An order entry of 62 or more is
        // no spell, and a usability other than 0 refuses the cast.
        if (data == nullptr || spell >= kSpells || data->GetSpellUsability(caster, spell) != 0) {
            Refuse();
        } else {
            SndPlaySoundById(kSoundMove);
            if (spell == kExitSpell) {
                // This spell needs no target: the cursor is stored, the result word set and the
                // cost taken here, and then the whole menu closes.
                StoreMagicCursor();
                data->SetResultWord(0, 3);
                const int cost = strings.GetCasterMpCost(caster, spell);
                if (uint8_t* record = data->Record(caster)) MenuCharacterRef(record).AddMp(-cost);
                next = kSpecialHhLeaveAll;
            } else {
                const int first = data->FindPartySlotWithStatus(FirstTargetMask(spell));
                // If no member matches, the cursor starts at position 0; otherwise the low two
                // bits of the slot give the party position.
                listCursor = static_cast<uint16_t>(first == kMenuNoCharacter ? 0 : first & 3);
                allTargets = 0;
                next = kSpecialHhTarget;
            }
        }
    } else if ((keys.pressed & kMenuKeyB) != 0) {
        StoreMagicCursor();
        next = BackToCommands();
    } else {
        next = BrowseList(keys, kSpecialHhMagic);
    }
    // The menu is closing, so the list is not drawn again.
    if (next == kSpecialHhLeaveAll) return next;
    EndListFrame(kSpecialHhMagic, next);
    return next;
}

void cSpecialMenuHh::ShowPartySprites(bool immediate) { MenuHhDrawPartyFigures(sprites, data, immediate); }

void cSpecialMenuHh::ShowTargetScreen() {
    if (state != kSpecialHhTarget) {
        FadeOutPalette();
        SetListWindow(false);
        ClearTextBuffer();
        ClearHeaderCanvas();
        MenuClearVram5C00();
        windowLayer->scrollY = 36;
        windowLayer->ComposeMap(kWindowMap, 0, 0);
        windowLayer->scrollY = 0;
        windowLayer->UploadWindowTiles(0, 0, false);
        // The summaries are 38 pixels apart: position 3 puts the cursor at y 132.
        PlaceObject(5, 0, 38 * listCursor + 18);
        SetObjectBlink(5, false);
        for (int e : {10, 11, 16, 17}) HideObject(e);
        PlaceObject(14, 160, 126);
        PlaceObject(15, 160, 142);
        ShowPartySprites(true);
        strings.DrawTargetScreen(partyPosition, strings.GetOrderEntry(selectedEntry));
        state = kSpecialHhTarget;
        UpdateFrame();
        FadeInPalette();
        return;
    }
    UpdateFrame();
}

uint16_t cSpecialMenuHh::OnTargetSelect(const MenuKeys& keys) {
    if (state != kSpecialHhTarget) {
        ShowTargetScreen();
        return stateWord;
    }
    uint16_t next = kSpecialHhTarget;
    const int spell = strings.GetOrderEntry(selectedEntry);
    const int caster = ShownCharacter();
    auto occupied = [&](int p) { return data != nullptr && data->Record(data->GetPartyMember(p)) != nullptr; };
    const uint32_t k = keys.pressed & (kMenuKeyA | kMenuKeyB | kMenuKeyRight | kMenuKeyLeft | kMenuKeyR | kMenuKeyL);
    if (k == 0) {
        const uint32_t d = keys.repeat & (kMenuKeyUp | kMenuKeyDown);
        if ((d == kMenuKeyUp || d == kMenuKeyDown) && allTargets == 0) {
            int p = listCursor & 3;
            // Steps to the next occupied position, where adding 3 under the mask means one back.
            // The fourth step returns to the start, so a lone member keeps the cursor.
            for (int step = 0; step < 4; ++step) {
                p = (p + (d == kMenuKeyUp ? 3 : 1)) & 3;
                if (occupied(p)) break;
            }
            SndPlaySoundById(kSoundMove);
            listCursor = static_cast<uint16_t>(p);
            PlaceObject(5, 0, 38 * p + 18);
        }
    } else if (OneBit(k)) {
        if (k == kMenuKeyA) {
            bool cast = false;
            if (allTargets != 0) {
                for (int p = 0; p < 4; ++p) {
                    const int member = data->GetPartyMember(p);
                    // Members the spell cannot act on are passed over, and the cast is refused
                    // only if nobody was left.
                    if (!occupied(p) || !CanSpellAffect(spell, member)) continue;
                    data->CastSpellInField(caster, member, spell, 1);
                    cast = true;
                }
                if (!cast) Refuse();
            } else {
                const int target = data != nullptr ? data->GetPartyMember(listCursor & 3) : kMenuNoCharacter;
                uint8_t* record = data != nullptr ? data->Record(target) : nullptr;
                bool guarded = false;
                if (spell == 35 && record != nullptr) {
                    const MenuCharacterRef ref(record);
                    // Spell 35 is also refused when the target has item 180 or 202 in equipment
                    // slot 4 or 5. This check applies to a single target only.
                    for (int slot : {4, 5}) guarded = guarded || ref.GetEquip(slot) == 180 || ref.GetEquip(slot) == 202;
                }
                if (!CanSpellAffect(spell, target) || guarded) {
                    Refuse();
                } else {
                    data->CastSpellInField(caster, target, spell, 0);
                    cast = true;
                }
            }
            if (cast) {
                SndPlaySoundById(kSoundCast);
                for (int p = 0; p < 4; ++p)
                    if (occupied(p)) data->RefreshCharacter(data->GetPartyMember(p));
                ShowPartySprites(false);
                // The cost is taken once, however many members were reached. While enough MP is
                // left the screen stays open for another cast: 20 MP at cost 8 leaves 12 and
                // stays, the next cast leaves 4 and returns to the list.
                const int cost = strings.GetCasterMpCost(caster, spell);
                if (uint8_t* record = data->Record(caster)) {
                    MenuCharacterRef ref(record);
                    if (ref.GetMp() < cost) {
                        next = kSpecialHhMagic;
                    } else {
                        ref.AddMp(-cost);
                        // 255 is used as a flag that the summaries must be redrawn further down,
                        // where the real top is put back from targetTop.
                        shownTop = 255;
                        if (ref.GetMp() < cost) next = kSpecialHhMagic;
                    }
                }
            }
        } else if (k == kMenuKeyB) {
            SndPlaySoundById(kSoundMove);
            next = kSpecialHhMagic;
        } else {
            SndPlaySoundById(kSoundMove);
            int members = 0;
            for (int p = 0; p < 4; ++p) members += occupied(p) ? 1 : 0;
            // Any of Left, Right, L and R switches between one target and all. All needs a spell
            // that allows it and more than one member; objects 5 to 8 then blink beside the
            // occupied positions.
            if (allTargets != 0) {
                allTargets = 0;
                for (int e : {6, 7, 8}) HideObject(e);
                PlaceObject(5, 0, 38 * (listCursor & 3) + 18);
                SetObjectBlink(5, false);
            } else if (SpellDataRef(spell).CanTargetAll() && members > 1) {
                allTargets = 1;
                for (int p = 0; p < 4; ++p) {
                    if (occupied(p)) {
                        PlaceObject(5 + p, 0, 38 * p + 18);
                        SetObjectBlink(5 + p, true);
                    } else {
                        HideObject(5 + p);
                    }
                }
            }
        }
    }
    ShowTargetScreen();
    if (shownTop == 255) {
        const int casterPosition = partyPosition & 3;
        if (allTargets != 0) {
            for (int p = 0; p < 4; ++p) strings.ClearTargetPanel(p);
            strings.DrawTargetPanels(4);
        } else {
            // With a single target two summaries can change: the target's through the spell and
            // the caster's through its MP. Both are cleared before either is drawn, so it does no
            // harm if they are the same.
            strings.ClearTargetPanel(casterPosition);
            strings.ClearTargetPanel(listCursor & 3);
            strings.DrawTargetPanels(listCursor & 3);
            strings.DrawTargetPanels(casterPosition);
        }
        shownTop = targetTop;
    }
    if (next == kSpecialHhMagic) {
        // The magic list expects its own place in listCursor, which held a party position here.
        // The extra cursors are hidden too, since that list uses object 5 alone.
        listCursor = selectedEntry;
        for (int e : {6, 7, 8}) {
            HideObject(e);
            SetObjectBlink(e, false);
        }
        SetObjectBlink(5, false);
    }
    return next;
}

// ---------------------------------------------------------------------------- ability lists

uint16_t cSpecialMenuHh::OnAbilityList(const MenuKeys& keys) {
    // One handler serves five lists; the state word tells which one is running.
    const int screen = stateWord;
    if (state != screen) {
        ShowList(screen);
        return stateWord;
    }
    uint16_t next = static_cast<uint16_t>(screen);
    if ((keys.pressed & kMenuKeyB) != 0) {
        next = BackToCommands();
    } else if ((keys.pressed & kMenuKeyA) != 0) {
        // Only techniques are renamed, and only in language 0.
        if (screen == kSpecialHhCommand7 && MenuLanguage() == 0) {
            if (SpecialIsCommandEntryLearned(screen, listCursor)) {
                SndPlaySoundById(kSoundMove);
                // The list place goes along as the operand, so the name entry knows which
                // technique to rename.
                operand = listCursor;
                next = kSpecialHhToNameEntry;
            } else {
                Refuse();
            }
        }
    } else if (screen == kSpecialHhCommand12 || screen == kSpecialHhCommand16) {
        next = BrowseList(keys, screen);
    } else if (screen == kSpecialHhCommand10) {
        next = BrowseCommand10(keys);
    } else {
        next = BrowseGrid(keys, screen);
    }
    // Values with the top bit set, such as 0x800F, leave this menu, so no list is drawn for them.
    if ((next & 0x8000) != 0) return next;
    EndListFrame(screen, next);
    return next;
}
