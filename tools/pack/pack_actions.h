#pragma once
// The three things slidesaver-pack does with shows. Each returns the exit status; refused input and
// errors throw (InputError, PackError, FileError), which main reports.

#include <string>

#include "pack/pack_options.h"

int RunPack(const PackOptions& options);
// Lists the show of `path` for people, or every stored field as it is when `raw`.
int RunList(const std::string& path, bool raw);
int RunAdopt(const PackOptions& options);
// Writes the screen-saver daemon's descriptor of the show options.Subject and prints the line
// that registers it in the daemon's programs list.
int RunHostDescriptor(const PackOptions& options);

// Prints "slidesaver-pack: warning: ..." on stderr.
void Warn(const std::string& message);

// Refuses a program file that the package's 32-bit positions could not address.
void CheckProgramSize(std::int64_t baseLength, std::int64_t packageSize);
