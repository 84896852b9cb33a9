// The show reader over any bytes appended to a program file: the package is read in full and
// every stored file (pictures, melodies, background, preview) is copied out.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "fuzz_support.h"
#include "os/file.h"
#include "showdata/extract_entry.h"
#include "showdata/show_reader.h"

namespace {

// Stands for the program's own bytes in front of the package.
const std::string kProgramBytes = std::string(
                                      "\x7f"
                                      "ELF",
                                      4) +
                                  std::string(60, '\x01');

void ExtractAll(const std::string& program, const ShowPackage& package) {
  const std::string out = FuzzFolder() + "entry";
  for (const PackageEntry& entry : package.Images)
    ExtractEntry(program, out, ImageFileOffset(package, entry), entry.Size);
  for (const PackageEntry& entry : package.Melodies)
    ExtractEntry(program, out, MelodyFileOffset(package, entry), entry.Size);
  if (package.Trailer.BackgroundSize > 0)
    ExtractEntry(program, out, BackgroundFileOffset(package), package.Trailer.BackgroundSize);
  ExtractPreview(program, FuzzFolder());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string program = FuzzFolder() + "program";
  WriteFuzzFile(program, data, size, kProgramBytes);
  for (const bool settingsOnly : {true, false}) {
    try {
      const File file = File::OpenRead(program);
      ShowPackage package;
      ReadPackage(file, settingsOnly, package, {});
      if (!settingsOnly) ExtractAll(program, package);
    } catch (const std::exception&) {
      // Refusing is fine; crashing, leaking or hanging is not.
    }
  }
  return 0;
}
