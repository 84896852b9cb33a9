#pragma once
// The options of slidesaver-pack, one row each. The usage text and the parser are both made from
// these rows, so an option cannot be listed one way and read another.

#include <string>
#include <string_view>

#include "pack/pack_options.h"

// What an option is about; it decides which actions the option goes with.
enum class OptionRole {
  Setting,  // content or a default setting of the packed show: only when packing
  Output,   // the file written and the program it starts from (-o, --base)
  Action,   // what the command does (--help, --list, --adopt)
};

struct PackOptionRow {
  std::string_view Names = {};  // as the usage lists them, ", " between: "-o, --output"
  std::string_view Alias = {};  // one more name that is read but not listed; may be empty
  // The value's name in the usage ("OUT"); empty: the option takes none.
  std::string_view Value = {};
  // The usage's help, lines after the first indented under it; empty: the option is shown in
  // the synopsis instead.
  std::string_view Help = {};
  OptionRole Role = OptionRole::Setting;
  PackAction Action = PackAction::Pack;  // what an Action row selects
  // Takes the option into `options`. `name` is the name as written on the command line; `value`
  // is empty for an option that takes none. Throws InputError for a value the show cannot take.
  void (*Apply)(PackOptions& options, const std::string& name, const std::string& value);
};

// The option that `name` (without an inline "=value") names, or null.
const PackOptionRow* FindPackOption(std::string_view name);
