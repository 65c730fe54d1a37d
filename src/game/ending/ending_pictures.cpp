// Picture requests of the ending's objects.
#include "game/ending/ending_pictures.h"

#include <cstdio>

#include "game/ending/ending_draw.h"
#include "machine/memory_map.h"
#include "render/char_sheets.h"
#include "render/quads.h"
#include "wram/ending.h"

namespace {

// Gathers picture requests from the ending's objects and draws them in one pass. Task bodies call
// EndRunPictureHook, which looks up the current task's script word and files a record through
// EndRegisterPicture. EndDrawObjectPictures later turns each filed record into a quad with
// EndPlanPicture, loads its sheet and draws it. The pass empties the records at its end, so a
// picture has to be requested again for the next one.
constexpr int32_t kNear = 5;

// The limits are inclusive: 100 and 105 are near, 100 and 106 are not.
bool Near(int32_t a, int32_t b) { return a - kNear <= b && b <= a + kNear; }

// Record i uses texture slot 162 + i, up to 193; the ending loop releases the same range, so the
// two must change together.
constexpr int kFirstPictureSlot = 162;
constexpr int kCell = 64;

}  // namespace

extern "C" {

EndPictureRecord EndPictureRecords[kEndPictureRecordCount] = {};

int EndRegisterPicture(int32_t kind, int32_t key, int32_t object, int32_t frame, int32_t x, int32_t y) {
    for (EndPictureRecord& r : EndPictureRecords) {
        if (r.kind != kEndPictureFree) continue;
        // A duplicate is dropped with the same answer as a stored request, so the caller cannot
        // tell them apart.
        if (EndPictureIsNew(key, x, y) == -1) return 1;
        r.kind = kind;
        r.key = key;
        r.object = object;
        r.frame = frame;
        r.x = x;
        r.y = y;
        return 1;
    }
    return 1;
}

int EndPictureIsNew(int32_t key, int32_t x, int32_t y) {
    for (const EndPictureRecord& r : EndPictureRecords)
        if (r.key == key && Near(x, r.x) && Near(y, r.y)) return -1;
    return 1;
}

}  // extern "C"

void EndRunPictureHook(const EndPictureHookEntry* table, int count) {
    using namespace wram::end;
    const uint32_t slot = kEndCurrentTask.Get();
    const uint32_t script = EmuMapRead16(kEndTaskScript + slot);
    for (int i = 0; i < count; ++i) {
        if (table[i].script != script) continue;
        // The high byte of a position is its whole pixel: 0x5A80 gives 90. A frame offset of 6
        // gives frame 2.
        EndRegisterPicture(kEndPictureKind, static_cast<int32_t>(slot), table[i].object,
                           EmuMapRead8(kEndTaskAnimIndex + slot) / 3, EmuMapRead8(kEndTaskPosX + slot + 1),
                           EmuMapRead8(kEndTaskPosY + slot + 1));
        return;
    }
}

EndPictureQuad EndPlanPicture(const EndPictureRecord& r, int* mirror) {
    const int object = r.object;
    // Objects 13 and 14 are the mirrored forms of 5 and 11 and share their picture files.
    const int p = object == 13 ? 5 : object == 14 ? 11 : object;
    const int x = 2 * r.x, y = 2 * r.y;
    const int cell4 = (r.frame & 3) * kCell;
    const int rem4 = (r.frame % 4) * kCell;  // signed: a negative frame gives a negative u
    const int cell2 = (r.frame & 1) * kCell;
    EndPictureQuad q{p, true, x, y, kCell, 0, 0, false};
    auto set = [&q](int qx, int qy, int size, int u, int z, bool mirrored) {
        q.x = qx, q.y = qy, q.size = size, q.u = u, q.z = z, q.mirrored = mirrored;
    };
    switch (p) {
        case 0: case 7: case 8: case 9: set(x, y - 40, kCell, cell4, 240, false); break;
        case 1: set(x - 16, y - 16, kCell, 0, 230, false); break;
        case 2: set(x - 16, y - 16, kCell, 0, 240, false); break;
        case 3: set(x, y, kCell, cell4, 220, false); break;
        case 5:
            *mirror = object == 13 ? 1 : 0;
            set(x, object == 13 ? y - 80 : y - 40, kCell, cell2, 200, object == 13);
            break;
        case 6: set(x + 24, y - 8, kCell, rem4, 235, false); break;
        case 10: set(x - 16, y - 30, 256, 0, 235, false); break;
        case 11:
            // Object 11 leaves the flag alone and so depends on record order: after a 13 it is
            // drawn mirrored, after a 5 it is not.
            if (object == 14) *mirror = 1;
            set(object == 14 ? x - 26 : x - 36, y - 24, kCell, rem4, 200, *mirror != 0);
            break;
        case 12: set(x, y, kCell, cell4, 240, false); break;
        default: q.drawn = false; break;  // 4, above 12: loaded, not drawn
    }
    return q;
}

void EndClearPictureRecords() {
    // The key is reset along with the kind because EndPictureIsNew also compares free records; an
    // old key would make it refuse the same object's next request nearby.
    for (EndPictureRecord& r : EndPictureRecords) r.kind = r.key = r.x = r.y = kEndPictureFree;
}

extern "C" void EndDrawObjectPictures() {
    int mirror = 0;
    for (int i = 0; i < kEndPictureRecordCount; ++i) {
        const EndPictureRecord& r = EndPictureRecords[i];
        if (r.kind != kEndPictureKind) continue;
        const EndPictureQuad q = EndPlanPicture(r, &mirror);
        char path[128];
        // The number is written in hexadecimal: object 10 loads endobj0a, and object 13, planned
        // as picture 5, loads endobj05.
        std::snprintf(path, sizeof path, "ending/endobj%02x.bmp.gz", static_cast<unsigned>(q.picture));
        GfxLoadCharacterSheet(kFirstPictureSlot + i, path, 1);
        if (q.drawn)
            GfxDrawSlotSprite(kFirstPictureSlot + i, q.x, q.y, q.size, q.size, q.u, 0, q.size, q.size, q.z,
                              q.mirrored ? 1 : 0);
    }
    EndClearPictureRecords();
}
