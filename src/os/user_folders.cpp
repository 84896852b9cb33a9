/*
 * Builds the program's per-user folder names from the XDG environment variables, falling back to
 * the home folder, and creates such a folder one path part at a time. The two name functions only
 * compute strings; EnsureUserFolder is the only one that touches the file system.
 */
#include "os/user_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The XDG folder named by `variable` when it is absolute, else `fallback` under the home folder.
std::string XdgFolder(const char* variable, const char* fallback) {
  const char* base = std::getenv(variable);
  if (base != nullptr && base[0] == '/') return std::string(base) + "/slidesaver";
  const char* home = std::getenv("HOME");
  // When HOME is unset or relative, the password database entry of the effective user supplies the
  // home folder instead.
  if (home == nullptr || home[0] != '/') {
    const passwd* user = ::getpwuid(::geteuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  if (home == nullptr) throw std::runtime_error("cannot find the user's home folder");
  return std::string(home) + "/" + fallback + "/slidesaver";
}

}  // namespace

std::string UserConfigFolder() {
  return XdgFolder("XDG_CONFIG_HOME", ".config");
}

std::string UserDataFolder() {
  return XdgFolder("XDG_DATA_HOME", ".local/share");
}

void EnsureUserFolder(const std::string& folder) {
  std::size_t start = 0;
  // Tries each prefix that ends before a slash and then the whole name:
  // "/home/u/.config/slidesaver" gives "/home", "/home/u", "/home/u/.config" and the full name.
  // The empty prefix before a leading slash is skipped, and parts that already exist keep whatever
  // mode they have.
  while (start < folder.size()) {
    std::size_t end = folder.find('/', start);
    if (end == std::string::npos) end = folder.size();
    const std::string partial = folder.substr(0, end);
    start = end + 1;
    if (partial.empty()) continue;
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
      throw std::runtime_error("cannot create the folder " + partial + ": " + std::strerror(errno));
  }
  // mkdir also reports EEXIST when a file holds the name, so this check confirms the last part is
  // a folder; stat follows a link to one.
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    throw std::runtime_error(folder + " is not a folder");
}
