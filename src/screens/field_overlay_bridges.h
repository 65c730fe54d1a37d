// The field overlays as translated code drives them: the blow icon of the touch-movement
// overlay, the event blow icon, the speaker name plate and short-tap detection.
//
// Screen handles are held while positive (the UI manager answers 0 without a manager
// and negative codes on failure). Everything runs on the main thread.
#pragma once

#include "machine/machine_hooks.h"  // the overlay services of the folders below

// Every module state of these overlays back to its start-of-process value.
void EmuResetFieldOverlayBridgeState();
// Puts the overlay services that the folders below the screens call
// (EmuPlaceEventBlowIcon, EmuGetBlowIconAnchor, EmuResetTapClock) into the machine's hooks.
void EmuFillFieldOverlayHooks(EmuUiHooks& hooks);

extern "C" {
// Once a drawn frame: the event blow icon's update.
void EmuUpdateEventBlowIcon();
// Resets all taps and destroys the event blow icon's screen when open.
void EmuCloseEventBlowIcon();
// Closes the blow icon of the touch-movement overlay and clears its key mode; answers the
// destroy result.
int EmuCloseBlowIcon();
// Once a host frame: the short-tap detection.
void EmuUpdateTapDetect();

// ---- blow icon of the touch-movement overlay (each does nothing without the icon) ------------
void EmuOpenBlowIcon();
void EmuSetBlowIconParams(int a, int b, int c, int d);
// Ignored (0) when n equals the last value; else sets image n and answers the icon's result.
int EmuSetBlowIconValue(int n);
void EmuSetBlowIconPos(int x, int y);
// The icon's state byte; -1 when it is closed.
int EmuQueryBlowIcon();
void EmuShowBlowIcon();
void EmuHideBlowIcon();

// ---- event blow icon ----------------------------------------------------------------------
void EmuOpenEventBlowIcon();
// Type 0 down, 1 exclamation, 2 ride, 3 none, -1 hide; answers 0.
int EmuRequestEventBlowIcon(int type);
int EmuSetBlowIconMode(int mode);
int EmuGetBlowIconMode();
int EmuSetBlowIconAnchor(int anchor);

// ---- speaker name plate -------------------------------------------------------------------
void EmuOpenNamePlate();
void EmuShowNamePlate(int messageId);
void EmuHideNamePlate(int mode);
void EmuRestoreNamePlate();
void EmuCloseNamePlate();
int EmuIsNamePlateShown();

// ---- taps -----------------------------------------------------------------------------------
int EmuWasTapped();
void EmuClearTapped();
int EmuWasTouchForField();
}
