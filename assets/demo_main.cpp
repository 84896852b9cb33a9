// Writes the demo show's sources into the folder given as the only argument. Everything is
// drawn or computed here, so every build produces the same bytes.
#include <QFontInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "demo_assets.h"

namespace {

bool SaveWithQt(const QImage& image, const std::string& path, const char* format,
                std::string& error) {
  QImageWriter writer(QString::fromStdString(path), format);
  if (writer.write(image)) return true;
  error = writer.errorString().toStdString();
  return false;
}

// Drawing off screen needs no runtime folder; Qt's remark about a missing one is noise in the
// build's output. Everything else goes through.
void QuietAboutRuntimeFolder(QtMsgType type, const QMessageLogContext& context,
                             const QString& message) {
  if (message.contains(QLatin1String("XDG_RUNTIME_DIR"))) return;
  std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

bool WriteBytes(const std::string& path, const unsigned char* bytes, std::size_t size,
                std::string& error) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    error = "cannot create the file";
    return false;
  }
  const bool written = std::fwrite(bytes, 1, size, out) == size;
  if (std::fclose(out) != 0 || !written) {
    error = "cannot write the file";
    return false;
  }
  return true;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  // The pictures are drawn off screen; no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietAboutRuntimeFolder);
  QGuiApplication app(argc, argv);
  if (QFontInfo(QFont("DejaVu Sans")).family() != "DejaVu Sans")
    std::fprintf(stderr, "%s: warning: the font DejaVu Sans is missing; labels use another\n",
                 argv[0]);

  const std::filesystem::path folder(argv[1]);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "%s: cannot create %s: %s\n", argv[0], folder.c_str(),
                 ec.message().c_str());
    return 1;
  }
  auto at = [&folder](const char* name) { return (folder / name).string(); };

  std::string error;
  auto fail = [&](const char* name) {
    std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], at(name).c_str(),
                 error.empty() ? "unknown error" : error.c_str());
    return 1;
  };
  if (!WriteJpeg(DrawJpegPicture(), at("1-jpeg.jpg"), 90, error)) return fail("1-jpeg.jpg");
  if (!WriteGif(DrawGifPicture(), DrawGifTransparentArea(), at("2-gif.gif"), error))
    return fail("2-gif.gif");
  if (!SaveWithQt(DrawBmpPicture(), at("3-bmp.bmp"), "bmp", error)) return fail("3-bmp.bmp");
  if (!SaveWithQt(DrawIcoPicture(), at("4-ico.ico"), "ico", error)) return fail("4-ico.ico");
  if (!SaveWithQt(DrawBackgroundTile(), at("background.bmp"), "bmp", error))
    return fail("background.bmp");
  if (!WriteMelody(at("melody.wav"), error)) return fail("melody.wav");
  if (!WriteMidiMelody(at("melody.mid"), error)) return fail("melody.mid");
  return 0;
}
