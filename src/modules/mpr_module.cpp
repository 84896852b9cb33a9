// "MPR.DLL": the change of the screen-saver password.

#include "modules/password_functions.h"

extern "C" __attribute__((visibility("default"))) unsigned long PwdChangePasswordA(
    const char* provider, unsigned long parent, unsigned long /*reserved1*/,
    unsigned long /*reserved2*/) {
  try {
    return ChangeScreenSaverPassword(provider, parent);
  } catch (...) {
    return 1;  // nothing may escape into the caller
  }
}
