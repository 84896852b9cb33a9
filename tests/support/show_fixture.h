#pragma once
// Show files for tests: a stand-in program followed by a package made by the writer library.

#include <cstdint>
#include <string>

#include "pack/package_writer.h"
#include "support/scratch_folder.h"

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
