// World-map drawing passes the frame draw calls.
#pragma once

extern "C" {
// Draws the eight special sprite slots for one pass (1, then 0).
void WmDrawSpecialSprites(int pass);
// Draws the mine-cart rail (screen mode 8).
void WmDrawRailTrack();
// The world map's main loop entered from the field (argument 0); -1 when the whole game
// must restart, else 0.
int WmRunWorldMap(int entry);
// Runs the world-map scene program of screen mode 9 to its end and returns (event
// command 0xBF restores the field around it).
void WmRunSceneFromEvent();
}

extern "C" {
// Runs the world map in its rail-ride view until it is left; -1 when the field top loop
// must restart its map cycle, else 0.
int WmEnterRailRide();
}
