// The staff-roll flash animations of the ending and the final picture.
#pragma once

extern "C" {
// Plays staff-roll flash n (0 to 14), which shows the name of character `kind` (255:
// none); nothing while a flash is open.
void UiStaffrollFlashOpen(int n, int kind);
// Destroys the open flash; nothing when none is open.
void UiStaffrollFlashClose();
// Destroys the staff-roll face screen when it is open and marks it closed.
void UiStaffrollFaceClose();
}

extern "C" {
// Opens the staff-roll face screen with that face.
void UiStaffrollFaceOpen(int face);
}

// The ending's staff-roll flash
extern "C" {
// Stops the flash animation when it has reached its last frame; nothing otherwise.
void UiStaffrollFlashHoldEnd();
}
