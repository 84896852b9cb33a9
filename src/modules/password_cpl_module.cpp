// "PASSWORD.CPL": the screen-saver password check.

#include "modules/password_functions.h"

extern "C" __attribute__((visibility("default"))) int VerifyScreenSavePwd(unsigned long window) {
  try {
    return VerifyScreenSaverPassword(window);
  } catch (...) {
    return 0;  // a check that failed never lets the saver end
  }
}
