// Packing a show: the files checked, the preview made, the package streamed behind the saver.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "pack/pack_actions.h"
#include "pack/pack_media.h"
#include "pack/pack_output.h"
#include "pack/pack_preview.h"
#include "pack/pack_text.h"
#include "pack/package_writer.h"

namespace {

// A file the show will carry: it must exist, be a regular file and hold at least one byte.
void CheckPayloadFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) throw InputError(path + ": no such file");
    throw InputError(path + ": " + std::strerror(errno));
  }
  if (!S_ISREG(st.st_mode)) throw InputError(path + " is not a regular file");
  if (st.st_size == 0) throw InputError(path + " is empty");
}

// The extension the show stores for a file: its own, dot included, at most five bytes.
std::string StoredExtension(const std::string& path) {
  const std::string extension = std::filesystem::path(path).extension().string();
  if (extension.size() < 2)
    throw InputError(path + " has no extension; the saver tells a file's kind by it");
  if (extension.size() > ExtensionSize)
    throw InputError(path + ": the extension \"" + extension +
                     "\" is longer than the 5 bytes a show stores (dot included)");
  return extension;
}

PackagePayload Payload(const std::string& path) {
  CheckPayloadFile(path);
  return PackagePayload::FromFile(path, StoredExtension(path));
}

}  // namespace

void Warn(const std::string& message) {
  std::fprintf(stderr, "slidesaver-pack: warning: %s\n", message.c_str());
}

void CheckProgramSize(std::int64_t baseLength, std::int64_t packageSize) {
  if (baseLength + packageSize > std::numeric_limits<std::int32_t>::max())
    throw InputError("the program file would be larger than the 2 GiB a show package can address");
}

int RunPack(const PackOptions& options) {
  ShowSource show;
  show.Texts = options.Texts;
  show.Defaults = options.Defaults;

  std::vector<std::string> pictures;  // candidates for the preview
  std::vector<std::string> media = options.Melodies;  // played by the saver's media player
  for (const std::string& input : options.Inputs) {
    show.Images.push_back(Payload(input));
    if (IsVideoExtension(show.Images.back().Extension)) media.push_back(input);
    else pictures.push_back(input);
  }
  if (!options.Background.empty()) show.Background = Payload(options.Background);
  for (const std::string& melody : options.Melodies) show.Melodies.push_back(Payload(melody));
  if (!options.Preview.empty()) {
    CheckPayloadFile(options.Preview);
    if (!LooksLikeBmp(options.Preview))
      throw InputError(options.Preview + " is not a BMP file; the preview must be one");
    show.Preview = PackagePayload::FromFile(options.Preview, ".bmp");
  }

  const BaseProgram base = FindBaseProgram(options.Base);

  bool plainPreview = false;
  if (!show.Preview) {
    Preview preview = MakePreview(pictures, options.Defaults.BackColor1);
    plainPreview = preview.Source.empty();
    show.Preview = PackagePayload::FromBytes(std::move(preview.Bmp), ".bmp");
  }

  const PackageTrailer trailer = ComputeTrailer(show);
  CheckProgramSize(base.Length, trailer.PackageSize);
  // Warnings only for a show that will be written.
  WarnAboutUnplayableMedia(media);
  if (plainPreview)
    Warn("no picture could be read for the preview; it is filled with the first colour");
  if (show.Images.empty()) Warn("the show has no pictures or videos; it will show the desktop");

  WriteProgramFile(base, options.Output,
                   [&show](const PackageSink& sink) { WritePackage(show, sink); });
  return 0;
}
