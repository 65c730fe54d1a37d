// Effect sound substitution. An armed row turns the first request of its sequence into
// the replacement sound and drops the requests that follow; seeing the whole sequence
// disarms it. Ids that are not the next expected one pass unchanged.
#include "sound/effect_sound.h"

namespace {

constexpr int kRowWidth = 19;
constexpr int32_t kEnd = -1;      // ends a row's expected ids
constexpr int32_t kDropAll = -2;  // every request is dropped while the row is armed

// kind, key, replacement, expected ids ending at -1; the terminator row has key -1.
constexpr int32_t kSequences[][kRowWidth] = {
    {0, 54, 373, 195, 195, -1},
    {0, 55, 374, 131, -1},
    {1, 28, 375, 170, 303, 303, 303, 303, 303, 303, 303, -1},
    {1, 34, 376, 170, -2, -1},
    {1, 30, 371, 170, 303, 287, 303, 303, 303, -1},
    {1, 31, 371, 170, 303, 287, 303, 303, 303, -1},
    {1, 32, 371, 170, 303, 287, 303, 303, 303, -1},
    {1, 33, 372, 170, 303, 287, 166, 166, 223, -1},
    {1, 27, 377, 139, 139, 163, 139, 355, -1},
    {1, 29, 378, 170, 303, 303, 150, 166, -1},
    {0, -1, 0, -1},
};

int g_armedRow = -1;
int g_position = 0;

void Arm(int kind, int key) {
    if (g_armedRow >= 0) return;
    for (int row = 0; kSequences[row][1] != -1; ++row) {
        if (kSequences[row][0] == kind && kSequences[row][1] == key) {
            g_armedRow = row;
            g_position = 0;
            return;
        }
    }
}

}  // namespace

extern "C" {

void GfxArmEffectSoundsKind0(int key) { Arm(0, key); }
void GfxArmEffectSoundsKind1(int key) { Arm(1, key); }

void GfxResetEffectSounds() {
    g_armedRow = -1;
    g_position = 0;
}

int32_t GfxSubstituteEffectSound(int32_t id) {
    if (g_armedRow < 0) return id;
    const int32_t* expected = &kSequences[g_armedRow][3];
    const int32_t want = expected[g_position];
    if (want == kDropAll) return 0;
    if (id != want) return id;
    const int32_t result = g_position == 0 ? kSequences[g_armedRow][2] : 0;
    ++g_position;
    if (3 + g_position >= kRowWidth || expected[g_position] == kEnd) GfxResetEffectSounds();
    return result;
}

}  // extern "C"
