// The ending's object pictures: the table of picture requests that the task bodies fill
// each frame and the picture pass draws and empties.
#pragma once

#include <cstdint>

inline constexpr int kEndPictureRecordCount = 32;
// The kind of a request the pass draws; a free record's kind is -1.
inline constexpr int32_t kEndPictureKind = 162;
inline constexpr int32_t kEndPictureFree = -1;

// One request (64 bytes; the rest is not used).
struct EndPictureRecord {
    int32_t kind;
    int32_t key;     // the requesting object (its task slot offset)
    int32_t object;  // picture number
    int32_t frame;   // frame of the object's script
    int32_t x, y;    // emulated screen pixels
    int32_t unused[10];
};

extern "C" {
// Zero at program start: nothing is free before the first picture pass.
extern EndPictureRecord EndPictureRecords[kEndPictureRecordCount];

// Stores a request in the first free record unless the table is full or the same key
// already asks within 5 pixels of (x, y) in both axes; answers 1 always.
int EndRegisterPicture(int32_t kind, int32_t key, int32_t object, int32_t frame, int32_t x, int32_t y);
// -1 when a record (free ones included) has the key and lies within 5 pixels, else 1.
int EndPictureIsNew(int32_t key, int32_t x, int32_t y);
}

// The registration hook of the task bodies: for the slot in EndCurrentTask, when its
// script word is one of the table's, requests that object's picture at the slot's pixel
// position with the script frame (frame offset / 3) and the slot offset as key.
struct EndPictureHookEntry {
    uint16_t script;
    int32_t object;
};
void EndRunPictureHook(const EndPictureHookEntry* table, int count);
template <int N>
void EndRunPictureHook(const EndPictureHookEntry (&table)[N]) {
    EndRunPictureHook(table, N);
}

// The picture pass's plan for one request: the picture file number, where and how its
// quad is drawn (virtual-screen units), or not drawn at all.
struct EndPictureQuad {
    int picture;  // p of "ending/endobj%02x.bmp.gz"
    bool drawn;
    int x, y, size, u, z;
    bool mirrored;
};
// `mirror` is the pass's remembered mirror flag (0 at its start), updated by objects 5,
// 13 and 14 and read by object 11.
EndPictureQuad EndPlanPicture(const EndPictureRecord& record, int* mirror);
// What the pass leaves: kind, key, x and y of every record -1.
void EndClearPictureRecords();
