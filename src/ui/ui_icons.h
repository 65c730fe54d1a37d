// Paths of the pictures that screens, menus and message texts load by number.
#pragma once

extern "C" {
// Path of icon picture n ("Graphic/Ui/ICON/..."); null for 24 and beyond 47.
const char* UiIconPath(int n);

// The other picture tables; each answers null for a number without a picture, and for
// numbers outside its range. Characters 0-22: large, medium and small faces (no medium or
// small face for 18, 19, 21, 22), small character pictures from the front and the side
// (0-13 only).
const char* UiFacePathL(int n);
const char* UiFacePathM(int n);
const char* UiFacePathS(int n);
const char* UiSdCharaPath(int n);
const char* UiSdCharaSidePath(int n);
const char* UiSummonPicturePath(int n);  // 0-30
const char* UiStatusIconPath(int n);     // 0-7
const char* UiOtherPicturePath(int n);   // 0-14: medal frames and tutorial pictures
const char* UiPadArrowPath4(int n);      // 0-3
const char* UiPadArrowPath8(int n);      // 0-7
}
