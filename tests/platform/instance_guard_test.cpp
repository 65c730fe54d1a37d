// The single-instance guard: held by one process at a time, released by the kernel
// when its holder dies, never inherited by children, and safe in a shared folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/instance_guard.h"

// Checks the single-instance guard between objects in one process and between processes, including
// a holder that is killed without any cleanup. The lock file's place follows from XDG_RUNTIME_DIR,
// so each test points that variable at a folder of its own and the old value is put back
// afterwards. Child processes are killed and waited for at the end of the tests that start them.
extern char** environ;

namespace instance_guard_test {

namespace {

using platform::InstanceGuard;
using platform::InstanceGuardResult;

// A private runtime folder for the guard files of one test.
class InstanceGuardTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/qx7-guard-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) old_ = old;
        setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
    }
    void TearDown() override {
        if (old_) setenv("XDG_RUNTIME_DIR", old_->c_str(), 1);
        else unsetenv("XDG_RUNTIME_DIR");
        // The overload taking an error code keeps a failed removal from throwing out of the
        // teardown.
        std::error_code error;
        std::filesystem::remove_all(dir_, error);
    }
    std::string dir_;
    // Empty when the variable was not set at all, so that teardown can unset it again instead of
    // leaving it set to an empty value.
    std::optional<std::string> old_;
};

TEST_F(InstanceGuardTest, OneHolderAtATime) {
    InstanceGuard first;
    InstanceGuard second;
    EXPECT_EQ(first.Acquire("QX7-TEST"), InstanceGuardResult::kAcquired);
    EXPECT_TRUE(first.Held());
    EXPECT_EQ(first.Path(), dir_ + "/QX7-TEST.lock");
    // Both guards live in the same process, so exclusion has to work between two objects as well
    // as between processes.
    EXPECT_EQ(second.Acquire("QX7-TEST"), InstanceGuardResult::kAlreadyRunning);
    EXPECT_FALSE(second.Held());
    // Another name is another guard (the launcher's guard beside the game's).
    EXPECT_EQ(second.Acquire("QX7-TEST-LAUNCHER"), InstanceGuardResult::kAcquired);
    first.Release();
    InstanceGuard third;
    EXPECT_EQ(third.Acquire("QX7-TEST"), InstanceGuardResult::kAcquired);
}

TEST_F(InstanceGuardTest, AnotherProcessIsRefusedUntilTheHolderDies) {
    // The child sends one byte once it has tried the guard, so the parent does not make its own
    // attempt too early.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    // The child must not leave this block, or it would run the rest of the test program a second
    // time.
    if (child == 0) {
        InstanceGuard guard;
        const char answer = guard.Acquire("QX7-TEST") == InstanceGuardResult::kAcquired ? 'y' : 'n';
        (void)!write(ready[1], &answer, 1);
        for (;;) pause();  // killed below, never released in an orderly way
    }
    // With the parent's copy of the write end closed, the read below ends with 0 bytes if the
    // child dies before answering, instead of waiting forever.
    close(ready[1]);
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    close(ready[0]);
    ASSERT_EQ(answer, 'y');

    InstanceGuard guard;
    EXPECT_EQ(guard.Acquire("QX7-TEST"), InstanceGuardResult::kAlreadyRunning);

    // A crashed holder does not block the next start.
    kill(child, SIGKILL);
    int status = 0;
    // SIGKILL takes effect at some later moment; waiting makes sure the child is gone before the
    // name is asked for again.
    waitpid(child, &status, 0);
    EXPECT_EQ(guard.Acquire("QX7-TEST"), InstanceGuardResult::kAcquired);
}

TEST_F(InstanceGuardTest, AChildProcessDoesNotInheritTheGuard) {
    InstanceGuard guard;
    ASSERT_EQ(guard.Acquire("QX7-TEST"), InstanceGuardResult::kAcquired);
    pid_t child = 0;
    char sleepPath[] = "/bin/sleep";
    char seconds[] = "30";
    char* argv[] = {sleepPath, seconds, nullptr};
    ASSERT_EQ(posix_spawn(&child, sleepPath, nullptr, nullptr, argv, environ), 0);
    // The child sleeps for 30 seconds and is still running here, so a lock it had inherited could
    // still be held when the next guard asks.
    guard.Release();
    InstanceGuard next;
    EXPECT_EQ(next.Acquire("QX7-TEST"), InstanceGuardResult::kAcquired);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
}

TEST_F(InstanceGuardTest, APlantedLinkIsNotFollowed) {
    const std::string target = dir_ + "/victim";
    { std::ofstream(target) << "keep"; }
    // The link sits exactly where the lock file would go. Opening it for writing would reach the
    // target, whose content is compared below.
    std::filesystem::create_symlink(target, dir_ + "/QX7-TEST.lock");
    InstanceGuard guard;
    EXPECT_EQ(guard.Acquire("QX7-TEST"), InstanceGuardResult::kUnavailable);
    EXPECT_FALSE(guard.Held());
    std::ifstream in(target);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "keep");
}

TEST_F(InstanceGuardTest, NamesThatCouldLeaveTheFolderAreRefused) {
    InstanceGuard guard;
    // The last two names hold no path separator: a space or a dot is enough for a refusal.
    for (const char* name : {"", "../QX7", "a/b", "QX7 TEST", "QX7.lock"})
        EXPECT_EQ(guard.Acquire(name), InstanceGuardResult::kUnavailable) << "'" << name << "'";
}

TEST_F(InstanceGuardTest, WithoutARuntimeFolderTheUsersTmpLockIsUsed) {
    unsetenv("XDG_RUNTIME_DIR");
    // /tmp is shared, so the user id in the name keeps the locks of different users apart.
    const std::string expected = "/tmp/QX7-TEST-" + std::to_string(getuid()) + ".lock";
    EXPECT_EQ(InstanceGuard::LockPath("QX7-TEST"), expected);
    setenv("XDG_RUNTIME_DIR", "relative/dir", 1);  // only absolute paths count
    EXPECT_EQ(InstanceGuard::LockPath("QX7-TEST"), expected);
    // An absolute path is taken even if its folder does not exist; Acquire then fails and does not
    // fall back to the lock in /tmp.
    setenv("XDG_RUNTIME_DIR", (dir_ + "/missing").c_str(), 1);
    InstanceGuard guard;
    EXPECT_EQ(guard.Acquire("QX7-TEST"), InstanceGuardResult::kUnavailable);
}

}  // namespace

}  // namespace instance_guard_test
