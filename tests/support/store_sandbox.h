// A private user data folder for one test, with every store service available and
// working; everything is put back to the defaults, and the folder removed, at the end.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/store_client.h"

class StoreSandbox {
public:
    explicit StoreSandbox(const std::string& tag) {
        std::string pattern = (std::filesystem::temp_directory_path() / ("qx7_" + tag + "_XXXXXX")).string();
        if (mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
        store::SetUserDataFolderOverride(folder_);
        Restore();
    }
    ~StoreSandbox() {
        Restore();
        store::SetUserDataFolderOverride("");
        if (!folder_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }
    StoreSandbox(const StoreSandbox&) = delete;
    StoreSandbox& operator=(const StoreSandbox&) = delete;

    bool Ok() const { return !folder_.empty(); }
    const std::string& Folder() const { return folder_; }

private:
    static void Restore() {
        store::SetUserAvailable(true);
        store::SetRemoteAvailable(true);
        store::SetRemoteWritesFail(false);
        store::SetRemoteReadsFail(false);
        store::SetStatsAvailable(true);
        store::SetStatsWritesFail(false);
    }
    std::string folder_;
};
