#include "pack/pack_options.h"

#include <charconv>
#include <optional>
#include <utility>

#include "pack/pack_effects.h"
#include "pack/pack_text.h"

#define PACK_SYNOPSIS                                             \
  "usage: slidesaver-pack -o OUT [options] PICTURE_OR_VIDEO...\n" \
  "       slidesaver-pack --list FILE\n"                          \
  "       slidesaver-pack --adopt FILE -o OUT [--base PROGRAM]\n"

const std::string_view PackSynopsisText =
    PACK_SYNOPSIS "Run slidesaver-pack --help for the options.\n";

const std::string_view PackUsageText = PACK_SYNOPSIS
    "\n"
    "Packs a show behind a copy of the saver program (.avi, .mpg and .mpeg files are videos,\n"
    "anything else a picture), lists the show a program file carries, or moves the show of\n"
    "another program file onto the saver.\n"
    "\n"
    "  -o, --output OUT      the program file to write (replaced atomically)\n"
    "  --base PROGRAM        the saver to copy (default: slidesaver beside this command)\n"
    "  --title TEXT          the show's title (default \"Slideshow\"); names its settings\n"
    "  --about TEXT          the About window's text\n"
    "  --website URL         the show's website\n"
    "  --help-link URL       opened instead of the exit link after F1\n"
    "  --exit-link URL       opened when the show ends\n"
    "  --seconds N           seconds per picture, 1 to 60 (default 10)\n"
    "  --order ORDER         sequential, random or mixed (default sequential)\n"
    "  --resize MODE         none, stretch or fit (default fit)\n"
    "  --speed N             transition speed, 1 (smooth) to 10 (fast) (default 5)\n"
    "  --effects LIST        transitions: numbers and ranges (1-22,69,101), all or none\n"
    "                        (default all: 1 to 102)\n"
    "  --loop, --no-loop     repeat the melodies (default on)\n"
    "  --mute                play no melodies\n"
    "  --shuffle             play the melodies in shuffled order\n"
    "  --desktop-start       start from a screenshot of the desktop\n"
    "  --background FILE     a picture tiled behind the slides\n"
    "  --colors RGB1,RGB2    the gradient's colours as RRGGBB (default 000000,1E3A5F)\n"
    "  --gradient N          the gradient's style, 1 to 8 (default 1)\n"
    "  --melody FILE         a melody (repeatable, played in the given order)\n"
    "  --preview BMP         the 152x112 preview bitmap (default: made from the first picture)\n"
    "  --help                this text\n";

namespace {

struct OptionReader {
  explicit OptionReader(const std::vector<std::string>& arguments) : args(arguments) {}

  const std::vector<std::string>& args;
  std::size_t pos = 0;
  std::string name;                  // the option being read, without an inline value
  std::optional<std::string> value;  // from "--name=value"

  // The option's value: inline, or the next argument.
  std::string Value() {
    if (value) return *std::exchange(value, std::nullopt);
    if (pos >= args.size()) throw UsageError(name + " needs a value");
    return args[pos++];
  }
};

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
  unsigned rgb = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rgb, 16);
  if (text.size() != 6 || error != std::errc() || end != text.data() + text.size())
    throw InputError("--colors: \"" + text + "\" is not a colour RRGGBB");
  const unsigned r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return static_cast<std::int32_t>((b << 16) | (g << 8) | r);
}

std::string Text(const std::string& option, const std::string& utf8) {
  std::string text = Utf8ToWindows1252(utf8, option);
  if (text.size() > 0xFFFF)
    throw InputError(option + ": the text is " + std::to_string(text.size()) +
                     " bytes; a show text holds at most 65,535");
  return text;
}

}  // namespace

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

PackOptions ParsePackArguments(const std::vector<std::string>& arguments) {
  PackOptions o = DefaultPackOptions();
  OptionReader in(arguments);
  std::string showOption;  // the first option that only a packed show takes
  std::optional<PackAction> action;
  auto setAction = [&](PackAction a, const std::string& option) {
    if (action && *action != a)
      throw UsageError(option + " cannot be combined with another action");
    action = a;
  };

  bool optionsEnded = false;
  while (in.pos < arguments.size()) {
    const std::string& arg = arguments[in.pos++];
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      o.Inputs.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    in.name = arg;
    in.value.reset();
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
      in.name = arg.substr(0, eq);
      in.value = arg.substr(eq + 1);
    }
    const std::string& name = in.name;
    const bool takesValue = name != "--loop" && name != "--no-loop" && name != "--mute" &&
                            name != "--shuffle" && name != "--desktop-start" && name != "--help" &&
                            name != "-h";
    if (!takesValue && in.value) throw UsageError(name + " takes no value");

    if (name == "-o" || name == "--output") {
      o.Output = in.Value();
      continue;
    }
    if (name == "--base") {
      o.Base = in.Value();
      continue;
    }
    if (name == "--list" || name == "--adopt") {
      setAction(name == "--list" ? PackAction::List : PackAction::Adopt, name);
      o.Subject = in.Value();
      continue;
    }
    if (name == "--help" || name == "-h") {
      setAction(PackAction::Help, name);
      continue;
    }

    if (showOption.empty()) showOption = name;
    if (name == "--title") {
      o.Texts.ShowTitle() = Text(name, in.Value());
    } else if (name == "--about") {
      o.Texts.AboutText() = Text(name, in.Value());
    } else if (name == "--website") {
      o.Texts.WebsiteLink() = Text(name, in.Value());
    } else if (name == "--help-link") {
      o.Texts.HelpKeyLink() = Text(name, in.Value());
    } else if (name == "--exit-link") {
      o.Texts.ExitLink() = Text(name, in.Value());
    } else if (name == "--seconds") {
      o.Defaults.Seconds = Integer(name, in.Value(), 1, 60);
    } else if (name == "--order") {
      o.Defaults.DisplayOrder = Choice(name, in.Value(), {"sequential", "random", "mixed"});
    } else if (name == "--resize") {
      o.Defaults.Stretch = Choice(name, in.Value(), {"none", "stretch", "fit"});
    } else if (name == "--speed") {
      o.Defaults.EffectSpeed = Integer(name, in.Value(), 1, 10);
    } else if (name == "--effects") {
      o.Texts.Effect() = ParseEffectList(in.Value());
    } else if (name == "--loop" || name == "--no-loop") {
      o.Defaults.Loop = name == "--loop" ? 1 : 0;
    } else if (name == "--mute") {
      o.Defaults.Mute = 1;
    } else if (name == "--shuffle") {
      o.Defaults.ShuffleMelody = 1;
    } else if (name == "--desktop-start") {
      o.Defaults.DesktopStart = 1;
    } else if (name == "--background") {
      o.Background = in.Value();
    } else if (name == "--colors") {
      const std::string pair = in.Value();
      const auto comma = pair.find(',');
      if (comma == std::string::npos)
        throw InputError("--colors: \"" + pair + "\" is not two colours RRGGBB,RRGGBB");
      o.Defaults.BackColor1 = Colour(pair.substr(0, comma));
      o.Defaults.BackColor2 = Colour(pair.substr(comma + 1));
    } else if (name == "--gradient") {
      o.Defaults.GradientStyle = Integer(name, in.Value(), 1, 8);
    } else if (name == "--melody") {
      o.Melodies.push_back(in.Value());
    } else if (name == "--preview") {
      o.Preview = in.Value();
    } else {
      throw UsageError("unknown option " + name);
    }
  }

  o.Action = action.value_or(PackAction::Pack);
  switch (o.Action) {
    case PackAction::Help:
      break;
    case PackAction::List:
      if (!o.Output.empty() || !o.Base.empty() || !showOption.empty() || !o.Inputs.empty())
        throw UsageError("--list takes only the file to list");
      break;
    case PackAction::Adopt:
      if (o.Output.empty()) throw UsageError("--adopt needs -o OUT");
      if (!showOption.empty()) throw UsageError(showOption + " cannot be used with --adopt");
      if (!o.Inputs.empty()) throw UsageError("--adopt takes no pictures");
      break;
    case PackAction::Pack:
      if (o.Output.empty()) {
        if (arguments.empty()) throw UsageError("nothing to do");
        throw UsageError("the program file to write is missing (-o OUT)");
      }
      break;
  }
  return o;
}
