// The program data files of field, map, object and palette tables: their layouts and readers.
#include "app/program_data.h"

const AppProgramGroup kAppProgramField = {"the field, map, object and palette tables", nullptr, 0};
