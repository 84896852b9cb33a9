/*
 * Answers the two informational arguments by returning the help text or the version line, for main
 * to print before any window or display is set up.
 */
#include "app/program_info.h"

namespace {

// The text printed for --help. It describes the run-mode letters, the daemon options and where
// settings and temporary files are kept, so it has to follow any change to the command line.
constexpr const char* kHelp =
    "usage: SHOW /s | /p WINDOW | /c[:WINDOW] | /a WINDOW\n"
    "       SHOW -root | -window-id WINDOW | -window\n"
    "       SHOW --help | --version\n"
    "\n"
    "A slideshow screen saver: SHOW is slidesaver with a show packed behind it by\n"
    "slidesaver-pack; slidesaver itself carries no show.\n"
    "\n"
    "  /s           run the show full screen; a key, a mouse button or moving the mouse\n"
    "               ends it (after the password check when one is set); F1 opens the\n"
    "               show's help address on the way out, F2 makes the picture the wallpaper\n"
    "  /p WINDOW    show the preview picture in the X window WINDOW (a decimal id)\n"
    "  /c, none     open the configuration (seconds, order, fitting, transitions, melodies);\n"
    "               the settings are saved when it closes\n"
    "  /a WINDOW    change the screen-saver password\n"
    "  -root        for a screen-saver daemon: run in the window XSCREENSAVER_WINDOW\n"
    "               names (else the root window), ignoring input; signals end it\n"
    "  -window-id WINDOW  the same in the X window WINDOW (decimal or 0x hex)\n"
    "  -window      the same in a window of its own\n"
    "  --help       this text\n"
    "  --version    the version\n"
    "\n"
    "Only the first two arguments count; the letter after the first character of the first\n"
    "picks the mode, in any case (/S, -s, /save), and anything else opens the configuration.\n"
    "\n"
    "Files: settings in $XDG_CONFIG_HOME/slidesaver/registry.json (default ~/.config), kept\n"
    "per show title; pictures and melodies being opened in $XDG_RUNTIME_DIR/slidesaver/\n"
    "(else $TMPDIR/slidesaver-UID/), deleted after use. See slidesaver(1).\n";

}  // namespace

std::optional<std::string> ProgramInfoRequest(const std::vector<std::string>& arguments) {
  // Only the first argument is looked at, and only an exact, case-sensitive match counts.
  // "--HELP", or "--help" given as the second argument, falls through to the run modes.
  if (arguments.empty()) return std::nullopt;
  if (arguments[0] == "--help") return std::string(kHelp);
  // SLIDESAVER_VERSION has to expand to a string literal, because it is pasted between two
  // adjacent literals.
  if (arguments[0] == "--version") return std::string("slidesaver " SLIDESAVER_VERSION "\n");
  return std::nullopt;
}
