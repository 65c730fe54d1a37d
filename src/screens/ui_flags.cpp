// The UI request word: one host word that game code sets and clears around events and
// that the screen hooks test before they open or keep their overlays. Its accessors are
// inline in field_overlays.h.
#include "screens/field_overlays.h"

extern "C" {
uint32_t UiFlags = 0;
}
