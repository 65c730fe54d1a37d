// Text drawing with one TrueType texture font: the font holder (one face loaded at a
// base size of 24 and scaled by the matrix for every requested size), measuring, the
// plain and the strip draw, and UiTextLine, one drawn line of a message.
//
// Sizes are given in "font size" units: the pixel size is trunc(view width / 950 x size),
// the view being the drawn 3:2 area of the window. Without a font (the file is missing,
// or after UiFontRelease) or with a view of zero size, measures answer 0 x 0 and draws
// draw nothing.
#pragma once

#include <cstdint>

inline constexpr char kUiFontPath[] = "obb/font/Arial-Bold.ttf";
inline constexpr int kUiFontBaseSize = 24;
inline constexpr int kUiTextLineSize = 1024;

extern "C" {
// Creates the font holder singleton (base size 24) if absent and enables it.
void UiFontInit();
// Disables the holder and deletes its font.
void UiFontRelease();
// Pixel size = trunc(view width / 950 x size); loads the font at the first request.
// 1 on success, 0 when no font could be loaded.
int UiSetFontSize(int size);
// Loads `path` as the holder's font at the face size; 1 on success.
int UiFontLoad(const char* path, int faceSize);
// Width and height (logical units) of a text at the current size; outputs optional.
void UiMeasureText(const char* text, int* width, int* height);
void UiMeasureTextAtSize(const char* text, int size, int* width, int* height);
// Colour components 0 to 255.
void UiDrawText(const char* text, int x, int y, int z, int red, int green, int blue, int alpha);
// Colour components 0.0 to 1.0; only a 3-pixel band around strip row `stripY` is lit.
void UiDrawTextStrip(const char* text, int x, int y, int z, int stripY, float red, float green, float blue,
                     float alpha);
// The last requested pixel size (0 before any), and whether a font is loaded.
int UiFontPixelSize();
int UiFontIsLoaded();
}

// One drawn line of a message.
class UiTextLine {
public:
    void SetPosition(int x, int y, int z) { x_ = x, y_ = y, z_ = z; }
    void SetColour(int32_t argb) { colour_ = argb; }
    void SetFontSize(int size) { fontSize_ = size; }
    // Copies at most 1023 bytes (cut at a UTF-8 boundary) when the text differs.
    void SetText(const char* text);
    void Draw();
    void DrawStrip(const char* text, int size, int x, int y, int z, int stripX, int stripY, int stripWidth,
                   int stripHeight, float red, float green, float blue, float alpha);

    int X() const { return x_; }
    int Y() const { return y_; }
    int Z() const { return z_; }
    int32_t Colour() const { return colour_; }
    int FontSize() const { return fontSize_; }
    const char* Text() const { return text_; }

private:
    int x_ = 0, y_ = 0, z_ = 0;
    int32_t colour_ = -1;
    int fontSize_ = 40;
    char text_[kUiTextLineSize] = {};
};
