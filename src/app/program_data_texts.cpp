// The program data files of machine's text tables, glyph fonts and the menus' texts: their layouts and readers.
#include "app/program_data.h"

const AppProgramGroup kAppProgramTexts = {"the machine's text tables, glyph fonts and the menus' texts", nullptr, 0};
