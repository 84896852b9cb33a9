// Moving the show of another program file onto the saver: the package's bytes as they are.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <vector>

#include "os/file.h"
#include "pack/pack_actions.h"
#include "pack/pack_output.h"
#include "showdata/show_reader.h"

int RunAdopt(const PackOptions& options) {
  const std::string& path = options.Subject;
  std::int64_t start = 0;
  std::int64_t size = 0;
  try {
    // The whole reader runs, so a package whose texts or tables are damaged is refused too.
    const File file = File::OpenRead(path);
    ShowPackage package;
    ReadPackage(file, /*settingsOnly=*/false, package, {});
    size = package.Trailer.PackageSize;
    start = PackageStart(package);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "slidesaver-pack: %s: %s\n", path.c_str(), e.what());
    return 1;
  }

  const BaseProgram base = FindBaseProgram(options.Base);
  CheckProgramSize(base.Length, size);
  WriteProgramFile(base, options.Output, [&](const PackageSink& sink) {
    const File file = File::OpenRead(path);
    std::vector<char> buffer(1 << 20);
    for (std::int64_t done = 0; done < size;) {
      const auto chunk = static_cast<std::size_t>(
          std::min<std::int64_t>(static_cast<std::int64_t>(buffer.size()), size - done));
      file.ReadExactAt(start + done, buffer.data(), chunk);
      sink(buffer.data(), chunk);
      done += static_cast<std::int64_t>(chunk);
    }
  });
  return 0;
}
