/*
 * Reads, checks, writes and removes the hash file, and sets the registry switch. Reading refuses
 * links, anything that is not a regular file, files not owned by the effective user and files
 * writable by group or others. It then takes one read, drops one trailing newline and accepts only
 * a string that libsodium can parse as an Argon2id hash. Writing hashes with interactive limits
 * into a temporary file in the same folder, syncs it and renames it over the old file.
 */
#include "modules/password_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sodium.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "os/registry.h"
#include "os/user_folders.h"

namespace {

// Longer than any hash libsodium writes: a file beyond this is not ours.
constexpr std::size_t MaxFileBytes = 512;

// sodium_init returns 1 when already started, which is not below 0, so each entry point may call
// it.
void StartSodium() {
  if (sodium_init() < 0) throw PasswordStoreError("the cryptography library cannot start");
}

std::string Errno(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

StoredPassword Damaged(const std::string& path, const std::string& why) {
  return {PasswordState::Damaged, {}, "the password file " + path + " " + why};
}

bool IsArgon2idHash(std::string_view text) {
  const std::string_view prefix = crypto_pwhash_argon2id_STRPREFIX;
  // The length must exceed the prefix and stay under crypto_pwhash_STRBYTES, which also counts the
  // terminating zero.
  if (text.size() <= prefix.size() || text.size() >= crypto_pwhash_STRBYTES) return false;
  if (text.substr(0, prefix.size()) != prefix) return false;
  // Spaces, control characters and non-ASCII bytes are refused before libsodium sees the string.
  for (const char c : text)
    if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7F) return false;
  // libsodium parses the whole string (parameters, salt, hash) and says -1 when it cannot.
  const std::string hash(text);
  return crypto_pwhash_str_needs_rehash(hash.c_str(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != -1;
}

}  // namespace

std::string PasswordFilePath() {
  return UserConfigFolder() + "/password";
}

StoredPassword ReadStoredPassword(const std::string& path) {
  StartSodium();
  // O_NOFOLLOW makes a symbolic link fail instead of being followed, and O_NONBLOCK keeps open
  // from waiting on a FIFO at the path.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // A missing file is the only case that yields None; {} has State None.
    if (errno == ENOENT) return {};
    return Damaged(path, std::string("cannot be read: ") + std::strerror(errno));
  }
  struct stat st {};
  std::string text;
  std::string problem;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    problem = "is not a file";
  } else if (st.st_uid != ::geteuid()) {
    problem = "belongs to another user";
  } else if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    problem = "may be changed by other users";
  } else {
    // One read of up to 513 bytes; anything longer than a hash fails the length check in
    // IsArgon2idHash. The buffer is wiped afterwards.
    char buffer[MaxFileBytes + 1];
    ssize_t got = 0;
    do {
      got = ::read(fd, buffer, sizeof buffer);
    } while (got < 0 && errno == EINTR);
    if (got < 0)
      problem = std::string("cannot be read: ") + std::strerror(errno);
    else
      text.assign(buffer, static_cast<std::size_t>(got));
    sodium_memzero(buffer, sizeof buffer);
  }
  ::close(fd);
  if (!problem.empty()) return Damaged(path, problem);
  // StorePassword ends the hash with one newline; only that one is dropped.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (!IsArgon2idHash(text)) return Damaged(path, "does not hold a password hash");
  return {PasswordState::Set, text, {}};
}

bool PasswordMatches(const std::string& hash, const Secret& typed) {
  StartSodium();
  return crypto_pwhash_str_verify(hash.c_str(), typed.Data(), typed.Size()) == 0;
}

void StorePassword(const std::string& path, const Secret& password) {
  StartSodium();
  // An empty password means no password, so the file is removed; a file that is already missing is
  // no error.
  if (password.Empty()) {
    if (std::remove(path.c_str()) != 0 && errno != ENOENT)
      throw PasswordStoreError(Errno("cannot remove " + path));
    return;
  }
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, password.Data(), password.Size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw PasswordStoreError("not enough memory to hash the password");
  const std::string line = std::string(hash) + "\n";

  // The part before the last '/', which PasswordFilePath always contains.
  const std::string folder = path.substr(0, path.rfind('/'));
  try {
    EnsureUserFolder(folder);
  } catch (const std::runtime_error& e) {
    throw PasswordStoreError(e.what());
  }
  // The temporary file sits beside the target, so the rename stays on one file system and swaps
  // the file in one step. mkostemp replaces the XXXXXX.
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);  // mode 0600
  if (fd < 0) throw PasswordStoreError(Errno("cannot write " + path));
  int error = 0;
  if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size()) ||
      ::fsync(fd) != 0)
    error = errno != 0 ? errno : EIO;
  ::close(fd);
  // Renames only after the write and fsync succeeded; any failure removes the temporary file.
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    throw PasswordStoreError("cannot write " + path + ": " + std::strerror(error));
  }
}

// Writes 1 when a password is stored and 0 when it was cleared, as PasswordChangeDialog passes
// !password.Empty().
void SetUsePassword(bool use) {
  Registry registry;
  std::optional<RegistryKey> key = registry.OpenKey("Control Panel\\Desktop", true);
  key->WriteInteger("ScreenSaveUsePassword", use ? 1 : 0);
  key->Close();
}
