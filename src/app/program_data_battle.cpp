// The program data files of battle effects and the menus' tables: their layouts and readers.
#include "app/program_data.h"

const AppProgramGroup kAppProgramBattle = {"the battle effects and the menus' tables", nullptr, 0};
