// Paths of the icon pictures that message texts show inline.
#pragma once

extern "C" {
// Path of icon picture n ("Graphic/Ui/ICON/..."); null for 24 and beyond 47.
const char* UiIconPath(int n);
}
