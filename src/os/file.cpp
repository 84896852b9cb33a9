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
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) Fail("cannot create", path, errno);
  return File(fd, path);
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
