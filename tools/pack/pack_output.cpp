/*
 * Builds an output program by copying the base program's bytes into a hidden temporary file beside
 * the destination, appending a show package through a sink, then syncing, making it executable and
 * renaming it over the destination. A base that already carries a valid show is copied only up to
 * that show's start. TempOutput records its path in globals that the signal handler reads, and its
 * destructor removes the file unless Commit finished. InstallInterruptCleanup must run before
 * writing so that SIGINT, SIGTERM or SIGHUP mid-write also removes it.
 */
#include "pack/pack_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "os/file.h"
#include "pack/pack_text.h"
#include "showdata/show_reader.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t CopyBufferSize = 1 << 20;

// The temporary file being written, for the interrupt handler (which may only unlink).
char interruptedPath[4096];
// Set only after the path is fully copied, so the handler never reads a half-written name.
volatile std::sig_atomic_t haveInterruptedPath = 0;

// Only unlinks, then restores the default action and raises the signal again so the process ends
// with that signal's usual status.
void OnInterrupt(int signal) {
  if (haveInterruptedPath) ::unlink(interruptedPath);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

[[noreturn]] void Fail(const std::string& what, const std::string& path) {
  // Reads errno when it throws, so it must be called right after the failing system call.
  throw FileError(what + " " + path + ": " + std::strerror(errno));
}

// The temporary output: removed unless committed.
class TempOutput {
 public:
  explicit TempOutput(const std::string& outPath) : outPath_(outPath) {
    const fs::path out(outPath);
    const fs::path folder = out.has_parent_path() ? out.parent_path() : fs::path(".");
    // For example, "out/show" becomes "out/.show.XXXXXX": a hidden name in the same folder, so the
    // final rename stays within one file system.
    std::string pattern = (folder / ("." + out.filename().string() + ".XXXXXX")).string();
    // The path plus its terminating NUL must fit the handler's fixed buffer.
    if (pattern.size() >= sizeof interruptedPath)
      throw InputError(outPath + ": the path is too long");
    // mkostemp replaces the XXXXXX in `pattern` in place, which is why the pattern is stored
    // afterwards.
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) Fail("cannot create a file in", folder.string());
    path_ = pattern;
    std::memcpy(interruptedPath, path_.c_str(), path_.size() + 1);
    haveInterruptedPath = 1;
    buffer_.reserve(CopyBufferSize);
  }
  TempOutput(const TempOutput&) = delete;
  TempOutput& operator=(const TempOutput&) = delete;

  ~TempOutput() {
    // Cleared first so the handler no longer refers to this path once the destructor takes over
    // the cleanup.
    haveInterruptedPath = 0;
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(path_.c_str());
  }

  void Write(const char* data, std::size_t size) {
    // Flushes when the new data would overflow the buffer (for example, 900 KiB held plus 200 KiB
    // more). Writes of 1 MiB or more then bypass the buffer, and the earlier flush keeps the bytes
    // in order.
    if (buffer_.size() + size > CopyBufferSize) Flush();
    if (size >= CopyBufferSize) {
      WriteThrough(data, size);
      return;
    }
    buffer_.insert(buffer_.end(), data, data + size);
  }

  void Commit() {
    Flush();
    if (::fsync(fd_) != 0) Fail("cannot write", path_);
    if (::fchmod(fd_, 0755) != 0) Fail("cannot make executable", path_);
    // fd_ becomes -1 before close, so the destructor never closes it again, even if close fails.
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) Fail("cannot write", path_);
    if (::rename(path_.c_str(), outPath_.c_str()) != 0) Fail("cannot replace", outPath_);
    // After the rename, a failure to sync the folder is ignored: the output is already in place.
    committed_ = true;
    // Make the rename itself durable.
    const fs::path out(outPath_);
    const std::string folder = out.has_parent_path() ? out.parent_path().string() : ".";
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }

 private:
  void Flush() {
    WriteThrough(buffer_.data(), buffer_.size());
    buffer_.clear();
  }

  void WriteThrough(const char* data, std::size_t size) {
    while (size > 0) {
      const ssize_t put = ::write(fd_, data, size);
      if (put < 0) {
        // Retries after a signal interrupts the write; a short write advances and loops for the
        // rest.
        if (errno == EINTR) continue;
        Fail("cannot write", path_);
      }
      data += put;
      size -= static_cast<std::size_t>(put);
    }
  }

  std::string outPath_;
  std::string path_;
  int fd_ = -1;
  bool committed_ = false;
  std::vector<char> buffer_;
};

}  // namespace

BaseProgram FindBaseProgram(const std::string& requested) {
  BaseProgram base;
  base.Path = requested;
  if (base.Path.empty())
    base.Path = (fs::path(ProgramFilePath()).parent_path() / "slidesaver").string();
  struct stat st {};
  if (::stat(base.Path.c_str(), &st) != 0)
    throw InputError("the base program " + base.Path + " does not exist" +
                     (requested.empty() ? " (name one with --base)" : ""));
  if (!S_ISREG(st.st_mode)) throw InputError("the base program " + base.Path + " is not a file");
  if (st.st_size == 0) throw InputError("the base program " + base.Path + " is empty");

  File file = File::OpenRead(base.Path);
  base.Length = file.Size();
  ShowPackage carried;
  // When the base ends in a show that passes CheckTrailer, Length is cut to that show's start, so
  // the new show replaces it.
  if (ReadTrailer(file, carried)) {
    try {
      CheckTrailer(carried);
      base.Length = PackageStart(carried);
      base.CarriedShow = true;
    } catch (const PackageError&) {
      // A damaged show behind the program: keep every byte, the new show goes behind it.
    }
  }
  return base;
}

void WriteProgramFile(const BaseProgram& base, const std::string& outPath,
                      const std::function<void(const PackageSink&)>& appendPackage) {
  File in = File::OpenRead(base.Path);
  TempOutput out(outPath);
  std::vector<char> buffer(CopyBufferSize);
  for (std::int64_t done = 0; done < base.Length;) {
    const auto chunk = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(buffer.size()), base.Length - done));
    in.ReadExactAt(done, buffer.data(), chunk);
    out.Write(buffer.data(), chunk);
    done += static_cast<std::int64_t>(chunk);
  }
  in.Close();
  // If appendPackage throws, Commit never runs and TempOutput's destructor removes the temporary
  // file.
  appendPackage([&out](const char* data, std::size_t size) { out.Write(data, size); });
  out.Commit();
}

void InstallInterruptCleanup() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, OnInterrupt);
}
