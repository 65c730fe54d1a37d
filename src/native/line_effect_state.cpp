// Storage of the display state that the line effects and the message hooks share with the
// field mode entry (declared in field_display.h).
#include "native/field_display.h"

extern "C" {
uint8_t MosaicLatch = 0;
uint8_t MessageBandMode = 0;
uint8_t FieldMessageOpen = 0;
uint8_t MessageWindowFlags[3] = {};
}
