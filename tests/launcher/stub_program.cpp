// A stand-in for the programs the launcher starts (the game, the document opener).
//
// With QX7_STUB_RECORD set it writes, NUL-separated, its process id, its working folder
// and its arguments (without its own path) to that file, whole or not at all. With
// QX7_STUB_HOLD set to a FIFO it then stays running until a writer opens and closes the
// FIFO, so a test can see it run on after the launcher has ended; an alarm ends it in
// any case should the test never release it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    alarm(120);
    if (const char* record = std::getenv("QX7_STUB_RECORD")) {
        std::string content = std::to_string(getpid());
        content.push_back('\0');
        content += std::filesystem::current_path().string();
        content.push_back('\0');
        for (int i = 1; i < argc; ++i) {
            content += argv[i];
            content.push_back('\0');
        }
        const std::string temporary = std::string(record) + ".part";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(content.data(), static_cast<std::streamsize>(content.size()));
        }
        std::rename(temporary.c_str(), record);
    }
    if (const char* hold = std::getenv("QX7_STUB_HOLD")) {
        const int fd = open(hold, O_RDONLY);
        char byte;
        while (fd >= 0 && read(fd, &byte, 1) > 0) {
        }
        if (fd >= 0) close(fd);
    }
    return 0;
}
