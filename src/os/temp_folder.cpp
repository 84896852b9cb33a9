#include "os/temp_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void Refuse(const std::string& folder, const std::string& why) {
  throw TempFolderError("cannot use the temporary folder " + folder + ": " + why);
}

// The runtime folder is the user's own and vanishes at logout; it is used only when it is an
// absolute path to a folder we can write into.
bool Usable(const char* folder) {
  if (folder == nullptr || folder[0] != '/') return false;
  struct stat st {};
  return ::stat(folder, &st) == 0 && S_ISDIR(st.st_mode) && ::access(folder, W_OK | X_OK) == 0;
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path == "/" ? std::string() : path;
}

std::string FolderPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (Usable(runtime)) return WithoutTrailingSlashes(runtime) + "/slidesaver";
  const char* tmp = std::getenv("TMPDIR");
  const std::string base = (tmp != nullptr && tmp[0] == '/') ? tmp : "/tmp";
  return WithoutTrailingSlashes(base) + "/slidesaver-" + std::to_string(::geteuid());
}

}  // namespace

std::string TempFolder() {
  const std::string folder = FolderPath();
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    Refuse(folder, std::string("cannot create it: ") + std::strerror(errno));

  // Checked through a descriptor of the folder itself, so that what is checked and what is
  // tightened are the same object: O_NOFOLLOW refuses a link, O_DIRECTORY anything else.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ELOOP || errno == ENOTDIR) {
      struct stat link {};
      const bool isLink = ::lstat(folder.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
      Refuse(folder, isLink ? "it is a symbolic link" : "it is not a folder");
    }
    Refuse(folder, std::string("cannot open it: ") + std::strerror(errno));
  }
  struct stat st {};
  std::string problem;
  if (::fstat(fd, &st) != 0) {
    problem = std::string("cannot examine it: ") + std::strerror(errno);
  } else if (st.st_uid != ::geteuid()) {
    problem = "it belongs to another user";
  } else if ((st.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0) {
    problem =
        std::string("others may use it and it cannot be made private: ") + std::strerror(errno);
  }
  ::close(fd);
  if (!problem.empty()) Refuse(folder, problem);
  return folder + "/";
}
