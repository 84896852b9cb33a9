// The screen-saver daemon's descriptor of a show: the XML its settings dialog reads (named after
// the program, so that the daemon finds it), and the programs-list line that runs the show in
// the window the daemon lends ("-root").
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/text_encoding.h"
#include "os/file.h"
#include "pack/pack_actions.h"
#include "showdata/show_reader.h"

namespace {

std::string XmlEscaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The daemon hands a command with anything but plain characters to the shell.
std::string ShellWord(const std::string& text) {
  const bool plain =
      !text.empty() && text.find_first_not_of(
                           "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/._+-") ==
                           std::string::npos;
  if (plain) return text;
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

int RunHostDescriptor(const PackOptions& options) {
  const std::string& show = options.Subject;
  ShowPackage package;
  try {
    const File file = File::OpenRead(show);
    ReadPackage(file, /*settingsOnly=*/true, package, {});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "slidesaver-pack: %s: %s\n", show.c_str(), e.what());
    return 1;
  }
  const std::filesystem::path program = std::filesystem::absolute(show).lexically_normal();
  const std::string name = program.filename().string();
  std::string title = FromWindows1252(package.Texts.ShowTitle()).toStdString();
  if (title.empty()) title = name;
  // The programs list quotes the label; a quote inside it would end the label early.
  std::string label = title;
  for (char& c : label)
    if (c == '"') c = '\'';

  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<screensaver name=\"" +
      XmlEscaped(name) + "\" _label=\"" + XmlEscaped(title) +
      "\">\n"
      "  <command arg=\"-root\"/>\n"
      "  <_description>\n" +
      XmlEscaped(title) +
      ": a slideshow packed by slidesaver-pack.\n"
      "  </_description>\n"
      "</screensaver>\n";
  const std::string output = options.Output.empty() ? name + ".xml" : options.Output;
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out << xml;
  out.close();
  if (!out) {
    std::fprintf(stderr, "slidesaver-pack: cannot write %s\n", output.c_str());
    return 1;
  }
  std::fprintf(
      stderr,
      "slidesaver-pack: wrote %s; copy it into the daemon's descriptor folder and add this\n"
      "line to the programs list of its settings file:\n",
      output.c_str());
  std::printf("  \"%s\"  %s -root \\n\\\n", label.c_str(), ShellWord(program.string()).c_str());
  return std::fflush(stdout) == 0 ? 0 : 1;
}
