#pragma once
// Helpers shared by the fuzz targets: a private scratch folder per process and whole-file
// writes. Any failure of the harness itself aborts, so it is never mistaken for a finding.

#include <cstddef>
#include <cstdint>
#include <string>

// A folder of this process, made once, under $TMPDIR (or /tmp); ends with "/".
const std::string& FuzzFolder();

// Replaces `path` with a new file holding `prefix` then `size` bytes of `data`.
void WriteFuzzFile(const std::string& path, const std::uint8_t* data, std::size_t size,
                   const std::string& prefix = {});

// Removes every file of FuzzFolder() (not the folder itself).
void EmptyFuzzFolder();
