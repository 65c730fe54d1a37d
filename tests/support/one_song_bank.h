// A data folder that holds one sound bank (the test data's looping bank) under the path of
// one sound id, the working folder while it lives, with the sound system up and no audio
// device: a test sees that song really play through the sound bridge. At the end the
// channels let go of their sounds, every bank's data is freed (checked) and the previous
// working folder comes back.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/audio_device.h"
#include "sound/sound_bridge.h"
#include "sound/sound_system.h"
#include "support/test_paths.h"

class OneSongBank {
public:
    OneSongBank(int32_t soundId, const std::string& tag)
        : folder_(std::filesystem::temp_directory_path() / ("qx7_" + tag + "_" + std::to_string(getpid()))) {
        namespace fs = std::filesystem;
        const fs::path bank = folder_ / "obb" / SndSoundPath(soundId);
        fs::create_directories(bank.parent_path());
        std::ifstream in(std::string(QX7_TEST_DATA) + "/sound/bridge_loop.akb", std::ios::binary);
        ready_ = in.good();
        std::ofstream(bank, std::ios::binary) << in.rdbuf();
        previous_ = fs::current_path();
        fs::current_path(folder_);
        audio::SetEngineCreationFails(true);
        ready_ = SndSystemInitialize() == 0 && ready_;
        SndResetBridge();
        SndSetCurrentMusic(0xFFFF);
    }
    ~OneSongBank() {
        SndResetChannels();
        EXPECT_EQ(SndSystemRelease(), 0);
        EXPECT_EQ(SndLiveBufferCount(), 0) << "every bank's data is let go";
        audio::SetEngineCreationFails(false);
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    OneSongBank(const OneSongBank&) = delete;
    OneSongBank& operator=(const OneSongBank&) = delete;

    // The bank was copied and the sound system started.
    bool Ready() const { return ready_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path previous_;
    bool ready_ = false;
};
