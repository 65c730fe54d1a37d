// The opening's credits: up to four message lines that slide in and out in interlaced
// two-point strips with a blue shadow. One instance or none: the opening's scene program
// creates and destroys it, the host frame steps it, the frame draw draws it; without the
// instance an operation does nothing.
#pragma once

extern "C" {
void GfxCreateOpeningCredits();
// Sets line 0..3 from a label index (byIndex) or a message id; answers 0 without the
// instance or for another line, else 1. The same id and choice keep the message.
int GfxSetOpeningCreditsLine(int index, int byIndex, int id);
// Drops the four messages.
void GfxClearOpeningCredits();
void GfxOpeningCreditsSlideIn();
void GfxOpeningCreditsSlideOut();
// Advances a slide one frame (24 points, at most 384).
void GfxStepOpeningCredits();
// Draws the credits while a slide is on; nothing without the credits instance.
void GfxDrawOpeningCredits();
void GfxDestroyOpeningCredits();
}

// What the tests read of the credits.
struct OpeningCreditsView {
    bool exists;
    int mode, offset, page;
    int handle[4];
    int width[4];
};
OpeningCreditsView GfxGetOpeningCreditsView();
