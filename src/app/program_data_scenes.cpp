// The program data files of world map, rail ride, scene and credit data: their layouts and readers.
#include "app/program_data.h"

const AppProgramGroup kAppProgramScenes = {"the world map, rail ride, scene and credit data", nullptr, 0};
