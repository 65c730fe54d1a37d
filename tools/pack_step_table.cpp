// Packs the battle display's step table (32 rows of 32 byte values, one row a line, read
// from standard input) in the machine's LZSS format and prints it as a C++ byte list.
//
//   c++ -std=c++20 -I tests tools/pack_step_table.cpp -o /tmp/pack_step_table
//   /tmp/pack_step_table < tools/battle_step_table.txt
#include <cstdint>
#include <cstdio>
#include <vector>

#include "support/lzss_encoder.h"

int main() {
    std::vector<uint8_t> table;
    unsigned v = 0;
    while (std::scanf("%u", &v) == 1) table.push_back(static_cast<uint8_t>(v));
    if (table.size() != 1024) {
        std::fprintf(stderr, "expected 1024 values, read %zu\n", table.size());
        return 1;
    }
    const std::vector<uint8_t> packed = LzssEncode(table);
    std::printf("// %zu bytes\n", packed.size());
    for (size_t i = 0; i < packed.size(); ++i)
        std::printf("0x%02X,%s", packed[i], (i % 16 == 15 || i + 1 == packed.size()) ? "\n" : " ");
    return 0;
}
