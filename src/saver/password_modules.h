#pragma once
// The system's screen-saver password functions, loaded by name from modules in the system
// folder: "PwdChangePasswordA" from "MPR.DLL" and "VerifyScreenSavePwd" from "PASSWORD.CPL".
// A module is a shared object exporting C functions of these shapes; window handles are X
// window ids.

extern "C" {
// Shows the change-password dialog for `provider` ("SCRSAVE") over `parent`; the result is not
// used.
typedef unsigned long (*PwdChangePasswordProc)(const char* provider, unsigned long parent,
                                               unsigned long reserved1, unsigned long reserved2);
// Asks for the password over `window`; a non-zero low byte means the saver may end.
typedef int (*VerifyScreenSavePwdProc)(unsigned long window);
}

inline constexpr const char* ChangePasswordModule = "MPR.DLL";
inline constexpr const char* ChangePasswordFunction = "PwdChangePasswordA";
inline constexpr const char* VerifyPasswordModule = "PASSWORD.CPL";
inline constexpr const char* VerifyPasswordFunction = "VerifyScreenSavePwd";
