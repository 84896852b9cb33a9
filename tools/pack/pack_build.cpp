// Packing a show: the files checked, the preview made, the package streamed behind the saver.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "os/file.h"
#include "os/linux_platform.h"
#include "pack/pack_actions.h"
#include "pack/pack_content.h"
#include "pack/pack_media.h"
#include "pack/pack_orient.h"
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

// How many bytes of a JPEG hold its EXIF block, at most.
constexpr std::int64_t ExifReach = 1 << 17;

std::string ReadBytes(const std::string& path, std::int64_t limit) {
  const File file = File::OpenRead(path);
  std::string bytes(static_cast<std::size_t>(std::min(file.Size(), limit)), '\0');
  file.ReadExactAt(0, bytes.data(), bytes.size());
  return bytes;
}

bool IsJpegExtension(std::string extension) {
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".jpg" || extension == ".jpeg";
}

// A file the show carries as `role`: it must be a file the saver can play there (unless
// --force), and a JPEG is turned upright when --auto-orient asks.
PackagePayload Payload(const std::string& path, PayloadRole role, const PackOptions& options) {
  CheckPayloadFile(path);
  const std::string extension = StoredExtension(path);
  bool refuse = false;
  if (const std::string problem = PayloadProblem(path, role, refuse); !problem.empty()) {
    if (refuse && !options.Force) throw InputError(problem + " (--force packs it anyway)");
    Warn(problem);
  }
  const bool picture = role == PayloadRole::Picture || role == PayloadRole::Background;
  if (options.AutoOrient && picture && IsJpegExtension(extension)) {
    if (const int orientation = JpegOrientation(ReadBytes(path, ExifReach)); orientation != 1) {
      try {
        OrientedJpeg upright = OrientJpeg(ReadBytes(path, std::numeric_limits<std::int64_t>::max()),
                                          orientation, path);
        return PackagePayload::FromBytes(std::move(upright.Bytes), extension);
      } catch (const InputError& e) {
        Warn(std::string(e.what()) + "; packed as it is");
      }
    }
  }
  return PackagePayload::FromFile(path, extension);
}

// Refuses an output that is one of the files to pack: writing the show would replace it.
void CheckOutputIsNoInput(const PackOptions& options) {
  std::vector<std::string> inputs = options.Inputs;
  inputs.insert(inputs.end(), options.Melodies.begin(), options.Melodies.end());
  for (const std::string* one : {&options.Background, &options.Preview})
    if (!one->empty()) inputs.push_back(*one);
  std::error_code error;
  for (const std::string& input : inputs) {
    if (std::filesystem::equivalent(options.Output, input, error))
      throw InputError("-o " + options.Output + " is " + input +
                       ", one of the files to pack; the show would replace it");
  }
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

  CheckOutputIsNoInput(options);
  std::vector<std::string> pictures;                  // candidates for the preview
  std::vector<std::string> media = options.Melodies;  // played by the saver's media player
  for (const std::string& input : options.Inputs) {
    CheckPayloadFile(input);
    const bool video = IsVideoExtension(StoredExtension(input));
    show.Images.push_back(
        Payload(input, video ? PayloadRole::Video : PayloadRole::Picture, options));
    if (video)
      media.push_back(input);
    else
      pictures.push_back(input);
  }
  if (!options.Background.empty())
    show.Background = Payload(options.Background, PayloadRole::Background, options);
  for (const std::string& melody : options.Melodies)
    show.Melodies.push_back(Payload(melody, PayloadRole::Melody, options));
  if (!options.Preview.empty()) {
    CheckPayloadFile(options.Preview);
    if (!LooksLikeBmp(options.Preview))
      throw InputError(options.Preview + " is not a BMP file; the preview must be one");
    show.Preview = PackagePayload::FromFile(options.Preview, ".bmp");
  }

  const BaseProgram base = FindBaseProgram(options.Base);

  bool plainPreview = false;
  if (!show.Preview) {
    Preview preview = MakePreview(pictures, options.Defaults.BackColor1, options.AutoOrient);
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
  const std::pair<const char*, const std::string*> links[] = {
      {"--website", &show.Texts.WebsiteLink()},
      {"--help-link", &show.Texts.HelpKeyLink()},
      {"--exit-link", &show.Texts.ExitLink()}};
  for (const auto& [option, link] : links)
    if (!link->empty() && SafeUrl(*link).empty())
      Warn(std::string(option) + " \"" + *link +
           "\" will not open: the saver opens only web addresses (http, https, or a host name) and "
           "mailto");

  WriteProgramFile(base, options.Output,
                   [&show](const PackageSink& sink) { WritePackage(show, sink); });
  return 0;
}
