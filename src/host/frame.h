// One host frame: events, emulated VBlank work, updates, drawing, pacing.
#pragma once

#include <cstdint>

extern "C" {
void AppRunFrame();
}
