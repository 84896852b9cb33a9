/*
 * Keeps registry-style keys and values in one JSON file, as a map from normalized key path to
 * named values, each a 32-bit integer or a byte string. OpenKey reads the whole file and hands out
 * a RegistryKey holding a snapshot of one key, and writes change that snapshot and a pending set.
 * Close saves only the pending set: under a lock file it rereads the file, moves a damaged one
 * aside, merges the writes into that one key and replaces the file with QSaveFile. Other
 * processes' writes to other keys or other values therefore survive.
 */
#include "os/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSaveFile>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <thread>
#include <utility>

#include "os/json_repeated_names.h"
#include "os/user_folders.h"

namespace {

using Store = std::map<std::string, RegistryValues, RegistryNameLess>;

// The only version ParseStore accepts and the one SerializeStore writes; a file with any other
// version is damaged.
constexpr int FormatVersion = 1;
constexpr const char* IntegerType = "integer";
constexpr const char* StringType = "string";
// A save holds the lock for milliseconds; a save that waits this long gives up.
constexpr std::chrono::milliseconds LockWait{10000};

// Folds only ASCII A-Z to lower case; every other byte, including those above 0x7F, compares as
// itself.
unsigned char Fold(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

// Splits on backslashes and drops empty parts, so "\Software\\App\" becomes "Software\App" and an
// empty or all-backslash path becomes the empty root path; case is kept.
std::string NormalizeKeyPath(std::string_view path) {
  std::string result;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) {
      if (!result.empty()) result += '\\';
      result.append(path.substr(start, end - start));
    }
    start = end + 1;
  }
  return result;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Fold(x) == Fold(y); });
}

// A key exists when it is stored or when a stored key lies below it.
bool KeyExists(const Store& store, const std::string& path) {
  if (store.contains(path)) return true;
  const std::string prefix = path.empty() ? std::string() : path + '\\';
  // Keys under the prefix sort together in the folded order, and the first of them is at
  // lower_bound: a stored "Software\App\Sub" makes "software\app" exist. An empty path has an
  // empty prefix, so any stored key makes the root exist.
  const auto below = store.lower_bound(prefix);
  return below != store.end() && below->first.size() > prefix.size() &&
         SameName(std::string_view(below->first).substr(0, prefix.size()), prefix);
}

// Byte strings travel through JSON one code point per byte (U+0000..U+00FF), so every byte
// survives and the file stays readable text.
QString FromBytes(std::string_view bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::optional<std::string> ToBytes(const QString& text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  for (const QChar c : text) {
    if (c.unicode() > 0xFF) return std::nullopt;
    bytes += static_cast<char>(c.unicode());
  }
  return bytes;
}

bool HasExactly(const QJsonObject& object, std::initializer_list<const char*> members) {
  // Equal size plus each listed member present means no other member exists; the listed names must
  // be distinct.
  if (object.size() != static_cast<qsizetype>(members.size())) return false;
  return std::all_of(members.begin(), members.end(),
                     [&](const char* member) { return object.contains(QLatin1String(member)); });
}

std::optional<RegistryValue> ParseValue(const QJsonValue& json) {
  if (!json.isObject()) return std::nullopt;
  const QJsonObject object = json.toObject();
  if (!HasExactly(object, {"type", "value"})) return std::nullopt;
  const QJsonValue type = object.value(QLatin1String("type"));
  const QJsonValue value = object.value(QLatin1String("value"));
  if (!type.isString()) return std::nullopt;
  if (type.toString() == QLatin1String(IntegerType) && value.isDouble()) {
    const double number = value.toDouble();
    // JSON numbers arrive as doubles: 3.5 and 2147483648 are refused, while -2147483648 is taken.
    if (number != std::floor(number) || number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max())
      return std::nullopt;
    return RegistryValue(static_cast<std::int32_t>(number));
  }
  if (type.toString() == QLatin1String(StringType) && value.isString()) {
    auto bytes = ToBytes(value.toString());
    if (!bytes) return std::nullopt;
    return RegistryValue(std::move(*bytes));
  }
  return std::nullopt;
}

// Anything this store would not have written is damaged: nothing of it is taken, so that
// nothing of it is lost when it is kept aside.
std::optional<Store> ParseStore(const QByteArray& bytes) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
  // The parser keeps only the last of two members of one name: the first would be lost at the
  // next save.
  const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  if (HasRepeatedMemberName(text)) return std::nullopt;
  const QJsonObject root = document.object();
  const QJsonValue version = root.value(QLatin1String("version"));
  if (!HasExactly(root, {"version", "keys"}) || !version.isDouble() ||
      version.toDouble() != FormatVersion || !root.value(QLatin1String("keys")).isObject())
    return std::nullopt;
  Store store;
  const QJsonObject keys = root.value(QLatin1String("keys")).toObject();
  for (auto key = keys.begin(); key != keys.end(); ++key) {
    const auto path = ToBytes(key.key());
    if (!path || !key.value().isObject()) return std::nullopt;
    // Two entries naming the same key (after dropping empty parts and folding case) cannot be
    // told apart here.
    const auto [stored, added] = store.try_emplace(NormalizeKeyPath(*path));
    if (!added) return std::nullopt;
    const QJsonObject values = key.value().toObject();
    for (auto value = values.begin(); value != values.end(); ++value) {
      const auto name = ToBytes(value.key());
      auto parsed = ParseValue(value.value());
      if (!name || !parsed) return std::nullopt;
      if (!stored->second.try_emplace(*name, std::move(*parsed)).second) return std::nullopt;
    }
  }
  return store;
}

// Writes the layout ParseStore checks: version 1 and, per key, each value as an object of type and
// value, with bytes carried as Latin-1 code points.
QByteArray SerializeStore(const Store& store) {
  QJsonObject keys;
  for (const auto& [path, values] : store) {
    QJsonObject jsonValues;
    for (const auto& [name, value] : values) {
      QJsonObject entry;
      if (const auto* integer = std::get_if<std::int32_t>(&value)) {
        entry.insert(QLatin1String("type"), QLatin1String(IntegerType));
        entry.insert(QLatin1String("value"), *integer);
      } else {
        entry.insert(QLatin1String("type"), QLatin1String(StringType));
        entry.insert(QLatin1String("value"), FromBytes(std::get<std::string>(value)));
      }
      jsonValues.insert(FromBytes(name), entry);
    }
    keys.insert(FromBytes(path), jsonValues);
  }
  QJsonObject root;
  root.insert(QLatin1String("version"), FormatVersion);
  root.insert(QLatin1String("keys"), keys);
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Missing means no file (ENOENT). Valid means parsed, and Damaged means read but refused by
// ParseStore. Unreadable means open, stat or read failed, or the path is not a regular file; Save
// stops on this state and leaves the file alone.
enum class FileState { Missing, Valid, Damaged, Unreadable };

struct LoadedFile {
  FileState state = FileState::Missing;
  Store store;
  std::string error;  // why an unreadable file could not be read
};

LoadedFile Load(const std::string& filePath) {
  LoadedFile loaded;
  // Only ENOENT counts as missing; any other open error, such as a permission error, makes the
  // file unreadable rather than empty.
  const int fd = ::open(filePath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) {
      loaded.state = FileState::Unreadable;
      loaded.error = std::strerror(errno);
    }
    return loaded;
  }
  QByteArray bytes;
  struct stat st {};
  // A directory or device at the path is unreadable, not damaged, so KeepAside never renames it.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    loaded.state = FileState::Unreadable;
    loaded.error = "not a regular file";
  } else {
    char buffer[65536];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        loaded.state = FileState::Unreadable;
        loaded.error = std::strerror(errno);
        break;
      }
      if (got == 0) break;
      bytes.append(buffer, got);
    }
  }
  ::close(fd);
  if (loaded.state == FileState::Unreadable) return loaded;
  // A missing file never reaches here and keeps an empty store; an empty file parses as no JSON
  // object and is Damaged.
  if (auto store = ParseStore(bytes)) {
    loaded.state = FileState::Valid;
    loaded.store = std::move(*store);
  } else {
    loaded.state = FileState::Damaged;
  }
  return loaded;
}

// "registry.json" gives ".", "/registry.json" gives "/", and "/a/b/registry.json" gives "/a/b".
std::string Folder(const std::string& filePath) {
  const auto slash = filePath.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : filePath.substr(0, slash);
}

// Renames a damaged file out of the way under a name no earlier kept copy has.
void KeepAside(const std::string& filePath) {
  // The name is the file's own plus ".damaged-" and the UTC time to the second. Further copies in
  // that second get "-2", "-3" and so on, up to "-9999".
  const std::string base = filePath + ".damaged-" +
                           QDateTime::currentDateTimeUtc()
                               .toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"))
                               .toStdString();
  for (int attempt = 1; attempt < 10000; ++attempt) {
    const std::string name = attempt == 1 ? base : base + "-" + std::to_string(attempt);
    if (QFile::exists(QString::fromStdString(name))) continue;
    // QFile::rename never replaces an existing file.
    QFile file(QString::fromStdString(filePath));
    if (file.rename(QString::fromStdString(name))) return;
    throw RegistryError("cannot save " + filePath + ": cannot keep the damaged file as " + name +
                        ": " + file.errorString().toStdString());
  }
  throw RegistryError("cannot save " + filePath + ": too many damaged copies kept beside it");
}

// The lock beside the file: an flock() on "<file>.lock", which the kernel lets go when its
// process ends in any way, so a writer killed in the middle of a save (even while it was
// creating the lock file) never blocks the next one. The lock file itself stays.
class SaveLock {
 public:
  explicit SaveLock(const std::string& filePath) {
    const std::string lockPath = filePath + ".lock";
    // O_NOFOLLOW refuses a symbolic link at the lock path; the file is created if absent and never
    // removed.
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) throw RegistryError("cannot save " + filePath + ": cannot create its lock file");
    const auto deadline = std::chrono::steady_clock::now() + LockWait;
    // Tries without blocking every millisecond until LockWait has passed; EINTR is retried like
    // EWOULDBLOCK.
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      // Any other error gives up at once; the descriptor is closed here because a constructor that
      // throws never runs the destructor.
      if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > deadline) {
        ::close(fd_);
        throw RegistryError("cannot save " + filePath + ": another process holds its lock");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  ~SaveLock() { ::close(fd_); }
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;

 private:
  int fd_ = -1;
};

void Save(const std::string& filePath, const std::string& path, const RegistryValues& writes) {
  try {
    // The folder must exist before the lock file can be created in it.
    EnsureUserFolder(Folder(filePath));
  } catch (const std::runtime_error& e) {
    throw RegistryError("cannot save " + filePath + ": " + e.what());
  }
  // The lock covers the reread, the keep-aside and the replacement, so two savers cannot both
  // build on the same old content and drop each other's writes.
  const SaveLock lock(filePath);

  // Rereading under the lock, instead of using what OpenKey read, keeps what other processes saved
  // since.
  LoadedFile current = Load(filePath);
  if (current.state == FileState::Unreadable)
    throw RegistryError("cannot save " + filePath + ": cannot read it: " + current.error);
  // A damaged file's store is empty, so the new file holds only this key's writes while the old
  // bytes stay whole in the kept copy.
  if (current.state == FileState::Damaged) KeepAside(filePath);

  // operator[] adds the key when it is absent, which is how a key opened with create is saved even
  // without values.
  RegistryValues& values = current.store[path];
  // Values of this key that are not in writes stay as the file has them.
  for (const auto& [name, value] : writes) values.insert_or_assign(name, value);

  // QSaveFile writes a temporary file and renames it over the old one on commit, so a failed save
  // leaves the old file as it was.
  QSaveFile file(QString::fromStdString(filePath));
  const QByteArray bytes = SerializeStore(current.store);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw RegistryError("cannot save " + filePath + ": " + file.errorString().toStdString());
}

std::string UserFilePath() {
  try {
    return UserConfigFolder() + "/registry.json";
  } catch (const std::runtime_error& e) {
    throw RegistryError(e.what());
  }
}

}  // namespace

// Case-insensitive for ASCII letters only, comparing bytes as unsigned: "apple" sorts before
// "Banana" although 'B' sorts before 'a' bytewise.
bool RegistryNameLess::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Fold(x) < Fold(y); });
}

RegistryKey::RegistryKey(std::string filePath, std::string path, RegistryValues values,
                         bool mustCreate)
    : filePath_(std::move(filePath)),
      path_(std::move(path)),
      values_(std::move(values)),
      mustCreate_(mustCreate),
      open_(true) {}

RegistryKey::RegistryKey(RegistryKey&& other) noexcept
    : filePath_(std::move(other.filePath_)),
      path_(std::move(other.path_)),
      values_(std::move(other.values_)),
      pending_(std::move(other.pending_)),
      mustCreate_(other.mustCreate_),
      open_(std::exchange(other.open_, false)) {}

RegistryKey& RegistryKey::operator=(RegistryKey&& other) {
  if (this != &other) {
    // The key held so far is closed, and its pending writes saved, before the other's state
    // replaces it; that save may throw.
    Close();
    filePath_ = std::move(other.filePath_);
    path_ = std::move(other.path_);
    values_ = std::move(other.values_);
    pending_ = std::move(other.pending_);
    mustCreate_ = other.mustCreate_;
    open_ = std::exchange(other.open_, false);
  }
  return *this;
}

RegistryKey::~RegistryKey() {
  try {
    Close();
  } catch (const RegistryError&) {
    // A destructor cannot report it; callers that care call Close().
  }
}

void RegistryKey::RequireOpen() const {
  if (!open_) throw RegistryError("the registry key " + path_ + " is closed");
}

// A missing value is an error here, so absence is tested with ValueExists.
const RegistryValue& RegistryKey::Find(std::string_view name) const {
  RequireOpen();
  const auto found = values_.find(name);
  if (found == values_.end())
    throw RegistryError("the registry value " + std::string(name) + " of " + path_ +
                        " does not exist");
  return found->second;
}

bool RegistryKey::ValueExists(std::string_view name) const {
  RequireOpen();
  return values_.contains(name);
}

std::int32_t RegistryKey::ReadInteger(std::string_view name) const {
  const auto* integer = std::get_if<std::int32_t>(&Find(name));
  if (integer == nullptr)
    throw RegistryError("the registry value " + std::string(name) + " of " + path_ +
                        " is a string, not an integer");
  return *integer;
}

std::string RegistryKey::ReadString(std::string_view name) const {
  const auto* bytes = std::get_if<std::string>(&Find(name));
  if (bytes == nullptr)
    throw RegistryError("the registry value " + std::string(name) + " of " + path_ +
                        " is an integer, not a string");
  return *bytes;
}

void RegistryKey::WriteInteger(std::string_view name, std::int32_t value) {
  RequireOpen();
  // An existing value keeps the case of its name; a new one is stored as written here.
  const auto existing = values_.find(name);
  const std::string stored = existing != values_.end() ? existing->first : std::string(name);
  // values_ lets reads through this key see the write at once; pending_ holds only what Close
  // merges into the file.
  values_.insert_or_assign(stored, RegistryValue(value));
  pending_.insert_or_assign(stored, RegistryValue(value));
}

void RegistryKey::WriteString(std::string_view name, std::string_view bytes) {
  RequireOpen();
  const auto existing = values_.find(name);
  const std::string stored = existing != values_.end() ? existing->first : std::string(name);
  values_.insert_or_assign(stored, RegistryValue(std::string(bytes)));
  pending_.insert_or_assign(stored, RegistryValue(std::string(bytes)));
}

void RegistryKey::Close() {
  if (!open_) return;
  // open_ and pending_ are cleared before Save, so a save that throws is not retried by a later
  // Close or by the destructor.
  open_ = false;
  // A key that already existed and got no writes touches nothing, not even the lock.
  if (pending_.empty() && !mustCreate_) return;
  const RegistryValues writes = std::exchange(pending_, {});
  Save(filePath_, path_, writes);
}

// The file is registry.json in the user's config folder; construction throws RegistryError when
// that folder cannot be found.
Registry::Registry() : filePath_(UserFilePath()) {}

Registry::Registry(std::string filePath) : filePath_(std::move(filePath)) {}

std::optional<RegistryKey> Registry::OpenKey(std::string_view path, bool create) {
  const std::string normalized = NormalizeKeyPath(path);
  // Reads the whole file on every open; a damaged or unreadable file reads as empty here, and only
  // Close's save tells them apart.
  LoadedFile loaded = Load(filePath_);
  const auto stored = loaded.store.find(normalized);
  if (stored != loaded.store.end())
    return RegistryKey(filePath_, normalized, std::move(stored->second), false);
  // A key that exists only as the parent of stored keys opens empty and without mustCreate, so
  // closing it unwritten saves nothing.
  if (KeyExists(loaded.store, normalized)) return RegistryKey(filePath_, normalized, {}, false);
  if (!create) return std::nullopt;
  return RegistryKey(filePath_, normalized, {}, true);
}
