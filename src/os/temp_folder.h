#pragma once
// The user's private folder for the short-lived files the program writes (copies of pictures,
// melodies and videos taken out of the show). Nobody else may read them, place files in the
// folder or swap the folder for a link to somewhere else.

#include <stdexcept>
#include <string>

class TempFolderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "$XDG_RUNTIME_DIR/slidesaver/" when XDG_RUNTIME_DIR names a usable folder, else
// "$TMPDIR/slidesaver-<uid>/" (TMPDIR defaults to /tmp); always ending with "/". The folder is
// created with mode 0700 when missing. It must be a real folder (not a link) owned by the user;
// an own folder that others may enter is tightened to 0700. Anything else throws
// TempFolderError naming the folder. Files in it are created with File::CreateWrite, which
// refuses a link planted at the file's name.
std::string TempFolder();
