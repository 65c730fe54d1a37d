// Vector and matrix helpers, the matrix stack, placement records, camera, lights and fog
// of the 3-D scene library.
#include <GL/glew.h>
#include <SDL.h>

#include <cmath>
#include <cstring>

#include "render/ts_scene.h"

namespace {

// Builds the column-major 4 x 4 matrices that place objects and the camera, and passes camera,
// light and fog state to fixed-function OpenGL. The camera's orbit setters only store angles,
// distance and up vector; ComputeView later has the placement record derive its matrix and turns
// that into a view, which both Apply and ProjectPoint use. Look-at and Euler placements borrow the
// one shared matrix stack between a push and a pop, so the caller's top matrix is kept as long as
// the stack has a free entry. Placement and camera angles are in degrees, stack rotations in
// radians.
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// Entry 0 is the base and top stays within 0..kTsMatStackSize - 1. The entries start as zero
// matrices, not identity, so the base must be loaded or set to identity before anything is
// multiplied onto it: zero times any matrix stays zero.
struct MatStack {
    float m[kTsMatStackSize][16] = {};
    int top = 0;
};
MatStack g_matStack;

float* Top() { return g_matStack.m[g_matStack.top]; }

float Radians(float degrees) { return static_cast<float>(static_cast<double>(degrees) * kDegToRad); }

}  // namespace

bool TsHasGlContext() { return SDL_GL_GetCurrentContext() != nullptr; }

extern "C" {

void TsVec3Set(float* v, float x, float y, float z) {
    v[0] = x;
    v[1] = y;
    v[2] = z;
}

void TsVec4Set(float* v, float x, float y, float z, float w) {
    v[0] = x;
    v[1] = y;
    v[2] = z;
    v[3] = w;
}

// The products go into locals first, so out may be the same array as a or b.
void TsVec3Cross(float* out, const float* a, const float* b) {
    const float x = a[1] * b[2] - a[2] * b[1];
    const float y = a[2] * b[0] - a[0] * b[2];
    const float z = a[0] * b[1] - a[1] * b[0];
    TsVec3Set(out, x, y, z);
}

// Precondition: v is not the zero vector, since the length is used as a divisor unchecked.
void TsVec3Normalize(float* v) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    v[0] /= length;
    v[1] /= length;
    v[2] /= length;
}

// Computes a * b, so the result applies b to a vector first and a second. The local r lets out
// alias an input, which TsMatStackMultiply relies on when it passes the stack top as both.
void TsMatMultiply(float* out, const float* a, const float* b) {
    float r[16];
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a[k * 4 + row] * b[c * 4 + k];
            r[c * 4 + row] = s;
        }
    std::memcpy(out, r, sizeof r);
}

void TsMatTransformVec4(float* out, const float* m, const float* v) {
    float r[4];
    for (int row = 0; row < 4; ++row)
        r[row] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row] * v[3];
    std::memcpy(out, r, sizeof r);
}

void TsMatIdentity(float* m) {
    // Null selects the top of the matrix stack, which is how Update clears its borrowed entry.
    if (!m) m = Top();
    std::memset(m, 0, 16 * sizeof(float));
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

void TsMatStackPush() {
    // A full stack is left unchanged; otherwise the new top starts as a copy of the old one.
    if (g_matStack.top >= kTsMatStackSize - 1) return;
    std::memcpy(g_matStack.m[g_matStack.top + 1], Top(), 16 * sizeof(float));
    ++g_matStack.top;
}

void TsMatStackPop() {
    // The base entry is never popped.
    if (g_matStack.top > 0) --g_matStack.top;
}

void TsMatStackGet(float* out) { std::memcpy(out, Top(), 16 * sizeof(float)); }
void TsMatStackLoad(const float* m) { std::memcpy(Top(), m, 16 * sizeof(float)); }
// Multiplies on the right, so the matrix added last acts on a vector first.
void TsMatStackMultiply(const float* m) { TsMatMultiply(Top(), Top(), m); }

// A positive angle turns +y towards +z: at 90 degrees the second column becomes (0, 0, 1).
void TsMatStackRotateX(float radians) {
    float r[16];
    TsMatIdentity(r);
    const float c = std::cos(radians), s = std::sin(radians);
    r[5] = c;
    r[6] = s;
    r[9] = -s;
    r[10] = c;
    TsMatStackMultiply(r);
}

// A positive angle turns +z towards +x, hence the minus sign at index 2 rather than 8.
void TsMatStackRotateY(float radians) {
    float r[16];
    TsMatIdentity(r);
    const float c = std::cos(radians), s = std::sin(radians);
    r[0] = c;
    r[2] = -s;
    r[8] = s;
    r[10] = c;
    TsMatStackMultiply(r);
}

// A positive angle turns +x towards +y.
void TsMatStackRotateZ(float radians) {
    float r[16];
    TsMatIdentity(r);
    const float c = std::cos(radians), s = std::sin(radians);
    r[0] = c;
    r[1] = s;
    r[4] = -s;
    r[5] = c;
    TsMatStackMultiply(r);
}

// Top becomes Top * Z * Y * X, so a vector is turned about x first, then y, then z. Swapping the
// calls changes the orientation whenever more than one angle is non-zero.
void TsMatStackRotateEuler(float x, float y, float z) {
    TsMatStackRotateZ(z);
    TsMatStackRotateY(y);
    TsMatStackRotateX(x);
}

void TsMatStackScale(const float* v) {
    float s[16];
    TsMatIdentity(s);
    s[0] = v[0];
    s[5] = v[1];
    s[10] = v[2];
    TsMatStackMultiply(s);
}

// Builds a placement matrix, not a view: the columns are the side, up and forward axes, each
// scaled, and then the eye position. up must not be parallel to the line from eye to target, or
// the side axis has no length to normalize. With eye (0, 0, 5), target at the origin and up (0, 1,
// 0), forward is (0, 0, -1) and side is (-1, 0, 0).
void TsBuildLookAt(float* out, const float* eye, const float* target, const float* up, const float* scale) {
    float forward[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
    float side[3], upAxis[3];
    TsVec3Cross(side, up, forward);
    TsVec3Cross(upAxis, forward, side);
    TsVec3Normalize(side);
    TsVec3Normalize(upAxis);
    TsVec3Normalize(forward);
    float m[16] = {};
    for (int i = 0; i < 3; ++i) {
        m[i] = side[i];
        m[4 + i] = upAxis[i];
        m[8 + i] = forward[i];
    }
    m[15] = 1.0f;
    TsMatStackPush();
    TsMatStackLoad(m);
    TsMatStackScale(scale);
    TsMatStackGet(out);
    TsMatStackPop();
    out[12] = eye[0];
    out[13] = eye[1];
    out[14] = eye[2];
    out[15] = 1.0f;
}

}  // extern "C"

int TsMatStackIndex() { return g_matStack.top; }

// Brings back the zero-filled entries too, so the base needs an identity or a load again.
void TsMatStackResetForTest() { g_matStack = MatStack{}; }

// ---- placement records ---------------------------------------------------------------------

void cTsTransform::Reset() {
    TsMatIdentity(matrix);
    TsVec3Set(position, 0, 0, 0);
    TsVec3Set(scale, 1, 1, 1);
    mode = kScaledPosition;
    for (float& p : params) p = 0;
}

// Derives matrix from the other fields, so it must run again after any of them changes. An unknown
// mode keeps the previous matrix.
void cTsTransform::Update() {
    switch (mode) {
        case kScaledPosition:
            TsMatIdentity(matrix);
            matrix[0] = scale[0];
            matrix[5] = scale[1];
            matrix[10] = scale[2];
            matrix[12] = position[0];
            matrix[13] = position[1];
            matrix[14] = position[2];
            matrix[15] = 1.0f;
            break;
        // params holds yaw, pitch, distance and then the up vector. position is the point looked
        // at, while the matrix's translation is the eye: yaw 0, pitch 0, distance 10 puts it at
        // position + (10, 0, 0), and yaw 90 moves it to position + (0, 0, 10).
        case kOrbit: {
            const double yaw = static_cast<double>(params[0]) * kDegToRad;
            const double pitch = static_cast<double>(params[1]) * kDegToRad;
            const float distance = params[2];
            const float eye[3] = {
                position[0] + distance * static_cast<float>(std::cos(yaw) * std::cos(pitch)),
                position[1] + distance * static_cast<float>(std::sin(pitch)),
                position[2] + distance * static_cast<float>(std::sin(yaw) * std::cos(pitch)),
            };
            TsBuildLookAt(matrix, eye, position, &params[3], scale);
            break;
        }
        case kEuler:
            TsMatStackPush();
            TsMatIdentity(nullptr);
            TsMatStackRotateEuler(Radians(params[0]), Radians(params[1]), Radians(params[2]));
            // Scaling after the rotation calls makes it act first, along the object's own axes.
            TsMatStackScale(scale);
            TsMatStackGet(matrix);
            TsMatStackPop();
            // Position is written straight into the last column, so neither rotation nor scale
            // affects it.
            matrix[12] = position[0];
            matrix[13] = position[1];
            matrix[14] = position[2];
            matrix[15] = 1.0f;
            break;
        default:
            break;
    }
}

// ---- camera -----------------------------------------------------------------------------------

cTsCamera::cTsCamera() { RegisterSingleton(this); }

void cTsCamera::SetPerspective(float halfAngle, float aspect, float nearPlane, float farPlane, int orientation) {
    // Any other orientation keeps the projection already stored.
    if (orientation != 0) return;
    // halfAngle is half the vertical opening: 45 degrees with nearPlane 1 gives top = 1, and an
    // aspect of 1.5 then gives right = 1.5. nearPlane must be non-zero and differ from farPlane,
    // as the terms below divide by both extents.
    const float top = nearPlane * static_cast<float>(std::tan(static_cast<double>(halfAngle) * kDegToRad));
    const float right = top * aspect;
    const float left = -right, bottom = -top;
    std::memset(projection, 0, sizeof projection);
    projection[0] = -2.0f * nearPlane / (right - left);
    projection[5] = 2.0f * nearPlane / (top - bottom);
    projection[2] = (right + left) / (right - left);
    projection[6] = (top + bottom) / (top - bottom);
    projection[10] = -(2.0f * nearPlane * farPlane) / (farPlane - nearPlane);
    projection[11] = -(nearPlane + farPlane) / (farPlane - nearPlane);
    projection[14] = -1.0f;
    projection[15] = 0.0f;
}

void cTsCamera::SetOrbit(float yaw, float pitch, float distance) {
    const float up[3] = {0, 1, 0};
    SetOrbitWithUp(yaw, pitch, distance, up);
}

void cTsCamera::SetOrbitWithUp(float yaw, float pitch, float distance, const float* up) {
    transform.mode = cTsTransform::kOrbit;
    transform.params[0] = yaw;
    transform.params[1] = pitch;
    transform.params[2] = distance;
    transform.params[3] = up[0];
    transform.params[4] = up[1];
    transform.params[5] = up[2];
}

void cTsCamera::SetTarget(const float* v) {
    // The position copy is the centre the orbit turns around.
    for (int i = 0; i < 3; ++i) transform.position[i] = target[i] = v[i];
}

void cTsCamera::ComputeView(float* view) {
    // Refreshes the placement here, so the setters need no separate update call.
    transform.Update();
    const float* c = transform.matrix;
    float v[16];
    // Transposed rotation with its first row negated.
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) v[k * 4 + r] = c[r * 4 + k];
    // The look-at side axis points to -x for a camera looking along -z with +y up; negating the
    // row makes world +x count as positive x in the view.
    v[0] = -v[0];
    v[4] = -v[4];
    v[8] = -v[8];
    v[3] = v[7] = v[11] = 0.0f;
    v[15] = 1.0f;
    for (int r = 0; r < 3; ++r) v[12 + r] = v[r] * c[12] + v[4 + r] * c[13] + v[8 + r] * c[14];
    std::memcpy(view, v, sizeof v);
}

void cTsCamera::Apply() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glLoadMatrixf(projection);
    float view[16];
    ComputeView(view);
    // Leaves the modelview matrix selected, so later matrix calls add to the view.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glLoadMatrixf(view);
}

void cTsCamera::ProjectPoint(float x, float y, float z, float* sx, float* sy) {
    float view[16];
    ComputeView(view);
    const float point[4] = {x, y, z, 1.0f};
    float eye[4], clip[4];
    TsMatTransformVec4(eye, view, point);
    TsMatTransformVec4(clip, projection, eye);
    float outX = 0, outY = 0;
    // A point on the plane where the third component vanishes has no screen position.
    if (clip[2] != 0.0f && std::isfinite(clip[2])) {
        outX = clip[0] / clip[2];
        outY = clip[1] / clip[2];
        // Must come before the clamp: fmin and fmax drop a NaN in favour of the other operand,
        // which would turn it into the limit instead of 0.
        if (!std::isfinite(outX)) outX = 0;
        if (!std::isfinite(outY)) outY = 0;
        outX = std::fmax(-kTsProjectLimit, std::fmin(kTsProjectLimit, outX));
        outY = std::fmax(-kTsProjectLimit, std::fmin(kTsProjectLimit, outY));
    }
    if (sx) *sx = outX;
    if (sy) *sy = outY;
}

// ---- lights -----------------------------------------------------------------------------------

cTsLight::cTsLight() { RegisterSingleton(this); }

void cTsLight::Apply() {
    // With lighting off, colours come from the current colour and textures, not from GL lights or
    // materials.
    for (int i = 0; i < 4; ++i) glDisable(GL_LIGHT0 + i);
    glDisable(GL_LIGHTING);
}

// ---- fog --------------------------------------------------------------------------------------

void cTsFog::SetRange(float start, float end) {
    start_ = start;
    end_ = end;
}

void cTsFog::SetColour(float r, float g, float b) {
    colour_[0] = r;
    colour_[1] = g;
    colour_[2] = b;
}

void cTsFog::Disable() {
    enabled_ = 0;
    // The flag is cleared even without a context, so this can be called before one exists.
    if (TsHasGlContext()) glDisable(GL_FOG);
}

void cTsFog::Apply() {
    if (!enabled_) return;
    // Linear fog fades by distance between start and end: with 10 and 50, a fragment at 30 keeps
    // half its own colour.
    glFogf(GL_FOG_MODE, GL_LINEAR);
    glHint(GL_FOG_HINT, GL_NICEST);
    glFogf(GL_FOG_START, start_);
    glFogf(GL_FOG_END, end_);
    // GL reads four floats here; SetColour writes only the first three.
    glFogfv(GL_FOG_COLOR, colour_);
    glEnable(GL_FOG);
}

// On and Off switch fog around single draws without touching enabled_ or the stored settings; both
// do nothing while fog is disabled.
void cTsFog::On() {
    if (enabled_) glEnable(GL_FOG);
}

void cTsFog::Off() {
    if (enabled_) glDisable(GL_FOG);
}
