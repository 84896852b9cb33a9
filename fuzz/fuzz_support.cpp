/*
 * Implements the harness helpers on POSIX calls: the scratch folder is made on the first
 * FuzzFolder() call, the other helpers build their paths from its result, and every failing call
 * aborts.
 */
#include "fuzz_support.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

const std::string& FuzzFolder() {
  // The lambda runs once, at the first call; mkdtemp replaces the six X's in place, so pattern
  // holds the real folder name afterwards.
  static const std::string folder = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/slidesaver-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern + "/";
  }();
  return folder;
}

void WriteFuzzFile(const std::string& path, const std::uint8_t* data, std::size_t size,
                   const std::string& prefix) {
  // A new file each time: emptying and rewriting one makes the file system flush it to disk.
  unlink(path.c_str());
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (!prefix.empty() && std::fwrite(prefix.data(), 1, prefix.size(), file) != prefix.size())
    std::abort();
  // With size zero no write is attempted, leaving a file that holds only the prefix.
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  if (std::fclose(file) != 0) std::abort();
}

void EmptyFuzzFolder() {
  DIR* dir = opendir(FuzzFolder().c_str());
  if (dir == nullptr) std::abort();
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    // The path is rebuilt from FuzzFolder(), which already ends with "/".
    if (name != "." && name != "..") unlink((FuzzFolder() + name).c_str());
  }
  closedir(dir);
}
