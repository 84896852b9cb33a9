/*
 * Turns the command line into PackOptions in one left-to-right pass, starting from
 * DefaultPackOptions. Each option's row applies its value, so a repeated option overwrites the
 * earlier one, except --melody, which appends. Words that are not options are collected as Inputs
 * in order. Once every argument is read, the chosen action is checked against the options that
 * came with it.
 */
#include "pack/pack_options.h"

#include <optional>
#include <utility>

#include "pack/pack_option_table.h"

PackOptions ParsePackArguments(const std::vector<std::string>& arguments) {
  PackOptions o = DefaultPackOptions();
  std::string settingOption;  // the first option that only a packed show takes
  std::optional<PackAction> action;
  bool optionsEnded = false;
  std::size_t pos = 0;
  while (pos < arguments.size()) {
    const std::string& arg = arguments[pos++];
    // An empty word, "-", and everything after "--" are inputs, not options.
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      o.Inputs.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // A long option may carry its value as "--name=value".
    std::string name = arg;
    std::optional<std::string> inlineValue;
    // Only long options can take "=value". "-o=x" is looked up whole and fails as unknown.
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    const PackOptionRow* option = FindPackOption(name);
    if (!option) throw UsageError("unknown option " + name);
    if (option->Value.empty() && inlineValue) throw UsageError(name + " takes no value");
    if (option->Role == OptionRole::Action) {
      // Repeating the same action is allowed, which lets --list and --raw go together.
      if (action && *action != option->Action)
        throw UsageError(name + " cannot be combined with another action");
      action = option->Action;
    }
    // Only the first Setting option is kept, for naming it in the error message.
    if (option->Role == OptionRole::Setting && settingOption.empty()) settingOption = name;

    std::string value;
    if (inlineValue) {
      value = std::move(*inlineValue);
    } else if (!option->Value.empty()) {
      if (pos >= arguments.size()) throw UsageError(name + " needs a value");
      value = arguments[pos++];
    }
    option->Apply(o, name, value);
  }

  o.Action = action.value_or(PackAction::Pack);
  switch (o.Action) {
    case PackAction::Help:
    case PackAction::Version:
    case PackAction::ListEffects:
      break;
    case PackAction::List:
      // Reached by --raw alone, which selects List without setting Subject.
      if (o.Subject.empty()) throw UsageError("--raw goes with --list FILE");
      if (!o.Output.empty() || !o.Base.empty() || !settingOption.empty() || !o.Inputs.empty())
        throw UsageError("--list takes only the file to list");
      break;
    case PackAction::Adopt:
      if (o.Output.empty()) throw UsageError("--adopt needs -o OUT");
      if (!settingOption.empty()) throw UsageError(settingOption + " cannot be used with --adopt");
      if (!o.Inputs.empty()) throw UsageError("--adopt takes no pictures");
      break;
    case PackAction::HostDescriptor:
      if (!o.Base.empty() || !settingOption.empty() || !o.Inputs.empty())
        throw UsageError("--host-descriptor takes only the show and -o OUT");
      break;
    case PackAction::Pack:
      if (o.Output.empty()) {
        // An empty command line gets the shorter message.
        if (arguments.empty()) throw UsageError("nothing to do");
        throw UsageError("the program file to write is missing (-o OUT)");
      }
      break;
  }
  return o;
}
