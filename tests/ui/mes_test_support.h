// Shared support of the message tests: the message data fixtures of tests/data/mes/
// (written by tools/mes_writer.py, see make_fixtures.sh), registered and wrapped around
// a message manager made for each test in a chosen language.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/pending_call.h"
#include "store/settings.h"
#include "ui/mes_data.h"
#include "ui/mes_mgr.h"
#include "support/test_paths.h"

namespace mes_test {

using Bytes = std::vector<uint8_t>;

inline Bytes ReadGz(const std::string& name) {
    const std::string path = std::string(QX7_TEST_DATA) + "/mes/" + name + ".gz";
    Bytes out;
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) return out;
    uint8_t chunk[65536];
    for (int n; (n = gzread(f, chunk, sizeof chunk)) > 0;) out.insert(out.end(), chunk, chunk + n);
    gzclose(f);
    return out;
}

struct Data {
    Bytes block, labels, gameIds, menuIds, overrides;
};

inline const Data& Fixture() {
    static const Data data{ReadGz("mes_block.bin"), ReadGz("mes_labels.bin"), ReadGz("mes_game_ids.bin"),
                           ReadGz("mes_menu_ids.bin"), ReadGz("mes_overrides.bin")};
    return data;
}

inline int Register(const Data& d) {
    return UiMesRegisterData(d.block.data(), d.block.size(), d.labels.data(), d.labels.size(), d.gameIds.data(),
                             d.gameIds.size(), d.menuIds.data(), d.menuIds.size(), d.overrides.data(),
                             d.overrides.size());
}

// An override table holding `texts` (message index, text) for every language; in a text
// "{XXXX}" is a control code: a 0 byte and the code big-endian.
struct OverrideText {
    int index;
    const char* text;
};
inline Bytes OverrideTable(const std::vector<OverrideText>& texts) {
    Bytes out(4 + sizeof(UiMesOverrideEntry) * texts.size());
    const uint32_t count = static_cast<uint32_t>(texts.size());
    std::memcpy(out.data(), &count, 4);
    size_t i = 0;
    for (const OverrideText& t : texts) {
        std::string bytes;
        for (const char* p = t.text; *p;) {
            if (*p == '{') {
                const unsigned code = static_cast<unsigned>(std::stoul(std::string(p + 1, 4), nullptr, 16));
                bytes += '\0';
                bytes += static_cast<char>(code >> 8);
                bytes += static_cast<char>(code & 0xFF);
                p += 6;
            } else {
                bytes += *p++;
            }
        }
        UiMesOverrideEntry e{};
        e.index = t.index;
        e.length = static_cast<int32_t>(bytes.size());
        e.language = -1;
        std::memcpy(e.text, bytes.data(), bytes.size());
        std::memcpy(out.data() + 4 + i++ * sizeof e, &e, sizeof e);
    }
    return out;
}

// The fixture data registered with `overrides` in place of the fixture's own table (kept
// by the caller while registered).
inline int RegisterWithOverrides(const Bytes& overrides) {
    const Data& d = Fixture();
    return UiMesRegisterData(d.block.data(), d.block.size(), d.labels.data(), d.labels.size(), d.gameIds.data(),
                             d.gameIds.size(), d.menuIds.data(), d.menuIds.size(), overrides.data(),
                             overrides.size());
}

inline void Unregister() { UiMesRegisterData(nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0); }

inline void SetLanguage(int language) { AppGetSettings()->words[SettingsBlock::kLanguageWord] = language; }

// A manager over the fixture data in English (language 1) unless a test says otherwise;
// the override table is registered afresh for every test, so expansions start over.
class MesTest : public ::testing::Test {
protected:
    void SetUp() override { Start(1); }
    void TearDown() override {
        UiMesMgrShutdown();
        Unregister();
        SetLanguage(1);
        PendingReset();
    }
    void Start(int language) {
        UiMesMgrShutdown();
        PendingReset();
        SetLanguage(language);
        ASSERT_EQ(Register(Fixture()), 0);
        UiMesMgrInit();
    }
};

}  // namespace mes_test
