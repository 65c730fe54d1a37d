// Where the test fixtures and the built game program lie. The paths are written into one
// generated source of the build folder, not into every compile command, so that two
// checkouts compile the same test sources with the same commands (a compiler cache then
// serves the second from the first).
#pragma once

namespace qx7_test {
const char* DataDir();      // tests/data of this checkout
const char* GameProgram();  // the game program this build made
const char* Python();       // the Python interpreter for the fixture writers in tools/
const char* E2eDataSet();   // the synthetic data sets, title/obb and field/obb (tools/make_e2e_dataset.py)
const char* KeepLoadedLibrary();  // preloaded into the game by the end-to-end runs (keep_libraries_loaded.c)
}  // namespace qx7_test

#define QX7_TEST_DATA (::qx7_test::DataDir())
#define QX7_GAME_PROGRAM (::qx7_test::GameProgram())
