#pragma once
// What the two password modules export, behind their C entry points.

#include <cstdint>

// The change-password dialog over `parent` (an X window id, 0 for none) for the provider
// "SCRSAVE" (any case). Returns 0 when a new password (or none) was stored, 1 when the user
// cancelled or it could not be stored, 2 for another provider (no dialog).
unsigned long ChangeScreenSaverPassword(const char* provider, unsigned long parent);

// The password check over `window`: 1 when no password is stored or the right one was typed, 0
// when the user cancelled or the stored password cannot be read (never lets a damaged file
// pass).
int VerifyScreenSaverPassword(unsigned long window);
