// The game program of the end-to-end runs that need the handheld-style menus' program
// data: it registers the files of the folder named by QX7_TEST_PROGRAM_DATA
// (support/program_data_files.h) and then starts the game as QX7's main does. Everything
// else is the program QX7 itself. Without the variable it is QX7 as it stands.
#include <cstdlib>

#include "app/app.h"
#include "support/program_data_files.h"

int main(int argc, char* argv[]) {
    if (const char* folder = std::getenv("QX7_TEST_PROGRAM_DATA"))
        if (!program_data_files::Register(folder)) return 1;
    return AppMain(argc, argv);
}
