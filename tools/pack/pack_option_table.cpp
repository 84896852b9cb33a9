/*
 * Holds the table of slidesaver-pack's options, one row per option, and everything made from it.
 * Each row carries the option's listed names, the name of its value, its help text, its role and
 * an Apply function that writes the value into PackOptions. FindPackOption matches a command-line
 * name against the rows. PackUsageText builds the help from the synopsis, the description and
 * every row that has help. DefaultPackOptions gives the starting values that the parser then
 * overwrites row by row. Integer, Choice, Colour and Text check values and throw InputError for
 * anything the show cannot store.
 */
#include "pack/pack_option_table.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <initializer_list>

#include "pack/pack_effects.h"
#include "pack/pack_text.h"

namespace {

// Also shown with every usage error. The static_assert below looks up the names of rows without
// help in this text.
constexpr std::string_view kSynopsis =
    "usage: slidesaver-pack -o OUT [options] PICTURE_OR_VIDEO...\n"
    "       slidesaver-pack --list FILE [--raw]\n"
    "       slidesaver-pack --adopt FILE -o OUT [--base PROGRAM]\n"
    "       slidesaver-pack --host-descriptor SHOW [-o OUT]\n";

constexpr std::string_view kDescription =
    "Packs a show behind a copy of the saver program (.avi, .mpg and .mpeg files are videos,\n"
    "anything else a picture: JPEG, PNG, WebP, GIF, BMP or ICO), lists the show a program file\n"
    "carries, or moves the show of another program file onto the saver. A file whose content\n"
    "the saver cannot play where it is given (text as a picture, a PNG named .jpg) is refused.\n";

// Digits only: the whole text must be consumed, so "10s", "" and " 5" are refused, and so is a
// number too large for int. The bounds are inclusive. For example, --seconds 61 gives "--seconds:
// 61 is outside 1 to 60".
int Integer(const std::string& option, const std::string& text, int min, int max) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    throw InputError(option + ": \"" + text + "\" is not a whole number");
  if (value < min || value > max)
    throw InputError(option + ": " + text + " is outside " + std::to_string(min) + " to " +
                     std::to_string(max));
  return value;
}

// Matching is exact and case-sensitive. The position of the name is the stored value, so the order
// of the list is the encoding: "fit" is 2, matching the Stretch default and PeopleListing's
// "resize to fit".
int Choice(const std::string& option, const std::string& text,
           std::initializer_list<std::string_view> names) {
  int index = 0;
  for (const std::string_view name : names) {
    if (text == name) return index;
    ++index;
  }
  std::string list;
  for (const std::string_view name : names) list += (list.empty() ? "" : ", ") + std::string(name);
  throw InputError(option + ": \"" + text + "\" is not one of " + list);
}

// "RRGGBB", red first, into the stored 0x00BBGGRR.
std::int32_t Colour(const std::string& text) {
  // Exactly six hex digits, in either case. For example, "1E3A5F" gives r 0x1E, g 0x3A and b 0x5F,
  // which are stored as 0x005F3A1E.
  unsigned rgb = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rgb, 16);
  if (text.size() != 6 || error != std::errc() || end != text.data() + text.size())
    throw InputError("--colors: \"" + text + "\" is not a colour RRGGBB");
  const unsigned r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return static_cast<std::int32_t>((b << 16) | (g << 8) | r);
}

std::string Text(const std::string& option, const std::string& utf8) {
  // The 65,535 limit counts Windows-1252 bytes after conversion, not the UTF-8 bytes that were
  // typed.
  std::string text = Utf8ToWindows1252(utf8, option);
  if (text.size() > 0xFFFF)
    throw InputError(option + ": the text is " + std::to_string(text.size()) +
                     " bytes; a show text holds at most 65,535");
  return text;
}

using Options = PackOptions;
using Name = const std::string&;
using Value = const std::string&;

// The order of the rows is the order of the usage text and of the lookup. The Apply lambdas
// capture nothing, so they convert to the row's function pointer. Rows that give no Role are
// Setting.
constexpr PackOptionRow kOptions[] = {
    {.Names = "-o, --output",
     .Value = "OUT",
     .Help = "the program file to write (replaced atomically)",
     .Role = OptionRole::Output,
     .Apply = [](Options& o, Name, Value v) { o.Output = v; }},
    {.Names = "--base",
     .Value = "PROGRAM",
     .Help = "the saver to copy (default: slidesaver beside this command)",
     .Role = OptionRole::Output,
     .Apply = [](Options& o, Name, Value v) { o.Base = v; }},
    {.Names = "--title",
     .Value = "TEXT",
     .Help = "the show's title (default \"Slideshow\"); names its settings",
     .Apply = [](Options& o, Name n, Value v) { o.Texts.ShowTitle() = Text(n, v); }},
    {.Names = "--about",
     .Value = "TEXT",
     .Help = "the About window's text",
     .Apply = [](Options& o, Name n, Value v) { o.Texts.AboutText() = Text(n, v); }},
    {.Names = "--website",
     .Value = "URL",
     .Help = "the show's website",
     .Apply = [](Options& o, Name n, Value v) { o.Texts.WebsiteLink() = Text(n, v); }},
    {.Names = "--help-link",
     .Value = "URL",
     .Help = "opened instead of the exit link after F1",
     .Apply = [](Options& o, Name n, Value v) { o.Texts.HelpKeyLink() = Text(n, v); }},
    {.Names = "--exit-link",
     .Value = "URL",
     .Help = "opened when the show ends",
     .Apply = [](Options& o, Name n, Value v) { o.Texts.ExitLink() = Text(n, v); }},
    {.Names = "--seconds",
     .Value = "N",
     .Help = "seconds per picture, 1 to 60 (default 10)",
     .Apply = [](Options& o, Name n, Value v) { o.Defaults.Seconds = Integer(n, v, 1, 60); }},
    {.Names = "--order",
     .Value = "ORDER",
     .Help = "sequential, random or mixed (default sequential)",
     .Apply =
         [](Options& o, Name n, Value v) {
           // The index stored is the position in the list: sequential 0, random 1, mixed 2.
           o.Defaults.DisplayOrder = Choice(n, v, {"sequential", "random", "mixed"});
         }},
    {.Names = "--resize",
     .Value = "MODE",
     .Help = "none, stretch or fit (default fit)",
     .Apply =
         [](Options& o, Name n, Value v) {
           o.Defaults.Stretch = Choice(n, v, {"none", "stretch", "fit"});
         }},
    {.Names = "--speed",
     .Value = "N",
     .Help = "transition speed, 1 (smooth) to 10 (fast) (default 5)",
     .Apply = [](Options& o, Name n, Value v) { o.Defaults.EffectSpeed = Integer(n, v, 1, 10); }},
    {.Names = "--effects",
     .Value = "LIST",
     .Help = "transitions: numbers, ranges and names (\"1-22,Box In,101\"),\n"
             "all or none (default all: 1 to 102; see --list-effects)",
     .Apply = [](Options& o, Name, Value v) { o.Texts.Effect() = ParseEffectList(v); }},
    {.Names = "--loop, --no-loop",
     .Help = "repeat the melodies (default on)",
     .Apply = [](Options& o, Name n, Value) { o.Defaults.Loop = n == "--loop" ? 1 : 0; }},
    {.Names = "--mute",
     .Help = "play no melodies",
     .Apply = [](Options& o, Name, Value) { o.Defaults.Mute = 1; }},
    {.Names = "--shuffle",
     .Help = "play the melodies in shuffled order",
     .Apply = [](Options& o, Name, Value) { o.Defaults.ShuffleMelody = 1; }},
    {.Names = "--desktop-start",
     .Help = "start from a screenshot of the desktop",
     .Apply = [](Options& o, Name, Value) { o.Defaults.DesktopStart = 1; }},
    {.Names = "--background",
     .Value = "FILE",
     .Help = "a picture tiled behind the slides",
     .Apply = [](Options& o, Name, Value v) { o.Background = v; }},
    {.Names = "--colors",
     .Value = "RGB1,RGB2",
     .Help = "the gradient's colours as RRGGBB (default 000000,1E3A5F)",
     .Apply =
         [](Options& o, Name, Value v) {
           // The text is split at the first comma. For "000000,1E3A5F,x", the second half is
           // "1E3A5F,x", which Colour then refuses for its length.
           const auto comma = v.find(',');
           if (comma == std::string::npos)
             throw InputError("--colors: \"" + v + "\" is not two colours RRGGBB,RRGGBB");
           o.Defaults.BackColor1 = Colour(v.substr(0, comma));
           o.Defaults.BackColor2 = Colour(v.substr(comma + 1));
         }},
    {.Names = "--gradient",
     .Value = "N",
     .Help = "the gradient's style, 1 to 8 (default 1)",
     .Apply = [](Options& o, Name n, Value v) { o.Defaults.GradientStyle = Integer(n, v, 1, 8); }},
    {.Names = "--melody",
     .Value = "FILE",
     .Help = "a melody (repeatable, played in the given order)",
     .Apply = [](Options& o, Name, Value v) { o.Melodies.push_back(v); }},
    {.Names = "--preview",
     .Value = "BMP",
     .Help = "the 152x112 preview bitmap (default: made from the first picture)",
     .Apply = [](Options& o, Name, Value v) { o.Preview = v; }},
    {.Names = "--auto-orient",
     .Help = "turn JPEGs upright by their EXIF orientation (losslessly\n"
             "when the picture's size allows)",
     .Apply = [](Options& o, Name, Value) { o.AutoOrient = true; }},
    {.Names = "--force",
     .Help = "pack files even when the saver cannot play their content",
     .Apply = [](Options& o, Name, Value) { o.Force = true; }},
    {.Names = "--list-effects",
     .Help = "print the transitions' numbers and names",
     .Role = OptionRole::Action,
     .Action = PackAction::ListEffects,
     .Apply = [](Options&, Name, Value) {}},
    {.Names = "--version",
     .Help = "print the version",
     .Role = OptionRole::Action,
     .Action = PackAction::Version,
     .Apply = [](Options&, Name, Value) {}},
    {.Names = "--help",
     .Alias = "-h",
     .Help = "this text",
     .Role = OptionRole::Action,
     .Action = PackAction::Help,
     .Apply = [](Options&, Name, Value) {}},
    // The synopsis shows these two with what goes with them.
    {.Names = "--list",
     .Value = "FILE",
     .Role = OptionRole::Action,
     .Action = PackAction::List,
     .Apply = [](Options& o, Name, Value v) { o.Subject = v; }},
    {.Names = "--raw",
     .Role = OptionRole::Action,
     .Action = PackAction::List,
     .Apply = [](Options& o, Name, Value) { o.Raw = true; }},
    {.Names = "--adopt",
     .Value = "FILE",
     .Role = OptionRole::Action,
     .Action = PackAction::Adopt,
     .Apply = [](Options& o, Name, Value v) { o.Subject = v; }},
    {.Names = "--host-descriptor",
     .Value = "SHOW",
     .Help = "write the screen-saver daemon's descriptor of SHOW (NAME.xml\n"
             "here, or -o OUT) and print the line for its programs list",
     .Role = OptionRole::Action,
     .Action = PackAction::HostDescriptor,
     .Apply = [](Options& o, Name, Value v) { o.Subject = v; }},
};

// Every option is in the usage: in the list of options, or in the synopsis with what goes with it.
static_assert(std::ranges::all_of(kOptions, [](const PackOptionRow& row) {
  // Checked at compile time by plain substring search. For example, "--raw" passes because the
  // synopsis contains "[--raw]".
  return !row.Help.empty() || kSynopsis.find(row.Names) != std::string_view::npos;
}));

// Where the help of every option begins, counted from the start of its line.
constexpr std::size_t kHelpColumn = 24;

// "  NAMES VALUE", padded to the help column, then the help, its further lines indented to it.
std::string UsageLine(const PackOptionRow& row) {
  // The value name follows the option's names; the help starts at column 24, or two spaces further
  // when the names are longer. For example, "  -o, --output OUT" (18 characters) is padded to 24.
  std::string line = "  " + std::string(row.Names);
  if (!row.Value.empty()) line += " " + std::string(row.Value);
  line.resize(std::max(kHelpColumn, line.size() + 2), ' ');
  for (const char c : row.Help) {
    line += c;
    if (c == '\n') line.append(kHelpColumn, ' ');
  }
  return line + "\n";
}

// True when `name` is one of the row's listed names or its alias.
bool IsNamed(const PackOptionRow& row, std::string_view name) {
  // An empty Alias never matches. "--loop, --no-loop" is split at each ", ", so both names find
  // the same row.
  if (!name.empty() && name == row.Alias) return true;
  std::string_view rest = row.Names;
  while (!rest.empty()) {
    const auto comma = rest.find(", ");
    if (rest.substr(0, comma) == name) return true;
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 2);
  }
  return false;
}

}  // namespace

// A linear scan that returns the first row naming `name`, or null for an unknown option.
const PackOptionRow* FindPackOption(std::string_view name) {
  for (const PackOptionRow& row : kOptions)
    if (IsNamed(row, name)) return &row;
  return nullptr;
}

std::string PackSynopsisText() {
  return std::string(kSynopsis) + "Run slidesaver-pack --help for the options.\n";
}

// Rows without help (--list, --raw, --adopt) appear only in the synopsis.
std::string PackUsageText() {
  std::string text = std::string(kSynopsis) + "\n" + std::string(kDescription) + "\n";
  for (const PackOptionRow& row : kOptions)
    if (!row.Help.empty()) text += UsageLine(row);
  return text;
}

// The values follow the same encodings as the options: DisplayOrder 0 is "sequential", Stretch 2
// is "fit", and the colours go through Colour, so they are stored like --colors values.
PackOptions DefaultPackOptions() {
  PackOptions o;
  o.Texts.ShowTitle() = "Slideshow";
  o.Texts.Effect() = ParseEffectList("all");
  PackageTrailer& d = o.Defaults;
  d.Seconds = 10;
  d.DisplayOrder = 0;
  d.Stretch = 2;
  d.EffectSpeed = 5;
  d.Loop = 1;
  d.Mute = 0;
  d.ShuffleMelody = 0;
  d.DesktopStart = 0;
  d.BackColor1 = Colour("000000");
  d.BackColor2 = Colour("1E3A5F");
  d.GradientStyle = 1;
  return o;
}
