#pragma once
// The current user's settings store: keys named by backslash-separated paths, each holding
// named values that are either a 32-bit integer or a byte string.
//
// Key paths: "\Software\Lumivale\My Show" and "Software\Lumivale\My Show\" name the same key
// (empty parts, from leading, trailing or doubled backslashes, are dropped). Key paths and value
// names are byte strings (a show's title may hold any byte 1..255); they compare without regard
// to the case of ASCII letters and keep the case they were first written with. A key exists when
// it was created or when a key below it was.
//
// Everything lives in one JSON file, read whole when a key is opened. A key's writes are kept
// in the key and saved when it is closed: under a lock beside the file, the file is read again,
// the key's writes are applied to what is there now and the result replaces the file in one
// rename. A crash therefore leaves the old or the new file, and processes saving at the same
// time keep each other's keys and values.
//
// A damaged file (not JSON; not the shape this store writes; an object in it naming a member
// twice, or a key or value named twice in two spellings) reads as if it held no keys. It is
// never overwritten: the next save first renames it to "<file>.damaged-<UTC time>" (with a
// counter when that name is taken) and then writes the new file.

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

// A missing value, a value of the other type, a closed key, a file that cannot be saved.
class RegistryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Orders key paths and value names as the store compares them: bytewise, with ASCII letters
// folded to lower case.
struct RegistryNameLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

using RegistryValue = std::variant<std::int32_t, std::string>;
using RegistryValues = std::map<std::string, RegistryValue, RegistryNameLess>;

// An open key. Reads see the values as they were when the key was opened, with this key's own
// writes applied. Writes reach the file at Close(), or when the key is destroyed; only Close()
// reports a failed save (the destructor cannot). After Close() every operation throws.
class RegistryKey {
 public:
  RegistryKey(RegistryKey&& other) noexcept;
  // Closes (and saves) this key first.
  RegistryKey& operator=(RegistryKey&& other);
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
  ~RegistryKey();

  bool ValueExists(std::string_view name) const;
  // Throws RegistryError when the value is missing or holds a string.
  std::int32_t ReadInteger(std::string_view name) const;
  // Throws RegistryError when the value is missing or holds an integer.
  std::string ReadString(std::string_view name) const;
  // A write replaces the value whatever its type was.
  void WriteInteger(std::string_view name, std::int32_t value);
  void WriteString(std::string_view name, std::string_view bytes);

  // Saves the writes (and the key itself, if this open created it) and closes the key. The key
  // is closed even when the save fails with RegistryError; the file then is as it was.
  void Close();

  // The key's path as it was opened, without empty parts.
  const std::string& Path() const { return path_; }

 private:
  friend class Registry;
  RegistryKey(std::string filePath, std::string path, RegistryValues values, bool mustCreate);
  void RequireOpen() const;
  const RegistryValue& Find(std::string_view name) const;

  std::string filePath_;
  std::string path_;
  RegistryValues values_;    // as read at open time, with this key's writes applied
  RegistryValues pending_;   // this key's writes, not yet saved
  bool mustCreate_ = false;  // the key did not exist when it was opened with create
  bool open_ = false;
};

// HKEY_CURRENT_USER.
class Registry {
 public:
  // The user's file: $XDG_CONFIG_HOME/slidesaver/registry.json, or ~/.config/slidesaver/ when
  // XDG_CONFIG_HOME is unset or not absolute. The folder is created (mode 0700) at the first save.
  Registry();
  explicit Registry(std::string filePath);

  // Opens the key at `path`. A missing key gives nullopt, or with `create` an open key with no
  // values that is saved to the file when closed, even if nothing is written into it. A file
  // that cannot be read or is damaged holds no keys here.
  std::optional<RegistryKey> OpenKey(std::string_view path, bool create);

  std::string FilePath() const { return filePath_; }

 private:
  std::string filePath_;
};
