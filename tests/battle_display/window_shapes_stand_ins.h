// The signed sine the window shape and line tests take their expected values from,
// computed apart from the table the product uses.
#pragma once

#include <cmath>
#include <cstdint>

namespace window_shapes_stand_ins {

// round(127 sin(2 pi i / 256)) as a signed byte.
inline int8_t SineByte(uint8_t angle) {
    return static_cast<int8_t>(std::lround(127.0 * std::sin(2.0 * 3.14159265358979323846 * angle / 256.0)));
}

}  // namespace window_shapes_stand_ins
