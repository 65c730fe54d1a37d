// Touch parts: small components that give a screen touch scrolling. CPartsFlick turns
// touch slot 0 into a vertical scroll position with drag, inertia, limits that allow half
// a row of overshoot and snapping to rows; CPartsList adds one column of rows with a
// selected row, CPartsMultiList a grid. CPartsBase is their root and also the second base
// of every screen. Coordinates are logical pixels of the 480 x 320 screen. Main thread
// only; nothing here allocates once constructed.
#pragma once

#include <cstdint>

// The root of the touch parts; the second base of every screen.
class CPartsBase {
public:
    CPartsBase() = default;
    virtual ~CPartsBase() = default;
    int32_t partsKind = 3;
};

class CPartsFlick : public CPartsBase {
public:
    // Machine states.
    enum State : int32_t {
        kIdle = 0,
        kPressed = 1,
        kDragging = 2,
        kReleasedAfterDrag = 3,
        kCoasting = 4,
        kTouchOutside = 5,
        kSnapping = 6,
        kTapReleased = 7,
        kPressedOutside = 8,
    };

    CPartsFlick();
    // A part is known by its identity (PartSerial): it is not copied.
    CPartsFlick(const CPartsFlick&) = delete;
    CPartsFlick& operator=(const CPartsFlick&) = delete;
    ~CPartsFlick() override;

    // Once a frame by the owner: reads touch slots 0 and 1 and runs the machine once.
    virtual void Update();
    virtual void SetBounds(int originX, int originY, int extentX, int extentY);
    // Inclusive test against the hit rectangle.
    virtual bool HitTest(int x, int y);

    // Pitch below 1 becomes 1; both overshoot margins become half a pitch.
    void SetRowPitch(float pitch);
    void ScrollBy(float dx, float dy);
    void SnapToRow();
    bool IsOnRow() const;
    // The state processed by the last update was dragging, coasting or snapping.
    bool IsMoving() const;
    void ResetScroll();
    float SignedByDirection(float value) const;
    static void WindowToLogical(float* x, float* y);
    // Slot 0's touch in logical coordinates, with the press point when it comes down and
    // the release point when it lifts.
    void SampleTouch();
    float Lower() const { return static_cast<float>(originY - extentY) - lowerMargin; }
    float Upper() const { return static_cast<float>(originY) + upperMargin; }

    // The part's identity while it lives: a tap linked to a part keeps this serial and
    // finds the part again only while it exists (UiFindLivePart).
    uint32_t PartSerial() const { return serial_; }

    int32_t previousState = 0;
    int32_t state = 0;
    float touchX = 0.0f, touchY = 0.0f;
    uint8_t touching = 0;
    float previousTouchX = 0.0f, previousTouchY = 0.0f;
    uint8_t previousTouching = 0;
    float pressX = 0.0f, pressY = 0.0f;
    float releaseX = 0.0f, releaseY = 0.0f;
    float scrollX = 0.0f, scrollY = 0.0f;
    int32_t direction = 0;  // 0 none, 1 towards smaller y, 2 towards larger y
    float velocity = 0.0f;
    float speed = 0.0f;
    int32_t hitX = 0, hitY = 0, hitWidth = 0, hitHeight = 0;
    int32_t originX = 0, originY = 0, extentX = 0, extentY = 0;
    uint8_t snapEnabled = 1;
    float rowPitch = 1.0f;
    uint8_t scrollEnabled = 1;
    uint8_t secondTouchSeen = 0;
    int32_t countdown = 0;
    float dragDistance = 0.0f;
    float snapTarget = 0.0f;
    float damping = 0.1f;
    float upperMargin = 0.0f, lowerMargin = 0.0f;

protected:
    void RunMachine();
    bool TouchHits();
    void ClampScroll();

private:
    uint32_t serial_;
};

// The part of a serial while it lives, else null.
CPartsFlick* UiFindLivePart(uint32_t serial);

class CPartsList : public CPartsFlick {
public:
    void Update() override;
    virtual void Reset();
    // The row under the point, or -1 (also in a gap between rows).
    virtual int RowAt(int x, int y);
    virtual void SelectAt(int x, int y);
    // Top row from a scroll position; stops one row before the last top row scrolling
    // reaches.
    virtual void ScrollTo(int ignored, float y);
    virtual void OnRelease(int x, int y);
    // 0 the selection changed, 1 a selection was confirmed by a release, 2 the total row
    // count changed.
    virtual void OnSelect(int code) { (void)code; }

    void SetVisibleRows(int n) { visibleRows = n; }
    void SetTotalRows(int n);

    int32_t selectedIndex = 0;
    int32_t indexUnderTouch = 0;
    int32_t topRow = 0;
    int32_t visibleRows = 0;
    int32_t totalRows = 1;
    int32_t rowGap = 0;
    int32_t rowHeight = 0;
};

class CPartsMultiList : public CPartsList {
public:
    void Update() override;
    void Reset() override;
    void SelectAt(int x, int y) override;
    void OnRelease(int x, int y) override;
    // The column under the point, or -1.
    virtual int ColumnAt(int x, int y);

    void SetVisibleColumns(int n) { visibleColumns = n; }
    void SetTotalColumns(int n);

    int32_t selectedSecondIndex = 0;
    int32_t secondIndexUnderTouch = 0;
    int32_t leftColumn = 0;
    int32_t visibleColumns = 0;
    int32_t totalColumns = 1;
    int32_t columnGap = 0;
    int32_t columnWidth = 0;
};
