#pragma once
// The user's own folders for the program's files: settings (and the stored password) under the
// configuration home, the wallpaper under the data home. Each name ends without a separator.

#include <stdexcept>
#include <string>

// "$XDG_CONFIG_HOME/slidesaver", or "~/.config/slidesaver" when XDG_CONFIG_HOME is unset or not
// absolute. Throws std::runtime_error when no home folder can be found. Creates nothing.
std::string UserConfigFolder();

// "$XDG_DATA_HOME/slidesaver", or "~/.local/share/slidesaver", on the same terms.
std::string UserDataFolder();

// Creates every missing folder of `folder` with mode 0700; throws std::runtime_error naming the
// folder when one cannot be created or is not a folder.
void EnsureUserFolder(const std::string& folder);
