// The user data folder of the store-client stand-in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/store_client.h"

namespace store_user_test {

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the life of the object, then puts it back.
class ScopedEnv {
public:
    // A null value means the variable is absent for the life of the object, which is a different
    // case from an empty string.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before the change, since setenv or unsetenv may invalidate the
        // pointer that getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }

private:
    std::string name_;
    // Stays empty when the variable did not exist, so the destructor removes it again instead of
    // leaving it set to an empty string.
    std::optional<std::string> old_;
};

// Gives each test its own directory, named by process id and test name so that parallel runs do
// not collide. The folder override and the availability flag outlive a test, so both are reset
// before and after it.
class StoreUserFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("qx7_store_user_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        store::SetUserDataFolderOverride("");
        store::SetUserAvailable(true);
    }
    void TearDown() override {
        store::SetUserDataFolderOverride("");
        store::SetUserAvailable(true);
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(StoreUserFolderTest, DataHomeFolderIsCreatedOnDemand) {
    ScopedEnv home("HOME", (dir_ / "home").c_str());
    ScopedEnv dataHome("XDG_DATA_HOME", (dir_ / "data").c_str());
    EXPECT_TRUE(store::UserAvailable());
    // Checked before the first call, so that the folder found afterwards must have been made by
    // UserDataFolder.
    EXPECT_FALSE(fs::exists(dir_ / "data"));
    EXPECT_EQ(fs::path(store::UserDataFolder()), dir_ / "data" / "QX7");
    EXPECT_TRUE(fs::is_directory(dir_ / "data" / "QX7"));
    EXPECT_EQ(fs::path(store::UserDataFolder()), dir_ / "data" / "QX7");  // already there
}

TEST_F(StoreUserFolderTest, HomeLocalShareWhenDataHomeIsUnsetEmptyOrRelative) {
    ScopedEnv home("HOME", (dir_ / "home").c_str());
    const fs::path expected = dir_ / "home" / ".local" / "share" / "QX7";
    // The cast gives the braced list one element type; a bare nullptr next to string literals
    // would not compile.
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/data"}) {
        SCOPED_TRACE(value ? value : "(unset)");
        // Lives for one pass only, so the variable is put back before the next value is tried.
        ScopedEnv dataHome("XDG_DATA_HOME", value);
        EXPECT_EQ(fs::path(store::UserDataFolder()), expected);
        EXPECT_TRUE(fs::is_directory(expected));
    }
    // A relative value used as it stands would have made this folder under the working directory.
    EXPECT_FALSE(fs::exists("relative"));
}

TEST_F(StoreUserFolderTest, NoFolderWithoutAHome) {
    ScopedEnv home("HOME", nullptr);
    ScopedEnv dataHome("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(store::UserDataFolder(), "");
}

TEST_F(StoreUserFolderTest, OverrideIsUsedAndCreated) {
    const fs::path folder = dir_ / "over" / "ride";
    store::SetUserDataFolderOverride(folder.string());
    EXPECT_EQ(fs::path(store::UserDataFolder()), folder);
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(StoreUserFolderTest, UnavailableUserHasNoFolder) {
    store::SetUserDataFolderOverride((dir_ / "x").string());
    store::SetUserAvailable(false);
    EXPECT_FALSE(store::UserAvailable());
    EXPECT_EQ(store::UserDataFolder(), "");
    // An unavailable user must be noticed before any folder is made, even with an override set.
    EXPECT_FALSE(fs::exists(dir_ / "x"));
    store::SetUserAvailable(true);
    EXPECT_TRUE(store::UserAvailable());
}

TEST_F(StoreUserFolderTest, FolderThatCannotBeMadeIsEmpty) {
    // The temporary stream closes at the end of this statement, so the file is on disk for the
    // calls below.
    std::ofstream(dir_ / "file") << "not a folder";
    // A folder cannot be made below a regular file. The second override names the file itself,
    // which exists but is no folder.
    store::SetUserDataFolderOverride((dir_ / "file" / "QX7").string());
    EXPECT_EQ(store::UserDataFolder(), "");
    store::SetUserDataFolderOverride((dir_ / "file").string());
    EXPECT_EQ(store::UserDataFolder(), "");
}

}  // namespace

}  // namespace store_user_test
