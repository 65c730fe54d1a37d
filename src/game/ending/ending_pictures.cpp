// Picture requests of the ending's objects.
#include "game/ending/ending_pictures.h"

#include "game/ending/wram.h"
#include "machine/memory_map.h"

namespace {

constexpr int32_t kNear = 5;

bool Near(int32_t a, int32_t b) { return a - kNear <= b && b <= a + kNear; }

}  // namespace

extern "C" {

EndPictureRecord EndPictureRecords[kEndPictureRecordCount] = {};

int EndRegisterPicture(int32_t kind, int32_t key, int32_t object, int32_t frame, int32_t x, int32_t y) {
    for (EndPictureRecord& r : EndPictureRecords) {
        if (r.kind != kEndPictureFree) continue;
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
        EndRegisterPicture(kEndPictureKind, static_cast<int32_t>(slot), table[i].object,
                           EmuMapRead8(kEndTaskAnimIndex + slot) / 3, EmuMapRead8(kEndTaskPosX + slot + 1),
                           EmuMapRead8(kEndTaskPosY + slot + 1));
        return;
    }
}
