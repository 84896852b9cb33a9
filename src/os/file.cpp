#include "os/file.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A program file may be larger than 2 GiB: its package is read at 64-bit positions.
static_assert(sizeof(off_t) == 8, "file positions must be 64-bit");

namespace {
[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
  throw FileError(what + " " + path + ": " + std::strerror(error));
}
}  // namespace

File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

File::~File() {
  Close();
}

File File::OpenRead(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("cannot open", path, errno);
  return File(fd, path);
}

File File::CreateWrite(const std::string& path) {
  // O_NONBLOCK: a FIFO planted at the name must not hold the program until someone reads it.
  // Emptied only once it is known to be a file of ours with no other name, so that neither a
  // planted device nor a hard link to another file loses its content.
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) Fail("cannot create", path, errno);
  File file(fd, path);
  struct stat st {};
  if (::fstat(fd, &st) != 0) Fail("cannot stat", path, errno);
  if (!S_ISREG(st.st_mode)) throw FileError("refusing to write " + path + ": not a plain file");
  if (st.st_uid != ::geteuid())
    throw FileError("refusing to write " + path + ": it belongs to another user");
  if (st.st_nlink != 1)
    throw FileError("refusing to write " + path + ": it has other names (hard links)");
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
    Fail("cannot set up", path, errno);
  if (::ftruncate(fd, 0) != 0) Fail("cannot empty", path, errno);
  return file;
}

std::int64_t File::Size() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) Fail("cannot stat", path_, errno);
  return st.st_size;
}

void File::ReadExactAt(std::int64_t offset, void* buffer, std::size_t size) const {
  if (offset < 0) throw FileError("negative position in " + path_);
  auto* out = static_cast<char*>(buffer);
  while (size > 0) {
    const ssize_t got = ::pread(fd_, out, size, offset);
    if (got < 0) {
      if (errno == EINTR) continue;
      Fail("cannot read", path_, errno);
    }
    if (got == 0) throw FileError("read past the end of " + path_);
    out += got;
    offset += got;
    size -= static_cast<std::size_t>(got);
  }
}

void File::WriteAll(const void* buffer, std::size_t size) {
  const auto* in = static_cast<const char*>(buffer);
  while (size > 0) {
    const ssize_t put = ::write(fd_, in, size);
    if (put < 0) {
      if (errno == EINTR) continue;
      Fail("cannot write", path_, errno);
    }
    in += put;
    size -= static_cast<std::size_t>(put);
  }
}

void File::Close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

std::string ProgramFilePath() {
  std::string path(4096, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size())
    throw FileError("cannot find the program's own file");
  path.resize(static_cast<std::size_t>(length));
  return path;
}
