// The opening's credits: up to four message lines that slide in and out.
#include "ui/opening_credits.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "store/display.h"
#include "ui/mes_mgr.h"

namespace {

// Both the size of lines_ and the bound of the index check in GfxSetOpeningCreditsLine; kLineTop
// needs one top for each line.
constexpr int kCreditLines = 4;
// Messages are measured and drawn at this same size; with two different sizes the centring in
// DrawCreditLine would be off.
constexpr int kCreditSize = 35;
// A slide takes 384 / 24 = 16 steps, and the last one lands exactly on the end.
constexpr int kSlideEnd = 384;
constexpr int kSlideStep = 24;
// Thirteen strips of two points cover 26 points of a message's height, rows 0 to 25 for the text
// and 2 to 27 for the shadow.
constexpr int kStrips = 13;
constexpr int kLineTop[kCreditLines] = {10, 40, 62, 84};

// Idle holds only until the first slide. A finished slide keeps its mode, which is why credits
// that have slid in stay drawn.
enum : int32_t { kIdle = 0, kSlidingIn = 1, kSlidingOut = 2 };

// A handle of -1 means the line has no message; the other fields then hold old values and are not
// to be read as current.
struct CreditLine {
    int32_t handle = -1;
    uint8_t byIndex = 0;
    uint16_t id = 0;
    int32_t width = 0, height = 0;
};

class cOpeningMesMgrSmartPhone {
public:
    virtual ~cOpeningMesMgrSmartPhone() { Clear(); }
    // Only the handles are reset. That is enough for GfxSetOpeningCreditsLine to build the message
    // again, even for the same id.
    void Clear() {
        for (CreditLine& l : lines_) {
            if (l.handle != -1) UiMesDestroy(l.handle);
            l.handle = -1;
        }
    }
    CreditLine lines_[kCreditLines];
    int32_t mode_ = kIdle;
    // Progress of the current slide, 0 to 384, counted up in both directions; DrawCreditLine turns
    // it into a distance.
    int32_t offset_ = 0;
    // Counts the slide-ins begun: -1 before the first, 0 during it.
    int32_t page_ = -1;
};

cOpeningMesMgrSmartPhone* g_credits = nullptr;

// Line n's 13 strips: its blue shadow two points to the right (strips 1..13), then its
// text (strips 0..12). Odd strips come from the right, even ones from the left, meeting
// when the slide is done. Each line is drawn whole before the next, so where a line
// reaches into the next one, the lower line's shadow covers the upper line's text.
void DrawCreditLine(int n) {
    const CreditLine& l = g_credits->lines_[n];
    // Distance of the strips from their resting place. After one step it is 384 - 24 = 360 when
    // sliding in and 24 when sliding out.
    const int b = g_credits->mode_ == kSlidingIn ? kSlideEnd - g_credits->offset_ : g_credits->offset_;
    const float w = static_cast<float>(l.width);
    // Centres the line in the 480-point width and drops the fraction: a width of 101 gives 240 -
    // 50.5 = 189.5, so 189.
    const float x0 = std::trunc(480.0f * 0.5f - w * 0.5f);
    // The strip width is scaled to the view, while the positions passed with it stay in logical
    // points.
    const int s = static_cast<int>(AppGetViewScaleX() * w);
    for (int j = 0; j < kStrips; ++j) {
        const int strip = j + 1;
        // The test is on j, not on strip, so the signs are the reverse of the text loop's: strip 1
        // has j = 0 and moves with +b, as the text's strip 1 does. Shadow and text of a strip thus
        // travel together.
        const int x = static_cast<int>((j & 1) != 0 ? x0 - b + 2 : x0 + b + 2);
        UiMesDrawEx(l.handle, x, 2 * strip + kLineTop[n], 1, 0, 2 * strip, s, 2, 0.328125f, 0.30078125f, 0.96875f,
                    1.0f, kCreditSize);
    }
    // The text goes in a second pass, so that no shadow strip is drawn over the text of its own
    // line.
    for (int j = 0; j < kStrips; ++j) {
        const int x = static_cast<int>((j & 1) != 0 ? x0 + b : x0 - b);
        UiMesDrawEx(l.handle, x, 2 * j + kLineTop[n], 1, 0, 2 * j, s, 2, 1.0f, 1.0f, 1.0f, 1.0f, kCreditSize);
    }
}

}  // namespace

extern "C" {

void GfxCreateOpeningCredits() {
    if (!g_credits) g_credits = new cOpeningMesMgrSmartPhone();
}

int GfxSetOpeningCreditsLine(int index, int byIndex, int id) {
    if (!g_credits || index < 0 || index >= kCreditLines) return 0;
    CreditLine& l = g_credits->lines_[index];
    const uint8_t choice = byIndex != 0 ? 1 : 0;
    // An unchanged line keeps its handle and measured size, so repeating the call does not rebuild
    // the message.
    if (l.handle != -1 && l.id == static_cast<uint16_t>(id) && l.byIndex == choice) return 1;
    // The old message must go before its handle is overwritten, since this line holds the handle
    // that Clear would destroy.
    if (l.handle != -1) UiMesDestroy(l.handle);
    l.byIndex = choice;
    l.id = static_cast<uint16_t>(id);
    l.handle = choice ? UiMesCreateByIndex(id) : UiMesCreateById(id);
    int w = 0, h = 0;
    UiMesGetSizeEx(l.handle, &w, &h, kCreditSize);
    l.width = w;
    l.height = h;
    return 1;
}

void GfxClearOpeningCredits() {
    if (g_credits) g_credits->Clear();
}

void GfxOpeningCreditsSlideIn() {
    // A repeated call neither restarts the slide nor counts a page, even after the slide has
    // ended; a slide-out has to come between two slide-ins.
    if (!g_credits || g_credits->mode_ == kSlidingIn) return;
    ++g_credits->page_;
    g_credits->mode_ = kSlidingIn;
    g_credits->offset_ = 0;
}

void GfxOpeningCreditsSlideOut() {
    if (!g_credits || g_credits->mode_ == kSlidingOut) return;
    g_credits->mode_ = kSlidingOut;
    // The slide-out starts from the resting place, however far the slide-in had come.
    g_credits->offset_ = 0;
}

void GfxStepOpeningCredits() {
    if (!g_credits || g_credits->mode_ == kIdle) return;
    // Stops at the end without leaving the mode: a finished slide-in rests at distance 0, a
    // finished slide-out at 384.
    g_credits->offset_ = std::min(g_credits->offset_ + kSlideStep, kSlideEnd);
}

void GfxDrawOpeningCredits() {
    if (!g_credits || g_credits->mode_ == kIdle) return;
    int x = 0, y = 0, w = 0, h = 0;
    AppGetViewport(&x, &y, &w, &h);
    glEnable(GL_SCISSOR_TEST);
    // Strips can stand up to 384 points off their place, so drawing is cut to the viewport to keep
    // them out of the borders around it.
    glScissor(x, y, w, h);
    for (int n = 0; n < kCreditLines; ++n)
        if (g_credits->lines_[n].handle != -1) DrawCreditLine(n);
    glDisable(GL_SCISSOR_TEST);
}

void GfxDestroyOpeningCredits() {
    // The destructor destroys the messages. Clearing the pointer turns later calls into no-ops and
    // lets a new instance be created.
    delete g_credits;
    g_credits = nullptr;
}

}  // extern "C"

OpeningCreditsView GfxGetOpeningCreditsView() {
    // Without an instance all fields are zero, including the page and handles that otherwise start
    // at -1, so exists has to be read first.
    OpeningCreditsView v{};
    if (!g_credits) return v;
    v.exists = true;
    v.mode = g_credits->mode_;
    v.offset = g_credits->offset_;
    v.page = g_credits->page_;
    for (int n = 0; n < kCreditLines; ++n) {
        v.handle[n] = g_credits->lines_[n].handle;
        v.width[n] = g_credits->lines_[n].width;
    }
    return v;
}
