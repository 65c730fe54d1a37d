// Opening a document with the desktop's registered program: xdg-open, started with
// posix_spawnp from an argument vector.
#include "platform/shell_open.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace platform {

bool ShellOpen(const std::string& path) {
    static char opener[] = "xdg-open";
    std::string argument = path;
    char* argv[] = {opener, argument.data(), nullptr};
    pid_t child = -1;
    if (posix_spawnp(&child, opener, nullptr, nullptr, argv, environ) != 0) return false;
    // The opener hands the document on and ends; nobody waits for its result, but its
    // exit is collected so that it leaves no zombie behind.
    std::thread([child] {
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace platform
