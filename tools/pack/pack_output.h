#pragma once
// Writing a program file: the saver's own bytes, then a show package, into a temporary file
// beside the destination that replaces it only once it is complete.

#include <cstdint>
#include <functional>
#include <string>

#include "pack/package_writer.h"

// The saver program a show is appended to.
struct BaseProgram {
  std::string Path;
  // Bytes of the program itself: a show it already carries is left out, so shows never stack.
  std::int64_t Length = 0;
  bool CarriedShow = false;
};

// Finds the base program: `requested`, or the slidesaver beside this command when empty.
// Throws InputError when it is missing or unusable.
BaseProgram FindBaseProgram(const std::string& requested);

// Writes `base` followed by what `appendPackage` sends to the sink into `outPath`, atomically:
// a temporary file in the same folder, synced, made executable (0755), renamed over
// `outPath`. On any failure the temporary file is removed and `outPath` is left as it was.
void WriteProgramFile(const BaseProgram& base, const std::string& outPath,
                      const std::function<void(const PackageSink&)>& appendPackage);

// Removes a half-written output when the command is interrupted.
void InstallInterruptCleanup();
