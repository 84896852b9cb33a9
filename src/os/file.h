#pragma once
// Plain POSIX files for the package reader and the entry copies: exact-size reads at an
// offset, whole writes, and creation that never follows a symbolic link.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class File {
 public:
  File() = default;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  static File OpenRead(const std::string& path);
  // Creates the file (mode 0600) or empties an existing one. Refused (FileError), with nothing
  // changed: a link in its place, anything but a plain file (a FIFO never blocks the call), a
  // file of another user, a file with other names (hard links).
  static File CreateWrite(const std::string& path);

  std::int64_t Size() const;
  // Reads exactly `size` bytes at `offset`; anything less is an error.
  void ReadExactAt(std::int64_t offset, void* buffer, std::size_t size) const;
  void WriteAll(const void* buffer, std::size_t size);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }

 private:
  explicit File(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  int fd_ = -1;
  std::string path_;
};

// The full path of the running program's own file.
std::string ProgramFilePath();
