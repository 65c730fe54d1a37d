// The large monster picture of slot 17.
#pragma once

// On: the picture mesh draws with texture environment add (set when a large monster
// picture is loaded for a battle).
extern bool g_monsterPictureAddMode;
