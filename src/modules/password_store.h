#pragma once
// The saver password: only its Argon2id hash (libsodium's string form, interactive limits) is
// kept, in one line of UserConfigFolder() + "/password", mode 0600.
//
// Invariants: the file is replaced in one rename, never rewritten in place; a file that cannot
// be read, is not the user's own, may be changed by others or does not hold one Argon2id hash
// is damaged, and a damaged file never lets a password pass.

#include <stdexcept>
#include <string>

#include "modules/secret.h"

class PasswordStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class PasswordState { None, Set, Damaged };

struct StoredPassword {
  PasswordState State = PasswordState::None;
  std::string Hash;     // when Set
  std::string Problem;  // when Damaged: why, naming the file
};

std::string PasswordFilePath();

// Reads the stored hash. No file at all is None; anything else that is not a good hash is
// Damaged.
StoredPassword ReadStoredPassword(const std::string& path);

// Whether `typed` is the password of `hash` (takes the hash's Argon2id time). Throws
// PasswordStoreError when the cryptography library cannot start.
bool PasswordMatches(const std::string& hash, const Secret& typed);

// Stores the hash of `password` (creating the folder, 0700, when missing), or removes the file
// when `password` is empty. Throws PasswordStoreError naming the file when it cannot.
void StorePassword(const std::string& path, const Secret& password);

// Sets "ScreenSaveUsePassword" under "Control Panel\Desktop" to 1 or 0. Throws RegistryError.
void SetUsePassword(bool use);
