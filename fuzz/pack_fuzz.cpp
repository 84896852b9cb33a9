// slidesaver-pack --list (plain and --raw) and --adopt over any program file. What --adopt
// writes must read back as the same show. Run with -close_fd_mask=3: the listing and the
// refusals go to stdout and stderr.
#include <unistd.h>

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "fuzz_support.h"
#include "os/file.h"
#include "pack/pack_actions.h"
#include "pack/pack_options.h"
#include "pack/pack_output.h"
#include "showdata/show_reader.h"

namespace {

const std::string kProgramBytes = std::string(
                                      "\x7f"
                                      "ELF",
                                      4) +
                                  std::string(60, '\x02');

bool SameTrailer(const PackageTrailer& a, const PackageTrailer& b) {
  // FileSizeSlot follows the file's size, which differs with the base program.
  PackageTrailer x = a, y = b;
  x.FileSizeSlot = y.FileSizeSlot = 0;
  return std::memcmp(&x, &y, sizeof x) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Qt's image plugins (the preview) want an application object, as in the command.
  static QCoreApplication app(*argc, *argv);
  WriteFuzzFile(FuzzFolder() + "base", reinterpret_cast<const std::uint8_t*>(kProgramBytes.data()),
                kProgramBytes.size());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string program = FuzzFolder() + "program";
  const std::string output = FuzzFolder() + "adopted";
  WriteFuzzFile(program, data, size);
  try {
    RunList(program, false);
    RunList(program, true);
  } catch (const std::exception&) {
  }
  try {
    FindBaseProgram(program);  // the input as a base that may carry a show
  } catch (const std::exception&) {
  }

  PackOptions options = DefaultPackOptions();
  options.Action = PackAction::Adopt;
  options.Subject = program;
  options.Base = FuzzFolder() + "base";
  options.Output = output;
  ::unlink(output.c_str());
  int status = 1;
  try {
    status = RunAdopt(options);
  } catch (const std::exception&) {
    status = 1;
  }
  if (status == 0) {
    // Adopted: both files must read as the same show.
    ShowPackage before, after;
    ReadPackage(File::OpenRead(program), false, before, {});
    ReadPackage(File::OpenRead(output), false, after, {});
    if (!SameTrailer(before.Trailer, after.Trailer) || before.Texts.Items != after.Texts.Items)
      std::abort();
  }
  return 0;
}
