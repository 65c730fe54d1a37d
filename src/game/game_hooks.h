// The game's answers to the hooks the layers below it offer.
#pragma once

// Fills the renderer's hooks with the game's state: the dissolve of a monster picture
// marks the battle graphics busy, and the masked sheet upload follows the leader's mask
// mode. The program does it when it starts, before anything runs.
void RegisterGameHooks();
