// The title cinematic's camp message: shows the title-logo flash layout with its camp
// text, lets the cinematic poll it, and darkens the screen slowly meanwhile.
#pragma once

extern "C" {
// Opens the camp message screen (closing one already open) with the play state of the
// title presentation (5), makes its layout play once at scale 1 and its camp text follow
// the timeline colour; answers whether that text was found.
int GfxShowCampMessage();
// *result: 1 when no screen is open or a touch is seen, 2 once the layout reached its
// last frame (the later test wins), else 0.
void GfxPollCampMessage(int* result);
void GfxHideCampMessage();
// Every second call over the whole process lays a faint black layer over the screen.
void GfxDrawCampDarkening();
}
