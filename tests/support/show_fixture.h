#pragma once
// Show files for tests: a stand-in program followed by a package made by the writer library.

#include <cstdint>
#include <string>

#include "pack/package_writer.h"

// A fresh folder below the test program's private TMPDIR, removed with the object.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& Path() const { return path_; }  // ends with '/'
  std::string File(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

// Bytes of a recognisable pattern, so that copies can be checked byte for byte.
std::string PatternBytes(std::size_t size, std::uint32_t seed);

// A small show: three pictures, a background, two melodies, a preview and all texts set.
ShowSource SampleShow();

inline constexpr const char* StandInProgram = "#!/bin/false\nstand-in program bytes\n";

// Writes StandInProgram followed by `package` to `path`.
void WriteShowFile(const std::string& path, const std::string& package);

// Writes `package` behind a hole of `holeSize` bytes: a sparse file, so that a program file of
// gigabytes takes neither disk space nor time. The caller removes it.
void WriteSparseShowFile(const std::string& path, std::int64_t holeSize,
                         const std::string& package);

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);
