// The program data files of message texts and the UI bridges' tables: their layouts and readers.
#include "app/program_data.h"

const AppProgramGroup kAppProgramMessages = {"the message texts and the UI bridges' tables", nullptr, 0};
