#pragma once
// Reads the show package from the end of the program file: marker, trailer, texts, and, for
// the full show, the image and melody tables. Payloads are never read here; they are copied
// out one at a time by ExtractEntry when needed.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "showdata/package.h"

class Platform;

// A package that cannot be read: the file is too short for what its trailer says, the marker
// is wrong, a size or count is impossible.
class PackageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The one message shown when the show cannot be read.
inline constexpr std::string_view ReadDataFailureText =
    "The screen saver can not run because of one of the following reasons:\r\n\r\n"
    "* The file is corrupted\r\n"
    "* Your computer is out of resources\r\n"
    "* Windows error";

// The steps of the reader that belong to other parts of the program. Any of them may throw;
// the reader turns every error into its one failure.
struct ReadDataSteps {
  // Receives the name of each step as it starts and "Success" as it ends; produces no output
  // in the program.
  std::function<void(std::string_view)> Trace;
  // Loads the user's settings over the package defaults.
  std::function<void(const ShowPackage&)> LoadSettings;
  // Puts the settings into the configuration controls, sets the titles and the website
  // button.
  std::function<void(const ShowPackage&)> FillControls;
  // Sets the window's colour to BackColor1 (full read only).
  std::function<void(std::int32_t color)> SetWindowColor;
  // Builds the background surface (full read only).
  std::function<void(const ShowPackage&)> BuildBackground;
};

class File;

// The trailer and marker of an open program file into package.Trailer, and the file's size
// into package.FileSize (and into FileSizeSlot when it fits). Returns false when the marker is
// not there (or the file is shorter than trailer and marker).
bool ReadTrailer(const File& file, ShowPackage& package);

// Checks that the regions the trailer describes fit the file and one another, before anything
// is allocated. Throws PackageError.
void CheckTrailer(const ShowPackage& package);

// The package part of the read from an open program file: trailer, texts and (unless
// settingsOnly) the tables, with the other steps called in their places. Throws on any
// failure; used by ReadData and by the pack command's listing.
void ReadPackage(const File& file, bool settingsOnly, ShowPackage& package,
                 const ReadDataSteps& steps);

// The reader as the program calls it: on failure it shows the error message with the
// application's current title as caption, asks the application to end and returns false.
// An error in opening the program file is not caught here.
bool ReadData(const std::string& programPath, bool settingsOnly, ShowPackage& package,
              Platform& platform, const ReadDataSteps& steps);
