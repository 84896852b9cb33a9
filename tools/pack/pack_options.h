#pragma once
// The command line of slidesaver-pack.

#include <stdexcept>
#include <string>
#include <vector>

#include "showdata/package.h"

// The command line itself is wrong: the command prints the message and the usage text.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class PackAction { Pack, List, Adopt, HostDescriptor, Help, Version, ListEffects };

struct PackOptions {
  PackAction Action = PackAction::Pack;
  std::string Output;               // -o
  std::string Base;                 // --base; empty: the saver beside this command
  std::string Subject;              // the FILE of --list or --adopt, the SHOW of --host-descriptor
  std::vector<std::string> Inputs;  // pictures and videos, in show order
  std::string Background;
  std::vector<std::string> Melodies;
  std::string Preview;  // empty: made from the first readable picture
  ShowTexts Texts;      // already Windows-1252, the Effect text included
  // The show's default settings and colours; sizes and counts are computed when packing.
  PackageTrailer Defaults;
  bool Force = false;       // pack files whose content the saver cannot play
  bool AutoOrient = false;  // turn JPEGs upright by their EXIF orientation
  bool Raw = false;         // --list: every stored field as it is
};

// The defaults of a show whose options name nothing else.
PackOptions DefaultPackOptions();

// Parses the arguments after the program name. Throws UsageError for a malformed command line
// and InputError for a value the show cannot take.
PackOptions ParsePackArguments(const std::vector<std::string>& arguments);

// The full help, and the short reminder shown with a usage error.
std::string PackUsageText();
std::string PackSynopsisText();
